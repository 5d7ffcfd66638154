// Playing a tutorial: its start (behind the warning about an edited preset), its screens one
// after the other over the live editor, the values and presets they set, the steps that end on
// a parameter or a signal, its close, and the routing-help name that follows the host.

#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "jucekelvoralib/src/Tutorials/TutoFocusComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoListComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoTextDisplay.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
using namespace DeclarativeUI;

// CException takes this path next to __LINE__, so the errors thrown below name where they were
// raised.
const char* const kUnitPath = "jucekelvoralib/src/Tutorials/TutorialAction";
// The slot a step's signal is tied to. ApplyScreenSettings connects under this name and
// DisconnectStepCondition disconnects under it, so both must keep using the same constant.
const char* const kGoToNext = "__Internal_GoToNext";

void LogError(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kError, "Tutorials : ", text);
}

// What the call threw, logged; the caller goes on.
void LogFailureOf(const char* where, FunctionRef call)
{
    // FailureOf gives back the text of a failure, or nothing. The line logged for a failing call
    // reads like "closing: " followed by that text.
    if (const std::optional<std::string> failure = FailureOf(call))
        LogError(std::string(where) + ": " + *failure);
}
} // namespace

// ---- Entries of the toolkit ----

void TutorialAction::OnParamValueChanged(uint32_t paramId)
{
    Guard("OnParamValueChanged", [&] {
        if (mHostParamId != kNoParam && paramId == mHostParamId)
            FollowHostParam();
        // During a drag a later change replaces the earlier one, so the id kept is that of the
        // last parameter that moved.
        if (mDragged)
            mDraggedParamId = paramId;
        // With no tour running mCurrentScreen is null and the change ends no step. Otherwise both
        // must match: the condition and the parameter the step names.
        if (mCurrentScreen != nullptr && mCurrentScreen->content.condition == TutorialConditionNumber("paramChangedOnly") &&
            mCurrentScreen->content.paramId == paramId)
            AdvanceOnCondition();
    });
}

void TutorialAction::FollowHostParam()
{
    // Stays empty when no controller with items is bound to the host parameter, or when its index
    // lies outside the list. The help name then becomes empty too.
    std::string hostText;
    for (const SControlledParam& entry : GetControlledParams())
        if (entry.mParamId == mHostParamId && entry.mController != nullptr && entry.mController->HasItems())
        {
            const std::vector<std::string> items = entry.mController->GetItems();
            const int32_t index = entry.mController->GetItemIndex();
            if (index >= 0 && static_cast<size_t>(index) < items.size())
                hostText = items[static_cast<size_t>(index)];
            break;
        }
    mHelpTutoName = HelpNameFromHostText(hostText);
    if (mTutoList != nullptr)
        mTutoList->RefreshRoutingHelp();
}

// A juce timer repeats until it is stopped, so it is stopped before the screen changes. One press
// of Next thus moves the tour on by one screen.
void TutorialAction::timerCallback()
{
    Guard("timerCallback", [&] {
        stopTimer();
        ShowScreen();
    });
}

void TutorialAction::PressNext()
{
    Guard("Next", [&] {
        if (mCurrentScreen == nullptr)
            return;
        // Decides between moving on at once and through the timer. A wait of 500 starts a 500 ms
        // timer; -1 moves on at once; 0 moves on at once unless forceToNext is set, which makes it
        // a 1 ms timer, so the screen changes after this call has returned.
        const int32_t wait = mCurrentScreen->content.waitingTime;
        if (wait < 0 || (wait == 0 && !mCurrentScreen->content.forceToNext))
            ShowScreen();
        else
            startTimer(wait > 0 ? wait : 1);
    });
}

void TutorialAction::PressClose()
{
    Guard("Close", [&] { CloseTuto(); });
}

void TutorialAction::PressTutorial(const std::string& name)
{
    Guard("onSmartComponentClicked", [&] { LoadTutoByName(name); });
}

// Keeps empty pieces: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
// Callers that look up components therefore skip empty names.
std::vector<std::string> TutorialAction::SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t cut = text.find(separator); cut != std::string::npos; cut = text.find(separator, start))
    {
        pieces.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Reduces a host text to the bare host name, so "Ableton Live 11" becomes "Ableton Live". A text
// naming none of the three is returned unchanged. The result is compared with tutorial names in
// HelpTutorialIndex, so the spelling here has to match theirs exactly.
std::string TutorialAction::HelpNameFromHostText(const std::string& text)
{
    for (const char* host : {"Ableton Live", "Cakewalk", "Steinberg Cubase"})
        if (text.find(host) != std::string::npos)
            return host;
    return text;
}

// ---- Starting ----

int TutorialAction::HelpTutorialIndex() const
{
    for (size_t index = 0; index < mTutorials.size(); ++index)
        if (mTutorials[index].name == mHelpTutoName)
            return static_cast<int>(index);
    // -1 equals no valid position, so LoadTuto's comparison with its checked index fails when no
    // tutorial carries the help name.
    return -1;
}

void TutorialAction::LoadTutoByName(const std::string& name)
{
    int found = -1;
    // The first tutorial of that name wins. An unknown name leaves -1, which the next method logs
    // and drops.
    for (size_t index = 0; index < mTutorials.size() && found == -1; ++index)
        if (mTutorials[index].name == name)
            found = static_cast<int>(index);
    ShouldOverrideCurrentPresetAndLoadTuto(found);
}

void TutorialAction::ShouldOverrideCurrentPresetAndLoadTuto(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mTutorials.size())
    {
        LogError("no tutorial at index " + std::to_string(index));
        return;
    }
    // An unmodified preset has nothing to lose, so the tutorial starts without a question.
    if (!mPresetManager->GetEditedPreset().mModified)
    {
        LoadTuto(index);
        return;
    }
    // The button may be deleted while the question is open. The safe pointer then turns null,
    // which the Ok callback checks before using it.
    juce::Component::SafePointer<Button> library(
        dynamic_cast<Button*>(UIBuilderUtils::FindComponent(*mShared, "Toolbar_Preset_Lib")));
    auto* popup = dynamic_cast<MessagePopup*>(UIBuilderUtils::FindComponent(*mShared, "MessagePopup"));
    if (popup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
    popup->ShowInfo();
    popup->SetTitle("Warning");
    popup->mIgnoreBackgroundClick = true;
    popup->SetMessage("Launching tutorial will override your current preset. Make sure you have saved your "
                      "modifications before continuing.");
    // The question names the tutorial, not its place: the list may be reloaded while it is open.
    const std::string name = mTutorials[static_cast<size_t>(index)].name;
    popup->SetButton(0, "Ok", [this, library, name, popup] {
        Guard("warning Ok", [&] {
            int found = -1;
            for (size_t at = 0; at < mTutorials.size() && found == -1; ++at)
                if (mTutorials[at].name == name)
                    found = static_cast<int>(at);
            if (found < 0)
            {
                // Shown again, the popup stays open with the news instead of closing.
                popup->ShowInfo();
                popup->SetTitle("Tutorial");
                popup->SetMessage("The tutorial " + name + " is no longer available.");
                popup->SetButton(0, "Ok", [] { return true; }, true, true);
                // The question gave this same popup a Cancel button, so the second button is
                // blanked for the news.
                popup->SetButton(1, "", nullptr, false, true);
                popup->OpenComponent("");
                return;
            }
            if (library != nullptr)
                library->SetToggleState(false);
            LoadTuto(found);
        });
        return true;
    }, true, true);
    popup->SetButton(1, "Cancel", [] { return true; }, true, true);
    popup->OpenComponent("");
}

// Leaves out the title, the text viewport and the text display. Methods that use those check them
// on their own.
bool TutorialAction::WidgetsFound() const
{
    return mFocusComponent != nullptr && mMainComponent != nullptr && mTutoList != nullptr;
}

void TutorialAction::LoadTuto(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mTutorials.size())
    {
        LogError("no tutorial at index " + std::to_string(index));
        return;
    }
    // A tour still running is closed first, so its closing settings apply before the new preset
    // loads. CloseTuto also resets mCurrentScreen, which is how ShowScreen knows to start at the
    // first screen. Its signals go out even when no tour was running, so listeners hear
    // mTutoLaunched(0) before the 1 below.
    CloseTuto();
    mTutoLaunched(1);
    mTutoLaunchedVoid();
    // Points into mTutorials, so the list must not be replaced while a tour runs. ReloadTutorials
    // closes the tour before it swaps the list.
    mCurrentTutorial = &mTutorials[static_cast<size_t>(index)];
    mCurrentTutorialIdx = index;
    // The tour plays from its own copy of the screens; mCurrentScreen points into this copy.
    mScreens = mCurrentTutorial->screens;
    if (HelpTutorialIndex() == index)
        mTutoHelpLaunched();
    if (!mCurrentTutorial->preset.empty() &&
        !mPresetManager->GetPresetBrowserController().LoadPresetFile(0, mCurrentTutorial->preset, true))
    {
        // The tour would describe a sound the user does not hear: it stops, and says why.
        const std::string preset = mCurrentTutorial->preset;
        CloseTuto();
        ShowPresetFailure(preset);
        return;
    }
    if (WidgetsFound() && mTitleComponent != nullptr)
    {
        mFocusComponent->setVisible(true);
        mFocusComponent->setWantsKeyboardFocus(true);
        mMainComponent->setVisible(true);
        mTitleComponent->SetText(GetTutorialDisplayName(*mCurrentTutorial));
        mTitleComponent->repaint();
    }
    // The tour's preset and value changes stay out of the undo history, and what was there before
    // is dropped. CloseTuto and EndTourWithTheEditor enable it again.
    if (IPresetManager::IUndoSystem* undo = mPresetManager->GetUndoSystem())
    {
        undo->SetEnabled(false);
        undo->Clear();
    }
    ShowScreen();
}

// ---- Screens ----

void TutorialAction::StopListening()
{
    // Detaches from the components recorded by Listen, then forgets them, so that a step does not
    // react to components of the step before.
    for (SmartComponent* component : mListenedComponents)
        component->RemoveListener(this);
    mListenedComponents.clear();
}

void TutorialAction::Listen(SmartComponent* component)
{
    component->AddListener(this);
    mListenedComponents.insert(component);
}

void TutorialAction::ShowScreen()
{
    if (!WidgetsFound() || mTextViewport == nullptr)
        return;
    mTextViewport->GetViewport().setViewPosition(0, 0);
    // Has to come before mCurrentScreen moves on: the signal and its source are read from the
    // screen being left.
    DisconnectStepCondition();
    mFocusComponent->SetHighlightedComponent(nullptr);
    StopListening();
    if (mScreens.empty())
    {
        CloseTuto();
        return;
    }
    mFocusComponent->SetFocusedComponent(nullptr);
    // A null screen marks the start of a tour. A tour of one screen shows Close right away, as
    // there is nothing to go on to.
    if (mCurrentScreen == nullptr)
    {
        mCurrentScreenIdx = 0;
        mTutoList->SetNextButtonShowsClose(mScreens.size() == 1);
    }
    else if (++mCurrentScreenIdx == mScreens.size() - 1)
        mTutoList->SetNextButtonShowsClose(true);
    // With three screens the index runs 0, 1, 2. Reaching 2 turns Next into Close, and one more
    // call makes it 3 and ends the tour here.
    if (mCurrentScreenIdx >= mScreens.size())
    {
        CloseTuto();
        return;
    }
    // Set before the settings are applied, because closing from within them needs the current
    // screen to find the signal to disconnect.
    mCurrentScreen = &mScreens[mCurrentScreenIdx];
    ApplyScreenSettings(mCurrentScreen);
    // A slot the screen called may have closed the tutorial.
    if (mCurrentScreen == nullptr)
        return;
    const TutorialScreen::Content& content = mCurrentScreen->content;

    if (!content.highlight.empty())
    {
        SmartComponent* highlighted = UIBuilderUtils::FindComponent(*mShared, content.highlight);
        if (highlighted == nullptr)
            throw CException("Tutorials : Highlight comp  " + content.highlight + " does not exists.", kUnitPath,
                             __LINE__);
        mFocusComponent->SetHighlightedComponent(highlighted);
    }
    // Set for each screen, even with no zones, so those of the previous screen do not linger.
    mFocusComponent->SetZones(content.zones);

    if (!content.focus.empty())
    {
        SmartComponent* focused = UIBuilderUtils::FindComponent(*mShared, content.focus);
        if (focused == nullptr)
            throw CException("Tutorials : Focused component " + content.focus + " does not exists.", kUnitPath,
                             __LINE__);
        mFocusComponent->SetFocusedComponent(focused);
        // A focused component stands in as the listened one when the step names no listeners. If
        // it names some, the loop further down attaches to those instead.
        if (content.listeners.empty())
            Listen(focused);
        if (content.forceFocusCompVisible)
            focused->setVisible(true);
    }
    else if (!content.listeners.empty() || !content.components.empty())
    {
        // Without a single focus, the listeners and the other components are focused together.
        // "a;b" and "c" join to "a;b;c"; an empty list just adds an empty name, which is skipped.
        // Names not found are skipped as well, whereas a missing highlight or single focus throws.
        std::vector<SmartComponent*> targets;
        for (const std::string& name : SplitAt(content.listeners + ";" + content.components, ';'))
            if (SmartComponent* target = name.empty() ? nullptr : UIBuilderUtils::FindComponent(*mShared, name))
                targets.push_back(target);
        mFocusComponent->SetFocusedComponents(targets, content.splitZones, content.extendTop, content.extendBottom,
                                              content.extendLeft, content.extendRight);
    }

    // Steps with another condition end on a parameter, a signal or a component, so they show no
    // Next button.
    mTutoList->SetNextButtonVisible(content.condition == TutorialConditionNumber("next"));
    for (const std::string& name : SplitAt(content.listeners, ';'))
        if (SmartComponent* listened = name.empty() ? nullptr : UIBuilderUtils::FindComponent(*mShared, name))
            Listen(listened);

    // The box is hidden while its content is replaced and shown again afterwards.
    SmartComponent* textBox = mTutoList->GetTextBox();
    if (textBox != nullptr)
        textBox->setVisible(false);
    if (mTextDisplay != nullptr)
        mTextDisplay->SetContent(content.texts, content.appendText);
    if (textBox != nullptr)
        textBox->setVisible(true);
    // The index counts from 0, so the first of three screens reads "1/3".
    if (SmartComponent* steps = mTutoList->GetStepsLabel())
        steps->SetText(std::to_string(mCurrentScreenIdx + 1) + "/" + std::to_string(mScreens.size()));
}

// Never returns null: an id without a controller throws, so callers can use the result directly.
IParameterController* TutorialAction::BoundController(uint32_t paramId) const
{
    for (const SControlledParam& entry : GetControlledParams())
        if (entry.mParamId == paramId && entry.mController != nullptr)
            return entry.mController;
    throw CException("An IViewControlled does not have its IParameterController param_id " + std::to_string(paramId),
                     kUnitPath, __LINE__);
}

float TutorialAction::NormalizedValue(const TutorialParamValue& value)
{
    // A value not marked as mapped is already normalized and goes through untouched, without
    // needing a bound controller.
    if (!value.setToMapped)
        return value.value;
    const IParameterController* controller = BoundController(value.paramId);
    if (controller->HasItems())
    {
        const int32_t count = controller->GetItemCount();
        // A list of one item has a single position, and dividing by count - 1 would divide by
        // zero.
        if (count <= 1)
            return 0.0f;
        // An item index past the list sets the last item: host values stay in 0..1.
        const float item = std::trunc(value.value);
        // Items spread evenly over 0..1. With five items, value 2 gives 2 / 4 = 0.5, while 9 gives
        // 2.25 and is clamped to 1, the last item. A fraction is cut off first, so 2.9 also means
        // item 2.
        return std::clamp(item / static_cast<float>(count - 1), 0.0f, 1.0f);
    }
    return controller->GetMapping().ToNormalized(value.value);
}

bool TutorialAction::ApplyScreenSound(const TutorialScreen& screen)
{
    // The preset goes first because loading it afterwards would overwrite the single values. An
    // empty name counts as loaded. The values are set even after a failed load, and the result
    // tells the caller about it.
    const bool loaded =
        screen.preset.empty() || mPresetManager->GetPresetBrowserController().LoadPresetFile(0, screen.preset, true);
    for (const TutorialParamValue& value : screen.paramValues)
    {
        const float normalized = NormalizedValue(value);
        SetParamValueById(value.paramId, false, normalized);
    }
    return loaded;
}

void TutorialAction::ApplyScreenSettings(const TutorialScreen* screen)
{
    if (screen == nullptr)
        return;
    // The values are in place before the step's signal is heard: setting them does not end it.
    if (!ApplyScreenSound(*screen))
    {
        const std::string preset = screen->preset;
        ShowPresetFailure(preset);
        // A step whose sound is missing ends the tour; the closing settings go on.
        if (!mClosing)
        {
            // CloseTuto clears mScreens, which a step's screen pointer points into, so nothing of
            // the screen may be read after this.
            CloseTuto();
            return;
        }
    }
    const TutorialScreen::Content& content = screen->content;
    if (content.condition == kTutorialSignalCondition)
    {
        Signals* source = UIBuilderUtils::FindSignalSource(*mShared, content.signalSource);
        if (!SignalConnector(source, this).Connect(content.signalName, kGoToNext))
            throw CException("Tutorial signal " + content.signalName + " does not exist for the source " +
                                 content.signalSource,
                             kUnitPath, __LINE__);
        // Set only once the connection stands. If Connect fails and throws,
        // DisconnectStepCondition finds the flag false and leaves the signal alone.
        mStepSignalConnected = true;
    }
    for (const TutorialSlotCall& call : screen->slotCalls)
        CallSlot(call);
}

void TutorialAction::DisconnectStepCondition()
{
    if (mCurrentScreen == nullptr || mCurrentScreen->content.condition != kTutorialSignalCondition ||
        !mStepSignalConnected)
        return;
    // Cleared before the attempt, so a failing disconnect throws once and is not tried again when
    // the tour closes.
    mStepSignalConnected = false;
    const TutorialScreen::Content& content = mCurrentScreen->content;
    Signals* source = UIBuilderUtils::FindSignalSource(*mShared, content.signalSource);
    if (!SignalConnector(source, this).Disconnect(content.signalName, kGoToNext))
        throw CException("Tutorial : error when disconnecting signal  " + content.signalName + " for source " +
                             content.signalSource,
                         kUnitPath, __LINE__);
}

void TutorialAction::ShowPresetFailure(const std::string& preset)
{
    // Logged first, so the failure is recorded even when there is no popup to show it in.
    LogError("the preset " + preset + " could not be loaded");
    auto* popup = mShared == nullptr
                      ? nullptr
                      : dynamic_cast<MessagePopup*>(UIBuilderUtils::FindComponent(*mShared, "MessagePopup"));
    if (popup == nullptr)
        return;
    popup->ShowInfo();
    popup->SetTitle("Tutorial");
    popup->SetMessage("The preset of this tutorial could not be loaded: " + preset);
    popup->SetButton(0, "Ok", [] { return true; }, true, true);
    // The warning about an edited preset uses this popup too and gives it a Cancel button, which
    // is blanked here.
    popup->SetButton(1, "", nullptr, false, true);
    popup->OpenComponent("");
}

// ---- Closing ----

void TutorialAction::CloseTuto()
{
    // The closing slots and signals can lead back here. The flag makes such a nested call return
    // at once, and it tells ApplyScreenSettings that a failed preset must not close again.
    if (mClosing)
        return;
    mClosing = true;
    // A pending step must not move the next tutorial on, nor close a second time.
    stopTimer();
    if (mCurrentTutorial != nullptr)
    {
        // A copy, since a closing slot could reload the tutorials. The nested close would return
        // at once and the list be replaced, taking the original record with it.
        const TutorialScreen onClose = mCurrentTutorial->onClose;
        LogFailureOf("closing settings", [&] { ApplyScreenSettings(&onClose); });
    }
    // Enabled only after the closing settings, so these too stay out of the history.
    if (IPresetManager::IUndoSystem* undo = mPresetManager->GetUndoSystem())
        undo->SetEnabled(true);
    // Needs mCurrentScreen, so it runs before the reset below. Failures in these steps are logged
    // rather than passed on, so the rest of the closing still happens.
    LogFailureOf("closing", [&] { DisconnectStepCondition(); });
    mStepSignalConnected = false;
    LogFailureOf("closing signals", [&] {
        mTutoLaunched(0);
        mTutoClosedVoid();
    });
    // Reset before the screens it points into are cleared.
    mCurrentScreen = nullptr;
    mScreens.clear();
    mCurrentTutorial = nullptr;
    if (mMainComponent != nullptr && mFocusComponent != nullptr)
    {
        mFocusComponent->setVisible(false);
        mMainComponent->setVisible(false);
        mFocusComponent->setWantsKeyboardFocus(false);
    }
    StopListening();
    // -1 means that no tour is running; EndTour and ReloadTutorials rely on it.
    mCurrentTutorialIdx = -1;
    mClosing = false;
}

void TutorialAction::EndTour()
{
    // The widgets are still there (the host only took the editor out of its window).
    if (mCurrentTutorialIdx != -1)
        CloseTuto();
}

void TutorialAction::EndTourWithTheEditor()
{
    if (mCurrentTutorialIdx == -1 || mClosing)
        return;
    mClosing = true;
    // The editor's widgets may be gone already: the closing preset and values apply, its slot
    // calls and the signals to the widgets do not.
    if (mCurrentTutorial != nullptr)
    {
        const TutorialScreen onClose = mCurrentTutorial->onClose;
        // Applies the sound part alone: ApplyScreenSettings would also look for the popup, connect
        // signals and call slots.
        LogFailureOf("closing settings", [&] { ApplyScreenSound(onClose); });
    }
    if (IPresetManager::IUndoSystem* undo = mPresetManager->GetUndoSystem())
        undo->SetEnabled(true);
    mCurrentScreen = nullptr;
    mScreens.clear();
    mCurrentTutorial = nullptr;
    mCurrentTutorialIdx = -1;
    mClosing = false;
}

// ---- The tutorial editor's operations ----

void TutorialAction::ReloadTutorials(SShared& shared)
{
    // Read as the start reads (a bad file is skipped and logged), and into a list of its own: a
    // read that fails leaves the list as it was.
    std::vector<tutorial> tutorials;
    std::vector<SkippedFile> skipped;
    std::vector<uint32_t> dropped;
    GetTutosAndParams(ListMergedTutorialFiles(mTutorialsFolder, mUserTutorialsFolder), tutorials, dropped, shared,
                      ReadMode::kLenient, &skipped);
    // The running tutorial's record is about to be replaced: it closes on the record it has.
    if (mCurrentTutorialIdx != -1)
        CloseTuto();
    mTutorials = std::move(tutorials);
    mSkipped = std::move(skipped);
}

int TutorialAction::FindTutorialByPath(const std::string& path) const
{
    // Paths are compared as plain text, so the caller has to pass one in the form GetTutorialPaths
    // returns.
    for (size_t index = 0; index < mTutorials.size(); ++index)
        if (mTutorials[index].path == path)
            return static_cast<int>(index);
    return -1;
}

std::vector<std::pair<std::string, std::string>> TutorialAction::GetTutorialPaths() const
{
    std::vector<std::pair<std::string, std::string>> paths;
    paths.reserve(mTutorials.size());
    // Keeps the order of mTutorials, so a position in this result is also a valid index for
    // GetTutorial until the next reload.
    for (const tutorial& each : mTutorials)
        paths.emplace_back(each.path, each.name);
    return paths;
}

TutorialAction::tutorial TutorialAction::GetTutorial(int index) const
{
    // Returns a copy in each case. An empty list gives a default record, and an index out of range
    // gives the first tutorial: with three loaded, both -1 and 7 return number 0. Callers cannot
    // tell from the result that the index was wrong.
    if (mTutorials.empty())
        return tutorial();
    if (index < 0 || static_cast<size_t>(index) >= mTutorials.size())
        return mTutorials.front();
    return mTutorials[static_cast<size_t>(index)];
}
} // namespace JuceKelvoraLib

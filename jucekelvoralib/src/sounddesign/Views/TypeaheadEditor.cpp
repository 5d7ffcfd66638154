// The typeahead field: its candidates, the filter, the list's window and its closing.

#include "jucekelvoralib/src/sounddesign/Views/TypeaheadEditor.h"

#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/StringUtils.h"

#include <algorithm>
#include <optional>

namespace JuceKelvoraLib::SoundDesignManager
{
// Runs a text field with a floating list of matching names. A press in the field fills the
// candidates from the preset manager, ShowMenu filters them on that press and on every text
// change, and a choice in the list comes back through Choose. The list is a separate desktop
// window, so a timer, a global mouse listener and focusLost decide when it goes. State
// notifications on the Utilities tab load the list's first preset, so that the names come from its
// instrument. Candidates, matches and the popup pointer are shared by all these paths; a null
// popup means no list is open.
TypeaheadEditor::TypeaheadEditor(SoundDesignerModeController& controller, const std::string& textWhenEmpty)
    : juce::Component("Parameter field"), mController(&controller),
      mIsForeground([] { return juce::Process::isForegroundProcess(); })
{
    mController->AddObserver(this);
    addAndMakeVisible(mTextEditor);
    mTextEditor.addListener(this);
    mTextEditor.addMouseListener(this, true);
    mTextEditor.addKeyListener(this);
    mTextEditor.setTextToShowWhenEmpty(juce::String::fromUTF8(textWhenEmpty.c_str()), juce::Colours::white);
}

TypeaheadEditor::~TypeaheadEditor()
{
    mController->RemoveObserver(this);
    // The desktop holds a plain pointer to mPressesAnywhere, a member of this object, so it must
    // be unregistered before the members go.
    CloseAll();
    mTextEditor.removeMouseListener(this);
    mTextEditor.removeKeyListener(this);
    mTextEditor.removeListener(this);
}

// Can be called repeatedly and with nothing open: the flag lets the global listener be removed
// only if it was added.
void TypeaheadEditor::CloseAll()
{
    mPopup.reset();
    stopTimer();
    if (mListeningGlobally)
        juce::Desktop::getInstance().removeGlobalMouseListener(&mPressesAnywhere);
    mListeningGlobally = false;
}

void TypeaheadEditor::resized()
{
    mTextEditor.setBounds(getLocalBounds());
}

void TypeaheadEditor::textEditorTextChanged(juce::TextEditor&)
{
    GuardWithStatus(*mController, *this, "textEditorTextChanged", [&] { ShowMenu(); });
}

// Rebuilds the matches from scratch on each call. Both sides are lowered before a substring
// search, so "cut" finds "Filter Cutoff"; an empty text matches every candidate. An open window is
// kept and just resized and refilled, so it does not flicker or lose its listeners while the user
// types.
void TypeaheadEditor::ShowMenu()
{
    mMatches.clear();
    const std::string text = StringUtils::StringToLower(mTextEditor.getText().toStdString());
    for (const std::string& candidate : mCandidates)
        if (text.empty() || StringUtils::StringToLower(candidate).find(text) != std::string::npos)
            mMatches.push_back(candidate);
    if (mMatches.empty())
    {
        CloseAll();
        return;
    }
    if (mPopup == nullptr)
    {
        mPopup = std::make_unique<TypeaheadPopupMenu>(mCheckFirstMessage);
        mPopup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mPopup->setVisible(true);
        mPopup->mOnChoose = [this](const std::string& chosen) { Choose(chosen); };
        mPopup->addKeyListener(this);
        // Choose and focusLost drop the window but leave the global listener registered, so a new
        // window may find it already in place.
        if (!mListeningGlobally)
            juce::Desktop::getInstance().addGlobalMouseListener(&mPressesAnywhere);
        mListeningGlobally = true;
        startTimer(kTimerMs);
    }
    const juce::Rectangle<int> field = getScreenBounds();
    // The height follows the matches up to the limit: 4 matches give 4 rows, 40 give 15 and the
    // list scrolls.
    const int rows = std::min(kMaxVisibleRows, static_cast<int>(mMatches.size()));
    // Desktop windows are placed in screen coordinates, hence the field's screen bounds; a field
    // 200 pixels wide gets a list 500 wide.
    mPopup->setBounds(field.getX(), field.getY() + getHeight(),
                      static_cast<int>(static_cast<float>(getWidth()) * kPopupWidthFactor),
                      mPopup->GetListBox().getRowHeight() * rows);
    mPopup->SetItems(mMatches);
}

void TypeaheadEditor::Choose(const std::string& text)
{
    // Without a notification, as a text change would call ShowMenu and open the list again on the
    // chosen name.
    mTextEditor.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
    mPopup.reset();
}

void TypeaheadEditor::TakeParameterNames()
{
    mController->SetStatus("Retrieving parameters", SoundDesignerModeController::kStatusBusy);
    // Also drops the check-first message that an earlier press may have put among the candidates.
    mCandidates.clear();
    IPresetManager& manager = *mController->mPresetManager;
    for (const unsigned id : manager.GetSlotParameterIndices(static_cast<unsigned>(mParameterListIndex)))
        mCandidates.push_back(manager.GetParameterName(id));
    ShowMenu();
}

void TypeaheadEditor::mouseDown(const juce::MouseEvent& event)
{
    const juce::Component* origin = event.originalComponent;
    // Presses reach this method from the component itself and, through the nested mouse listener,
    // from the text editor and its children.
    if (origin == nullptr || (origin != this && !isParentOf(origin)))
    {
        CloseAll();
        return;
    }
    GuardWithStatus(*mController, *this, "mouseDown", [&] {
        if (mController->mSameInstrument)
            TakeParameterNames();
        else
        {
            // The popup is built with this same text as its ignored item, so clicking the row does
            // not put it in the field.
            mCandidates.push_back(mCheckFirstMessage);
            mController->SetStatus(mCheckFirstMessage, SoundDesignerModeController::kStatusError);
            mController->NotifyStateChanged();
        }
    });
}

void TypeaheadEditor::PressesAnywhere::mouseDown(const juce::MouseEvent& event)
{
    const juce::Component* origin = event.originalComponent;
    TypeaheadPopupMenu* popup = mOwner.mPopup.get();
    // The field's own press is the field's; one on the list is the list's, whose highlighted
    // row chooses on the release.
    const bool inField = origin != nullptr && (origin == &mOwner || mOwner.isParentOf(origin));
    const bool inList = origin != nullptr && popup != nullptr && (origin == popup || popup->isParentOf(origin));
    if (inField || inList)
        return;
    mOwner.CloseAll();
}

// Registered on both the text editor and the popup, and told apart by origin. A plain down arrow
// moves the focus from the field into the first row; with no list open it is still consumed. Keys
// the list leaves unused arrive with the popup as origin and go back to the editor, so typing a
// letter there continues the filter.
bool TypeaheadEditor::keyPressed(const juce::KeyPress& key, juce::Component* origin)
{
    if (origin == &mTextEditor)
    {
        if (key.getKeyCode() != juce::KeyPress::downKey || key.getModifiers().isAnyModifierKeyDown())
            return false;
        if (mPopup != nullptr)
        {
            mPopup->toFront(true);
            juce::ListBox& list = mPopup->GetListBox();
            list.selectRow(0);
            list.grabKeyboardFocus();
        }
        return true;
    }
    if (mPopup != nullptr && origin == mPopup.get())
    {
        mTextEditor.toFront(true);
        mTextEditor.grabKeyboardFocus();
        return mTextEditor.keyPressed(key);
    }
    return false;
}

// Polls every 200 ms while started, since the focus can move to another window or process without
// this component being told. It closes everything once the process is behind or the focus is in
// neither the field nor the list.
void TypeaheadEditor::timerCallback()
{
    LoggedFailureOf(getName().toStdString(), "timerCallback", [&] {
        if (!mIsForeground())
        {
            CloseAll();
            return;
        }
        juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        const bool inEditor = focused != nullptr && (focused == this || isParentOf(focused));
        if (mPopup != nullptr)
        {
            const bool inPopup = focused != nullptr && (focused == mPopup.get() || mPopup->isParentOf(focused));
            if (!inEditor && !inPopup)
                CloseAll();
            return;
        }
        // The list is already gone, for instance after a choice; the timer and the global listener
        // stay until the focus leaves the field.
        if (!inEditor)
            CloseAll();
    });
}

void TypeaheadEditor::focusLost(FocusChangeType)
{
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus moving into the list itself must keep it open, or the down arrow would close what it
    // enters. Only the window is dropped here; the timer does the remaining cleanup.
    if (mPopup != nullptr && focused != mPopup.get() && (focused == nullptr || !mPopup->isParentOf(focused)))
        mPopup.reset();
}

void TypeaheadEditor::OnStateChanged(const int& activeTab)
{
    // An empty list's status notifies again; that notification finds this one running.
    if (activeTab != SoundDesignerModeController::kTabUtilities || !mController->mSameInstrument || mTakingPreset)
        return;
    // Restores the flag on every way out, including the early returns inside the guarded block.
    const juce::ScopedValueSetter<bool> taking(mTakingPreset, true);
    // Called from the notification, which a failure must not start again: the status alone.
    const std::optional<std::string> failure = FailureOf([&] {
        const std::vector<PresetDataId> presets = mController->QueryBankPresets();
        if (presets.empty())
            return;
        IPresetManager& manager = *mController->mPresetManager;
        // A load the user did not ask for never drops edits not yet saved.
        if (manager.GetEditedPreset().mModified)
            return;
        PresetBrowserController& browser = BrowserControllerOf(manager);
        const std::string path = browser.FindPresetFilePath(presets.front(), true);
        // Compared by name, so repeated notifications do not reload a preset that is already being
        // edited.
        if (manager.GetEditedPreset().mPreset.mId.mName != presets.front().mName)
            browser.LoadPresetFile(0, path, true);
    });
    if (failure)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, getName().toStdString() + " OnStateChanged: " + *failure);
        mController->SetStatus(*failure, SoundDesignerModeController::kStatusError);
    }
}
} // namespace JuceKelvoraLib::SoundDesignManager

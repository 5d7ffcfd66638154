/*
 * Turns menu choices and popup answers into calls on the assignment manager, then refreshes the
 * name label and the published assignments from the manager's current state. A click leads to
 * BuildMenu, whose ids come back through OnMenuChosen. Choosing another configuration while there
 * are unsaved changes wraps the switch in a closure that runs only after a save or a discard. That
 * closure waits either in mPendingAction, for the save popup, or inside the message popup's button
 * callbacks. Menus, choosers and popups answer later, so their callbacks hold a SafePointer to the
 * toolbar and test it before use. InitAfterAllGUILoaded must have found the popups before the menu
 * can do its work.
 */
#include "jucekelvoralib/src/MidiList/KelvoraToolbarMidiConfig.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"
#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "basictools/Assert.h"
#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kDefaultName = "Default";
constexpr const char* kEmptyName = "Empty";
constexpr const char* kSaveAsText = "Save Current Config As... ";
constexpr const char* kSwitchTitle = "Unsaved changes will be lost when loading a new MIDI config.";
constexpr const char* kExportTitle = "Export Current Config";
constexpr const char* kImportTitle = "Import Config";
// Equals the int32_t value -1 seen as unsigned, which is how ForEachAssignment recognises a
// controller and channel pair that has no parameter.
constexpr uint32_t kNoParam = 0xFFFFFFFFu;
// One below the largest 32-bit int. BuildMenu drops the configurations whose id would pass it, so
// computing kFirstConfigItem + i cannot overflow.
constexpr int kMaxMenuId = 2147483646;

// These two names can be neither saved under nor deleted from the menu. The comparison is exact
// and case-sensitive, so "default" counts as an ordinary name.
bool IsReserved(const std::string& name)
{
    return name == kDefaultName || name == kEmptyName;
}

void LogMidiError(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("midi", CLog::kError, LOG_SOURCE, " ", text);
}
} // namespace

// The parameter id is asked of the manager twice because the IViewControlled base is built before
// any member exists. The listener registration waits for the body, when all members the callbacks
// use are initialised.
KelvoraToolbarMidiConfig::KelvoraToolbarMidiConfig(const std::string& name, const std::string& extension,
                                                   IMidiAssignmentManager& manager,
                                                   IParameterControllerGenerator* generator)
    : SmartComponent(name),
      IViewControlled(generator, manager.GetMidiAssignmentChangedParamId(), this),
      ISmartComponentListener(name + "_Listener"),
      mExtension(extension),
      mManager(&manager),
      mParamId(manager.GetMidiAssignmentChangedParamId()),
      mFileChooser(CreateAsyncFileChooser())
{
    mManager->AddListener(this);
}

// Unhooks the toolbar from everything that holds a raw pointer to it. The safe pointers read null
// for buttons and editors that were destroyed earlier, so only the surviving ones are asked to
// drop the listener.
KelvoraToolbarMidiConfig::~KelvoraToolbarMidiConfig()
{
    stopTimer();
    mManager->RemoveListener(this);
    // The cast names the same base that was given to AddListener, so the pointer handed over for
    // removal matches the registered one.
    for (Button* button : {mMenuButton.getComponent(), mOkButton.getComponent(), mCancelButton.getComponent(),
                           mDiscardButton.getComponent()})
        if (button != nullptr)
            button->RemoveListener(static_cast<ISmartComponentListener*>(this));
    if (mNameEditor != nullptr)
        mNameEditor->mEditor.removeListener(this);
    // Closes an open dialog: its callback never runs after this.
    mFileChooser.reset();
}

// The "extension" attribute goes through the layout's string constants first. A missing node or
// attribute leaves the extension empty, and FilePattern then accepts every file. The new object is
// returned as a raw pointer.
KelvoraToolbarMidiConfig* KelvoraToolbarMidiConfig::Create(const XmlTools::Node* node, const std::string& name,
                                                           IMidiAssignmentManager& manager, SShared& shared)
{
    const XmlTools::Attribute* extension = node != nullptr ? node->first_attribute("extension") : nullptr;
    const std::string text =
        extension != nullptr ? ResolveConstant(extension->value(), shared.mStringConstants) : std::string();
    return new KelvoraToolbarMidiConfig(name, text, manager, shared.mBuilder);
}

// Adds up the encoded size of each character and stops before the one that would pass the limit,
// so a multi-byte character is never split. With 126 ASCII letters followed by a two-byte letter,
// 126 + 2 = 128 exceeds 127 and the result keeps 126 bytes. A name of exactly 127 bytes comes back
// untouched.
std::string KelvoraToolbarMidiConfig::CutConfigName(const std::string& name)
{
    if (name.size() <= kMaxNameBytes)
        return name;
    const juce::String text = juce::String::fromUTF8(name.data(), static_cast<int>(name.size()));
    juce::CharPointer_UTF8 at = text.getCharPointer();
    size_t kept = 0;
    while (!at.isEmpty())
    {
        const size_t bytes = juce::CharPointer_UTF8::getBytesRequiredFor(*at);
        if (kept + bytes > kMaxNameBytes)
            break;
        kept += bytes;
        ++at;
    }
    return std::string(text.toRawUTF8(), kept);
}

std::string KelvoraToolbarMidiConfig::FilePattern() const
{
    return mExtension.empty() ? std::string("*") : "*." + mExtension;
}

// ---- Build hooks ----

void KelvoraToolbarMidiConfig::UpdateAfterChildrenLoading()
{
    // The cast gives null when the child is missing or is no Button. Both children are optional:
    // without the button the menu cannot open, and without the label UpdateConfigNameLabel does
    // nothing.
    mMenuButton = dynamic_cast<Button*>(FindOptionalChild("Toolbar_MidiConfig_MidiMenu", true));
    if (mMenuButton != nullptr)
        mMenuButton->AddListener(static_cast<ISmartComponentListener*>(this));
    mConfigNameLabel = FindOptionalChild("Toolbar_MidiConfig_ConfigName", true);
}

// Looks up the popups from the root, since they live outside this toolbar's own children. Only the
// save popup and the message popup are mandatory; the other pointers may stay null, and the code
// using them checks for that.
void KelvoraToolbarMidiConfig::InitAfterAllGUILoaded(SmartComponent* root)
{
    mSavePopup = root != nullptr ? root->FindOptionalChild("MidiSavePopup", true) : nullptr;
    if (mSavePopup == nullptr)
        throw std::runtime_error("Mandatory component midiconfig save popup not found");
    mNameEditor = dynamic_cast<TextBox*>(mSavePopup->FindOptionalChild("Save MidiConfig Name Editor", true));
    if (mNameEditor != nullptr)
        mNameEditor->mEditor.addListener(this);
    // Finds one of the popup's buttons and registers for its clicks. A missing button yields null
    // and is simply not listened to.
    auto listen = [this](const char* name) {
        auto* button = dynamic_cast<Button*>(mSavePopup->FindOptionalChild(name, true));
        if (button != nullptr)
            button->AddListener(static_cast<ISmartComponentListener*>(this));
        return button;
    };
    mOkButton = listen("MidiConfig Save Buttons Ok");
    mCancelButton = listen("MidiConfig Save Buttons Cancel");
    mDiscardButton = listen("MidiConfig Save Buttons Discard");
    mSaveLabel = mSavePopup->FindOptionalChild("Save MidiConfig Name Label", false);
    // The layout's texts are remembered here, before a switch can replace them, so that
    // RestoreMidiSavePopupDefaultState can bring them back for a plain "Save As".
    if (mSaveLabel != nullptr)
        mDefaultSaveLabel = mSaveLabel->GetText();
    mSaveTitle = mSavePopup->FindOptionalChild("MidiConfig_Save_Title", false);
    if (mSaveTitle != nullptr)
        mDefaultSaveTitle = mSaveTitle->GetText();
    // The root needs no test here: a null root leaves mSavePopup null, and that has already thrown
    // above.
    mMessagePopup = dynamic_cast<MessagePopup*>(root->FindOptionalChild("MessagePopup", true));
    if (mMessagePopup == nullptr)
    {
        const std::string text = std::string("MessagePopup") + " not found in KelvoraToolbarMidiConfig";
        CSingleton<CLog>::Instance()->Log("Mandatory component ", CLog::kError, LOG_SOURCE, " ", text);
        throw std::runtime_error("Mandatory component " + text);
    }
    // Publishes the starting state, so the label and the bound widgets are right before the first
    // change arrives.
    UpdateConfigNameLabel();
    UpdateMidiAssignmentDisplay();
}

// ---- Events ----

void KelvoraToolbarMidiConfig::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        // Null has to be ruled out first: a missing button's safe pointer is null too, and a null
        // component would match it in the comparisons below.
        if (component == nullptr)
        {
            // Falls through to the report below.
        }
        else if (component == mMenuButton.getComponent())
        {
            onMidiConfigsButtonClicked();
            return;
        }
        else if (component == mCancelButton.getComponent())
        {
            // The focus timer may still be running if the popup is answered within its 500 ms;
            // stopping it keeps the hidden editor from taking the keyboard focus.
            stopTimer();
            SetNameEditorText({});
            HideSavePopup();
            CancelPending();
            return;
        }
        else if (component == mOkButton.getComponent())
        {
            stopTimer();
            ValidateSaveConfigName();
            return;
        }
        else if (component == mDiscardButton.getComponent())
        {
            stopTimer();
            HideSavePopup();
            // The member is reset before the action is called, so the action runs once, and
            // whatever it stores in mPendingAction meanwhile is not overwritten afterwards.
            const std::function<void()> pending = std::exchange(mPendingAction, [] {});
            pending();
            return;
        }
        AssertDetail::SoftFailed("gui", "No widgets contains the event", SourceFileName(__FILE__), __LINE__,
                                 " in onSmartComponentClicked");
    });
}

void KelvoraToolbarMidiConfig::onSmartComponentDeleted(SmartComponent* component)
{
    // The safe pointers forget their components themselves; a button that goes is no longer
    // listened to.
    if (component == mNameEditor.getComponent() && mNameEditor != nullptr)
        mNameEditor->mEditor.removeListener(this);
}

void KelvoraToolbarMidiConfig::textEditorReturnKeyPressed(juce::TextEditor&)
{
    GuardGui(*this, "textEditorReturnKeyPressed", [&] { ValidateSaveConfigName(); });
}

void KelvoraToolbarMidiConfig::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    GuardGui(*this, "textEditorEscapeKeyPressed", [&] {
        SetNameEditorText({});
        HideSavePopup();
        CancelPending();
    });
}

void KelvoraToolbarMidiConfig::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        // A JUCE timer repeats until it is stopped, so stopping it at once makes this a single
        // shot for each ShowSavePopup.
        stopTimer();
        // The delay lets the popup appear before the editor takes the keyboard focus.
        if (mNameEditor != nullptr)
            mNameEditor->SetEditingState(true);
    });
}

// A changed assignment can turn the configuration into a modified one, so the label is rebuilt to
// show or drop its "*". The arguments are not needed because the label reads the manager directly.
void KelvoraToolbarMidiConfig::OnMidiCCAssignmentChanged(uint32_t, int32_t, int32_t, float, float)
{
    UpdateConfigNameLabel();
}

void KelvoraToolbarMidiConfig::OnMidiAssignmentRangeChanged(int32_t, int32_t, float, float)
{
    UpdateConfigNameLabel();
}

// ---- The menu ----

std::vector<SMenuItem> KelvoraToolbarMidiConfig::BuildMenu(std::vector<std::string>& listed)
{
    const std::string current = mManager->GetCurrentConfigName();
    const bool modified = mManager->IsCurrentConfigModified(false);
    const std::vector<std::string> names = mManager->GetConfigNames();
    const bool any = !names.empty();
    std::vector<SMenuItem> items;
    SMenuItem header(0, "MIDI Controller Configs");
    header.mKind = SMenuItem::kSectionHeader;
    items.push_back(header);
    auto item = [&](int id, const std::string& text, bool enabled, bool ticked) {
        SMenuItem row(id, text);
        row.mEnabled = enabled;
        row.mTicked = ticked;
        items.push_back(row);
    };
    auto separator = [&] {
        SMenuItem row;
        row.mKind = SMenuItem::kSeparator;
        items.push_back(row);
    };
    item(kSaveAsItem, kSaveAsText, true, false);
    // A reserved configuration cannot be saved in place: with "Default" modified this row is
    // disabled and "Save As" remains. OnMenuChosen does not test the name again for saving or
    // deleting, so these enabled flags carry the rule.
    item(kSaveItem, "Save Current Config", modified && !IsReserved(current), false);
    item(kDeleteItem, "Delete Current Config", any && !IsReserved(current), false);
    separator();
    item(kImportItem, "Import Config", true, false);
    item(kExportItem, "Export Current Config", any, false);
    separator();
    listed.clear();
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Ids run from 6 to 2147483646, so the last index allowed is 2147483640. Skipped names are
        // all at the end, which keeps the indices of listed in step with those of names.
        if (i > static_cast<size_t>(kMaxMenuId - kFirstConfigItem))
        {
            LogMidiError("Could not add midi config to the popup");
            continue;
        }
        listed.push_back(names[i]);
        // The tick means "loaded and unchanged": a modified current configuration has no tick, and
        // choosing it again goes through the question about unsaved changes.
        item(kFirstConfigItem + static_cast<int>(i), names[i], true, names[i] == current && !modified);
    }
    return items;
}

// Logs the current assignments on each click, even when no menu can be shown, and then opens the
// menu.
void KelvoraToolbarMidiConfig::onMidiConfigsButtonClicked()
{
    ForEachAssignment([&](int32_t controller, int32_t channel, uint32_t paramId, float, float, bool) {
        CSingleton<CLog>::Instance()->Log("midi", CLog::kNotice, LOG_SOURCE, " [Current midi config] CC", controller,
                                          "-Ch", channel, ":", mManager->GetParamName(paramId));
    });
    if (mMenuButton == nullptr || mMenuPresenter == nullptr)
        return;
    // The names are shared with the callback because the answer may come after this method has
    // returned. They are those of the moment the menu was built, so an id still means the row the
    // user saw, even if the manager's list has changed since.
    auto listed = std::make_shared<std::vector<std::string>>();
    const std::vector<SMenuItem> items = BuildMenu(*listed);
    juce::Component::SafePointer<KelvoraToolbarMidiConfig> self(this);
    mMenuPresenter->Show(*mMenuButton, items, [self, listed](int id) {
        if (self != nullptr)
            GuardGui(*self, "menu", [&] { self->OnMenuChosen(id, *listed); });
    });
}

// Carries out one menu row. The fixed ids are handled in the switch, while the others are
// configuration rows that ask for a change of configuration.
void KelvoraToolbarMidiConfig::OnMenuChosen(int id, const std::vector<std::string>& listed)
{
    switch (id)
    {
    // Zero is no choice; BuildMenu gives this id to the section header.
    case 0:
        return;
    case kSaveAsItem:
        if (mSavePopup == nullptr || mNameEditor == nullptr)
            return;
        // Comes before ShowSavePopup because it empties the name editor, which ShowSavePopup then
        // fills with the current name. It also cancels a switch left waiting, which this save
        // would otherwise run.
        RestoreMidiSavePopupDefaultState();
        ShowSavePopup(mManager->GetCurrentConfigName());
        return;
    case kSaveItem:
        mManager->StoreCurrentConfig();
        UpdateConfigNameLabel();
        WriteUserConfigs("Save Current Config");
        return;
    case kDeleteItem:
    {
        if (mMessagePopup == nullptr)
            return;
        Ask("Delete Current Config", "Are you sure you want to delete this config?");
        juce::Component::SafePointer<KelvoraToolbarMidiConfig> self(this);
        mMessagePopup->SetButton(0, "Ok", [self] { return self != nullptr && self->DeleteCurrentConfig(); }, true,
                                 true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
        mMessagePopup->OpenComponent(std::string());
        return;
    }
    case kImportItem:
        LaunchChooser({"Import MIDI Configuration File ", std::string(), FilePattern(),
                       juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles},
                      [this](const std::string& path) { ImportFile(path); });
        return;
    case kExportItem:
        LaunchChooser({"Export MIDI Configuration",
                       juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName().toStdString(),
                       FilePattern(),
                       juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                           juce::FileBrowserComponent::warnAboutOverwriting},
                      [this](const std::string& path) { ExportFile(path); });
        return;
    default:
        break;
    }
    // Maps the id back to its row: id 8 gives index 2, the third name. The test on id comes first
    // below, so the large index that an id under 6 would wrap to is never used.
    const size_t index = static_cast<size_t>(id - kFirstConfigItem);
    if (id < kFirstConfigItem || index >= listed.size())
        return;
    juce::Component::SafePointer<KelvoraToolbarMidiConfig> self(this);
    const std::string name = listed[index];
    // Holds a copy of the name and a safe pointer, since it may run long after this method has
    // returned. The display is cleared before SelectConfig because clearing walks the manager's
    // current assignments; after the switch, those of the old configuration could no longer be
    // found.
    std::function<void()> load = [self, name] {
        if (self == nullptr)
            return;
        self->ClearMidiAssignmentDisplay();
        self->mManager->SelectConfig(name);
        self->UpdateConfigNameLabel();
        self->UpdateMidiAssignmentDisplay();
    };
    if (!mManager->IsCurrentConfigModified(false))
    {
        load();
        return;
    }
    if (IsReserved(mManager->GetCurrentConfigName()))
    {
        // A reserved name cannot be saved under itself: ask for another or the discard.
        if (mSavePopup == nullptr || mNameEditor == nullptr)
            return;
        if (mSaveTitle != nullptr)
            mSaveTitle->SetText(kSwitchTitle);
        if (mSaveLabel != nullptr)
            mSaveLabel->SetText("Enter a name to save the config or discard the changes");
        if (mDiscardButton != nullptr)
            mDiscardButton->setVisible(true);
        // Replaces any earlier waiting switch. OK, Discard, Cancel, Return and Escape each consume
        // it or drop it.
        mPendingAction = std::move(load);
        // The editor starts with the reserved name itself, so pressing OK without changing it is
        // refused by ValidateSaveConfigName and the switch is dropped.
        ShowSavePopup(mManager->GetCurrentConfigName());
        return;
    }
    OpenPopupSaveConfig(std::move(load));
}

// ---- The save popup and the questions ----

void KelvoraToolbarMidiConfig::OpenPopupSaveConfig(std::function<void()> pending)
{
    if (mMessagePopup == nullptr)
        return;
    Ask(kSwitchTitle, "Would you like to save your current MIDI config ?");
    juce::Component::SafePointer<KelvoraToolbarMidiConfig> self(this);
    mMessagePopup->SetButton(
        1, "Save",
        [self, pending] {
            if (self == nullptr)
                return true;
            const std::string name = self->mManager->GetCurrentConfigName();
            // The store must come before the pending switch: once that has selected another
            // configuration, GetCurrentConfig would return the wrong one.
            MidiConfig copy = self->mManager->GetCurrentConfig(false);
            copy.SetName(name);
            self->mManager->AddConfig(name, copy, false);
            self->WriteUserConfigs(kSwitchTitle);
            pending();
            return true;
        },
        true, true);
    mMessagePopup->SetButton(0, "Discard", [pending] {
        pending();
        return true;
    }, true, true);
    mMessagePopup->OpenComponent(std::string());
}

// Undoes what a switch away from a reserved configuration did to the popup: its title, its label
// and the visible Discard button.
void KelvoraToolbarMidiConfig::RestoreMidiSavePopupDefaultState()
{
    if (mSaveTitle != nullptr)
        mSaveTitle->SetText(mDefaultSaveTitle);
    if (mSaveLabel != nullptr)
        mSaveLabel->SetText(mDefaultSaveLabel);
    SetNameEditorText({});
    if (mDiscardButton != nullptr)
        mDiscardButton->setVisible(false);
    CancelPending();
}

// Takes one of three ways: a reserved name is refused, a name in use needs a confirmation, and a
// free name is stored at once. Hiding the popup leaves the editor's text in place, which TypedName
// reads here and again in SaveCurrentConfigAs.
void KelvoraToolbarMidiConfig::ValidateSaveConfigName()
{
    HideSavePopup();
    const std::string name = TypedName();
    if (IsReserved(name))
    {
        // The switch waited on this save: it does not run, the configuration stays unsaved.
        CancelPending();
        if (mMessagePopup == nullptr)
            return;
        Ask(kSaveAsText, "This config name is reserved");
        mMessagePopup->OpenComponent(std::string());
        return;
    }
    if (mManager->HasConfig(name))
    {
        if (mMessagePopup == nullptr)
        {
            // Without a message popup the overwrite cannot be confirmed, so nothing is stored and
            // the waiting switch is dropped.
            CancelPending();
            return;
        }
        // The pending switch runs after the overwrite, so that the configuration stored is
        // the one being left.
        std::function<void()> pending = std::exchange(mPendingAction, [] {});
        Ask(kSaveAsText, "This config name is already in use. Overwrite ?");
        juce::Component::SafePointer<KelvoraToolbarMidiConfig> self(this);
        // The name is read from the editor again when this button is pressed, so the editor must
        // keep its text while the question is open.
        mMessagePopup->SetButton(0, "Overwrite", [self, pending] {
            if (self != nullptr && self->SaveCurrentConfigAs())
                pending();
            return true;
        }, true, true);
        // The switch was moved into the Overwrite callback, so cancelling here leaves both the
        // stored configuration and the current selection as they were.
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
        mMessagePopup->OpenComponent(std::string());
        return;
    }
    const std::function<void()> pending = std::exchange(mPendingAction, [] {});
    if (SaveCurrentConfigAs())
        pending();
}

// Stores a copy of the current configuration under the typed name and makes it the current one. It
// returns true even when writing the file fails: the failure is reported by WriteUserConfigs, and
// a waiting switch still goes ahead.
bool KelvoraToolbarMidiConfig::SaveCurrentConfigAs()
{
    const std::string name = TypedName();
    MidiConfig copy = mManager->GetCurrentConfig(false);
    copy.SetName(name);
    mManager->AddConfig(name, copy, false);
    mManager->SelectConfig(name);
    UpdateConfigNameLabel();
    WriteUserConfigs(kSaveAsText);
    return true;
}

// Clears the display while the doomed assignments can still be listed, and clears again after the
// deletion for whatever the manager then holds as current. "Default" is selected next, and its
// assignments are published before the file is written.
bool KelvoraToolbarMidiConfig::DeleteCurrentConfig()
{
    ClearMidiAssignmentDisplay();
    mManager->DeleteConfig(mManager->GetCurrentConfigName());
    ClearMidiAssignmentDisplay();
    mManager->SelectConfig(kDefaultName);
    UpdateConfigNameLabel();
    UpdateMidiAssignmentDisplay();
    WriteUserConfigs("Delete Current Config");
    return true;
}

// Prepares the message popup without opening it, so that callers can set their buttons first. They
// must have checked mMessagePopup, which is used here without a test.
void KelvoraToolbarMidiConfig::Ask(const std::string& title, const std::string& message)
{
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText(title);
    mMessagePopup->SetMessage(message);
}

// Both callers check mSavePopup beforehand. The text is set after the popup opens, and the focus
// follows kFocusDelayMs later through timerCallback.
void KelvoraToolbarMidiConfig::ShowSavePopup(const std::string& name)
{
    mSavePopup->OpenComponent(std::string());
    SetNameEditorText(name);
    startTimer(kFocusDelayMs);
}

void KelvoraToolbarMidiConfig::HideSavePopup()
{
    if (mSavePopup != nullptr)
        mSavePopup->CloseComponent(std::string());
}

bool KelvoraToolbarMidiConfig::IsSavePopupShowing() const
{
    return mSavePopup != nullptr && mSavePopup->isVisible();
}

std::string KelvoraToolbarMidiConfig::TypedName() const
{
    // A configuration name only: never a path, cut as its buffer holds it.
    return mNameEditor != nullptr ? CutConfigName(mNameEditor->mEditor.getText().toStdString()) : std::string();
}

void KelvoraToolbarMidiConfig::SetNameEditorText(const std::string& text)
{
    if (mNameEditor != nullptr)
        mNameEditor->SetText(text);
}

// An empty lambda rather than an empty std::function: calling the latter would throw
// std::bad_function_call, while this can be run without a test.
void KelvoraToolbarMidiConfig::CancelPending()
{
    mPendingAction = [] {};
}

// ---- Files ----

void KelvoraToolbarMidiConfig::LaunchChooser(const SFileChooserRequest& request,
                                             std::function<void(const std::string&)> onChosen)
{
    if (mFileChooser == nullptr)
        return;
    juce::Component::SafePointer<KelvoraToolbarMidiConfig> self(this);
    // The callers' onChosen captures a raw this, so it may only be reached once self has been
    // found alive. Only the first chosen path is used.
    mFileChooser->Launch(request, [self, onChosen](const std::vector<std::string>& paths) {
        // Closed without a file, or after the editor went: nothing to do.
        if (self == nullptr || paths.empty() || paths.front().empty())
            return;
        GuardGui(*self, "file chooser", [&] { onChosen(paths.front()); });
    });
}

void KelvoraToolbarMidiConfig::ImportFile(const std::string& path)
{
    // A file that is no configuration file tells the user so, as a failed export does.
    if (mManager->ImportMIDIConfigFromFile(path))
        WriteUserConfigs(kImportTitle);
    else if (mMessagePopup != nullptr)
    {
        Ask(kImportTitle, "The configuration could not be imported from " + path);
        mMessagePopup->OpenComponent(std::string());
    }
}

// Stays silent on success. Every other result builds a message naming the files concerned, and
// without a message popup that message is dropped.
void KelvoraToolbarMidiConfig::WriteUserConfigs(const std::string& title)
{
    using EUserSave = MidiConfigManager::EUserSave;
    const EUserSave result = mManager->SaveUserConfigs(false);
    std::string message;
    switch (result)
    {
    case EUserSave::kSaved:
        return;
    case EUserSave::kSavedBeside:
        message = "The MIDI configuration file " + mManager->GetUserFilePath() +
                  " could not be read and is left as it is: the configurations are saved in " +
                  mManager->GetBesideFilePath();
        break;
    case EUserSave::kFailed:
        message = "The MIDI configurations could not be written to " + mManager->GetSaveFilePath() +
                  ": the change is kept until the plug-in closes, which writes it again";
        break;
    case EUserSave::kUnreadable:
        message = "Neither " + mManager->GetUserFilePath() + " nor " + mManager->GetBesideFilePath() +
                  " could be read: both are left as they are, and the change is kept only until the plug-in closes";
        break;
    }
    if (mMessagePopup == nullptr)
        return;
    Ask(title, message);
    mMessagePopup->OpenComponent(std::string());
}

void KelvoraToolbarMidiConfig::ExportFile(const std::string& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, where status would follow it and report the target.
    // A path that does not exist yet is neither a folder nor a link, so a new file passes; the
    // error_code overload reports trouble without throwing.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // A folder or a link picked in the dialog is never replaced: the file is written beside
    // its old version and renamed over it, which only a regular file allows safely.
    if (std::filesystem::is_directory(status) || std::filesystem::is_symlink(status))
    {
        LogMidiError(" Failed to save midi config pref on file " + path);
        ShowExportFailure(path);
        return;
    }
    // The exported configuration is named after the chosen file, without folder or last extension:
    // "Studio.v2.cfg" gives "Studio.v2". It is cut to the same byte limit as a typed name.
    const std::string name = CutConfigName(juce::File(path).getFileNameWithoutExtension().toStdString());
    if (!mManager->ExportCurrentMIDIConfigOnFile(path, name))
        ShowExportFailure(path);
}

void KelvoraToolbarMidiConfig::ShowExportFailure(const std::string& path)
{
    if (mMessagePopup == nullptr)
        return;
    Ask(kExportTitle, "The configuration could not be exported to " + path);
    mMessagePopup->OpenComponent(std::string());
}

// ---- Publication ----

void KelvoraToolbarMidiConfig::UpdateConfigNameLabel()
{
    if (mConfigNameLabel == nullptr)
        return;
    mConfigNameLabel->SetText(mManager->GetCurrentConfigName() + (mManager->IsCurrentConfigModified(false) ? "*" : ""));
    mConfigNameLabel->repaint();
}

// Asks the manager about every controller and channel pair and skips those without a parameter. A
// parameter assigned to several pairs is visited once for each of them.
void KelvoraToolbarMidiConfig::ForEachAssignment(
    const std::function<void(int32_t, int32_t, uint32_t, float, float, bool)>& visit)
{
    for (int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        {
            // The outputs are reset for each pair, so nothing carries over from the previous one.
            // A paramId still at -1 after the call casts to 0xFFFFFFFF, equals kNoParam and is
            // skipped.
            int32_t paramId = -1;
            float min = 0.0f;
            float max = 1.0f;
            bool relative = false;
            int32_t takeover = 0;
            mManager->GetAssignmentForCC(controller, channel, paramId, min, max, relative, takeover, false);
            if (static_cast<uint32_t>(paramId) != kNoParam)
                visit(controller, channel, static_cast<uint32_t>(paramId), min, max, relative);
        }
}

// Sends one assignment as the raw bytes of a record through the single parameter mParamId, so the
// receiver must read the same SMidiAssignmentData layout. The record itself names the parameter it
// is about.
void KelvoraToolbarMidiConfig::Publish(uint32_t paramId, int32_t controller, int32_t channel, float min, float max,
                                       bool relative)
{
    SMidiAssignmentData record;
    record.mParamId = paramId;
    record.mController = controller;
    record.mChannel = channel;
    record.mMin = min;
    record.mMax = max;
    record.mRelative = relative ? 1 : 0;
    record.mControllerFlag = 0;
    SetParamDataById(mParamId, &record, sizeof(record), false);
}

void KelvoraToolbarMidiConfig::UpdateMidiAssignmentDisplay()
{
    ForEachAssignment([this](int32_t controller, int32_t channel, uint32_t paramId, float min, float max,
                             bool relative) { Publish(paramId, controller, channel, min, max, relative); });
    // Comes after the records, so listeners are told once the whole configuration has been
    // published. This toolbar's own OnMidiConfigsChanged is empty, so the call does not loop back
    // into it.
    mManager->NotifyConfigsChanged();
}

// Publishes, for each assigned parameter, a record with controller and channel -1 and the range 0
// to 1. It works from the manager's current configuration, so it has to run before another one is
// selected.
void KelvoraToolbarMidiConfig::ClearMidiAssignmentDisplay()
{
    ForEachAssignment([this](int32_t, int32_t, uint32_t paramId, float, float, bool) {
        Publish(paramId, -1, -1, 0.0f, 1.0f, false);
    });
    // This closing record names no parameter and is sent even when nothing was assigned.
    Publish(kNoParam, -1, -1, 0.0f, 1.0f, false);
}

namespace DeclarativeUI
{
// Builds the widget from the layout's arguments. The manager is mandatory and its absence throws;
// mElement may be null, which Create accepts, but mShared must be set because it is dereferenced
// directly.
SmartComponent* CreateKelvoraToolbarMidiConfig(const SWidgetArgs& args)
{
    if (args.mMidiAssignmentManager == nullptr)
        throw CException("No MIDI assignment manager for " + args.mComponentName, "KelvoraToolbarMidiConfig",
                         __LINE__);
    return KelvoraToolbarMidiConfig::Create(args.mElement, args.mComponentName, *args.mMidiAssignmentManager,
                                            *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

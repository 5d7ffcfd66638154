// The info viewer's construction, its children, its slots, its keys and its factory.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"
#include "basictools/XmlTools.h"

#include <memory>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Wires the panel to its surroundings. The constructor proves that a browser controller exists,
// reads the characteristic keys, subscribes to the preset manager and registers the slots. The
// builder hooks then build on one another: the first finds this panel's own children, the second
// finds the popup and the characteristics sets from the root, and the last runs the first
// UpdateInfo, which fills what the others found. Slots and key presses run inside GuardGui, so
// they may throw freely, while the constructor and the first two hooks let their exceptions out to
// the caller.
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";
constexpr const char* kSetLabels[] = {"Styles", "Genres", "Characteristics"};

// Turns a missing controller into an exception. The constructor calls it while initialising mInfo,
// so a failure comes before AddListener and leaves no subscription behind.
PresetBrowserController* ControllerOrThrow(IPresetManager& manager)
{
    if (!manager.HasPresetBrowserController())
        throw std::runtime_error(kNoController);
    return &BrowserControllerOf(manager);
}

void LogNotice(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, "PresetInfoViewer", text);
}
} // namespace

// mInfo is built from the manager parameter, not from mPresetManager: mInfo is declared first, so
// the reference member is not bound yet at that point.
PresetInfoViewer::PresetInfoViewer(const std::string& name, IPresetManager& manager)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      mInfo(ControllerOrThrow(manager), &manager), mPresetManager(manager), mSave(*this, "Save"),
      mSaveAs(*this, "SaveAs"), mDisableEdit(*this, "DisableEdit"), mShowHideFavorite(*this, "ShowHideFavorite")
{
    ReadCharacteristicKeys();
    mPresetManager.AddListener(this);
    RegisterSlots();
    // JUCE hands key presses to the focused component and its parents, so keyPressed needs the
    // panel to be able to take focus.
    setWantsKeyboardFocus(true);
}

PresetInfoViewer::~PresetInfoViewer()
{
    // The manager holds a plain pointer to this listener, so it must be taken out before the
    // object goes.
    mPresetManager.RemoveListener(this);
    // The entries are SafePointers: a child destroyed earlier reads as null here and is skipped.
    for (const auto& listened : mListened)
        if (listened != nullptr)
            listened->RemoveListener(static_cast<ISmartComponentListener*>(this));
}

// Looks the controller up on each call instead of keeping a pointer, so a controller that has gone
// ends in an exception and not in a stale access.
PresetBrowserController& PresetInfoViewer::Controller() const
{
    return *ControllerOrThrow(mPresetManager);
}

void PresetInfoViewer::ReadCharacteristicKeys()
{
    // The query fills a local map, so an exception from it leaves the member as it was. Copying
    // then adds or overwrites names and removes none, which lets the constructor and
    // InitAfterAllGUILoaded both call this.
    std::map<std::string, std::string> read;
    Controller().GetModel().mDatabase.execute("SELECT key_id, name FROM Characteristics", &ReadNameKeyPairs, &read);
    for (auto& [name, key] : read)
        mCharacteristicKeys[name] = key;
}

void PresetInfoViewer::RegisterSlots()
{
    // Each slot is a callback boundary: what it throws is logged and goes no further.
    const auto guarded = [this](const char* name, auto body) {
        // The name is captured as a plain pointer and used at each call, so it must be a string
        // literal or something else that outlives the slot. The body is copied into the closure,
        // because the lambdas passed in are temporaries.
        return [this, name, body](auto&&... args) { GuardGui(*this, name, [&] { body(args...); }); };
    };
    const auto stringInt = [&](const char* name, auto body) {
        RegisterSlot(name, e_void_string_int, SlotOf<e_void_string_int>(guarded(name, body)));
    };
    RegisterSlot("SetPresetFavorite", e_void_int,
                 SlotOf<e_void_int>(guarded("SetPresetFavorite", [this](int v) {
                     // ShowInfos sets the button with this flag raised. Without the test, merely
                     // showing a favourite preset would write its favourite state back to the
                     // library.
                     if (!mShowingFavorite)
                         SetPresetFavorite(v);
                 })));
    stringInt("AddOrRemoveCharacteristicsView",
              [this](const std::string& n, int s) { AddOrRemoveCharacteristicsView(n, s); });
    stringInt("AddOrRemoveCharacteristicsSet",
              [this](const std::string& n, int s) { AddOrRemoveCharacteristicsSet(n, s); });
    stringInt("AddOrRemoveTagsView", [this](const std::string& n, int s) { AddOrRemoveTagsView(n, s); });
    stringInt("AddOrRemoveTagsSet", [this](const std::string& n, int s) { AddOrRemoveTagsSet(n, s); });
    RegisterSlot("UpdateInfo", e_void_void, SlotOf<e_void_void>(guarded("UpdateInfo", [this] { UpdateInfo(); })));
    // Both arguments are dropped: whatever the event says, the whole display is rebuilt.
    stringInt("component-event", [this](const std::string&, int) { UpdateInfo(); });
    RegisterSlot("SavePreset", e_void_int,
                 SlotOf<e_void_int>(guarded("SavePreset", [this](int v) { SavePreset(v); })));
    RegisterSlot("delete-preset", e_void_int,
                 SlotOf<e_void_int>(guarded("delete-preset", [this](int v) { DeletePresets(v); })));
    RegisterSlot("SaveAndLoadNextPreset", e_void_void,
                 SlotOf<e_void_void>(guarded("SaveAndLoadNextPreset", [this] { SaveAndLoadNextPreset(); })));
}

// The cast gives null for an absent child as well as for one of another type, so both end in the
// same exception. Each box found is also entered in mListened, which the destructor needs to
// unsubscribe; a listener added elsewhere has to be entered there too.
TextBox* PresetInfoViewer::FindMandatoryTextBox(const std::string& name, int maxLength, bool comment)
{
    auto* box = dynamic_cast<TextBox*>(FindOptionalChild(name, true));
    if (box == nullptr)
        throw std::runtime_error("Mandatory component " + name + " not found");
    box->SetInputRestrictions(maxLength,
                              std::string(kAllowedNameCharacters) + (comment ? kCommentPunctuation : ""));
    box->mGrabFocusOnStateChange = false;
    box->SetEditable(true);
    box->AddListener(static_cast<ISmartComponentListener*>(this));
    mListened.emplace_back(box);
    return box;
}

BrowserCombobox* PresetInfoViewer::FindMandatoryCombobox(const std::string& name, int maxLength)
{
    auto* combo = dynamic_cast<BrowserCombobox*>(FindOptionalChild(name, true));
    if (combo == nullptr)
        throw std::runtime_error("Mandatory component " + name + " not found");
    combo->AddListener(static_cast<ISmartComponentListener*>(this));
    mListened.emplace_back(combo);
    // Closed at first; UpdateEditState enables the selector once editing is open.
    combo->setEnabled(false);
    if (TextBox* box = combo->GetTextBox())
        box->SetInputRestrictions(maxLength, kAllowedNameCharacters);
    return combo;
}

// The characteristics view, the three text boxes, the two selectors and the favourite button must
// exist, or this throws. The tags lists and the playlist title may be missing, so code using them
// has to test for null.
void PresetInfoViewer::UpdateAfterChildrenLoading()
{
    mCharacteristicsView = dynamic_cast<SmartFilledComponent*>(FindOptionalChild("preset_viewer_characteristics", true));
    if (mCharacteristicsView == nullptr)
        throw std::runtime_error(
            "Mandatory component preset_viewer_characteristics for the characteristics not found");
    mTagsView = dynamic_cast<SmartFilledComponent*>(FindOptionalChild("preset_viewer_tags", true));
    if (mTagsView == nullptr)
        LogNotice("Component preset_viewer_tags not found. Tags will not be displayed.");
    mTagsSet = dynamic_cast<SmartFilledComponent*>(FindOptionalChild("Tags Set", true));
    if (mTagsSet == nullptr)
        LogNotice("Component Tags Set not found. Tags will not be displayed.");
    mCommentEditor = FindMandatoryTextBox("Preset Comments Editor", kCommentLength, true);
    mNameEditor = FindMandatoryTextBox("Preset Name Editor", kNameLength, false);
    mDesignerEditor = FindMandatoryTextBox("Preset Sound Designer Editor", kDesignerLength, false);
    mTypeSelector = FindMandatoryCombobox("Preset Type Selector", kTypeLength);
    mBankSelector = FindMandatoryCombobox("Preset Pack Selector", kBankLength);
    mFavoriteButton = dynamic_cast<Button*>(FindOptionalChild("Preset Favorite Selector", true));
    if (mFavoriteButton == nullptr)
        throw std::runtime_error("Mandatory component Preset Favorite Selector for the favorite button not found");
    mFavoriteButton->setEnabled(true);
    if (mTagsSet != nullptr)
        mTagsSet->SetItemNameRestrictions(kItemNameLength, kAllowedNameCharacters);
    mPlaylistTitle = FindOptionalChild("Preset Playlist Title", true);
}

// Searches from the root, since the popup and the sets need not lie inside this panel. A null root
// leaves the popup null and throws, so root can be dereferenced further down.
void PresetInfoViewer::InitAfterAllGUILoaded(SmartComponent* root)
{
    mMessagePopup =
        dynamic_cast<MessagePopup*>(root != nullptr ? root->FindOptionalChild("MessagePopup", true) : nullptr);
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
    // The raw pointer keeps the type for calls, while this SafePointer tells whether the popup
    // still exists. Test this one before using the other.
    mMessagePopupAlive = mMessagePopup;
    // A second call would otherwise list each set twice.
    mCharacteristicsSets.clear();
    // A layout without any of the sets shows the characteristics without editing them (the
    // sets are what a save writes); one with some of them only is a faulty layout.
    bool anySet = false;
    // With only "Characteristics Set Genres" in the layout, anySet becomes true and the next loop
    // throws at "Styles". With none of the three, that loop stops at once and mCharacteristicsSets
    // stays empty.
    for (const char* label : kSetLabels)
        anySet = anySet || root->FindOptionalChild(std::string("Characteristics Set ") + label, true) != nullptr;
    for (const char* label : kSetLabels)
    {
        if (!anySet)
            break;
        const std::string name = std::string("Characteristics Set ") + label;
        auto* set = dynamic_cast<SmartFilledComponent*>(root->FindOptionalChild(name, true));
        if (set == nullptr)
            throw std::runtime_error("Mandatory component " + name + " for the characteristics not found");
        set->SetItemNameRestrictions(kItemNameLength, kAllowedNameCharacters);
        mCharacteristicsSets.emplace_back(label, set);
    }
    if (!anySet)
        LogNotice("Components Characteristics Set not found. Characteristics will not be edited.");
    // Picks up rows that were added to the table since the constructor read it.
    ReadCharacteristicKeys();
}

void PresetInfoViewer::InitAsynchronouslyAtTheEnd()
{
    GuardGui(*this, "InitAsynchronouslyAtTheEnd", [&] {
        UpdateInfo();
        // While the lists are pending, UpdateInfo has only queued itself, and its later run sets
        // the edit state through FollowEditable. In the other cases the state is set here, even if
        // UpdateInfo returned early for want of a view.
        if (!mInfoAwaitsLists)
            UpdateEditState();
    });
}

void PresetInfoViewer::ShowMessage(const std::string& title, const std::string& text)
{
    // Once the popup is destroyed, the message is dropped silently.
    if (mMessagePopupAlive != nullptr)
        DeclarativeUI::ShowMessageWithOk(*mMessagePopup, title, text);
}

// The shortcuts work in sound-design mode only and compare the typed character, so 'd' matches but
// 'D' does not. The result turns true after the action has finished: if the action throws, the
// guard logs it and the key counts as unhandled.
bool PresetInfoViewer::keyPressed(const juce::KeyPress& key)
{
    bool handled = false;
    GuardGui(*this, "keyPressed", [&] {
        if (!mPresetManager.GetSoundDesignMode() || !isVisible())
            return;
        const juce::juce_wchar character = key.getTextCharacter();
        if (character == 'd')
        {
            Controller().StepSelectionDeferred(1, false);
            handled = true;
        }
        else if (character == 'z')
        {
            // The write comes before the editors close, and they close whatever ApplyChanges
            // returns.
            ApplyChanges();
            if (mEditing || IsEditable())
            {
                mEditing = false;
                UpdateEditState();
            }
            handled = true;
        }
        else if (character == 'q')
        {
            // Brings mEditing back in line with IsEditable. After 'z' has closed the editors of an
            // editable preset, 'q' opens them again; if both already agree, only the bank box is
            // touched.
            const bool editable = IsEditable();
            if (editable && !mEditing)
            {
                mEditing = true;
                UpdateEditState();
            }
            else if (!editable && mEditing)
            {
                mEditing = false;
                UpdateEditState();
            }
            // The bank box never stays active (and focused) across the switch.
            if (mBankSelector != nullptr && mBankSelector->GetTextBox() != nullptr)
                mBankSelector->GetTextBox()->SetEditingState(false);
            handled = true;
        }
    });
    return handled;
}

PresetInfoViewer* PresetInfoViewer::Create(const XmlTools::Node* node, const std::string& name,
                                           const SShared& shared, IPresetManager& manager)
{
    // The unique_ptr frees the viewer if reading the attributes throws; release() then passes
    // ownership to the caller.
    auto viewer = std::make_unique<PresetInfoViewer>(name, manager);
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    // Without the attribute the member keeps its default, true.
    if (const XmlTools::Attribute* editable = UIBuilderUtils::FindAttribute("editable-characteristics", node, style))
        viewer->mEditableCharacteristics =
            XmlTools::GetBoolAttributeWithConstants(editable, "editable-characteristics", shared.mConstants);
    return viewer.release();
}

namespace DeclarativeUI
{
SmartComponent* CreatePresetInfoViewer(const SWidgetArgs& args)
{
    // Tested before the pointer is turned into a reference. The element and the shared data have
    // no such test and must be set.
    if (args.mPresetManager == nullptr)
        throw std::runtime_error(kNoController);
    return PresetInfoViewer::Create(args.mElement, args.mComponentName, *args.mShared, *args.mPresetManager);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

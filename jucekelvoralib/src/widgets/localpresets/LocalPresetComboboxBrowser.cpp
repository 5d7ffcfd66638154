/*
 * Turns a click on the box into a menu, and the menu's answer into a load, save or removal done by
 * the preset manager. A preset is known by one index that counts the factory list first and the
 * user list after it; mCurrentPreset holds it, or -1 for none, and a preset row's id is that index
 * plus one. OpenMenu builds the rows, and the presenter's callback hands the chosen id to
 * ApplyChoice. Removal and "Save As" go on in popups, so they finish in later callbacks. A manager
 * must be linked before InitAfterAllGUILoaded runs.
 */
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetComboboxBrowser.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/ITextField.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetPopupItem.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kEmptyName = "Please enter a preset name.";
const char* const kFileNotFound = "File not found.";
} // namespace

LocalPresetComboboxBrowser::LocalPresetComboboxBrowser(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name)
{
    // The index is cleared before UpdatePresetName runs: with an empty stored name its fallback
    // would otherwise bring back the name of the old preset.
    RegisterSlot("UnselectPreset", e_void_void, SlotOf<e_void_void>([this] {
                     GuardGui(*this, "UnselectPreset", [this] {
                         mCurrentPreset = -1;
                         if (mManager != nullptr)
                             mManager->SetPresetNameParam(static_cast<size_t>(mTargetId), std::string());
                         UpdatePresetName(false);
                     });
                 }));
    RegisterSlot("CloseSavePopup", e_void_void, SlotOf<e_void_void>([this] {
                     GuardGui(*this, "CloseSavePopup", [this] {
                         if (mSavePopup != nullptr)
                             mSavePopup->CloseComponent(std::string());
                     });
                 }));
    // Does nothing while no preset is current, since -1 cast to size_t would become a huge index.
    RegisterSlot("ReloadCurrentPreset", e_void_void, SlotOf<e_void_void>([this] {
                     GuardGui(*this, "ReloadCurrentPreset", [this] {
                         if (mCurrentPreset != -1 && mManager != nullptr)
                             mManager->LoadPreset(static_cast<size_t>(mCurrentPreset), static_cast<size_t>(mTargetId));
                     });
                 }));
}

LocalPresetComboboxBrowser::~LocalPresetComboboxBrowser()
{
    ForgetButtons();
}

// Takes this browser off both buttons' listener lists before dropping the pointers, so that
// neither button calls a browser that is gone. A pointer already cleared by
// onSmartComponentDeleted is skipped.
void LocalPresetComboboxBrowser::ForgetButtons()
{
    if (mOkButton != nullptr)
        mOkButton->RemoveListener(this);
    if (mCancelButton != nullptr)
        mCancelButton->RemoveListener(this);
    mOkButton = nullptr;
    mCancelButton = nullptr;
}

// The unique_ptr frees the browser if InitFromXml throws. On success the caller receives a raw
// pointer and owns it.
LocalPresetComboboxBrowser* LocalPresetComboboxBrowser::Create(const XmlTools::Node* node, const std::string& name,
                                                               SShared& shared)
{
    auto browser = std::make_unique<LocalPresetComboboxBrowser>(name);
    browser->InitFromXml(node, shared);
    return browser.release();
}

// An attribute that is found neither in the element nor in its predefined style leaves the member
// at its default from the header; a null node leaves them all so.
void LocalPresetComboboxBrowser::InitFromXml(const XmlTools::Node* node, SShared& shared)
{
    if (node == nullptr)
        return;
    const std::string element = LayoutXml::NameOf(node);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    auto find = [&](const char* attribute) { return Utils::FindAttribute(attribute, node, style); };
    auto text = [&](const XmlTools::Attribute* attribute) {
        return ResolveConstant(LayoutXml::ValueOf(attribute), shared.mStringConstants);
    };
    auto boolean = [&](const XmlTools::Attribute* attribute) {
        return XmlTools::GetBoolAttributeWithConstants(attribute, element, shared.mConstants);
    };
    if (const XmlTools::Attribute* attribute = find("browser-text-color"))
        mBrowserTextColour = KColour::Instance()->GetColourFromAttribute(attribute, shared);
    if (const XmlTools::Attribute* attribute = find("browser-hover-color"))
        mBrowserHoverColour = KColour::Instance()->GetColourFromAttribute(attribute, shared);
    // The header is taken as written, while none-text and custom-item go through the string
    // constants.
    if (const XmlTools::Attribute* attribute = find("browser-header"))
        mHeader = LayoutXml::ValueOf(attribute);
    if (const XmlTools::Attribute* attribute = find("none-text"))
        mNoneText = text(attribute);
    if (const XmlTools::Attribute* attribute = find("show-preset-name"))
        mShowPresetName = boolean(attribute);
    if (const XmlTools::Attribute* attribute = find("show-save"))
        mShowSave = boolean(attribute);
    if (const XmlTools::Attribute* attribute = find("custom-item"))
        mCustomItem = text(attribute);
    // Other methods cast the target to size_t, so it has to stay at zero or above.
    mTargetId = Utils::CheckAttributeRange<int>("target-id", node, style, 0, shared.mConstants,
                                                std::numeric_limits<int>::max());
}

void LocalPresetComboboxBrowser::UpdateAfterChildrenLoading()
{
    mPresetName.clear();
    mCurrentPreset = -1;
}

// Finds the popups and buttons by name in the finished component tree, so it can only run once the
// whole layout is loaded. The save popup and the message popup are mandatory and their absence
// throws; the name editor and the two buttons may be missing.
void LocalPresetComboboxBrowser::InitAfterAllGUILoaded(SmartComponent* root)
{
    if (mManager == nullptr)
        throw CException("Local Preset Combo Browser : no manager linked.", __FILE__, __LINE__);
    // A null root gives a null popup and throws just below, which is why root can be used
    // unchecked further down.
    SmartComponent* popup = root != nullptr ? root->FindOptionalChild("LocalPresetSavePopup", true) : nullptr;
    if (popup == nullptr)
        throw std::runtime_error("Mandatory component local preset save popup not found");
    mSavePopup = popup;
    // Leaves the buttons of an earlier call first, so that running this again does not keep
    // listening to them.
    ForgetButtons();
    SmartComponent* editor = popup->FindOptionalChild("Save LocalPreset Name Editor", true);
    // Only the two kinds that NameEditorText and ClearNameEditor can handle are accepted; a
    // component of another type counts as missing.
    mNameEditor = dynamic_cast<ITextField*>(editor) != nullptr || dynamic_cast<TextBox*>(editor) != nullptr
                      ? editor
                      : nullptr;
    if (mNameEditor == nullptr && mShowSave)
        CLog::Instance()->Log("gui", CLog::kWarning, "Local Preset Combo Browser ", getName().toStdString(),
                              ": no name editor in the save popup; \"Save As\" is disabled.");
    // The search starts at the save popup, so a component of the same name elsewhere in the layout
    // is not picked up.
    mOkButton = dynamic_cast<Button*>(popup->FindOptionalChild("LocalPreset Save Buttons Ok", true));
    mCancelButton = dynamic_cast<Button*>(popup->FindOptionalChild("LocalPreset Save Buttons Cancel", true));
    if (mOkButton != nullptr)
        mOkButton->AddListener(this);
    if (mCancelButton != nullptr)
        mCancelButton->AddListener(this);
    mMessagePopup = dynamic_cast<DeclarativeUI::IMessagePopup*>(root->FindOptionalChild("MessagePopup", true));
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
    UpdatePresetName(false);
}

// The custom signal exists only after it has been registered by name; until then mCustomItemSignal
// is null and ApplyChoice ignores the custom row.
bool LocalPresetComboboxBrowser::RegisterSignalImpl(const std::string& name)
{
    if (name != "CustomItemClicked")
        return SmartComponent::RegisterSignalImpl(name);
    mCustomItemSignal = std::make_shared<SignalOf<e_void_void>>();
    // Only a raw pointer is handed over, so the member has to keep the signal alive.
    RegisterSignal(name, e_void_void, mCustomItemSignal.get());
    return true;
}

// Prefers the name text the manager stores for the target and falls back to the name of the
// current preset. The fallback is barred when the target has just changed, because mCurrentPreset
// was set for the previous one: going from target 0 to a target 1 without a name gives an empty
// text, not the name of target 0's preset.
void LocalPresetComboboxBrowser::UpdatePresetName(bool targetChanged)
{
    if (mManager == nullptr)
        return;
    const std::vector<uint32_t>& nameIds = mManager->GetPresetNameParamIds();
    std::string text;
    // A target beyond the manager's name parameters counts as having no stored name.
    if (mTargetId >= 0 && static_cast<size_t>(mTargetId) < nameIds.size())
        text = mManager->GetPresetNameParamText(static_cast<size_t>(mTargetId));
    if (!targetChanged && text.empty() && mCurrentPreset != -1)
        text = mManager->GetPresetNameFromIdx(static_cast<size_t>(mCurrentPreset));
    mPresetName = text;
    DisplayName(text);
}

// Each pass drops four characters and adds three, so the text shrinks by one and the loop ends.
// "Warm Pad" becomes "Warm...", "War...", "Wa..." and at last "W...", which has four characters
// and stops the loop even if it is still too wide.
juce::String LocalPresetComboboxBrowser::Shorten(const juce::String& text, const juce::Font& font, float maxWidth)
{
    juce::String shown = text;
    while (font.getStringWidthFloat(shown) > maxWidth && shown.length() >= 5)
        shown = shown.dropLastCharacters(4) + "...";
    return shown;
}

// Changes only what is drawn: mPresetName keeps the full name, which Save and OpenMenu use. With
// mShowPresetName off the component's text is left as it is.
void LocalPresetComboboxBrowser::DisplayName(const std::string& text)
{
    if (!mShowPresetName)
        return;
    const juce::String shown =
        Shorten(juce::String::fromUTF8(text.c_str()), GetFont(), 0.9f * static_cast<float>(getWidth()));
    // The test is on the full name, and the none text is shown without shortening.
    SetText(text.empty() ? mNoneText : shown.toStdString());
    repaint();
}

// Called with the name of one block, and ignores every block but the target. The sign is tested
// first, since a negative target cast to size_t would turn into a large block number.
void LocalPresetComboboxBrowser::OnPresetNameChanged(size_t block, const std::string& name)
{
    if (mTargetId < 0 || block != static_cast<size_t>(mTargetId) || mManager == nullptr)
        return;
    mPresetName = name;
    // The entry just loaded first: a load names it by its shown name, without its folder, and
    // a user preset may share a factory one's name.
    mCurrentPreset = mManager->FindPreset(name, static_cast<long>(mManager->GetCurrentPreset()));
    DisplayName(name);
}

void LocalPresetComboboxBrowser::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    GuardGui(*this, "mouseDown", [this] { OpenMenu(); });
}

// Builds a row and a menu item that points to it. The item holds a bare pointer, while the row
// itself belongs to popup->mRows and so lives as long as the shared popup state.
void LocalPresetComboboxBrowser::AddPopupItem(std::vector<SMenuItem>& items,
                                              const std::shared_ptr<SLocalPresetPopup>& popup, int id,
                                              const std::string& text, bool deletable, bool current)
{
    auto row = std::make_unique<LocalPresetPopupItem>(text, deletable, current, popup);
    // The 50 scaled units leave room beside the text: at scale 1 a text 80.3 wide gives 50 + 81 =
    // 131.
    const int width = static_cast<int>(GetScale() * 50.0f +
                                       std::ceil(popup->mFont.getStringWidthFloat(juce::String::fromUTF8(text.c_str()))));
    row->setSize(width, popup->mRowHeight);
    SMenuItem item(id, text);
    item.mKind = SMenuItem::kCustom;
    // The pointer has to be read before the row is moved into mRows below.
    item.mCustomComponent = row.get();
    item.mCustomWidth = width;
    item.mCustomHeight = popup->mRowHeight;
    item.mTicked = current;
    items.push_back(std::move(item));
    popup->mRows.push_back(std::move(row));
}

// Gives the presets consecutive ids over both lists, while headers and separators use none up.
// With three factory presets and one user preset the ids are 1 to 4, and id 4 means index 3, the
// first user entry. The caller's id is left at the first free value for the rows that follow.
void LocalPresetComboboxBrowser::AddPresetRows(std::vector<SMenuItem>& items,
                                               const std::shared_ptr<SLocalPresetPopup>& popup, int& id)
{
    auto addList = [&](const std::vector<std::string>& names, bool deletable) {
        // Starts empty for each list, so the user list writes its own header even if the factory
        // list ended in a folder of the same name.
        std::string folder;
        for (const std::string& name : names)
        {
            std::string shown = name;
            const size_t slash = name.find('/');
            // Only the first slash splits the name: "Bass/Sub/Deep" is shown as "Sub/Deep" under
            // the header "Bass".
            if (slash != std::string::npos)
            {
                const std::string rowFolder = name.substr(0, slash);
                // A row is compared with the last folder only, so one header per folder depends on
                // the list keeping a folder's presets together.
                if (rowFolder != folder)
                {
                    SMenuItem header(0, rowFolder);
                    header.mKind = SMenuItem::kSectionHeader;
                    items.push_back(std::move(header));
                    folder = rowFolder;
                }
                shown = name.substr(slash + 1);
            }
            // With no current preset the comparison is with 0, which no row has, as ids start at
            // 1.
            AddPopupItem(items, popup, id, shown, deletable, id == mCurrentPreset + 1);
            ++id;
        }
    };
    addList(mManager->GetFactoryPresets(), false);
    SMenuItem separator;
    separator.mKind = SMenuItem::kSeparator;
    items.push_back(separator);
    addList(mManager->GetUserPresets(), true);
}

// Needs both a manager and a presenter, and otherwise opens nothing. The menu may answer after
// this method has returned, so whatever the answer needs is captured by the callback.
void LocalPresetComboboxBrowser::OpenMenu()
{
    if (mManager == nullptr || mMenuPresenter == nullptr)
        return;
    // Shared between the rows and the callback: the rows read their looks from it, and a click on
    // a delete glyph sets its flag.
    auto popup = std::make_shared<SLocalPresetPopup>();
    popup->mFont = getLookAndFeel().getPopupMenuFont();
    // A colour value of zero means the layout set none, and the menu's own colour is used instead.
    popup->mHoverColour = mBrowserHoverColour.getARGB() != 0
                              ? mBrowserHoverColour
                              : findColour(juce::PopupMenu::highlightedBackgroundColourId);
    popup->mTextColour = findColour(juce::PopupMenu::textColourId);
    popup->mHighlightedTextColour = mBrowserTextColour.getARGB() != 0
                                        ? mBrowserTextColour
                                        : findColour(juce::PopupMenu::highlightedTextColourId);
    // A font of 10 points gives rows 14 high.
    popup->mRowHeight = juce::roundToInt(popup->mFont.getHeightInPoints() * 1.4f);

    // Has to come before the rows are built and the current index is checked, so that both work on
    // the same lists.
    mManager->RefreshPresetList();
    std::vector<SMenuItem> items;
    if (!mHeader.empty())
    {
        SMenuItem header(0, mHeader);
        header.mKind = SMenuItem::kSectionHeader;
        items.push_back(std::move(header));
    }
    // The list changed under the current preset: a removed file, say.
    if (mCurrentPreset != -1 && mManager->FindPreset(mPresetName, mCurrentPreset) != mCurrentPreset)
        mCurrentPreset = -1;

    // Zero is kept for headers, and ApplyChoice treats zero or less as no choice.
    int id = 1;
    AddPresetRows(items, popup, id);
    // An id that stays -1 marks a row that is not in the menu. It can match no answer, because
    // ApplyChoice turns away ids below 1 first.
    int saveId = -1;
    int saveAsId = -1;
    int customId = -1;
    const int factoryCount = static_cast<int>(mManager->GetFactoryPresets().size());
    if (mShowSave)
    {
        items.push_back(SMenuItem());
        items.back().mKind = SMenuItem::kSeparator;
        // The command rows count on from the presets: after five presets "Save" is 6, "Save As" 7
        // and the custom row 8, or 6 when saving is not shown.
        saveId = id++;
        items.emplace_back(saveId, "Save");
        // Only a user preset can be saved over. The test also disables the row when no preset is
        // current, as -1 is below any factory count.
        items.back().mEnabled = mCurrentPreset >= factoryCount;
        saveAsId = id++;
        items.emplace_back(saveAsId, "Save As");
        items.back().mEnabled = mNameEditor != nullptr;
    }
    if (!mCustomItem.empty())
    {
        items.push_back(SMenuItem());
        items.back().mKind = SMenuItem::kSeparator;
        customId = id++;
        items.emplace_back(customId, mCustomItem);
    }

    SMenuOptions options;
    options.mMaximumColumns = 1;
    options.mStandardItemHeight = popup->mRowHeight;
    // A rebuilt interface may free this browser before the menu answers.
    juce::Component::SafePointer<LocalPresetComboboxBrowser> self(this);
    // The captured popup keeps the row components alive while the menu may still be drawing them.
    mMenuPresenter->Show(*this, items, [self, popup, saveId, saveAsId, customId](int chosen) {
        if (self == nullptr)
            return;
        const bool deleteRequested = popup->mDeleteRequested;
        GuardGui(*self, "menu choice", [&] { self->ApplyChoice(chosen, deleteRequested, saveId, saveAsId, customId); });
    }, options);
}

// Tests the command rows first; what remains is a preset row, whose id less one is the index in
// the joined lists.
void LocalPresetComboboxBrowser::ApplyChoice(int id, bool deleteRequested, int saveId, int saveAsId, int customId)
{
    if (id <= 0 || mManager == nullptr)
        return;
    if (id == saveId)
    {
        // The entry's list name: the shown one lacks its subfolder, and would make a copy.
        const int factoryCount = static_cast<int>(mManager->GetFactoryPresets().size());
        const std::vector<std::string>& user = mManager->GetUserPresets();
        // With three factory presets, current index 4 is user entry 1. Without a matching user
        // entry the shown name is used.
        const bool userEntry = mCurrentPreset >= factoryCount &&
                               static_cast<size_t>(mCurrentPreset - factoryCount) < user.size();
        Save(userEntry ? user[static_cast<size_t>(mCurrentPreset - factoryCount)] : mPresetName, false);
        return;
    }
    if (id == saveAsId)
    {
        if (mSavePopup != nullptr)
            mSavePopup->OpenComponent(std::string());
        // Makes this browser answer the popup's buttons. Browsers in one layout find the same
        // popup by name, and only the one that opened it may save.
        mSavePopupOpen = true;
        FocusNameEditor();
        return;
    }
    if (id == customId)
    {
        if (mCustomItemSignal != nullptr)
            (*mCustomItemSignal)();
        return;
    }
    const size_t index = static_cast<size_t>(id - 1);
    // Guards against a preset list that has become shorter while the menu was open.
    if (index >= mManager->GetPresetCount())
        return;
    // A click on the glyph also chooses its row, so the removal has to be handled before the load.
    if (deleteRequested)
    {
        AskRemoval(id - 1);
        return;
    }
    if (mManager->LoadPreset(index, static_cast<size_t>(mTargetId)))
    {
        // Set only after a successful load; a refused one keeps the previous preset and name.
        mCurrentPreset = id - 1;
        UpdatePresetName(false);
    }
    else
        ShowError(mManager->GetErrorString());
}

// Without an editor the name is empty, which Save answers with its error message.
std::string LocalPresetComboboxBrowser::NameEditorText() const
{
    if (const auto* field = dynamic_cast<const ITextField*>(mNameEditor))
        return field->GetFieldText();
    if (const auto* box = dynamic_cast<const TextBox*>(mNameEditor))
        return box->GetText();
    return std::string();
}

// Has to follow the opening of the save popup, since JUCE gives the keyboard focus only to a
// component that is showing. Applies to a TextBox only.
void LocalPresetComboboxBrowser::FocusNameEditor()
{
    // The popup takes the keys as it opens (for Escape); the name is typed at once, without a
    // click on the field first.
    auto* box = dynamic_cast<TextBox*>(mNameEditor);
    if (box == nullptr || !box->isShowing())
        return;
    box->SetEditingState(true);
    if (box->isEnabled())
        box->mEditor.grabKeyboardFocus();
}

void LocalPresetComboboxBrowser::ClearNameEditor()
{
    if (auto* field = dynamic_cast<ITextField*>(mNameEditor))
        field->SetFieldText(std::string());
    else if (auto* box = dynamic_cast<TextBox*>(mNameEditor))
        box->SetText(std::string());
}

// Saves, then looks the name up in the user list to make it the current preset. If no entry has
// that exact name, mCurrentPreset stays as it was.
void LocalPresetComboboxBrowser::Save(std::string name, bool asNewPreset)
{
    // Emptied on every path, even when the save fails, so callers must have read the typed name
    // before.
    ClearNameEditor();
    if (mManager == nullptr)
        return;
    // The manager refuses an empty name without a reason of its own.
    if (name.empty())
    {
        ShowError(kEmptyName);
        return;
    }
    if (!mManager->SavePreset(name, static_cast<size_t>(mTargetId), asNewPreset))
    {
        ShowError(mManager->GetErrorString());
        return;
    }
    // Fetched after the save, so that a new entry is included in the search.
    const std::vector<std::string>& user = mManager->GetUserPresets();
    for (size_t n = 0; n < user.size(); ++n)
        if (user[n] == name)
        {
            // With three factory presets, the second user entry gets index 3 + 1 = 4.
            mCurrentPreset = static_cast<int>(mManager->GetFactoryPresets().size() + n);
            break;
        }
    UpdatePresetName(false);
}

// Reacts only while this browser has the save popup open, and lowers the flag first, so one
// opening takes one answer.
void LocalPresetComboboxBrowser::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (!mSavePopupOpen)
        return;
    mSavePopupOpen = false;
    // A button that was not found is a null pointer too, and would match a null component.
    if (component == nullptr)
        return;
    if (component == mCancelButton)
    {
        if (mSavePopup != nullptr)
            mSavePopup->CloseComponent(std::string());
    }
    else if (component == mOkButton)
    {
        // Read before the popup closes and before Save empties the field.
        const std::string name = NameEditorText();
        if (mSavePopup != nullptr)
            mSavePopup->CloseComponent(std::string());
        Save(name, true);
    }
}

// Drops the pointers to a component that is being deleted, so that ForgetButtons does not call a
// dead button.
void LocalPresetComboboxBrowser::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mOkButton)
        mOkButton = nullptr;
    if (component == mCancelButton)
        mCancelButton = nullptr;
    if (component == mNameEditor)
        mNameEditor = nullptr;
    if (component == mSavePopup)
        mSavePopup = nullptr;
}

// Remembers the entry and asks; the removal itself happens in the callback of the Ok button.
void LocalPresetComboboxBrowser::AskRemoval(int presetIndex)
{
    if (mMessagePopup == nullptr || mManager == nullptr)
        return;
    // Only user rows offer removal.
    const size_t factoryCount = mManager->GetFactoryPresets().size();
    const size_t index = static_cast<size_t>(presetIndex);
    // The first test also keeps the subtraction from wrapping below zero.
    if (index < factoryCount || index - factoryCount >= mManager->GetUserPresets().size())
        return;
    mPendingRemoval = mManager->GetUserPresets()[index - factoryCount];
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText("Delete Preset");
    mMessagePopup->SetMessage("Are you sure you want to remove this preset ?");
    juce::Component::SafePointer<LocalPresetComboboxBrowser> self(this);
    // Ok leaves the popup open: a refusal turns it into the error message.
    mMessagePopup->SetButton(0, "Ok", [self] {
        if (self == nullptr)
            return true;
        const bool removed = self->RemovePendingPreset();
        // Closed by hand after a success only, because on failure the popup may already be showing
        // the error.
        if (removed && self->mMessagePopup != nullptr)
            self->mMessagePopup->CloseComponent(std::string());
        return removed;
    }, true, false);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->OpenComponent(std::string());
}

// Returns true only when the manager has removed the preset. Without a manager or a remembered
// name it fails silently; the other failures show an error.
bool LocalPresetComboboxBrowser::RemovePendingPreset()
{
    if (mManager == nullptr || mPendingRemoval.empty())
        return false;
    // The list may have changed since the menu: find the remembered name again.
    mManager->RefreshPresetList();
    const std::vector<std::string>& user = mManager->GetUserPresets();
    for (size_t n = 0; n < user.size(); ++n)
        if (user[n] == mPendingRemoval)
        {
            // The position in the user list is shifted by the factory count: user entry 0 after
            // three factory presets is index 3.
            if (mManager->RemovePreset(mManager->GetFactoryPresets().size() + n))
                return true;
            ShowError(mManager->GetErrorString());
            return false;
        }
    ShowError(kFileNotFound);
    return false;
}

// Reuses the popup that asks about removals, so the title, message and buttons are all set again.
// Without a popup the message is dropped.
void LocalPresetComboboxBrowser::ShowError(const std::string& message)
{
    if (mMessagePopup == nullptr)
        return;
    // The information form set button by button: the error may come from a click on one of
    // the popup's own buttons, which must outlive its click.
    mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
    // Blanks the remaining slots, among them the "Cancel" set by AskRemoval.
    for (size_t index = 1; index < DeclarativeUI::IMessagePopup::kButtonSlots; ++index)
        mMessagePopup->SetButton(index, std::string(), nullptr, false, true);
    mMessagePopup->SetIgnoreBackgroundClick(false);
    mMessagePopup->SetTitleText("Error");
    mMessagePopup->SetMessage(message);
    mMessagePopup->OpenComponent(std::string());
}
} // namespace JuceKelvoraLib

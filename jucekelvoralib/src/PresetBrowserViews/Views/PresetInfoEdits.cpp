// The info viewer's edits written: the editors are read into one record, checked as a whole,
// and only then handed to the controller preset by preset, with the characteristics and tags
// of the shown presets, the playlist entry of a renamed copy with the playlists file (or the
// copy's old name back), and the refreshed browser.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoEditChecks.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace JuceKelvoraLib
{
namespace
{
// The fields of the name and the favourite among those the shown presets may not share.
constexpr int kNameBit = 0;
// Both numbers index the differs bitset, so they must agree with the order in which its bits are
// set.
constexpr int kFavoriteBit = 9;

// A combo box as the lookup registration sees it: the lists it gets back are rebuilt from
// the database when its menu opens, so they are only kept here.
class ComboboxLookup : public IBrowserCombobox
{
public:
    // Takes a copy of the list but a reference to the combo box, which must outlive this object.
    explicit ComboboxLookup(BrowserCombobox& combo) : mCombo(combo), mItems(combo.GetCurrentList()) {}
    int32_t GetSelectedIndex() const override { return mCombo.GetSelectedIndex(); }
    std::string GetEditorText() const override { return mCombo.GetBoxText(); }
    std::vector<std::string> GetItems() const override { return mItems; }
    void SetItems(const std::vector<std::string>& items) override { mItems = items; }
    // Unlike SetItems, this reaches the combo box itself.
    void SetText(const std::string& text) override { mCombo.SetText(text); }
    int GetListKind() const override
    {
        return mCombo.GetMode() == BrowserCombobox::EMode::kPacks ? kPackList : kTypeList;
    }

private:
    BrowserCombobox& mCombo;
    std::vector<std::string> mItems;
};

// While set, the controller does not load the preset that its refilter selects.
class ScopedInfoEdit
{
public:
    explicit ScopedInfoEdit(IPresetManager& manager) : mManager(manager) { mManager.SetInfoEditActive(true); }
    // Lowered by the destructor, so the flag also falls when the refilter throws. It is cleared
    // rather than restored, so an inner scope would end an outer one.
    ~ScopedInfoEdit() { mManager.SetInfoEditActive(false); }
    ScopedInfoEdit(const ScopedInfoEdit&) = delete;
    ScopedInfoEdit& operator=(const ScopedInfoEdit&) = delete;

private:
    IPresetManager& mManager;
};

// A missing box reads the same as an empty one.
std::string Text(const TextBox* box)
{
    return box != nullptr ? box->mEditor.getText().toStdString() : std::string();
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A list's items with their states; the add element is no item.
struct SListItems
{
    std::vector<std::string> mNames;
    std::vector<std::string> mOn;

    bool Lists(const std::string& name) const { return Contains(mNames, name); }
    bool IsOn(const std::string& name) const { return Contains(mOn, name); }
};

// Names holds all items and On the selected part of them. An item that is listed but not on was
// therefore switched off, while an unlisted one says nothing about the user's choice; the merges
// below rest on that difference.
SListItems ItemsOf(SmartFilledComponent& list)
{
    SListItems items;
    const std::string plus = list.GetAdditionalElementText();
    for (const std::string& name : list.GetNames())
        if (!name.empty() && name != plus)
        {
            items.mNames.push_back(name);
            if (list.IsSelected(name))
                items.mOn.push_back(name);
        }
    return items;
}

void CommitIfFocused(TextBox* box)
{
    // Text still being typed is committed only in the box that has the focus, its child components
    // included.
    if (box == nullptr || !box->mEditor.hasKeyboardFocus(true))
        return;
    box->CommitText();
    box->SetEditingState(false);
}
} // namespace

// Returns false when the edit is refused before any preset is written. Once the writing starts it
// returns true, even if some presets could not be changed; those are named in a message.
bool PresetInfoViewer::ApplyChanges()
{
    PresetBrowserController& controller = Controller();
    // A copy, since a refusal has to put these values back on screen and the later steps compare
    // against them.
    const SPresetInfos shown = mInfo.mFields;
    const bool anyKey = std::any_of(shown.presetKeys.begin(), shown.presetKeys.end(),
                                    [](const std::string& key) { return !key.empty(); });
    if (controller.GetBrowserView() == nullptr || !controller.AreViewsAttached() || !anyKey)
        return false;
    Database& database = controller.GetModel().mDatabase;
    const bool soundDesign = mPresetManager.GetSoundDesignMode();

    // Must come before the editors are read, so that the record holds what the user last typed.
    for (TextBox* box : {mNameEditor, mTypeSelector != nullptr ? mTypeSelector->GetTextBox() : nullptr,
                         mBankSelector != nullptr ? mBankSelector->GetTextBox() : nullptr, mDesignerEditor,
                         mCommentEditor})
        CommitIfFocused(box);
    // The fields go back to what the library holds.
    if (controller.RefuseWhileReadOnly(shown.presetKeys.size() == 1 ? "The preset's changes" : "The presets' changes"))
    {
        ShowInfos(shown);
        return false;
    }
    if (mBankSelector != nullptr)
    {
        ComboboxLookup banks(*mBankSelector);
        // The typed bank is registered before its key is asked for below.
        mInfo.AddLookupValue(banks, "Packs", std::string());
    }
    std::string type = mTypeSelector != nullptr ? mTypeSelector->GetChosenType() : std::string();
    std::string subtype = mTypeSelector != nullptr ? mTypeSelector->GetBoxText() : std::string();
    if (mTypeSelector != nullptr)
    {
        // A subtype typed without a type takes the type that owns it in the table. The selector's
        // chosen and previous type are both set to match. Without an owner the type stays empty.
        if (type.empty() && !subtype.empty())
        {
            const auto [owner, found] = PresetBrowserController::FindTypeOfSubtypeInTable(subtype);
            if (found && !owner.empty())
            {
                type = owner;
                mTypeSelector->SetChosenType(type);
                mTypeSelector->SetPreviousType(type);
            }
        }
        ComboboxLookup types(*mTypeSelector);
        mInfo.AddLookupValue(types, "Types", type);
        mTypeSelector->EndTextEntry();
    }

    // The new record; the star marks a modified preset and is no part of its name.
    const bool multiple = IsMultipleSelection();
    const std::string typedName = Text(mNameEditor);
    SPresetInfoEdits edits;
    edits.mName = typedName;
    // Only one star is removed: "Pad*" becomes "Pad" and "Pad**" becomes "Pad*".
    if (!edits.mName.empty() && edits.mName.back() == '*')
        edits.mName.pop_back();
    edits.mComment = Text(mCommentEditor);
    edits.mTypeName = type;
    edits.mTypeKey = controller.Lookups().GetTypeKey(database, type);
    edits.mSubtypeName = subtype;
    edits.mSubtypeKey = controller.GetSubtypeKey(subtype, type);
    // Without a key for this subtype under the type, the key of the type's empty subtype is used,
    // and the name is emptied to agree with it.
    if (edits.mSubtypeKey.empty())
    {
        edits.mSubtypeName.clear();
        edits.mSubtypeKey = controller.GetSubtypeKey(std::string(), type);
    }
    // If several presets are shown and there is still no subtype key, the type is emptied too, so
    // the record does not carry a type without a subtype key.
    if (multiple && edits.mSubtypeKey.empty())
    {
        edits.mTypeName.clear();
        edits.mTypeKey.clear();
    }
    edits.mPackName = mBankSelector != nullptr ? mBankSelector->GetBoxText() : std::string();
    edits.mPackKey = mInfo.GetPackKey(edits.mPackName, soundDesign);
    const bool heartOn = mFavoriteButton != nullptr && mFavoriteButton->GetToggleState();
    // A mixed heart shows off: left so, each preset keeps its own flag.
    if (heartOn)
        edits.mFavorite = "1";
    else if (!shown.differs.test(kFavoriteBit))
        edits.mFavorite = "0";
    edits.mSoundDesigner = Text(mDesignerEditor);
    // The names differ and the editor was left empty, so no new name was typed for the selection.
    // This decides how the browser is refreshed at the end.
    const bool nameKept = shown.differs.test(kNameBit) && edits.mName.empty();

    SInfoEditCheckInput check;
    check.mProbe.mName = edits.mName;
    check.mProbe.mPack = edits.mPackName;
    // An empty instrument key gives index 0.
    check.mProbe.mInstrumentIndex = shown.instrumentKey.empty() ? 0 : std::atoi(shown.instrumentKey.c_str());
    check.mProbe.mFactory = soundDesign;
    check.mShown = shown;
    // This is the manager's edited preset, which need not be one of the shown ones.
    check.mEdited = mPresetManager.GetEditedPreset().mPreset.mId;
    check.mMultiple = multiple;
    check.mSoundDesign = soundDesign;
    // No preset is updated before this point. The temporary lookup lives until the check returns,
    // and the refusal owns its texts, so it can be used afterwards.
    if (const std::optional<SInfoEditRefusal> refusal = CheckInfoEdit(check, *MakeInfoEditLookup(controller)))
    {
        ShowMessage(refusal->mTitle, refusal->mText);
        ShowInfos(shown);
        return false;
    }

    // Applies when the presets leave a bank that belongs to My Banks. The filters are reset before
    // the rows change.
    if (edits.mPackName != kMultipleSelection && edits.mPackName != shown.packName)
        if (StringSetContains(controller.Categories().GetMyBanksCategory(), shown.packName))
            controller.ResetFilters(false);

    // Both writes come before the loop because their results are passed to each updatePreset call.
    const bool characteristicsWritten = WriteCharacteristics(shown.presetKeys, multiple);
    const bool tagsWritten = WriteTags(shown.presetKeys, multiple);

    // A playlist's copy: its entry, found by the copy's file, follows the rename below.
    PlaylistController* playlists = controller.GetPlaylistControllerObject();
    // For several presets an empty comment box is not written, so it does not wipe their separate
    // comments.
    const bool writeComment = shown.presetKeys.size() == 1 || !edits.mComment.empty();
    std::vector<std::string> unchanged;
    for (const std::string& key : shown.presetKeys)
    {
        if (key.empty())
            continue;
        // Read before the update, which may rename the file. The old path finds the playlist entry
        // and names the preset if the update fails.
        const std::string before = controller.RowWriter().GetPresetPath(database, key);
        int32_t entryPlaylist = -1;
        int32_t entryPosition = -1;
        const bool copy = playlists != nullptr && playlists->FindEntryOfFile(before, entryPlaylist, entryPosition);
        bool written = controller.updatePreset(edits, key, writeComment, characteristicsWritten, tagsWritten);
        // A copy counts as changed only when its playlist entry followed. Otherwise it is listed
        // with the failures.
        if (written && copy)
            written = FollowRenamedCopy(*playlists, entryPlaylist, entryPosition, key, before);
        if (!written)
            unchanged.push_back(std::filesystem::path(before).filename().string());
    }
    if (!unchanged.empty())
        ShowMessage("Edit Preset", NotChangedText(unchanged, "changed"));

    controller.Scanner().CleanOrphanRows(database, false);
    controller.UpdateSmartFilledControllers(true);
    controller.Scanner().CleanOrphanRows(database, true);

    // With the names kept, the refilter runs outside the info-edit scope and no change is
    // announced. In the other branch the scope closes before the notification, so the flag is
    // already down when that runs.
    if (nameKept)
        controller.Refilter(true, !multiple);
    else
    {
        {
            ScopedInfoEdit infoEdit(mPresetManager);
            controller.Refilter(true, true);
        }
        NotifyEditedPresetChanged();
    }

    // The view is asked for again after the refilter. The focus moves to the result list only if
    // it was inside the viewer, so it is not taken from another component.
    IBrowserView* view = controller.GetBrowserView();
    if (view != nullptr && controller.AreViewsAttached() && hasKeyboardFocus(true))
        view->FocusResultList();
    return true;
}

// Returns true when the entry needs no change or was renamed and saved. It returns false after
// trying to undo the rename, so the caller reports the preset as unchanged.
bool PresetInfoViewer::FollowRenamedCopy(PlaylistController& playlists, int32_t playlist, int32_t position,
                                         const std::string& key, const std::string& before)
{
    PresetBrowserController& controller = Controller();
    const std::string after = controller.RowWriter().GetPresetPath(controller.GetModel().mDatabase, key);
    const std::string oldName = std::filesystem::path(before).filename().string();
    const std::string newName = std::filesystem::path(after).filename().string();
    // Only file names are compared: a file moved to another folder under the same name leaves the
    // entry as it is.
    if (after.empty() || newName == oldName)
        return true;
    // The next start reads the entries from the playlists file: one that names the old file
    // would lose the entry. The file goes back to its name when the file cannot be written.
    if (playlists.RenameEntry(playlist, position, newName) && playlists.SaveToFile())
        return true;
    // The entry gets its old name back in memory first, then the file is renamed through the
    // controller.
    playlists.RenameEntry(playlist, position, oldName);
    SPresetInfoEdits back;
    back.mName = oldName;
    // The comment is not written, because this record holds only a name and its comment is empty.
    // If the undo fails, it is logged.
    if (!controller.updatePreset(back, key, false, true, true))
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "PresetInfoViewer",
                                          "The playlist copy " + after + " could not be given its name back");
    return false;
}

// Returns whether the characteristics were written. One preset takes the lists' state as it is;
// several are merged one by one, so that each keeps what the lists do not show.
bool PresetInfoViewer::WriteCharacteristics(const std::vector<std::string>& keys, bool multiple)
{
    PresetBrowserController& controller = Controller();
    Database& database = controller.GetModel().mDatabase;
    // Without the sets the characteristics are left as they are.
    if (mCharacteristicsSets.empty())
        return false;
    // The states are read once, before any write and before the lists are refilled at the end.
    std::vector<std::pair<std::string, SListItems>> sets;
    size_t itemCount = 0;
    for (const auto& [category, list] : mCharacteristicsSets)
        if (list != nullptr)
        {
            sets.emplace_back(category, ItemsOf(*list));
            itemCount += sets.back().second.mNames.size();
        }
    // Several presets with no item listed offer nothing to merge. A single preset goes on, and its
    // chosen lists are then empty.
    if (multiple && itemCount == 0)
        return false;
    std::map<std::string, std::vector<std::string>> chosen;
    // A category with nothing on still gets an entry, with an empty list.
    for (const auto& [category, items] : sets)
        chosen[category] = items.mOn;
    // The chosen names are inserted before any preset is linked to them.
    controller.Lookups().InsertCharacteristicsTypes(database, chosen);
    if (keys.size() == 1)
        controller.RowWriter().linkPresetToCharacteristics(database, chosen, keys[0], true);
    else
        for (size_t i = 0; i < keys.size(); ++i)
        {
            std::map<std::string, std::vector<std::string>> current;
            // The preset is asked for by position, so keys must be in the order in which mInfo
            // holds the shown presets.
            mInfo.GetPresetCharacteristics(current, static_cast<int32_t>(i));
            std::map<std::string, std::vector<std::string>> result;
            for (const auto& [category, names] : current)
            {
                // A structured binding cannot be captured before C++20: the lambda takes a copy's reference.
                const std::string& wanted = category;
                const auto set = std::find_if(sets.begin(), sets.end(),
                                              [&wanted](const auto& entry) { return entry.first == wanted; });
                // A name is dropped only when its list shows it and it is off. With A on, B off
                // and C not listed, a preset that has B and C keeps C here and gains A below.
                for (const std::string& name : names)
                    if (set == sets.end() || !set->second.Lists(name) || set->second.IsOn(name))
                        result[category].push_back(name);
            }
            for (const auto& [category, items] : sets)
            {
                // Creates the category when the preset had none of it, so newly switched-on names
                // have a place.
                std::vector<std::string>& names = result[category];
                for (const std::string& name : items.mOn)
                    if (!Contains(names, name))
                        names.push_back(name);
            }
            controller.RowWriter().linkPresetToCharacteristics(database, result, keys[i], true);
        }
    // The view and the sets are refilled after the links are written, so they are built from the
    // new state.
    FillCharacteristicsView(true);
    FillCharacteristicsSets();
    return true;
}

bool PresetInfoViewer::WriteTags(const std::vector<std::string>& keys, bool multiple)
{
    // Only the view is read for the states, but both are needed because both are refilled at the
    // end.
    if (mTagsSet == nullptr || mTagsView == nullptr)
        return false;
    PresetBrowserController& controller = Controller();
    Database& database = controller.GetModel().mDatabase;
    const SListItems items = ItemsOf(*mTagsView);
    if (multiple && items.mNames.empty())
        return false;
    // The tags that are on are inserted first, so they exist when the presets are linked to them.
    controller.RowWriter().InsertTags(database, items.mOn);
    if (keys.size() == 1)
        controller.RowWriter().LinkPresetToTags(database, items.mOn, keys[0], true);
    else
        for (size_t i = 0; i < keys.size(); ++i)
        {
            std::vector<std::string> current;
            mInfo.GetPresetTags(current, static_cast<int32_t>(i));
            // A set, because a tag the preset already has may also be on; it is then linked once.
            // The tags come out in sorted order.
            std::set<std::string> result;
            for (const std::string& tag : current)
                if (!items.Lists(tag) || items.IsOn(tag))
                    result.insert(tag);
            result.insert(items.mOn.begin(), items.mOn.end());
            controller.RowWriter().LinkPresetToTags(database, std::vector<std::string>(result.begin(), result.end()), keys[i],
                                        true);
        }
    FillTagsView(true);
    FillTagsSet();
    return true;
}
} // namespace JuceKelvoraLib

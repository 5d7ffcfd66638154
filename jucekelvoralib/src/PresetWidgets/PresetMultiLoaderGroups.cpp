// The multi loader's clicks: voice groups and their menu, the current group, stepping
// through presets, renaming, saving and resetting a single, and its factory.

#include "jucekelvoralib/src/PresetWidgets/PresetMultiLoaderComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetParamWrapper.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetSavePopup.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/PresetWidgets/PresetLoaderComponent.h"
#include "jucekelvoralib/src/Preset/Manager/PresetSlotValues.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cctype>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kLog = "gui";

void Notice(const std::string& text) { CSingleton<CLog>::Instance()->Log(kLog, CLog::kNotice, text); }

// The name without a trailing " (<digits>)", when it ends so.
std::string WithoutGroupSuffix(const std::string& name)
{
    // The shortest suffix, such as " (1)", takes four characters.
    if (name.size() < 4 || name.back() != ')')
        return name;
    // Walks left from the closing bracket over the digits. For "Pad (12)" it goes from 7 to 5,
    // finds '(' at 4 and the space at 3, and "Pad" is returned.
    size_t open = name.size() - 1;
    while (open > 0 && std::isdigit(static_cast<unsigned char>(name[open - 1])))
        --open;
    // The first test refuses empty brackets as in "Pad ()". The test open < 2 must come before the
    // two reads, which would otherwise fall outside the string.
    if (open == name.size() - 1 || open < 2 || name[open - 1] != '(' || name[open - 2] != ' ')
        return name;
    return name.substr(0, open - 2);
}

// The preset manager's save of a record into the preset tree, as its own Save does.
bool SaveRecord(IPresetManager& manager, PresetData& data)
{
    SPresetSaveContext context;
    context.mPresetRoot = manager.GetRootFolder();
    context.mSoundDesignMode = manager.GetSoundDesignMode();
    IPresetParamWrapper* wrapper = manager.GetPresetParamWrapper();
    // Wrapper and browser are both optional here; without them the context keeps its defaults for
    // the version lookup, the database and the playlist.
    if (wrapper != nullptr)
        context.mVersionOf = [wrapper](int32_t instrument) {
            return wrapper->GetInstrumentVersion(static_cast<unsigned>(instrument));
        };
    if (manager.HasPresetBrowserController())
    {
        context.mDatabase = manager.GetPresetBrowserController().GetDatabaseFiles();
        context.mPlaylist = manager.GetPresetBrowserController().GetPlaylistController();
    }
    return SavePresetFileAndUpdatePresetList(data, 0, false, true, context);
}
} // namespace

PresetMultiLoaderComponent* PresetMultiLoaderComponent::Create(const XmlTools::Node* node, const std::string& name,
                                                               IPresetManager& manager, SShared& shared)
{
    PresetMultiLoaderAttributes attributes;
    // Each row costs seven lookups and a record: the count is bounded by what a layout holds.
    attributes.mNbChild = UIBuilderUtils::GetRequiredAttributeWithMax<int>(
        "nb-child", node, nullptr, shared.mConstants, "", kMaximumSingles);
    attributes.mSingleType =
        UIBuilderUtils::GetStringAttribute("single-type", node, nullptr, shared.mStringConstants, "single");
    // The empty default selects the other way of resetting: ResetSingle then applies an empty
    // record instead of loading a preset.
    attributes.mResetPresetName =
        UIBuilderUtils::GetStringAttribute("reset-preset-name", node, nullptr, shared.mStringConstants, "");
    return new PresetMultiLoaderComponent(name, manager, attributes, static_cast<unsigned>(shared.mSlotIndex));
}

void PresetMultiLoaderComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    Guarded("onSmartComponentClicked", [&] {
        // A control the layout lacks is null and cannot match the clicked component. Each match
        // returns at once, so the loop does not go on over rows its handler may have changed, and
        // the index is passed as a copy.
        for (const SingleControls& single : mSingles)
        {
            const int i = single.mIndex;
            // Direction 0 keeps the current group while one of its singles is still on, and
            // otherwise moves to another group.
            if (component == single.mSingleButton)
                return SelectCurrentGroup(0);
            if (component == single.mGroupComponent)
                return OpenGroupMenu(i);
            if (component == single.mPreviousButton)
                return StepPreset(i, false);
            if (component == single.mNextButton)
                return StepPreset(i, true);
            if (component == single.mSaveButton)
                return OpenSavePopup(i);
            if (component == single.mResetButton)
                return ConfirmReset(i);
        }
    });
}

std::vector<PresetMultiLoaderComponent::SingleControls> PresetMultiLoaderComponent::BuildGroupTable() const
{
    // Indexed by group id and as long as the rows, since there can be no more groups than singles.
    // An entry whose mGroupId stays -1 is free: three rows in groups 0, 2, 0 leave entry 1 free.
    std::vector<SingleControls> table(mSingles.size());
    for (const SingleControls& single : mSingles)
    {
        if (single.mGroupId < 0 || single.mGroupId >= static_cast<int>(table.size()))
            continue;
        SingleControls& entry = table[static_cast<size_t>(single.mGroupId)];
        // The first row of a group stands for it. A later row that is switched on lends its button
        // to the entry, so IsEnabled on the entry answers whether any single of the group is on.
        if (entry.mGroupId == -1)
            entry = single;
        else if (single.mSingleButton != nullptr && single.mSingleButton->GetToggleState())
            entry.mSingleButton = single.mSingleButton;
    }
    return table;
}

bool PresetMultiLoaderComponent::IsEnabled(const SingleControls& single) const
{
    // A row without a Single button cannot be switched off and counts as enabled.
    return single.mSingleButton == nullptr || single.mSingleButton->GetToggleState();
}

void PresetMultiLoaderComponent::OpenGroupMenu(int single)
{
    const std::vector<SingleControls> table = BuildGroupTable();
    std::vector<SMenuItem> items;
    SMenuItem header(0, "Assign To");
    header.mKind = SMenuItem::kSectionHeader;
    items.push_back(header);
    int freeGroup = -1;
    for (size_t g = 0; g < table.size(); ++g)
    {
        if (table[g].mGroupId == -1)
        {
            // The lowest free group is the one a new group will take.
            if (freeGroup == -1)
                freeGroup = static_cast<int>(g);
            continue;
        }
        // Item ids are the group plus 1, and ApplyGroupChoice takes the 1 off again. A result of 0
        // thus becomes group -1, which AssignGroupId ignores.
        items.emplace_back(static_cast<int>(g) + 1, "G" + std::to_string(g + 1) + ": " + table[g].mPresetId.mName);
    }
    SMenuItem separator;
    separator.mKind = SMenuItem::kSeparator;
    items.push_back(separator);
    SMenuItem create(freeGroup + 1, "Create New group");
    // Every single is alone in its group: there is nothing to create.
    create.mEnabled = freeGroup != -1;
    items.push_back(create);

    SmartComponent* anchor = mSingles.at(static_cast<size_t>(single)).mGroupComponent;
    // The answer can come after the editor has been closed, so the callback holds a SafePointer
    // instead of this.
    juce::Component::SafePointer<PresetMultiLoaderComponent> self(this);
    mPresenter->Show(anchor != nullptr ? static_cast<juce::Component&>(*anchor) : *this, items,
                     [self, single](int result) {
                         if (self != nullptr)
                             self->ApplyGroupChoice(single, result);
                     });
}

void PresetMultiLoaderComponent::ApplyGroupChoice(int single, int result)
{
    Guarded("group menu", [&] { AssignGroupId(single, result - 1); });
}

void PresetMultiLoaderComponent::AssignGroupId(int single, int group)
{
    // The upper bound for a group is the number of rows, which is also the size of the table
    // indexed by it below.
    const int count = static_cast<int>(mSingles.size());
    if (single < 0 || single >= count || group < 0 || group >= count)
        return;
    SingleControls& row = mSingles[static_cast<size_t>(single)];
    // Remembered before the row moves, for the change that puts it back.
    const int previous = row.mGroupId;
    if (IPresetManager::IUndoSystem* undo = mPresetManager.GetUndoSystem())
    {
        // The history outlives the editor's tree: a change whose widget went does nothing.
        juce::Component::SafePointer<PresetMultiLoaderComponent> self(this);
        const auto assign = [self](int target, int to) {
            if (self == nullptr)
            {
                CSingleton<CLog>::Instance()->Log(kLog, CLog::kWarning,
                                                  "PresetMultiLoaderComponent : the multi loader is gone, the group "
                                                  "of voice ",
                                                  target + 1, " stays as it is");
                return true;
            }
            self->Guarded("AssignGroupId", [&] { self->AssignGroupId(target, to); });
            return true;
        };
        // One lambda assigns the new group and the other the previous one. The text counts from 1:
        // row 0 going from group 0 to 2 reads "Assign Voice 1 to Group : 1 --> 3".
        undo->AddLambdaChange([assign, single, group] { return assign(single, group); },
                              [assign, single, previous] { return assign(single, previous); },
                              "Assign Voice " + std::to_string(single + 1) + " to Group : " +
                                  std::to_string(previous + 1) + " --> " + std::to_string(group + 1));
    }

    // Must be built before mGroupId changes: the entry tells whether the target group had a
    // member. Built afterwards, the row itself would fill it and a new group would never be
    // recognised.
    const std::vector<SingleControls> table = BuildGroupTable();
    const SingleControls& entry = table[static_cast<size_t>(group)];
    Notice("Assign Voice to group " + std::to_string(entry.mGroupId) + " not yet assigned");
    row.mGroupId = group;
    if (row.mGroupComponent != nullptr)
    {
        row.mGroupComponent->SetText(std::to_string(group + 1));
        row.mGroupComponent->repaint();
    }
    // An empty group lets the row keep its preset, renamed if necessary. A group with members
    // hands the row the preset and parameters of its first row.
    if (entry.mGroupId == -1)
        RenameForNewGroup(row, group);
    else
        CopyGroupOnto(row, group, entry.mIndex);
}

void PresetMultiLoaderComponent::RenameForNewGroup(SingleControls& row, int group)
{
    // OnEditedPresetChanged groups rows by name. A row that keeps a name also used in another
    // group could fall back into that group at the next refresh, so it gets a name of its own. A
    // name nobody else uses is left as it is.
    bool shared = false;
    for (const SingleControls& other : mSingles)
        shared = shared || (&other != &row && other.mGroupId != group && other.mPresetId.mName == row.mPresetId.mName);
    if (!shared)
        return;
    // Only a suffix this widget appended is replaced: a user's "Pad (live)" stays whole.
    const std::string base = row.mHasGroupSuffix ? WithoutGroupSuffix(row.mPresetId.mName) : row.mPresetId.mName;
    // For group id 2, "Pad" becomes "Pad (2)". If the row must be renamed again for id 3, the flag
    // makes it "Pad (3)" and not "Pad (2) (3)".
    const std::string name = base + " (" + std::to_string(group) + ")";
    row.mHasGroupSuffix = true;
    Notice("Update Preset Name on voice " + std::to_string(row.mIndex) + " to " + name);
    PresetDataId id = row.mPresetId;
    id.mName = name;
    // Shown before stored, because storing reads the names back from the rows.
    ShowSingle(row.mIndex, id);
    StoreSinglesInEditedPreset();
}

void PresetMultiLoaderComponent::CopyGroupOnto(SingleControls& row, int group, int source)
{
    Notice("Copy voice " + std::to_string(source) + " to " + std::to_string(row.mIndex) + " onto group " +
           std::to_string(group));
    const int target = row.mIndex;
    // The identity is shown, stored and announced first; the parameter values follow below.
    ShowSingle(target, mSingles.at(static_cast<size_t>(source)).mPresetId);
    StoreSinglesInEditedPreset();
    SendSingleStateChanged();
    const auto slot = static_cast<unsigned>(mPresetManager.GetCurrentSlot());
    mPresetManager.CheckPresetParamWrapper();
    // The loading flag is raised around the copy and lowered on both ways out, so an exception
    // cannot leave the slot marked as loading.
    mPresetManager.SetPresetLoading(true, slot);
    try
    {
        IPresetParamWrapper& wrapper = *mPresetManager.GetPresetParamWrapper();
        wrapper.SelectPresetParameters();
        mPresetManager.CopySingleParameters(wrapper, source, target, slot);
    }
    catch (...)
    {
        mPresetManager.SetPresetLoading(false, slot);
        throw;
    }
    mPresetManager.SetPresetLoading(false, slot);
}

void PresetMultiLoaderComponent::SelectCurrentGroup(int direction)
{
    const std::vector<SingleControls> table = BuildGroupTable();
    const int count = static_cast<int>(table.size());
    // A current id outside the table, or one whose group has lost its last row, counts as no
    // current group.
    const bool hasCurrent = mCurrentGroupId >= 0 && mCurrentGroupId < count && table[static_cast<size_t>(mCurrentGroupId)].mGroupId != -1;
    if (direction == 0)
    {
        // The current group still has a single that is on, so the selection stays and only the
        // states are sent again.
        if (hasCurrent && IsEnabled(table[static_cast<size_t>(mCurrentGroupId)]))
            return SendSingleStateChanged();
        Notice("PresetMultiLoaderComponent : No enabled voice with current group id - we have to change the active "
               "one's");
        // With every single of the current group off, the search goes on as for "next".
        direction = 1;
    }
    // Eligible is a group that has rows, is not the current one and has a single switched on.
    const auto candidate = [&](int g) {
        const SingleControls& entry = table[static_cast<size_t>(g)];
        return entry.mGroupId != -1 && entry.mGroupId != mCurrentGroupId && IsEnabled(entry);
    };
    // Without a current group the search starts just outside the table, at -1 or count, so that
    // its first loop already covers every entry.
    const int start = hasCurrent ? mCurrentGroupId : (direction > 0 ? -1 : count);
    int found = -1;
    // Both directions wrap round and leave out the start. With four entries and group 2 current,
    // next tries 3, 0, 1 and previous tries 1, 0, 3.
    if (direction > 0)
    {
        for (int g = start + 1; g < count && found == -1; ++g)
            if (candidate(g))
                found = g;
        for (int g = 0; g < start && found == -1; ++g)
            if (candidate(g))
                found = g;
    }
    else
    {
        for (int g = start - 1; g >= 0 && found == -1; --g)
            if (candidate(g))
                found = g;
        for (int g = count - 1; g > start && found == -1; --g)
            if (candidate(g))
                found = g;
    }
    // When no other group is eligible but a current one exists, it stays and its states are sent
    // again.
    if (found != -1)
        mCurrentGroupId = table[static_cast<size_t>(found)].mGroupId;
    else if (!hasCurrent)
    {
        // Neither a current group nor a candidate: nothing is emitted.
        Notice("PresetMultiLoaderComponent : No free group - dont change the active one's");
        return;
    }
    SendSingleStateChanged();
}

PresetDataId PresetMultiLoaderComponent::GetSinglePresetId(int index) const
{
    // An index outside the rows gives an empty identity, not an exception.
    if (index < 0 || index >= static_cast<int>(mSingles.size()))
        return PresetDataId();
    // Asks the menu rather than mPresetId: right after a choice the menu already holds the new
    // preset, while the record still names the loaded one.
    return mSingles[static_cast<size_t>(index)].mLoader->GetPopupMenu().GetSelectedPreset().mId;
}

void PresetMultiLoaderComponent::StepPreset(int single, bool next)
{
    PresetLoaderComponent& loader = *mSingles.at(static_cast<size_t>(single)).mLoader;
    PresetPopupMenu& menu = loader.GetPopupMenu();
    // The entries are there only once the menu has been built, so the first step builds them. If
    // the list stays empty there is nothing to step through.
    if (menu.mEntries.empty())
        menu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
    if (menu.mEntries.empty())
        return;
    const PresetDataId current = menu.GetSelectedPreset().mId;
    // In single mode a multi can be listed once per single index under the same identity. The edge
    // picks the last of these going forward and the first going back, so one step leaves the multi
    // instead of walking through its singles. With a maximum of 4, next looks for index 3 and
    // previous for index 0.
    const bool perSingle = menu.GetMode() == PresetPopupMenu::kSingleMode && current.mMode == 1;
    const int32_t edge = next ? IPresetManager::GetMaxSingleCount(static_cast<uint32_t>(menu.GetQueryInstrument())) - 1 : 0;
    size_t position = menu.mEntries.size();
    for (size_t e = 0; e < menu.mEntries.size(); ++e)
        if (menu.mEntries[e].mId == current && (!perSingle || menu.mEntries[e].mSingleIndex == edge))
        {
            position = e;
            break;
        }
    // The current preset is not among the entries, so it has no neighbour.
    if (position == menu.mEntries.size())
        return;
    // Stepping stops at both ends of the list and does not wrap round.
    if (next ? position + 1 >= menu.mEntries.size() : position == 0)
        return;
    // Copied, because the calls below act on the menu that owns the entries.
    const SPopupEntry target = menu.mEntries[next ? position + 1 : position - 1];
    menu.SetCurrentPresetId(target.mId);
    // SetCurrentPreset leaves the menu's single index as it was, so it is set here.
    // LoadPresetIntoGroup then reads identity and index back from the menu.
    menu.SetCurrentSingleIndex(0);
    // Not notified: the load is called directly on the next line, and the signal would start it a
    // second time.
    loader.SetCurrentPreset(target, false);
    LoadPresetIntoGroup(loader.getName().toStdString());
}

void PresetMultiLoaderComponent::OpenSavePopup(int single)
{
    // PopupSaveOk receives only an identity, so the row it belongs to is remembered here.
    mPendingSaveIndex = single;
    if (mSavePopup == nullptr || mSavePopupComponent == nullptr)
        return;
    mSavePopup->OpenSaveAs(GetSinglePresetId(single), this, single + 1);
    if (auto* popup = dynamic_cast<SmartComponent*>(mSavePopupComponent.getComponent()))
        popup->OpenComponent(std::string());
}

bool PresetMultiLoaderComponent::PopupSaveOk(const PresetDataId& confirmed)
{
    // A single whose save failed keeps its popup open with what was typed.
    bool saved = true;
    Guarded("PopupSaveOk", [&] {
        const int i = mPendingSaveIndex;
        // Without a valid pending row there is nothing to save and the rows are just refreshed.
        if (i < 0 || i >= static_cast<int>(mSingles.size()))
            return OnEditedPresetChanged();
        const int32_t slot = mPresetManager.GetCurrentSlot();
        const PresetDataId id = GetSinglePresetId(i);
        mPresetManager.CheckPresetParamWrapper();
        IPresetParamWrapper& wrapper = *mPresetManager.GetPresetParamWrapper();
        PresetData data = mPresetManager.CaptureSinglePresetData(wrapper, i, static_cast<unsigned>(slot));
        // What was captured inside a slot is first turned into a record of this instrument on its
        // own, without the slot lists; only then can the child be moved below.
        if (slot != 0)
        {
            data.mId.mInstrumentIndex = kThisInstrumentId;
            data.mSlotIds.clear();
            data.mSlotChildren.clear();
            ConvertQuodeckSlotToPluginSingle(data, static_cast<unsigned>(slot));
        }
        data.mId = id;
        // A saved single stands alone, so the values of row i are moved to child 0: saving row 3
        // converts child 3 to child 0. Until then the record carries the row's own identity, and
        // the confirmed one replaces it afterwards, with the mode forced to 0.
        ConvertPresetChildXToChildY(data, i, 0);
        data.mId.mMode = 0;
        data.mSlotIds.clear();
        data.mSlotChildren.clear();
        data.mId = confirmed;
        data.mId.mMode = 0;
        // An empty name or pack skips the save and leaves the result at true.
        if (!confirmed.mName.empty() && !confirmed.mPack.empty())
        {
            SetInstrumentVersions(wrapper, data);
            // The save refuses a name or pack that is not one file name.
            saved = SaveRecord(mPresetManager, data);
            if (saved)
            {
                PresetLoaderComponent& loader = *mSingles[static_cast<size_t>(i)].mLoader;
                // The saved preset becomes the row's choice and is then loaded into all rows of
                // its group, through the same path as a choice from the menu.
                loader.SetCurrentPreset({confirmed, 0}, false);
                LoadPresetIntoGroup(loader.getName().toStdString());
            }
        }
        OnEditedPresetChanged();
    });
    return saved;
}

void PresetMultiLoaderComponent::ConfirmReset(int single)
{
    // The popup may have gone since InitAfterAllGUILoaded; the exception is raised before its old
    // address is used.
    if (mMessagePopup == nullptr || mMessagePopupComponent == nullptr)
        throw std::runtime_error("PresetMultiLoaderComponent: MessagePopup not found. (Required if you have Reset buttons)");
    MessagePopup& popup = *mMessagePopup;
    const std::string text = "Are you sure you want to reset this " + mSingleType + " ?";
    popup.ShowInfo("Reset", text);
    popup.GetMessageComponent().SetTextMultiline(true);
    popup.SetMessage(text);
    // The button is pressed later, when this widget may no longer exist.
    juce::Component::SafePointer<PresetMultiLoaderComponent> self(this);
    popup.SetButton(0, "Reset", [self, single] {
        if (self != nullptr)
            self->Guarded("reset", [&] { self->ResetSingle(single); });
        return true;
    }, true, true);
    popup.SetButton(1, "Cancel", [] { return true; }, true, true);
    popup.OpenComponent(std::string());
}

bool PresetMultiLoaderComponent::ResetSingle(int single)
{
    if (single < 0 || single >= static_cast<int>(mSingles.size()))
        return true;
    SingleControls& row = mSingles[static_cast<size_t>(single)];
    // Kept to be shown again if the reset preset cannot be loaded.
    const PresetDataId previous = row.mPresetId;
    // Only menu and display are emptied here; the row's own record keeps its identity for now.
    row.mLoader->GetPopupMenu().SetCurrentPresetId(PresetDataId());
    if (row.mLoader->GetDisplayPresetName())
        row.mLoader->SetText("");
    row.mLoader->repaint();
    if (!mResetPresetName.empty())
    {
        PresetDataId id;
        id.mName = mResetPresetName;
        id.mPack = "Factory";
        // The reset preset is looked up by its name in the factory pack, for the instrument the
        // row already has.
        id.mInstrumentIndex = row.mPresetId.mInstrumentIndex;
        if (mPresetManager.LoadSingle(id, 0, single))
        {
            // After a successful load the edited preset decides what the row shows, not the
            // identity that was asked for. The list is copied so that ShowSingle does not work on
            // a reference into the edited preset.
            const std::vector<PresetDataId> list = ShownSingles();
            if (static_cast<size_t>(single) < list.size())
                ShowSingle(single, list[static_cast<size_t>(single)]);
        }
        else
            // Nothing was read: the single still plays its preset.
            ShowSingle(single, previous);
    }
    else
    {
        const auto slot = static_cast<unsigned>(mPresetManager.GetCurrentSlot());
        mPresetManager.CheckPresetParamWrapper();
        // Raised around the whole loop and lowered on both ways out, as in CopyGroupOnto.
        mPresetManager.SetPresetLoading(true, slot);
        try
        {
            IPresetParamWrapper& wrapper = *mPresetManager.GetPresetParamWrapper();
            wrapper.SelectPresetParameters();
            // With no reset preset named, each parameter of this single in this slot is applied
            // from a record that holds nothing.
            const PresetData empty;
            for (unsigned paramId : IPresetManager::GetParameterIndices(wrapper, single, slot))
                wrapper.ApplyParameterFromPreset(empty, paramId);
        }
        catch (...)
        {
            mPresetManager.SetPresetLoading(false, slot);
            throw;
        }
        mPresetManager.SetPresetLoading(false, slot);
    }
    // A slot of this signal may delete the widget; the store and the state signals below need it
    // alive.
    juce::Component::SafePointer<juce::Component> self(this);
    const std::shared_ptr<IntSignal> reset = mSingleWasReset;
    (*reset)(single);
    if (self == nullptr)
        return true;
    StoreSinglesInEditedPreset();
    SendSingleStateChanged();
    return true;
}

// Static, with all it needs passed in, so that an undo step can still rename after the widget has
// gone.
void PresetMultiLoaderComponent::WriteSingleName(IPresetManager& manager, unsigned slot, int single,
                                                 const std::string& name)
{
    PresetData slots = manager.GetEditedPreset().mPreset;
    std::vector<PresetDataId>* list = nullptr;
    // Slot 0 names the singles in mSlotIds and slot 2 in mSlotChildren[1]. A slot without children
    // leaves the list null, and nothing is written or announced.
    if (slot == 0)
        list = &slots.mSlotIds;
    else if (slot - 1 < slots.mSlotChildren.size())
        list = &slots.mSlotChildren[slot - 1];
    if (list == nullptr || single < 0 || static_cast<size_t>(single) >= list->size())
        return;
    (*list)[static_cast<size_t>(single)].mName = name;
    manager.SetEditedPresetSlots(slots);
    manager.SetEditedPresetModified(true);
    // In slot 0 the single's own entry is announced, otherwise the entry of the slot that holds
    // it: single 3 in slot 2 announces mSlotIds[1] together with single 3.
    const size_t announced = slot == 0 ? static_cast<size_t>(single) : slot - 1;
    if (announced < slots.mSlotIds.size())
        manager.AnnounceSlotPreset(slots.mSlotIds[announced], static_cast<int32_t>(slot), single);
}

void PresetMultiLoaderComponent::ShowNameFromEditedPreset(int single)
{
    const std::vector<PresetDataId> list = ShownSingles();
    if (single < 0 || static_cast<size_t>(single) >= list.size() || static_cast<size_t>(single) >= mSingles.size())
        return;
    ShowSingle(single, list[static_cast<size_t>(single)]);
    // Has to follow ShowSingle, which puts the plain name back into the loader.
    mSingles[static_cast<size_t>(single)].mLoader->UpdateModifiedMark();
}

void PresetMultiLoaderComponent::SetSingleName(const std::string& name, int index)
{
    if (index < 0 || index >= static_cast<int>(mSingles.size()))
        return;
    // The name is given to every row of the group. Renaming one alone would split the group at the
    // next refresh, which groups by name.
    const int group = mSingles[static_cast<size_t>(index)].mGroupId;
    IPresetManager::IUndoSystem* undo = mPresetManager.GetUndoSystem();
    for (size_t s = 0; s < mSingles.size(); ++s)
    {
        if (mSingles[s].mGroupId != group)
            continue;
        const int i = static_cast<int>(s);
        // Read before the write below, for the step that restores it.
        const std::string old = GetSinglePresetId(i).mName;
        // Nothing is recorded while the undo system is busy, nor when the name stays the same.
        if (undo != nullptr && !undo->IsBusy() && old != name)
        {
            // The names live in the edited preset, which outlives this widget: the steps
            // rename there and refresh the widget only while it exists.
            IPresetManager& manager = mPresetManager;
            const unsigned slot = mSlot;
            juce::Component::SafePointer<PresetMultiLoaderComponent> self(this);
            const auto rename = [&manager, slot, i, self](const std::string& text) {
                // A failure is logged here instead of being thrown into the undo system that runs
                // the step.
                const auto failure = FailureOf([&] {
                    WriteSingleName(manager, slot, i, text);
                    if (self != nullptr)
                        self->ShowNameFromEditedPreset(i);
                    else
                        // The view was rebuilt: whichever widget shows the preset now reads it again.
                        manager.PostListenerMessage(IPresetManager::kEditedPresetChanged);
                });
                if (failure)
                    CSingleton<CLog>::Instance()->Log(kLog, CLog::kError, "PresetMultiLoaderComponent rename: ", *failure);
                return true;
            };
            undo->AddLambdaChange([rename, name] { return rename(name); }, [rename, old] { return rename(old); },
                                  "Single " + std::to_string(index + 1) + " rename : " + old + " --> " + name);
        }
        WriteSingleName(mPresetManager, mSlot, i, name);
        if (mSlot == 0 || mSlot - 1 < mPresetManager.GetEditedPreset().mPreset.mSlotChildren.size())
            mPresetManager.SetEditedPresetModified(true);
        ShowNameFromEditedPreset(i);
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreatePresetMultiLoaderComponent(const SWidgetArgs& args)
{
    // Create takes both by reference, so a missing one is refused before it is dereferenced.
    if (args.mPresetManager == nullptr || args.mShared == nullptr)
        throw CException("presetmultiloader " + args.mComponentName + " needs the preset manager", __FILE__, __LINE__);
    return PresetMultiLoaderComponent::Create(args.mElement, args.mComponentName, *args.mPresetManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI

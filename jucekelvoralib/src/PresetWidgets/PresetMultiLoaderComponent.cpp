/*
 * Builds the rows from the layout's children, keeps them in step with the edited preset and writes
 * what is chosen in a row back into it. The rows must be collected before the popups are looked
 * up, because that step searches the rows for reset buttons and then fills them for the first
 * time. From there control runs two ways: a change of the edited preset refreshes rows, groups and
 * labels, and a choice in a loader loads, shows, stores and announces. Emitted signals can run
 * slots that delete the widget or refresh the rows, so values needed during an emission are taken
 * beforehand.
 */
#include "jucekelvoralib/src/PresetWidgets/PresetMultiLoaderComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetSavePopup.h"
#include "jucekelvoralib/src/PresetWidgets/PresetLoaderComponent.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kLog = "gui";
constexpr const char* kLoaderChanged = "ComponentChanged";
// Serves both the registration in the constructor and the connection of each row's loader; the two
// must agree, since a failed connection stops the layout from loading.
constexpr const char* kPresetChangedSlot = "presetchanged";

// The text is only made when the line is written.
void Notice(const char* text)
{
    CLog& log = *CSingleton<CLog>::Instance();
    if (log.IsEnabled(kLog, CLog::kNotice))
        log.Log(kLog, CLog::kNotice, text);
}
} // namespace

PresetMultiLoaderComponent::PresetMultiLoaderComponent(const std::string& name, IPresetManager& manager,
                                                       const PresetMultiLoaderAttributes& attributes, unsigned slot)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), PresetMultiLoaderAttributes(attributes),
      mPresetManager(manager), mSlot(slot)
{
    // Paired with RemoveListener in the destructor, because the manager is handed a plain pointer
    // to this widget.
    mPresetManager.AddListener(this);
    // Registration takes plain pointers; the shared members stay the owners of the signals.
    RegisterSignal("Children_State_Changed", e_void_int_int, mChildrenStateChanged.get());
    RegisterSignal("CurrentGroupChanged_PresetName", e_void_string, mCurrentGroupChangedPresetName.get());
    RegisterSignal("CurrentGroupChanged_Id", e_void_string, mCurrentGroupChangedId.get());
    RegisterSignal("SingleWasReset", e_void_int, mSingleWasReset.get());

    // The text that arrives is the name of the emitting loader, by which LoadPresetIntoGroup finds
    // the row.
    RegisterSlot(kPresetChangedSlot, e_void_string, SlotOf<e_void_string>([this](const std::string& loader) {
                     Guarded("presetchanged", [&] { LoadPresetIntoGroup(loader); });
                 }));
    // One number serves both calls, as the slot to announce and as the row whose mark is
    // refreshed. The refresh ignores a number outside the rows.
    RegisterSlot("presetmodified", e_void_int, SlotOf<e_void_int>([this](int slotAndRow) {
                     Guarded("presetmodified", [&] {
                         mPresetManager.AnnounceEditedPresetForSlot(slotAndRow);
                         RefreshSingleModifiedMark(slotAndRow);
                     });
                 }));
    RegisterSlot("EditPreviousGroup", e_void_string, SlotOf<e_void_string>([this](const std::string&) {
                     Guarded("EditPreviousGroup", [&] { SelectCurrentGroup(-1); });
                 }));
    RegisterSlot("EditNextGroup", e_void_string, SlotOf<e_void_string>([this](const std::string&) {
                     Guarded("EditNextGroup", [&] { SelectCurrentGroup(1); });
                 }));
    RegisterSlot("SetSingleName", e_void_string_int, SlotOf<e_void_string_int>([this](const std::string& text, int index) {
                     Guarded("SetSingleName", [&] { SetSingleName(text, index); });
                 }));
}

PresetMultiLoaderComponent::~PresetMultiLoaderComponent()
{
    RemoveRowListeners();
    mPresetManager.RemoveListener(this);
    // The popup belongs to the layout and may go before this widget. mSavePopup would then still
    // hold the old address, while the SafePointer beside it has turned null, so both are tested.
    if (mSavePopup != nullptr && mSavePopupComponent != nullptr)
        mSavePopup->ForgetListener(this);
}

void PresetMultiLoaderComponent::RemoveRowListeners()
{
    // These are the controls that UpdateAfterChildrenLoading called AddListener on; a control
    // added there must be added here too. The loader is absent because it is wired through a
    // SignalConnector. Controls the layout does not have are null.
    for (SingleControls& single : mSingles)
        for (SmartComponent* control : {static_cast<SmartComponent*>(single.mPreviousButton),
                                        static_cast<SmartComponent*>(single.mNextButton),
                                        static_cast<SmartComponent*>(single.mSaveButton),
                                        static_cast<SmartComponent*>(single.mResetButton),
                                        static_cast<SmartComponent*>(single.mSingleButton), single.mGroupComponent})
            if (control != nullptr)
                control->RemoveListener(this);
}

void PresetMultiLoaderComponent::UpdateAfterChildrenLoading()
{
    // With rows already present a second call does nothing, so no control is listened to twice.
    if (!mSingles.empty() || mNbChild <= 0)
        return;
    std::vector<SingleControls> rows;
    for (int i = 0; i < mNbChild; ++i)
    {
        // Layout names count from 1 while mIndex counts from 0: row 0 looks for
        // "PresetMultiLoader_Button_save1".
        const std::string n = std::to_string(i + 1);
        SingleControls row;
        row.mIndex = i;
        // Buttons are optional. A missing child, or one that is not a Button, gives null and the
        // row goes without that control.
        const auto button = [&](const std::string& prefix) {
            auto* found = dynamic_cast<Button*>(FindOptionalChild(prefix + n, true));
            if (found != nullptr)
                found->AddListener(this);
            return found;
        };
        row.mSingleButton = button("PresetMultiLoader_Button_Single");
        row.mPreviousButton = button("PresetMultiLoader_Button_previous");
        row.mNextButton = button("PresetMultiLoader_Button_next");
        row.mSaveButton = button("PresetMultiLoader_Button_save");
        row.mResetButton = button("PresetMultiLoader_Button_reset");
        row.mGroupComponent = FindOptionalChild("PresetMultiLoader_SC_Group" + n, true);
        if (row.mGroupComponent != nullptr)
            row.mGroupComponent->AddListener(this);
        // Recorded before a failure below, so that the destructor leaves these controls.
        rows.push_back(row);

        // The loader is the one control a row cannot do without, since the other methods
        // dereference mLoader without a test.
        row.mLoader = dynamic_cast<PresetLoaderComponent*>(FindOptionalChild("PresetMultiLoader_Preset_Single" + n, true));
        if (row.mLoader == nullptr)
        {
            // RemoveRowListeners works on mSingles, so the rows gathered so far are moved there
            // first. Clearing it afterwards leaves the widget with no rows rather than with half
            // of them.
            mSingles = std::move(rows);
            RemoveRowListeners();
            mSingles.clear();
            throw CException("The PresetLoaderComponent has not been defined - PresetMultiLoader_Preset_Single" + n,
                             __FILE__, __LINE__);
        }
        row.mLoader->GetPopupMenu().SetShowFilterMenu(false);
        // From here on a choice in this row's loader arrives as "presetchanged" and ends in
        // LoadPresetIntoGroup.
        SignalConnector connector(row.mLoader, this);
        if (!connector.Connect(kLoaderChanged, kPresetChangedSlot))
        {
            mSingles = std::move(rows);
            RemoveRowListeners();
            mSingles.clear();
            throw CException(std::string("Cannot connect signal ") + kLoaderChanged +
                                 " from PresetLoaderComponent to slot " + kPresetChangedSlot +
                                 " from PresetMultiLoaderComponent",
                             __FILE__, __LINE__);
        }
        // The copy pushed earlier was made before mLoader was set; the finished row replaces it.
        rows.back() = row;
    }
    mSingles = std::move(rows);
}

void PresetMultiLoaderComponent::InitAfterAllGUILoaded(SmartComponent* root)
{
    SmartComponent* save = root != nullptr ? root->FindOptionalChild("PresetSavePopup", true) : nullptr;
    mSavePopup = dynamic_cast<IPresetSavePopup*>(save);
    // The interface pointer does the work and the SafePointer tells whether its component still
    // exists. They are set together, and the component is tested before the interface is used.
    mSavePopupComponent = mSavePopup != nullptr ? save : nullptr;
    if (mSavePopup == nullptr)
        throw std::runtime_error("Mandatory component preset save popup not found in PresetMultiLoaderComponent");

    // Only resetting needs the message popup, so a layout without reset buttons loads without one.
    bool hasReset = false;
    for (const SingleControls& single : mSingles)
        hasReset = hasReset || single.mResetButton != nullptr;
    if (hasReset)
    {
        mMessagePopup = root != nullptr ? dynamic_cast<MessagePopup*>(root->FindOptionalChild("MessagePopup", true))
                                        : nullptr;
        mMessagePopupComponent = mMessagePopup;
        if (mMessagePopup == nullptr)
            throw std::runtime_error("PresetMultiLoaderComponent: Mandatory component MessagePopup not found. "
                                     "(Required if you have Reset buttons)");
    }
    OnEditedPresetChanged();
}

void PresetMultiLoaderComponent::OnPresetManagerChanged()
{
    Guarded("OnPresetManagerChanged", [&] {
        Notice("PresetMultiLoaderComponent : the preset manager has changed ");
        OnEditedPresetChanged();
    });
}

const PresetDataId& PresetMultiLoaderComponent::ShownIdentity() const
{
    // Slot 0, or a slot the preset has no entry for, falls back to the whole preset; slot 2 gives
    // mSlotIds[1]. Testing mSlot >= 1 first keeps the unsigned mSlot - 1 from wrapping round.
    const PresetData& edited = mPresetManager.GetEditedPreset().mPreset;
    if (mSlot >= 1 && mSlot - 1 < edited.mSlotIds.size())
        return edited.mSlotIds[mSlot - 1];
    return edited.mId;
}

const std::vector<PresetDataId>& PresetMultiLoaderComponent::ShownSingles() const
{
    // The same rule one level down: slot 2 shows the list mSlotChildren[1], and slot 0 or a slot
    // without children shows mSlotIds itself.
    const PresetData& edited = mPresetManager.GetEditedPreset().mPreset;
    if (mSlot >= 1 && mSlot - 1 < edited.mSlotChildren.size())
        return edited.mSlotChildren[mSlot - 1];
    return edited.mSlotIds;
}

void PresetMultiLoaderComponent::ShowSingle(int single, const PresetDataId& id)
{
    // Record and loader change together so that grouping and display agree. Notifying here would
    // come back through "presetchanged" and load the preset once more.
    SingleControls& row = mSingles.at(static_cast<size_t>(single));
    row.mPresetId = id;
    row.mLoader->SetCurrentPreset({id, 0}, false);
}

// The order matters: identities are shown first, since the grouping reads the mPresetId set there,
// then the labels are written from the groups, and the signals go out last.
void PresetMultiLoaderComponent::OnEditedPresetChanged()
{
    Guarded("OnEditedPresetChanged", [&] {
        const PresetDataId& shown = ShownIdentity();
        const std::vector<PresetDataId>& list = ShownSingles();
        if (CSingleton<CLog>::Instance()->IsEnabled(kLog, CLog::kNotice))
            CSingleton<CLog>::Instance()->Log(kLog, CLog::kNotice,
                                              "PresetMultiLoaderComponent : the current preset has changed ",
                                              IPresetManager::ToLogString(shown));

        for (SingleControls& row : mSingles)
        {
            const auto index = static_cast<size_t>(row.mIndex);
            // A list shorter than the rows is filled up with the shown identity: with two entries
            // and four rows, rows 2 and 3 show the preset itself.
            ShowSingle(row.mIndex, index < list.size() ? list[index] : shown);
            // An empty list disables the loaders and hides the other controls of the row, apart
            // from the Single button, which is left alone.
            row.mLoader->setEnabled(!list.empty());
            for (SmartComponent* control :
                 {static_cast<SmartComponent*>(row.mNextButton), static_cast<SmartComponent*>(row.mPreviousButton),
                  static_cast<SmartComponent*>(row.mSaveButton), static_cast<SmartComponent*>(row.mResetButton),
                  row.mGroupComponent})
                if (control != nullptr)
                    control->setVisible(!list.empty());
        }
        // Forgetting the current group makes the first row's group current again further down, so
        // each refresh resets the selection.
        mCurrentGroupId = -1;

        // A preset of mode 0 has no groups to tell apart, so the rows all share group 0.
        if (shown.mMode == 0)
            for (SingleControls& row : mSingles)
                row.mGroupId = 0;
        else
        {
            // Holds the first row of each group, and its position is the group's number: the names
            // A, B, A, C give groups 0, 1, 0, 2. The pointers stay good because mSingles is not
            // resized meanwhile.
            std::vector<const SingleControls*> groups;
            for (SingleControls& row : mSingles)
            {
                // Starts as a new group and is lowered when an earlier one matches. Only names are
                // compared, so equal names from different packs share a group. A row without a
                // group label skips the search and gets a group of its own.
                int group = static_cast<int>(groups.size());
                if (row.mGroupComponent != nullptr)
                    for (size_t g = 0; g < groups.size(); ++g)
                        if (groups[g]->mPresetId.mName == row.mPresetId.mName)
                        {
                            group = static_cast<int>(g);
                            break;
                        }
                row.mGroupId = group;
                if (group == static_cast<int>(groups.size()))
                    groups.push_back(&row);
            }
        }
        for (SingleControls& row : mSingles)
            if (row.mGroupComponent != nullptr)
            {
                row.mGroupComponent->SetText(std::to_string(row.mGroupId + 1));
                row.mGroupComponent->repaint();
            }
        if (mCurrentGroupId == -1 && !mSingles.empty())
            mCurrentGroupId = mSingles.front().mGroupId;
        SendSingleStateChanged();
    });
}

void PresetMultiLoaderComponent::SendSingleStateChanged()
{
    Notice("PresetMultiLoaderComponent : send single state changed ");
    const bool single = ShownIdentity().mMode == 0;
    // Decided before the first emission: a slot may refresh the rows.
    std::vector<std::pair<int, int>> active;
    active.reserve(mSingles.size());
    // A single preset switches on row 0 alone; otherwise the rows of the current group are on.
    // Groups 0, 1, 0 with group 0 current send (0, 1), (1, 0), (2, 1).
    for (const SingleControls& row : mSingles)
        active.emplace_back(row.mIndex, (single ? row.mIndex == 0 : row.mGroupId == mCurrentGroupId) ? 1 : 0);
    const std::shared_ptr<IntIntSignal> states = mChildrenStateChanged;
    // Tells after each emission whether a slot deleted the widget; if so, no member may be touched
    // again.
    juce::Component::SafePointer<juce::Component> self(this);
    for (const auto& [index, on] : active)
    {
        (*states)(index, on);
        if (self == nullptr)
            return;
    }
    // The first row of the current group speaks for it. Both texts are made before the first
    // emission, and the return leaves the loop without looking at rows a slot may have changed.
    // The id counts from 1, so group 0 is sent as "1".
    for (const SingleControls& row : mSingles)
        if (row.mGroupId == mCurrentGroupId)
        {
            const std::string name = row.mPresetId.mName + mPresetManager.GetModifiedSuffix();
            const std::string id = std::to_string(row.mGroupId + 1);
            const std::shared_ptr<StringSignal> nameSignal = mCurrentGroupChangedPresetName;
            const std::shared_ptr<StringSignal> idSignal = mCurrentGroupChangedId;
            (*nameSignal)(name);
            if (self != nullptr)
                (*idSignal)(id);
            return;
        }
}

void PresetMultiLoaderComponent::OnSlotPresetSelected(const PresetDataId& /*id*/, int32_t slot, int32_t single)
{
    // Only an announcement for this widget's own slot that names one single concerns a row; -1
    // names none.
    if (single != -1 && slot == static_cast<int32_t>(mSlot))
        Guarded("OnSlotPresetSelected", [&] { RefreshSingleModifiedMark(single); });
}

void PresetMultiLoaderComponent::RefreshSingleModifiedMark(int single)
{
    if (single < 0 || single >= static_cast<int>(mSingles.size()))
        return;
    SingleControls& row = mSingles[static_cast<size_t>(single)];
    const std::string text = row.mLoader->GetText();
    const std::string mark = "*";
    // Must be read before UpdateModifiedMark, which may append the mark. It says whether the row
    // already showed "*" for a modified preset, in which case the group's name is not sent again
    // below.
    const bool marked = !text.empty() && mPresetManager.GetEditedPreset().mModified && text.back() == mark.back();
    row.mLoader->UpdateModifiedMark();
    // Rows of one group play the same preset, so they carry the mark together.
    for (SingleControls& other : mSingles)
        if (&other != &row && other.mGroupId == row.mGroupId)
            other.mLoader->UpdateModifiedMark();
    if (!marked && row.mGroupId == mCurrentGroupId)
    {
        const std::shared_ptr<StringSignal> nameSignal = mCurrentGroupChangedPresetName;
        (*nameSignal)(row.mPresetId.mName + mPresetManager.GetModifiedSuffix());
    }
}

void PresetMultiLoaderComponent::LoadPresetIntoGroup(const std::string& loaderName)
{
    SingleControls* chosen = nullptr;
    for (SingleControls& row : mSingles)
        if (row.mLoader->getName().toStdString() == loaderName)
        {
            chosen = &row;
            break;
        }
    if (chosen == nullptr)
        return;
    // Group and entry are copied because ShowSingle below changes the very loader and menu they
    // come from.
    const int group = chosen->mGroupId;
    const SPopupEntry entry = chosen->mLoader->GetPopupMenu().GetSelectedPreset();
    const PresetDataId id = entry.mId;
    // An index of -1 with mode 1 means the multi as a whole, which does not fit into one row.
    if (entry.mSingleIndex == -1 && id.mMode == 1)
    {
        CSingleton<CLog>::Instance()->Log(kLog, CLog::kError, "Cannot copy a complete multi into a part of a multi");
        // The row goes back to what it plays.
        ShowSingle(chosen->mIndex, chosen->mPresetId);
        return;
    }

    IPresetManager::IUndoSystem* undo = mPresetManager.GetUndoSystem();
    // The loads of a whole group are gathered into one undo step. If a transaction is already
    // running, this load joins it, and closing it is left to whoever opened it.
    const bool opened = undo != nullptr && !undo->IsInTransaction();
    if (opened)
        undo->BeginTransaction("Group " + std::to_string(group + 1) + " Load : " + id.mName, true);
    const auto closeTransaction = [&] {
        if (opened)
            undo->EndTransaction(false);
    };
    try
    {
        for (SingleControls& row : mSingles)
            if (row.mGroupId == group)
            {
                // A preset that cannot be read is neither shown nor stored.
                if (mPresetManager.LoadSingle(id, entry.mSingleIndex, row.mIndex))
                    ShowSingle(row.mIndex, id);
                else
                    ShowSingle(row.mIndex, row.mPresetId);
            }
        // Storing copies each row's mPresetId, so it has to follow the loop that updates them.
        StoreSinglesInEditedPreset();
        SendSingleStateChanged();
    }
    catch (...)
    {
        // Closes the transaction on the failing path too; otherwise later changes would keep
        // falling into it.
        closeTransaction();
        throw;
    }
    closeTransaction();
}

void PresetMultiLoaderComponent::StoreSinglesInEditedPreset()
{
    // The edit is made on a copy and handed back whole, so the edited preset changes only through
    // the manager.
    PresetData slots = mPresetManager.GetEditedPreset().mPreset;
    const int32_t slot = mPresetManager.GetCurrentSlot();
    std::vector<PresetDataId>* target = &slots.mSlotIds;
    // The children of the current slot are the target only for the host product's instrument and
    // only when both lists reach that slot: slot 2 writes mSlotChildren[1]. In the other cases the
    // rows belong to mSlotIds.
    if (IPresetManager::IsHostProductInstrument(slots.mId.mInstrumentIndex) && slot >= 1 &&
        static_cast<size_t>(slot - 1) < slots.mSlotIds.size() && static_cast<size_t>(slot - 1) < slots.mSlotChildren.size())
        target = &slots.mSlotChildren[static_cast<size_t>(slot - 1)];
    // Stops at the shorter side: rows beyond the list are not added to it, and entries beyond the
    // rows keep their value.
    for (size_t i = 0; i < mSingles.size() && i < target->size(); ++i)
        (*target)[i] = mSingles[i].mPresetId;
    mPresetManager.SetEditedPresetSlots(slots);
    // Announced after the write, so that a listener reading the edited preset finds the new
    // identities.
    mPresetManager.AnnounceEditedPresetForSlot(slot);
}
} // namespace JuceKelvoraLib

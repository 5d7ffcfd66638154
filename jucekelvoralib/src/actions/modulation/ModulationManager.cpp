/*
 * Edits a sources-by-destinations matrix in which each crossing has its own parameters, through
 * widgets that show one source or one destination at a time. The constructor checks the
 * declaration and wires the buttons and amount widgets. From then on, selection changes, hover
 * timers and clicks end in ShowSource or ShowDestination, which rebind the widgets to the cells
 * concerned. Cell values are read and written through the manager's own parameter entries, which
 * CellController points at one cell after another. A selected source and a selected destination
 * exclude each other, and a hover shows its item only for as long as it lasts.
 */
#include "jucekelvoralib/src/actions/modulation/ModulationManager.h"

#include "jucekelvoralib/src/actions/dispatchers/SignalDispatcher.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/sliders/ModulationManagerDest.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kManagerUnit = "jucekelvoralib/src/actions/ModulationManager";

// The value a button of a discrete parameter of n values stands for at that item.
float ItemValue(size_t item, int32_t count)
{
    // Item 0 stands for no selection, so callers pass index + 1. With 4 sources the parameter has
    // 5 values, and source 1 is item 2, giving 2 / 4 = 0.5. A count of 0 or 1 gives 0 and avoids a
    // division by zero.
    return count <= 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(count - 1);
}

int32_t ItemCountOf(IViewControlled& view)
{
    const std::vector<SControlledParam>& entries = view.GetControlledParams();
    return entries.empty() || entries.front().mController == nullptr ? 0 : entries.front().mController->GetItemCount();
}

// A null view is skipped, so callers can pass on an optional or deleted widget unchecked. The id
// may be kNoParam, which is what CellId returns for a family that was not declared.
void Rebind(IViewControlled* view, int32_t position, uint32_t id)
{
    if (view != nullptr)
        view->SetParamIdForIndex(position, id);
}
} // namespace

ModulationManager::ModulationManager(const std::string& name, IParameterControllerGenerator* generator,
                                     ParamAttributesWithExpectedNames&& parameters,
                                     const ModulationManagerAttributes& attributes)
    : ModulationManagerAttributes(attributes), ISmartComponentListener(name),
      IViewControlledWithParamList(generator, nullptr, parameters), mMenuPresenter(AsyncMenuPresenter())
{
    ThrowMissingParameter(name, kCurrentModSrc);
    // The ids are copied once because CellController later points the entries of the four matrix
    // families at other cells. The first ids must stay fixed, since all cell arithmetic starts
    // from them.
    for (size_t role = 0; role < kRoleCount; ++role)
    {
        mRoleIds[role] = mRoleParamIds[role];
        mRoleEntries[role] = mRoleParamIndices[role];
    }
    mFirstAmountId = mRoleIds[kFirstAmount];
    mFirstActivatedId = mRoleIds[kFirstActivated];
    mFirstSidechainId = mRoleIds[kFirstSidechain];
    mFirstSidechainAmountId = mRoleIds[kFirstSidechainAmount];

    // The last cell of every family must be an id: the cells are computed in 64 bits, but a
    // parameter id has 32.
    const int64_t cells = static_cast<int64_t>(mNbSrcs) * static_cast<int64_t>(mNbDests);
    // The limit is INT_MAX, so a cell id also fits the int in which the slots receive it. With a
    // first id of 2147483640 and 3 x 3 cells, the last would be 2147483648, one too many, and the
    // build throws. Families left undeclared and empty matrices are skipped.
    for (uint32_t first : {mFirstAmountId, mFirstActivatedId, mFirstSidechainId, mFirstSidechainAmountId})
        if (first != kNoParam && cells > 0 && static_cast<int64_t>(first) + cells - 1 > INT_MAX)
            throw CException(name + ": matrix cells out of range", kManagerUnit, __LINE__);

    RegisterSignal("FocusedSrc", e_void_int, &mFocusedSrc);
    RegisterSignal("HoveredDest", e_void_int, &mHoveredDestSignal);
    // Sends the focused source again on demand. A hovered source takes precedence over the
    // selected one, as it does in timerCallback.
    RegisterSlot("NotifyFocusedSrc", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("NotifyFocusedSrc",
                             [&] { EmitFocusedSrc(mHoveredSrc != kNone ? mHoveredSrc : mCurrentSrc); });
                 }));
    // Writes only the parameter. mCurrentSrc and the widgets follow when OnParamValueChanged runs
    // for it.
    RegisterSlot("UnselectModSrc", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("UnselectModSrc", [&] { SetSelection(kCurrentModSrc, 0.0f); });
                 }));
    RegisterSlot("SrcAmountChanged", e_void_int_float, SlotOf<e_void_int_float>([this](int id, float value) {
                     Guarded("SrcAmountChanged", [&] { OnAmountChanged(id, value); });
                 }));
    RegisterSlot("SrcSCAmountChanged", e_void_int_float, SlotOf<e_void_int_float>([this](int id, float) {
                     Guarded("SrcSCAmountChanged", [&] { OnSidechainChanged(mFirstSidechainAmountId, id); });
                 }));
    RegisterSlot("SrcSCChanged", e_void_int_float, SlotOf<e_void_int_float>([this](int id, float) {
                     Guarded("SrcSCChanged", [&] { OnSidechainChanged(mFirstSidechainId, id); });
                 }));
    if (mSignalAssignedToDst)
        RegisterSignal("SrcAssignedToCurrentDst", e_void_int_int, &mSrcAssignedToCurrentDst);

    CheckDiscreteCount(kCurrentModSrc, mNbSrcs, "sources", "src");
    if (RoleId(kCurrentModDest) != kNoParam)
        CheckDiscreteCount(kCurrentModDest, mNbDests, "destinations", "dest");

    // Wiring comes after the count checks, because the on-values of the buttons are computed from
    // the item counts. The selections are applied last, through the same path as a later change,
    // so the widgets start out bound to the right cells.
    WireSources();
    WireDestinations();

    OnParamValueChanged(RoleId(kCurrentModSrc));
    if (RoleId(kCurrentModDest) != kNoParam)
        OnParamValueChanged(RoleId(kCurrentModDest));
}

ModulationManager::~ModulationManager()
{
    // Timer 0 serves source hovers and timer 1 destination hovers. Both stop before the members
    // that timerCallback reads are destroyed.
    stopTimer(0);
    stopTimer(1);
    // The dispatchers hold callables that emit the transfer signals: they go first.
    mDispatchers.clear();
}

void ModulationManager::SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter)
{
    mMenuPresenter = std::move(presenter);
}

// The parameter needs one value more than there are items, for the choice of none: 8 sources need
// 9 values. An entry without a controller counts as 0 values and therefore throws as well.
void ModulationManager::CheckDiscreteCount(size_t role, size_t expected, const char* what, const char* unit) const
{
    const SControlledParam& entry = mControlledParams[mRoleEntries[role]];
    const int32_t count = entry.mController != nullptr ? entry.mController->GetItemCount() : 0;
    if (count == static_cast<int64_t>(expected) + 1)
        return;
    const std::string kind = role == kCurrentModSrc ? "source" : "dest";
    throw CException(mListenerName + ": modulationmanager has " + std::to_string(expected) + " " + what +
                         ", but the param for current mod " + kind + " has " + std::to_string(count) +
                         " discrete values. It should have " + std::to_string(expected + 1) +
                         " values. (counting the value 0 for no " + unit + ")",
                     kManagerUnit, __LINE__);
}

// Makes each title button select its own source and routes value changes of the cell widgets to
// the manager's slots. A title bound to another parameter, or a widget lacking the expected
// signal, ends the construction with an exception; an absent widget is skipped.
void ModulationManager::WireSources()
{
    const uint32_t srcId = RoleId(kCurrentModSrc);
    for (ModulationSourceEntry& record : mSrcs)
    {
        if (ButtonControlled* title = record.mTitle.Get())
        {
            if (title->GetControlledParams().empty() || title->GetControlledParams().front().mParamId != srcId)
                throw CException(mListenerName + ": src " + std::to_string(record.mIndex) + ": component " +
                                     title->getName().toStdString() + " should be a buttoncontrolled" +
                                     " connected to the current-mod-src param.",
                                 kManagerUnit, __LINE__);
            // The button is on when the parameter holds this source's item. SelectionOf turns the
            // value back into the index: 0.5 with 5 items is 2.5, cut to item 2, which is source
            // 1.
            title->mStateOnValue = ItemValue(record.mIndex + 1, ItemCountOf(*title));
            if (mHoverOnSrc)
                title->AddListener(this);
        }
        const auto connect = [&](SModulationWidget& widget, const char* slot, const std::string& failure) {
            if (widget.mComponent == nullptr)
                return;
            SignalConnector connector(widget.mComponent.getComponent(), this);
            if (!connector.Connect("ParameterValueChangedWithParamId", slot))
                throw CException(failure, kManagerUnit, __LINE__);
        };
        connect(record.mAmount, "SrcAmountChanged",
                "ModulationManager: Src Amount component should have a signal ParameterValueChangedWithParamId");
        if (mFirstSidechainAmountId != kNoParam)
        {
            connect(record.mScAmount, "SrcSCAmountChanged",
                    "ModulationManager: Src SC Amount component should have a signal ParameterValueChangedWithParamId");
            // An index past the widget's parameters is logged as a warning and does not stop the
            // build, unlike a missing signal.
            if (IViewControlled* view = record.mScAmount.View())
                if (record.mScAmountParamIndex >= static_cast<int32_t>(view->GetControlledParams().size()))
                    CSingleton<CLog>::Instance()->Log(
                        "gui", CLog::kWarning, mListenerName, ": sc-amount-param-index ", record.mScAmountParamIndex,
                        " is outside the parameters of ", record.mScAmount.mComponent->getName().toStdString());
        }
        if (mFirstSidechainId != kNoParam)
            connect(record.mSidechain, "SrcSCChanged",
                    "ModulationManager: Src Sidechain component should have a signal ParameterValueChangedWithParamId");
        if (mFirstActivatedId != kNoParam)
            connect(record.mActivated, "SrcSCAmountChanged",
                    "ModulationManager: Src Activated component should have a signal ParameterValueChangedWithParamId");
    }
}

// Listens to destination widgets where hovering or the only-one-source click needs it, and to
// select buttons for the remove menu. Select buttons get their on-value just as source titles do.
void ModulationManager::WireDestinations()
{
    const uint32_t destId = RoleId(kCurrentModDest);
    const uint32_t firstAssigned = RoleId(kFirstDestAssigned);
    for (ModulationDestEntry& record : mDests)
    {
        if (record.mComponent.mComponent != nullptr && (mHoverOnSrc || record.mOnlyOneSrc))
            record.mComponent.mComponent->AddListener(this);
        if (record.mSelect != nullptr && destId != kNoParam)
        {
            auto* select = dynamic_cast<ButtonControlled*>(record.mSelect.getComponent());
            if (select == nullptr || select->GetControlledParams().empty() ||
                select->GetControlledParams().front().mParamId != destId)
                throw CException(mListenerName + ": dest " + std::to_string(record.mIndex) + ": 'select' component " +
                                     record.mSelect->getName().toStdString() + " should be a buttoncontrolled" +
                                     " connected to the current-mod-dest param.",
                                 kManagerUnit, __LINE__);
            select->mStateOnValue = ItemValue(record.mIndex + 1, ItemCountOf(*select));
            select->AddListener(this);
        }
        if (firstAssigned != kNoParam && record.Dest() != nullptr)
        {
            // The assigned parameters number one per destination, not one per cell, so the id is
            // the first one plus the destination index and stays the same whichever source is
            // shown. A negative position means the widget has no such parameter.
            const int32_t position = record.mDest->GetAssignedParamIdx();
            if (position >= 0)
                record.mComponent.mView->SetParamIdForIndex(position,
                                                            firstAssigned + static_cast<uint32_t>(record.mIndex));
        }
    }
}

// Cells lie destination after destination, each a run of mNbSrcs ids. With 4 sources and a first
// id of 100, source 2 of destination 3 is 100 + 2 + 4 * 3 = 114. OnAmountChanged and
// OnSidechainChanged undo this with a division by mNbSrcs, so all three must change together.
// Indices are tested before the family, so a bad index is logged even if the family is undeclared.
uint32_t ModulationManager::CellId(uint32_t first, size_t src, size_t dest) const
{
    if (src >= mNbSrcs)
    {
        CSingleton<CLog>::Instance()->Log("param", CLog::kError, "ModulationManager: out of range src index.");
        return kNoParam;
    }
    if (dest >= mNbDests)
    {
        CSingleton<CLog>::Instance()->Log("param", CLog::kError, "ModulationManager: out of range dest index.");
        return kNoParam;
    }
    if (first == kNoParam)
        return kNoParam;
    // Within range: the build refused a matrix whose last cell passes the largest id.
    const int64_t id = static_cast<int64_t>(first) + static_cast<int64_t>(src) +
                       static_cast<int64_t>(mNbSrcs) * static_cast<int64_t>(dest);
    return static_cast<uint32_t>(id);
}

IParameterController* ModulationManager::RoleController(size_t role)
{
    if (RoleId(role) == kNoParam)
        return nullptr;
    return mControlledParams[mRoleEntries[role]].mController;
}

size_t ModulationManager::SelectionOf(size_t role)
{
    IParameterController* controller = RoleController(role);
    if (controller == nullptr)
        return kNone;
    const int32_t count = controller->GetItemCount();
    const float value = controller->GetValue();
    const int64_t item = std::min<int64_t>(static_cast<int64_t>(value * static_cast<float>(count)), count - 1);
    return item > 0 ? static_cast<size_t>(item - 1) : kNone;
}

void ModulationManager::SetSelection(size_t role, float value)
{
    if (IParameterController* controller = RoleController(role))
        controller->SetValue(value, true);
}

// The role's entry serves as a movable window: it is rebound to the wanted cell unless it is there
// already. The returned pointer stands for this cell only until the next call for the same role,
// so use it before asking for another cell. Different roles have separate entries and can be held
// side by side. Null means an undeclared family or an id that CellId refused.
IParameterController* ModulationManager::CellController(size_t role, uint32_t cellId)
{
    if (cellId == kNoParam || RoleId(role) == kNoParam)
        return nullptr;
    const size_t entry = mRoleEntries[role];
    if (mControlledParams[entry].mParamId != cellId)
        SetParamIdForIndex(static_cast<int32_t>(entry), cellId);
    return mControlledParams[entry].mController;
}

// A cell without a controller reads as 0. Even a read may rebind the manager's entry for that
// role.
float ModulationManager::ReadCell(size_t role, uint32_t cellId)
{
    IParameterController* controller = CellController(role, cellId);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

void ModulationManager::WriteCell(size_t role, uint32_t cellId, float value)
{
    if (IParameterController* controller = CellController(role, cellId))
        controller->SetValue(value, false);
}

// Keeps the two selections exclusive: choosing one item writes 0 to the other parameter. The
// current index is stored before that write, and a selection of none clears nothing in return, so
// a write that calls back into this method ends there instead of bouncing between the two.
void ModulationManager::OnParamValueChanged(uint32_t paramId)
{
    Guarded("OnParamValueChanged", [&] {
        if (paramId == kNoParam)
            return;
        if (paramId == RoleId(kCurrentModSrc))
        {
            mCurrentSrc = SelectionOf(kCurrentModSrc);
            ShowSource(mCurrentSrc);
            if (mCurrentSrc != kNone && mCurrentDest != kNone && RoleId(kCurrentModDest) != kNoParam)
                SetSelection(kCurrentModDest, 0.0f);
            EmitFocusedSrc(mCurrentSrc);
        }
        else if (paramId == RoleId(kCurrentModDest))
        {
            mCurrentDest = SelectionOf(kCurrentModDest);
            ShowDestination(mCurrentDest);
            if (mCurrentDest != kNone)
            {
                // The mouse handlers ignore destinations while one is selected, so a hover left
                // here would not be cleared by the mouse leaving. After a later deselection,
                // ShowDestination would then announce that old hover again.
                mHoveredDest = kNone;
                stopTimer(1);
                if (mCurrentSrc != kNone)
                    SetSelection(kCurrentModSrc, 0.0f);
            }
        }
    });
}

// Sent one-based, with 0 for none: source 0 goes out as 1.
void ModulationManager::EmitFocusedSrc(size_t shown)
{
    mFocusedSrc(shown != kNone ? static_cast<int>(shown + 1) : 0);
}

// Binds each destination widget to its amount cell for this source, and to its activated cell
// where both the family and the widget have one. With no source, only the modulation mark is
// removed; the widgets stay bound to the cells shown last.
void ModulationManager::ShowSource(size_t src)
{
    // By index, looked up again after each rebind: a rebound widget's listeners may delete
    // widgets, whose records then leave the list (records are never added after the build).
    for (size_t i = 0; i < mDests.size(); ++i)
    {
        ModulationManagerDest* dest = mDests[i].Dest();
        if (dest == nullptr)
            continue;
        if (src == kNone)
        {
            dest->SetHasModulation(false);
            continue;
        }
        const size_t index = mDests[i].mIndex;
        const int32_t activated = dest->GetModActivatedParamIdx();
        Rebind(mDests[i].mComponent.View(), dest->GetModAmountParamIdx(), AmountCell(src, index));
        if (mFirstActivatedId != kNoParam && activated != -1 && i < mDests.size())
            Rebind(mDests[i].mComponent.View(), activated, CellId(mFirstActivatedId, src, index));
        // If the rebind removed this record, position i now holds the next one or lies past the
        // end. Comparing with the pointer read at the top keeps the mark from going to a different
        // widget.
        if (i < mDests.size() && mDests[i].Dest() == dest)
            dest->SetHasModulation(true);
    }
}

// Several widgets may stand for the same destination; the first one in the list supplies its
// neutral amount.
const ModulationDestEntry* ModulationManager::FirstDestination(size_t dest) const
{
    for (const ModulationDestEntry& record : mDests)
        if (record.mIndex == dest)
            return &record;
    return nullptr;
}

// The neutral amount is the value that counts as no modulation. Without a live widget to ask, the
// middle of the range, 0.5, is used.
float ModulationManager::NeutralOf(size_t dest) const
{
    const ModulationDestEntry* record = FirstDestination(dest);
    return record != nullptr && record->Dest() != nullptr ? record->mDest->GetNeutralAmount() : 0.5f;
}

void ModulationManager::ColourSource(ButtonControlled* title, bool assigned)
{
    if (title == nullptr)
        return;
    // The override survives the title's own toggles; transparent white (an unset default)
    // gives the title its own colours back.
    title->SetColourOverride(assigned ? mSrcColorAssigned : mSrcColorDefault);
    title->repaint();
}

void ModulationManager::ShowDestination(size_t dest)
{
    // A hover is announced only while no destination is selected. Hovering destination 2 sends 3;
    // otherwise 0 is sent, so every call also ends an earlier announcement.
    mHoveredDestSignal(mHoveredDest != kNone && mCurrentDest == kNone ? static_cast<int>(mHoveredDest + 1) : 0);
    if (dest == kNone)
    {
        if (mUseSrcColors)
            for (ModulationSourceEntry& record : mSrcs)
                ColourSource(record.mTitle.Get(), false);
        if (mSignalAssignedToDst)
            for (size_t s = 0; s < mNbSrcs; ++s)
                mSrcAssignedToCurrentDst(0, static_cast<int>(s));
        return;
    }
    // A destination without any widget leaves the source widgets and their colours as they were.
    if (FirstDestination(dest) == nullptr)
        return;
    const float neutral = NeutralOf(dest);
    // By index, as in ShowSource.
    for (size_t i = 0; i < mSrcs.size(); ++i)
    {
        const size_t s = mSrcs[i].mIndex;
        // A source counts as assigned as soon as its amount differs from neutral at all; there is
        // no tolerance.
        const float amount = ReadCell(kFirstAmount, AmountCell(s, dest));
        if (mUseSrcColors && i < mSrcs.size())
            ColourSource(mSrcs[i].mTitle.Get(), amount != neutral);
        if (i < mSrcs.size())
            Rebind(mSrcs[i].mAmount.View(), 0, AmountCell(s, dest));
        if (i < mSrcs.size())
            Rebind(mSrcs[i].mScAmount.View(), mSrcs[i].mScAmountParamIndex, CellId(mFirstSidechainAmountId, s, dest));
        if (i < mSrcs.size())
            Rebind(mSrcs[i].mSidechain.View(), 0, CellId(mFirstSidechainId, s, dest));
        if (i < mSrcs.size())
            Rebind(mSrcs[i].mActivated.View(), 0, CellId(mFirstActivatedId, s, dest));
    }
    // Done apart from the loop above because the flags cover all mNbSrcs sources, including those
    // whose title record is gone.
    if (mSignalAssignedToDst)
        EmitAssignedFlags(dest, neutral);
}

// A source is flagged if its own amount is not neutral, or if any source's sidechain names it with
// an amount other than zero. Sidechain item 0 means none, so item 3 in the row of source 0 flags
// source 2, even if that row's main amount is neutral.
void ModulationManager::EmitAssignedFlags(size_t dest, float neutral)
{
    std::vector<uint8_t>& flags = mFlags;
    flags.assign(mNbSrcs, 0);
    const bool sidechain = SidechainConsidered();
    for (size_t s = 0; s < mNbSrcs; ++s)
    {
        if (ReadCell(kFirstAmount, AmountCell(s, dest)) != neutral)
            flags[s] = 1;
        if (!sidechain)
            continue;
        IParameterController* chain = CellController(kFirstSidechain, CellId(mFirstSidechainId, s, dest));
        const int32_t k = chain != nullptr ? chain->GetItemIndex() : 0;
        if (k <= 0)
            continue;
        IParameterController* amount =
            CellController(kFirstSidechainAmount, CellId(mFirstSidechainAmountId, s, dest));
        if (amount == nullptr)
            continue;
        // The test for zero needs the real amount, not the stored position. With a range of -1 to
        // 1 and a curve that maps 0.5 to 0.5, the position 0.5 becomes -1 + 2 * 0.5 = 0 and flags
        // nothing. An absolute curve already returns the final value, so it is not scaled to the
        // range.
        float x = amount->GetValue();
        if (amount->IsReversed())
            x = 1.0f - x;
        x = std::clamp(x, 0.0f, 1.0f);
        const MappingTools::PotardMapping& mapping = amount->GetMapping();
        if (mapping.curve != nullptr)
        {
            x = mapping.curve->Map(x);
            if (!mapping.curve->IsAbsolute())
                x = mapping.min + (mapping.max - mapping.min) * x;
        }
        // A sidechain naming a source beyond the matrix marks nothing.
        if (static_cast<size_t>(k - 1) < flags.size() && x != 0.0f)
            flags[static_cast<size_t>(k - 1)] = 1;
    }
    // Sent once all rows are read, because a late row can still flag an early source.
    for (size_t s = 0; s < flags.size(); ++s)
        mSrcAssignedToCurrentDst(flags[s], static_cast<int>(s));
}

void ModulationManager::OnAmountChanged(int paramId, float value)
{
    if (mFirstAmountId == kNoParam || mNbSrcs == 0)
        return;
    // Going through uint32_t turns a negative int into a large id, which the range test then
    // rejects. With 4 sources, offset 14 gives destination 14 / 4 = 3 and source 14 % 4 = 2.
    const int64_t offset = static_cast<int64_t>(static_cast<uint32_t>(paramId)) - mFirstAmountId;
    if (offset < 0 || offset >= static_cast<int64_t>(mNbDests * mNbSrcs))
        return;
    const size_t d = static_cast<size_t>(offset) / mNbSrcs;
    const size_t s = static_cast<size_t>(offset) % mNbSrcs;
    const float neutral = NeutralOf(d);
    if (mUseSrcColors)
        for (ModulationSourceEntry& record : mSrcs)
            if (record.mIndex == s)
                ColourSource(record.mTitle.Get(), value != neutral);
    // With sidechains one amount does not settle the flag: a source set back to neutral stays
    // flagged while another's sidechain names it. All flags are then worked out again; without
    // sidechains, one signal is enough. Unlike the colour, which follows a change for any
    // destination, the signal is for the selected one only.
    if (mSignalAssignedToDst && d == mCurrentDest)
    {
        if (SidechainConsidered())
            EmitAssignedFlags(d, neutral);
        else
            mSrcAssignedToCurrentDst(value != neutral ? 1 : 0, static_cast<int>(s));
    }
}

// The first id tells which family the parameter belongs to. Only the destination is derived, since
// a sidechain change may alter the flag of a source other than its own row's.
void ModulationManager::OnSidechainChanged(uint32_t first, int paramId)
{
    if (first == kNoParam || mNbSrcs == 0)
        return;
    const int64_t offset = static_cast<int64_t>(static_cast<uint32_t>(paramId)) - first;
    if (offset < 0 || offset >= static_cast<int64_t>(mNbDests * mNbSrcs))
        return;
    const size_t d = static_cast<size_t>(offset) / mNbSrcs;
    if (mSignalAssignedToDst && d == mCurrentDest)
        EmitAssignedFlags(d, NeutralOf(d));
}

// Notes the hovered item and leaves the display to the timer. Each enter or exit restarts it, so
// moving quickly from one title to the next shows just the last one. Source hovers work even with
// a selection, while a selected destination blocks destination hovers.
void ModulationManager::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded("mouse enter", [&] {
        for (const ModulationSourceEntry& record : mSrcs)
            if (record.mTitle.Is(component))
            {
                mHoveredSrc = record.mIndex;
                startTimer(0, kHoverMs);
                return;
            }
        if (mCurrentDest != kNone)
            return;
        for (const ModulationDestEntry& record : mDests)
            if (record.Has(component))
            {
                mHoveredDest = record.mIndex;
                startTimer(1, kHoverMs);
                return;
            }
    });
}

void ModulationManager::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded("mouse exit", [&] {
        for (const ModulationSourceEntry& record : mSrcs)
            if (record.mTitle.Is(component))
            {
                if (mHoveredSrc != kNone)
                {
                    mHoveredSrc = kNone;
                    startTimer(0, kHoverMs);
                }
                return;
            }
        if (mCurrentDest != kNone)
            return;
        for (const ModulationDestEntry& record : mDests)
            if (record.Has(component))
            {
                if (mHoveredDest != kNone)
                {
                    mHoveredDest = kNone;
                    startTimer(1, kHoverMs);
                }
                return;
            }
    });
}

void ModulationManager::timerCallback(int timerId)
{
    Guarded("timer", [&] {
        // Timers repeat until stopped, so this makes each hover delay fire once.
        stopTimer(timerId);
        if (timerId == 0)
        {
            if (mHoveredSrc == kNone)
            {
                EmitFocusedSrc(mCurrentSrc);
                // With the hover over, the normal change path reads the selection again and binds
                // the destination widgets back to it, or removes their marks if there is none.
                OnParamValueChanged(RoleId(kCurrentModSrc));
            }
            else
            {
                EmitFocusedSrc(mHoveredSrc);
                ShowSource(mHoveredSrc);
            }
        }
        else if (timerId == 1)
        {
            ShowDestination(mCurrentDest != kNone ? mCurrentDest : mHoveredDest);
        }
    });
}

// A click on a destination widget is handled with any mouse button. The remove menu opens from a
// select button only, on a right or ctrl click, and only if the declaration allows it.
void ModulationManager::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    Guarded("click", [&] {
        for (const ModulationDestEntry& record : mDests)
            if (record.mComponent.Is(component))
            {
                ClickedDestination(record);
                return;
            }
        if (!mAllowRmPopup || !(event.mods.isPopupMenu() || event.mods.isCtrlDown()))
            return;
        for (size_t i = 0; i < mDests.size(); ++i)
            if (mDests[i].mSelect != nullptr && mDests[i].mSelect.getComponent() == component)
            {
                ShowRemovePopup(i);
                return;
            }
    });
}

// Makes the selected source the only one acting on this destination by setting the other amounts
// to neutral. With source 1 of 4 selected, the cells of 0, 2 and 3 are written. Its own amount and
// the sidechain cells are left alone.
void ModulationManager::ClickedDestination(const ModulationDestEntry& record)
{
    if (!record.mOnlyOneSrc || mCurrentSrc == kNone || mNbSrcs == 0)
        return;
    const float neutral = record.Dest() != nullptr ? record.mDest->GetNeutralAmount() : 0.5f;
    const size_t dest = record.mIndex;
    for (size_t s = 0; s < mNbSrcs; ++s)
        if (s != mCurrentSrc)
            WriteCell(kFirstAmount, AmountCell(s, dest), neutral);
}

void ModulationManager::ShowRemovePopup(size_t recordIndex)
{
    const size_t dest = mDests[recordIndex].mIndex;
    // Selecting the destination can run listeners that delete widgets and shift the records. The
    // index and a guarded pointer are therefore taken first, and recordIndex is not used
    // afterwards.
    juce::Component::SafePointer<SmartComponent> select(mDests[recordIndex].mSelect.getComponent());
    SetSelection(kCurrentModDest, mNbDests == 0 ? 0.0f : static_cast<float>(dest + 1) / static_cast<float>(mNbDests));
    if (select == nullptr || mMenuPresenter == nullptr)
        return;
    const float neutral = NeutralOf(dest);
    std::vector<size_t> listed;
    for (size_t i = 0; i < mSrcs.size(); ++i)
    {
        const size_t s = mSrcs[i].mIndex;
        // Two records may carry the same source index; it is listed once.
        if (std::find(listed.begin(), listed.end(), s) == listed.end() &&
            ReadCell(kFirstAmount, AmountCell(s, dest)) != neutral)
            listed.push_back(s);
    }

    std::vector<SMenuItem> items;
    if (listed.empty())
    {
        SMenuItem none(1, "No modulation assigned");
        none.mEnabled = false;
        items.push_back(std::move(none));
    }
    else
    {
        SMenuItem header(0, "Modulators");
        header.mKind = SMenuItem::kSectionHeader;
        items.push_back(std::move(header));
        IParameterController* srcController = RoleController(kCurrentModSrc);
        const std::vector<std::string> names =
            srcController != nullptr ? srcController->GetItems() : std::vector<std::string>();
        for (size_t i = 0; i < listed.size(); ++i)
        {
            // Name 0 belongs to the choice of no source, so source s has its name at s + 1.
            const size_t item = listed[i] + 1;
            const std::string text = item < names.size() ? names[item] : std::string();
            // Ids start at 1 because JUCE menus answer 0 when dismissed. Three listed sources get
            // 1 to 3, and Remove All gets 4.
            items.emplace_back(static_cast<int>(i + 1), "Remove " + text);
        }
        if (listed.size() >= 2)
        {
            SMenuItem separator;
            separator.mKind = SMenuItem::kSeparator;
            items.push_back(std::move(separator));
            items.emplace_back(static_cast<int>(listed.size() + 1), "Remove All");
        }
    }

    // The menu answers later: the editor, the manager or the button may be gone by then.
    juce::WeakReference<ModulationManager> self(this);
    const int removeAll = listed.empty() ? -1 : static_cast<int>(listed.size() + 1);
    // The list is captured by value, so an id still refers to the source shown in the menu even if
    // amounts changed while it was open.
    mMenuPresenter->Show(*select, items, [self, select, listed, dest, neutral, removeAll](int id) {
        ModulationManager* manager = self.get();
        if (manager == nullptr || select == nullptr || listed.empty() || id <= 0)
            return;
        manager->Guarded("remove popup", [&] {
            if (id == removeAll && listed.size() >= 2)
                for (size_t s : listed)
                    manager->RemoveSource(s, dest, neutral);
            else if (static_cast<size_t>(id) <= listed.size())
                manager->RemoveSource(listed[static_cast<size_t>(id) - 1], dest, neutral);
            else
                return;
            // Reads the cells again, so title colours and assigned flags follow the removal.
            manager->ShowDestination(dest);
        });
    });
}

// Puts the cell back to its unassigned state: neutral amounts, no sidechain (item 0) and activated
// set to 1, so a later assignment does not start switched off.
void ModulationManager::RemoveSource(size_t src, size_t dest, float neutral)
{
    WriteCell(kFirstAmount, AmountCell(src, dest), neutral);
    if (mFirstActivatedId != kNoParam)
        WriteCell(kFirstActivated, CellId(mFirstActivatedId, src, dest), 1.0f);
    if (mFirstSidechainId != kNoParam)
        WriteCell(kFirstSidechain, CellId(mFirstSidechainId, src, dest), 0.0f);
    if (mFirstSidechainAmountId != kNoParam)
        WriteCell(kFirstSidechainAmount, CellId(mFirstSidechainAmountId, src, dest), neutral);
}

// Drops the record so that later loops no longer reach the widget. A source record goes with its
// title, and its amount and sidechain widgets are then no longer rebound. The loops in ShowSource
// and ShowDestination rely on this being the way records disappear.
void ModulationManager::onSmartComponentDeleted(SmartComponent* component)
{
    const auto dest = std::find_if(mDests.begin(), mDests.end(), [component](const ModulationDestEntry& record) {
        return record.Has(component);
    });
    if (dest != mDests.end())
        mDests.erase(dest);
    const auto src = std::find_if(mSrcs.begin(), mSrcs.end(), [component](const ModulationSourceEntry& record) {
        return record.mTitle.Is(component);
    });
    if (src != mSrcs.end())
        mSrcs.erase(src);
}
} // namespace JuceKelvoraLib

// The macro panel's rows bound to the edited macro's mappings, and the macro sliders of the
// editor enabled by whether their macro drives anything.

#include "wrapperlib/src/GUI/MacroContentPanel.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamId.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBoxControlled.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include <algorithm>

namespace WrapperLib
{
namespace DUI = JuceKelvoraLib::DeclarativeUI;

namespace
{
// Entry `index` of the view bound to the parameter; nothing for an entry the view lacks or
// for no parameter.
void Bind(DUI::IViewControlled* view, size_t index, uint32_t paramId)
{
    // The size test lets callers offer more entries than a view has: a view with 6 entries takes
    // indexes 0 to 5 and ignores 6. A skipped call leaves the entry's earlier binding in place.
    if (view == nullptr || index >= view->GetControlledParams().size() || paramId == kInvalidParamId)
        return;
    view->SetParamIdForIndex(static_cast<int32_t>(index), paramId);
}

template <class T>
bool HasEntry(const std::vector<T>& list, size_t i)
{
    return i < list.size();
}

// Slot 0 does not belong to a part.
bool InPart(uint32_t slot)
{
    return slot == 1 || slot == 2;
}
} // namespace

// The smaller count bounds every index RowOrder gives, so it is valid in both mOwnerIds and mRows.
// With 70 owners and 64 rows the result is 64.
size_t MacroContentPanel::UsableRows(const FamilyMappings& family) const
{
    return std::min(family.mOwnerIds.size(), mRows.size());
}

bool MacroContentPanel::ShowsPartPrefix() const
{
    const JuceKelvoraLib::IPresetManager* presets = mMappingMgr->GetPresetManager();
    if (presets == nullptr)
        return false;
    const JuceKelvoraLib::IPresetManager::SPartSelectionState state = presets->GetPartSelectionState();
    // A part beyond the end of the list counts as empty, so fewer than two listed instruments give
    // no prefix.
    const auto filled = [&state](size_t part) {
        return part < state.mPartInstrumentIds.size() && state.mPartInstrumentIds[part] != 0;
    };
    return state.mConvertedSingle == 1 && (state.mInstrumentId == 1 || state.mInstrumentId == 60) && filled(0) &&
           filled(1);
}

// The owner is tested for -1 before it is cast, since as an unsigned value it would pass for a
// real id.
int32_t MacroContentPanel::TargetOf(const FamilyMappings& family, size_t i)
{
    if (mMappingMgr->GetCurrentSlot() > 2 || !HasEntry(family.mOwnerIds, i) || family.mOwnerIds[i] == -1)
        return -1;
    uint32_t target = kInvalidParamId;
    if (!mMappingMgr->GetNthMappedParamId(static_cast<uint32_t>(family.mOwnerIds[i]), target,
                                          static_cast<uint32_t>(i)) ||
        target == kInvalidParamId)
        return -1;
    // An id with its top bit set turns negative here: 0x80000001 becomes -2147483647. Callers must
    // therefore compare with -1 and never test for below zero.
    return static_cast<int32_t>(target);
}

// Gives a mapping index for each row. If mappings 0 to 3 have the targets none, 40, none and 7,
// the result is 1, 3, 0, 2. Each usable mapping appears exactly once.
std::vector<size_t> MacroContentPanel::RowOrder(const FamilyMappings& family)
{
    std::vector<size_t> order;
    std::vector<size_t> empty;
    for (size_t i = 0; i < UsableRows(family); ++i)
        (TargetOf(family, i) != -1 ? order : empty).push_back(i);
    order.insert(order.end(), empty.begin(), empty.end());
    return order;
}

// An empty label is what makes RefreshRows hide a row, so a mapping without a target must give
// one.
std::string MacroContentPanel::LabelOf(int32_t target)
{
    if (target == -1)
        return std::string();
    const uint32_t id = static_cast<uint32_t>(target);
    const InstrumentParamDescProxy& descriptors = mMappingMgr->GetDescriptors();
    uint32_t slot = 0;
    // The order matters: the first call fills in slot, which InPart then reads. Two or more
    // mappings mark the parameter as a macro here.
    if (descriptors.GetSlotIdFromParamId(id, slot) && InPart(slot) &&
        descriptors.GetDescriptorFromParamId(id).mNbMapping >= 2)
    {
        // A macro of a part: its own name, or its place among the part's macros.
        const SlotMappings& part = mMappingMgr->GetSlot(slot);
        const auto found = std::find(part.mMacroParamIds.begin(), part.mMacroParamIds.end(), id);
        if (found != part.mMacroParamIds.end())
        {
            const size_t position = static_cast<size_t>(found - part.mMacroParamIds.begin());
            if (HasEntry(part.mMacroNames, position) && !part.mMacroNames[position].empty())
                return part.mMacroNames[position];
            // Counted from 1: an unnamed macro at position 2 reads "Macro 3". A parameter not in
            // the part's list falls through to its ordinary name below.
            return "Macro " + std::to_string(position + 1);
        }
    }
    return mMappingMgr->GetMappedParamName(id, false);
}

// Here i is the mapping's stored index, not the row's place; the caller pairs the two through
// RowOrder. Each list is tested on its own, so a short one leaves only its own control unbound.
void MacroContentPanel::BindRow(const MacroRow& row, const FamilyMappings& family, size_t i)
{
    // The lists run parallel only once the slot is initialised; min and max keep their own length.
    if (HasEntry(family.mMinValueParamIds, i))
        Bind(row.mMinSlider, 0, family.mMinValueParamIds[i]);
    if (HasEntry(family.mMaxValueParamIds, i))
        Bind(row.mMaxSlider, 0, family.mMaxValueParamIds[i]);
    if (HasEntry(family.mOwnerIds, i) && family.mOwnerIds[i] != -1)
        Bind(row.mMacroViewSlider, 0, static_cast<uint32_t>(family.mOwnerIds[i]));
    if (!HasEntry(family.mEnvelopes, i))
        return;
    // Ids of internal parameters have the top bit set: -1 alone means none.
    const MappingEnvelope& envelope = family.mEnvelopes[i];
    // A point needs both coordinates, so the shorter list decides how many are bound.
    const size_t points = std::min(envelope.mPointXParamIds.size(), envelope.mPointYParamIds.size());
    // X goes to the even entries and Y to the odd ones. Three points fill entries 0 to 5, and the
    // steps parameter follows at entry 6.
    for (size_t j = 0; j < points; ++j)
    {
        Bind(row.mMacroEnv, 2 * j, envelope.mPointXParamIds[j]);
        Bind(row.mMacroEnv, 2 * j + 1, envelope.mPointYParamIds[j]);
    }
    if (envelope.mStepsParamId != -1)
        Bind(row.mMacroEnv, 2 * points, static_cast<uint32_t>(envelope.mStepsParamId));
}

// Binds parameters only; labels, visibility and toggle states are left to RefreshRows. mRows[r] is
// valid because the order is never longer than the rows.
void MacroContentPanel::BindRowsToFamily(const FamilyMappings& family)
{
    const std::vector<size_t> order = RowOrder(family);
    for (size_t r = 0; r < order.size() && order[r] < family.mMappingParamIds.size(); ++r)
        BindRow(mRows[r], family, order[r]);
}

// Redraws the whole panel from the manager: the macro's controls are opened or closed, each row is
// bound, labelled and toggled, then the macro's sliders are enabled if any row has a label. It
// does nothing before the children are found.
void MacroContentPanel::RefreshRows()
{
    if (!mChildrenFound || mMappingMgr == nullptr)
        return;
    ParamMappingMgr& manager = *mMappingMgr;
    // Sent before the rows are walked; each target found below is then reported anew with true.
    manager.NotifyMacroAssignedParamIdChanged(-1, false);
    FamilyMappings family;
    const bool exists = manager.GetEditedMacroFamilyOfCurrentPart(family);
    for (DUI::SmartComponent* control : {static_cast<DUI::SmartComponent*>(mMacroSlider),
                                         static_cast<DUI::SmartComponent*>(mMacroName)})
        if (control != nullptr)
            exists ? control->OpenComponent(std::string()) : control->CloseComponent(std::string());
    if (!exists)
    {
        // Rows are only hidden, so they stay in mRows for a later refresh.
        for (const MacroRow& row : mRows)
            row.mButton->setVisible(false);
        return;
    }
    if (manager.GetCurrentPart() != 0 && manager.GetEditedPart() == 0)
        manager.SetMappingModeParam(false);
    // Read once before the loop so that all rows are compared with the same target.
    const int32_t edited = manager.GetCurrentAssignTarget();
    const bool prefixed = ShowsPartPrefix();
    bool anyTarget = false;
    const std::vector<size_t> order = RowOrder(family);
    if (!order.empty())
    {
        // This is the owner of the first stored mapping, not of the first row shown. A non-empty
        // order guarantees that entry 0 exists.
        if (family.mOwnerIds[0] != -1)
            manager.SelectMappable(static_cast<uint32_t>(family.mOwnerIds[0]));
        for (size_t r = 0; r < order.size(); ++r)
        {
            const size_t i = order[r];
            const MacroRow& row = mRows[r];
            BindRow(row, family, i);
            const int32_t target = TargetOf(family, i);
            const std::string label = LabelOf(target);
            uint32_t slot = 0;
            const bool partTarget = target != -1 &&
                                    manager.GetDescriptors().GetSlotIdFromParamId(static_cast<uint32_t>(target), slot) &&
                                    InPart(slot);
            // Only targets inside a part get the prefix: a label "Level" in slot 2 reads "P2
            // Level", while one in slot 0 stays as it is.
            const std::string prefix = prefixed && partTarget ? "P" + std::to_string(slot) + " " : std::string();
            row.mButton->SetText(prefix + label);
            row.mButton->repaint();
            // Tests the label without its prefix, so a prefix alone can never keep an empty row
            // visible.
            row.mButton->setVisible(!label.empty());
            // Visibility must be set before this line reads it. The test of edited against -1
            // stops a row without a target from matching "no assign target".
            row.mButton->SetToggleState(row.mButton->isVisible() && edited != -1 && target == edited);
            if (target != -1)
                manager.NotifyMacroAssignedParamIdChanged(target, true);
            anyTarget = anyTarget || !label.empty();
        }
    }
    // Runs even when the family gave no rows, so that a macro without mappings still gets its name
    // and a disabled knob.
    const int32_t macro = manager.GetEditedMacroIndex();
    const uint32_t part = manager.GetCurrentPart();
    if (macro >= 0 && part <= 2)
    {
        const SlotMappings& slot = manager.GetSlot(part);
        const size_t g = static_cast<size_t>(macro);
        if (HasEntry(slot.mMacroParamIds, g))
        {
            // Both controls exist here: mChildrenFound is set only after FindMacroControls has
            // found them or raised.
            Bind(mMacroSlider, 0, slot.mMacroParamIds[g]);
            if (HasEntry(slot.mMacroNameParamIds, g))
                Bind(mMacroName, 0, slot.mMacroNameParamIds[g]);
            // Shown, never stored: the name parameter keeps only what follows it.
            mMacroName->SetDisplayPrefix(part != 0 && prefixed ? "P" + std::to_string(part) + " " : std::string());
            mMacroName->repaint();
            mMacroSlider->setEnabled(anyTarget);
        }
    }
    // The toolbar and info sliders follow the edited macro's state too, wherever the editor has
    // them.
    if (macro >= 0 && static_cast<size_t>(macro) < mMacroBottomSliders.size())
    {
        const size_t g = static_cast<size_t>(macro);
        mMacroBottomSliders[g]->setEnabled(anyTarget);
        if (HasEntry(mMacroInfoSliders, g))
            mMacroInfoSliders[g]->setEnabled(anyTarget);
    }
}

// Covers every macro's sliders, where RefreshRows handles only the edited one.
void MacroContentPanel::UpdateEnablement()
{
    if (mMappingMgr == nullptr)
        return;
    if (mMappingMgr->GetCurrentPart() <= 2)
    {
        const bool learning = mMappingMgr->IsMidiAssignOn();
        for (size_t i = 0; i < mMacroBottomSliders.size(); ++i)
        {
            // While MIDI assignment is on, sliders of macros that drive nothing are enabled as
            // well.
            const bool enabled = learning || mMappingMgr->IsMacroAssigned(static_cast<uint32_t>(i));
            mMacroBottomSliders[i]->setEnabled(enabled);
            if (HasEntry(mMacroInfoSliders, i))
                mMacroInfoSliders[i]->setEnabled(enabled);
        }
    }
    // A hidden panel can wait: NotifyShowingChanged refreshes it when it is next shown.
    if (isShowing())
        RefreshRows();
}
} // namespace WrapperLib

// The macro panel's rows chosen and deleted: a click selects a row's target for assignment
// (the rows act as a radio group), the Delete key or the row's "Delete" menu entry removes
// its mapping.

#include "wrapperlib/src/GUI/MacroContentPanel.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "enginelib/src/Params/ParamId.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/Log.h"

#include <algorithm>

namespace WrapperLib
{
namespace DUI = JuceKelvoraLib::DeclarativeUI;

// The row is a place on screen, not an index into the family, so RowOrder translates it. If
// mappings 0 and 2 of three have targets, the order is 0, 2, 1 and deleting row 1 removes mapping
// 2.
bool MacroContentPanel::DeleteMapping(const FamilyMappings& family, size_t row)
{
    const std::vector<size_t> order = RowOrder(family);
    // The range test must stay first, as it protects order[row]. An owner of -1 must not reach the
    // cast to unsigned below.
    if (row >= order.size() || family.mOwnerIds[order[row]] == -1)
        return false;
    const size_t mapping = order[row];
    mMappingMgr->SetSelectedParamId(-1);
    // Removing means writing "no parameter" as the target; no entry is erased from the family.
    // TargetOf reports such a mapping as -1, so RowOrder puts it behind the filled ones.
    mMappingMgr->SetMappedParameterModel(static_cast<uint32_t>(family.mOwnerIds[mapping]), kInvalidParamId,
                                         static_cast<uint32_t>(mapping));
    mMappingMgr->AnnounceMainSlotEdit();
    // Deletion can change which mapping each row shows, so the rows are bound again.
    RefreshRows();
    return true;
}

// Returns true only when a mapping was really deleted; any other key, or no selected row, leaves
// the key unused.
bool MacroContentPanel::keyPressed(const juce::KeyPress& key)
{
    bool used = false;
    if (mMappingMgr == nullptr || key.getKeyCode() != juce::KeyPress::deleteKey)
        return false;
    JuceKelvoraLib::GuardGui(*this, "keyPressed", [&] {
        FamilyMappings family;
        if (!mMappingMgr->GetEditedMacroFamilyOfCurrentPart(family))
            return;
        const size_t count = UsableRows(family);
        // Stops at the first row switched on. The loop must not continue after the deletion, which
        // has refreshed the rows and their toggle states.
        for (size_t i = 0; i < count; ++i)
            if (mRows[i].mButton->GetToggleState())
            {
                used = DeleteMapping(family, i);
                return;
            }
    });
    return used;
}

// A plain click selects, a popup click opens the menu of the row under it. A component that is no
// row's button has no effect either way.
void MacroContentPanel::onSmartComponentClicked(DUI::SmartComponent* component, const juce::MouseEvent& event)
{
    if (mMappingMgr == nullptr)
        return;
    JuceKelvoraLib::GuardGui(*this, "onSmartComponentClicked", [&] {
        FamilyMappings family;
        if (!mMappingMgr->GetEditedMacroFamilyOfCurrentPart(family))
            return;
        if (!JuceKelvoraLib::IsPopupMenuClick(event.mods))
        {
            SelectRow(component, family);
            return;
        }
        const size_t count = UsableRows(family);
        for (size_t i = 0; i < count; ++i)
            if (mRows[i].mButton == component)
            {
                ShowPopupMenu(i);
                return;
            }
    });
}

void MacroContentPanel::SelectRow(DUI::SmartComponent* component, const FamilyMappings& family)
{
    // Without this test a foreign component would switch every row off in the loop below.
    if (std::none_of(mRows.begin(), mRows.end(), [component](const MacroRow& row) { return row.mButton == component; }))
        return;
    for (size_t j = 0; j < mRows.size(); ++j)
    {
        JuceKelvoraLib::Button& button = *mRows[j].mButton;
        if (&button != component)
        {
            if (button.GetToggleState())
                button.SetToggleState(false);
            continue;
        }
        // Stays -1, which clears the selection, when the clicked button is now off, the slot is
        // above 2 or the mapping has no target.
        int32_t selected = -1;
        if (button.GetToggleState())
        {
            // The panel needs the focus for the Delete key to reach keyPressed.
            grabKeyboardFocus();
            const std::vector<size_t> order = RowOrder(family);
            if (mMappingMgr->GetCurrentSlot() <= 2 && j < order.size())
                selected = TargetOf(family, order[j]);
        }
        mMappingMgr->SetSelectedParamId(selected);
    }
}

// The choice arrives in a callback, possibly after the panel has gone, hence the SafePointer. The
// row is captured by number because a reference into mRows could dangle once the list is rebuilt.
void MacroContentPanel::ShowPopupMenu(size_t row)
{
    JuceKelvoraLib::Button& button = *mRows[row].mButton;
    JuceKelvoraLib::SMenuOptions options;
    options.mMinimumWidth = button.getWidth();
    juce::Component::SafePointer<MacroContentPanel> self(this);
    mMenuPresenter->Show(button, {JuceKelvoraLib::SMenuItem(kDeleteId, "Delete")}, [self, row](int chosen) {
        if (self == nullptr || chosen != kDeleteId)
            return;
        JuceKelvoraLib::GuardGui(*self, "Delete menu", [&] {
            // Logged from 1, like the children's names: row 0 is "Macro Container 1".
            CLog::Instance()->Log("gui", CLog::kInfo, "Right-Click - Delete Mapping ", row + 1);
            // The family as it is now: the menu stayed open while anything could change.
            FamilyMappings family;
            if (self->mMappingMgr->GetEditedMacroFamilyOfCurrentPart(family) && row < self->UsableRows(family))
                self->DeleteMapping(family, row);
        });
    }, options);
}
} // namespace WrapperLib

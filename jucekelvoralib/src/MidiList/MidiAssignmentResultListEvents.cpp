// The assignment list's user side: the "Midi Assign From List" menu, clicks on rows, the
// absolute / relative menu, Delete, and MIDI learn following the list's visibility.

#include "jucekelvoralib/src/MidiList/MidiAssignmentResultList.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/sliders/UncontrolledSlider.h"

#include "basictools/Log.h"

#include <algorithm>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

// Must run once the component tree is complete, since the button is looked up by name from the
// root. A null root, a missing child and a child of another type all end in the same exception,
// because dynamic_cast of null gives null.
void MidiAssigmentResultList::InitAfterAllGUILoaded(SmartComponent* root)
{
    SmartComponent* found = root != nullptr ? root->FindOptionalChild(kAssignButtonName, true) : nullptr;
    if (dynamic_cast<Button*>(found) == nullptr)
        throw std::runtime_error("Mandatory component Midi Assign From List not found");
    mAssignButton = found;
    mAssignButton->AddListener(static_cast<ISmartComponentListener*>(this));
    Refresh();
    // A list built after the configurations were loaded shows them without waiting for a change.
    RebuildRows();
}

// Clearing the pointer keeps the destructor from calling RemoveListener on a button that no longer
// exists.
void MidiAssigmentResultList::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mAssignButton)
        mAssignButton = nullptr;
}

void MidiAssigmentResultList::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    // The null test matters: once the button is gone mAssignButton is null too, and the comparison
    // alone would let a null component through.
    if (component == nullptr || component != mAssignButton)
        return;
    GuardGui(*this, "onSmartComponentClicked", [&] { ShowAssignMenu(); });
}

// ids and items grow together, so a menu number is the position in ids plus one. If parameters 40,
// 52 and 77 are offered and 52 is not assignable, the menu has items 1 and 2, and choosing 2
// selects ids[1], which is 77.
void MidiAssigmentResultList::ShowAssignMenu()
{
    if (mPresets == nullptr || mGenerator == nullptr || mAssignButton == nullptr)
        return;
    std::vector<SMenuItem> items;
    std::vector<uint32_t> ids;
    for (unsigned id : mPresets->GetPresetParamIds(0))
    {
        // Only to read its name: destroyed once the menu is built.
        const std::unique_ptr<IParameterController> controller(mGenerator->CreateParameterController(id, this, nullptr));
        if (controller == nullptr || !controller->IsMidiAssignable())
            continue;
        ids.push_back(id);
        items.emplace_back(static_cast<int>(ids.size()), controller->GetMidiPrefixName() + controller->GetName());
    }
    if (items.empty())
        return;
    juce::Component::SafePointer<MidiAssigmentResultList> self(this);
    // The ids are captured by value because the choice can arrive after this method has returned.
    // A number outside the list, such as 0, changes nothing.
    mMenuPresenter->Show(*mAssignButton, items, [self, ids](int chosen) {
        if (self == nullptr || chosen < 1 || chosen > static_cast<int>(ids.size()))
            return;
        GuardGui(*self, "Midi Assign From List", [&] {
            self->mMidi.SetParamIdSelectedForMidiCCAssignment(ids[static_cast<size_t>(chosen - 1)]);
        });
    });
}

void MidiAssigmentResultList::NotifyShowingChanged(bool showing)
{
    // The calls below can run code that destroys the list, so self is tested again before members
    // are used.
    juce::Component::SafePointer<MidiAssigmentResultList> self(this);
    ResultList::NotifyShowingChanged(showing);
    // Only a change counts: a list built hidden leaves learn as the user set it.
    if (self == nullptr || showing == mShowing)
        return;
    mShowing = showing;
    GuardGui(*this, "NotifyShowingChanged", [&] {
        // Learn follows visibility. On hiding it is switched off first, then the chosen parameter
        // is dropped, then the rows are tidied.
        mMidi.SetMidiAssignOn(showing);
        if (showing || self == nullptr)
            return;
        mMidi.SetParamIdSelectedForMidiCCAssignment(MidiAssignmentRow::kNoParam);
        if (self == nullptr)
            return;
        ClearSelection();
        repaint();
        // Broader than the sweep on a new selection: rows marked removed go as well, so the list
        // comes back with assigned rows only.
        RemoveRowsWhere([](const MidiAssignmentRow& row) { return row.mCC == -1; });
        Refresh();
    });
}

void MidiAssigmentResultList::OnMouseClick(int kind)
{
    // Read before the base handles the click, then checked against the row count, as that handling
    // may change the rows or destroy the list.
    const int row = PendingClickRow();
    juce::Component::SafePointer<MidiAssigmentResultList> self(this);
    ResultList::OnMouseClick(kind);
    if (self == nullptr || row < 0 || row >= static_cast<int>(mRows.size()))
        return;
    if (kind == kPopupClick)
    {
        ShowModeMenu(row);
        return;
    }
    const MidiAssignmentRow& clicked = mRows[static_cast<size_t>(row)];
    // Copied because the manager call below can lead to rows being erased, which would leave the
    // reference dangling.
    const uint32_t paramId = clicked.mParamId;
    if (paramId == MidiAssignmentRow::kNoParam)
        return;
    mHandlingClick = true;
    // A click works as a toggle. It gives up the choice only when this parameter is already chosen
    // and the row has an assignment; in the other cases it chooses the parameter.
    if (mMidi.GetParamIdSelectedForMidiCCAssignment() != paramId || !clicked.HasAssignment())
    {
        AddRowToSelection(row);
        mMidi.SetParamIdSelectedForMidiCCAssignment(paramId);
    }
    else
    {
        RemoveRowFromSelection(row);
        repaint();
        mMidi.SetParamIdSelectedForMidiCCAssignment(MidiAssignmentRow::kNoParam);
    }
    // The flag is a member, so it may be written only if the list survived the call.
    if (self != nullptr)
        mHandlingClick = false;
}

// The caller has already checked the row index. Parameter, controller and channel are copied, as
// the row itself may not outlive the open menu.
void MidiAssigmentResultList::ShowModeMenu(int row)
{
    const MidiAssignmentRow& clicked = mRows[static_cast<size_t>(row)];
    if (!clicked.HasAssignment())
        return;
    const uint32_t paramId = clicked.mParamId;
    const int32_t cc = clicked.mCC;
    const int32_t channel = clicked.mChannel;
    const bool relative = mMidi.IsAssignmentRelative(cc, channel, false);
    std::vector<SMenuItem> items{{kAbsoluteItem, "Absolute"}, {kRelativeItem, "Relative"}};
    items[0].mTicked = !relative;
    items[1].mTicked = relative;
    SMenuOptions options;
    options.mMinimumWidth = kRelativeMenuMinimumWidth;
    // The menu is anchored to the lower slider; without one it opens over the list at the mouse
    // position.
    juce::Component* target = clicked.mLowerSlider.get();
    if (target == nullptr)
    {
        target = this;
        options.mAtMousePosition = true;
    }
    juce::Component::SafePointer<MidiAssigmentResultList> self(this);
    mMenuPresenter->Show(*target, items, [self, paramId, cc, channel](int chosen) {
        if (self == nullptr || (chosen != kAbsoluteItem && chosen != kRelativeItem))
            return;
        // The row may have gone or changed while the menu was open.
        const int still = self->FindRow([&](const MidiAssignmentRow& each) {
            // All three must still agree: if the controller now belongs to another parameter, the
            // choice is dropped and does not change that assignment.
            return each.mParamId == paramId && each.mCC == cc && each.mChannel == channel;
        });
        if (still < 0)
            return;
        GuardGui(*self, "Set Absolute/Relative", [&] {
            CSingleton<CLog>::Instance()->Log("gui", CLog::kInfo, "Right-Click - Set Absolute/Relative");
            self->mMidi.SetAssignmentRelative(chosen == kRelativeItem, cc, channel, false);
        });
    }, options);
}

// Delete counts as handled even when no row is selected; only an empty list passes it on.
bool MidiAssigmentResultList::keyPressed(const juce::KeyPress& key)
{
    if (!key.isKeyCode(juce::KeyPress::deleteKey))
        return ResultList::keyPressed(key);
    if (mRows.empty())
        return false;
    GuardGui(*this, "keyPressed", [&] {
        struct SDeleted
        {
            uint32_t mParamId;
            int32_t mChannel;
        };
        // Ids are collected first because selected indices go stale as rows are erased: with rows
        // 1 and 2 selected, erasing 1 moves the second to index 1.
        std::vector<SDeleted> deleted;
        for (int selected : GetSelectedRows())
            if (selected >= 0 && selected < static_cast<int>(mRows.size()))
                deleted.push_back({mRows[static_cast<size_t>(selected)].mParamId,
                                   mRows[static_cast<size_t>(selected)].mChannel});
        juce::Component::SafePointer<MidiAssigmentResultList> self(this);
        for (const SDeleted& each : deleted)
        {
            if (each.mParamId == MidiAssignmentRow::kNoParam)
                continue;
            // A controller number of -1 is the rows' own value for no controller. The list may be
            // destroyed during the call, hence the test after it.
            mMidi.SetMIDICCAssigned(each.mParamId, -1, each.mChannel, false, true);
            if (self == nullptr)
                return;
            // Takes the row out completely, so Delete leaves no "--" row behind, unlike a removal
            // reported by the manager.
            RemoveRowsWhere([&](const MidiAssignmentRow& row) { return row.mParamId == each.mParamId; });
        }
        ClearSelection();
        Refresh();
    });
    return true;
}
} // namespace JuceKelvoraLib

// The macro panel's construction, its children found by name, its signals and slots, and
// what it does when shown or hidden.

#include "wrapperlib/src/GUI/MacroContentPanel.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/text/TextBoxControlled.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>

namespace WrapperLib
{
namespace DUI = JuceKelvoraLib::DeclarativeUI;
using DUI::SmartComponent;

namespace
{
const char* const kUnitPath = "wrapperlib/src/GUI/MacroContentPanel";

// Throws for every failed lookup in this unit. The line is handed down from the caller's __LINE__,
// so the exception points at the lookup that failed and not at this helper: a missing button reads
// "Error in MacroContentPanel mButton".
[[noreturn]] void Fail(const char* field, int line)
{
    throw CException(std::string("Error in MacroContentPanel ") + field, kUnitPath, line);
}

// The child as the wanted type, or the field's error.
template <class T>
T* Require(SmartComponent* parent, const std::string& name, bool recursive, const char* field, int line)
{
    // A null parent, a null result and a child of another type all end as null here, so one check
    // covers the three. Callers may use the returned pointer without testing it.
    T* found = parent != nullptr ? dynamic_cast<T*>(parent->FindChild(name, recursive)) : nullptr;
    if (found == nullptr)
        Fail(field, line);
    return found;
}
} // namespace

// Only wires the panel up. The children are looked up later, in InitAfterAllGUILoaded, and until
// then mChildrenFound keeps RefreshRows from doing anything. The signals are registered by the
// address of members and the slots capture this, so both are valid only while the panel lives.
MacroContentPanel::MacroContentPanel(const std::string& name, ParamMappingMgr* mappingManager,
                                     JuceKelvoraLib::IMidiAssignmentManager* midiAssignmentManager,
                                     DUI::SShared& shared)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mMappingMgr(mappingManager),
      mMidiAssignmentManager(midiAssignmentManager), mShared(&shared),
      mMenuPresenter(JuceKelvoraLib::AsyncMenuPresenter())
{
    setWantsKeyboardFocus(true);
    RegisterSignal("OpenMacroPanel", DUI::e_void_void, &mOpenMacroPanel);
    RegisterSignal("CloseMacroPanel", DUI::e_void_void, &mCloseMacroPanel);
    RegisterSignal("OpenEditViewPanel", DUI::e_void_int, &mOpenEditViewPanel);
    RegisterSlot("EnterAssignMode", DUI::e_void_void, DUI::SlotOf<DUI::e_void_void>([this] { SetAssignMode(true); }));
    RegisterSlot("QuitAssignMode", DUI::e_void_void, DUI::SlotOf<DUI::e_void_void>([this] { SetAssignMode(false); }));
    // The manager may be null, which is why the methods that use it test it first.
    if (mMappingMgr != nullptr)
        mMappingMgr->SetMacroContentPanel(this);
}

MacroContentPanel::~MacroContentPanel()
{
    // The buttons hold this panel as a listener and would call a destroyed object if it did not
    // leave them first.
    StopListeningToRows();
    // A later editor's panel may have taken the place already: that one stays.
    if (mMappingMgr != nullptr && mMappingMgr->GetMacroContentPanel() == this)
        mMappingMgr->SetMacroContentPanel(nullptr);
}

void MacroContentPanel::SetMenuPresenter(std::shared_ptr<JuceKelvoraLib::IMenuPresenter> presenter)
{
    // Must not be null: ShowPopupMenu calls through it without a test.
    mMenuPresenter = std::move(presenter);
}

// Only detaches and leaves mRows filled; ClearMacroRows empties the list straight afterwards.
void MacroContentPanel::StopListeningToRows()
{
    for (const MacroRow& row : mRows)
        if (row.mButton != nullptr)
            row.mButton->RemoveListener(this);
}

void MacroContentPanel::ClearMacroRows()
{
    // Has to come before the clear: the rows hold the pointers through which the buttons are
    // reached.
    StopListeningToRows();
    mRows.clear();
    mMacroSlider = nullptr;
    mMacroName = nullptr;
}

// Forgets every child pointer, whichever component went. ClearMacroRows leaves the toolbar and
// info sliders alone, so they are dropped here too. With mChildrenFound false, refreshes do
// nothing until InitAfterAllGUILoaded has run again.
void MacroContentPanel::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    // A row's button goes only with the editor: every row goes with it.
    ClearMacroRows();
    mMacroBottomSliders.clear();
    mMacroInfoSliders.clear();
    mChildrenFound = false;
}

// Can run more than once: each run drops the old rows before it searches. The flag is set only
// after all three searches, so an exception from any of them leaves the panel uninitialised and
// RefreshRows idle.
void MacroContentPanel::InitAfterAllGUILoaded(SmartComponent* root)
{
    ClearMacroRows();
    mChildrenFound = false;
    if (mMappingMgr == nullptr || root == nullptr)
        return;
    FamilyMappings family;
    // Having no edited family is no error: the panel just stays uninitialised.
    if (!mMappingMgr->GetEditedMacroFamily(family))
        return;
    FindRows(family.mMappingParamIds.size());
    FindMacroControls(*root);
    FindMacroSliders(*root);
    mChildrenFound = true;
}

// Children are numbered from 1 while mRows counts from 0: with 3 mappings "Macro Container 1" to
// "Macro Container 3" must exist and become mRows[0] to mRows[2].
void MacroContentPanel::FindRows(size_t count)
{
    if (count > kMaxRows && !mTooManyRowsLogged)
    {
        // The flag outlives a single search, so repeated initialisation logs the warning once per
        // panel. With 70 mappings, rows 1 to 64 are searched and the other 6 have none.
        mTooManyRowsLogged = true;
        CLog::Instance()->Log("gui", CLog::kWarning, "[MacroContentPanel] ", getName().toStdString(), ": ", count,
                              " mappings, only the first ", kMaxRows, " have rows");
    }
    count = std::min(count, kMaxRows);
    for (size_t n = 1; n <= count; ++n)
    {
        const std::string number = std::to_string(n);
        MacroRow row;
        row.mButton = Require<JuceKelvoraLib::Button>(this, "Macro Container " + number, false, "mButton", __LINE__);
        // The two knobs are looked up under the row's own button, while the macro view and the
        // envelope editor are searched at any depth below the panel.
        row.mMinSlider = Require<JuceKelvoraLib::ISlider>(row.mButton, "Macro Min " + number + " Knob", false,
                                                          "mMinSlider", __LINE__);
        row.mMaxSlider = Require<JuceKelvoraLib::ISlider>(row.mButton, "Macro Max " + number + " Knob", false,
                                                          "mMaxSlider", __LINE__);
        row.mMacroViewSlider = Require<JuceKelvoraLib::ISlider>(this, "Macro Envelope " + number + " Macro View",
                                                                true, "mMacroViewSlider", __LINE__);
        row.mMacroEnv = Require<JuceKelvoraLib::BasicMultiPointEnvelopEditor>(
            this, "Macro Envelope " + number + " Editor", true, "mMacroEnv", __LINE__);
        // Only a complete row is kept and listened to: one left half-found would never be
        // left again, and its button would call a freed panel.
        row.mButton->AddListener(this);
        mRows.push_back(row);
    }
}

void MacroContentPanel::FindMacroControls(SmartComponent& root)
{
    // Searched from the root, as these controls need not be below this panel.
    SmartComponent* parent = root.FindChild("macroPanel", true);
    if (parent == nullptr)
        Fail("parent", __LINE__);
    mMacroSlider = Require<JuceKelvoraLib::ISlider>(parent, "Macro Selector Knob", true, "mMacroSlider", __LINE__);
    mMacroName =
        Require<JuceKelvoraLib::TextBoxControlled>(parent, "Macro Selector Name", true, "mMacroName", __LINE__);
}

// These sliders are optional, and one that is missing is skipped instead of raised. Other methods
// use a position in the lists as the macro's index, which holds only while the numbers found run
// from 1 without a gap.
void MacroContentPanel::FindMacroSliders(SmartComponent& root)
{
    mMacroBottomSliders.clear();
    mMacroInfoSliders.clear();
    // Slot 0 sets how many numbers are tried, whichever part is being edited.
    const size_t macros = mMappingMgr->GetSlot(0).mMacroParamIds.size();
    for (size_t i = 1; i <= macros; ++i)
    {
        const std::string number = std::to_string(i);
        if (auto* bottom = dynamic_cast<JuceKelvoraLib::ISlider*>(
                root.FindOptionalChild("Toolbar_Macros " + number + " Slider", true)))
            mMacroBottomSliders.push_back(bottom);
        if (auto* info =
                dynamic_cast<JuceKelvoraLib::ISlider*>(root.FindOptionalChild("Info Macro " + number + " Knob", true)))
            mMacroInfoSliders.push_back(info);
    }
    // An editor with none of these sliders passes. Otherwise the two lists must pair up: 8 and 8
    // pass, 8 and 0 raise.
    const bool any = !mMacroBottomSliders.empty() || !mMacroInfoSliders.empty();
    if (any && mMacroBottomSliders.size() != mMacroInfoSliders.size())
        Fail("mMacroBottomSliders and mMacroInfoSliders", __LINE__);
}

// Showing rebuilds the rows from the manager's present state. Hiding ends mapping mode and clears
// the selected target, so neither outlasts the visible panel.
void MacroContentPanel::NotifyShowingChanged(bool showing)
{
    SmartComponent::NotifyShowingChanged(showing);
    if (mMappingMgr == nullptr)
        return;
    JuceKelvoraLib::GuardGui(*this, "NotifyShowingChanged", [&] {
        if (showing)
        {
            RefreshRows();
            return;
        }
        mMappingMgr->SetMappingModeParam(false);
        mMappingMgr->SetSelectedParamId(-1);
        mMappingMgr->NotifyMacroAssignedParamIdChanged(-1, false);
    });
}

// Reached through the two slots registered in the constructor. Both directions clear the selected
// target, so entering the mode starts with none chosen. The refresh comes last so that the rows
// show the new state.
void MacroContentPanel::SetAssignMode(bool on)
{
    if (mMappingMgr == nullptr)
        return;
    JuceKelvoraLib::GuardGui(*this, on ? "EnterAssignMode" : "QuitAssignMode", [&] {
        mMappingMgr->SetMappingModeParam(on);
        mMappingMgr->SetSelectedParamId(-1);
        mMappingMgr->NotifyMacroAssignedParamIdChanged(-1, false);
        RefreshRows();
    });
}

// The names must stay in step with those registered in the constructor. Only OpenEditViewPanel
// uses the value, and an unknown name is logged, not raised.
void MacroContentPanel::EmitPanelSignal(const std::string& name, int value)
{
    if (name == "OpenMacroPanel")
        mOpenMacroPanel();
    else if (name == "CloseMacroPanel")
        mCloseMacroPanel();
    else if (name == "OpenEditViewPanel")
        mOpenEditViewPanel(value);
    else
        CLog::Instance()->Log("gui", CLog::kError, "[MacroContentPanel] no signal ", name, " on ",
                              getName().toStdString());
}

void MacroContentPanel::ShowMessage(const std::string& text)
{
    // Without a message manager the text is dropped silently.
    if (mShared != nullptr && mShared->mMessageManager != nullptr)
        mShared->mMessageManager->ShowTimedMessage(text, kMessageMs);
}
} // namespace WrapperLib

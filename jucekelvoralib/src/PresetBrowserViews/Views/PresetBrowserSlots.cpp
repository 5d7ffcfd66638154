// The browser panel's slots: the layout's signals turned into the controller's calls.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowser.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

// Binds slot names to the panel's methods through one guarded wrapper and holds those methods. The
// favorite, recent, user, home and explore methods close the filter panels first, and a false
// answer ends them before the controller changes anything. Clearing and searching share one order:
// the query or filters change, the controller refilters, then the panel touches its list. Where
// members are needed after such a call, a SafePointer taken beforehand tells whether the panel
// still exists.
void PresetBrowser::RegisterSlots()
{
    // Every slot is a callback boundary: what it throws is logged and goes no further.
    const auto guarded = [this](const char* name, auto body) {
        // The stored slot outlives this call, so body and name are copied into it. The name is a
        // bare pointer, so it must outlive the slot too, as the string literals passed below do.
        return [this, name, body](auto&&... args) { GuardGui(*this, name, [&] { body(args...); }); };
    };
    const auto plain = [&](const char* name, void (PresetBrowser::*method)()) {
        RegisterSlot(name, e_void_void, SlotOf<e_void_void>(guarded(name, [this, method] { (this->*method)(); })));
    };
    const auto withInt = [&](const char* name, void (PresetBrowser::*method)(int)) {
        RegisterSlot(name, e_void_int,
                     SlotOf<e_void_int>(guarded(name, [this, method](int value) { (this->*method)(value); })));
    };
    // The signal also carries a text, which is dropped: the index alone picks the entry.
    RegisterSlot("SetSelectedPreset", e_void_string_int,
                 SlotOf<e_void_string_int>(guarded("SetSelectedPreset", [this](const std::string&, int index) {
                     SetSelectedPreset(index);
                 })));
    plain("ClearAllFilters", &PresetBrowser::ClearAllFilters);
    plain("UpdateSearchBar", &PresetBrowser::UpdateSearchBar);
    plain("UpdateResultListToCurrentPreset", &PresetBrowser::UpdateResultListToCurrentPreset);
    RegisterSlot("SelectPackInBrowser", e_void_string,
                 SlotOf<e_void_string>(guarded("SelectPackInBrowser", [this](const std::string& bank) {
                     SelectPackInBrowser(bank);
                 })));
    plain("ScrollToCurrentPresetOnResultList", &PresetBrowser::ScrollToCurrentPreset);
    withInt("SetRandomPresetMode", &PresetBrowser::SetRandomPresetMode);
    RegisterSlot("SwitchToFilterModePreset", e_void_void, SlotOf<e_void_void>(guarded("SwitchToFilterModePreset", [this] {
                     Controller().UpdateHardwareDisplay();
                 })));
    plain("SetFavoriteMode", &PresetBrowser::SetFavoriteMode);
    plain("SetRecentlyPlayedMode", &PresetBrowser::SetRecentlyPlayedMode);
    plain("SetUserPresetsMode", &PresetBrowser::SetUserPresetsMode);
    plain("SetHomeMode", &PresetBrowser::SetHomeMode);
    plain("SetExploreMode", &PresetBrowser::SetExploreMode);
    withInt("SetMyBanksMode", &PresetBrowser::SetMyBanksMode);
    plain("SelectHoveredFilter", &PresetBrowser::SelectHoveredFilter);
}

void PresetBrowser::SetSelectedPreset(int index)
{
    PresetBrowserController& controller = Controller();
    controller.UpdateHardwareDisplay();
    controller.LoadEntry(index);
}

void PresetBrowser::ClearAllFilters()
{
    PresetBrowserController& controller = Controller();
    controller.UpdateHardwareDisplay();
    // Taken before the reset: if the panel is deleted while the filters reset, the pointer turns
    // null and the member call below is skipped.
    juce::Component::SafePointer<juce::Component> self(this);
    controller.ResetFilters(true);
    if (self != nullptr)
        ScrollResultListToTop();
}

void PresetBrowser::UpdateSearchBar()
{
    PresetBrowserController& controller = Controller();
    const std::string text = SearchText();
    // The text has to be in the query before Refilter runs, or the list would be filtered by the
    // previous search.
    controller.Query().SetSearchText(text);
    mManager.IncrementStatistic("Filter Search", text);
    juce::Component::SafePointer<juce::Component> self(this);
    controller.Refilter(true, true);
    // -1 stands for no row: after a refilter the old row number could belong to another preset.
    if (self != nullptr && mList != nullptr)
        mList->SetHighlightedRow(-1);
}

void PresetBrowser::UpdateResultListToCurrentPreset()
{
    if (mNotifying)
        return;
    SelectCurrentPreset();
    mNewPresetToDisplay.Emit(*this, std::string(), 0);
}

void PresetBrowser::ClearResultModes()
{
    // The controller is asked first, so its modes are cleared even without a header. The columns
    // are reset only when it answers true.
    if (Controller().ClearResultModes() && mHeader != nullptr)
        ClearSelections(*mHeader, 0);
}

void PresetBrowser::SelectPackInBrowser(const std::string& bank)
{
    PresetBrowserController& controller = Controller();
    controller.UpdateHardwareDisplay();
    SmartFilledController& packs = *controller.Categories().GetFilterControllers()[0];
    // Without a component the modes, filters and panels stay as they are.
    if (packs.mComponent == nullptr)
        return;
    ClearResultModes();
    controller.ResetFilters(false);
    if (!CloseFilterPanels())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    packs.SelectValue(bank, false, true);
    // An empty bank emits 0 and ends here; a bank such as "Strings" emits 1 and goes on to its
    // name and image. A false Emit also ends the method, before the panel is used again.
    if (self == nullptr || !mShowHideBanksPanel.Emit(*this, bank.empty() ? 0 : 1) || bank.empty())
        return;
    if (!mSetBankName.Emit(*this, bank))
        return;
    mSetBankImage.Emit(*this, packs.GetValueImage(bank));
}

void PresetBrowser::ScrollToCurrentPreset()
{
    // A selected index of -1 selects nothing; SelectSingleIndex turns it into an empty selection.
    SelectSingleIndex(Controller().GetModel().mSelectedIndex, true);
}

void PresetBrowser::SetRandomPresetMode(int value)
{
    PresetBrowserController& controller = Controller();
    controller.Query().SetShuffle(value > 0);
    controller.Refilter(true, true);
}

void PresetBrowser::SetFavoriteMode()
{
    if (CloseFilterPanels())
        Controller().ShowLikedSounds();
}

void PresetBrowser::SetRecentlyPlayedMode()
{
    if (CloseFilterPanels())
        Controller().ShowRecentlyPlayed();
}

void PresetBrowser::SetUserPresetsMode()
{
    if (!CloseFilterPanels())
        return;
    PresetBrowserController& controller = Controller();
    controller.ResetFilters(false);
    // This is the controller's own method, not the panel's, so the header's columns are not reset
    // here.
    controller.ClearResultModes(false);
    controller.ShowMyPresets();
}

void PresetBrowser::SetHomeMode()
{
    if (!CloseFilterPanels())
        return;
    ClearResultModes();
    Controller().ResetFilters(true);
}

void PresetBrowser::SetExploreMode()
{
    if (!CloseFilterPanels())
        return;
    if (mHomePageButton != nullptr && mHomePageButton->GetToggleState())
        return;
    // Read before the modes are cleared, so that the clearing cannot change which branch runs
    // below.
    const bool myBanks = mMyBanksButton != nullptr && mMyBanksButton->GetToggleState();
    ClearResultModes();
    PresetBrowserController& controller = Controller();
    if (myBanks)
    {
        controller.ResetFilters(true);
        return;
    }
    ScrollResultListToTop();
    controller.Refilter(true, true);
}

void PresetBrowser::SetMyBanksMode(int value)
{
    PresetBrowserController& controller = Controller();
    controller.Query().SetMyBanksMode(value > 0);
    // The mode must be in the query before the filter lists are updated. No Refilter is called
    // from here.
    controller.UpdateSmartFilledControllers(false);
}

void PresetBrowser::SelectHoveredFilter()
{
    if (mHoveredFilter != nullptr && mHoverTitle != nullptr)
        mHoveredFilter->SelectValue(mHoverTitle->GetText(), false, true);
}
} // namespace JuceKelvoraLib

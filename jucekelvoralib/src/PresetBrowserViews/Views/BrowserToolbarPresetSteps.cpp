// The toolbar's slots, its clicks, previous and next with the coalesced reload, the preset
// list and the preset-info menu.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetListMenu.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <array>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Positions in the array of five switches that Step reads from the controller. The first two each
// hold back one direction, the other two hold back both.
constexpr size_t kNextHeld = 0;
constexpr size_t kPreviousHeld = 1;
constexpr size_t kFirstPartSelection = 2;
constexpr size_t kSecondPartSelection = 3;

// Ids given to the preset-info menu and compared again in its result callback. An id that matches
// none of them falls through each branch there and does nothing.
enum EInfoItem
{
    kInfoSave = 1,
    kInfoSaveAs = 2,
    kInfoDelete = 5,
    kInfoAddToPlaylist = 6,
};
} // namespace

void BrowserToolbarPreset::RegisterSlots()
{
    // Every slot is a callback boundary: what it throws is logged and goes no further.
    const auto guarded = [this](const char* name, auto body) {
        // The slot keeps its own copy of body but holds name as a bare pointer, so pass a string
        // literal or something that lives as long as the slot. The arguments are handed on by
        // reference during the call.
        return [this, name, body](auto&&... args) { GuardGui(*this, name, [&] { body(args...); }); };
    };
    // Shorthand for slots without arguments; the name serves both as the registered key and as the
    // label handed to GuardGui.
    const auto plain = [&](const char* name, auto body) {
        RegisterSlot(name, e_void_void, SlotOf<e_void_void>(guarded(name, body)));
    };
    // The int acts as a flag: 1 or more enables the audio settings, 0 and negative values disable
    // them.
    RegisterSlot("SetAudioSettingsEnabled", e_void_int,
                 SlotOf<e_void_int>(guarded("SetAudioSettingsEnabled",
                                            [this](int value) { mAudioSettingsEnabled = value > 0; })));
    RegisterSlot("GetNext", e_void_double,
                 SlotOf<e_void_double>(guarded("GetNext", [this](double value) { GetNext(value); })));
    RegisterSlot("GetPrevious", e_void_double,
                 SlotOf<e_void_double>(guarded("GetPrevious", [this](double value) { GetPrevious(value); })));
    plain("ResultListChanged", [] {});
    RegisterSlot("NewPresetToLoad", e_void_string_int,
                 SlotOf<e_void_string_int>(guarded("NewPresetToLoad", [this](const std::string& path, int part) {
                     NewPresetToLoad(path, part);
                 })));
    RegisterSlot("ExportPack", e_void_string, SlotOf<e_void_string>(guarded("ExportPack", [this](const std::string& bank) {
                     onExportPack(bank);
                 })));
    plain("Save", [this] { SavePreset(false, 0); });
    plain("SaveAs", [this] { SavePreset(true, 0); });
    plain("ConvertSingleToMulti", [this] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(true); });
    plain("ConvertSingleToMultiWithoutDuplicatingChild",
          [this] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(false); });
    plain("ConvertMultiToSingle", [this] { mPresetManager.ConvertCurrentEditedPresetFromMultiToSingle(); });
    plain("PresetInfoMenuClicked", [this] { ShowPresetInfoMenu(); });
}

// Signal entry for stepping forward. Passing true for fromSlot turns on the switch, MIDI learn and
// value tests in Step, which the toolbar's own button clicks skip.
void BrowserToolbarPreset::GetNext(double value)
{
    Step(true, value, true);
}

void BrowserToolbarPreset::GetPrevious(double value)
{
    Step(false, value, true);
}

// Shared by the slots and the buttons, so both directions pass the same gates: first the
// slot-specific tests, then the save popup, then the blocked test. Only after those does the
// controller's selection move and a delayed reload get scheduled.
void BrowserToolbarPreset::Step(bool next, double value, bool fromSlot)
{
    PresetBrowserController& controller = Controller();
    if (fromSlot)
    {
        const std::array<bool, 5>& switches = controller.GetNavigationSwitches();
        // A step forward looks at index 0 and a step back at index 1, while index 2 or 3 stops
        // either one. With only index 1 set, for instance, next still works and previous returns
        // here.
        if (switches[next ? kNextHeld : kPreviousHeld] || switches[kFirstPartSelection] ||
            switches[kSecondPartSelection])
            return;
        // Written as a negated comparison so that NaN is refused together with 0 and negative
        // values; a test for value <= 0.0 would let NaN through.
        if (mPresetManager.IsMidiLearnModeOn() || !(value > 0.0))
            return;
    }
    // While the save popup is on screen neither buttons nor slots may change the preset under it.
    // The null test has to come first because the popup may not exist.
    if (mSavePopupAlive != nullptr && mSavePopupAlive->isVisible())
        return;
    CSingleton<CLog>::Instance()->Log("preset", CLog::kNotice, LOG_SOURCE,
                                      next ? " Load Next Preset - val:" : " Load Previous Preset - val:", value);
    if (next ? IsNextBlocked() : IsPreviousBlocked())
        return;
    // Changing the selection runs controller code that may end up deleting this toolbar. The weak
    // pointer shows that, and it is tested before any member is used again. A negative row means
    // nothing was selected, so no reload follows.
    juce::Component::SafePointer<juce::Component> self(this);
    const int32_t row = next ? controller.SelectNextPreset() : controller.SelectPreviousPreset();
    if (self != nullptr && row >= 0)
        ScheduleReload();
}

// Collects quick steps into one load. Each call stores the newest path and restarts the delay, so
// three presses closer together than kReloadDelayMs load only the third preset. The model's
// current id and path must be set before the call, because both are read from it here.
void BrowserToolbarPreset::ScheduleReload()
{
    PresetBrowserController& controller = Controller();
    const PresetBrowserModel& model = controller.GetModel();
    // Kept as a copy, so the timer loads the path of the latest call even if the model changes
    // during the delay.
    mPendingPresetPath = model.mCurrentPresetPath;
    const PresetDataId& selected = model.mCurrentPresetId;
    CSingleton<CLog>::Instance()->Log("preset", CLog::kNotice, LOG_SOURCE, " PreviousNextReloadTimer Selected : ",
                                      selected.mPack, ",", selected.mName);
    // The name changes at once, ahead of the load, so the user can follow the steps while the
    // timer is still waiting.
    SetPresetButtonText(selected.mName);
    stopTimer(kReloadTimer);
    startTimer(kReloadTimer, kReloadDelayMs);
}

void BrowserToolbarPreset::timerCallback(int timerId)
{
    // Ids above zero have no work here, and returning before stopTimer leaves such a timer
    // running.
    if (timerId > 0)
        return;
    // JUCE timers repeat until stopped. Stopping before the load makes this a single shot, even
    // when the load throws.
    stopTimer(timerId);
    GuardGui(*this, "timerCallback", [&] { Controller().LoadPresetFile(0, mPendingPresetPath, true); });
}

// Decides which part receives the preset. Part 0 on a toolbar that belongs to a part means that
// part: with mPartIndex 2, part 0 loads into 2, while part 1 is passed through as 1. On the
// toolbar with index 0 the part number is used unchanged.
void BrowserToolbarPreset::NewPresetToLoad(const std::string& path, int part)
{
    PresetBrowserController& controller = Controller();
    if (part == 0 && mPartIndex != 0)
    {
        // Only the redirected case drops an empty path; the direct call at the end passes it to
        // the controller as it is.
        if (path.empty())
            return;
        CSingleton<CLog>::Instance()->Log("preset", CLog::kNotice, LOG_SOURCE,
                                          " The part toolbar passes the preset on to its part ", mPartIndex, ": ",
                                          path);
        controller.LoadPresetFile(static_cast<int32_t>(mPartIndex), path, true);
        return;
    }
    controller.LoadPresetFile(part, path, true);
}

void BrowserToolbarPreset::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        // Needed before the comparisons: a null component would equal a button member that is null
        // too, and the settings branch would then dereference it.
        if (component == nullptr)
            return;
        if (component == mSettingsButton)
        {
            // The menu opens on the click that leaves the button switched on; the click that
            // switches it off opens nothing.
            if (mSettingsButton->GetToggleState())
                ShowSettingsMenu();
        }
        else if (component == mNextButton)
            Step(true, 1.0, false);
        else if (component == mPreviousButton)
            Step(false, 1.0, false);
        else if (component == mPresetButton)
            OpenPresetList();
    });
}

// Prepares the list menu and shows it without blocking. The button is switched on here and
// switched off again in OnPresetListChosen, so the menu's callback has to run for the button to
// come back up.
void BrowserToolbarPreset::OpenPresetList()
{
    if (mPresetButton == nullptr)
        return;
    PresetBrowserController& controller = Controller();
    if (mPresetMenu == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, LOG_SOURCE,
                                          " PresetPopupMenu is a placeholder: ", mPresetButton->getName().toStdString());
        return;
    }
    mPresetMenu->SetAnchor(mPresetButton);
    mPresetMenu->SetMinimumWidth(mPresetButton->getWidth());
    mPresetMenu->SetCurrentId(controller.GetModel().mCurrentPresetId);
    mPresetButton->SetToggleState(true);
    // The menu may answer after the toolbar is gone, so the callback holds a weak pointer instead
    // of this and tests it first.
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mPresetMenu->ShowAsync(1, true, [self](int id) {
        if (self == nullptr)
            return;
        GuardGui(*self, "OpenPresetList", [&] { self->OnPresetListChosen(id); });
    });
}

void BrowserToolbarPreset::OnPresetListChosen(int id)
{
    // Comes before the id is tested, so closing the list without a choice (id 0 or less) releases
    // the button as well.
    if (mPresetButton != nullptr)
        mPresetButton->SetToggleState(false);
    if (id <= 0 || mPresetMenu == nullptr)
        return;
    PresetBrowserController& controller = Controller();
    // The choice and the run limits are read before the filters are touched, so the steps below do
    // not depend on the menu again.
    const PresetDataId chosen = mPresetMenu->GetCurrentId();
    const int first = mPresetMenu->GetSecondRunFirstId();
    const int count = mPresetMenu->GetSecondRunCount();
    juce::Component::SafePointer<juce::Component> self(this);
    // The id tells which run of the menu was used. With first 101 and count 10, ids 1 to 100 leave
    // the filters alone, 101 to 110 reset them, and 111 upwards reset them and then keep just the
    // type of the chosen preset.
    if (id >= first + count)
    {
        controller.ResetFilters(false);
        FilterTypesController& types = controller.Categories().GetTypesController();
        types.mSelectedValues = {chosen.mType};
        types.UpdateComponent();
        controller.UpdateResultList();
        controller.Refilter(true, true);
    }
    else if (id >= first)
        controller.ResetFilters(true);
    // The filter updates above may have deleted the toolbar, and both ShowError and ScheduleReload
    // need it.
    if (self == nullptr)
        return;
    const std::string path = controller.FindPresetFilePath(chosen, true);
    // A pick that names no file would reload the old preset over the user's edits.
    if (chosen.mInstrumentIndex == 0 || path.empty())
    {
        ShowError("The preset can't be found.");
        return;
    }
    // Id and path must be in the model before ScheduleReload, which reads them from there. The
    // index becomes -1 because the earlier row need not belong to this pick.
    PresetBrowserModel& model = controller.GetModel();
    model.mCurrentPresetId = chosen;
    model.mCurrentPresetPath = path;
    model.mSelectedIndex = -1;
    ScheduleReload();
}

void BrowserToolbarPreset::ShowPresetInfoMenu()
{
    Controller();
    const IPresetManager::SPresetState& edited = mPresetManager.GetEditedPreset();
    const PresetDataId& id = edited.mPreset.mId;
    // A factory preset counts as savable in sound design mode or when it is a playlist preset.
    // Otherwise its menu has neither Save nor Delete, and Save As is still offered.
    const bool savable = mPresetManager.GetSoundDesignMode() || !id.mFactory || id.mPlaylistPreset != 0;
    std::vector<SMenuItem> items;
    if (savable)
        items.emplace_back(kInfoSave, "Save");
    items.emplace_back(kInfoSaveAs, "Save As");
    if (savable && !id.mTransientFlag2)
        items.emplace_back(kInfoDelete, "Delete Preset");
    if (OffersAddToPlaylist())
        items.emplace_back(kInfoAddToPlaylist, "Add Preset To Playlist");
    // Created on first use and kept in the member, so it outlives this function while the menu is
    // open.
    if (mMenuPresenter == nullptr)
        mMenuPresenter = AsyncMenuPresenter();
    SMenuOptions options;
    options.mAtMousePosition = true;
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mMenuPresenter->Show(
        *this, items,
        [self](int chosen) {
            if (self == nullptr)
                return;
            GuardGui(*self, "PresetInfoMenuClicked", [&] {
                // Save and Delete are sent out as signals for connected code to act on, whereas
                // Save As and the playlist entry are handled by the toolbar itself.
                if (chosen == kInfoSave)
                    self->mSave.Emit(*self, 1);
                else if (chosen == kInfoSaveAs)
                    self->SavePreset(true, 0);
                else if (chosen == kInfoDelete)
                    self->mDeletePreset.Emit(*self);
                else if (chosen == kInfoAddToPlaylist)
                    self->AddCurrentPresetToPlaylist();
            });
        },
        options);
}
} // namespace JuceKelvoraLib

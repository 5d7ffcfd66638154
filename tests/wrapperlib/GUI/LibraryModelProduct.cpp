// The instances and the user's operations the stateful library test drives.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/Resources.h"

#include "LibraryModelFaults.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"
#include "jucekelvoralib/src/dialogs/ProjectSavePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "tests/support/FirstStartSeed.h"
#include "tests/support/RecordingMenuPresenter.h"
#include "tests/support/UnremovableFolder.h"

#include "jucekelvoralib/src/MidiList/KelvoraToolbarMidiConfig.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
// Drives real plug-in instances through a user's operations: it starts and stops them, clicks
// rows, fills in popups and changes files while no instance runs. mController and mView stand for
// the current instance, and nearly all operations reach the browser, the editor and the playlists
// through them, so StartInstance must have succeeded first. An operation typically finds its
// target, acts through the view or its controller, and calls WaitUntilSettled before it answers.
// That answer tells whether the operation took effect as far as it can see; comparing the whole
// state is left to the checks on the observed state.
const char* const LibraryModelProduct::kKnobName = "Cutoff";

namespace
{
// Each click of the list far from the last one: no two steps' clicks make a double click.
std::chrono::steady_clock::time_point NextClickTime()
{
    // Static, so the time runs on across restarts: a click in a new instance is still ten seconds
    // later than the last click in the old one.
    static std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    now += std::chrono::seconds(10);
    return now;
}

// A playlist entry's copy can carry the same name, pack and factory flag as the library's preset;
// the test for 0 keeps it from being taken for that preset.
bool SameId(const JuceKelvoraLib::PresetDataId& id, const SPresetName& preset)
{
    return id.mName == preset.mName && id.mPack == preset.mPack && id.mFactory == preset.mFactory &&
           id.mPlaylistPreset == 0;
}
} // namespace

// Builds a single left click that has not been dragged, with press position and press time equal
// to the current ones. The same event form serves for the press and the release.
juce::MouseEvent LeftClickAt(juce::Component& component, juce::Point<float> at, juce::ModifierKeys keys)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            keys.withFlags(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, at, now, 1, false);
}

// The instances go before the base class takes down what they were started with.
void LibraryModelProduct::TearDown()
{
    CloseInstanceBeside();
    StopInstance();
    ProductEditorHostTest::TearDown();
}

// Needs a running instance: unlike List, Toolbar and Popup, this does not check mController for
// null, and Browser, Playlists and Projects build on it.
JuceKelvoraLib::IPresetManager& LibraryModelProduct::Manager()
{
    return *mController->GetPresetManager();
}

JuceKelvoraLib::PresetBrowserController& LibraryModelProduct::Browser()
{
    return JuceKelvoraLib::BrowserControllerOf(Manager());
}

// The list is not found by a name of its own but as the component attached to the viewport. The
// answer is null when no instance runs, no editor is open or the viewport holds something else, so
// callers must test it.
JuceKelvoraLib::PresetBrowserResultList* LibraryModelProduct::List()
{
    auto* builder = mController != nullptr ? mController->GetEditor().GetUIBuilder(0) : nullptr;
    auto* box = builder != nullptr
                    ? dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(builder->FindComponent("PRL Viewport"))
                    : nullptr;
    return box != nullptr ? dynamic_cast<JuceKelvoraLib::PresetBrowserResultList*>(box->GetAttachedComponent())
                          : nullptr;
}

JuceKelvoraLib::BrowserToolbarPreset* LibraryModelProduct::Toolbar()
{
    auto* builder = mController != nullptr ? mController->GetEditor().GetUIBuilder(0) : nullptr;
    return builder != nullptr ? dynamic_cast<JuceKelvoraLib::BrowserToolbarPreset*>(builder->FindComponent("PresetToolbar"))
                              : nullptr;
}

JuceKelvoraLib::PlaylistController& LibraryModelProduct::Playlists()
{
    return *Browser().GetPlaylistControllerObject();
}

JuceKelvoraLib::ProjectController& LibraryModelProduct::Projects()
{
    return Browser().GetProjectController();
}

JuceKelvoraLib::MidiConfigManager& LibraryModelProduct::MidiConfigs()
{
    return mController->GetMidiAssignmentManager();
}

// Pumps messages until no update runs or waits, the first lists are in and the playlists, where
// there are any, have been imported at least once. A last pump then delivers what these steps
// queued. The answer is false when the wait runs out. Operations call this before they look at a
// result, since lists read earlier could still show the old state.
bool LibraryModelProduct::WaitUntilSettled()
{
    return TestWaits::PumpUntil([&] {
        JuceKelvoraLib::PresetBrowserController& browser = Browser();
        return !browser.UpdateTask().HasUpdateTask() && !browser.AreInitialListsPending() && !browser.UpdateTask().IsWaitingForUpdate() &&
               (browser.GetPlaylistControllerObject() == nullptr ||
                browser.GetPlaylistControllerObject()->GetImportCount() > 0);
    }) && TestWaits::PumpQueued();
}

// Opens the view, draws one frame and waits for the lists. The list's clock is replaced and its
// delayed click switched off after that, because the list must exist first. A missing list or
// toolbar makes the start fail here instead of in a later step.
bool LibraryModelProduct::OpenEditor()
{
    mView = mController->createView("editor");
    if (mView == nullptr || mController->GetEditor().GetUIBuilder(0) == nullptr || !TestWaits::PumpQueued())
        return false;
    // The editor's first frame, as a host shows it: the browser's lists follow it.
    if (auto* editor = dynamic_cast<juce::Component*>(mView))
        editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    if (!WaitUntilSettled())
        return false;
    if (JuceKelvoraLib::PresetBrowserResultList* list = List())
    {
        list->SetClock(NextClickTime);
        list->SetDelayedClick(false);
    }
    return List() != nullptr && Toolbar() != nullptr;
}

// Overwrites mController without stopping what it pointed to, so a caller must call StopInstance
// first or put the pointer aside as InSecondInstance does. The description files are located
// before initialize, and the host is connected before the editor opens.
bool LibraryModelProduct::StartInstance()
{
    mController = NewController();
    mController->LocateDescriptionFiles("Vexo V.so");
    if (mController->initialize(mContext.get()) != Steinberg::kResultOk)
        return false;
    ConnectHost();
    return OpenEditor();
}

// The editor closes first, and the browser's update is waited for while the controller still
// exists. Only then is the host's handler taken away and the controller terminated and released.
// With mController set to null, a second call returns at once, which lets TearDown follow any
// state.
void LibraryModelProduct::StopInstance()
{
    if (mController == nullptr)
        return;
    CloseEditor();
    TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask() && !Browser().UpdateTask().IsWaitingForUpdate(); });
    mController->setComponentHandler(nullptr);
    mController->setProcessing(false);
    mController->setActive(false);
    mController->terminate();
    mController->release();
    mController = nullptr;
}

// Nothing may run while the data folder is removed, so both instances are closed before it.
bool LibraryModelProduct::StartOnFreshLibrary()
{
    CloseInstanceBeside();
    StopInstance();
    namespace fs = std::filesystem;
    std::error_code error;
    // A run cut short may have left folders that let nothing go.
    ClearUnremovableFolders(DataFolder());
    fs::remove_all(mDir.File("xdg"), error);
    // The seed is written between the removal and the start, so that the new instance begins with
    // it in place.
    DemoHost::SeedNoFirstStartTour(Kelvora::UserDataFolder());
    return StartInstance();
}

// The data folder stays as it is: the new instance sees just what the old one had written to disk.
bool LibraryModelProduct::Restart()
{
    StopInstance();
    return StartInstance();
}

std::string LibraryModelProduct::MidiFilePath() const
{
    return Kelvora::UserDataFolder() + "/tmp/plugin.prefmidi.xml";
}

std::string LibraryModelProduct::MidiBesidePath() const
{
    return Kelvora::UserDataFolder() + "/tmp/plugin.prefmidi.recovered.xml";
}

bool LibraryModelProduct::SaveMidiConfig(const std::string& name)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* toolbar = builder != nullptr
                        ? dynamic_cast<JuceKelvoraLib::KelvoraToolbarMidiConfig*>(builder->FindComponent("MidiConfigToolbar"))
                        : nullptr;
    auto* editor = builder != nullptr
                       ? dynamic_cast<JuceKelvoraLib::TextBox*>(builder->FindComponent("Save MidiConfig Name Editor"))
                       : nullptr;
    if (toolbar == nullptr || editor == nullptr)
        return false;
    // The false stops the text box from announcing the change; the toolbar reads the name when it
    // saves.
    editor->mEditor.setText(name, false);
    const bool saved = toolbar->SaveCurrentConfigAs();
    // The first save beside a damaged user file says so, and the user closes the notice; any
    // other popup tells a failure, for the run to read.
    CloseBesideNotice();
    // The wait comes first in the expression, so it runs after a refused save as well.
    return WaitUntilSettled() && saved;
}

// Closes the popup only when its text begins with this notice's words. Any other popup stays open,
// where TakePopupText can still find it.
void LibraryModelProduct::CloseBesideNotice()
{
    JuceKelvoraLib::MessagePopup* popup = Popup();
    if (popup != nullptr && popup->isVisible() && popup->GetMessageText().rfind("The MIDI configuration file ", 0) == 0)
        popup->CloseComponent(std::string());
}

// Selecting the configuration first matters, since the toolbar deletes the current one and takes
// no name.
bool LibraryModelProduct::DeleteMidiConfig(const std::string& name)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* toolbar = builder != nullptr
                        ? dynamic_cast<JuceKelvoraLib::KelvoraToolbarMidiConfig*>(builder->FindComponent("MidiConfigToolbar"))
                        : nullptr;
    if (toolbar == nullptr)
        return false;
    // The configuration chosen from the toolbar's list, then deleted.
    mController->GetMidiAssignmentManager().SelectConfig(name);
    const bool deleted = toolbar->DeleteCurrentConfig();
    CloseBesideNotice();
    return WaitUntilSettled() && deleted;
}

// Puts the running instance aside, starts another on the same data folder, runs the operation in
// it and brings the first one back. During the operation all accessors, such as Browser and
// Toolbar, reach the second instance. A failed start skips the operation.
bool LibraryModelProduct::InSecondInstance(const std::function<bool()>& operation)
{
    auto* first = mController;
    Steinberg::IPlugView* firstView = mView;
    mView = nullptr;
    mController = nullptr;
    const bool done = StartInstance() && operation();
    // Runs after a failed start or operation too; otherwise the pointer to the second instance
    // would be lost when the first is put back.
    StopInstance();
    mController = first;
    mView = firstView;
    // The second instance's start connected the host to itself, so the first has to be connected
    // again.
    ConnectHost();
    return done;
}

bool LibraryModelProduct::SaveMidiConfigInSecondInstance(const std::string& name)
{
    const bool saved = InSecondInstance([&] { return SaveMidiConfig(name); });
    // This second wait is for the first instance, which is current again by now; the one inside
    // SaveMidiConfig settled the other.
    return WaitUntilSettled() && saved;
}

// The text replaces the file's whole content while no instance runs, so that no instance can write
// over it before the next start reads it.
bool LibraryModelProduct::DamageMidiFileAndRestart(const std::string& text)
{
    StopInstance();
    std::ofstream(MidiFilePath(), std::ios::binary | std::ios::trunc) << text;
    return StartInstance();
}

bool LibraryModelProduct::SaveAsInSecondInstance(const SPresetName& preset, float knob)
{
    const bool saved = InSecondInstance([&] { return SaveAs(preset, knob); });
    // The first instance's lists take the other's save in at its next update, as its poll
    // of the library's changes does: the filter panels' values, then the list.
    Browser().UpdateSmartFilledControllers(true);
    return WaitUntilSettled() && saved;
}

// The value is the normalized one, from 0 to 1. The pump lets the change arrive before a save
// reads it.
void LibraryModelProduct::SetKnob(float knob)
{
    mController->setParamNormalized(IdOf(kKnobName), knob);
    TestWaits::PumpQueued();
}

// Finds the library's own visible row for a preset and hands out its key and its path as stored;
// the path still has to go through ResolvePresetFilePath before the file is touched. Playlist
// copies are left out by their path: with the folder "/p/Lists", 8 characters long, the first 9
// characters are compared with "/p/Lists/".
bool LibraryModelProduct::FindRow(const SPresetName& preset, std::string& key, std::string& path)
{
    // Read on the product's own connection: a connection opened under an injected fault may
    // not open at all (its folder taking no file).
    JuceKelvoraLib::Database& database = Browser().GetModel().mDatabase;
    JuceKelvoraLib::Database::Rows rows;
    database.ExecuteRows("SELECT p.key_id, p.file_path FROM Preset_Id p JOIN Packs k ON p.pack = k.key_id "
                         "WHERE p.name = ? AND k.name = ? AND k.factory = ? AND p.hide_in_browser = 0 "
                         "AND substr(p.file_path, 1, ?) <> ?",
                         {preset.mName, preset.mPack, static_cast<int64_t>(preset.mFactory ? 1 : 0),
                          static_cast<int64_t>(Playlists().GetFolder().size() + 1), Playlists().GetFolder() + "/"},
                         rows);
    // No row and several rows both count as not found, so no operation acts on an arbitrary one of
    // two equal presets.
    if (rows.size() != 1 || !rows[0][0] || !rows[0][1])
        return false;
    key = *rows[0][0];
    path = *rows[0][1];
    return true;
}

// Gives the preset's index in the browser's result, which also serves as its row in the list. The
// -1 for a preset that is not shown may be passed on, as ClickListRow refuses negative rows.
int LibraryModelProduct::ListRowOf(const SPresetName& preset)
{
    const std::string copies = Playlists().GetFolder() + "/";
    const JuceKelvoraLib::ResultEntries& entries = Browser().GetModel().mEntries;
    JuceKelvoraLib::PresetBrowserEntry scratch;
    for (size_t row = 0; row < entries.size(); ++row)
    {
        const JuceKelvoraLib::PresetBrowserEntry& entry = entries.Read(row, scratch);
        if (SameId(entry.id, preset) && entry.filePath.rfind(copies, 0) != 0)
            return static_cast<int>(row);
    }
    return -1;
}

bool LibraryModelProduct::ClickListRow(int row, int x, juce::ModifierKeys keys)
{
    JuceKelvoraLib::PresetBrowserResultList* list = List();
    if (list == nullptr || row < 0)
        return false;
    // The click lands halfway down the row: a row that starts at 40 and is 20 high is clicked at
    // 60 minus 10, that is 50. The caller chooses x, as it decides which column is hit.
    const juce::Point<float> at(static_cast<float>(x),
                                static_cast<float>(list->GetRowY(row) + list->GetRowHeight() / 2));
    list->mouseDown(LeftClickAt(*list, at, keys));
    list->mouseUp(LeftClickAt(*list, at, keys));
    return true;
}

// The knob is set before the save so that the stored file holds the new value. The id starts as
// the loaded preset's, and the fields that would make the result a shipped preset, a playlist copy
// or a favourite are reset.
bool LibraryModelProduct::SaveAs(const SPresetName& preset, float knob)
{
    SetKnob(knob);
    JuceKelvoraLib::BrowserToolbarPreset* toolbar = Toolbar();
    if (toolbar == nullptr)
        return false;
    JuceKelvoraLib::PresetDataId id = Manager().GetEditedPreset().mPreset.mId;
    id.mName = preset.mName;
    id.mPack = preset.mPack;
    id.mFactory = false;
    id.mPlaylistPreset = 0;
    id.mFavorite = false;
    // What the save popup's OK hands over.
    toolbar->PopupSaveOk(id);
    return WaitUntilSettled();
}

bool LibraryModelProduct::Save(float knob)
{
    SetKnob(knob);
    JuceKelvoraLib::BrowserToolbarPreset* toolbar = Toolbar();
    if (toolbar == nullptr)
        return false;
    toolbar->SavePreset(false, 0);
    // Asked right after the save and before the wait: a popup means that the toolbar wanted an
    // answer instead of saving over the loaded preset, and the step counts as failed.
    const bool popup = toolbar->IsPopupShowing();
    return WaitUntilSettled() && !popup;
}

// Renames through the browser's update by the row's key, not through the info panel; EditInfo is
// the way through the panel.
bool LibraryModelProduct::Rename(const SPresetName& preset, const std::string& name)
{
    std::string key, path;
    if (!FindRow(preset, key, path))
        return false;
    JuceKelvoraLib::SPresetInfoEdits edits;
    edits.mName = name;
    // The info panel's heart shows the row's favourite and writes it back.
    const int row = ListRowOf(preset);
    JuceKelvoraLib::PresetBrowserResultList* list = List();
    // An update writes the favourite along with the name, so leaving it out would change more than
    // the name. A preset that is not in the list is written as no favourite.
    edits.mFavorite = list != nullptr && row >= 0 && static_cast<size_t>(row) < list->mRows.size() &&
                              list->mRows[static_cast<size_t>(row)].mFavorite
                          ? "1"
                          : "0";
    const bool renamed = Browser().updatePreset(edits, key, false, true, true);
    // The list is filtered again even after a refused rename, so that it shows what the database
    // holds.
    Browser().Refilter(true, true);
    return WaitUntilSettled() && renamed;
}

// Runs the operation while a second connection holds the database's write lock, and returns the
// operation's own answer. The operation's waits happen under the lock, so it must be one that can
// finish without a successful write.
bool LibraryModelProduct::WhileLocked(const std::function<bool()>& operation)
{
    JuceKelvoraLib::SDatabaseOptions options;
    options.mCheckIntegrity = false;
    JuceKelvoraLib::Database other(Browser().GetDatabaseFilePath(), options);
    bool done = false;
    {
        // What another instance's write holds: the connection opens transactions through
        // Transaction alone (it refuses a "BEGIN" run as a statement).
        JuceKelvoraLib::Database::Transaction held(other);
        if (!held.IsOpen())
        {
            ADD_FAILURE() << "the second connection did not get the write lock (" << held.GetBeginResult() << ")";
            return true;
        }
        // The product's writes give up after a short wait rather than their second: the lock
        // stays held throughout, so the answer is the same, four seconds sooner.
        JuceKelvoraLib::Database& own = Browser().GetModel().mDatabase;
        const unsigned timeout = own.GetBusyTimeout();
        own.SetBusyTimeout(20);
        done = operation();
        // The old timeout is put back before the block ends and the lock is released, so that
        // later writes wait as long as before.
        own.SetBusyTimeout(timeout);
    }
    // What the refusal left to refresh.
    Browser().Refilter(true, true);
    // Refreshing and settling come after the block, when the database can be written again.
    return WaitUntilSettled() && done;
}

bool LibraryModelProduct::RenameWhileLocked(const SPresetName& preset, const std::string& name)
{
    return WhileLocked([&] { return Rename(preset, name); });
}

// True means that the file is gone, so a delete refused because of the lock answers false. Row and
// path are looked up before the lock is taken.
bool LibraryModelProduct::DeleteWhileLocked(const SPresetName& preset)
{
    std::string key, path;
    if (!FindRow(preset, key, path))
        return false;
    const std::string file = Browser().ResolvePresetFilePath(path);
    return WhileLocked([&] {
        Browser().DeletePreset(key, path);
        return !std::filesystem::exists(file);
    });
}

JuceKelvoraLib::PresetInfoViewer* LibraryModelProduct::InfoViewer()
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    return builder != nullptr ? dynamic_cast<JuceKelvoraLib::PresetInfoViewer*>(builder->FindComponent("Preset Info"))
                              : nullptr;
}

// A plain click loads the first preset, and a click with the command key adds the second to the
// selection. The panel must then report a multiple selection; without that check the edit could
// reach one preset alone and still look applied.
bool LibraryModelProduct::EditDesignerOfTwo(const SPresetName& first, const SPresetName& second,
                                            const std::string& designer)
{
    JuceKelvoraLib::PresetInfoViewer* viewer = InfoViewer();
    if (viewer == nullptr || viewer->GetDesignerEditor() == nullptr || !Load(first) ||
        !ClickListRow(ListRowOf(second), 10, juce::ModifierKeys(juce::ModifierKeys::commandModifier)))
        return false;
    TestWaits::PumpQueued();
    if (!viewer->IsMultipleSelection())
        return false;
    viewer->GetDesignerEditor()->SetText(designer);
    const bool applied = viewer->ApplyChanges();
    return WaitUntilSettled() && applied;
}

bool LibraryModelProduct::MoveToBank(const SPresetName& preset, const std::string& bank)
{
    JuceKelvoraLib::PresetInfoViewer* viewer = InfoViewer();
    if (viewer == nullptr || viewer->GetBankSelector() == nullptr || !Load(preset))
        return false;
    // The panel is filled from the loaded preset before the bank is set; in the other order the
    // refresh could put the old bank back.
    viewer->UpdateInfo();
    viewer->GetBankSelector()->SetText(bank);
    const bool applied = viewer->ApplyChanges();
    return WaitUntilSettled() && applied;
}

// Changes the file while nothing runs, so that the next start has to notice it. The path is
// resolved first, because that needs the running browser.
bool LibraryModelProduct::RewriteBehindAndRestart(const SPresetName& preset, float knob)
{
    std::string key, path;
    if (!FindRow(preset, key, path))
        return false;
    path = Browser().ResolvePresetFilePath(path);
    StopInstance();
    JuceKelvoraLib::PresetData data;
    if (!JuceKelvoraLib::ReadPresetFile(path, data, false, false, false))
        return false;
    data.mValues[kKnobName] = knob;
    // A later modification time than the scan's record of the file.
    const auto written = std::filesystem::last_write_time(path) + std::chrono::seconds(5);
    if (!JuceKelvoraLib::WritePresetFile(path, data))
        return false;
    // Set after the write, since writing gives the file a time of its own. A file last changed at
    // 12:00:00 ends up at 12:00:05, however quickly the steps follow each other.
    std::filesystem::last_write_time(path, written);
    return StartInstance();
}

bool LibraryModelProduct::RemoveBehindAndRestart(const SPresetName& preset)
{
    std::string key, path;
    if (!FindRow(preset, key, path))
        return false;
    path = Browser().ResolvePresetFilePath(path);
    StopInstance();
    std::error_code error;
    // The removal answers false when there was no file, and then no instance is started.
    return std::filesystem::remove(path, error) && StartInstance();
}

// Whatever the change needs from the product, such as a path, must be taken before this call,
// because no instance exists while it runs. When the change reports a failure, no instance is
// started and mController stays null.
bool LibraryModelProduct::ChangeBehindAndRestart(const std::function<bool()>& change)
{
    StopInstance();
    return change() && StartInstance();
}

// Writes a preset into a folder outside the library and puts a directory link to it where the
// pack's folder belongs, so that the next start has to follow the link to find the preset.
bool LibraryModelProduct::LinkPackAndRestart(const std::string& pack, const std::string& name, float knob)
{
    namespace fs = std::filesystem;
    const fs::path bank = fs::path(Manager().GetRootFolder()) / "Vexo V" / "User" / pack;
    const fs::path elsewhere = fs::path(mDir.File("xdg")) / "Elsewhere" / pack;
    JuceKelvoraLib::PresetData data;
    // The default preset serves as a template, and its path comes from the browser, so it is read
    // before the instance stops.
    if (!JuceKelvoraLib::ReadPresetFile(Browser().GetDefaultPresetPath(), data, false, false, false))
        return false;
    StopInstance();
    data.mId.mName = name;
    data.mId.mPack = pack;
    data.mId.mFactory = false;
    // A new preset: the shipped one's heart (kept in its side file) is not its own.
    data.mId.mFavorite = false;
    data.mValues[kKnobName] = knob;
    std::error_code error;
    fs::create_directories(elsewhere, error);
    // Only the parent is created: a real folder at the bank's own path would leave no room for the
    // link.
    fs::create_directories(bank.parent_path(), error);
    if (!JuceKelvoraLib::WritePresetFile((elsewhere / name).string(), data))
        return false;
    // A bank linked before keeps its link when its presets were deleted since (a delete
    // removes files, never the bank's folder): the new preset goes where it points.
    if (fs::is_symlink(bank, error) && fs::read_symlink(bank, error) == elsewhere)
        return StartInstance();
    // Creating the link fails when something else already has the bank's path, and the step then
    // answers false without a start.
    fs::create_directory_symlink(elsewhere, bank, error);
    return !error && StartInstance();
}

bool LibraryModelProduct::ToggleHeart(const SPresetName& preset)
{
    JuceKelvoraLib::PresetBrowserResultList* list = List();
    const int row = ListRowOf(preset);
    // Half a row's height to the right of the column's left edge: with the column at 200 and rows
    // 20 high, the click is at 210.
    if (list == nullptr || row < 0 || !ClickListRow(row, list->GetFavoriteX() + list->GetRowHeight() / 2))
        return false;
    return WaitUntilSettled();
}

// Closes the message popup only if it is showing and contains the text, so the answer also proves
// that the expected message appeared. A different message stays open.
bool LibraryModelProduct::DismissPopupSaying(const std::string& text)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* popup = builder != nullptr ? dynamic_cast<JuceKelvoraLib::MessagePopup*>(builder->FindComponent("MessagePopup"))
                                     : nullptr;
    if (popup == nullptr || !popup->isVisible() || popup->GetMessageText().find(text) == std::string::npos)
        return false;
    // What its Ok does: the message asks nothing.
    popup->CloseComponent(std::string());
    return WaitUntilSettled();
}

// Success here means that the change was refused and the user was told so, not that the favourite
// changed. The popup is dismissed while the lock is still held.
bool LibraryModelProduct::FavoriteWhileLocked(const SPresetName& preset)
{
    return WhileLocked([&] { return ToggleHeart(preset) && DismissPopupSaying("could not be"); });
}

// Recreates the state of a delete that stopped halfway: the file "Bass" is renamed to
// ".Bass.deleting" in its own folder while its row stays in the database. The next start has to
// deal with both.
bool LibraryModelProduct::DeleteCutShortAndRestart(const SPresetName& preset)
{
    std::string key, path;
    if (!FindRow(preset, key, path))
        return false;
    const std::filesystem::path file = Browser().ResolvePresetFilePath(path);
    return ChangeBehindAndRestart([&] {
        std::error_code error;
        std::filesystem::rename(file, file.parent_path() / ("." + file.filename().string() + ".deleting"), error);
        return !error;
    });
}

// Expects the move to fail with a message while the preset's folder lets no file go. The guard
// object lives until the return, so the folder is in that state during the whole move.
bool LibraryModelProduct::MoveFromUnremovableBank(const SPresetName& preset, const std::string& bank)
{
    std::string key, path;
    if (!FindRow(preset, key, path))
        return false;
    CoreTest::UnremovableFolder folder(
        std::filesystem::path(Browser().ResolvePresetFilePath(path)).parent_path().string());
    // Where the folder cannot be put into that state, the step just loads the preset. MoveToBank
    // would have loaded it as well, so the loaded preset is the same in both cases.
    if (!folder.IsSet())
        return Load(preset);
    return MoveToBank(preset, bank) && DismissPopupSaying("could not be changed");
}

// Clicks the preset's row near its left edge and waits until the edited preset has its id. The
// click alone proves nothing, as the load may finish later.
bool LibraryModelProduct::Load(const SPresetName& preset)
{
    if (!ClickListRow(ListRowOf(preset), 10))
        return false;
    return TestWaits::PumpUntil([&] { return SameId(Manager().GetEditedPreset().mPreset.mId, preset); }) &&
           WaitUntilSettled();
}

bool LibraryModelProduct::Next(const SPresetName& expected)
{
    return Step(expected, &JuceKelvoraLib::BrowserToolbarPreset::GetNext);
}

bool LibraryModelProduct::Previous(const SPresetName& expected)
{
    return Step(expected, &JuceKelvoraLib::BrowserToolbarPreset::GetPrevious);
}

// The shared part of Next and Previous, which differ only in the toolbar method they pass.
bool LibraryModelProduct::Step(const SPresetName& expected, void (JuceKelvoraLib::BrowserToolbarPreset::*button)(double))
{
    JuceKelvoraLib::BrowserToolbarPreset* toolbar = Toolbar();
    if (toolbar == nullptr)
        return false;
    (toolbar->*button)(1.0);
    // Another preset loaded instead is for the checks to name.
    TestWaits::PumpUntil([&] { return SameId(Manager().GetEditedPreset().mPreset.mId, expected); });
    return WaitUntilSettled();
}

std::string LibraryModelProduct::DataFolder() const
{
    return mDir.File("xdg");
}

JuceKelvoraLib::MessagePopup* LibraryModelProduct::Popup()
{
    auto* builder = mController != nullptr ? mController->GetEditor().GetUIBuilder(0) : nullptr;
    return builder != nullptr ? dynamic_cast<JuceKelvoraLib::MessagePopup*>(builder->FindComponent("MessagePopup"))
                              : nullptr;
}

// An empty answer means that no popup was showing. To keep that clear, a popup without a message
// answers with its title, and one without either with a fixed text.
std::string LibraryModelProduct::TakePopupText()
{
    JuceKelvoraLib::MessagePopup* popup = Popup();
    if (popup == nullptr || !popup->isVisible())
        return {};
    // The text is copied before the popup is closed.
    const std::string text = popup->GetMessageText().empty() ? popup->GetTitleText() : popup->GetMessageText();
    // What its Ok does: the message asks nothing.
    popup->CloseComponent(std::string());
    WaitUntilSettled();
    return text.empty() ? "(a popup without a text)" : text;
}

void LibraryModelProduct::Click(JuceKelvoraLib::DeclarativeUI::SmartComponent& component, juce::ModifierKeys keys)
{
    const juce::Point<float> centre = component.getLocalBounds().getCentre().toFloat();
    // The press may already delete the component, for instance when it closes the popup the button
    // belongs to. The pointer then becomes null, and the release and the hover reset are skipped.
    juce::Component::SafePointer<juce::Component> alive(&component);
    // No real mouse is over the component, so the hover state is forced for the time of the click.
    component.SetForcedHover(true);
    component.mouseDown(LeftClickAt(component, centre, keys));
    if (alive != nullptr)
        component.mouseUp(LeftClickAt(component, centre, keys));
    if (alive != nullptr)
        component.SetForcedHover(false);
}

// Goes the user's whole way: the preset is loaded, Delete chosen from the menu and the question
// confirmed. The components are looked up before the menu opens, and the last test is that the
// file is gone from disk.
bool LibraryModelProduct::DeleteThroughPopup(const SPresetName& preset)
{
    std::string key, path;
    if (!FindRow(preset, key, path) || !Load(preset))
        return false;
    const std::string file = Browser().ResolvePresetFilePath(path);
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    JuceKelvoraLib::BrowserToolbarPreset* toolbar = Toolbar();
    auto* menuButton = builder != nullptr ? builder->FindComponent("Preset Info Menu") : nullptr;
    auto* ok = builder != nullptr ? builder->FindComponent("MessagePopup Buttons 1") : nullptr;
    JuceKelvoraLib::MessagePopup* popup = Popup();
    if (toolbar == nullptr || menuButton == nullptr || ok == nullptr || popup == nullptr)
        return false;
    // Records the menu's items instead of showing a menu, so that one can be chosen by its id
    // without waiting for a user.
    auto menu = std::make_shared<MenuTest::RecordingPresenter>();
    toolbar->SetMenuPresenter(menu);
    Click(*menuButton);
    int remove = -1;
    for (const JuceKelvoraLib::SMenuItem& item : menu->mItems)
        if (item.mText == "Delete Preset")
            remove = item.mId;
    if (remove == -1)
        return false;
    menu->Choose(remove);
    // Makes sure that the question is showing before its button is clicked; any other message
    // makes the step fail.
    if (!popup->isVisible() || popup->GetMessageText().find("Are you sure") == std::string::npos)
        return false;
    Confirming();
    Click(*ok);
    return WaitUntilSettled() && !std::filesystem::exists(file);
}

// Loads the preset and changes one text field through the info panel. Any field other than the
// name and the designer is taken as the comment.
bool LibraryModelProduct::EditInfo(const SPresetName& preset, EInfoField field, const std::string& text)
{
    JuceKelvoraLib::PresetInfoViewer* viewer = InfoViewer();
    if (viewer == nullptr || !Load(preset))
        return false;
    viewer->UpdateInfo();
    JuceKelvoraLib::TextBox* box = field == EInfoField::kName       ? viewer->GetNameEditor()
                                   : field == EInfoField::kDesigner ? viewer->GetDesignerEditor()
                                                                    : viewer->GetCommentEditor();
    // A disabled box means that this preset's field may not be edited, and the step answers false
    // without typing.
    if (box == nullptr || !box->mEditor.isEnabled())
        return false;
    // Typed as a user types it, then applied as the panel applies it.
    box->mEditor.setText({}, false);
    // Decoded first, so that each character is one key press: "é" is two bytes in UTF-8 but is
    // typed once. Key presses, unlike setText, take the text through the box's own handling of
    // input.
    const juce::String typed = juce::String::fromUTF8(text.c_str());
    for (int k = 0; k < typed.length(); ++k)
        box->mEditor.keyPressed(juce::KeyPress(0, juce::ModifierKeys(), typed[k]));
    Confirming();
    const bool applied = viewer->ApplyChanges();
    return WaitUntilSettled() && applied;
}

bool LibraryModelProduct::DeleteDatabaseAndRestart()
{
    const std::string database = Browser().GetDatabaseFilePath();
    return ChangeBehindAndRestart([&] {
        std::error_code error;
        // SQLite keeps its log, shared memory and rollback journal beside the database under these
        // suffixes; one left behind would not belong to the new database. A suffix that has no
        // file is no error, and the result depends on the main file alone.
        for (const char* end : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(database + end, error);
        return !std::filesystem::exists(database);
    });
}

bool LibraryModelProduct::DamageDatabaseAndRestart()
{
    const std::string database = Browser().GetDatabaseFilePath();
    return ChangeBehindAndRestart([&] {
        // Opened for reading and writing together, the file is neither emptied nor created: a
        // missing one fails, and all bytes after the first 512 stay as they were.
        std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
        if (!file)
            return false;
        // The header and the first page's start: no reader takes it for a database.
        const std::string garbage(512, '\x5a');
        file.seekp(0);
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        return static_cast<bool>(file);
    });
}

// Takes the folder a pack's link points to away for one whole start and brings it back for the
// next. The first start sees a link that leads nowhere. The second part runs only if the first one
// succeeded, as otherwise there may be nothing to rename back.
bool LibraryModelProduct::LinkedPackAwayForAStart(const std::string& pack)
{
    namespace fs = std::filesystem;
    const fs::path elsewhere = fs::path(mDir.File("xdg")) / "Elsewhere" / pack;
    const fs::path away = fs::path(mDir.File("xdg")) / "Elsewhere" / (pack + " away");
    std::error_code error;
    return ChangeBehindAndRestart([&] {
        fs::rename(elsewhere, away, error);
        return !error;
    }) && ChangeBehindAndRestart([&] {
        fs::rename(away, elsewhere, error);
        return !error;
    });
}

// The entry chosen from the panel's menu decides what happens to the name, so saving under a new
// name and renaming share this path. View and popup are checked before the menu is opened.
bool LibraryModelProduct::NameCurrentProject(int menuItem, const std::string& name)
{
    auto* view = dynamic_cast<JuceKelvoraLib::ProjectComponent*>(Projects().GetProjectComponent());
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* popup = builder != nullptr ? dynamic_cast<JuceKelvoraLib::ProjectSavePopup*>(
                                           builder->FindComponent(JuceKelvoraLib::ProjectComponent::kSavePopupName))
                                     : nullptr;
    if (view == nullptr || popup == nullptr)
        return false;
    // The panel's menu, the entry chosen, the name typed into the popup that opens and its Ok.
    auto menu = std::make_shared<MenuTest::RecordingPresenter>();
    view->SetMenuPresenter(menu);
    view->ShowProjectMenu();
    menu->Choose(menuItem);
    return AnswerNamePopup(name);
}

// Types into the name popup that an earlier step opened and presses its Ok. A popup that is not
// showing answers false, which is how a menu entry that opened nothing is noticed.
bool LibraryModelProduct::AnswerNamePopup(const std::string& name)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* popup = builder != nullptr ? dynamic_cast<JuceKelvoraLib::ProjectSavePopup*>(
                                           builder->FindComponent(JuceKelvoraLib::ProjectComponent::kSavePopupName))
                                     : nullptr;
    if (popup == nullptr)
        return false;
    JuceKelvoraLib::TextBox* box = popup->GetNameEditor();
    JuceKelvoraLib::Button* ok = popup->GetOkButton();
    if (!popup->isVisible() || box == nullptr || ok == nullptr)
        return false;
    // The name enters through the box's input filter, so what is stored can differ from what was
    // passed; the callers therefore compare the project's name afterwards.
    box->FilterInputText(name.data(), name.size());
    popup->onSmartComponentClicked(ok, LeftClickAt(*ok, ok->getLocalBounds().getCentre().toFloat(), {}));
    return WaitUntilSettled();
}

bool LibraryModelProduct::SaveProjectAs(const std::string& name)
{
    return NameCurrentProject(JuceKelvoraLib::ProjectComponent::kSaveAsItem, name) &&
           Projects().GetCurrentProjectName() == name;
}

// The old name must be gone from the list as well, which tells a rename from a copy. A project
// renamed to the name it already has therefore answers false.
bool LibraryModelProduct::RenameProject(const std::string& name)
{
    const std::string old = Projects().GetCurrentProjectName();
    if (!NameCurrentProject(JuceKelvoraLib::ProjectComponent::kRenameItem, name))
        return false;
    const std::vector<std::string> names = Projects().ListProjects();
    return Projects().GetCurrentProjectName() == name &&
           std::find(names.begin(), names.end(), old) == names.end();
}

// Exports a project and imports the file again. The original keeps its name, so the caller passes
// the name it expects the import to get. The folder is emptied first and then holds this export
// alone.
bool LibraryModelProduct::ExportAndImportProject(const std::string& name, const std::string& imported)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(DataFolder()) / "Exports";
    const std::string exported = (folder / (name + ".kplst")).string();
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    if (!Projects().ExportProject(name, exported, true) || !Projects().ImportProject(exported))
        return false;
    WaitUntilSettled();
    const std::vector<std::string> names = Projects().ListProjects();
    return std::find(names.begin(), names.end(), imported) != names.end();
}

bool LibraryModelProduct::DeleteProject(const std::string& name)
{
    auto* list = dynamic_cast<JuceKelvoraLib::ProjectList*>(Projects().GetProjectList());
    JuceKelvoraLib::MessagePopup* popup = Popup();
    if (list == nullptr || popup == nullptr)
        return false;
    // This opens a question instead of deleting at once; the project goes when the popup's first
    // button is clicked.
    list->DeleteProject(name, false);
    if (!popup->isVisible() || popup->GetButton(0) == nullptr)
        return false;
    // The popup's "Delete".
    Click(*popup->GetButton(0));
    WaitUntilSettled();
    const std::vector<std::string> names = Projects().ListProjects();
    return std::find(names.begin(), names.end(), name) == names.end();
}

// The first playlist is created only when there is none, so firstPlaylistName is otherwise unused.
// The playlist's index must exist by the time its size is read.
bool LibraryModelProduct::AddToPlaylist(const SPresetName& preset, size_t playlist,
                                        const std::string& firstPlaylistName)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    if (playlists.GetPlaylistCount() == 0 && !playlists.CreatePlaylist(firstPlaylistName, -1, false))
        return false;
    std::string key, path;
    JuceKelvoraLib::PresetData data;
    if (!FindRow(preset, key, path) ||
        !JuceKelvoraLib::ReadPresetFile(Browser().ResolvePresetFilePath(path), data, true, false, true))
        return false;
    const size_t before = playlists.GetPlaylist(static_cast<int32_t>(playlist)).mPresets.size();
    playlists.AddPresetsToPlaylist({data}, static_cast<int32_t>(playlist), -1);
    // One more entry than before is what counts, so adding a preset the playlist already holds is
    // expected to add a second entry.
    return WaitUntilSettled() &&
           playlists.GetPlaylist(static_cast<int32_t>(playlist)).mPresets.size() == before + 1;
}

namespace
{
// The list shows a playlist's header and then its entries: with the header in row 4, entry 2 is in
// row 4 + 1 + 2 = 7. A playlist without a header row gives -1. The upper end is not checked here
// but by LoadEntry.
int32_t EntryRow(const JuceKelvoraLib::PlaylistController& playlists, size_t playlist, size_t entry)
{
    const int32_t header = playlists.FindHeaderRow(playlists.GetPlaylist(static_cast<int32_t>(playlist)).mIdx);
    return header < 0 ? -1 : header + 1 + static_cast<int32_t>(entry);
}
} // namespace

bool LibraryModelProduct::LoadEntry(size_t playlist, size_t entry)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    const int32_t row = EntryRow(playlists, playlist, entry);
    if (row < 0 || row >= playlists.GetRowCount())
        return false;
    // Taken before the selection, to compare with the entry that is current afterwards.
    const std::string path = playlists.mRows[static_cast<size_t>(row)].mPreset.mFilePath;
    // What a click on the entry's row does.
    playlists.SelectPreset(row, false, false);
    // The wait ends as soon as any playlist entry is the edited preset, which may already be so
    // when another entry was loaded before. The comparison of paths at the end tells whether it is
    // the right one.
    return TestWaits::PumpUntil([&] { return Manager().GetEditedPreset().mPreset.mId.mPlaylistPreset != 0; }) &&
           WaitUntilSettled() && playlists.GetCurrentPreset().mFilePath == path;
}

// The project's name is compared at the end because a closed popup alone does not prove that the
// project was created.
bool LibraryModelProduct::NewProject(const std::string& name)
{
    auto* view = dynamic_cast<JuceKelvoraLib::ProjectComponent*>(Projects().GetProjectComponent());
    if (view == nullptr)
        return false;
    // The panel's New, the name typed into its popup; a modified project is not asked about.
    Projects().SetModified(false);
    view->NewProject();
    return AnswerNamePopup(name) && Projects().GetCurrentProjectName() == name;
}

bool LibraryModelProduct::SaveProject()
{
    auto* view = dynamic_cast<JuceKelvoraLib::ProjectComponent*>(Projects().GetProjectComponent());
    if (view == nullptr)
        return false;
    const std::string stored = Projects().GetProjectArchivePath(Projects().GetCurrentProjectName());
    // A project never stored before has no file time, so the smallest possible time stands in for
    // it and the first save counts as a change.
    const auto written = std::filesystem::exists(stored) ? std::filesystem::last_write_time(stored)
                                                         : std::filesystem::file_time_type::min();
    // The panel's Save.
    view->SaveProject();
    // A file that exists is not enough, as an earlier save may have left it; its time must also
    // differ from the one taken before.
    return WaitUntilSettled() && std::filesystem::exists(stored) &&
           std::filesystem::last_write_time(stored) != written;
}

bool LibraryModelProduct::LoadProject(const std::string& name)
{
    auto* list = dynamic_cast<JuceKelvoraLib::ProjectList*>(Projects().GetProjectList());
    if (list == nullptr)
        return false;
    // A click on the project's row in the list; a modified project is not asked about.
    Projects().SetModified(false);
    // The list gives null after its last row, which ends the search. A name that is not in the
    // list answers false, with the project's modified mark already cleared.
    for (size_t row = 0; list->GetProjectRow(row) != nullptr; ++row)
        if (list->GetProjectRow(row)->GetProjectName() == name)
        {
            list->ProjectListItemDraggedOrClicked(row, false);
            return WaitUntilSettled() && Projects().GetCurrentProjectName() == name;
        }
    return false;
}
} // namespace LibraryModel
#endif

// The product the stateful library test drives: instances of the plug-in with their editor
// on one temporary data folder, and the user's operations on the browser, the playlists and
// the projects as the editor's views call them. Each operation waits until what it started
// has run, and answers false when the product refused or could not finish it.
#pragma once

#include "LibraryModelSteps.h"
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/Midi/MidiConfig.h"
#include "jucekelvoralib/src/MidiList/MidiAssignmentResultList.h"

#include <functional>
#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace JuceKelvoraLib
{
class PlaylistComponent;
}

namespace LibraryModel
{
class InjectedFault;

// A preset as the operations name it.
struct SPresetName
{
    std::string mPack;
    std::string mName;
    bool mFactory = false;
};

// A press or release of the left button at the point of the component.
juce::MouseEvent LeftClickAt(juce::Component& component, juce::Point<float> at, juce::ModifierKeys keys);

class LibraryModelProduct : public ProductLayoutSupport::ProductEditorHostTest
{
public:
    // --- Instances.
    // The instance stopped, the user's data removed and a first start made on it.
    bool StartOnFreshLibrary();
    bool Restart();
    // A second instance on the same library, with its editor, while this one lives: it saves
    // a user preset, then closes.
    bool SaveAsInSecondInstance(const SPresetName& preset, float knob);
    // A second instance on the same library, with its editor, while this one lives: the
    // operation runs on it (what the operations reach is the second's meanwhile), then it
    // closes. False when it did not start or the operation answered false.
    bool InSecondInstance(const std::function<bool()>& operation);

    // --- What the operations reach.
    JuceKelvoraLib::IPresetManager& Manager();
    JuceKelvoraLib::PresetBrowserController& Browser();
    JuceKelvoraLib::PresetBrowserResultList* List();
    JuceKelvoraLib::BrowserToolbarPreset* Toolbar();
    JuceKelvoraLib::PlaylistController& Playlists();
    JuceKelvoraLib::ProjectController& Projects();
    JuceKelvoraLib::MidiConfigManager& MidiConfigs();
    // The parameter whose value the saves store, as the preset file names it.
    static const char* const kKnobName;
    // The library's row of the preset: its key and stored path; false when it has none.
    bool FindRow(const SPresetName& preset, std::string& key, std::string& path);
    // The result list's row of the preset; -1 when it shows none.
    int ListRowOf(const SPresetName& preset);

    // --- The user's operations.
    bool SaveAs(const SPresetName& preset, float knob);
    // The toolbar's Save of what is loaded.
    bool Save(float knob);
    bool Rename(const SPresetName& preset, const std::string& name);
    // The rename while another connection holds the database's write lock; true when done.
    bool RenameWhileLocked(const SPresetName& preset, const std::string& name);
    // The delete under that lock; true when the preset's file went.
    bool DeleteWhileLocked(const SPresetName& preset);
    // A click on the first row (it loads), a command-click on the second, and the designer
    // typed in the info panel for both and applied.
    bool EditDesignerOfTwo(const SPresetName& first, const SPresetName& second, const std::string& designer);
    // A click on the row (it loads), its bank typed in the info panel and applied.
    bool MoveToBank(const SPresetName& preset, const std::string& bank);
    // While no instance runs, the preset's file rewritten with another knob value, or removed.
    bool RewriteBehindAndRestart(const SPresetName& preset, float knob);
    bool RemoveBehindAndRestart(const SPresetName& preset);
    // While no instance runs, the library changed by hand; false when the change failed.
    bool ChangeBehindAndRestart(const std::function<bool()>& change);
    // While no instance runs, a user bank made a link to a folder outside the library that
    // holds one preset.
    bool LinkPackAndRestart(const std::string& pack, const std::string& name, float knob);
    // A click on the row's heart.
    bool ToggleHeart(const SPresetName& preset);
    // The heart clicked while another connection holds the write lock: true when the popup
    // told that it could not be kept (and was closed).
    bool FavoriteWhileLocked(const SPresetName& preset);
    // While no instance runs, the preset's file left set aside as a deletion cut short leaves
    // it; then a start.
    bool DeleteCutShortAndRestart(const SPresetName& preset);
    // The bank move of a preset whose folder lets no file go: true when the popup told that it
    // was refused (and was closed), or, where no folder can be made so, when it loaded.
    bool MoveFromUnremovableBank(const SPresetName& preset, const std::string& bank);
    // A click on the row (it loads), "Delete Preset" chosen from the info panel's menu and the
    // popup's Ok: true when the file went and no popup told a failure.
    bool DeleteThroughPopup(const SPresetName& preset);
    // A click on the row (it loads), the text typed into the info panel's name, designer or
    // comment box, and the panel's changes applied.
    bool EditInfo(const SPresetName& preset, EInfoField field, const std::string& text);
    // While no instance runs, the library's database file removed, or its first bytes written
    // over; then a start.
    bool DeleteDatabaseAndRestart();
    bool DamageDatabaseAndRestart();
    // While no instance runs, the folder a linked bank points to moved away; a start without
    // it, then, closed again, the folder put back and a start.
    bool LinkedPackAwayForAStart(const std::string& pack);
    bool RenamePlaylist(size_t playlist, const std::string& name);
    bool RenameEntry(size_t playlist, size_t entry, const std::string& name);
    // The entry dragged to the end of the other playlist in the playlist view.
    bool MoveEntry(size_t playlist, size_t entry, size_t toPlaylist);
    // The playlist view's row deleted through its menu.
    bool DeletePlaylist(size_t playlist);
    // The project panel's Save As and Rename of the current project, and the project list's
    // Delete confirmed in its popup.
    bool SaveProjectAs(const std::string& name);
    bool RenameProject(const std::string& name);
    bool DeleteProject(const std::string& name);
    // The stored project exported to a folder outside the library, and that file imported
    // again: true when the project list shows it under the name expected.
    bool ExportAndImportProject(const std::string& name, const std::string& imported);
    // The text of the layout's message popup when it shows, which is then closed; "" when none.
    std::string TakePopupText();
    // The folder of the user's data, the library's among them.
    std::string DataFolder() const;
    // A click on the row; the preset loads.
    bool Load(const SPresetName& preset);
    // The toolbar's Next or Previous, until the expected preset is loaded or a deadline passed.
    bool Next(const SPresetName& expected);
    bool Previous(const SPresetName& expected);
    // Into the playlist (the first one made when there is none).
    bool AddToPlaylist(const SPresetName& preset, size_t playlist, const std::string& firstPlaylistName);
    // The playlist view's "+", the name typed into the new playlist's row.
    bool NewPlaylist(const std::string& name);
    // The entry dragged to its new place in the playlist view.
    bool Reorder(size_t playlist, size_t from, size_t to);
    // A click on the entry's row; it loads.
    bool LoadEntry(size_t playlist, size_t entry);
    // The entry's row deleted through the playlist view's menu.
    bool RemoveEntry(size_t playlist, size_t entry);
    bool NewProject(const std::string& name);
    // The panel's New, or a click on the project's row in the list, over a modified project,
    // the name typed into its popup, and the question about saving it, where the store asks it,
    // answered with its button (0 "Yes", 1 "No"): true when that project is the current one.
    bool NewProjectThroughPrompt(const std::string& name, size_t answer);
    bool LoadProjectThroughPrompt(const std::string& name, size_t answer);
    bool SaveProject();
    bool LoadProject(const std::string& name);

    // The MIDI toolbar's Save As with the name typed, and its Delete of the chosen one.
    bool SaveMidiConfig(const std::string& name);
    bool DeleteMidiConfig(const std::string& name);
    bool SaveMidiConfigInSecondInstance(const std::string& name);
    // While no instance runs, the user's MIDI configurations file written with that text.
    bool DamageMidiFileAndRestart(const std::string& text);
    std::string MidiFilePath() const;
    // Where the saves go while the user file cannot be read.
    std::string MidiBesidePath() const;

    // --- Faults at the user's confirmation.
    // The fault the next operation takes at the moment its user confirms (a popup's Ok, a typed
    // name's Return, the info panel's Apply), before the product writes; kNone for none.
    void SetFaultAtConfirm(EFault fault);
    // Ends the fault the confirmation made: once the step is over.
    void EndFaultAtConfirm();

    // --- The browser's filters and search, the info panel's type, a full playlist.
    // A click on the value's cell in the filter panel ("Packs Filter", "Types Filter"), with the
    // command key held when command; false when the panel lists no such value or the cell takes
    // no click.
    bool ClickFilterValue(const std::string& panel, const std::string& value, bool command = false);
    // The text typed into the search box, then Tab: the list shows what it finds.
    bool Search(const std::string& text);
    // The cross beside the search box: the search cleared.
    bool ClearFilters();
    // A click on the row (it loads), or on the first row and a command-click on the second,
    // and the type chosen in the info panel's type menu (its first subtype).
    bool EditType(const SPresetName& preset, const std::string& type);
    bool EditTypeOfTwo(const SPresetName& first, const SPresetName& second, const std::string& type);
    // The last playlist filled to its capacity by a drop of the preset's row, then the info
    // panel's "Add Preset To Playlist": true when the popup told that the playlist is full.
    bool AddToFullPlaylist(const SPresetName& preset, size_t capacity);
    // A click on the list header's switch (favourites first, featured first).
    bool ToggleListHeaderButton(const std::string& button);
    // What the search box, a filter panel and a header switch show chosen; the switch's state
    // is 1 on, 0 off, -1 when there is no such button.
    int ShownToggle(const std::string& button);
    std::string ShownSearchText();
    std::vector<std::string> ChosenFilterValues(const std::string& panel);
    // Every value a filter panel offers (its cells' texts).
    std::vector<std::string> OfferedFilterValues(const std::string& panel);

    // --- Two instances side by side (LibraryModelProductInstances.cpp).
    // A second instance started on the same library, with its editor; it lives on beside this
    // one until closed. The operation runs on it: what the operations reach is the second's
    // meanwhile.
    bool OpenInstanceBeside();
    bool CloseInstanceBeside();
    bool InInstanceBeside(const std::function<bool()>& operation);
    // What the result list shows ("pack/name", " <3" after a lit heart; sorted) and the
    // playlists view ("name: entry|entry").
    std::vector<std::string> ListItems();
    std::vector<std::string> PlaylistItems();

    // --- MIDI assignments (LibraryModelProductMidi.cpp).
    // The MIDI panel opened, learn switched on, a click on the knob, the controller (first
    // channel) moved, learn off again: true when the controller drives the knob.
    bool LearnMidiControl(const std::string& knob, int controller);
    // In the MIDI list: the controller's row selected and Delete pressed; the row's menu (a
    // right click) and its "Absolute" or "Relative" chosen.
    bool RemoveMidiAssignment(int controller);
    bool SetMidiAssignmentRelative(int controller, bool relative);
    // What the MIDI list shows of the steps' controllers and knobs (its mode as the row's menu
    // ticks it), and the name the MIDI toolbar shows.
    SMidiAssignments ShownMidiAssignments();
    std::string ShownMidiConfigName();
    // A configuration's assignments of the steps' controllers and knobs.
    SMidiAssignments MidiAssignmentsOf(const JuceKelvoraLib::MidiConfig& config);

    // --- Drags from the result list (LibraryModelProductListDrag.cpp).
    // The first preset's row clicked (it loads), each other one's command-clicked into the
    // selection, the first row pressed and moved until its drag starts, the drag dropped on the
    // playlist's last row (anywhere on the view while it holds no playlist), the notice about
    // copies closed, the button released: true when the playlist took them all.
    bool DragToPlaylist(const std::vector<SPresetName>& presets, size_t playlist);

    // --- Project files (LibraryModelProductProjectFiles.cpp).
    // The folder of the user's data that the exports go to, outside the library.
    std::string ExportFolder() const;
    // The project panel's "Export" over the modified current project, its file chosen in the
    // dialog ("<name>.kplst" in that folder), the question about saving first answered with its
    // button (0 "Yes", 1 "No"): true when the file is there and no popup told a failure.
    bool ExportProjectThroughMenu(const std::string& name, size_t answer);
    // The browser's settings menu "Import...", the exported file of that name chosen, the popup
    // telling the success closed: true when the project list shows the imported name.
    bool ImportProjectThroughMenu(const std::string& name, const std::string& imported);

    // The whole log of the run, to tell why a step failed.
    std::string Log() const { return LoggedText(); }

protected:
    decltype(mController) mBeside = nullptr;
    Steinberg::IPlugView* mBesideView = nullptr;
    // The MIDI panel's list, shown, for the operation; then hidden again.
    bool WithMidiList(const std::function<bool(JuceKelvoraLib::MidiAssigmentResultList&)>& operation);
    uint32_t MidiControllerParam(int controller);
    // The step's knob of the parameter, or "#id".
    std::string MidiKnobOfParam(uint32_t paramId);

    void TearDown() override;
    // With the product's own MIDI configurations, as the bundle installs them.
    void PrepareResources(const std::string& resources) override;

    JuceKelvoraLib::PlaylistComponent* PlaylistView();
private:
    // Called by an operation just before its user confirms: the fault set for it is made (none
    // where it cannot be made here).
    void Confirming();
    // The playlist view of the layout; null when it has none.
    // A double click on the view's row (unless its editor opens by itself), the name typed into
    // the editor it opens, and its Return (confirmed); then the rename task that posts has run.
    bool TypeIntoPlaylistRow(int row, const std::string& name, bool doubleClick = true);
    // A right click on the view's row, "Delete" from its menu and the question's Ok (confirmed).
    bool DeleteRowThroughMenu(int row);
    // The row alone selected and dropped after the other row of the view.
    bool DragEntryRow(int row, int afterRow);
    EFault mFaultAtConfirm = EFault::kNone;
    std::shared_ptr<InjectedFault> mConfirmFault;
    // The operation while another connection holds the database's write lock.
    bool WhileLocked(const std::function<bool()>& operation);
    bool StartInstance();
    void StopInstance();
    bool OpenEditor();
    // What the browser's update, the list's refilter and the playlists' import started has run.
    bool WaitUntilSettled();
    void SetKnob(float knob);
    bool ClickListRow(int row, int x, juce::ModifierKeys keys = {});
    // The message popup shows the text: then closed; false when it does not.
    bool DismissPopupSaying(const std::string& text);
    JuceKelvoraLib::PresetInfoViewer* InfoViewer();
    JuceKelvoraLib::MessagePopup* Popup();
    // The toolbar's button pressed, until the expected preset is loaded or a deadline passed.
    bool Step(const SPresetName& expected, void (JuceKelvoraLib::BrowserToolbarPreset::*button)(double));
    // The notice of the first MIDI save beside a damaged user file, closed as the user does.
    void CloseBesideNotice();
    // The project panel's menu item that asks for a name, answered with it.
    bool NameCurrentProject(int menuItem, const std::string& name);
    // The open project name popup answered: the name typed, its Ok.
    bool AnswerNamePopup(const std::string& name);
    // Whether replacing the modified current project asks first about saving it.
    bool AsksToSaveFirst();
    // The question shown, answered with its button.
    bool AnswerSaveQuestion(size_t answer);
    // The type chosen in the info panel's type menu, as a user picks its first subtype.
    bool ChooseType(const std::string& type);
    // The info panel's menu item chosen; false when the menu offers none of that text.
    bool ChooseInfoMenuItem(const std::string& text);
    // A click on the component, the pointer over it meanwhile.
    static void Click(JuceKelvoraLib::DeclarativeUI::SmartComponent& component, juce::ModifierKeys keys = {});
};
} // namespace LibraryModel
#endif

// The steps of the stateful library test: what a user does to the presets, the playlists and
// the projects, with small arguments that count into the model's lists when the step runs
// (so that a shrunk sequence stays meaningful), drawn at random from what the model holds.
#pragma once

#include "LibraryModelState.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace LibraryModel
{
enum class EStepKind
{
    kSaveAs,
    kSave,
    kRename,
    kRenameWhileEntryLoaded,
    kRenameToTakenName,
    kRenameWhileDatabaseLocked,
    kMultiEdit,
    kMultiEditWithHearts,
    kMoveToBank,
    kMoveToBankBesidePlaylistCopies,
    kMoveToFactoryNamedBank,
    kFileChangedBehind,
    kFileRemovedBehind,
    kLinkedPack,
    kFavorite,
    kFactoryFavorite,
    kDelete,
    kDeleteWhileDatabaseLocked,
    kLoad,
    kNext,
    kNextBesidePlaylistCopies,
    kAddToPlaylist,
    kNewPlaylist,
    kReorder,
    kLoadEntry,
    kSaveEntry,
    kRemoveEntry,
    kRemoveLoadedEntry,
    kNewProject,
    kNewProjectOverLoadedEntry,
    kSaveProject,
    kLoadProject,
    kSaveMidiConfig,
    kDeleteMidiConfig,
    kSecondInstanceSavesMidiConfig,
    kMidiFileDamagedBehind,
    kRestart,
    kSecondInstance,
    kSecondInstanceInFirstSession,
    kFavoriteWhileDatabaseLocked,
    kDeleteCutShortAfterSetAside,
    kMoveFromUnremovableBank,
    kPrevious,
    kDeleteThroughPopup,
    kEditInfo,
    kDatabaseDeletedBehind,
    kDatabaseDamagedBehind,
    kLinkedPackAwayForAStart,
    kRenamePlaylist,
    kDeletePlaylist,
    kSaveProjectAs,
    kRenameProject,
    kDeleteProject,
    kRenameEntry,
    kMoveEntryAcross,
    kExportImportProject,
    // The browser's filters and search, the info panel's type, a full playlist.
    kFilterBank,
    kFilterType,
    kSearch,
    kClearFilters,
    kEditType,
    kEditTypeOfTwo,
    kAddToFullPlaylist,
    kFavoritesFirst,
    kFeaturedFirst,
    // MIDI assignments: a knob learned to a controller, an assigned knob learned to another, an
    // assignment removed in the MIDI list, its mode switched from the row's menu.
    kLearnMidiControl,
    kRelearnMidiControl,
    kRemoveMidiAssignment,
    kSwitchMidiAssignmentMode,
    // Two instances live side by side: the second opened beside the first, a step done in the
    // second (which the first follows by the library's own notice), the second closed.
    kOpenInstanceBeside,
    kBesideSaveAs,
    kBesideRenameInInfo,
    kBesideDeleteThroughPopup,
    kBesideFavorite,
    kBesideAddToPlaylist,
    kBesideSaveMidiConfig,
    kCloseInstanceBeside,
    // A drag from the result list onto the playlist view: the row clicked (it loads), or that
    // row and a second one command-clicked into the selection, dropped on the playlist's last row.
    kDragToPlaylist,
    kDragTwoToPlaylist,
    // A further value of the banks' or the types' panel command-clicked into its choice.
    kFilterBankAlso,
    kFilterTypeAlso,
    // The current project exported from the project panel's menu to a file outside the library
    // (the question about saving it first answered), and a file exported earlier imported from
    // the browser's settings menu.
    kExportProject,
    kImportProject,
};
constexpr EStepKind kLastStepKind = EStepKind::kImportProject;

// What is made to fail while a step runs: every write past a few bytes (a full disk), every
// folder of the user's data letting no entry be made, removed or renamed, the next commit of
// each of the library's connections, another connection's write lock held throughout.
enum class EFault : uint32_t
{
    kNone,
    kSizeLimit,
    kUnremovableFolders,
    kFailingCommit,
    kLock,
};
constexpr EFault kLastFault = EFault::kLock;

struct SStep
{
    EStepKind mKind = EStepKind::kRestart;
    // Indices into the model's lists and the name pool, taken modulo their sizes.
    uint32_t mA = 0;
    uint32_t mB = 0;
    uint32_t mC = 0;
    EFault mFault = EFault::kNone;
};

// The step kinds that meet a fault whose fix is not merged yet: the generator leaves them out.
const std::vector<EStepKind>& StepKindsAwaitingTheirFix();
// The step kinds that write (a fault may be injected into them) and, of those, the kinds and
// faults that meet a product fault not mended yet: the generator injects none of those.
bool TakesFault(EStepKind kind);
bool FaultAwaitsItsFix(EStepKind kind, EFault fault);
// The kinds that take their fault at the moment the user confirms, before the product writes.
bool TakesFaultAtConfirm(EStepKind kind);

const char* KindName(EStepKind kind);
const char* FaultName(EFault fault);
std::string Describe(const SStep& step);
std::string Describe(const std::vector<SStep>& steps);
// The steps of a text that Describe wrote; unknown kinds are left out.
std::vector<SStep> ParseSteps(const std::string& text);

// The names the steps give presets, playlists and projects, and what an info edit types.
const std::string& PresetNameOf(uint32_t index);
const std::string& PackNameOf(uint32_t index);
const std::string& MidiConfigNameOf(uint32_t index);
// The knobs and the controllers (first channel) the MIDI learn steps use.
const std::string& MidiKnobOf(uint32_t index);
int MidiControllerOf(uint32_t index);
bool IsMidiKnob(const std::string& knob);
bool IsMidiController(int controller);
// The text a damaged MIDI configurations file holds.
extern const char* const kDamagedMidiFile;
// The user bank whose folder is a link to a folder elsewhere.
extern const char* const kLinkedPackName;
// A bank named like one of the shipped banks.
const std::string& FactoryPackNameOf(uint32_t index);
const std::string& ProjectNameOf(uint32_t index);
// The field of the info panel an edit types into (the name, the designer, the comment), and
// the text it types into the designer or the comment.
enum class EInfoField
{
    kName,
    kDesigner,
    kComment,
};
EInfoField InfoFieldOf(uint32_t index);
const std::string& InfoTextOf(uint32_t index);
// What the search steps type, and the type the info panel's type edits choose (a type of the
// shipped presets', with its first subtype).
const std::string& SearchTextOf(uint32_t index);
const std::string& TypeNameOf(uint32_t index);
// The knob value a save stores, in steps of a tenth.
float KnobValueOf(uint32_t index);

// One step fit for the model as it stands; enabled: the kinds the draw may choose.
SStep DrawStep(std::mt19937& random, const SState& model, const std::vector<EStepKind>& enabled);
// Every kind, or those not awaiting their fix.
std::vector<EStepKind> EnabledStepKinds(bool awaitingToo);
// A sequence of that many steps of the kinds for the seed, drawn against the model as it evolves.
std::vector<SStep> DrawSequence(uint32_t seed, size_t count, const SState& start,
                                const std::vector<EStepKind>& enabled);
} // namespace LibraryModel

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
};
constexpr EStepKind kLastStepKind = EStepKind::kMoveFromUnremovableBank;

struct SStep
{
    EStepKind mKind = EStepKind::kRestart;
    // Indices into the model's lists and the name pool, taken modulo their sizes.
    uint32_t mA = 0;
    uint32_t mB = 0;
    uint32_t mC = 0;
};

// The step kinds that meet a fault whose fix is not merged yet: the generator leaves them out.
const std::vector<EStepKind>& StepKindsAwaitingTheirFix();

const char* KindName(EStepKind kind);
std::string Describe(const SStep& step);
std::string Describe(const std::vector<SStep>& steps);
// The steps of a text that Describe wrote; unknown kinds are left out.
std::vector<SStep> ParseSteps(const std::string& text);

// The names the steps give presets, playlists and projects.
const std::string& PresetNameOf(uint32_t index);
const std::string& PackNameOf(uint32_t index);
const std::string& MidiConfigNameOf(uint32_t index);
// The text a damaged MIDI configurations file holds.
extern const char* const kDamagedMidiFile;
// The user bank whose folder is a link to a folder elsewhere.
extern const char* const kLinkedPackName;
// A bank named like one of the shipped banks.
const std::string& FactoryPackNameOf(uint32_t index);
const std::string& ProjectNameOf(uint32_t index);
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

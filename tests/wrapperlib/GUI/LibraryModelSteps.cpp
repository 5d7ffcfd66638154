// The step kinds, their names, the names they give, and their draw against the model.

#include "LibraryModelSteps.h"

#include "LibraryModelRules.h"

#include <algorithm>
#include <array>
#include <regex>

namespace LibraryModel
{
// Draws random steps for the library test and turns steps into text and back. DrawSequence seeds
// one generator and calls DrawStep repeatedly, applying each step to its copy of the model so that
// the next draw is checked against the result. A step holds only a kind, three small numbers and a
// fault; the name and value functions map such numbers onto fixed pools by modulo. Describe and
// ParseSteps share KindName and FaultName, so a printed sequence can be read back and run. The
// loops over kinds and faults count from the enum's start to kLastStepKind and kLastFault, which
// must stay the last values.
const std::vector<EStepKind>& StepKindsAwaitingTheirFix()
{
    // Each kind that meets a fault not yet mended, with the fault it meets.
    static const std::vector<EStepKind> kinds = {
    };
    // With the list empty no kind is held back, and EnabledStepKinds gives the same kinds
    // whichever argument it gets.
    return kinds;
}

// DrawStep asks this before it injects a fault. ParseSteps does not, so a sequence written by hand
// can put a fault on a kind this refuses.
bool TakesFault(EStepKind kind)
{
    // Left out: those that restart, and the refusals, which make their own failure.
    if (TakesFaultAtConfirm(kind))
        return true;
    switch (kind)
    {
    case EStepKind::kSaveAs:
    case EStepKind::kSave:
    case EStepKind::kMultiEdit:
    case EStepKind::kMultiEditWithHearts:
    case EStepKind::kMoveToBank:
    case EStepKind::kMoveToBankBesidePlaylistCopies:
    case EStepKind::kMoveToFactoryNamedBank:
    case EStepKind::kFavorite:
    case EStepKind::kFactoryFavorite:
    case EStepKind::kLoad:
    case EStepKind::kNext:
    case EStepKind::kNextBesidePlaylistCopies:
    case EStepKind::kAddToPlaylist:
    case EStepKind::kNewPlaylist:
    case EStepKind::kReorder:
    case EStepKind::kLoadEntry:
    case EStepKind::kSaveEntry:
    case EStepKind::kRemoveEntry:
    case EStepKind::kRemoveLoadedEntry:
    case EStepKind::kNewProject:
    case EStepKind::kNewProjectOverLoadedEntry:
    case EStepKind::kSaveProject:
    case EStepKind::kLoadProject:
    case EStepKind::kSaveMidiConfig:
    case EStepKind::kDeleteMidiConfig:
    case EStepKind::kPrevious:
    case EStepKind::kDeleteThroughPopup:
    case EStepKind::kEditInfo:
    case EStepKind::kDeletePlaylist:
    case EStepKind::kSaveProjectAs:
    case EStepKind::kRenameProject:
    case EStepKind::kDeleteProject:
    case EStepKind::kMoveEntryAcross:
    case EStepKind::kEditType:
    case EStepKind::kEditTypeOfTwo:
    case EStepKind::kDragToPlaylist:
    case EStepKind::kDragTwoToPlaylist:
    case EStepKind::kExportProject:
    case EStepKind::kImportProject:
        return true;
    // A new kind lands here until it is listed above, and is then drawn without faults. The
    // filters, the MIDI assignment steps and the steps done in the second instance also end here.
    default:
        return false;
    }
}

// TakesFault asks this first, so a kind named here takes faults without having to stand in that
// function's switch as well.
bool TakesFaultAtConfirm(EStepKind kind)
{
    // Each asks in the editor (the info panel's name, the delete's popup, the playlist view's
    // row editors and its question before a deletion): what fails is what the confirmation
    // writes.
    return kind == EStepKind::kRename || kind == EStepKind::kDelete || kind == EStepKind::kRenamePlaylist ||
           kind == EStepKind::kRenameEntry || kind == EStepKind::kDeletePlaylist || kind == EStepKind::kRemoveEntry ||
           kind == EStepKind::kRemoveLoadedEntry;
}

bool FaultAwaitsItsFix(EStepKind kind, EFault fault)
{
    // Each kind and fault that meets a product fault not mended yet, with the fault it meets.
    struct SAwaiting
    {
        EStepKind mKind;
        EFault mFault;
    };
    // Filled once, at the first call, and kept for later ones. An entry bars one pair only: the
    // kind is still drawn, with the other faults or with none.
    static const std::vector<SAwaiting> awaiting = [] {
        std::vector<SAwaiting> items;
        return items;
    }();
    // On an empty list any_of is false, so every pair may then be injected.
    return std::any_of(awaiting.begin(), awaiting.end(),
                       [&](const SAwaiting& item) { return item.mKind == kind && item.mFault == fault; });
}

const char* FaultName(EFault fault)
{
    switch (fault)
    {
    // Describe leaves out the "!" for kNone, so this empty name does not reach the printed text.
    case EFault::kNone: return "";
    case EFault::kSizeLimit: return "SizeLimit";
    case EFault::kUnremovableFolders: return "UnremovableFolders";
    case EFault::kFailingCommit: return "FailingCommit";
    case EFault::kLock: return "Lock";
    }
    return "?";
}

// The name is the kind's identity in printed and stored sequences: changing one makes ParseSteps
// drop that step from older texts. Names may hold only the letters A to Z in either case, since
// the pattern in ParseSteps accepts nothing else.
const char* KindName(EStepKind kind)
{
    switch (kind)
    {
    case EStepKind::kSaveAs: return "SaveAs";
    case EStepKind::kSave: return "Save";
    case EStepKind::kRename: return "Rename";
    case EStepKind::kRenameWhileEntryLoaded: return "RenameWhileEntryLoaded";
    case EStepKind::kRenameToTakenName: return "RenameToTakenName";
    case EStepKind::kRenameWhileDatabaseLocked: return "RenameWhileDatabaseLocked";
    case EStepKind::kMultiEdit: return "MultiEdit";
    case EStepKind::kMultiEditWithHearts: return "MultiEditWithHearts";
    case EStepKind::kMoveToBank: return "MoveToBank";
    case EStepKind::kMoveToBankBesidePlaylistCopies: return "MoveToBankBesidePlaylistCopies";
    case EStepKind::kMoveToFactoryNamedBank: return "MoveToFactoryNamedBank";
    case EStepKind::kFileChangedBehind: return "FileChangedBehind";
    case EStepKind::kFileRemovedBehind: return "FileRemovedBehind";
    case EStepKind::kLinkedPack: return "LinkedPack";
    case EStepKind::kFavorite: return "Favorite";
    case EStepKind::kFactoryFavorite: return "FactoryFavorite";
    case EStepKind::kDelete: return "Delete";
    case EStepKind::kDeleteWhileDatabaseLocked: return "DeleteWhileDatabaseLocked";
    case EStepKind::kLoad: return "Load";
    case EStepKind::kNext: return "Next";
    case EStepKind::kNextBesidePlaylistCopies: return "NextBesidePlaylistCopies";
    case EStepKind::kAddToPlaylist: return "AddToPlaylist";
    case EStepKind::kNewPlaylist: return "NewPlaylist";
    case EStepKind::kReorder: return "Reorder";
    case EStepKind::kLoadEntry: return "LoadEntry";
    case EStepKind::kSaveEntry: return "SaveEntry";
    case EStepKind::kRemoveEntry: return "RemoveEntry";
    case EStepKind::kRemoveLoadedEntry: return "RemoveLoadedEntry";
    case EStepKind::kNewProject: return "NewProject";
    case EStepKind::kNewProjectOverLoadedEntry: return "NewProjectOverLoadedEntry";
    case EStepKind::kSaveProject: return "SaveProject";
    case EStepKind::kLoadProject: return "LoadProject";
    case EStepKind::kSaveMidiConfig: return "SaveMidiConfig";
    case EStepKind::kDeleteMidiConfig: return "DeleteMidiConfig";
    case EStepKind::kSecondInstanceSavesMidiConfig: return "SecondInstanceSavesMidiConfig";
    case EStepKind::kMidiFileDamagedBehind: return "MidiFileDamagedBehind";
    case EStepKind::kRestart: return "Restart";
    case EStepKind::kSecondInstance: return "SecondInstance";
    case EStepKind::kSecondInstanceInFirstSession: return "SecondInstanceInFirstSession";
    case EStepKind::kFavoriteWhileDatabaseLocked: return "FavoriteWhileDatabaseLocked";
    case EStepKind::kDeleteCutShortAfterSetAside: return "DeleteCutShortAfterSetAside";
    case EStepKind::kMoveFromUnremovableBank: return "MoveFromUnremovableBank";
    case EStepKind::kPrevious: return "Previous";
    case EStepKind::kDeleteThroughPopup: return "DeleteThroughPopup";
    case EStepKind::kEditInfo: return "EditInfo";
    case EStepKind::kDatabaseDeletedBehind: return "DatabaseDeletedBehind";
    case EStepKind::kDatabaseDamagedBehind: return "DatabaseDamagedBehind";
    case EStepKind::kLinkedPackAwayForAStart: return "LinkedPackAwayForAStart";
    case EStepKind::kRenamePlaylist: return "RenamePlaylist";
    case EStepKind::kDeletePlaylist: return "DeletePlaylist";
    case EStepKind::kSaveProjectAs: return "SaveProjectAs";
    case EStepKind::kRenameProject: return "RenameProject";
    case EStepKind::kDeleteProject: return "DeleteProject";
    case EStepKind::kRenameEntry: return "RenameEntry";
    case EStepKind::kMoveEntryAcross: return "MoveEntryAcross";
    case EStepKind::kExportImportProject: return "ExportImportProject";
    case EStepKind::kFilterBank: return "FilterBank";
    case EStepKind::kFilterType: return "FilterType";
    case EStepKind::kSearch: return "Search";
    case EStepKind::kClearFilters: return "ClearFilters";
    case EStepKind::kEditType: return "EditType";
    case EStepKind::kEditTypeOfTwo: return "EditTypeOfTwo";
    case EStepKind::kAddToFullPlaylist: return "AddToFullPlaylist";
    case EStepKind::kFavoritesFirst: return "FavoritesFirst";
    case EStepKind::kFeaturedFirst: return "FeaturedFirst";
    case EStepKind::kLearnMidiControl: return "LearnMidiControl";
    case EStepKind::kRelearnMidiControl: return "RelearnMidiControl";
    case EStepKind::kRemoveMidiAssignment: return "RemoveMidiAssignment";
    case EStepKind::kSwitchMidiAssignmentMode: return "SwitchMidiAssignmentMode";
    case EStepKind::kOpenInstanceBeside: return "OpenInstanceBeside";
    case EStepKind::kBesideSaveAs: return "BesideSaveAs";
    case EStepKind::kBesideRenameInInfo: return "BesideRenameInInfo";
    case EStepKind::kBesideDeleteThroughPopup: return "BesideDeleteThroughPopup";
    case EStepKind::kBesideFavorite: return "BesideFavorite";
    case EStepKind::kBesideAddToPlaylist: return "BesideAddToPlaylist";
    case EStepKind::kBesideSaveMidiConfig: return "BesideSaveMidiConfig";
    case EStepKind::kCloseInstanceBeside: return "CloseInstanceBeside";
    case EStepKind::kDragToPlaylist: return "DragToPlaylist";
    case EStepKind::kDragTwoToPlaylist: return "DragTwoToPlaylist";
    case EStepKind::kFilterBankAlso: return "FilterBankAlso";
    case EStepKind::kFilterTypeAlso: return "FilterTypeAlso";
    case EStepKind::kExportProject: return "ExportProject";
    case EStepKind::kImportProject: return "ImportProject";
    }
    // Reached by a kind that has no case above. Its step prints as "?(0,0,0)", which ParseSteps
    // cannot read back, so each new kind needs its name here.
    return "?";
}

std::string Describe(const SStep& step)
{
    // The injected fault after a "!": "Save(0,0,1)!Lock".
    return std::string(KindName(step.mKind)) + "(" + std::to_string(step.mA) + "," + std::to_string(step.mB) + "," +
           std::to_string(step.mC) + ")" + (step.mFault == EFault::kNone ? "" : std::string("!") + FaultName(step.mFault));
}

// One space between steps, none at the ends, and an empty text for no steps. The test of the
// stored sequences compares this text with the stored one exactly, so the spacing matters.
std::string Describe(const std::vector<SStep>& steps)
{
    std::string text;
    for (const SStep& step : steps)
        text += (text.empty() ? "" : " ") + Describe(step);
    return text;
}

// Searches the text for steps instead of checking it as a whole: whatever lies between two matches
// is passed over. "Save(0,0)" has too few numbers and gives no step. Callers that need every step
// kept can compare Describe of the result with the text, as the stored sequences' test does.
std::vector<SStep> ParseSteps(const std::string& text)
{
    std::vector<SStep> steps;
    // Group 1 is the kind, groups 2 to 4 the numbers, group 5 the optional fault with its "!", and
    // group 6 the fault's name alone. In "Save(0,0,1)!Lock" group 6 is "Lock"; without a fault it
    // is empty.
    const std::regex step("([A-Za-z]+)\\(([0-9]+),([0-9]+),([0-9]+)\\)(!([A-Za-z]+))?");
    for (std::sregex_iterator it(text.begin(), text.end(), step), end; it != end; ++it)
        for (int kind = 0; kind <= static_cast<int>(kLastStepKind); ++kind)
            if ((*it)[1].str() == KindName(static_cast<EStepKind>(kind)))
            {
                EFault fault = EFault::kNone;
                // Starts at 1 because kNone is already the default. A fault name that matches none
                // leaves the step in the list without a fault.
                for (int f = 1; f <= static_cast<int>(kLastFault); ++f)
                    if ((*it)[6].str() == FaultName(static_cast<EFault>(f)))
                        fault = static_cast<EFault>(f);
                // The numbers are kept as written, not reduced to a pool's size, so the text comes
                // back the same from Describe. stoul throws on a number too large for unsigned
                // long.
                steps.push_back({static_cast<EStepKind>(kind), static_cast<uint32_t>(std::stoul((*it)[2].str())),
                                 static_cast<uint32_t>(std::stoul((*it)[3].str())),
                                 static_cast<uint32_t>(std::stoul((*it)[4].str())), fault});
            }
    return steps;
}

// Index 7 gives 7 % 6 = 1, "Brass Fog". The stored sequences rely on the order of this pool: a
// changed order or size gives the same numbers other presets. The reference stays valid until the
// program ends.
const std::string& PresetNameOf(uint32_t index)
{
    static const std::array<std::string, 6> names = {"Amber", "Brass Fog", "Cobalt", "Dune", "Ember", "Flint"};
    return names[index % names.size()];
}

const std::string& PackNameOf(uint32_t index)
{
    static const std::array<std::string, 2> names = {"Mine", "Live"};
    return names[index % names.size()];
}

// A const at namespace scope is private to its source file unless declared extern first. The
// header's extern declarations give this name and the next one external linkage, so the include
// must stay.
const char* const kLinkedPackName = "Linked";
// Breaks off inside an attribute with both elements still open, so it is not well-formed XML.
const char* const kDamagedMidiFile = "<rootnode><config name=";

const std::string& MidiConfigNameOf(uint32_t index)
{
    static const std::array<std::string, 3> names = {"Pads Rig", "Keys Rig", "Stage Rig"};
    return names[index % names.size()];
}

namespace
{
// Shared by MidiKnobOf and IsMidiKnob, so that a knob the steps can pick is also one the check
// accepts. Unlike the pools inside functions, these strings are built at program start, so another
// file's static initializer must not count on them.
const std::array<std::string, 3> kMidiKnobs = {"Volume", "Resonance", "Attack"};
const std::array<int, 3> kMidiControllers = {20, 21, 22};
} // namespace

const std::string& MidiKnobOf(uint32_t index)
{
    return kMidiKnobs[index % kMidiKnobs.size()];
}

int MidiControllerOf(uint32_t index)
{
    return kMidiControllers[index % kMidiControllers.size()];
}

// Compares the whole name with case: "Volume" is found, "volume" is not.
bool IsMidiKnob(const std::string& knob)
{
    return std::find(kMidiKnobs.begin(), kMidiKnobs.end(), knob) != kMidiKnobs.end();
}

bool IsMidiController(int controller)
{
    return std::find(kMidiControllers.begin(), kMidiControllers.end(), controller) != kMidiControllers.end();
}

const std::string& FactoryPackNameOf(uint32_t index)
{
    static const std::array<std::string, 3> names = {"Textures", "Basics", "Stage"};
    return names[index % names.size()];
}

const std::string& ProjectNameOf(uint32_t index)
{
    static const std::array<std::string, 3> names = {"Gig", "Tour", "Studio"};
    return names[index % names.size()];
}

EInfoField InfoFieldOf(uint32_t index)
{
    // The 3 is the number of EInfoField values and must change with them, or the cast leaves a
    // field out or makes a value with no name. Index 4 gives 1, kDesigner.
    return static_cast<EInfoField>(index % 3);
}

const std::string& InfoTextOf(uint32_t index)
{
    static const std::array<std::string, 3> texts = {"Someone Else", "Warm and wide", "Night Shift"};
    return texts[index % texts.size()];
}

float KnobValueOf(uint32_t index)
{
    // Runs from 0.0 to 0.9 and never reaches 1.0. DrawStep draws 0 to 11, so 10 and 11 fall back
    // on 0.0 and 0.1, and those two come up twice as often as the others.
    return static_cast<float>(index % 10) / 10.0f;
}

// Keeps the enum's order. DrawStep picks by position in this list, so adding, moving or holding
// back a kind changes what a given seed draws, while a printed sequence, which goes by names,
// keeps its steps.
std::vector<EStepKind> EnabledStepKinds(bool awaitingToo)
{
    std::vector<EStepKind> enabled;
    const std::vector<EStepKind>& awaiting = StepKindsAwaitingTheirFix();
    for (int kind = 0; kind <= static_cast<int>(kLastStepKind); ++kind)
        if (awaitingToo || std::find(awaiting.begin(), awaiting.end(), static_cast<EStepKind>(kind)) == awaiting.end())
            enabled.push_back(static_cast<EStepKind>(kind));
    return enabled;
}

SStep DrawStep(std::mt19937& random, const SState& model, const std::vector<EStepKind>& enabled)
{
    // enabled must not be empty: size() - 1 would wrap to the largest size_t and the draw would
    // index outside the list.
    std::uniform_int_distribution<size_t> kind(0, enabled.size() - 1);
    // Twelve values divide evenly by pool sizes of 2, 3, 4 and 6, so each name in such a pool is
    // equally likely.
    std::uniform_int_distribution<uint32_t> argument(0, 11);
    // A restart costs a start of the product: drawn less often than an edit.
    for (int tries = 0; tries < 64; ++tries)
    {
        // Braces evaluate their items from left to right, so the kind and the three numbers take
        // their draws in a fixed order. Function arguments would not promise that, and a seed
        // might then not replay the same.
        SStep step{enabled[kind(random)], argument(random), argument(random), argument(random)};
        // Keeps 0, 1 and 2 out of twelve values, a quarter of the restarts. The extra number is
        // drawn only for a restart.
        if (step.mKind == EStepKind::kRestart && argument(random) > 2)
            continue;
        if (!Applies(model, step))
            continue;
        // A quarter of the steps that write run with a fault injected.
        if (TakesFault(step.mKind) && argument(random) < 3)
        {
            // The 1 skips kNone. With four faults, a draw of 6 gives 1 + 6 % 4 = 3,
            // kFailingCommit, and each fault has three of the twelve values.
            const EFault fault = static_cast<EFault>(1 + argument(random) % static_cast<uint32_t>(kLastFault));
            // For a barred pair the step still runs, just without a fault; no other fault is drawn
            // in its place.
            if (!FaultAwaitsItsFix(step.mKind, fault))
                step.mFault = fault;
        }
        return step;
    }
    // Given without asking Applies, and even if kRestart is not in enabled, so the caller gets a
    // step in every case.
    return SStep{EStepKind::kRestart, 0, 0, 0};
}

// Gives exactly count steps. The same seed, start and kinds repeat them, and a smaller count gives
// the beginning of the longer sequence. The standard leaves the distributions' method to the
// library, so another standard library may draw other steps for the same seed.
std::vector<SStep> DrawSequence(uint32_t seed, size_t count, const SState& start,
                                const std::vector<EStepKind>& enabled)
{
    std::mt19937 random(seed);
    SState model = start;
    std::vector<SStep> steps;
    for (size_t i = 0; i < count; ++i)
    {
        steps.push_back(DrawStep(random, model, enabled));
        // Must follow each draw: the next DrawStep asks Applies about this model, and without the
        // update would choose steps fit only for the start. start itself stays as it was, since
        // model is a copy.
        Apply(model, steps.back());
    }
    return steps;
}
} // namespace LibraryModel

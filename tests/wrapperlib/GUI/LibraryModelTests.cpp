// The stateful test of the preset library, the playlists and the projects: random sequences of
// what a user does, drawn from a model of plain containers, run against the product's editor on
// a fresh data folder, with every invariant checked after each step and restart. A failure is
// shrunk and printed with its seed, its shortest sequence and the first broken invariant.
//
// CI runs the fixed seeds below. VEXO_LIBRARY_SEEDS=N runs the seeds 1 to N instead, and
// VEXO_LIBRARY_SEED=S replays the one seed S (VEXO_LIBRARY_STEPS sets the steps per seed);
// VEXO_LIBRARY_SEQUENCE runs a printed sequence, "SaveAs(0,0,0) Restart(0,0,0)";
// VEXO_LIBRARY_AWAITING=1 draws the step kinds awaiting their fix too.

#include "LibraryModelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
constexpr size_t kCiSteps = 15;
constexpr size_t kLongSteps = 30;
const std::vector<uint32_t> kCiSeeds = {1, 2, 3, 4};

// The shortest sequence each step kind awaiting its fix met its fault with; it runs once all
// its kinds are off that list.
const char* const kShortestSequences[] = {
    // The shipped preset's heart: the side file keeps no favourite.
    "FactoryFavorite(0,0,0)",
    // The second playlist is folded into the first at the restart.
    "AddToPlaylist(0,0,0) NewPlaylist(0,0,0) Restart(0,0,0)",
    // The remaining entry is marked loaded after the loaded one went.
    "AddToPlaylist(0,0,0) AddToPlaylist(0,0,0) LoadEntry(0,0,0) RemoveLoadedEntry(0,0,0)",
    // The new project's first entry is marked loaded.
    "AddToPlaylist(0,0,0) LoadEntry(0,0,0) NewProjectOverLoadedEntry(0,0,0) AddToPlaylist(0,0,0)",
    // A user preset moved to "Textures" has no row in that bank.
    "SaveAs(0,0,0) MoveToFactoryNamedBank(0,0,0)",
    // The second instance makes a project of the playlist.
    "AddToPlaylist(0,0,0) SecondInstanceInFirstSession(0,0,0)",
    // The entry loses its mark when the preset saved before it is renamed.
    "SaveAs(0,0,0) AddToPlaylist(0,0,0) LoadEntry(0,0,0) RenameWhileEntryLoaded(0,1,0)",
    // Next loads the playlist's copy of "Arena Lead" that sorts after "Amber".
    "SaveAs(1,0,0) AddToPlaylist(0,0,0) Rename(0,0,0) NextBesidePlaylistCopies(0,0,0)",
    // The configuration the second instance saved is gone once the first one closed.
    "Restart(0,0,0) SecondInstanceSavesMidiConfig(0,0,0) Restart(0,0,0)",
    // The damaged user file is written over at the close.
    "MidiFileDamagedBehind(0,0,0) Restart(0,0,0)",
    // The saved configuration reaches the user file only at the close.
    "SaveMidiConfig(0,0,0)",
    // The configuration saved while the user file was damaged is gone after the restart.
    "MidiFileDamagedBehind(0,0,0) SaveMidiConfig(0,0,0) Restart(0,0,0)",
    // The rename under another connection's write lock reports success.
    "SaveAs(0,0,0) RenameWhileDatabaseLocked(0,1,0)",
    // Next from "Default" does not load the linked bank's "Amber".
    "LinkedPack(0,0,0) Load(6,0,0) Next(0,0,0)",
    // The delete under another connection's write lock removes the file.
    "SaveAs(0,0,0) DeleteWhileDatabaseLocked(0,0,0)",
    // The move of "Amber" to "Live" after its copy went into a playlist leaves no "Live/Amber".
    "SaveAs(0,0,0) AddToPlaylist(7,0,0) MoveToBankBesidePlaylistCopies(0,1,0)",
    // The designer typed for "Amber" (a heart) and "Brass Fog" (none) clears Amber's heart.
    "SaveAs(0,0,0) SaveAs(1,0,0) Favorite(0,0,0) MultiEditWithHearts(0,1,0)",
    // The linked bank's preset deleted, then linked again: the link the delete leaves was
    // made anew, which failed, and the start that takes the new preset in never came.
    "LinkedPack(0,0,0) Delete(0,0,0) LinkedPack(0,0,0)",
    // The linked bank's preset, written from the shipped "Default", took Default's heart.
    "FactoryFavorite(6,0,0) LinkedPack(0,0,0)",
    // Save As after the loaded entry went left the gone entry loaded, not the saved preset.
    "AddToPlaylist(0,0,0) LoadEntry(0,0,0) RemoveLoadedEntry(0,0,0) SaveAs(0,0,0)",
    // The Save of the linked bank's "Brass Fog" wrote nothing: the link leaves the tree.
    "LinkedPack(1,0,0) Load(9,0,0) Save(0,0,1)",
    // The heart clicked under another connection's write lock lit, and its file took it.
    "SaveAs(0,0,0) FavoriteWhileDatabaseLocked(0,0,0)",
    // The preset whose deletion was cut short after its set-aside was gone after the restart.
    "SaveAs(0,0,0) DeleteCutShortAfterSetAside(0,0,0)",
    // The move out of a bank that lets no file go left the old file, listed again in "Mine".
    "SaveAs(0,0,0) MoveFromUnremovableBank(0,1,0)",
};

bool AllKindsEnabled(const std::vector<SStep>& steps)
{
    const std::vector<EStepKind> enabled = EnabledStepKinds(false);
    return std::all_of(steps.begin(), steps.end(), [&](const SStep& step) {
        return std::find(enabled.begin(), enabled.end(), step.mKind) != enabled.end();
    });
}

std::optional<uint64_t> EnvironmentNumber(const char* name)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    return std::strtoull(text, nullptr, 10);
}

class LibraryModelTest : public LibraryModelProduct
{
protected:
    // The seed's sequence run; a failure shrunk and reported.
    void RunSeed(uint32_t seed, size_t count)
    {
        const bool awaiting = EnvironmentNumber("VEXO_LIBRARY_AWAITING").value_or(0) != 0;
        RunSteps(DrawSequence(seed, count, ShippedLibrary(), EnabledStepKinds(awaiting)),
                 "seed " + std::to_string(seed) + " (VEXO_LIBRARY_SEED=" + std::to_string(seed) + " replays it)");
    }

    // origin: the seed or the sequence, as the report names it.
    void RunSteps(const std::vector<SStep>& steps, const std::string& origin)
    {
        const SequenceRun run = [&](const std::vector<SStep>& sequence) { return RunSequence(*this, sequence); };
        const std::optional<SBroken> broken = run(steps);
        if (!broken)
            return;
        const auto [shortest, failure] = Shrink(steps, *broken, run);
        ADD_FAILURE() << origin << "\n"
                      << "sequence: " << Describe(steps) << "\n"
                      << "shortest: " << Describe(shortest) << "\n"
                      << "broken at step " << failure.mStep << " (" << Describe(shortest[failure.mStep])
                      << "): " << failure.mInvariant << "\n  expected: " << failure.mExpected
                      << "\n  found:    " << failure.mFound;
    }
};

TEST_F(LibraryModelTest, EveryStepKeepsTheLibraryPlaylistsAndProjectsAsTheModelHasThem)
{
    const std::optional<uint64_t> seed = EnvironmentNumber("VEXO_LIBRARY_SEED");
    const std::optional<uint64_t> seeds = EnvironmentNumber("VEXO_LIBRARY_SEEDS");
    const std::optional<uint64_t> steps = EnvironmentNumber("VEXO_LIBRARY_STEPS");
    if (const char* sequence = std::getenv("VEXO_LIBRARY_SEQUENCE"))
        RunSteps(ParseSteps(sequence), "the sequence of VEXO_LIBRARY_SEQUENCE");
    else if (seed)
        RunSeed(static_cast<uint32_t>(*seed), steps.value_or(kLongSteps));
    else if (seeds)
        for (uint32_t s = 1; s <= *seeds && !HasFailure(); ++s)
            RunSeed(s, steps.value_or(kLongSteps));
    else
        for (uint32_t s : kCiSeeds)
            RunSeed(s, steps.value_or(kCiSteps));
}
TEST_F(LibraryModelTest, TheShortestSequencesOfMendedFaultsKeepEveryInvariant)
{
    int run = 0;
    for (const char* sequence : kShortestSequences)
    {
        const std::vector<SStep> steps = ParseSteps(sequence);
        ASSERT_EQ(Describe(steps), sequence) << "every kind named";
        if (!AllKindsEnabled(steps))
            continue;
        RunSteps(steps, std::string("VEXO_LIBRARY_SEQUENCE=\"") + sequence + "\"");
        ++run;
    }
    if (run == 0)
        GTEST_SKIP() << "every sequence waits for its fault's fix";
}
} // namespace
} // namespace LibraryModel
#endif

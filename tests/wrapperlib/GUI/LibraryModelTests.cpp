// The stateful test of the preset library, the playlists and the projects: random sequences of
// what a user does, drawn from a model of plain containers, run against the product's editor on
// a fresh data folder, with every invariant checked after each step and restart. A failure is
// shrunk and printed with its seed, its shortest sequence and the first broken invariant.
//
// CI runs the fixed seeds below. VEXO_LIBRARY_SEEDS=N runs N seeds instead, from 1 or from
// VEXO_LIBRARY_FIRST_SEED: a long run goes on past a failure, names each seed before it runs
// (a crash names its seed) and lists the failing seeds' replays at its end, unshrunk.
// VEXO_LIBRARY_SEED=S replays the one seed S, shrunk (VEXO_LIBRARY_STEPS sets the steps per seed);
// VEXO_LIBRARY_SEQUENCE runs a printed sequence, "SaveAs(0,0,0) Restart(0,0,0)" (shrunk unless
// VEXO_LIBRARY_SHRINK=0);
// VEXO_LIBRARY_AWAITING=1 draws the step kinds awaiting their fix too; VEXO_LIBRARY_TRACE=1
// names each step on the standard error before it runs; VEXO_LIBRARY_LOG=1 prints the product's
// log of a failing run there.

#include "LibraryModelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
    // The heart under another instance's lock, and the shipped preset's whose side file's
    // folder lets no file be made, lit while its row or file stayed.
    "SaveAs(0,0,0) Favorite(0,0,0)!Lock",
    "FactoryFavorite(0,0,0)!UnremovableFolders",
    // The current preset deleted through the popup loaded the list's first row.
    "SaveAs(0,0,0) SaveAs(1,0,0) DeleteThroughPopup(0,0,0)",
    // A playlist deleted, and a new one made, whose commit failed or lock was held, said nothing.
    "AddToPlaylist(0,0,0) DeletePlaylist(0,0,0)!FailingCommit",
    "AddToPlaylist(0,0,0) NewPlaylist(0,0,0)!Lock",
    // The entry added while the playlists file could not be written was gone after the restart.
    "AddToPlaylist(0,0,0) AddToPlaylist(0,0,0)!UnremovableFolders",
    // Project Save As and rename whose archive could not be written named a project with no file.
    "NewProject(0,0,0) SaveProjectAs(1,0,0)!UnremovableFolders",
    "NewProject(0,0,0) RenameProject(1,0,0)!SizeLimit",
    // The MIDI configuration saved on a full disk or in a folder that takes no file said nothing.
    "SaveMidiConfig(0,0,0)!SizeLimit",
    "SaveMidiConfig(0,0,0)!UnremovableFolders",
    // Found by this test: the configuration whose save the full disk refused was dropped by
    // the close's merge, which took it for one the file had held.
    "SaveMidiConfig(1,0,0) SaveMidiConfig(0,0,0)!SizeLimit",
    // Found by this test: a preset written on a full disk ended the process (the archive's
    // flush threw in its destructor), and a bank whose folder could not be made threw out of
    // the info panel's Apply, logged only.
    "SaveAs(0,0,0) SaveAs(1,0,0)!SizeLimit",
    "SaveAs(0,0,0) MoveToBank(0,1,0)!UnremovableFolders",
    // Found by this test: a project whose archive could not be unpacked was logged, not told.
    "NewProject(0,0,0) NewProject(1,0,0) LoadProject(0,0,0)!UnremovableFolders",
    // A playlist deleted while its folder could not go was gone from the library, its folder
    // left on disk: a later rename to its name was refused unseen.
    "NewPlaylist(0,0,0) DeletePlaylist(0,0,0)!UnremovableFolders DeletePlaylist(0,0,0) NewPlaylist(1,0,0) "
    "RenamePlaylist(0,2,0)",
    // Found by this test: an entry rename the library or the disk refused was told as a name
    // that is not allowed.
    "AddToPlaylist(0,0,0) RenameEntry(0,1,0)!Lock",
    "AddToPlaylist(0,0,0) RenameEntry(0,1,0)!UnremovableFolders",
    // A new project whose playlists could not be deleted (the commit failed) was taken all the
    // same, its new playlist beside the old ones.
    "NewProject(0,0,0)!FailingCommit",
    "AddToPlaylist(0,0,0) LoadEntry(0,0,0) NewProjectOverLoadedEntry(0,0,0)!Lock",
    // A load whose playlists the library could not take in (another instance's lock) took the
    // project's name, the previous playlists still shown, and said nothing.
    "NewProject(0,0,0) AddToPlaylist(0,0,0) SaveProject(0,0,0) NewProject(1,0,0) LoadProject(0,0,0)!Lock",
    // The new project through the question about saving the modified one, answered "No".
    "NewProject(0,0,0) NewProject(1,0,0) AddToPlaylist(0,0,0) NewProject(2,1,0)!FailingCommit",
    // Found by this test: a load whose archive could not be unpacked, after the question about
    // saving the modified project, was logged, not told.
    "NewProject(0,0,0) NewProject(1,0,0) LoadProject(0,1,0)!UnremovableFolders",
    // Found by this test: the mode chosen from an assignment's row menu left the MIDI
    // toolbar's name unmarked.
    "LearnMidiControl(0,0,0) SaveMidiConfig(0,0,0) SwitchMidiAssignmentMode(0,0,0)",
    // Found by this test: neither of two instances side by side followed the other's Save As
    // (nor rename, delete or heart): the library's change notice between them was its scan's
    // alone, and refreshed no list.
    "OpenInstanceBeside(0,0,0) BesideSaveAs(0,0,0)",
    "OpenInstanceBeside(0,0,0) SaveAs(0,0,0)",
    // Found by this test: an edit beside a second instance that had followed nothing yet was
    // lost to it when an update's end set the change counter back to the "0" it had seen.
    "SaveMidiConfig(1,0,0) LinkedPack(0,0,0) OpenInstanceBeside(0,0,0) EditInfo(0,0,1)!FailingCommit "
    "DeleteMidiConfig(1,0,0)!SizeLimit LearnMidiControl(0,0,0)",
    // Found by this test: two presets dragged onto a playlist whose commit failed for one of
    // them went in half, the popup saying "1 of 2 presets could not be added".
    "AddToPlaylist(0,0,0) DragTwoToPlaylist(0,0,1)!FailingCommit",
    // Found by this test: a MIDI configuration the second instance saved again, unchanged,
    // after the first had deleted it (its write held back, then made at its restart) was
    // taken for one left alone, and the other's deletion won over the save.
    "LinkedPack(0,0,0) OpenInstanceBeside(0,0,0) BesideSaveMidiConfig(1,0,0) SaveMidiConfig(0,0,0)!Lock "
    "DeleteMidiConfig(1,0,0)!SizeLimit BesideSaveMidiConfig(1,0,0)",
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
    // shrink: false in a long run, whose replays shrink.
    void RunSeed(uint32_t seed, size_t count, bool shrink = true)
    {
        const bool awaiting = EnvironmentNumber("VEXO_LIBRARY_AWAITING").value_or(0) != 0;
        RunSteps(DrawSequence(seed, count, ShippedLibrary(), EnabledStepKinds(awaiting)),
                 "seed " + std::to_string(seed) + " (VEXO_LIBRARY_SEED=" + std::to_string(seed) + " replays it)",
                 shrink);
    }

    // origin: the seed or the sequence, as the report names it. True when every invariant held.
    bool RunSteps(const std::vector<SStep>& steps, const std::string& origin, bool shrink = true)
    {
        const SequenceRun run = [&](const std::vector<SStep>& sequence) { return RunSequence(*this, sequence); };
        const std::optional<SBroken> broken = run(steps);
        if (!broken)
            return true;
        // The product's log of the failing run, before any shrinking runs again.
        if (EnvironmentNumber("VEXO_LIBRARY_LOG").value_or(0) != 0)
            std::fprintf(stderr, "log of the failing run:\n%s\n", Log().c_str());
        const auto [shortest, failure] =
            shrink ? Shrink(steps, *broken, run)
                   : std::pair<std::vector<SStep>, SBroken>(
                         std::vector<SStep>(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(broken->mStep + 1)),
                         *broken);
        ADD_FAILURE() << origin << "\n"
                      << "sequence: " << Describe(steps) << "\n"
                      << "shortest: " << Describe(shortest) << "\n"
                      << "broken at step " << failure.mStep << " (" << Describe(shortest[failure.mStep])
                      << "): " << failure.mInvariant << "\n  expected: " << failure.mExpected
                      << "\n  found:    " << failure.mFound;
        return false;
    }

    // The seeds from first on, each named before it runs, past any failure; the failing ones'
    // replays listed at the end.
    void RunLong(uint64_t first, uint64_t count, size_t steps)
    {
        std::vector<uint64_t> failed;
        for (uint64_t s = first; s < first + count; ++s)
        {
            std::printf("[ seed %llu ] %zu steps\n", static_cast<unsigned long long>(s), steps);
            std::fflush(stdout);
            const bool awaiting = EnvironmentNumber("VEXO_LIBRARY_AWAITING").value_or(0) != 0;
            if (!RunSteps(DrawSequence(static_cast<uint32_t>(s), steps, ShippedLibrary(), EnabledStepKinds(awaiting)),
                          "seed " + std::to_string(s), false))
                failed.push_back(s);
        }
        std::printf("%zu of %llu seeds failed\n", failed.size(), static_cast<unsigned long long>(count));
        for (uint64_t s : failed)
            std::printf("replay: VEXO_LIBRARY_SEED=%llu VEXO_LIBRARY_STEPS=%zu scripts/xvfb-run-with-atoms "
                        "build/tests/wrapperlib/wrapperlib_gui_tests "
                        "--gtest_filter='LibraryModelTest.EveryStep*'\n",
                        static_cast<unsigned long long>(s), steps);
        std::fflush(stdout);
    }
};

TEST_F(LibraryModelTest, EveryStepKeepsTheLibraryPlaylistsAndProjectsAsTheModelHasThem)
{
    const std::optional<uint64_t> seed = EnvironmentNumber("VEXO_LIBRARY_SEED");
    const std::optional<uint64_t> seeds = EnvironmentNumber("VEXO_LIBRARY_SEEDS");
    const std::optional<uint64_t> steps = EnvironmentNumber("VEXO_LIBRARY_STEPS");
    if (const char* sequence = std::getenv("VEXO_LIBRARY_SEQUENCE"))
        RunSteps(ParseSteps(sequence), "the sequence of VEXO_LIBRARY_SEQUENCE",
                 EnvironmentNumber("VEXO_LIBRARY_SHRINK").value_or(1) != 0);
    else if (seed)
        RunSeed(static_cast<uint32_t>(*seed), steps.value_or(kLongSteps));
    else if (seeds)
        RunLong(EnvironmentNumber("VEXO_LIBRARY_FIRST_SEED").value_or(1), *seeds, steps.value_or(kLongSteps));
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

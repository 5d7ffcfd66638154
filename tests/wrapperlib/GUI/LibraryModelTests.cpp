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
        RunSteps(DrawSequence(seed, count, ShippedLibrary(), EnabledStepKinds(awaiting)), seed);
    }

    void RunSteps(const std::vector<SStep>& steps, uint32_t seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SequenceRun run = [&](const std::vector<SStep>& sequence) { return RunSequence(*this, sequence); };
        const std::optional<SBroken> broken = run(steps);
        if (!broken)
            return;
        const auto [shortest, failure] = Shrink(steps, *broken, run);
        ADD_FAILURE() << "seed " << seed << " (VEXO_LIBRARY_SEED=" << seed << " replays it)\n"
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
        RunSteps(ParseSteps(sequence), 0);
    else if (seed)
        RunSeed(static_cast<uint32_t>(*seed), steps.value_or(kLongSteps));
    else if (seeds)
        for (uint32_t s = 1; s <= *seeds && !HasFailure(); ++s)
            RunSeed(s, steps.value_or(kLongSteps));
    else
        for (uint32_t s : kCiSeeds)
            RunSeed(s, steps.value_or(kCiSteps));
}
} // namespace
} // namespace LibraryModel
#endif

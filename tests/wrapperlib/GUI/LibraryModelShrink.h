// The shrinking of a failing sequence: halves, then single steps left out, then each step's
// arguments made smaller, kept whenever the run still breaks the same invariant.
#pragma once

#include "LibraryModelSteps.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace LibraryModel
{
// A run's first broken invariant: at which step, which one, what was expected and found.
struct SBroken
{
    size_t mStep = 0;
    std::string mInvariant;
    std::string mExpected;
    std::string mFound;
};

using SequenceRun = std::function<std::optional<SBroken>(const std::vector<SStep>&)>;

// The shortest sequence found that still breaks failure's invariant, with its failure.
std::pair<std::vector<SStep>, SBroken> Shrink(std::vector<SStep> steps, SBroken failure, const SequenceRun& run);
} // namespace LibraryModel

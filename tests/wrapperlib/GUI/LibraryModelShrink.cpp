// Shrinking a failing sequence of library steps.

#include "LibraryModelShrink.h"

#include <algorithm>

namespace LibraryModel
{
namespace
{
// Cuts a failing sequence down by running shorter or simpler candidates and keeping those that
// break the same invariant. Shrink drops the steps after the failure, then repeats two passes,
// leaving out chunks and lowering arguments, until neither finds anything. Both passes work
// through Try, which updates the steps and their failure together, so the last step is the one
// that breaks.
struct SShrinking
{
    std::vector<SStep> mSteps;
    SBroken mFailure;
    const SequenceRun& mRun;

    // Keeps the candidate when it still breaks the same invariant.
    bool Try(const std::vector<SStep>& candidate)
    {
        if (candidate.empty())
            return false;
        const std::optional<SBroken> broken = mRun(candidate);
        if (!broken || broken->mInvariant != mFailure.mInvariant)
            return false;
        // Steps after the break are dropped at once: a candidate of six that breaks at step 2
        // leaves three.
        mSteps.assign(candidate.begin(), candidate.begin() + static_cast<std::ptrdiff_t>(broken->mStep + 1));
        mFailure = *broken;
        return true;
    }

    // Leaves out runs of `chunk` steps, from the end (later steps matter least to an earlier break).
    bool LeaveOutChunks(size_t chunk)
    {
        bool shrunk = false;
        for (size_t end = mSteps.size(); end > 0;)
        {
            const size_t begin = end > chunk ? end - chunk : 0;
            std::vector<SStep> candidate = mSteps;
            candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(begin),
                            candidate.begin() + static_cast<std::ptrdiff_t>(end));
            if (Try(candidate))
            {
                shrunk = true;
                // Try may have cut the sequence to fewer than begin steps.
                end = std::min(begin, mSteps.size());
            }
            else
                end = begin;
        }
        return shrunk;
    }

    // An argument of 9 is tried as 0, 1 and 4, and the first that works is kept.
    bool SimplifyArguments()
    {
        bool shrunk = false;
        for (size_t i = 0; i < mSteps.size(); ++i)
            for (uint32_t SStep::*argument : {&SStep::mA, &SStep::mB, &SStep::mC})
                for (uint32_t smaller : {0u, 1u, mSteps[i].*argument / 2})
                {
                    if (i >= mSteps.size() || smaller >= mSteps[i].*argument)
                        continue;
                    std::vector<SStep> candidate = mSteps;
                    candidate[i].*argument = smaller;
                    if (Try(candidate))
                    {
                        shrunk = true;
                        break;
                    }
                }
        return shrunk;
    }
};
} // namespace

std::pair<std::vector<SStep>, SBroken> Shrink(std::vector<SStep> steps, SBroken failure, const SequenceRun& run)
{
    steps.resize(std::min(steps.size(), failure.mStep + 1));
    SShrinking shrinking{std::move(steps), std::move(failure), run};
    // This ends because each kept candidate has fewer steps or a smaller argument.
    for (bool shrunk = true; shrunk;)
    {
        shrunk = false;
        for (size_t chunk = shrinking.mSteps.size() / 2; chunk >= 1; chunk /= 2)
            shrunk = shrinking.LeaveOutChunks(chunk) || shrunk;
        shrunk = shrinking.SimplifyArguments() || shrunk;
    }
    return {shrinking.mSteps, shrinking.mFailure};
}
} // namespace LibraryModel

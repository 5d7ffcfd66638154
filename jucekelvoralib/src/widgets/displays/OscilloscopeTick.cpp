// The oscilloscope's display tick: drain the stream into the history, find the trigger and
// resample one period from it into the display list.

#include "jucekelvoralib/src/widgets/displays/Oscilloscope.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kScopeSilenceLevel = 0.001f;

// The level halfway up the signal, or 0 for a signal around 0 or near silence.
float ScopeTriggerLevel(float lowest, float highest)
{
    // A signal from 0.2 to 0.8 gets the level 0.5, one from -0.5 to 0.5 gets 0.
    const bool around = lowest < -kScopeSilenceLevel && highest >= kScopeSilenceLevel;
    const bool quiet = lowest >= -kScopeSilenceLevel && highest < kScopeSilenceLevel;
    return around || quiet ? 0.0f : lowest + (highest - lowest) * 0.5f;
}

// A rising crossing for a level at or above 0, a falling one below.
bool ScopeCrosses(const std::vector<float>& s, size_t i, float level)
{
    // Reads s[i + 1], so i may be at most size - 2. The strict first comparison means that a flat
    // stretch never crosses and that the two samples of a crossing differ.
    return level >= 0.0f ? s[i] < level && level <= s[i + 1] : s[i] > level && level >= s[i + 1];
}

float ScopeInterpolate(float ym1, float y0, float y1, float y2, float f)
{
    // A fifth-degree curve that gives y0 at f = 0 and y1 at f = 1. Its slopes there are (y1 - ym1)
    // / 2 and (y2 - y0) / 2, so neighbouring pieces join without a kink.
    const float c0 = y0;
    const float c1 = (y1 - ym1) / 2.0f;
    const float c2 = (ym1 + y1) / 2.0f - y0;
    const float c3 = 4.5f * (y1 - y0) - 1.5f * (y2 - ym1);
    const float c4 = 2.5f * (y2 - ym1) - 7.5f * (y1 - y0);
    const float c5 = (ym1 - y2) + 3.0f * (y1 - y0);
    return c0 + f * (c1 + f * (c2 + f * (c3 + f * (c4 + f * c5))));
}
} // namespace

void Oscilloscope::Tick()
{
    mReadNothing = false;
    // The drop waits until the next tick but must come first in it: it uses the trigger, period
    // and read count of the tick that consumed the history, and the steps below change them.
    if (mHistoryConsumed)
        DropShownHistory();
    if (mFrequenciesChanged && isShowing())
    {
        ChoosePeriod();
        RestartTrace();
        mFrequenciesChanged = false;
    }
    if (mStream.IsBound())
        ReadStream();
    const bool full = static_cast<int64_t>(mHistory.size()) > mHistoryLimit;
    const auto isSilent = [this] {
        // Silence here means exact zeros; a signal below kScopeSilenceLevel is still drawn.
        return std::all_of(mHistory.begin(), mHistory.end(), [](float s) { return s == 0.0f; });
    };
    if (!isShowing())
    {
        if (full)
        {
            mLastSilent = isSilent();
            // Marks the full history for dropping although nothing was drawn, so it does not pile
            // up out of sight.
            mHistoryConsumed = true;
        }
        // Out of sight: no more ticks until it shows again.
        ScheduleDisplayTicks();
        return;
    }
    if (!full)
        return;
    const bool silent = isSilent();
    // Without a whole period after the trigger the history is not marked consumed, so the next
    // tick searches it again with more samples.
    if (!FindTrigger(silent))
        return;
    // The flat line is already in the display list, so resampling and redrawing are skipped. The
    // history still counts as consumed.
    if (silent && mLastSilent && !mForceRedraw)
    {
        mLastSilent = silent;
        mHistoryConsumed = true;
        return;
    }
    Resample();
    OnDisplayChanged();
    mForceRedraw = false;
    mLastSilent = silent;
    mHistoryConsumed = true;
}

void Oscilloscope::DropShownHistory()
{
    // Drops what was shown, or as much as was read if that is more. A trigger at 100.4 with a
    // period of 882 and 960 samples read drops 982.
    const int64_t shown = static_cast<int64_t>(mTriggerPosition) + mPeriodSamples;
    const int64_t drop = std::min<int64_t>(static_cast<int64_t>(mHistory.size()),
                                           std::max<int64_t>(shown, mSamplesRead));
    if (drop > 0)
        mHistory.erase(mHistory.begin(), mHistory.begin() + static_cast<std::ptrdiff_t>(drop));
    mHistoryConsumed = false;
}

void Oscilloscope::ReadStream()
{
    mReadNothing = false;
    const SteadyTime now = mClock();
    const int64_t elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - mLastReadTime).count();
    if (elapsed <= 0)
        return;
    mLastReadTime = now;
    // A stall of any length reads at most what the ring can hold.
    const double wanted = static_cast<double>(elapsed) * 1e-9 * static_cast<double>(mSampleRate);
    const size_t capacity = mStream.GetCapacity();
    const size_t n = static_cast<size_t>(std::min(wanted, static_cast<double>(capacity)));
    mSamplesRead = static_cast<int>(n);
    if (mReadBuffer.size() < n)
        mReadBuffer.resize(n);
    size_t taken = 0;
    if (!mStream.Read(mReadBuffer.data(), n, taken))
    {
        // A new ring, perhaps at a new rate: start again from it.
        Connect();
        return;
    }
    // An empty ring is no failure: the history stays, and Tick goes on with what it holds.
    if (taken == 0)
    {
        mReadNothing = true;
        return;
    }
    // Copies only the samples taken; the read buffer never shrinks and may hold older ones behind
    // them.
    mHistory.insert(mHistory.end(), mReadBuffer.begin(), mReadBuffer.begin() + static_cast<std::ptrdiff_t>(taken));
    mSamplesRead = static_cast<int>(taken);
    // The history never holds more than a full trace and one tick's samples.
    const size_t bound = static_cast<size_t>(mHistoryLimit) + taken;
    if (mHistory.size() > bound)
        mHistory.erase(mHistory.begin(), mHistory.begin() + static_cast<std::ptrdiff_t>(mHistory.size() - bound));
}

// Needs at least two samples in the history. The search runs from mSearchStart to the end; if it
// finds no crossing, the trace starts at sample 0.
bool Oscilloscope::FindTrigger(bool /*silent*/)
{
    const auto [lowestIt, highestIt] = std::minmax_element(mHistory.begin(), mHistory.end());
    const float level = ScopeTriggerLevel(*lowestIt, *highestIt);
    const size_t n = mHistory.size();
    size_t i = static_cast<size_t>(mSearchStart);
    if (i >= n - 1)
    {
        i = 0;
    }
    else
    {
        while (i <= n - 2 && !ScopeCrosses(mHistory, i, level))
            ++i;
        if (i > n - 2)
            i = 0;
    }
    float t = 0.0f;
    if (ScopeCrosses(mHistory, i, level))
        t = static_cast<float>(i) + std::abs(level - mHistory[i]) / (mHistory[i + 1] - mHistory[i]);
    // The whole period must lie inside the history. On failure the earlier trigger position and
    // search start are left as they were.
    if (t + static_cast<float>(mPeriodSamples) > static_cast<float>(n))
        return false;
    mTriggerPosition = t;
    const int64_t r = mSamplesRead;
    const int64_t P = mPeriodSamples;
    if (r > P)
    {
        // Finds where the same phase will lie once r samples are gone, so that a steady tone
        // stands still. With r = 960, P = 441 and t = 100 it gets 3 * 441 + 100 - 960 = 463, and
        // modulo P the next search starts at 22.
        const double next = std::floor(std::ceil(static_cast<double>(r) / static_cast<double>(P)) * static_cast<double>(P) +
                                       static_cast<double>(t) - static_cast<double>(r));
        mSearchStart = static_cast<uint64_t>(std::max(0.0, next)) % static_cast<uint64_t>(P);
    }
    else
    {
        mSearchStart = 0;
    }
    return true;
}

void Oscilloscope::Resample()
{
    const std::vector<float>& s = mHistory;
    const float end = mTriggerPosition + static_cast<float>(mPeriodSamples);
    // The interpolation reads one sample before and two after its position; those outside the
    // history or past the period's end count as 0.
    const auto at = [&](int64_t index) {
        return index < 0 || static_cast<float>(index) >= end || index >= static_cast<int64_t>(s.size())
                   ? 0.0f
                   : s[static_cast<size_t>(index)];
    };
    const float width = static_cast<float>(mDisplay.size());
    // A period of 882 samples over 300 columns advances 2.94 samples per column. An empty display
    // list gets step 0 instead of a division by zero, and the loop does not run.
    const float step = width > 0.0f ? static_cast<float>(mPeriodSamples) / width : 0.0f;
    float x = mTriggerPosition;
    for (float& value : mDisplay)
    {
        const float whole = std::floor(x);
        const auto i = static_cast<int64_t>(whole);
        value = ScopeInterpolate(at(i - 1), at(i), at(i + 1), at(i + 2), x - whole);
        x += step;
    }
}
} // namespace JuceKelvoraLib

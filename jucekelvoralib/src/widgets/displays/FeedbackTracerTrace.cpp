// The history of the tracer: samples merged into points along common slopes, cut from the left
// to the history size, and the repaint a change needs.

#include "jucekelvoralib/src/widgets/displays/FeedbackTracer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
// Limits how far a merged segment can drift from the real samples.
constexpr float kMaxMergedRun = 8.0f;
constexpr float kSlopeTolerance = 0.08f;
constexpr float kSlopeMargin = 0.001f;
constexpr float kFlatTolerance = 0.001f;
} // namespace

void FeedbackTracer::CutFromLeft(Trace& trace, float excess)
{
    float e = excess;
    while (e > 0.0f && !trace.empty())
    {
        SPoint& first = trace.front();
        if (e <= first.mRun)
        {
            first.mRun -= e;
            return;
        }
        // The last point is kept with a run of 0, so cutting does not empty the trace.
        if (trace.size() < 2)
        {
            first.mRun = 0.0f;
            return;
        }
        e -= first.mRun;
        SPoint& second = trace[1];
        // Cutting 1 sample from points with value 0, run 0 and value 1, run 4 moves the first to
        // 0.25 and leaves the second a run of 3. The strict comparison keeps that run above 0.
        if (e < second.mRun)
        {
            // The value on the segment where it is cut.
            first.mValue = (first.mValue - second.mValue) * (second.mRun - e) / second.mRun + second.mValue;
            first.mRun = 0.0f;
            second.mRun -= e;
            return;
        }
        trace.pop_front();
    }
}

void FeedbackTracer::AddSamples(const float* samples, size_t count)
{
    // An update larger than the history keeps only its newest samples.
    const size_t kept = static_cast<size_t>(std::min<uint64_t>(count, mHistorySize));
    Append(samples + (count - kept), kept);
    mSampleCount += kept;
    if (mSampleCount > mHistorySize)
    {
        CutFromLeft(mTrace, static_cast<float>(mSampleCount - mHistorySize));
        mSampleCount = mHistorySize;
    }
    DecideRepaint();
}

void FeedbackTracer::Append(const float* samples, size_t count)
{
    if (count == 0)
        return;
    // Taken from the last segment so that a straight line goes on merging across updates. Dividing
    // by its run is possible because points after the first have a positive run.
    float slope = 0.0f;
    // The anchor has a run of 0 and the loop adds the same sample again with a run of 1, so the
    // runs add up to the sample count. Samples 0, 0.1, 0.2, 0.3 become runs 0, 1, 3 with values 0,
    // 0, 0.3.
    if (mTrace.empty())
        mTrace.push_back({0.0f, samples[0]});
    else if (mTrace.size() == 1)
        slope = std::numeric_limits<float>::max();
    else
        slope = (mTrace.back().mValue - mTrace[mTrace.size() - 2].mValue) / mTrace.back().mRun;
    float reference = mTrace.back().mValue;
    float distance = 1.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const float h = samples[i];
        const float candidate = (h - reference) / distance;
        SPoint& last = mTrace.back();
        if (mTrace.size() > 1 && last.mRun < kMaxMergedRun &&
            std::abs(slope - candidate) <= std::abs(slope) * kSlopeTolerance + kSlopeMargin)
        {
            last.mRun += 1.0f;
            last.mValue = h;
            distance += 1.0f;
            continue;
        }
        mTrace.push_back({1.0f, h});
        reference = h;
        distance = 1.0f;
        slope = candidate;
    }
}

void FeedbackTracer::DecideRepaint()
{
    const auto request = [this] { repaint(); };
    // A flat history merges into runs of 8, about 34 points for 256 samples. More points mean
    // detail, so the scan below is skipped.
    if (mSampleCount != mHistorySize || mTrace.size() > mSampleCount / 8 + 2)
    {
        mLastFlatValue = -1.0f;
        request();
        return;
    }
    const float firstValue = mTrace.empty() ? 0.0f : mTrace.front().mValue;
    const bool flat = std::all_of(mTrace.begin(), mTrace.end(), [&](const SPoint& point) {
        return std::abs(point.mValue - firstValue) < kFlatTolerance;
    });
    if (!flat)
    {
        mLastFlatValue = -1.0f;
        request();
        return;
    }
    const float value = mTrace.empty() ? -1.0f : mTrace.back().mValue;
    const float previous = mLastFlatValue;
    mLastFlatValue = value;
    // A full, flat history looks the same after scrolling, so only a new value needs painting.
    if (!(value == previous && value != -1.0f))
        request();
}
} // namespace JuceKelvoraLib

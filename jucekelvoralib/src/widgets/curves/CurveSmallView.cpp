// The curve small view: its roles, the curve, the remanence trails and the tracked stroke.

#include "jucekelvoralib/src/widgets/curves/CurveSmallView.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kSourceFile = "jucekelvoralib/src/widgets/CurveSmallView";
// The entries above 0 divide 48 evenly, so QuantizedIndex gets a whole step width of at least 3
// and has no zero divisor. A new entry must keep to that.
constexpr int kStepsOfIndex[] = {0, 16, 12, 8, 6, 4, 3, 2};

// A float from the engine as an index: non-finite or out of the int range reads as -1.
int IndexOf(float value)
{
    // The cast cuts towards zero: 3.9 gives 3, -0.5 gives 0 and -1.5 gives -1, which callers take
    // for no position. Casting a NaN or a value outside int would be undefined, hence the test
    // first.
    if (!std::isfinite(value) || value <= -2.0f || value >= 2.0e9f)
        return -1;
    return static_cast<int>(value);
}

// std::clamp lets a NaN through, so values are made finite here before they are clamped and cast
// to int.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

SmartComponent* CurveSmallView::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const juce::Colour colour =
        CSingleton<KColour>::Instance()->GetColourAttributeOr("color", node, style, juce::Colour(0xFFFFFFFFu), shared);
    return new CurveSmallView(name, params.mParamIds, params.mParamNames, colour, shared.mBuilder);
}

CurveSmallView::CurveSmallView(const std::string& name, const std::vector<uint32_t>& ids,
                               const std::vector<std::string>& names, juce::Colour colour,
                               IParameterControllerGenerator* generator)
    : SmartComponent(name), IViewControlled(generator, ids, this), mColour(colour)
{
    // Keeps 5/7 of each channel's distance to 255: 0 becomes 72 and 255 stays 255.
    const auto lighter = [](juce::uint8 c) {
        return static_cast<juce::uint8>(255.0f - static_cast<float>(255 - c) * (5.0f / 7.0f));
    };
    mLightColour = juce::Colour(lighter(colour.getRed()), lighter(colour.getGreen()), lighter(colour.getBlue()),
                                colour.getAlpha());
    // Names and ids pair up by position. An id without a known name is logged and skipped, a role
    // named twice keeps the last id, and a role not named stays kNoRole, which the update methods
    // test before they ask for its controller.
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const std::string role = i < names.size() ? names[i] : std::string();
        if (role == "Curve")
            mCurveId = ids[i];
        else if (role == "Remanence")
            mRemanenceId = ids[i];
        else if (role == "Quantization")
            mQuantizationId = ids[i];
        else if (role == "Tracking")
            mTrackingId = ids[i];
        else if (role == "Active")
            mActiveId = ids[i];
        else
            Log(__LINE__, "CurveSmallView", "Invalid param name for curve view");
    }
}

void CurveSmallView::Log(int line, const char* operation, const std::string& message) const
{
    CSingleton<CLog>::Instance()->Log("parameters", CLog::kError, "CurveSmallView.cpp:", line, " [", operation, "] ",
                                      message);
}

// Fixes the sizes that later updates rely on, so it has to run before the first value change. The
// curve is the one role the view can't do without; the others are optional.
void CurveSmallView::UpdateAfterChildrenLoading()
{
    if (mCurveId == kNoRole)
        throw CException("Not curve param id for curve-small-view " + getName().toStdString(), kSourceFile,
                         __LINE__);
    const void* bytes = nullptr;
    uint64_t size = 0;
    GetParamController(mCurveId)->GetData(bytes, size);
    // The count taken here is the reference for IsCurveParamDataValid: a block that later holds
    // another number of floats is refused, not adopted.
    mSampleCount = static_cast<int>(std::min<uint64_t>(size / 4, 1u << 24));
    // Half the index range, so that (t + 1) * mHalfSpan takes -1..1 to 0..n-1. With 129 samples it
    // is 64, and t = 0 lands on sample 64.
    mHalfSpan = static_cast<float>(mSampleCount - 1) * 0.5f;
    mSamples.assign(static_cast<size_t>(mSampleCount), 0.0f);
    if (mRemanenceId != kNoRole)
    {
        GetParamController(mRemanenceId)->GetData(bytes, size);
        // 128 bytes are one 4-byte float for each of the 32 rows, so the quotient is the number of
        // floats per row: 2560 bytes give a history of 20.
        mHistoryLength = static_cast<int>(std::min<uint64_t>(size / 128, 1u << 20));
    }
    if (mTrackingId != kNoRole)
    {
        mTrackingAges.resize(static_cast<size_t>(mSampleCount), 0);
        mPreviousTrackingIndex = 0;
    }
    // The dots have their nominal size of 16 pixels at this height and scale with the view when it
    // is resized later.
    mReferenceHeight = getHeight();
}

bool CurveSmallView::IsCurveParamDataValid()
{
    if (mCurveId == kNoRole)
        return false;
    IParameterController* controller = GetParamController(mCurveId);
    const void* bytes = nullptr;
    uint64_t size = 0;
    controller->GetData(bytes, size);
    if (bytes == nullptr)
    {
        Log(__LINE__, "IsCurveParamDataValid", "Data not found for parameter");
        return false;
    }
    // A true result also promises at least one sample, so callers may read mSamples[0] and divide
    // by the count. The integer division ignores up to three trailing bytes.
    if (size <= 3 || size / 4 != static_cast<uint64_t>(mSampleCount))
    {
        Log(__LINE__, "IsCurveParamDataValid", "Data number incorrect" + controller->GetName());
        return false;
    }
    return true;
}

// On failure mSamples keeps its earlier content, so callers must test the result before they draw
// from it.
bool CurveSmallView::ReadSamples()
{
    if (!IsCurveParamDataValid())
        return false;
    const void* bytes = nullptr;
    uint64_t size = 0;
    GetParamController(mCurveId)->GetData(bytes, size);
    mSamples.resize(static_cast<size_t>(mSampleCount));
    // A byte copy puts no alignment demand on the parameter's block, which a cast to float pointer
    // would.
    std::memcpy(mSamples.data(), bytes, mSamples.size() * sizeof(float));
    return true;
}

void CurveSmallView::ReadQuantization()
{
    if (mQuantizationId == kNoRole)
        return;
    const int index = GetParamController(mQuantizationId)->GetItemIndex();
    // An index outside the table means no steps, so the curve is then drawn sample by sample.
    mQuantizationSteps = index >= 0 && index < 8 ? kStepsOfIndex[index] : 0;
}

// Rounds i down to the start of its step. With 16 steps the width is 48 / 16 = 3, so positions 6,
// 7 and 8 all show sample 6. The result is not above i, so a valid position stays a valid index.
int CurveSmallView::QuantizedIndex(int i) const
{
    if (mQuantizationSteps <= 0)
        return i;
    const float q = 48.0f / static_cast<float>(mQuantizationSteps);
    const int g = static_cast<int>(q);
    return static_cast<int>(static_cast<float>(i / g) * q);
}

// Value 1 is the top row, 0 the middle and -1 the bottom: at height 100, 0.5 gives row 25.
// Infinite and NaN samples are drawn as 0, in the middle.
int CurveSmallView::SampleY(float value) const
{
    const auto h = static_cast<float>(getHeight());
    // Clamped before the conversion, so that no value leaves the int range.
    const float y = std::clamp((1.0f - Finite(value)) * 0.5f * h, -1.0f, h + 1.0f);
    return std::min(std::max(static_cast<int>(y), 0), getHeight());
}

// Whichever parameter changed, the whole picture is rebuilt. The order counts: the steps are read
// before the curve is laid out through QuantizedIndex, and the samples before the trails, which
// take their heights from them. With invalid curve data the path stays empty, and trails and ages
// are left as they were.
void CurveSmallView::OnParamValueChanged(uint32_t /*paramId*/)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        ReadQuantization();
        mCurvePath.clear();
        if (!ReadSamples())
            return;
        const int n = mSampleCount;
        mCurvePath.startNewSubPath(0.0f, static_cast<float>(SampleY(mSamples[0])));
        for (int i = 0; i < n; ++i)
            mCurvePath.lineTo(static_cast<float>(i),
                              static_cast<float>(SampleY(mSamples[static_cast<size_t>(QuantizedIndex(i))])));
        // Points are laid out in sample units and stretched to pixels at the end. With 4 samples
        // over 200 pixels they fall at 0, 50, 100 and 150, one step short of the right edge.
        mCurvePath.applyTransform(
            juce::AffineTransform::scale(static_cast<float>(getWidth()) / static_cast<float>(n), 1.0f));
        UpdateRemanence();
        UpdateTracking();
        repaint();
    });
}

// The block holds rows of mHistoryLength positions. The first entry of a row places its dot, and
// entry s adds a segment to trail s, which the rows share, so one opacity per trail is enough to
// fade them together.
void CurveSmallView::UpdateRemanence()
{
    if (mRemanenceId == kNoRole)
        return;
    // Cleared before the early returns, so that a missing block leaves no stale trails behind.
    for (juce::Path& trail : mRemanenceTrails)
        trail.clear();
    mRemanenceDots.clear();
    const int h = mHistoryLength;
    if (h == 0)
        return;
    const void* bytes = nullptr;
    uint64_t size = 0;
    GetParamController(mRemanenceId)->GetData(bytes, size);
    if (bytes == nullptr)
    {
        Log(__LINE__, "UpdateRemanence", "Data not found for parameter" + std::string("UpdateRemanence") +
                                             std::to_string(__LINE__));
        return;
    }
    // The block may have shrunk since loading: only the floats it holds now are read.
    mRemanence.resize(static_cast<size_t>(size / 4));
    std::memcpy(mRemanence.data(), bytes, mRemanence.size() * sizeof(float));
    const auto available = static_cast<uint64_t>(mRemanence.size());
    const int n = mSampleCount;
    const float a = mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight)
                                         : 1.0f;
    const float w = static_cast<float>(getWidth());
    mRemanenceTrails.resize(static_cast<size_t>(h));
    const auto valid = [n](int position) { return position >= 0 && position < n; };
    const auto yOf = [this](int position) {
        return static_cast<float>(SampleY(mSamples[static_cast<size_t>(QuantizedIndex(position))]));
    };
    for (int r = 0; r < kRemanenceRows; ++r)
    {
        // Rows lie one after another, so with a history of 20 row 3 starts at float 60. Starts
        // only grow, so the first one past the data ends the loop.
        const uint64_t row = static_cast<uint64_t>(h) * static_cast<uint64_t>(r);
        if (row >= available)
            break;
        int j = IndexOf(mRemanence[row]);
        // A row that starts at 0, at -1 or outside the curve gets neither dot nor trail. Further
        // along a row, 0 is an ordinary position.
        if (j == 0 || j == -1 || !valid(j))
            continue;
        // The dot is centred on the sample by taking off half its size. Its x is already in
        // pixels, because the transform at the end is applied to the trails alone.
        mRemanenceDots.addEllipse(static_cast<float>(j) * w / static_cast<float>(n) - 8.0f * a, yOf(j) - 8.0f * a,
                                  16.0f * a, 16.0f * a);
        for (int s = 1; s < h && row + static_cast<uint64_t>(s) < available; ++s)
        {
            const int b = IndexOf(mRemanence[row + static_cast<uint64_t>(s)]);
            // j is kept here, so the next valid entry connects to the last valid one across the
            // gap.
            if (!valid(b))
                continue;
            juce::Path& trail = mRemanenceTrails[static_cast<size_t>(s)];
            // An entry to the right of the one before it is taken as a jump: from 5 to 120 only a
            // start point is set, and no line crosses the view. Otherwise the segment follows the
            // curve sample by sample, as in 40, 39, 38, 37.
            if (b > j)
                trail.startNewSubPath(static_cast<float>(b), yOf(b));
            else
            {
                trail.startNewSubPath(static_cast<float>(j), yOf(j));
                for (int k = j; k >= b; --k)
                    trail.lineTo(static_cast<float>(k), yOf(k));
            }
            j = b;
        }
    }
    const juce::AffineTransform scale = juce::AffineTransform::scale(w / static_cast<float>(n), 1.0f);
    for (juce::Path& trail : mRemanenceTrails)
        trail.applyTransform(scale);
}

// Opacity falls by 0.01 per age step: age 0 gives 255, age 25 gives 191 and kMaxAge gives 0.
juce::uint8 CurveSmallView::AgeAlpha(int age)
{
    const float alpha = 1.0f - 0.01f * static_cast<float>(age);
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(alpha * 255.996f);
}

juce::uint8 CurveSmallView::NextTrailAlpha(juce::uint8 alpha)
{
    return static_cast<juce::uint8>(std::nearbyint(static_cast<float>(alpha) * 0.8f));
}

// Ages the samples by one, sets those just passed back to 0, then turns the ages into a gradient
// for the stroke. Ageing counts calls, not time, and a change of another parameter counts too.
void CurveSmallView::UpdateTracking()
{
    if (mTrackingId == kNoRole)
        return;
    if (mActiveId != kNoRole)
    {
        mActive = GetParamController(mActiveId)->GetValue() > 0.0f;
        // Leaving before the ageing freezes ages and previous index while inactive;
        // PaintBackground then draws no curve.
        if (!mActive)
            return;
    }
    const int n = mSampleCount;
    if (n <= 0 || mTrackingAges.size() != static_cast<size_t>(n))
        return;
    for (int& age : mTrackingAges)
        age = std::min(age + 1, kMaxAge);
    // The value carries a direction as an offset of 100: 100.25 is position 0.25 moving right,
    // -99.5 is 0.5 moving left, and -50 to 50 has no direction.
    float t = Finite(GetParamController(mTrackingId)->GetValue());
    int direction = 0;
    if (t > 50.0f)
    {
        direction = 1;
        t -= 100.0f;
    }
    else if (t < -50.0f)
    {
        direction = -1;
        t += 100.0f;
    }
    // A value past ±1 would index past the samples.
    const float at = std::clamp(std::roundf((t + 1.0f) * mHalfSpan), 0.0f, static_cast<float>(n - 1));
    // With 129 samples, position 0.25 gives 1.25 * 64 = 80.
    const int o = static_cast<int>(at);
    const int p = std::clamp(mPreviousTrackingIndex, 0, n - 1);
    const auto reset = [this](int from, int to) {
        for (int i = from; i <= to; ++i)
            mTrackingAges[static_cast<size_t>(i)] = 0;
    };
    if (direction == 0)
        reset(0, n - 1);
    else if (direction == 1)
    {
        if (p < o)
            reset(p, o);
        else if (p > o)
        {
            // The position wrapped past the right end, so two pieces are refreshed: with 128
            // samples, from 120 to 5 these are 120..127 and 0..4. With o at 0 the second is empty.
            reset(p, n - 1);
            reset(0, o - 1);
        }
        else
            reset(p, p);
    }
    else
    {
        if (p > o)
            reset(o, p);
        else if (p < o)
        {
            // The mirror case, wrapping past the left end: from 5 to 120 refreshes 0..4 and
            // 120..127.
            reset(0, p - 1);
            reset(o, n - 1);
        }
        else
            reset(p, p);
    }
    mPreviousTrackingIndex = o;
    mTrackingDirection = direction;

    const auto w = static_cast<float>(getWidth());
    const auto age = [this](int i) { return mTrackingAges[static_cast<size_t>(i)]; };
    const auto colourOf = [this](int a) { return mColour.withAlpha(AgeAlpha(a)); };
    if (direction == 0)
    {
        mTrackingGradient = juce::ColourGradient(mColour, 0.0f, 0.0f, mColour, w, 0.0f, false);
        return;
    }
    mTrackingGradient = juce::ColourGradient(colourOf(age(0)), 0.0f, 0.0f, colourOf(age(n - 1)), w, 0.0f, false);
    // Dividing by n matches the path's scaling, so a stop's colour falls on its own sample. A
    // gradient accepts positions from 0 to 1 only.
    const auto stop = [&](int i, int a) {
        mTrackingGradient.addColour(std::clamp(static_cast<double>(i) / static_cast<double>(n), 0.0, 1.0),
                                    colourOf(a));
    };
    bool run = false;
    int c = 0;
    const int step = direction;
    // Walks in the reading direction and sets stops only where the ages call for them, not at each
    // sample. The bounds keep the neighbour k inside the ages both ways.
    for (int i = direction == 1 ? 0 : n - 1; direction == 1 ? i <= n - 2 : i >= 1; i += step)
    {
        const int k = i + step;
        if (!run && age(k) < age(i))
        {
            stop(i, age(i));
            c = 0;
            run = true;
        }
        else if (c >= 11 && age(k) < age(i))
        {
            stop(i, age(k));
            c = 0;
        }
        if (age(i) < age(k))
        {
            // Ages rise again just past the tracked position. Two stops on neighbouring samples
            // make a sharp edge there, and the next fall opens a new run.
            stop(i, age(i));
            stop(k, age(k));
            c = 0;
            run = false;
        }
        ++c;
    }
}

void CurveSmallView::PaintBackground(juce::Graphics& graphics)
{
    if (mRemanenceId != kNoRole)
    {
        juce::uint8 alpha = 255;
        for (const juce::Path& trail : mRemanenceTrails)
        {
            // Trail 0 stays empty, since segments start at entry 1, so the first visible trail has
            // alpha 204. The loop must still step through it to keep the fading in line.
            graphics.setColour(mLightColour.withAlpha(alpha));
            graphics.strokePath(trail, juce::PathStrokeType(1.5f));
            alpha = NextTrailAlpha(alpha);
        }
    }
    if (mTrackingId == kNoRole)
    {
        graphics.setColour(mColour);
        graphics.strokePath(mCurvePath, juce::PathStrokeType(1.0f));
    }
    else if (mActive)
    {
        graphics.setGradientFill(mTrackingGradient);
        graphics.strokePath(mCurvePath, juce::PathStrokeType(1.0f));
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateCurveSmallView(const SWidgetArgs& args)
{
    return CurveSmallView::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI

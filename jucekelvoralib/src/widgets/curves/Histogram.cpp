/*
 * Keeps a row of bars in step with one parameter each, and can raise them from a base line in an
 * animation. Create reads the element's attributes, and the constructor turns the commands into
 * slots; the preset spectra go through WriteAll to bars and parameters alike. Changes come back
 * through OnParamValueChanged, which applies the shift. The timer decides where such a value
 * lands: in the bars when idle, in the animation's targets while it runs.
 */
#include "jucekelvoralib/src/widgets/curves/Histogram.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kHistogramUnit = "jucekelvoralib/src/widgets/Histogram";

// The fallback serves only a missing attribute. One that is present but empty gives an empty text,
// which the number readers reject.
std::string TextOf(const XmlTools::Node* node, const char* name, const std::string& fallback)
{
    const XmlTools::Attribute* attribute = node->first_attribute(name);
    return attribute == nullptr ? fallback : std::string(attribute->value(), attribute->value_size());
}

// std::from_chars doesn't skip leading blanks itself. The result points into the text, which must
// outlive it.
const char* SkipBlanks(const std::string& text)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    return begin;
}

// Only a text reading as the integer 1 switches a flag on.
bool FlagOf(const std::string& text)
{
    // Parsing stops at the first non-digit, so "1x" is on as well, while "true" and "2" are off.
    int value = 0;
    const char* begin = SkipBlanks(text);
    const std::from_chars_result read = std::from_chars(begin, text.c_str() + text.size(), value);
    return read.ec == std::errc() && value == 1;
}

float ShiftOf(const std::string& text)
{
    float value = 0.0f;
    const char* begin = SkipBlanks(text);
    const std::from_chars_result read = std::from_chars(begin, text.c_str() + text.size(), value);
    // std::from_chars accepts "inf" and "nan" as floats, so success alone doesn't make the shift
    // usable.
    if (read.ec != std::errc() || !std::isfinite(value))
        throw CException("Histogram: shift is not a number: " + text, kHistogramUnit, __LINE__);
    return value;
}

int BarCountOf(const std::string& text)
{
    int value = 0;
    const char* begin = SkipBlanks(text);
    const std::from_chars_result read = std::from_chars(begin, text.c_str() + text.size(), value);
    if (read.ec != std::errc())
        throw CException("Histogram: bars-count is not a number: " + text, kHistogramUnit, __LINE__);
    // A negative count is returned as it is; Create rejects it.
    return value;
}

// Harmonic h without its factors of two.
int OddPartOf(int h)
{
    // h must be at least 1, since 0 would never leave the loop. 12 goes to 6, then 3.
    while (h % 2 == 0)
        h /= 2;
    return h;
}

// Harmonics count from 1. Restriction 1 leaves the odd ones open, 2 the even ones, 3 the powers of
// two (1, 2, 4, 8) and 4 three times a power of two (3, 6, 12, 24).
bool IsEditable(int restriction, int h)
{
    switch (restriction)
    {
    case 1:
        return h % 2 == 1;
    case 2:
        return h % 2 == 0;
    case 3:
        return OddPartOf(h) == 1;
    case 4:
        // Halving stops below 4, so 12 ends at 3 and passes, while 8 ends at 2 and fails.
        while (h % 2 == 0 && h >= 4)
            h /= 2;
        return h == 3;
    default:
        return true;
    }
}
} // namespace

Histogram::Histogram(const std::string& name, IParameterControllerGenerator* generator,
                     const std::vector<uint32_t>& ids, int barCount, bool isSigned, float shift, bool feedbackMode)
    : SmartComponent(name), IViewControlled(generator, ids, this), mIds(ids), mBarCount(barCount),
      mSigned(isSigned), mShift(shift), mBaseValue(isSigned ? 0.5f : 0.0f), mFeedbackMode(feedbackMode)
{
    // Bar i writes to mIds[i], so the counts must agree. The sign is tested first because a
    // negative count would turn into a huge size_t.
    if (barCount < 0 || static_cast<size_t>(barCount) != ids.size())
        throw CException("Histogram: The number of bars is different from the number of parameters", kHistogramUnit,
                         __LINE__);
    const auto count = static_cast<size_t>(barCount);
    mBarValues.assign(count, mBaseValue);
    mScaleCopy.assign(count, mBaseValue);
    mAnimationTargets.assign(count, mBaseValue);
    mLocked.assign(count, false);
    // Comes after mLocked has its size, and opens each bar.
    SwitchRestriction(0);
    RegisterSignal("AnimationTriggered", e_void_void, &mAnimationSignal);
    // The slot keeps the bare name pointer, so the name has to be a literal or live as long as the
    // slot.
    const auto voidSlot = [this](const char* slotName, auto body) {
        RegisterSlot(slotName, e_void_void,
                     SlotOf<e_void_void>([this, slotName, body] { GuardGui(*this, slotName, [&] { body(); }); }));
    };
    const auto intSlot = [this](const char* slotName, auto body) {
        RegisterSlot(slotName, e_void_int, SlotOf<e_void_int>([this, slotName, body](int value) {
                         GuardGui(*this, slotName, [&] { body(value); });
                     }));
    };
    // valueOf gets the bar's index from 0, so the harmonic is i + 1: the sawtooth gives 1, 1/2,
    // 1/3, the square 1, 0, 1/3 and the triangle 1, 0, 1/9.
    const auto spectrum = [this](auto valueOf) {
        std::vector<float> values(mBarValues.size());
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = valueOf(static_cast<int>(i));
        WriteAll(values);
    };
    intSlot("SwitchTool", [this](int tool) { SwitchTool(tool); });
    intSlot("SwitchRestriction", [this](int restriction) { SwitchRestriction(restriction); });
    voidSlot("Reset", [this] { Reset(); });
    voidSlot("Animate", [this] { Animate(); });
    voidSlot("SineHarmonics", [spectrum] { spectrum([](int i) { return i == 0 ? 1.0f : 0.0f; }); });
    voidSlot("SawtoothHarmonics", [spectrum] { spectrum([](int i) { return 1.0f / static_cast<float>(i + 1); }); });
    voidSlot("TriangleHarmonics", [spectrum] {
        spectrum([](int i) { return i % 2 == 0 ? 1.0f / static_cast<float>((i + 1) * (i + 1)) : 0.0f; });
    });
    voidSlot("SquareHarmonics", [spectrum] {
        spectrum([](int i) { return i % 2 == 0 ? 1.0f / static_cast<float>(i + 1) : 0.0f; });
    });
    // Picks harmonics 3, 7, 11 and so on, the ones with a negative sign in a triangle wave's sine
    // series.
    voidSlot("TrianglePhases", [spectrum] { spectrum([](int i) { return i % 4 == 2 ? 0.5f : 0.0f; }); });
}

Histogram::~Histogram()
{
    // Stopped before the members go, since the callback works on them.
    stopTimer();
}

Histogram* Histogram::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    // Read from the element itself only.
    const bool isSigned = FlagOf(TextOf(node, "signed", "0"));
    const bool feedbackMode = FlagOf(TextOf(node, "feedback-mode", "0"));
    const float shift = ShiftOf(TextOf(node, "shift", "0"));
    // An element without this attribute must name exactly 16 parameters, or the check below
    // throws.
    const int barCount = BarCountOf(TextOf(node, "bars-count", "16"));
    if (barCount < 0 || static_cast<size_t>(barCount) != ids.size())
        throw CException("Histogram: The number of bars is different from the number of parameters", kHistogramUnit,
                         __LINE__);
    // The unique pointer frees the histogram if reading the tooltip throws; after release the
    // caller owns it.
    auto histogram = std::make_unique<Histogram>(name, shared.mBuilder, ids, barCount, isSigned, shift, feedbackMode);
    histogram->mTooltipLabel = TextOf(node, "tooltip-text", "");
    return histogram.release();
}

void Histogram::SwitchRestriction(int restriction)
{
    mRestriction = restriction;
    for (size_t i = 0; i < mLocked.size(); ++i)
        mLocked[i] = !IsEditable(restriction, static_cast<int>(i) + 1);
    repaint();
}

// Doesn't look at mLocked, so bars closed by a restriction are written too. Surplus values on
// either side are ignored.
void Histogram::WriteAll(const std::vector<float>& values)
{
    const size_t count = std::min(values.size(), mBarValues.size());
    std::copy_n(values.begin(), count, mBarValues.begin());
    for (size_t i = 0; i < count; ++i)
        SetParamValueById(mIds[i], true, mBarValues[i]);
    repaint();
}

void Histogram::Reset()
{
    WriteAll(std::vector<float>(mBarValues.size(), 0.0f));
}

void Histogram::Animate()
{
    // A second start would take the half-raised bars as targets and lose the real values.
    if (isTimerRunning())
        return;
    mAnimationTargets = mBarValues;
    // Only the display drops to the base line; the parameters keep their values.
    std::fill(mBarValues.begin(), mBarValues.end(), mBaseValue);
    mAnimationStep = 0;
    startTimer(kAnimationIntervalMs);
    mAnimationSignal();
    repaint();
}

void Histogram::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        const float t = static_cast<float>(mAnimationStep) * 0.1f;
        // Eases in and out over ten steps: 0 at t = 0, 0.0648 at 0.3, 0.5 at 0.5 and 1 at t = 1.
        const float e = t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - 8.0f * std::pow(t - 1.0f, 4.0f);
        bool reached = true;
        for (size_t i = 0; i < mBarValues.size(); ++i)
        {
            const float c = mAnimationTargets[i];
            if (mSigned && c < 0.5f)
            {
                // Signed bars below the middle move down from 0.5 and are cut off at the target.
                // For 0.2, step 4 gives about 0.336 and step 5 would give 0.1, so the bar rests at
                // 0.2 while others go on.
                mBarValues[i] = std::max(c, mBaseValue + (c - 1.0f) * e);
                reached = reached && mBarValues[i] <= c;
            }
            else
            {
                mBarValues[i] = std::min(c, mBaseValue + c * e);
                reached = reached && mBarValues[i] >= c;
            }
        }
        if (reached)
        {
            mBarValues = mAnimationTargets;
            stopTimer();
        }
        ++mAnimationStep;
        repaint();
    });
}

float Histogram::Wrapped(float value, int bar) const
{
    // After wrapping, 0 and 1 are the same point. A bar that stood above the base line is shown
    // full, so it doesn't drop to the bottom as it reaches the top.
    if (value == 0.0f && mBarValues[static_cast<size_t>(bar)] > mBaseValue)
        return 1.0f;
    return value;
}

void Histogram::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        const auto found = std::find(mIds.begin(), mIds.end(), paramId);
        if (found == mIds.end())
            return;
        const auto k = static_cast<int>(found - mIds.begin());
        const float v = GetParamController(paramId)->GetValue();
        float value = v;
        if (mShift != 0.0f)
        {
            if (IsParamDiscrete(paramId))
            {
                // At least one item, so that the modulo and the clamp below stay valid.
                const int c = std::max(1, GetParamNbItems(paramId));
                const int l = std::clamp(static_cast<int>(std::trunc(v * static_cast<float>(c))), 0, c - 1);
                // Turns the item by half the item count, whatever the size of the shift: with 8
                // items, 0.25 is item 2, which becomes 6 and is shown as 6/7. A single item would
                // divide by zero, hence its own case.
                value = c == 1 ? 0.0f : static_cast<float>((l + c / 2) % c) / static_cast<float>(c - 1);
            }
            else
            {
                value = Wrapped(std::fmod(mShift + v, 1.0f), k);
            }
        }
        if (isTimerRunning())
        {
            // Step 0 makes the next tick start again from the base line, so the bars rise together
            // towards the new target.
            mAnimationTargets[static_cast<size_t>(k)] = value;
            mAnimationStep = 0;
        }
        else
        {
            mBarValues[static_cast<size_t>(k)] = value;
        }
        repaint();
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateHistogram(const SWidgetArgs& args)
{
    return Histogram::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI

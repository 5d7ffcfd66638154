/*
 * Carries each band from parameter values to pixels in two stages. SetBandValues runs the tapers
 * and stores the section's coefficients in the band; BuildCurvePaths later reads the stored bands,
 * the margins and the size, samples the response into two paths, and StrokeCurve draws one of
 * them. Nothing is recomputed by itself: a changed band range or Q inversion needs SetBandValues
 * or ComputeSection again, and a changed size, margin or band needs BuildCurvePaths again. The
 * frequency taper and the pixel axes have inverses, so that a position can be turned back into a
 * value.
 */
#include "jucekelvoralib/src/widgets/eq/ParamEQMaths.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Singleton.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
// Ends of the frequency table, 20 Hz and 20 + 19980 = 20000 Hz. A band with its own range is
// mapped linearly between this span and that range, in both directions.
constexpr float kTableLowHz = 20.0f;
constexpr float kTableSpanHz = 19980.0f;
// The last integer frequency of each table cell but the last.
constexpr std::array<int, 10> kSegmentEnds{130, 319, 661, 1204, 2017, 3242, 5129, 8095, 12761, 19999};

// A value that is not a number counts as 0 wherever it would index a table.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// A pixel coordinate: values no screen has (an infinite log of 0 Hz) are pinned.
int ToPixel(double value)
{
    // NaN is caught first because std::clamp would pass it through, and converting NaN or a number
    // beyond int's range to int is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9));
}

// Linear between neighbouring entries; position counts in entries and must not be negative. The
// index stops at kSize - 2 so that i + 1 stays inside the table: a position on the last entry
// gives t = 1 in the last cell instead of reading past the end.
template <size_t kSize>
float Interpolate(const std::array<float, kSize>& table, float position)
{
    const int i = std::min(static_cast<int>(position), static_cast<int>(kSize) - 2);
    const float t = position - static_cast<float>(i);
    return (1.0f - t) * table[static_cast<size_t>(i)] + t * table[static_cast<size_t>(i + 1)];
}

// One second-order section with its leading denominator coefficient already divided out to 1,
// which is why only a1 and a2 are kept.
struct SCoefficients
{
    double b0, b1, b2, a1, a2;
};

SCoefficients Normalised(double den, double b0, double b1, double b2, double a1, double a2)
{
    return {b0 / den, b1 / den, b2 / den, a1 / den, a2 / den};
}

// Each band is designed for its gain with the sign reversed and drawn as the negated dB
// response, so the curve shows every gain with its own sign.
SCoefficients Section(ParamEQMaths::EKind kind, double g, double k, double q)
{
    // k is the prewarped tan(pi * f / fs) from ComputeSection. In each branch v is at least 1,
    // since the gain's magnitude is used and its sign picks whether v goes into the numerator or
    // the denominator. At g = 0, v is 1, so numerator and denominator match and the section is the
    // identity; BuildCurvePaths relies on that for its flat curve.
    const double k2 = k * k;
    const double r2 = std::sqrt(2.0);
    switch (kind)
    {
    case ParamEQMaths::EKind::kLowShelf:
        if (g > 0.0)
        {
            // At 0 Hz this section reduces to 4 * k2 / (4 * v * k2) = 1 / v. With g = 6 that is a
            // level of -6 dB, which LevelAt negates to +6. The shelves ignore q.
            const double v = std::pow(10.0, g / 20.0);
            const double rv = std::sqrt(2.0 * v);
            return Normalised(1.0 + rv * k + v * k2, 1.0 + r2 * k + k2, 2.0 * (k2 - 1.0), 1.0 - r2 * k + k2,
                              2.0 * (v * k2 - 1.0), 1.0 - rv * k + v * k2);
        }
        else
        {
            const double v = std::pow(10.0, -g / 20.0);
            const double rv = std::sqrt(2.0 * v);
            return Normalised(1.0 + r2 * k + k2, 1.0 + rv * k + v * k2, 2.0 * (v * k2 - 1.0), 1.0 - rv * k + v * k2,
                              2.0 * (k2 - 1.0), 1.0 - r2 * k + k2);
        }
    // At the centre frequency only the k / q terms survive, so the magnitude there is 1 / v for a
    // positive gain and v for a negative one, whatever q is; q sets just the width.
    case ParamEQMaths::EKind::kPeak:
        if (g > 0.0)
        {
            const double v = std::pow(10.0, g / 20.0);
            return Normalised(1.0 + v * k / q + k2, 1.0 + k / q + k2, 2.0 * (k2 - 1.0), 1.0 - k / q + k2,
                              2.0 * (k2 - 1.0), 1.0 - v * k / q + k2);
        }
        else
        {
            const double v = std::pow(10.0, -g / 20.0);
            return Normalised(1.0 + k / q + k2, 1.0 + v * k / q + k2, 2.0 * (k2 - 1.0), 1.0 - v * k / q + k2,
                              2.0 * (k2 - 1.0), 1.0 - k / q + k2);
        }
    case ParamEQMaths::EKind::kHighShelf:
        break;
    }
    if (g < 0.0)
    {
        const double v = std::pow(10.0, -g / 20.0);
        const double rv = std::sqrt(2.0 * v);
        return Normalised(1.0 + r2 * k + k2, v + rv * k + k2, 2.0 * (k2 - v), v - rv * k + k2, 2.0 * (k2 - 1.0),
                          1.0 - r2 * k + k2);
    }
    // Numerator and denominator normalised apart; the magnitude is that of the one section.
    const double v = std::pow(10.0, g / 20.0);
    // d1 equals v * d2, so dividing the numerator by d1 and the denominator by d2 leaves a
    // magnitude of 1 / v towards the top of the spectrum and 1 at 0 Hz, while the leading
    // denominator term is still 1.
    const double d1 = v + std::sqrt(2.0 * v) * k + k2;
    const double rInv = std::sqrt(2.0 / v);
    const double d2 = 1.0 + rInv * k + k2 / v;
    return {(1.0 + r2 * k + k2) / d1, 2.0 * (k2 - 1.0) / d1, (1.0 - r2 * k + k2) / d1, 2.0 * (k2 / v - 1.0) / d2,
            (1.0 - rInv * k + k2 / v) / d2};
}
} // namespace

// The initialisers run before the checks in the body, so they must survive bad arguments: a
// negative band count becomes 0 and an fmin below 1 skips the division. They also depend on
// declaration order, as mCells reads both segments. With 12..20000 the ratio is 1666, the segments
// are -1 and 10, and 10 cells remain. With 25..100 both bounds fall in segment 0, which gives -1
// cells and throws. A ratio of 1 is refused too, because its logarithm, 0, divides in
// XFromFrequency.
ParamEQMaths::ParamEQMaths(int bandCount, int fmin, int fmax, int halfRangeDb)
    : mBands(static_cast<size_t>(std::max(bandCount, 0))), mFmin(fmin), mFmax(fmax), mRatio(fmin >= 1 ? fmax / fmin : 0),
      mSegmentMin(FrequencySegment(fmin)), mSegmentMax(FrequencySegment(fmax)),
      mCells(mSegmentMax - mSegmentMin - 1), mHalfRangeDb(halfRangeDb)
{
    if (bandCount < 2)
        throw std::invalid_argument("an EQ needs at least its two shelves");
    // Without a whole table cell between the bounds the taper would read outside the table.
    if (fmin < 1 || mRatio < 2 || mCells < 1)
        throw std::invalid_argument("EQ frequency bounds " + std::to_string(fmin) + ".." + std::to_string(fmax) +
                                    " span no table cell");
    if (halfRangeDb < 1)
        throw std::invalid_argument("an EQ level range must be at least 1 dB");
}

void ParamEQMaths::SetMargins(int left, int bottom, int right, int top)
{
    mLeft = left;
    mBottom = bottom;
    mRight = right;
    mTop = top;
}

void ParamEQMaths::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

ParamEQMaths::EKind ParamEQMaths::KindOf(int band) const
{
    if (band == 0)
        return EKind::kLowShelf;
    return band + 1 == GetBandCount() ? EKind::kHighShelf : EKind::kPeak;
}

// 130 gives 0 and 131 gives 1, as the first table step is at 130.105. From 20000 up the result is
// 10, the last table entry, which begins no cell.
int ParamEQMaths::FrequencySegment(int hz)
{
    if (hz < 20)
        return -1;
    for (size_t k = 0; k < kSegmentEnds.size(); ++k)
        if (hz <= kSegmentEnds[k])
            return static_cast<int>(k);
    return 10;
}

// Only whole table cells between fmin and fmax are used, spread evenly over 0..1. With 10 cells
// from entry 0, a value of 0.25 gives x = 2.5, so the result is halfway between 319.81 and
// 661.677, about 490.7 Hz. A value of 1 or more gives fmax itself.
float ParamEQMaths::FrequencyFromValue(int band, float value) const
{
    const float v = Finite(value);
    float hz = 0.0f;
    if (v >= 1.0f)
        hz = static_cast<float>(mFmax);
    else if (v < 0.0f)
        hz = kFrequencies[static_cast<size_t>(mSegmentMin + 1)];
    else
    {
        const float x = v * static_cast<float>(mCells);
        const int i = std::min(static_cast<int>(x), mCells - 1);
        const float t = x - static_cast<float>(i);
        hz = (1.0f - t) * kFrequencies[static_cast<size_t>(mSegmentMin + 1 + i)] +
             t * kFrequencies[static_cast<size_t>(mSegmentMin + 2 + i)];
    }
    const SBand& b = Band(band);
    if (b.HasRange())
    {
        // The table result is turned into a linear fraction of 20..20000 Hz, so the band's own
        // range keeps the taper's shape.
        const float u = std::clamp((hz - kTableLowHz) / kTableSpanHz, 0.0f, 1.0f);
        hz = (1.0f - u) * b.mRangeLow + u * b.mRangeHigh;
    }
    return hz;
}

// Inverse of FrequencyFromValue: the band's range is undone first, then the table is searched from
// the top for the first entry not above f. For 1000 Hz without a range and bounds 12..20000 that
// is entry 3, 661.677, so the value is (3 + 338.323 / 542.52) / 10, about 0.362. Frequencies below
// the first usable entry give 0, and those from the last one up give 1.
float ParamEQMaths::ValueFromFrequency(int band, float hz) const
{
    float f = Finite(hz);
    const SBand& b = Band(band);
    if (b.HasRange())
    {
        const float u = std::clamp((f - b.mRangeLow) / (b.mRangeHigh - b.mRangeLow), 0.0f, 1.0f);
        f = (1.0f - u) * kTableLowHz + u * (kTableLowHz + kTableSpanHz);
    }
    for (int k = mSegmentMax; k > mSegmentMin; --k)
    {
        const float low = kFrequencies[static_cast<size_t>(k)];
        if (f < low)
            continue;
        if (k == mSegmentMax)
            return 1.0f;
        const float high = kFrequencies[static_cast<size_t>(k + 1)];
        const float v = (static_cast<float>(k - mSegmentMin - 1) + (f - low) / (high - low)) / static_cast<float>(mCells);
        return std::clamp(v, 0.0f, 1.0f);
    }
    return 0.0f;
}

// The table is even in amplitude rather than in dB. 0 gives 0.1 or -20 dB, 1 gives 10 or +20 dB,
// and 0.75 gives position 13.5, amplitude 5.5 or about 14.8 dB. 0.5 lands exactly on entry 9,
// amplitude 1, hence exactly 0 dB.
float ParamEQMaths::GainDbFromValue(float value)
{
    const float g = Finite(value);
    float amplitude = 0.0f;
    if (g >= 1.0f)
        amplitude = kGains.back();
    else if (g < 0.0f)
        amplitude = kGains.front();
    else
        amplitude = Interpolate(kGains, g * 18.0f);
    return 20.0f * std::log10(amplitude);
}

// 0.5 gives position 2.5, midway between 4 and 8, so Q is 6. Inversion comes after the check for
// numbers, so NaN gives 1 normally and 20 when inverted.
float ParamEQMaths::QFromValue(float value) const
{
    float q = Finite(value);
    if (mInvertedQ)
        q = 1.0f - q;
    if (q >= 1.0f)
        return kQs.back();
    if (q < 0.0f)
        return kQs.front();
    return Interpolate(kQs, q * 5.0f);
}

// The factor is 1 for a ratio of 1000 and shrinks as the axis covers more: for 1666 it is about
// 0.95.
double ParamEQMaths::SectionQ(float q) const
{
    return static_cast<double>(q) * std::pow(2.0, 1.0 - std::log10(static_cast<double>(mRatio)) / 3.0);
}

// The on/off value becomes -1, 0 or 1 by rounding up: 0.2 gives 1 and -0.5 gives 0. The section is
// computed even for a disabled band. The band's range is left as it was, so it has to be set
// before this call.
void ParamEQMaths::SetBandValues(int band, float frequencyValue, float gainValue, float qValue, float onOffValue)
{
    SBand& b = Band(band);
    b.mFrequencyValue = frequencyValue;
    b.mGainValue = gainValue;
    b.mQValue = qValue;
    // Only zero and the sign matter: a large on/off value needs no integer of its own.
    b.mEnabled = static_cast<int>(std::clamp(std::ceil(Finite(onOffValue)), -1.0f, 1.0f));
    ComputeSection(band);
}

void ParamEQMaths::ComputeSection(int band)
{
    SBand& b = Band(band);
    const double hz = FrequencyFromValue(band, b.mFrequencyValue);
    const double gain = GainDbFromValue(b.mGainValue);
    // Prewarping for the bilinear transform, which puts the section's corner or centre exactly at
    // hz. k stays positive and finite only for 0 < hz < 22050.
    const double k = std::tan(kPi * hz / kSampleRate);
    const SCoefficients c = Section(KindOf(band), gain, k, SectionQ(QFromValue(b.mQValue)));
    b.mB0 = c.b0;
    b.mB1 = c.b1;
    b.mB2 = c.b2;
    b.mA1 = c.a1;
    b.mA2 = c.a2;
}

// Evaluates each section on the unit circle, with cos 2w and sin 2w taken from the double-angle
// formulas to save two trigonometric calls per column. The imaginary parts carry the opposite sign
// to the usual form, which leaves the magnitude alone. With no band enabled the result is 1, drawn
// as 0 dB.
double ParamEQMaths::ComputeMagnitude(double hz) const
{
    ++mEvaluations;
    const double w = 2.0 * kPi * hz / kSampleRate;
    const double c = std::cos(w);
    const double s = std::sin(w);
    const double c2 = c * c - s * s;
    const double s2 = 2.0 * s * c;
    double magnitude = 1.0;
    for (const SBand& b : mBands)
    {
        if (b.mEnabled == 0)
            continue;
        const double nr = b.mB0 + b.mB1 * c + b.mB2 * c2;
        const double ni = b.mB1 * s + b.mB2 * s2;
        const double dr = 1.0 + b.mA1 * c + b.mA2 * c2;
        const double di = b.mA1 * s + b.mA2 * s2;
        magnitude *= std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di));
    }
    return magnitude;
}

double ParamEQMaths::LevelAt(double hz) const
{
    return -20.0 * std::log10(ComputeMagnitude(hz));
}

// The quotient is a fraction of the plot width: 0 at fmin, 1 at fmin * ratio. With fmin 12, ratio
// 1666, no left margin and 600 pixels, 120 Hz lands at 186. A frequency of 0 yields minus
// infinity, which ToPixel pins.
int ParamEQMaths::XFromFrequency(double hz) const
{
    const double octaves = std::log(hz / static_cast<double>(mFmin)) / std::log(static_cast<double>(mRatio));
    return ToPixel(std::floor(mLeft + PlotWidth() * octaves));
}

// Inverse of XFromFrequency apart from its rounding down. The width check keeps a component that
// has no size yet from dividing by zero.
double ParamEQMaths::FrequencyFromX(int x) const
{
    const int w = PlotWidth();
    if (w <= 0)
        return mFmin;
    return mFmin * std::pow(10.0, (x - mLeft) * std::log10(static_cast<double>(mRatio)) / w);
}

int ParamEQMaths::CurveEndX() const
{
    return XFromFrequency(static_cast<double>(mFmax));
}

// 0 dB is the middle of the plot. With 300 pixels, no margins and a half range of 30, +20 dB gives
// 300 - 50 * 300 / 60 = 50. Levels outside the range stick to the edges. Separate max and min are
// used because std::clamp requires ordered bounds, and a negative plot height reverses them.
float ParamEQMaths::YFromLevel(double db) const
{
    const int h = PlotHeight();
    double y = (mHeight - mBottom) - (mHalfRangeDb + db) * h / (2.0 * mHalfRangeDb);
    y = std::max(y, static_cast<double>(mTop));
    y = std::min(y, static_cast<double>(mTop + h));
    return static_cast<float>(y);
}

// Linear in the normalised value, not in dB: 1 is the top of the plot, 0.5 its middle and 0 its
// bottom. GainValueFromY is the inverse and clamps positions outside the plot to 0..1.
int ParamEQMaths::YFromGainValue(float value) const
{
    return mTop + ToPixel(std::trunc((1.0 - static_cast<double>(Finite(value))) * PlotHeight()));
}

float ParamEQMaths::GainValueFromY(int y) const
{
    const float g = static_cast<float>(mTop - y) / static_cast<float>(PlotHeight()) + 1.0f;
    return std::clamp(g, 0.0f, 1.0f);
}

void ParamEQMaths::BuildCurvePaths()
{
    mStrokePath.clear();
    mFillPath.clear();
    mColumns.clear();
    mRows.clear();
    const float middle = static_cast<float>(PlotHeight()) / 2.0f;
    // 0.5 is compared exactly because the gain taper gives exactly 0 dB only there. When nothing
    // needs detail, a single evaluation serves the whole width.
    mDetailed = mBands.front().mGainValue != 0.5f;
    for (size_t i = 1; i < mBands.size() && !mDetailed; ++i)
        mDetailed = mBands[i].mEnabled != 0 && mBands[i].mGainValue != 0.5f;
    // Flat: every enabled section is the identity, so one level stands for every column.
    const double flat = mDetailed ? 0.0 : LevelAt(mFmin);
    mStrokePath.startNewSubPath(static_cast<float>(mLeft), YFromLevel(mDetailed ? LevelAt(mFmin) : flat));
    mFillPath.startNewSubPath(0.0f, middle);
    const int end = CurveEndX();
    for (int x = mLeft + 1; x < end; ++x)
    {
        mColumns.push_back(static_cast<float>(x));
        mRows.push_back(YFromLevel(mDetailed ? LevelAt(FrequencyFromX(x)) : flat));
    }
    const size_t n = mRows.size();
    if (mDetailed && n > 0)
    {
        // Despite its name, mSmoothed holds the unsmoothed rows during this pass; averaging within
        // mRows would mix in rows already averaged. The window is five columns, narrowed
        // symmetrically near the ends: three at j = 1 and one at j = 0, so the end rows keep their
        // values.
        mSmoothed.assign(mRows.begin(), mRows.end());
        for (size_t j = 0; j < n; ++j)
        {
            const size_t h = std::min({j, n - 1 - j, size_t{2}});
            float sum = 0.0f;
            for (size_t i = j - h; i <= j + h; ++i)
                sum += mSmoothed[i];
            mRows[j] = sum / static_cast<float>(2 * h + 1);
        }
    }
    if (n > 0)
        mFillPath.lineTo(0.0f, mRows.front());
    for (size_t j = 0; j < n; ++j)
    {
        mStrokePath.lineTo(mColumns[j], mRows[j]);
        mFillPath.lineTo(mColumns[j], mRows[j]);
    }
    // The fill is carried to both component edges at the height of the nearest row and closed
    // along the middle. Without columns it collapses to a line with no area.
    const float right = static_cast<float>(mWidth);
    if (n > 0)
        mFillPath.lineTo(right, mRows.back());
    mFillPath.lineTo(right, middle);
    mFillPath.closeSubPath();
}

// 1250 gives 12 tenths and "1.2K", 20000 gives "20K", and 130.105 gives "130.1". Rounding is
// towards minus infinity, so -0.05 becomes "-0.1". Only positive values of 1000 or more take the K
// form.
juce::String ParamEQMaths::FormatGridLabel(double value)
{
    if (!std::isfinite(value))
        return "0";
    const bool thousands = value >= 1000.0;
    const double shown = thousands ? value * 0.001 : value;
    // Whole tenths, rounded down, written by hand so that no locale changes a label.
    const long long tenths = static_cast<long long>(std::clamp(std::floor(shown * 10.0), -9.0e15, 9.0e15));
    const unsigned long long magnitude =
        tenths < 0 ? static_cast<unsigned long long>(-tenths) : static_cast<unsigned long long>(tenths);
    // The clamp above leaves at most 15 digits before the point, so sign, point, tenth and K fit
    // easily. The text is not terminated; its length is passed instead.
    char text[32];
    char* out = text;
    if (tenths < 0)
        *out++ = '-';
    out = std::to_chars(out, text + sizeof text, magnitude / 10).ptr;
    if (magnitude % 10 != 0)
    {
        *out++ = '.';
        *out++ = static_cast<char>('0' + magnitude % 10);
    }
    if (thousands)
        *out++ = 'K';
    return juce::String(text, static_cast<size_t>(out - text));
}
// Draws the path of the last BuildCurvePaths, so that call has to come first. The glow routine
// replaces the plain stroke rather than adding to it.
void ParamEQMaths::StrokeCurve(juce::Graphics& graphics, juce::Colour colour, float scale, bool glow) const
{
    if (glow)
    {
        CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, mStrokePath, colour, 3.0f * scale,
                                                                 30.0f * scale);
        return;
    }
    graphics.setColour(colour);
    graphics.strokePath(mStrokePath,
                        juce::PathStrokeType(3.0f * scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace JuceKelvoraLib

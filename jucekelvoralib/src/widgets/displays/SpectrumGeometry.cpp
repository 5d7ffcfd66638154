/*
 * Turns a sample rate, a size and the bin magnitudes of one window into drawable geometry, and
 * reads colour text. The grid, label and curve functions all take the axis from MakeSpectrumAxis,
 * so a frequency lands on the same column in each. In auto scale SpectrumCurve widens the caller's
 * minDb and maxDb, and DisplayedSpectrumRange turns such a pair into the span for the grid and
 * labels. Nothing is stored here, and the output vectors are cleared before they are filled.
 */
#include "jucekelvoralib/src/widgets/displays/SpectrumGeometry.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kTopLimit = 36.0f;
constexpr float kBottomLimit = -280.0f;

std::string FrequencyText(double frequency)
{
    const long long hz = static_cast<long long>(frequency);
    return hz < 1000 ? std::to_string(hz) + "Hz" : std::to_string(hz / 1000) + "kHz";
}

juce::Rectangle<float> LabelBox(double x, float fh)
{
    return {static_cast<float>(static_cast<int>(x - 50.0)), 0.0f, 100.0f, static_cast<float>(static_cast<int>(fh))};
}

float LevelOf(float magnitude, std::size_t n)
{
    // A magnitude of 0 gives minus infinity, which SpectrumCurve draws at minDb.
    return 20.0f * std::log10(magnitude / static_cast<float>(n));
}
} // namespace

double SSpectrumAxis::XOf(double frequency) const
{
    if (!mLogarithmic)
        return frequency * (2.0 / mSampleRate) * mWidth;
    // The axis must be valid here: mB stays 0 otherwise, and this divides by it.
    return std::log10(2.0 * frequency / (static_cast<double>(mSampleRate) * mK)) / mB;
}

SSpectrumAxis MakeSpectrumAxis(bool logarithmic, float sampleRate, float width)
{
    SSpectrumAxis axis;
    axis.mLogarithmic = logarithmic;
    axis.mSampleRate = sampleRate;
    axis.mWidth = width;
    if (axis.IsValid())
    {
        // These two constants pin the axis at both ends: column 1 shows 10 Hz and column mWidth
        // shows half the rate. At 48000 Hz and a width of 801, mB is log10(2400) / 800, about
        // 0.0042 decades per column.
        axis.mB = std::log10(20.0f / sampleRate) / (1.0f - width);
        axis.mK = 1.0f / std::pow(10.0f, axis.mB * width);
    }
    return axis;
}

bool IsSpectrumRangeSeeded(float minDb, float maxDb)
{
    // Either sentinel is enough. In auto scale a window of zero magnitudes lowers minDb to the
    // limit but leaves maxDb at -FLT_MAX, so the range still counts as unseeded.
    return !(maxDb == -FLT_MAX || minDb == FLT_MAX);
}

SSpectrumRange DisplayedSpectrumRange(float minDb, float maxDb)
{
    if (!IsSpectrumRangeSeeded(minDb, maxDb))
        return {-180.0f, -220.0f};
    return {std::min(maxDb, kTopLimit), std::max(minDb, kBottomLimit)};
}

void SpectrumGridLines(const SSpectrumAxis& axis, SSpectrumRange range, float height, float fh,
                       std::vector<SSpectrumGridLine>& out)
{
    out.clear();
    const float span = range.mTop - range.mBottom;
    // The division truncates toward zero, so a top of 30 starts at 24, while a top of -10 starts
    // at 0, above the range; the height test below drops that line.
    if (span > 0.0f)
        for (int v = static_cast<int>(range.mTop) / 12 * 12; v > static_cast<int>(range.mBottom); v -= 12)
        {
            const float e = (static_cast<float>(v) - range.mBottom) * height / span;
            if (height - e > 1.1f * fh)
                out.push_back({{3.2f * fh, e, axis.mWidth - 3.2f * fh, 1.0f}, false});
        }
    if (!axis.IsValid())
        return;
    const double nyquist = axis.mSampleRate / 2.0;
    if (axis.mLogarithmic && nyquist > 20.0)
    {
        double decade = 10.0;
        for (double f = 20.0; f < nyquist; f += decade)
        {
            // Raised before the line is placed: at f = 100 the step becomes 100, so this counts as
            // a decade line and 200 follows.
            if (f >= 10.0 * decade)
                decade *= 10.0;
            const auto x = static_cast<float>(axis.XOf(f));
            // Decade lines, and the line at nine times a decade just left of the next one, stop fh
            // short of the top to leave room for the label text.
            if (f == decade)
                out.push_back({{x, 0.0f, 2.0f, height - fh}, true});
            else
                out.push_back({{x, 0.0f, 1.0f, height - (f / decade == 9.0 ? fh : 0.0f)}, false});
        }
    }
    else if (!axis.mLogarithmic && nyquist > 2000.0)
    {
        for (double f = 2000.0; f < nyquist; f += 1000.0)
        {
            const auto x = static_cast<float>(axis.XOf(f));
            const float g = static_cast<long long>(f) % 5000 == 0 ? fh : 0.0f;
            out.push_back({{x, 0.0f, 1.0f, height - g}, false});
        }
    }
}

void SpectrumLabels(const SSpectrumAxis& axis, SSpectrumRange range, float height, float fh,
                    std::vector<SSpectrumLabel>& out)
{
    out.clear();
    if (!axis.IsValid())
        return;
    const double nyquist = axis.mSampleRate / 2.0;
    if (axis.mLogarithmic && nyquist > 100.0)
        for (double f = 100.0; f < nyquist; f *= 10.0)
            out.push_back({FrequencyText(f), LabelBox(axis.XOf(f), fh)});
    else if (!axis.mLogarithmic && nyquist > 5000.0)
        for (double f = 5000.0; f < nyquist; f += 5000.0)
            out.push_back({FrequencyText(f), LabelBox(axis.XOf(f), fh)});
    const float span = range.mTop - range.mBottom;
    if (!(span > 0.0f))
        return;
    const int top = static_cast<int>(range.mTop);
    for (int v = top / 12 * 12; v > static_cast<int>(range.mBottom); v -= 12)
    {
        if (v == top)
            continue;
        // Measured from the top, while the grid measures from the bottom: for 0 to -120 dB over a
        // height of 240, -12 dB is at 24 here and at 216 there.
        const float y = (range.mTop - static_cast<float>(v)) * height / span;
        if (y > 1.1f * fh)
            out.push_back({std::to_string(v) + "dB",
                           {0.0f, static_cast<float>(static_cast<int>(y - fh / 2.0f)),
                            static_cast<float>(static_cast<int>(3.0f * fh)), static_cast<float>(static_cast<int>(fh))}});
    }
}

void SpectrumCurve(const SSpectrumAxis& axis, const float* magnitudes, std::size_t n, bool autoScale, float& minDb,
                   float& maxDb, std::vector<juce::Point<float>>& out)
{
    out.clear();
    if (!axis.IsValid() || n < 2)
        return;
    const auto columns = static_cast<std::size_t>(axis.mWidth);
    const std::size_t half = n / 2;
    // Positions outside the bins repeat the end bin. Bin half itself can be read, so magnitudes
    // must hold half + 1 values.
    const auto bin = [&](double x) { return x < 0.0 ? std::size_t{0} : static_cast<std::size_t>(std::min<double>(half, x)); };
    const auto q = [&](double x) { return LevelOf(magnitudes[bin(x)], n); };
    const double linearStep = static_cast<double>(half + 1) / axis.mWidth;
    double p = 0.0;
    for (std::size_t i = 0; i < columns; ++i)
    {
        const double next = axis.mLogarithmic
                                ? axis.mK * static_cast<double>(half) * std::pow(10.0, axis.mB * static_cast<double>(i + 1))
                                : p + linearStep;
        float level = 0.0f;
        // A column that spans a bin or more takes the loudest one, so a narrow peak is not lost: p
        // = 2.5 and next = 5.2 compare bins 2, 3 and 4, and the next column begins at 5.
        if (next - p >= 1.0)
        {
            const auto lo = static_cast<std::size_t>(p);
            const auto hi = static_cast<std::size_t>(std::min<double>(half, next));
            float peak = magnitudes[std::min(lo, half)];
            for (std::size_t j = lo + 1; j < hi; ++j)
                peak = std::max(peak, magnitudes[j]);
            level = LevelOf(peak, n);
        }
        else
        {
            // Four points around p: the levels and their first and second differences meet at
            // both ends.
            const double a = std::floor(p);
            const auto t = static_cast<float>(p - a);
            const float qm = q(a - 1.0), q0 = q(a), q1 = q(a + 1.0), q2 = q(a + 2.0);
            const float e = (q1 - qm) / 2.0f;
            const float d = (q1 + qm) / 2.0f - q0;
            const float ca = 4.5f * (q1 - q0) - 1.5f * (q2 - qm);
            const float cb = 2.5f * (q2 - qm) - 7.5f * (q1 - q0);
            const float cc = 3.0f * (q1 - q0) + (qm - q2);
            level = q0 + t * (e + t * (d + t * (ca + t * (cb + t * cc))));
        }
        if (autoScale)
        {
            // Widened before the point is clamped, so a new extreme is drawn at its own level. A
            // NaN level changes neither bound, because comparisons with it are false.
            minDb = std::max(kBottomLimit, std::min(minDb, level));
            maxDb = std::min(kTopLimit, std::max(maxDb, level));
        }
        // NaN, which differences of infinite levels can give, needs its own test: std::min would
        // pass it on.
        const float y = (std::isnan(level) || level < minDb) ? minDb : std::min(level, maxDb);
        out.emplace_back(static_cast<float>(i), y);
        p = next;
    }
}

std::optional<juce::uint32> ReadHexColour(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0)
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The prefix is skipped only when a hexadecimal digit follows; 0xg therefore reads as the
    // number 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0)
        i += 2;
    uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) != 0; ++i, ++digits)
    {
        // One more shift would push set bits out. Leading zeros do not count toward this limit.
        if (value > (UINT64_MAX >> 4))
            return std::nullopt;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        value = (value << 4) | static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (digits == 0)
        return std::nullopt;
    // Two's complement, so -1 ends up as 0xFFFFFFFF.
    if (negative)
        value = ~value + 1;
    return static_cast<juce::uint32>(value & 0xFFFFFFFFu);
}

juce::uint32 ParseSpectrumColour(const std::string& text)
{
    return ReadHexColour(text).value_or(0x00FFFFFFu);
}
} // namespace JuceKelvoraLib

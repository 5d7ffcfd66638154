// The EQ response maths without a window: tapers, sections, axes, curve paths and labels.

#include "jucekelvoralib/src/widgets/eq/ParamEQMaths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ParamEQMathsTests
{
using JuceKelvoraLib::ParamEQMaths;

// Fed to each taper to pin what a value that is no number becomes. NaN compares false with
// everything, so a plain clamp may let it through; the table expects the result for value 0
// instead: 20 Hz, -20 dB, Q 1, or Q 20 when inverted.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Five bands on the axis 12 .. 20000 Hz, a 301 x 151 component with the editor's margins.
ParamEQMaths MakeMaths(int left = 0)
{
    ParamEQMaths maths(5, 12, 20000, 30);
    maths.SetMargins(left, 0, 1, 1);
    // The left margin is added to the width as well, so the plot stays 300 px wide whatever the
    // margin. With left = 5 the axis runs from column 5 to column 305.
    maths.SetSize(301 + left, 151);
    return maths;
}

// The normalised gain value that the taper turns into that level.
float GainValueFor(double db)
{
    // The inverse of the gain taper, which has two straight pieces in amplitude that meet at x =
    // 9, amplitude 1. Half the travel covers 0.1 to 1 and the other half 1 to 10. For +12 dB the
    // amplitude is 3.981, x is 11.981 and the value 0.666; for -12 dB they are 0.251, 1.512 and
    // 0.084. Nothing is clamped, so levels outside -20 to +20 dB give values outside 0 to 1.
    const double amplitude = std::pow(10.0, db / 20.0);
    const double x = amplitude <= 1.0 ? (amplitude - 0.1) / 0.1 : 9.0 + (amplitude - 1.0);
    return static_cast<float>(x / 18.0);
}

// Runs one table of named readings over three objects: one with a left margin, one with inverted Q
// and one with a range on four of its bands. The readings go both ways, value to unit and back, so
// a change to a taper must be made in both directions.
TEST(ParamEQMaths, TapersAxesAndBoundsOfTheTables)
{
    ParamEQMaths maths = MakeMaths(5);
    ParamEQMaths inverted = MakeMaths();
    inverted.SetInvertedQ(true);
    // Band 1 has a range that replaces the table's ends, and band 2 one that equals the whole
    // table, so it must give the table's own 2018 Hz at 0.5. Bands 3 and 4 hold a range too low to
    // be used and a reversed one; both must fall back to the table.
    ParamEQMaths ranged = MakeMaths();
    ranged.Band(1).mRangeLow = 30.0f;
    ranged.Band(1).mRangeHigh = 300.0f;
    ranged.Band(2).mRangeLow = 20.0f;
    ranged.Band(2).mRangeHigh = 20000.0f;
    ranged.Band(3).mRangeLow = 0.0f;
    ranged.Band(3).mRangeHigh = 1.0f;
    ranged.Band(4).mRangeLow = 500.0f;
    ranged.Band(4).mRangeHigh = 100.0f;
    struct SCase
    {
        const char* mWhat;
        // The lambdas capture the objects above by reference, so the table may only be run while
        // those objects live, as the loop below does.
        std::function<double()> mActual;
        double mExpected;
        // A tolerance of 0 demands the exact number. It is used for integers, pixel positions and
        // end points, while interpolated or logarithmic results get some room.
        double mTolerance;
    };
    // Some expected numbers come from rounding down. 20000 / 12 is 1666.67 but the ratio is the
    // whole number 1666, so the axis ends at 12 * 1666 = 19992 Hz, not at 20000. Gain value 0.25
    // lies 0.75 * 150 = 112.5 px below the top row 1, and the row expected is 1 + 112. A frequency
    // value of 0.45 lies halfway between the entries at 0.4 and 0.5, hence their plain average,
    // 1611.1 Hz.
    const SCase cases[] = {
        {"segment of the lower bound", [&] { return maths.GetFirstSegment(); }, -1, 0},
        {"segment of the upper bound", [&] { return maths.GetLastSegment(); }, 10, 0},
        {"cells", [&] { return maths.GetCellCount(); }, 10, 0},
        {"ratio", [&] { return maths.GetRatio(); }, 1666, 0},
        {"frequency 0", [&] { return maths.FrequencyFromValue(1, 0.0f); }, 20, 1e-4},
        {"frequency 0.5", [&] { return maths.FrequencyFromValue(1, 0.5f); }, 2018, 1e-3},
        {"frequency 1", [&] { return maths.FrequencyFromValue(1, 1.0f); }, 20000, 0},
        {"frequency 0.45 between two entries", [&] { return maths.FrequencyFromValue(1, 0.45f); },
         (1204.197 + 2018.0) / 2, 0.01},
        {"range [30, 300] at 0", [&] { return ranged.FrequencyFromValue(1, 0.0f); }, 30, 1e-4},
        {"range [30, 300] at 1", [&] { return ranged.FrequencyFromValue(1, 1.0f); }, 300, 1e-3},
        {"range [20, 20000]: the table", [&] { return ranged.FrequencyFromValue(2, 0.5f); }, 2018, 0.01},
        {"range [0, 1] not applied", [&] { return ranged.FrequencyFromValue(3, 0.5f); }, 2018, 1e-3},
        {"range [500, 100] not applied", [&] { return ranged.FrequencyFromValue(4, 0.5f); }, 2018, 1e-3},
        {"value of 2018 Hz", [&] { return maths.ValueFromFrequency(1, 2018.0f); }, 0.5, 1e-6},
        {"value below the table", [&] { return maths.ValueFromFrequency(1, 5.0f); }, 0, 0},
        {"value above the table", [&] { return maths.ValueFromFrequency(1, 30000.0f); }, 1, 0},
        {"value through a range", [&] { return ranged.ValueFromFrequency(1, 300.0f); }, 1, 0},
        {"gain 0", [] { return ParamEQMaths::GainDbFromValue(0.0f); }, -20, 1e-5},
        {"gain 0.25, amplitude 0.55", [] { return ParamEQMaths::GainDbFromValue(0.25f); }, 20 * std::log10(0.55), 1e-4},
        {"gain 0.5", [] { return ParamEQMaths::GainDbFromValue(0.5f); }, 0, 0},
        {"gain 1", [] { return ParamEQMaths::GainDbFromValue(1.0f); }, 20, 1e-5},
        {"Q 0", [&] { return maths.QFromValue(0.0f); }, 1, 0},
        {"Q 0.5", [&] { return maths.QFromValue(0.5f); }, 6, 1e-6},
        {"Q 1", [&] { return maths.QFromValue(1.0f); }, 20, 0},
        {"inverted Q 0", [&] { return inverted.QFromValue(0.0f); }, 20, 0},
        {"section Q of 1", [&] { return maths.SectionQ(1.0f); }, 0.95007, 1e-5},
        {"NaN frequency", [&] { return maths.FrequencyFromValue(1, kNaN); }, 20, 1e-4},
        {"NaN gain", [] { return ParamEQMaths::GainDbFromValue(kNaN); }, -20, 1e-5},
        {"NaN Q", [&] { return maths.QFromValue(kNaN); }, 1, 0},
        {"NaN inverted Q", [&] { return inverted.QFromValue(kNaN); }, 20, 0},
        {"NaN frequency to value", [&] { return maths.ValueFromFrequency(1, kNaN); }, 0, 0},
        {"infinite gain", [] { return ParamEQMaths::GainDbFromValue(std::numeric_limits<float>::infinity()); },
         -20, 1e-5},
        {"12 Hz at the left margin", [&] { return maths.XFromFrequency(12.0); }, 5, 0},
        {"axis end", [&] { return maths.FrequencyFromX(5 + 300); }, 12.0 * 1666, 1e-6},
        {"curve end column", [&] { return maths.CurveEndX(); }, 5 + 300, 0},
        {"0 dB at mid-plot", [&] { return maths.YFromLevel(0.0); }, 76, 0},
        {"levels beyond the range on the edge", [&] { return maths.YFromLevel(45.0); }, 1, 0},
        {"levels below the range on the edge", [&] { return maths.YFromLevel(-45.0); }, 151, 0},
        {"gain row", [&] { return maths.YFromGainValue(0.25f); }, 1 + 112, 0},
        {"row to gain", [&] { return maths.GainValueFromY(76); }, 0.5, 1e-6},
    };
    for (const SCase& each : cases)
        EXPECT_NEAR(each.mActual(), each.mExpected, each.mTolerance) << each.mWhat;
}

// The constructor must throw, so that no object exists with an axis it can't draw. A lower bound
// of 0 has no ratio to the upper one, and reversed bounds give a ratio below 1. A single band is
// refused even with the bounds that work elsewhere.
TEST(ParamEQMaths, RefusesBoundsWithoutATableCell)
{
    EXPECT_THROW(ParamEQMaths(5, 0, 20000, 30), std::invalid_argument);
    EXPECT_THROW(ParamEQMaths(5, 1000, 1500, 30), std::invalid_argument);
    EXPECT_THROW(ParamEQMaths(5, 20000, 12, 30), std::invalid_argument);
    EXPECT_THROW(ParamEQMaths(1, 12, 20000, 30), std::invalid_argument);
}

// Each band alone, designed at a gain G and frequency value fv, read at a few frequencies.
TEST(ParamEQMaths, SectionsDrawEachBandsGainWithItsOwnSign)
{
    struct SCase
    {
        const char* mWhat;
        int mBand;
        // Gain comes before frequency here, the reverse of the order SetBandValues takes them in.
        // Both are floats from 0 to 1, so a swap would compile.
        float mGainValue;
        float mFrequencyValue;
        std::vector<std::pair<double, double>> mLevels; // (Hz, dB)
        double mTolerance;
    };
    ParamEQMaths probe = MakeMaths();
    // The peak's frequency is read from the taper and not typed in, because the full 12 dB is
    // reached only at the centre of the band.
    const double peakAt = probe.FrequencyFromValue(2, 0.5f);
    const std::vector<std::pair<double, double>> flat = {{20.0, 0.0}, {1000.0, 0.0}, {20000.0, 0.0}};
    // At 0 dB a section must be flat almost to the last digit. The shelves are read at 20 and
    // 20000 Hz, far from their corner, where they have nearly levelled out; the 0.1 dB allows for
    // what is left of the slope. Both signs are tried on each shelf, so a boost drawn as a cut
    // would fail.
    const SCase cases[] = {
        {"low shelf at 0 dB", 0, 0.5f, 0.3f, flat, 1e-9},
        {"peak at 0 dB", 2, 0.5f, 0.5f, flat, 1e-9},
        {"high shelf at 0 dB, its positive form", 4, 0.5f, 0.7f, flat, 1e-9},
        {"peak +12 at its frequency", 2, GainValueFor(12.0), 0.5f, {{peakAt, 12.0}}, 0.01},
        {"peak -12 at its frequency", 2, GainValueFor(-12.0), 0.5f, {{peakAt, -12.0}}, 0.01},
        {"low shelf +12", 0, GainValueFor(12.0), 0.3f, {{20.0, 12.0}, {20000.0, 0.0}}, 0.1},
        {"high shelf -12", 4, GainValueFor(-12.0), 0.7f, {{20.0, 0.0}, {20000.0, -12.0}}, 0.1},
        {"high shelf +12", 4, GainValueFor(12.0), 0.7f, {{20.0, 0.0}, {20000.0, 12.0}}, 0.1},
        {"low shelf -12", 0, GainValueFor(-12.0), 0.3f, {{20.0, -12.0}, {20000.0, 0.0}}, 0.1},
    };
    for (const SCase& each : cases)
    {
        ParamEQMaths maths = MakeMaths();
        // All bands are first switched off through the last argument, then the one under test is
        // switched on, so the level read is that band's alone.
        for (int band = 0; band < 5; ++band)
            maths.SetBandValues(band, 0.5f, 0.5f, 0.5f, 0.0f);
        maths.SetBandValues(each.mBand, each.mFrequencyValue, each.mGainValue, 0.5f, 1.0f);
        for (const auto& [hz, db] : each.mLevels)
            EXPECT_NEAR(maths.LevelAt(hz), db, each.mTolerance) << each.mWhat << " at " << hz << " Hz";
    }

    // Gain value 1 would be +20 dB in each band, so one band that ignored its switch would show at
    // once. The magnitude is linear, where 1 means 0 dB, and must be exact.
    ParamEQMaths disabled = MakeMaths();
    for (int band = 0; band < 5; ++band)
        disabled.SetBandValues(band, 0.5f, 1.0f, 0.5f, 0.0f);
    for (double hz : {20.0, 2018.0, 20000.0})
        EXPECT_EQ(disabled.ComputeMagnitude(hz), 1.0) << "disabled bands shape nothing";
}

// When no enabled band has a gain, the response is computed once and that row is used for all
// columns. The frequencies differ from band to band to show that only the gains decide this.
TEST(ParamEQMaths, AFlatResponseIsOneStraightLineFromOneEvaluation)
{
    ParamEQMaths maths = MakeMaths();
    for (int band = 0; band < 5; ++band)
        maths.SetBandValues(band, 0.1f * static_cast<float>(band), 0.5f, 0.3f, 1.0f);
    // A disabled band's gain counts for nothing but the first band's.
    maths.SetBandValues(3, 0.5f, 0.9f, 0.5f, 0.0f);
    // The counter is read before and after, so only the evaluations made by BuildCurvePaths are
    // counted.
    const uint64_t before = maths.GetEvaluationCount();
    maths.BuildCurvePaths();
    EXPECT_EQ(maths.GetEvaluationCount() - before, 1u);
    EXPECT_FALSE(maths.WasDetailed());
    // Column 0 belongs to the path's start point and has no row of its own, which leaves 299 rows
    // for a plot of 300 columns.
    ASSERT_EQ(maths.GetRows().size(), 299u) << "columns 1 .. 299";
    for (float row : maths.GetRows())
        ASSERT_EQ(row, 76.0f);
    const juce::Rectangle<float> bounds = maths.GetStrokePath().getBounds();
    EXPECT_EQ(bounds.getHeight(), 0.0f);
    EXPECT_EQ(bounds.getY(), 76.0f);
    EXPECT_EQ(bounds.getX(), 0.0f);
    EXPECT_EQ(bounds.getRight(), 299.0f);
}

TEST(ParamEQMaths, APeakSmoothsItsRowsWithAShrinkingWindow)
{
    ParamEQMaths maths = MakeMaths();
    for (int band = 0; band < 5; ++band)
        maths.SetBandValues(band, 0.5f, 0.5f, 0.5f, 1.0f);
    // Q value 1 is Q 20, the narrowest peak. A broad one would change so little from column to
    // column that smoothing could hardly be seen.
    maths.SetBandValues(2, 0.5f, GainValueFor(12.0), 1.0f, 1.0f);
    maths.BuildCurvePaths();
    EXPECT_TRUE(maths.WasDetailed());
    const std::vector<float>& rows = maths.GetRows();
    const size_t n = rows.size();
    ASSERT_EQ(n, 299u);
    // The unsmoothed rows, rebuilt from the public conversions column by column, serve as the
    // reference for the means below.
    std::vector<float> raw;
    for (float x : maths.GetColumns())
        raw.push_back(maths.YFromLevel(maths.LevelAt(maths.FrequencyFromX(static_cast<int>(x)))));
    // Both ends are included, so mean(0, 2) averages three rows.
    const auto mean = [&](size_t from, size_t to) {
        float sum = 0.0f;
        for (size_t i = from; i <= to; ++i)
            sum += raw[i];
        return sum / static_cast<float>(to - from + 1);
    };
    // The window is 5 rows wide inside the plot and shrinks near the ends so that it stays
    // centred: 3 rows for the second and the last but one, 1 row for the two ends.
    EXPECT_EQ(rows[0], raw[0]) << "the first row unchanged";
    EXPECT_EQ(rows[n - 1], raw[n - 1]) << "the last row unchanged";
    EXPECT_FLOAT_EQ(rows[1], mean(0, 2));
    EXPECT_FLOAT_EQ(rows[n - 2], mean(n - 3, n - 1));
    // Around the peak, where the smoothing shows.
    const size_t peak = static_cast<size_t>(std::min_element(raw.begin(), raw.end()) - raw.begin());
    EXPECT_FLOAT_EQ(rows[peak], mean(peak - 2, peak + 2));
    EXPECT_GT(rows[peak], raw[peak]) << "the smoothed top lies below the sharp one";
}

TEST(ParamEQMaths, APlotWithoutColumnsGivesTheStartPointAndAFlatClosedFill)
{
    ParamEQMaths maths = MakeMaths();
    // One pixel of width less the right margin of 1 leaves a plot 0 px wide.
    maths.SetSize(1, 151);
    for (int band = 0; band < 5; ++band)
        maths.SetBandValues(band, 0.5f, 0.8f, 0.5f, 1.0f);
    maths.BuildCurvePaths();
    EXPECT_TRUE(maths.GetRows().empty());
    std::vector<std::string> stroke;
    std::vector<std::string> fill;
    // Writes each path element as text, with coordinates cut to whole pixels, so a row of 75.5
    // reads "75". Element types that are not expected here come out as "?" and fail the
    // comparison.
    const auto describe = [](const juce::Path& path, std::vector<std::string>& out) {
        for (juce::Path::Iterator it(path); it.next();)
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                out.push_back("M " + std::to_string(static_cast<int>(it.x1)) + " " + std::to_string(static_cast<int>(it.y1)));
            else if (it.elementType == juce::Path::Iterator::lineTo)
                out.push_back("L " + std::to_string(static_cast<int>(it.x1)) + " " + std::to_string(static_cast<int>(it.y1)));
            else if (it.elementType == juce::Path::Iterator::closePath)
                out.push_back("Z");
            else
                out.push_back("?");
        }
    };
    describe(maths.GetStrokePath(), stroke);
    describe(maths.GetFillPath(), fill);
    // Must stop the test on failure, since the next line reads stroke[0].
    ASSERT_EQ(stroke.size(), 1u);
    EXPECT_EQ(stroke[0].substr(0, 3), "M 0");
    EXPECT_EQ(fill, (std::vector<std::string>{"M 0 75", "L 1 75", "Z"}));
}

// Thousands are shortened to K, one decimal is kept and a zero decimal is dropped: 1204.197 gives
// "1.2K" and 20000 gives "20K".
TEST(ParamEQMaths, GridLabelsIgnoreTheLocale)
{
    struct SCase
    {
        double mValue;
        const char* mText;
    };
    const SCase cases[] = {{12.0, "12"},     {20000.0, "20K"}, {1204.197, "1.2K"}, {319.81, "319.8"},
                           {7.5, "7.5"},     {-15.0, "-15"},   {-7.5, "-7.5"},     {0.0, "0"}};
    const auto check = [&](const char* context) {
        for (const SCase& each : cases)
            EXPECT_EQ(ParamEQMaths::FormatGridLabel(each.mValue).toStdString(), each.mText)
                << each.mValue << " " << context;
    };
    check("in the C locale");
    // Copied into a string because a later setlocale call may overwrite the buffer it returns.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The locale's name is spelled differently from system to system. A failed setlocale changes
    // nothing, so the skip has nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "de_DE.utf8") == nullptr)
        GTEST_SKIP() << "no German locale on this machine";
    check("with a decimal comma");
    // The locale belongs to the whole process, so later tests would inherit the decimal comma
    // without this.
    std::setlocale(LC_NUMERIC, previous.c_str());
}
} // namespace ParamEQMathsTests

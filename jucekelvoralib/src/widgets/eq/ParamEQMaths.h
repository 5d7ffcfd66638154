#pragma once

// What the parametric EQ editors draw: the tapers from the bands' normalised parameter values
// to Hz, dB and Q, one second-order section per band, their combined magnitude, the pixel
// axes and the response curve sampled once per column. The editors only estimate the
// response, at a fixed 44.1 kHz; the processor's own filters are elsewhere. No component
// here: an editor owns one and tells it its size and the bands' values.

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace JuceKelvoraLib
{
class ParamEQMaths
{
public:
    // Hz; each the single-precision value nearest to the number written.
    static constexpr std::array<float, 11> kFrequencies{20.0f,      130.105f,   319.81f,    661.677f,
                                                        1204.197f,  2018.0f,    3242.0581f, 5129.896f,
                                                        8095.8008f, 12761.026f, 20000.0f};
    // Linear amplitudes.
    static constexpr std::array<float, 19> kGains{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                                  2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
    static constexpr std::array<float, 6> kQs{1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f};
    static constexpr double kSampleRate = 44100.0;

    enum class EKind
    {
        kLowShelf,
        kPeak,
        kHighShelf,
    };

    struct SBand
    {
        float mFrequencyValue = 0.0f;
        float mGainValue = 0.5f;
        float mQValue = 0.0f;
        int mEnabled = 0;
        // A plain range in Hz, applied only when 0 <= low < high; [0, 1] is a normalised
        // parameter's own range and stands for none.
        float mRangeLow = 0.0f;
        float mRangeHigh = 0.0f;
        // The section, a0 = 1: the identity until computed.
        double mB0 = 1.0, mB1 = 0.0, mB2 = 0.0, mA1 = 0.0, mA2 = 0.0;

        bool HasRange() const
        {
            return mRangeLow >= 0.0f && mRangeLow < mRangeHigh && !(mRangeLow == 0.0f && mRangeHigh == 1.0f);
        }
    };

    // The first band is a low shelf, the last a high shelf, those between peaks. Throws
    // std::invalid_argument for fewer than two bands, fmin below 1, or bounds without a
    // table cell between them.
    ParamEQMaths(int bandCount, int fmin, int fmax, int halfRangeDb);

    // ---- Settings ----
    void SetMargins(int left, int bottom, int right, int top);
    void SetSize(int width, int height);
    void SetInvertedQ(bool inverted) { mInvertedQ = inverted; }
    int GetBandCount() const { return static_cast<int>(mBands.size()); }
    SBand& Band(int band) { return mBands.at(static_cast<size_t>(band)); }
    const SBand& Band(int band) const { return mBands.at(static_cast<size_t>(band)); }
    EKind KindOf(int band) const;
    int PlotWidth() const { return mWidth - mLeft - mRight; }
    int PlotHeight() const { return mHeight - mBottom - mTop; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetLeft() const { return mLeft; }
    int GetTop() const { return mTop; }
    int GetBottom() const { return mBottom; }
    int GetRight() const { return mRight; }
    int GetFmin() const { return mFmin; }
    int GetFmax() const { return mFmax; }
    // fmax / fmin, truncated.
    int GetRatio() const { return mRatio; }
    int GetHalfRangeDb() const { return mHalfRangeDb; }
    int GetFirstSegment() const { return mSegmentMin; }
    int GetLastSegment() const { return mSegmentMax; }
    int GetCellCount() const { return mCells; }

    // ---- Tapers ----
    // The table cell of an integer frequency, -1 below the table.
    static int FrequencySegment(int hz);
    float FrequencyFromValue(int band, float value) const;
    float ValueFromFrequency(int band, float hz) const;
    static float GainDbFromValue(float value);
    // The taper's Q (1..20), before the axis correction of SectionQ.
    float QFromValue(float value) const;
    double SectionQ(float q) const;

    // ---- Sections and response ----
    // The band's values, and its section from them.
    void SetBandValues(int band, float frequencyValue, float gainValue, float qValue, float onOffValue);
    void ComputeSection(int band);
    // The product of the enabled sections' magnitudes at that frequency.
    double ComputeMagnitude(double hz) const;
    // The level drawn there, in dB.
    double LevelAt(double hz) const;

    // ---- Axes ----
    int XFromFrequency(double hz) const;
    double FrequencyFromX(int x) const;
    // The column where the curve ends.
    int CurveEndX() const;
    float YFromLevel(double db) const;
    int YFromGainValue(float value) const;
    // Needs a positive plot height.
    float GainValueFromY(int y) const;

    // ---- The curve ----
    void BuildCurvePaths();
    const juce::Path& GetStrokePath() const { return mStrokePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    // Whether the last build gave every column its own level.
    bool WasDetailed() const { return mDetailed; }
    // The columns and rows of the last build, as added to the paths.
    const std::vector<float>& GetColumns() const { return mColumns; }
    const std::vector<float>& GetRows() const { return mRows; }
    // Calls of ComputeMagnitude so far.
    uint64_t GetEvaluationCount() const { return mEvaluations; }

    static juce::String FormatGridLabel(double value);

    // The stroke path drawn 3 x scale thick (mitred, flat ends), with the look and feel's glow
    // of 30 x scale when asked.
    void StrokeCurve(juce::Graphics& graphics, juce::Colour colour, float scale, bool glow) const;

private:
    std::vector<SBand> mBands;
    int mFmin;
    int mFmax;
    int mRatio;
    int mSegmentMin;
    int mSegmentMax;
    int mCells;
    int mHalfRangeDb;
    int mLeft = 0, mBottom = 0, mRight = 0, mTop = 0;
    int mWidth = 0, mHeight = 0;
    bool mInvertedQ = false;
    bool mDetailed = false;
    mutable uint64_t mEvaluations = 0;
    juce::Path mStrokePath;
    juce::Path mFillPath;
    // Kept between builds so that a refresh reuses their storage.
    std::vector<float> mColumns;
    std::vector<float> mRows;
    std::vector<float> mSmoothed;
};
} // namespace JuceKelvoraLib

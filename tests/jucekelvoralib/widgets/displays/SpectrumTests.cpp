// The spectrum: the layouts it refuses and what it derives from them, the analysis of a ring
// fed by its producer, the dB range, the grid and labels, the colour slot, and its pixels in
// the ordinary paint and in a real OpenGL context (Mesa under Xvfb).
#include "../controls/ButtonTestSupport.h"
#include "../panels/OpenGLFrameHost.h"
#include "OscilloscopeTestSupport.h"

#include "tests/support/PixelChecks.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/Waits.h"

#include "jucekelvoralib/src/widgets/displays/Spectrum.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <thread>

using JuceKelvoraLib::SSpectrumAxis;
using JuceKelvoraLib::Spectrum;
using namespace ScopeTest;

namespace
{
// Opens the inherited render state to outside code, which the OpenGL host needs in order to draw a
// component that has no real parent panel.
class AttachedSpectrum : public Spectrum
{
public:
    using Spectrum::Spectrum;
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

// Holds one stream parameter and the ring behind it. The ring is a fixture member, so it outlives
// the spectra that the test bodies create and bind to it.
class SpectrumTest : public DisplayTest::DisplayFixture
{
protected:
    // The base fixture is set up first, then the parameter is given the name that the default
    // param attribute looks up. The widget name "S" is the prefix seen in the refusal messages.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        mWidgetName = "S";
        auto& stream = Param(kStreamId);
        stream.mName = "Scope";
        stream.mIsData = true;
        stream.mIsStream = true;
        stream.mBytes.assign(8, 0);
    }

    // The param attribute is separate from the others so that a test can leave it out altogether.
    // Layout is run by hand here, before the caller sees the widget.
    std::unique_ptr<Spectrum> MakeSpectrum(const std::string& attributes = "", int width = 400, int height = 120,
                                           const std::string& param = R"(param="Scope")")
    {
        auto spectrum = Make<Spectrum>("<spectrum " + param + " " + attributes + "/>", &Spectrum::Create, width, height);
        spectrum->LayoutChildren();
        return spectrum;
    }
    // The widget is created without a stream; the ring is attached afterwards and the change
    // notification makes the spectrum pick it up. The rate is set on the ring before that, and a
    // rate of 0 gives the bound but unrated case.
    std::unique_ptr<Spectrum> Bound(double rate, const std::string& attributes = "", int width = 400)
    {
        mRing.SetSampleRate(rate);
        auto spectrum = MakeSpectrum(attributes, width);
        Param(kStreamId).mStream = &mRing;
        spectrum->OnParamValueChanged(kStreamId);
        return spectrum;
    }
    // Pushed in pieces the ring holds, each followed by a tick.
    void Feed(Spectrum& spectrum, const std::vector<float>& samples, size_t piece = 4000)
    {
        // With the default piece, 16384 samples go in as four pushes of 4000 and one of 384, so
        // five ticks. A push cut short by a full ring fails the assertion, which leaves only this
        // helper and not the calling test.
        for (size_t at = 0; at < samples.size(); at += piece)
        {
            const size_t count = std::min(piece, samples.size() - at);
            ASSERT_EQ(mRing.Push(samples.data() + at, count), count);
            spectrum.timerCallback();
        }
    }
    // Builds with the usual size and returns the text of the exception that construction throws.
    std::string Refusal(const std::string& attributes, const std::string& param = R"(param="Scope")")
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { MakeSpectrum(attributes, 400, 120, param); }));
    }

    // The points' y is a level in dB, not a pixel row, so the largest y is the peak. On a tie the
    // first column wins.
    static size_t ArgMaxY(const std::vector<juce::Point<float>>& points)
    {
        return static_cast<size_t>(std::max_element(points.begin(), points.end(),
                                                    [](auto a, auto b) { return a.y < b.y; }) -
                                   points.begin());
    }

    HostFakes::DisplayLock mLock;
    WrapperLib::FeedbackRingBuffer mRing;
};

// A 1001.29 Hz sine at 44100 Hz lies exactly on bin 372 of a 16384-point window.
constexpr double kBinFrequency = 372.0 * 44100.0 / 16384.0;
} // namespace

TEST_F(SpectrumTest, LayoutsItRefusesSayWhy)
{
    struct Case
    {
        std::string mAttributes;
        std::string mText;
    };
    // The values separate the checks: 1000 is large enough but no power of two, 8 is a power of
    // two but under the minimum, and 262144 is a power of two above the maximum. 0 must be
    // reported as too small.
    const std::vector<Case> cases{
        {R"(window-size-samples="1000")", "S: Parameter window-size-samples must be a power of two."},
        {R"(window-size-samples="0")", "S: Parameter window-size-samples must be at least 16."},
        {R"(window-size-samples="8")", "S: Parameter window-size-samples must be at least 16."},
        {R"(window-size-samples="262144")", "attribute window-size-samples too big: 262144 (max 131072)"},
        {R"(frequency-axis="LOG")", "S: Parameter frequency-axis has unknown value: LOG. Can only be log or lin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.mAttributes), c.mText) << c.mAttributes;
    EXPECT_EQ(Refusal("", ""), "S: Stream parameter ID is mandatory.");
    // Kept last because it changes the shared parameter: from here on the layout names a parameter
    // that exists but is no stream.
    Param(kStreamId).mIsStream = false;
    EXPECT_EQ(Refusal(""), "Spectrum : Scope param must be a stream data.");
}

TEST_F(SpectrumTest, TheWindowTheHopAndTheAxisComeFromTheElement)
{
    // 8192 is 2 to the 13th. No axis is given, so this also pins the logarithmic default.
    auto big = MakeSpectrum(R"(window-size-samples="8192")");
    EXPECT_EQ(big->GetFFTOrder(), 13);
    EXPECT_TRUE(big->IsLogarithmic());

    // "AXIS" is neither log nor lin, so it is accepted only if the constant is replaced before the
    // value is checked.
    Shared().mStringConstants["AXIS"] = "lin";
    EXPECT_FALSE(MakeSpectrum(R"(frequency-axis="AXIS")")->IsLogarithmic());

    struct Case
    {
        std::string mAttributes;
        uint64_t mHop;
        size_t mOverlap;
    };
    // No stream is bound, yet the hops are those of 44100 Hz: 10 ms is 441 samples, and 16384 -
    // 441 leaves an overlap of 15943. 1000 ms would be 44100 samples, more than the window, so the
    // hop is capped at 16384 and nothing overlaps. 0.001 ms is 0.04 of a sample and is raised to
    // 1.
    const std::vector<Case> cases{
        {R"(hop-size-ms="10")", 441, 15943},
        {R"(hop-size-ms="1000")", 16384, 0},
        {"", 16384, 0},
        // Below a sample per hop, still one.
        {R"(hop-size-ms="0.001")", 1, 16383},
    };
    for (const Case& c : cases)
    {
        auto spectrum = MakeSpectrum(c.mAttributes);
        EXPECT_EQ(spectrum->GetHopSamples(), c.mHop) << c.mAttributes;
        // Sized before any stream: the first full window copies into it.
        EXPECT_EQ(spectrum->GetOverlapSize(), c.mOverlap) << c.mAttributes;
    }
}

TEST_F(SpectrumTest, ASineOnABinPeaksAtItsFrequencyWithAQuarterOfItsAmplitude)
{
    auto spectrum = Bound(44100.0);
    const float amplitude = 0.5f;
    // Exactly one default window, so one analysis is due, and only once the last piece has
    // arrived.
    Feed(*spectrum, Sine(kBinFrequency, 44100.0, 16384, amplitude));
    ASSERT_EQ(spectrum->GetAnalysisCount(), 1u);
    ASSERT_TRUE(spectrum->HasSpectrum());
    const auto& curve = spectrum->ComputeCurve();
    ASSERT_EQ(curve.size(), 400u);
    const size_t peak = ArgMaxY(curve);
    // The curve has one point per pixel column, so the index of the peak can be compared with the
    // axis position, give or take a column.
    EXPECT_NEAR(static_cast<double>(peak), spectrum->GetAxis().XOf(kBinFrequency), 1.0);
    // An amplitude of 0.5 is expected as 0.125, about -18.06 dB.
    EXPECT_NEAR(curve[peak].y, 20.0f * std::log10(amplitude / 4.0f), 0.1f);
}

TEST_F(SpectrumTest, ASilentWindowClearsTheCurveAndStillRepaints)
{
    auto spectrum = Bound(44100.0, R"(window-size-samples="1024")");
    Feed(*spectrum, Sine(1000.0, 44100.0, 1024));
    ASSERT_TRUE(spectrum->HasSpectrum());
    // Counting starts after the sine, so only repaints caused by the silent window are seen.
    RepaintCounting::RepaintCounter repaints(*spectrum);
    Feed(*spectrum, std::vector<float>(1024, 0.0f));
    // Silence counts as an analysis even though it leaves no spectrum to draw.
    EXPECT_EQ(spectrum->GetAnalysisCount(), 2u);
    EXPECT_FALSE(spectrum->HasSpectrum());
    EXPECT_TRUE(spectrum->ComputeCurve().empty());
    EXPECT_GT(repaints.Take(), 0);
}

TEST_F(SpectrumTest, AStreamBoundWithoutARateGetsItsOverlapWhenTheRateComes)
{
    // The hop is given in milliseconds, so its length in samples depends on a rate that is still
    // missing.
    auto spectrum = Bound(0.0, R"(window-size-samples="1024" hop-size-ms="10")");
    EXPECT_FLOAT_EQ(spectrum->GetSampleRate(), 0.0f);
    // A tick without a rate has to be harmless and must leave the later binding possible.
    spectrum->timerCallback();
    // The producer's new rate replaces the ring; the next tick binds again.
    mRing.SetSampleRate(44100.0);
    spectrum->timerCallback();
    EXPECT_FLOAT_EQ(spectrum->GetSampleRate(), 44100.0f);
    Feed(*spectrum, Sine(1000.0, 44100.0, 1024));
    EXPECT_EQ(spectrum->GetAnalysisCount(), 1u);
    // 10 ms at the new rate is 441 samples, so 583 of the 1024 are kept for the next window.
    EXPECT_EQ(spectrum->GetOverlapSize(), 1024u - 441u);
}

// On screen with nothing playing, the ticks rest after one that read nothing, until the
// stream's producer pushes again (from the audio thread); what it pushed is then analysed.
TEST_F(SpectrumTest, WithNothingNewTheTicksRestUntilTheProducerPushes)
{
    auto spectrum = Bound(44100.0, R"(window-size-samples="1024")");
    // The ticks are expected to run only for a component on screen, so it gets a window and is
    // made visible before the initialisation that starts them.
    spectrum->addToDesktop(0);
    spectrum->setVisible(true);
    spectrum->InitAfterAllGUILoaded(nullptr);
    ASSERT_TRUE(spectrum->isTimerRunning());
    // Called directly on an empty ring, so the rest begins at once and does not depend on timer
    // delivery.
    spectrum->timerCallback();
    EXPECT_FALSE(spectrum->isTimerRunning()) << "a tick that read nothing leaves the ticks running";
    EXPECT_TRUE(spectrum->IsAwaitingSamples());
    TestWaits::PumpFor(100);
    EXPECT_FALSE(spectrum->isTimerRunning()) << "the ticks ran again with nothing pushed";

    const std::vector<float> sine = Sine(1000.0, 44100.0, 1024);
    // Joining straight away means the push is complete before messages are pumped; the wake-up
    // therefore has to survive until the message thread runs.
    std::thread audio([&] { mRing.Push(sine.data(), sine.size()); });
    audio.join();
    // Nothing here calls the tick by hand. The 1024 samples fill one window, so the count reaches
    // 1 only if the timer was started again.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return spectrum->GetAnalysisCount() == 1; }))
        << "the push did not wake the ticks";
    EXPECT_TRUE(spectrum->HasSpectrum());
}

TEST_F(SpectrumTest, OverlappingWindowsComeEveryHopWhateverTheTickSizes)
{
    // The total is 1024 + 3 * 441 = 2347 samples: a first window and three hops, so four analyses.
    // With the last piece size they all arrive in one tick, which then has to make all four.
    for (const size_t piece : {size_t{1}, size_t{100}, size_t{441}, size_t{2347}})
    {
        auto spectrum = Bound(44100.0, R"(window-size-samples="1024" hop-size-ms="10")");
        Feed(*spectrum, Sine(1000.0, 44100.0, 1024 + 3 * 441), piece);
        EXPECT_EQ(spectrum->GetAnalysisCount(), 4u) << piece;
        // 440 samples are one short of a hop, so a fifth analysis would mean that the count of
        // pending samples had drifted.
        Feed(*spectrum, Sine(1000.0, 44100.0, 440), piece);
        EXPECT_EQ(spectrum->GetAnalysisCount(), 4u) << piece;
    }
}

TEST_F(SpectrumTest, AutoScaleStartsUnseededFollowsTheCurveAndAClickStartsItAgain)
{
    auto spectrum = Bound(44100.0, R"(db-auto-scale="1" window-size-samples="1024")");
    // Before a curve has supplied levels the range is a fixed placeholder from -220 to -180 dB.
    EXPECT_EQ(spectrum->GetDisplayedRange().mTop, -180.0f);
    EXPECT_EQ(spectrum->GetDisplayedRange().mBottom, -220.0f);
    Feed(*spectrum, Sine(1000.0, 44100.0, 1024));
    // The result is ignored: computing the curve is what moves the automatic range.
    spectrum->ComputeCurve();
    EXPECT_GE(spectrum->GetMinDb(), -280.0f);
    // Bins of a 1024-point window are 43.07 Hz apart, which puts 1000 Hz at bin 23.2. The peak
    // falls between bins and reads a little under a quarter of the amplitude, hence the wide
    // tolerance.
    EXPECT_NEAR(spectrum->GetMaxDb(), 20.0f * std::log10(0.25f), 1.5f);
    EXPECT_LT(spectrum->GetMinDb(), spectrum->GetMaxDb() - 40.0f);
    // The range must be back at its placeholder right after the click, before another curve is
    // computed.
    spectrum->mouseDown(ButtonTest::MouseAt(*spectrum, ButtonTest::LeftButton()));
    EXPECT_EQ(spectrum->GetDisplayedRange().mTop, -180.0f);
    EXPECT_EQ(spectrum->GetDisplayedRange().mBottom, -220.0f);
}

TEST(SpectrumCurveTest, EmptyBinsSitAtTheBottomOfTheRangeWhichTheGridClampsAndAutoScaleStopsAt)
{
    const size_t n = 1024;
    std::vector<float> magnitudes(2 * n, 0.0f);
    magnitudes[100] = 1000.0f; // 1000 / 1024: about -0.2 dB
    const SSpectrumAxis axis = JuceKelvoraLib::MakeSpectrumAxis(true, 44100.0f, 400.0f);
    std::vector<juce::Point<float>> curve;
    // Deliberately below the -280 that the grid stops at, so the curve's floor and the grid's can
    // be told apart.
    float minDb = -300.0f;
    float maxDb = 0.0f;
    JuceKelvoraLib::SpectrumCurve(axis, magnitudes.data(), n, false, minDb, maxDb, curve);
    ASSERT_EQ(curve.size(), 400u);
    const auto lowest = std::min_element(curve.begin(), curve.end(), [](auto a, auto b) { return a.y < b.y; })->y;
    EXPECT_EQ(lowest, -300.0f);
    EXPECT_EQ(JuceKelvoraLib::DisplayedSpectrumRange(minDb, maxDb).mBottom, -280.0f);

    // Minus infinity drives the automatic range no lower than -280, the peak no higher than 36.
    magnitudes[100] = 1.0e6f;
    // The limits start inverted, the minimum at the largest float and the maximum at the most
    // negative, so that any real level replaces them.
    float autoMin = FLT_MAX;
    float autoMax = -FLT_MAX;
    JuceKelvoraLib::SpectrumCurve(axis, magnitudes.data(), n, true, autoMin, autoMax, curve);
    EXPECT_EQ(autoMin, -280.0f);
    EXPECT_EQ(autoMax, 36.0f);

    // No axis yet (no rate, or fewer than two columns): no curve, nothing divided by zero.
    JuceKelvoraLib::SpectrumCurve(JuceKelvoraLib::MakeSpectrumAxis(true, 0.0f, 400.0f), magnitudes.data(), n, false,
                                  minDb, maxDb, curve);
    // The vector still held the 400 points of the previous call, so this also shows that it is
    // cleared and not just left alone.
    EXPECT_TRUE(curve.empty());
    JuceKelvoraLib::SpectrumCurve(JuceKelvoraLib::MakeSpectrumAxis(true, 44100.0f, 1.0f), magnitudes.data(), n, false,
                                  minDb, maxDb, curve);
    EXPECT_TRUE(curve.empty());
}

TEST(SpectrumCurveTest, MoreColumnsThanBinsInterpolateThroughTheBinLevels)
{
    // Linear axis, 17 bins over 68 columns: every fourth column falls on a bin.
    const size_t n = 32;
    std::vector<float> magnitudes(2 * n, 0.0f);
    // Levels are relative to n, so the factor n cancels: bin 4 holds 32 * 0.631 = 20.2 and reads
    // -4 dB.
    for (size_t j = 0; j <= n / 2; ++j)
        magnitudes[j] = static_cast<float>(n) * std::pow(10.0f, -static_cast<float>(j) / 20.0f); // -j dB
    const SSpectrumAxis axis = JuceKelvoraLib::MakeSpectrumAxis(false, 44100.0f, 68.0f);
    std::vector<juce::Point<float>> curve;
    float minDb = -100.0f;
    float maxDb = 0.0f;
    JuceKelvoraLib::SpectrumCurve(axis, magnitudes.data(), n, false, minDb, maxDb, curve);
    // 68 columns over 17 bins make four columns a bin: column 20 falls on bin 5 at -5 dB, and
    // column 22 lies halfway to bin 6 at -5.5 dB. The columns near both ends are left out of the
    // comparison.
    ASSERT_EQ(curve.size(), 68u);
    // A straight line of levels stays straight between the bins.
    for (size_t i = 4; i < 60; ++i)
        EXPECT_NEAR(curve[i].y, -static_cast<float>(i) / 4.0f, 1e-3f) << i;
}

TEST_F(SpectrumTest, TheLabelsAndLinesOfBothAxes)
{
    // The labels of both scales come in one list; keeping those with "Hz" drops the level labels.
    const auto texts = [](const std::vector<JuceKelvoraLib::SSpectrumLabel>& labels) {
        std::vector<std::string> out;
        for (const auto& label : labels)
            if (label.mText.find("Hz") != std::string::npos)
                out.push_back(label.mText);
        return out;
    };
    std::vector<JuceKelvoraLib::SSpectrumLabel> labels;
    std::vector<JuceKelvoraLib::SSpectrumGridLine> lines;
    // Top first, then bottom, in dB.
    const JuceKelvoraLib::SSpectrumRange range{0.0f, -160.0f};
    const SSpectrumAxis log = JuceKelvoraLib::MakeSpectrumAxis(true, 44100.0f, 400.0f);
    JuceKelvoraLib::SpectrumLabels(log, range, 120.0f, 12.0f, labels);
    EXPECT_EQ(texts(labels), (std::vector<std::string>{"100Hz", "1kHz", "10kHz"}));
    // Column 1 shows 10 Hz and the last column half the rate.
    EXPECT_NEAR(log.XOf(10.0), 1.0, 1e-3);
    // 22050 Hz is half of 44100.
    EXPECT_NEAR(log.XOf(22050.0), 400.0, 1e-2);
    JuceKelvoraLib::SpectrumGridLines(log, range, 120.0f, 12.0f, lines);
    const auto highlighted = std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.mHighlight; });
    EXPECT_EQ(highlighted, 3); // 100 Hz, 1 kHz, 10 kHz

    // Labels step by 5 kHz and end at 20, because 25 kHz would lie beyond half the rate.
    const SSpectrumAxis lin = JuceKelvoraLib::MakeSpectrumAxis(false, 44100.0f, 400.0f);
    JuceKelvoraLib::SpectrumLabels(lin, range, 120.0f, 12.0f, labels);
    EXPECT_EQ(texts(labels), (std::vector<std::string>{"5kHz", "10kHz", "15kHz", "20kHz"}));
    JuceKelvoraLib::SpectrumGridLines(lin, range, 120.0f, 12.0f, lines);
    std::vector<std::pair<int, float>> frequencyLines;
    // Lines that start at the very top are taken as the frequency lines. Their x is turned back
    // into Hz at 22050 / 400 = 55.125 Hz a pixel; the remainder test below needs whole kilohertz,
    // so a position snapped to a pixel would fail it.
    for (const auto& line : lines)
        if (line.mArea.getY() == 0.0f)
            frequencyLines.emplace_back(static_cast<int>(std::lround(line.mArea.getX() * 22050.0f / 400.0f)),
                                        line.mArea.getHeight());
    ASSERT_EQ(frequencyLines.size(), 21u); // 2 kHz to 22 kHz
    // A line with a label stops 12 pixels short of the full 120, leaving the label row free; the
    // others run the whole height.
    for (const auto& [hz, height] : frequencyLines)
        EXPECT_EQ(height, hz % 5000 == 0 ? 108.0f : 120.0f) << hz;

    // No rate, no axis: no frequency lines, no labels.
    JuceKelvoraLib::SpectrumLabels(JuceKelvoraLib::MakeSpectrumAxis(true, 0.0f, 400.0f), range, 120.0f, 12.0f, labels);
    // The list was filled by the linear axis before, so leftovers would show here; the level
    // labels must be gone too.
    EXPECT_TRUE(labels.empty());
}

TEST_F(SpectrumTest, TheColourSlotReadsHexadecimalTextAndFallsBackToTransparent)
{
    auto spectrum = MakeSpectrum();
    // Reading skips leading blanks and a 0x prefix and stops at the first character that is no hex
    // digit, here the q. Nine digits keep their low 32 bits, so the leading 1 is lost; seventeen
    // digits exceed 64 bits and give the fallback.
    const std::vector<std::pair<std::string, juce::uint32>> cases{
        {"ff00ff00", 0xFF00FF00u}, {"zz", 0x00FFFFFFu},   {"  0xff0000ffq", 0xFF0000FFu},
        {"1ff00ff00", 0xFF00FF00u}, {"", 0x00FFFFFFu}, {"11112222333344445", 0x00FFFFFFu}};
    // One spectrum takes all the texts in turn, so "zz" after green shows that bad text replaces
    // the old colour and does not keep it.
    for (const auto& [text, colour] : cases)
    {
        ButtonTest::CallSlot<void(const std::string&)>(*spectrum, "SetSpectrumColor", text);
        EXPECT_EQ(spectrum->GetSpectrumColour().getARGB(), colour) << text;
    }
}

TEST_F(SpectrumTest, WithoutOpenGLThePaintDrawsTheGridTheLabelsAndTheCurve)
{
    // Red cannot be confused with the grey grid, and the -100 floor spreads the levels further
    // apart than the default.
    auto spectrum = Bound(44100.0, R"(spectrum-color="FFFF0000" min-db="-100")");
    Feed(*spectrum, Sine(kBinFrequency, 44100.0, 16384, 1.0f));
    const juce::Image image = Snapshot(*spectrum);
    const int x = static_cast<int>(std::lround(spectrum->GetAxis().XOf(kBinFrequency)));
    // The peak's level, -12 dB of a -100..0 range, lies near the top.
    const int y = static_cast<int>(std::lround(120.0 * 12.04 / 100.0));
    bool red = false;
    // A few rows either side and a loose colour match allow for rounding and for the smoothed edge
    // of the line.
    for (int dy = -3; dy <= 3; ++dy)
        red = red || PixelChecks::NearColour(image.getPixelAt(x, y + dy), juce::Colour(0xFFFF0000u), 40);
    EXPECT_TRUE(red);
    // A decade line, two pixels wide, under the labels' row; the curve lies along the bottom there.
    const int decade = static_cast<int>(spectrum->GetAxis().XOf(100.0));
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(decade, 60), juce::Colour(0xFF717171u), 4));
}

TEST_F(SpectrumTest, OpenGLDrawsTheCurveInItsColourNeedsDisplay)
{
    // The ring is rated and attached before the spectrum exists, since this test sends no change
    // notification.
    mRing.SetSampleRate(44100.0);
    Param(kStreamId).mStream = &mRing;
    // Built through the constructor, not from XML, because the factory would not return the
    // derived type. The size, the layout and the step after loading therefore have to be done by
    // hand, in that order.
    AttachedSpectrum spectrum("gl", mBuilder.get(), kStreamId);
    spectrum.setSize(400, 120);
    spectrum.LayoutChildren();
    spectrum.UpdateAfterChildrenLoading();
    spectrum.SetSpectrumColour("FF00FF00");
    // Analysed before the host opens, so the first frame drawn already has a curve.
    Feed(spectrum, Sine(kBinFrequency, 44100.0, 16384, 1.0f));
    ASSERT_TRUE(spectrum.HasSpectrum());
    OpenGLFrameHost::GLHost host(spectrum, 400, 120);
    // Set before opening, so that it applies from the first frame; the pixel checks look at places
    // all over the image.
    host.mReadWholeFrame = true;
    host.Open();
    ASSERT_TRUE(host.FrameUntil([&] { return host.TakeFrame().isValid(); }));
    const juce::Image frame = host.TakeFrame();
    ASSERT_TRUE(frame.isValid());
    const int x = static_cast<int>(std::lround(spectrum.GetAxis().XOf(kBinFrequency)));
    // -12 dB of the default -160..0 range.
    const int y = static_cast<int>(std::lround(120.0 * 12.04 / 160.0));
    bool green = false;
    // The same margin as in the ordinary paint, here for the rasterised line.
    for (int dy = -3; dy <= 3; ++dy)
        green = green || PixelChecks::NearColour(frame.getPixelAt(x, y + dy), juce::Colour(0xFF00FF00u), 40);
    EXPECT_TRUE(green);
}

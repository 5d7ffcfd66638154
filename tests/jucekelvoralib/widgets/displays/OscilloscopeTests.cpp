// The oscilloscope: the period its frequencies give, its connection to the stream, the trigger
// and the resampled period, the repaints silence saves, a stall, its labels and trace in
// pixels and the layouts it refuses.
#include "OscilloscopeTestSupport.h"

#include "tests/support/PixelChecks.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/Waits.h"

#include "jucekelvoralib/src/widgets/displays/OscilloscopePeriod.h"

#include <algorithm>
#include <clocale>
#include <limits>
#include <optional>
#include <thread>

using JuceKelvoraLib::Oscilloscope;
using namespace ScopeTest;

namespace
{
class OscilloscopeTest : public ScopeFixture
{
protected:
    // A scope on the display, connected to the ring at that rate, with those frequencies.
    std::unique_ptr<Oscilloscope> Connected(double rate, std::vector<float> hz, const std::string& attributes = "")
    {
        // The rate is set before the ring is delivered, because the scope takes its rate from the
        // ring when it connects. The ring belongs to the fixture and is shared by each scope a
        // test makes.
        mRing.SetSampleRate(rate);
        auto scope = MakeScope(attributes);
        OnScreen(*scope);
        Deliver(*scope, &mRing);
        // With no frequencies the parameter isn't touched and the scope keeps its default period
        // of 0.02 s.
        if (!hz.empty())
            SetFrequencies(*scope, hz);
        return scope;
    }
    static std::string Refusal(const std::function<void()>& make)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>(make));
    }
    static size_t ArgMax(const std::vector<float>& v)
    {
        // The first of equal maxima wins. An empty vector would give 0, which is no valid index,
        // so callers check the size first.
        return static_cast<size_t>(std::max_element(v.begin(), v.end()) - v.begin());
    }
    static size_t ArgMin(const std::vector<float>& v)
    {
        return static_cast<size_t>(std::min_element(v.begin(), v.end()) - v.begin());
    }
};
} // namespace

TEST(OscilloscopePeriodTest, TheFrequenciesGiveTheShortestCommonSpanUpToEightyMilliseconds)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct SCase
    {
        std::vector<float> mHz;
        float mRate;
        std::optional<float> mPeriod;
        int mSamples;
    };
    // The sample count is the period times the rate: 48000 / 440 is 109.09, so 109, and 44100 /
    // 220 is 200.45, so 200. One cycle of 10 Hz would last 0.1 s and is held at 0.08 s. Zero,
    // negative, infinite and NaN values give no period, and neither does 30000 Hz, which lies
    // above half the rate.
    const SCase cases[] = {
        {{440.0f}, 48000.0f, 1.0f / 440.0f, 109},
        {{220.0f, 440.0f}, 44100.0f, 1.0f / 220.0f, 200},
        {{100.0f, 150.0f}, 44100.0f, 0.07f, 3087},
        {{10.0f}, 44100.0f, 0.08f, 3528},
        {{}, 44100.0f, std::nullopt, 0},
        {{0.0f, -5.0f}, 44100.0f, std::nullopt, 0},
        {{kInf, kNaN, 30000.0f}, 44100.0f, std::nullopt, 0},
        {{20000.0f}, 44100.0f, 1.0f / 20000.0f, 2},
    };
    // One scratch vector serves all cases, so what an earlier case left in it must not change a
    // later result.
    std::vector<float> scratch;
    for (const SCase& each : cases)
    {
        const std::optional<float> period = JuceKelvoraLib::ChooseOscilloscopePeriod(each.mHz, each.mRate, scratch);
        ASSERT_EQ(period.has_value(), each.mPeriod.has_value()) << each.mHz.size() << " frequencies";
        // Without a period there is nothing to dereference on either side; the line above has
        // already checked that both are empty.
        if (!period)
            continue;
        EXPECT_NEAR(*period, *each.mPeriod, 1e-6f);
        EXPECT_EQ(JuceKelvoraLib::OscilloscopePeriodSamples(*period, each.mRate), each.mSamples) << *period;
    }
}

TEST_F(OscilloscopeTest, UnusableFrequenciesLeaveThePeriodAsItWas)
{
    auto scope = Connected(44100.0, {});
    for (const std::vector<float>& hz : {std::vector<float>{0.0f, -5.0f},
                                         std::vector<float>{std::numeric_limits<float>::infinity(),
                                                            std::numeric_limits<float>::quiet_NaN(), 30000.0f}})
    {
        SetFrequencies(*scope, hz);
        // New frequencies are taken up at a tick, not when the value changes. Ten samples are
        // enough to run one and far too few to draw.
        Feed(*scope, Sine(220.0, 44100.0, 10));
        EXPECT_FLOAT_EQ(scope->GetPeriod(), 0.02f);
        EXPECT_EQ(scope->GetPeriodSamples(), 882);
    }
}

TEST_F(OscilloscopeTest, LoadedItPollsForItsStreamWithTheDefaultPeriod)
{
    // This scope is neither on the display nor connected: the poll interval is set, but the
    // display ticks have not started. The rate of 44100 is its own default until a ring supplies
    // one, and 0.02 s of it is 882 samples.
    auto scope = MakeScope();
    EXPECT_FLOAT_EQ(scope->GetPeriod(), 0.02f);
    EXPECT_EQ(scope->GetPeriodSamples(), 882);
    EXPECT_FLOAT_EQ(scope->GetSampleRate(), 44100.0f);
    EXPECT_EQ(scope->GetPollInterval(), 100);
    EXPECT_FALSE(scope->isTimerRunning());
}

TEST_F(OscilloscopeTest, AStreamValueWithoutItsRecordWaitsAndThePollConnectsOnceItExists)
{
    auto scope = MakeScope();
    OnScreen(*scope);
    // The value changes while the parameter still hands out no record, so the scope has nothing to
    // connect to and must keep polling.
    Deliver(*scope, nullptr);
    EXPECT_FALSE(scope->IsConnected());
    EXPECT_FALSE(scope->isTimerRunning());

    mRing.SetSampleRate(48000.0);
    // The record appears without a call to OnParamValueChanged, so only the poll can find it.
    // Pumping the messages lets that poll run.
    Param(kStreamId).mStream = &mRing;
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return scope->IsConnected(); }));
    EXPECT_FLOAT_EQ(scope->GetSampleRate(), 48000.0f);
    EXPECT_EQ(scope->getTimerInterval(), 20);
    // The period stays 0.02 s and is counted again at the ring's rate: 0.02 * 48000 = 960.
    EXPECT_EQ(scope->GetPeriodSamples(), 960);
    // The end of the poll is waited for, since it need not come in the same message as the
    // connection.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return scope->GetPollInterval() == 0; }));
}

TEST_F(OscilloscopeTest, OutOfSightNeitherThePollNorTheTicksRun)
{
    auto scope = MakeScope();
    OnScreen(*scope);
    EXPECT_EQ(scope->GetPollInterval(), 100);
    // Visibility alone switches the poll off and on while there is no stream; the second half of
    // the test shows the same for the display ticks once connected.
    scope->setVisible(false);
    EXPECT_EQ(scope->GetPollInterval(), 0);
    scope->setVisible(true);
    EXPECT_EQ(scope->GetPollInterval(), 100);

    mRing.SetSampleRate(44100.0);
    Deliver(*scope, &mRing);
    EXPECT_TRUE(scope->isTimerRunning());
    scope->setVisible(false);
    EXPECT_FALSE(scope->isTimerRunning());
    scope->setVisible(true);
    EXPECT_TRUE(scope->isTimerRunning());
}

TEST_F(OscilloscopeTest, ANewRingEmptiesTheHistoryAndCountsThePeriodAtItsRate)
{
    auto scope = Connected(44100.0, {});
    Feed(*scope, Sine(220.0, 44100.0, 300));
    EXPECT_EQ(scope->GetHistorySize(), 300u);

    // The same ring changes its rate under a connected scope. The next tick drops the 300 old
    // samples, and those just pushed don't enter the history either. The period keeps its seconds
    // and changes its count: 0.02 * 96000 = 1920.
    mRing.SetSampleRate(96000.0);
    Feed(*scope, Sine(220.0, 96000.0, 300));
    EXPECT_EQ(scope->GetHistorySize(), 0u);
    EXPECT_FLOAT_EQ(scope->GetSampleRate(), 96000.0f);
    EXPECT_FLOAT_EQ(scope->GetPeriod(), 0.02f);
    EXPECT_EQ(scope->GetPeriodSamples(), 1920);
}

TEST_F(OscilloscopeTest, TheDisplayStartsAtARisingZeroAndShowsOnePeriod)
{
    auto scope = Connected(44100.0, {220.0f});
    // 882 samples are a little over four periods, well past the 2P + 4 = 404 needed before
    // anything is drawn.
    Feed(*scope, Sine(220.0, 44100.0, 882));
    ASSERT_EQ(scope->GetPeriodSamples(), 200);
    const std::vector<float>& display = scope->GetDisplay();
    // The display holds one value per pixel column of the 200 wide scope. The period is 200
    // samples too, so the crest falls a quarter in, near column 50, and the trough near 150.
    ASSERT_EQ(display.size(), 200u);
    // Near its zero this sine climbs about 0.031 per sample. Starting at the first whole sample
    // past the crossing could therefore miss by more than 0.02, so the trigger has to fall between
    // samples.
    EXPECT_NEAR(display[0], 0.0f, 0.02f);
    EXPECT_NEAR(static_cast<double>(ArgMax(display)), 50.0, 1.0);
    EXPECT_NEAR(display[ArgMax(display)], 1.0f, 0.01f);
    EXPECT_NEAR(static_cast<double>(ArgMin(display)), 150.0, 1.0);
    EXPECT_NEAR(display[ArgMin(display)], -1.0f, 0.01f);
}

TEST_F(OscilloscopeTest, TheTriggerLevelFollowsTheRangeOfTheSignal)
{
    struct SCase
    {
        float mAmplitude;
        float mOffset;
        float mLevel;
        bool mRising;
    };
    // While the range includes zero, the level is zero, even for a very faint signal. Offset 0.5
    // gives a range of 0.2 to 0.8, so the level moves to its middle, 0.5. With offset -0.5 the
    // range is -0.8 to -0.2, the level is -0.5 and the display starts on a falling edge.
    const SCase cases[] = {
        {0.0009f, 0.0f, 0.0f, true},
        {0.5f, 0.0f, 0.0f, true},
        {0.3f, 0.5f, 0.5f, true},
        {0.3f, -0.5f, -0.5f, false},
    };
    for (const SCase& each : cases)
    {
        auto scope = Connected(44100.0, {220.0f});
        Feed(*scope, Sine(220.0, 44100.0, 882, each.mAmplitude, each.mOffset));
        const std::vector<float>& display = scope->GetDisplay();
        // The tolerance scales with the amplitude; a fixed 0.02 would accept almost anything for
        // the signal of 0.0009.
        const float tolerance = 0.02f * each.mAmplitude;
        EXPECT_NEAR(display[0], each.mLevel, tolerance) << each.mOffset;
        // Ten columns are a twentieth of the period, where the sine has moved about 0.3 of its
        // amplitude away from the level, enough to tell rising from falling.
        EXPECT_EQ(display[10] > display[0], each.mRising) << each.mOffset;
        // The scope goes before the shared ring's rate is set to zero, so no live scope meets that
        // rate. Connected sets the real rate again for the next case.
        scope.reset();
        mRing.SetSampleRate(0.0);
    }
}

TEST_F(OscilloscopeTest, NothingIsDrawnBeforeTheHistoryHoldsTwoPeriodsAndOneAfterTheTrigger)
{
    auto scope = Connected(44100.0, {220.0f});
    RepaintCounting::RepaintCounter repaints(*scope);
    // 404 samples are 2P + 4: not yet more.
    Feed(*scope, Sine(220.0, 44100.0, 404, 1.0f, 0.0f, 30));
    EXPECT_EQ(repaints.Take(), 0);
    // Silence, then a sine from 250 on: its first rising zero is near 450, and 500 samples
    // hold no period after it.
    scope.reset();
    mRing.SetSampleRate(0.0);
    scope = Connected(44100.0, {220.0f});
    RepaintCounting::RepaintCounter later(*scope);
    std::vector<float> samples(250, 0.0f);
    const std::vector<float> sine = Sine(220.0, 44100.0, 250);
    samples.insert(samples.end(), sine.begin(), sine.end());
    Feed(*scope, samples);
    EXPECT_EQ(later.Take(), 0);
    // The sine goes on from its sample 250, so its phase is unbroken. The history now reaches
    // sample 700, past the 450.45 + 200 that one period after the trigger needs.
    Feed(*scope, Sine(220.0, 44100.0, 200, 1.0f, 0.0f, 250));
    EXPECT_EQ(later.Take(), 1);
    // The history keeps at most 2P + 4 and the last tick's samples: the 96 oldest went.
    EXPECT_EQ(scope->GetHistorySize(), 604u);
    // The crossing lies one cycle of 200.45 samples after the sine's start at 250. With the 96
    // oldest samples gone, it is at 354.45 in the history, a position between two samples.
    EXPECT_NEAR(scope->GetTriggerPosition(), 450.45f - 96.0f, 0.1f);
    EXPECT_NEAR(scope->GetDisplay()[0], 0.0f, 0.02f);
    EXPECT_GT(scope->GetDisplay()[10], 0.0f);
}

TEST_F(OscilloscopeTest, SilenceRepaintsOnceUntilSoundOrAShow)
{
    auto scope = Connected(44100.0, {220.0f});
    RepaintCounting::RepaintCounter repaints(*scope);
    const std::vector<float> silence(882, 0.0f);
    Feed(*scope, silence);
    EXPECT_EQ(repaints.Take(), 1);
    // Further silence would draw the same flat line, so these ticks save the repaint.
    Feed(*scope, silence);
    Feed(*scope, silence);
    EXPECT_EQ(repaints.Take(), 0);
    Feed(*scope, Sine(220.0, 44100.0, 882));
    EXPECT_EQ(repaints.Take(), 1);
    // One silent tick isn't enough: the history keeps up to 404 older samples beside the 882 new
    // ones, so sound is still in it. After the second it holds only silence. The repaints of this
    // passage are not checked, just cleared from the counter.
    Feed(*scope, silence);
    Feed(*scope, silence);
    repaints.Take();

    scope->setVisible(false);
    scope->setVisible(true);
    // Hiding and showing may cause repaints of their own. They are discarded, so that the next
    // count is the tick's alone.
    repaints.Take();
    Feed(*scope, silence);
    EXPECT_EQ(repaints.Take(), 1);
    Feed(*scope, silence);
    EXPECT_EQ(repaints.Take(), 0);
}

// Nothing playing, the ticks rest after one that read nothing: no timer runs until the stream's
// producer pushes again (from the audio thread), and the samples pushed are then shown. New
// frequencies and a show tick again without samples.
TEST_F(OscilloscopeTest, WithNothingNewTheTicksRestUntilTheProducerPushesAndThenShowTheSamples)
{
    auto scope = Connected(44100.0, {220.0f});
    ASSERT_TRUE(scope->isTimerRunning());
    // The clock moves but nothing is pushed, so this tick reads no samples and the timer stops.
    mNow += std::chrono::milliseconds(20);
    scope->timerCallback();
    EXPECT_FALSE(scope->isTimerRunning()) << "a tick that read nothing leaves the ticks running";
    EXPECT_TRUE(scope->IsAwaitingSamples());
    // A paint must not wake the ticks. The 100 ms of pumping would cover five of their 20 ms
    // intervals.
    scope->repaint();
    TestWaits::PumpFor(100);
    EXPECT_FALSE(scope->isTimerRunning()) << "the ticks ran again with nothing pushed";

    const std::vector<float> sine = Sine(220.0, 44100.0, 2000, 0.5f);
    // The push comes from another thread, as from an audio callback, and that thread has ended
    // before the messages are pumped. The timer is seen running only after pumping.
    std::thread audio([&] { mRing.Push(sine.data(), sine.size()); });
    audio.join();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return scope->isTimerRunning(); })) << "the push did not wake the ticks";
    // 2000 samples last about 45.4 ms, so 50 ms on the clock covers them all.
    mNow += std::chrono::milliseconds(50);
    RepaintCounting::RepaintCounter repaints(*scope);
    scope->timerCallback();
    EXPECT_EQ(repaints.Take(), 1);
    EXPECT_NEAR(*std::max_element(scope->GetDisplay().begin(), scope->GetDisplay().end()), 0.5f, 0.02f);
    EXPECT_TRUE(scope->isTimerRunning());

    for (const char* cause : {"new frequencies", "shown again"})
    {
        // Each round first brings the scope back to rest with an empty tick; otherwise a timer
        // still running would hide that the cause did nothing.
        mNow += std::chrono::milliseconds(20);
        scope->timerCallback();
        ASSERT_FALSE(scope->isTimerRunning()) << cause;
        if (std::string(cause) == "new frequencies")
        {
            SetFrequencies(*scope, {440.0f});
        }
        else
        {
            scope->setVisible(false);
            scope->setVisible(true);
        }
        EXPECT_TRUE(scope->isTimerRunning()) << cause;
    }
    mNow += std::chrono::milliseconds(20);
    scope->timerCallback();
    // No samples were pushed after the frequencies changed, so a tick that reads nothing still
    // takes up a new period.
    EXPECT_FLOAT_EQ(scope->GetPeriod(), 1.0f / 440.0f);
}

TEST_F(OscilloscopeTest, AfterAStallOfSecondsATickReadsTheWholeRing)
{
    auto scope = Connected(44100.0, {220.0f});
    const std::vector<float> full = Sine(220.0, 44100.0, mRing.GetCapacity());
    // The push must be accepted whole, or the counts below would not speak of a full ring.
    ASSERT_EQ(mRing.Push(full.data(), full.size()), mRing.GetCapacity());
    // By the clock three seconds stand for 132300 samples, yet the tick must read exactly what the
    // ring holds and leave none behind.
    mNow += std::chrono::seconds(3);
    scope->timerCallback();
    EXPECT_EQ(static_cast<size_t>(scope->GetSamplesRead()), mRing.GetCapacity());
    EXPECT_EQ(mRing.GetReadAvailable(), 0u);
}

TEST_F(OscilloscopeTest, TheLabelsReadTheSameInEveryLocaleBeforeTheStreamComes)
{
    // The name is copied into a string because a later setlocale call may overwrite the storage
    // that the returned pointer refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8"})
    {
        // A locale that the system doesn't have is skipped. German writes a decimal comma, so text
        // formatted by the C locale's rules would read 44100,000000 there.
        if (std::setlocale(LC_NUMERIC, locale) == nullptr)
            continue;
        auto scope = MakeScope(R"(fontsize="11")");
        EXPECT_EQ(scope->GetSampleRateText(), "Sample rate : 44100.000000 Hz") << locale;
        EXPECT_EQ(scope->GetPeriodText(), "Period : 0.020000 s") << locale;
        const juce::Image seen = Snapshot(*scope);
        // A plain component's drawing of the same texts in the same boxes and font.
        juce::Image expected(juce::Image::ARGB, 200, 100, true);
        {
            // The inner block ends the Graphics before the image's pixels are read.
            juce::Graphics g(expected);
            g.setColour(juce::Colour(Oscilloscope::kLabelColour));
            g.setFont(scope->GetFont());
            g.drawText("Sample rate : 44100.000000 Hz", juce::Rectangle<int>(10, 10, 300, 30),
                       juce::Justification::topLeft, true);
            g.drawText("Period : 0.020000 s", juce::Rectangle<int>(10, 40, 300, 30), juce::Justification::topLeft,
                       true);
        }
        int labelPixels = 0;
        for (int y = 10; y < 70; ++y)
            for (int x = 10; x < 200; ++x)
            {
                // The flat trace crosses the period's box on the middle rows.
                if (y >= 47 && y <= 52)
                    continue;
                // The match is exact, since both images draw the same text with the same font. The
                // two boxes cover rows 10 to 69, and their width of 300 is cut at the image's 200.
                ASSERT_EQ(seen.getPixelAt(x, y).getARGB(), expected.getPixelAt(x, y).getARGB())
                    << locale << " at " << x << ", " << y;
                labelPixels += PixelChecks::NearColour(seen.getPixelAt(x, y), juce::Colour(Oscilloscope::kLabelColour))
                                   ? 1
                                   : 0;
            }
        // Two blank images would match as well, so some pixels in the label colour must have been
        // seen.
        EXPECT_GT(labelPixels, 20) << locale;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(OscilloscopeTest, ZoomScalesTheTraceAndIsReadOnlyFromTheElement)
{
    auto scope = Connected(44100.0, {220.0f}, R"(zoom="2")");
    EXPECT_FLOAT_EQ(scope->GetZoom(), 2.0f);
    // A constant signal needs no crossing to be shown. At zoom 2 it lies 0.25 * 2 * 50 = 25 pixels
    // above the middle row 50, so on row 25. Without the zoom it would be near row 37, which must
    // stay empty.
    Feed(*scope, std::vector<float>(882, 0.25f));
    ASSERT_NEAR(scope->GetDisplay()[100], 0.25f, 1e-5f);
    const juce::Image image = Snapshot(*scope);
    const juce::Colour trace(Oscilloscope::kTraceColour);
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(100, 25), trace));
    EXPECT_FALSE(PixelChecks::NearColour(image.getPixelAt(100, 50), trace));
    EXPECT_FALSE(PixelChecks::NearColour(image.getPixelAt(100, 37), trace));

    auto& styles = Shared().mPredefinedStyles;
    UITest::Xml style(R"(<predefined-style title="zoomed" zoom="2"/>)");
    // The map takes a bare pointer into the parsed style, so style has to stay alive while the
    // scope is built from it.
    styles["zoomed"] = const_cast<XmlTools::Node*>(style.Root());
    auto styled = MakeScope(R"(predefined-style="zoomed")");
    // The style's zoom of 2 is ignored and the default of 1 stays.
    EXPECT_FLOAT_EQ(styled->GetZoom(), 1.0f);
}

// With an info strip the rate reads in kHz and the period in ms with two decimals, both in the
// strip; the trace keeps below it, centred in the rest, and a zoomed wave is cut at the strip.
TEST_F(OscilloscopeTest, AnInfoStripHoldsTheShortLabelsAndTheTraceRunsBelowIt)
{
    struct SCase
    {
        double mRate;
        std::vector<float> mHz;
        const char* mRateText;
        const char* mPeriodText;
    };
    // No frequencies leave the default 20 ms, and 10 Hz is held at the 80 ms limit. 1000 / 220 =
    // 4.545 reads 4.55. The rate shows only the decimals it needs: 48, 44.1, 22.05.
    const SCase cases[] = {
        {48000.0, {}, "48 kHz", "Period 20.00 ms"},
        {44100.0, {440.0f}, "44.1 kHz", "Period 2.27 ms"},
        {96000.0, {10.0f}, "96 kHz", "Period 80.00 ms"},
        {22050.0, {220.0f}, "22.05 kHz", "Period 4.55 ms"},
    };
    for (const SCase& c : cases)
    {
        auto scope = Connected(c.mRate, c.mHz, R"(info-height="14" zoom="4")");
        // The period follows the frequencies at the next tick.
        scope->timerCallback();
        EXPECT_EQ(scope->GetInfoHeight(), 14);
        EXPECT_EQ(scope->GetSampleRateText(), c.mRateText);
        EXPECT_EQ(scope->GetPeriodText(), c.mPeriodText);
    }
    // A loud wave at four times the height: it would reach into the strip, but stops at its edge.
    auto scope = Connected(44100.0, {220.0f}, R"(info-height="14" zoom="4")");
    // The strip takes 14 of 100 rows, so the trace has 86 and its middle is row 57. A wave of 0.5
    // at zoom 4 would rise 0.5 * 4 * 43 = 86 rows, far above the strip's edge at row 14.
    EXPECT_EQ(scope->GetTraceArea(), juce::Rectangle<int>(0, 14, 200, 86));
    Feed(*scope, Sine(220.0, 44100.0, 4 * 882, 0.5f));
    const juce::Image image = Snapshot(*scope);
    const juce::Colour trace(Oscilloscope::kTraceColour);
    const juce::Colour label(Oscilloscope::kLabelColour);
    int labelPixels = 0;
    int traceAtTheEdge = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            if (y < 14)
            {
                EXPECT_FALSE(PixelChecks::NearColour(pixel, trace, 40)) << "trace in the strip at " << x << "," << y;
                labelPixels += PixelChecks::NearColour(pixel, label, 40) ? 1 : 0;
            }
            else
            {
                EXPECT_FALSE(PixelChecks::NearColour(pixel, label, 40)) << "label ink over the trace at " << x << "," << y;
                // Only rows 14 to 16 count. A trace that was missing or too low would pass the
                // checks for stray colours, and this count catches it.
                traceAtTheEdge += y < 17 && PixelChecks::NearColour(pixel, trace, 40) ? 1 : 0;
            }
        }
    EXPECT_GT(labelPixels, 20) << "the labels in their strip";
    EXPECT_GT(traceAtTheEdge, 0) << "the wave reaches the strip's edge";
}

TEST_F(OscilloscopeTest, LayoutsItRefusesSayWhy)
{
    // Each case breaks one condition and mends it before the next, so that the message can be
    // traced to a single cause.
    Param(kFrequenciesId).mIsData = false;
    EXPECT_EQ(Refusal([&] { MakeScope(); }), "[Oscilloscope] Paremeter used for frequencies data is not a data.");
    Param(kFrequenciesId).mIsData = true;

    // A 16-byte data block is no stream.
    Param(kStreamId).mIsStream = false;
    // The fixture gives the stream 8 bytes; 16 make it look like an ordinary data block.
    Param(kStreamId).mBytes.assign(16, 0);
    EXPECT_EQ(Refusal([&] { MakeScope(); }), "[Oscilloscope] Parameter used for stream is not a stream data.");
    Param(kStreamId).mIsStream = true;

    EXPECT_EQ(Refusal([&] { MakeScope("", 200, 100, R"(<multiple_params param="Scope"/>)"); }),
              "[Oscilloscope] needs 2 parameters (stream, frequencies), got 1");
}

TEST_F(OscilloscopeTest, AFrequenciesBlockShorterThanItsListFillsWhatItHolds)
{
    auto scope = Connected(44100.0, {});
    // The block now holds one float where the list has room for four. SetFrequencies can't be used
    // here: it copies 16 bytes and would write past these 4.
    Param(kFrequenciesId).mBytes.resize(4);
    const float hz = 440.0f;
    std::memcpy(Param(kFrequenciesId).mBytes.data(), &hz, 4);
    scope->OnParamValueChanged(kFrequenciesId);
    Feed(*scope, Sine(440.0, 44100.0, 10));
    // The one frequency present is used, and the missing three neither block it nor change the
    // period.
    EXPECT_NEAR(scope->GetPeriod(), 1.0f / 440.0f, 1e-7f);
}

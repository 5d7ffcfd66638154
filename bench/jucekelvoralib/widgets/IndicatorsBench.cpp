// The small indicators against hand-written equivalents: the live clock's change and paint
// with fifteen wedges against a plain component filling the same pies and stroking the hand;
// the graduation's mark computation and paint of a 400 px scale against a loop placing and
// drawing the same ticks and labels; the spinner's and the copy icon's tick against a bare
// timer callback that only asks for a repaint.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "StubControllerGenerator.h"
#include "jucekelvoralib/src/widgets/indicators/CopyIcon.h"
#include "jucekelvoralib/src/widgets/indicators/GraduationComponent.h"
#include "jucekelvoralib/src/widgets/indicators/LiveClock.h"
#include "jucekelvoralib/src/widgets/indicators/Spinner.h"

#include "basictools/StringUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>

namespace
{
using IndicatorGenerator = BenchSupport::StubControllerGenerator;

// Times an indicator's own update or paint and then the same work written directly against juce,
// or a bare repaint request for the ticks. Components are driven by direct calls, so no message
// loop takes part: the clocks and scales draw into an image, and the spinner and the icon have
// their timer callback called by hand. Each benchmark finishes its setup before opening an
// AllocationScope and passes that scope here after the loop. The total is divided by the
// iterations, and the last argument only names the unit in the counter.
void ReportPer(benchmark::State& state, const BenchSupport::AllocationScope& allocations, const char* what)
{
    const double count = static_cast<double>(state.iterations());
    state.counters[std::string("allocs/") + what] = static_cast<double>(allocations.Elapsed().mCount) / count;
}

// A phase advancing at 50 changes per second of a one-second cycle.
float NextPhase(float phase)
{
    // The result stays in [0, 1): 0.99 becomes about 0.01. A phase lower than the one before
    // therefore means a new turn, which is what PlainClock::Add looks for.
    return std::fmod(phase + 0.02f, 1.0f);
}

void BM_LiveClockChangeAndPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    IndicatorGenerator generator;
    JuceKelvoraLib::LiveClock clock("clock", &generator, 1u);
    clock.setBounds(0, 0, 100, 100);
    clock.SetBgColour(juce::Colour(0xFF404040));
    clock.SetForegroundColour(juce::Colour(0xFFFF0000));
    // Looked up once, so the loop times the write and the reaction to it, not the search for the
    // controller.
    auto* controller = clock.GetParamController(JuceKelvoraLib::DeclarativeUI::kCurrentParamId);
    juce::Image image(juce::Image::ARGB, 100, 100, true);
    float phase = 0.0f;
    // The same twenty phases that the plain clock receives, added before the count starts so that
    // both enter the loop with a history behind them.
    for (int i = 0; i < 20; ++i)
        clock.AddValue(phase = NextPhase(phase));
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Written with notify false, after which the view is told by hand on the next line. The id
        // there has to be the one given to the clock's constructor.
        controller->SetValue(phase = NextPhase(phase), false);
        clock.OnParamValueChanged(1u);
        juce::Graphics graphics(image);
        clock.PaintBackground(graphics);
    }
    ReportPer(state, allocations, "change");
}
BENCHMARK(BM_LiveClockChangeAndPaint);

// The same face, mark, fifteen wedges and hand, by hand on a plain component.
class PlainClock : public juce::Component
{
public:
    // Keeps the newest angle at the front and at most sixteen in all, enough for fifteen wedges
    // between neighbours.
    void Add(float phase)
    {
        const float angle = phase * juce::MathConstants<float>::twoPi;
        mAngles.push_front(angle);
        if (mAngles.size() > 16)
            mAngles.pop_back();
        // A new angle below the previous one means the phase has wrapped. All older angles then
        // move back one turn, so the list still falls from front to back. Going from phase 0.98 to
        // 0 turns the old 6.16 into -0.13, and the wedge spans -0.13 to 0 instead of sweeping back
        // round the whole face. This relies on phases that only move forward.
        if (mAngles.size() >= 2 && mAngles[0] < mAngles[1])
            for (size_t i = 1; i < mAngles.size(); ++i)
                mAngles[i] -= juce::MathConstants<float>::twoPi;
    }
    void paint(juce::Graphics& graphics) override
    {
        const float w = 100.0f;
        const float h = 100.0f;
        graphics.setColour(juce::Colour(0xFF404040));
        graphics.fillEllipse(0.0f, 0.0f, w, h);
        juce::Path mark;
        mark.startNewSubPath(0.5f * w, 1.0f);
        mark.lineTo(0.5f * w, 0.5f * h);
        graphics.setColour(juce::Colour(0xFF2D2D2D));
        graphics.strokePath(mark, juce::PathStrokeType(0.11f * w, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
        // Goes from the oldest pair of angles to the newest. With n = 16, i = 1 joins entries 15
        // and 14 at alpha 1/16, and i = 15 joins entries 1 and 0 at 15/16, so the trail fades with
        // age. A single angle gives no wedge.
        const size_t n = mAngles.size();
        for (size_t i = 1; i < n; ++i)
        {
            juce::Path pie;
            pie.addPieSegment(0.1f * w, 0.1f * w, 0.8f * w, h - 0.2f * w, mAngles[n - i], mAngles[n - i - 1], 0.0f);
            graphics.setColour(juce::Colour(0xFFFF0000).withAlpha(static_cast<float>(i) / static_cast<float>(n)));
            graphics.fillPath(pie);
        }
        juce::Path hand;
        hand.startNewSubPath(0.5f * w, 0.5f * h);
        // Angles run clockwise from the top, as in addPieSegment: sine gives x, and the cosine is
        // subtracted because y grows downwards. A quarter turn ends the hand at (90, 50). Reading
        // entry 0 requires at least one Add before the first paint.
        hand.lineTo(0.5f * w + 0.4f * w * std::sin(mAngles[0]), 0.5f * h - 0.4f * h * std::cos(mAngles[0]));
        graphics.setColour(juce::Colour(0xFFFF0000));
        graphics.strokePath(hand, juce::PathStrokeType(0.11f * w));
    }

private:
    // Angles in radians, newest first. Entries wrapped by Add can be negative.
    std::deque<float> mAngles;
};

void BM_PlainClockChangeAndPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    PlainClock clock;
    clock.setBounds(0, 0, 100, 100);
    juce::Image image(juce::Image::ARGB, 100, 100, true);
    float phase = 0.0f;
    // Twenty is more than the sixteen angles kept, so each timed paint draws all fifteen wedges.
    for (int i = 0; i < 20; ++i)
        clock.Add(phase = NextPhase(phase));
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        clock.Add(phase = NextPhase(phase));
        // The repaint request is part of a change, but the drawing comes from the direct paint
        // call below, into the image.
        clock.repaint();
        juce::Graphics graphics(image);
        clock.paint(graphics);
    }
    ReportPer(state, allocations, "change");
}
BENCHMARK(BM_PlainClockChangeAndPaint);

void BM_GraduationLayoutAndPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    JuceKelvoraLib::GraduationComponent::SSettings settings;
    settings.mMinDistance = 5;
    JuceKelvoraLib::GraduationComponent scale("scale", settings);
    scale.setBounds(0, 0, 40, 400);
    scale.SetTextColour(juce::Colours::white);
    scale.UpdateAfterChildrenLoading();
    juce::Image image(juce::Image::ARGB, 40, 400, true);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Called in each iteration although the bounds stay the same, so that the layout is timed
        // together with the paint.
        scale.ComputeMarks();
        juce::Graphics graphics(image);
        scale.PaintBackground(graphics);
    }
    ReportPer(state, allocations, "layout");
}
BENCHMARK(BM_GraduationLayoutAndPaint);

void BM_HandGraduationLayoutAndPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Image image(juce::Image::ARGB, 40, 400, true);
    // The font a smart component draws its text in, so that only the scale's work differs.
    const JuceKelvoraLib::DeclarativeUI::SmartComponent probe("probe");
    const juce::Font font = probe.GetFont();
    // Half the text height, taken off y below so that a label is centred on its tick.
    const int half = static_cast<int>(font.getHeight() * 0.5f);
    const int height = static_cast<int>(font.getHeight());
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        float positions[11];
        float values[11];
        for (int k = 0; k <= 10; ++k)
        {
            // Eleven values from 0 to 1, with 1 at the top because y grows downwards: k = 3 gives
            // 0.3 and 400 - 120 = 280.
            values[k] = static_cast<float>(k) * 0.1f;
            positions[k] = 400.0f - values[k] * 400.0f;
        }
        juce::Graphics graphics(image);
        graphics.setColour(juce::Colours::white);
        graphics.setFont(font);
        for (int k = 0; k <= 10; ++k)
        {
            const int y = static_cast<int>(std::lround(positions[k]));
            // Two ticks of 8 px, one against each edge of the 40 px width, which leave the middle
            // to the label.
            graphics.fillRect(0, y, 8, 1);
            graphics.fillRect(32, y, 8, 1);
            graphics.drawText(StringUtils::FloatToString(values[k], -1), 0, y - half, 40, height,
                              juce::Justification::centred, false);
        }
    }
    ReportPer(state, allocations, "layout");
}
BENCHMARK(BM_HandGraduationLayoutAndPaint);

// Covers the tick alone: no Graphics is created, so the drawing of the spinner is not part of the
// figure.
void BM_SpinnerTick(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    JuceKelvoraLib::Spinner spinner("spinner", 1.0f);
    spinner.setBounds(0, 0, 20, 20);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        spinner.timerCallback();
    ReportPer(state, allocations, "tick");
}
BENCHMARK(BM_SpinnerTick);

void BM_CopyIconPulseTick(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    JuceKelvoraLib::CopyIcon::SSettings settings;
    settings.mColours.mActive = juce::Colour(0xFF303030);
    settings.mColours.mActiveCircle = juce::Colour(0xFF6262C4);
    JuceKelvoraLib::CopyIcon icon("icon", settings);
    icon.setBounds(0, 0, 40, 40);
    // Started ahead of the scope, so the first start is not counted. Restarts inside the loop are,
    // spread over all the ticks.
    icon.StartPulse(20);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        icon.timerCallback();
        // Keeps the pulse running: a finished one would only stop the timer.
        if (!icon.isTimerRunning())
            icon.StartPulse(20);
    }
    // Stops the timer while the icon and the JUCE initialiser still exist, and before the counter
    // is read.
    icon.stopTimer();
    ReportPer(state, allocations, "tick");
}
BENCHMARK(BM_CopyIconPulseTick);

// The lower bound for a tick. Its timer is never started, since the benchmark calls the callback
// itself.
class BareTimer : public juce::Component, public juce::Timer
{
public:
    void timerCallback() override { repaint(); }
};

void BM_BareTimerRepaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BareTimer timer;
    timer.setBounds(0, 0, 20, 20);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        timer.timerCallback();
    ReportPer(state, allocations, "tick");
}
BENCHMARK(BM_BareTimerRepaint);
} // namespace

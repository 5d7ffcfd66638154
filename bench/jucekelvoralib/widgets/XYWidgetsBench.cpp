// The joystick's drag over a 400-frame strip against a plain component that writes two values
// and repaints; the vocal pad's and the distortion screen's paints at 400 x 200 against plain
// components drawing the same ellipses and path. Counts the allocations of each.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "StubControllerGenerator.h"
#include "jucekelvoralib/src/widgets/displays/DistortionScreen.h"
#include "jucekelvoralib/src/widgets/xy/Joystick.h"
#include "jucekelvoralib/src/widgets/xy/VocalFilterComponentXY.h"

#include "basictools/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace
{
// The strip length and the events per iteration are equal but independent; changing one doesn't
// require changing the other.
constexpr int kJoystickFrames = 400;
constexpr int kDragEvents = 400;

const std::string& JoystickStripFolder()
{
    // Runs once per process and writes 400 files on the first call, which is why the benchmark
    // asks for the folder before its timed loop.
    static const std::string folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "vexo_xy_bench";
        std::filesystem::create_directories(path);
        juce::Image image(juce::Image::ARGB, 20, 20, true);
        image.clear(image.getBounds(), juce::Colours::white);
        // The image is encoded once in memory and the same bytes go to each file. The frames look
        // alike, so a change of frame alters the index but not the picture.
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream(image, png);
        // The frame number goes between the strip's name and its extension: stick_4001.png for
        // frame 1, stick_400400.png for frame 400. The widget is given stick_400.png.
        // replaceWithData overwrites files from an earlier run.
        for (int k = 1; k <= kJoystickFrames; ++k)
            juce::File((path / ("stick_400" + std::to_string(k) + ".png")).string()).replaceWithData(png.getData(),
                                                                                                     png.getDataSize());
        Kelvora::Resources::Instance()->AddNewResourcesPath(path.string() + "/");
        return path.string() + "/";
    }();
    return folder;
}

// The press point is fixed at (100, 100), the middle of the 200 x 200 controls dragged here. A
// pointer at (150, 80) is thus a drag of 50 px right and 20 px up, whatever event came before.
juce::MouseEvent XYPointer(juce::Component& component, float x, float y)
{
    const juce::Time now;
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, {100.0f, 100.0f}, now, 1, true);
}

// The unit names both counters, so "event" gives per_event and allocs/event. The first is an
// inverted rate, which reads as seconds per unit: 10 iterations of 400 events in 0.004 s give 1
// microsecond.
void ReportPerEvent(benchmark::State& state, const BenchSupport::AllocationScope& allocations, int perIteration,
                    const char* unit)
{
    const double events = static_cast<double>(state.iterations()) * perIteration;
    state.counters[std::string("per_") + unit] =
        benchmark::Counter(events, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters[std::string("allocs/") + unit] = static_cast<double>(allocations.Elapsed().mCount) / events;
}

// Positions of a sweep that crosses the whole strip, so the frame changes along the way.
float SweepX(int i)
{
    // The two hundreds cancel, leaving i % 200: x climbs from 0 to 199 a pixel at a time and
    // starts over at i = 200.
    return 100.0f + static_cast<float>(i % 200) - 100.0f;
}
float SweepY(int i)
{
    // Steps of 7 wrapped at 200: i = 28 gives 196 and i = 29 gives 3. As 7 and 200 share no
    // factor, 200 events visit each whole y once, and y jumps while x creeps.
    return 100.0f + static_cast<float>((i * 7) % 200) - 100.0f;
}

void BM_JoystickDrag(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    (void)JoystickStripFolder();
    BenchSupport::StubControllerGenerator generator;
    JuceKelvoraLib::Joystick joystick("Stick", &generator, {1u, 2u}, kJoystickFrames, false);
    joystick.SetImageStrip("image", "stick_400.png");
    joystick.setBounds(0, 0, 200, 200);
    // The drag needs an open gesture, so the press comes first, outside the count. The release
    // comes after the report for the same reason.
    joystick.mouseDown(XYPointer(joystick, 100, 100));
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        for (int i = 0; i < kDragEvents; ++i)
            joystick.mouseDrag(XYPointer(joystick, SweepX(i), SweepY(i)));
    ReportPerEvent(state, allocations, kDragEvents, "event");
    joystick.mouseUp(XYPointer(joystick, 100, 100));
    // Reads the resulting frame index so that the work of the drags has a visible use.
    benchmark::DoNotOptimize(joystick.GetCurrentImageIndex());
}
BENCHMARK(BM_JoystickDrag);

// Two writes from the drag offset and a repaint: what any XY control must do per event.
class PlainXY : public juce::Component
{
public:
    void mouseDrag(const juce::MouseEvent& event) override
    {
        // 250 px cover the full range from a start of 0.5, so 50 px right gives 0.7. The sweep's
        // offsets of -100 to 99 stay between 0.1 and about 0.9, and the clamp doesn't act here.
        mX.SetValue(std::clamp(0.5f + static_cast<float>(event.getDistanceFromDragStartX()) / 250.0f, 0.0f, 1.0f),
                    true);
        // Subtracted because y grows downwards: dragging 50 px down gives 0.3.
        mY.SetValue(std::clamp(0.5f - static_cast<float>(event.getDistanceFromDragStartY()) / 250.0f, 0.0f, 1.0f),
                    true);
        // The component isn't in a window, so this costs the request and no paint follows.
        repaint();
    }
    TestStubs::StubParameterController mX{1u};
    TestStubs::StubParameterController mY{2u};
};

// No press is sent, unlike for the joystick: mouseDrag takes its offsets from the press point
// carried in the event itself.
void BM_PlainXYDrag(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    PlainXY plain;
    plain.setBounds(0, 0, 200, 200);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        for (int i = 0; i < kDragEvents; ++i)
            plain.mouseDrag(XYPointer(plain, SweepX(i), SweepY(i)));
    ReportPerEvent(state, allocations, kDragEvents, "event");
    benchmark::DoNotOptimize(plain.mX.mValue);
}
BENCHMARK(BM_PlainXYDrag);

void BM_VocalPadPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::StubControllerGenerator generator;
    JuceKelvoraLib::VocalFilterComponentXY pad("Pad", {1u, 2u}, &generator);
    pad.setBounds(0, 0, 400, 200);
    pad.UpdateAfterChildrenLoading();
    pad.SetForegroundColour(juce::Colours::white);
    pad.InitCurrentXY();
    juce::Image canvas(juce::Image::ARGB, 400, 200, true);
    // One Graphics serves all passes, so creating it isn't measured, and each paint lands on top
    // of the last.
    juce::Graphics graphics(canvas);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        pad.PaintBackground(graphics);
    ReportPerEvent(state, allocations, 1, "paint");
}
BENCHMARK(BM_VocalPadPaint);

void BM_PlainEllipsesPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Image canvas(juce::Image::ARGB, 400, 200, true);
    juce::Graphics graphics(canvas);
    // The pad's figures at X = Y = 0.6: the ring, its disc and the dot.
    const float d = 24.0f;
    // The dot's top left is placed in the room left after its own size: 376 * 0.6 = 225.6 across
    // and 176 * 0.6 = 105.6 down. At 1.0 the dot would touch the far edges without leaving the
    // canvas.
    const float ox = (400.0f - d) * 0.6f;
    const float oy = (200.0f - d) * 0.6f;
    // The distance from the canvas centre to the dot's centre at (237.6, 117.6), about 41.5, so
    // the ring passes through the middle of the dot.
    const float radius = juce::Point<float>(200.0f, 100.0f).getDistanceFrom({ox + d / 2.0f, oy + d / 2.0f});
    const juce::Rectangle<float> ring(200.0f - radius, 100.0f - radius, 2.0f * radius, 2.0f * radius);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        graphics.setColour(juce::Colours::white);
        graphics.drawEllipse(ring, 4.0f);
        // The cast picks the overload that takes alpha from 0 to 255, not the float one from 0 to
        // 1. 0x33 is 20 % and 0xcc below is 80 %.
        graphics.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(0x33)));
        graphics.fillEllipse(ring);
        graphics.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(0xcc)));
        graphics.fillEllipse(ox, oy, d, d);
    }
    ReportPerEvent(state, allocations, 1, "paint");
}
BENCHMARK(BM_PlainEllipsesPaint);

void BM_DistortionScreenPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::StubControllerGenerator generator;
    JuceKelvoraLib::DistortionScreen screen("Drive", &generator, 1u);
    screen.setBounds(0, 0, 400, 200);
    screen.SetForegroundColour(juce::Colours::white);
    screen.SetBgColour(juce::Colours::black);
    juce::Image canvas(juce::Image::ARGB, 400, 200, true);
    juce::Graphics graphics(canvas);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        screen.PaintBackground(graphics);
    ReportPerEvent(state, allocations, 1, "paint");
}
BENCHMARK(BM_DistortionScreenPaint);

void BM_PlainCurvePaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Image canvas(juce::Image::ARGB, 400, 200, true);
    juce::Graphics graphics(canvas);
    juce::Path curve;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        graphics.setColour(juce::Colours::black);
        // Four rectangles leave a cross 3 px wide through the centre, from 198.5 to 201.5 across
        // and 98.5 to 101.5 down. Those pixels keep what the canvas already held.
        graphics.fillRect(0.0f, 0.0f, 198.5f, 98.5f);
        graphics.fillRect(201.5f, 0.0f, 198.5f, 98.5f);
        graphics.fillRect(201.5f, 101.5f, 198.5f, 98.5f);
        graphics.fillRect(0.0f, 101.5f, 198.5f, 98.5f);
        // Without this the path would gain 400 points per pass. Clearing keeps the storage, so
        // later passes refill it without growing it.
        curve.clear();
        for (int i = 0; i < 400; ++i)
        {
            const float x = static_cast<float>(i);
            // Runs from the lower left to the upper right: tanh(1) puts x = 0 at about 176.5, x =
            // 200 gives 101.5, and x = 399 ends near 26.7.
            const float y = (std::tanh((1.0f - x / 200.0f)) + 1.0f) * 98.5f + 3.0f;
            if (i == 0)
                curve.startNewSubPath(x, y);
            else
                curve.lineTo(x, y);
        }
        graphics.setColour(juce::Colours::white);
        graphics.strokePath(curve, juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered,
                                                        juce::PathStrokeType::butt));
    }
    ReportPerEvent(state, allocations, 1, "paint");
}
BENCHMARK(BM_PlainCurvePaint);
} // namespace

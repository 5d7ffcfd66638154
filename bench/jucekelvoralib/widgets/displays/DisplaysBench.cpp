// The parameter displays against plain JUCE: one update step plus the paint of an 85 x 12
// horizontal level meter against a juce::Component filling the same bar from a float, and
// the parameter text's refresh for a discrete parameter against juce::Label::setText with the
// same item text; heap allocations counted per update, per paint and per refresh. Then 64
// drawn meters ticking at a steady level against 64 components with one timer that compare
// the level by hand, and one drawn meter's paint against the same fills by hand. Then the
// feedback tracer's update against a ring copied into a path, and the paints of the harmonic
// bars and of the waveform preview against the same fills and strokes by hand.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"
#include "MeasurePaints.h"
#include "tests/jucekelvoralib/widgets/DisplayController.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/displays/FeedbackTracer.h"
#include "jucekelvoralib/src/widgets/curves/Histogram.h"
#include "jucekelvoralib/src/widgets/displays/ParamTextDisplay.h"
#include "jucekelvoralib/src/widgets/meters/VuMeter.h"
#include "jucekelvoralib/src/widgets/meters/VuMeterViews.h"
#include "jucekelvoralib/src/widgets/displays/WaveformDisplay.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::ParamTextDisplay;
using JuceKelvoraLib::VuMeter;
using DisplayTest::DisplayController;
using DisplayTest::SDisplayParam;

// Repeated as w and h in the meter's XML below; change both together.
constexpr int kMeterW = 85;
constexpr int kMeterH = 12;
const juce::Colour kBar(0xFF4FC3F7u);

// Parameter 1 is a level, parameter 2 the four waveforms.
class DisplayBenchBuilder : public UI::UIBuilder
{
public:
    // The shared block must point back at this builder, since the factories called by Build
    // receive the block and not the builder. The lookup gives 2 for "Waveform" and 1 for any other
    // name, and leaves its bool argument untouched.
    DisplayBenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        mShared.mBuilder = this;
        mShared.mGetParamId = [](const std::string&, const std::string& name, bool&) {
            return name == "Waveform" ? 2u : 1u;
        };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // An id missing from the map would get a default entry inserted by operator[]. References
        // to map entries stay valid when others are added.
        return new DisplayController(id, mParams[id]);
    }
    // Does nothing, so a controller keeps the id it was created with.
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    UI::SShared& Shared() { return mShared; }

    // The benchmarks write straight into these entries to set what a widget finds at its next
    // update. The second one lists its item texts, the first has none.
    std::map<uint32_t, SDisplayParam> mParams{
        {1, {"Meter", {}, 0.0f, "", {}, false, {}}},
        {2, {"Waveform", {"Saw", "Square", "Triangle", "Additive"}, 0.0f, "", {}, false, {}}}};
};

// JUCE is declared before the builder so that it is running when the builder is constructed.
struct SDisplayGui
{
    juce::ScopedJuceInitialiser_GUI mJuce;
    DisplayBenchBuilder mBuilder;
};

// Kept to the end of the process, as JUCE's runtime must outlive every static.
SDisplayGui& DisplayGui()
{
    // Created on the first call, which also starts JUCE; benchmarks that use plain components call
    // DisplayGui() just for that. The one builder is shared by the whole run, so a parameter
    // changed in one benchmark stays changed for the next unless it is put back.
    static SDisplayGui* const gui = new SDisplayGui;
    return *gui;
}

// Makes a widget from an XML snippet: parse, create, apply the attributes, set the bounds, then
// finish loading. The text is taken by value because parse<0> gets a writable pointer into it.
// Text and document end with this call, so a widget must not hold on to its node. The bounds
// passed in are applied after the attributes.
template <class T, class Factory>
std::unique_ptr<T> Build(std::string text, Factory factory, int width, int height)
{
    XmlTools::Document document;
    document.parse<0>(text.data());
    std::unique_ptr<T> widget(factory(document.first_node(), "D", DisplayGui().mBuilder.Shared()));
    UI::SmartComponent::GetSmartComponentAttribute(document.first_node(), *widget, DisplayGui().mBuilder.Shared());
    widget->setBounds(0, 0, width, height);
    widget->UpdateAfterChildrenLoading();
    return widget;
}

// Amplitudes that keep the bar and the peak moving.
const float kAmplitudes[] = {1.0f, 0.3f, 0.05f, 0.6f, 0.01f, 0.2f, 0.0f, 0.8f};

void BM_VuMeterUpdateAndPaint(benchmark::State& state)
{
    auto meter = Build<VuMeter>(R"(<vumeter param="Meter" x="0" y="0" w="85" h="12" horizontal="1"
                                    go-back-to-zero="0" show-peak="1" bg-color="FF4FC3F7"/>)",
                                &VuMeter::Create, kMeterW, kMeterH);
    // With its own timer stopped, the meter moves just when the loop below tells it to.
    meter->stopTimer();
    SDisplayParam& level = DisplayGui().mBuilder.mParams[1];
    // The software image type keeps the pixels in ordinary memory on every platform, so the meter
    // and the plain bar go through the same renderer.
    juce::Image image(juce::Image::ARGB, kMeterW, kMeterH, true, juce::SoftwareImageType());
    uint64_t updateAllocations = 0;
    uint64_t paintAllocations = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        level.mValue = kAmplitudes[next++ % std::size(kAmplitudes)];
        {
            // The block ends the first count before the Graphics is created. That construction is
            // timed but falls in neither allocation count.
            const BenchSupport::AllocationScope scope;
            meter->OnParamValueChanged(1);
            updateAllocations += scope.Elapsed().mCount;
        }
        juce::Graphics g(image);
        const BenchSupport::AllocationScope scope;
        meter->PaintBackground(g);
        paintAllocations += scope.Elapsed().mCount;
    }
    // kAvgIterations divides the total by the iterations: 3,000 allocations over 1,000 iterations
    // show as 3.
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(updateAllocations), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(paintAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VuMeterUpdateAndPaint);

// The same bar from a float by hand.
class PlainBar : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        g.setColour(kBar);
        // The width is cut to whole pixels: a level of 0.5 on 85 px fills 42.
        g.fillRect(0, 0, static_cast<int>(mLevel * static_cast<float>(getWidth())), getHeight());
    }
    float mLevel = 0.0f;
};

void BM_PlainComponentBar(benchmark::State& state)
{
    DisplayGui();
    PlainBar bar;
    bar.setBounds(0, 0, kMeterW, kMeterH);
    juce::Image image(juce::Image::ARGB, kMeterW, kMeterH, true, juce::SoftwareImageType());
    uint64_t paintAllocations = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        // The amplitude goes through the meter's own conversion, so the bar follows the same
        // sequence of levels. The conversion is timed but is outside the allocation count.
        bar.mLevel = VuMeter::LevelOfAmplitude(kAmplitudes[next++ % std::size(kAmplitudes)]);
        juce::Graphics g(image);
        const BenchSupport::AllocationScope scope;
        bar.paint(g);
        paintAllocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(paintAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainComponentBar);

void BM_ParamTextUpdateText(benchmark::State& state)
{
    auto text = Build<ParamTextDisplay>(R"(<paramtext param="Waveform" x="0" y="0" w="56" h="56"/>)",
                                        &ParamTextDisplay::Create, 56, 56);
    SDisplayParam& waveform = DisplayGui().mBuilder.mParams[2];
    uint64_t allocations = 0;
    int item = 0;
    for (auto _ : state)
    {
        // Four items sit at 0, 1/3, 2/3 and 1 on the 0 to 1 scale. The item advances on every
        // pass, so the text to show differs from the one before.
        waveform.mValue = static_cast<float>(item) / 3.0f;
        item = (item + 1) % 4;
        const BenchSupport::AllocationScope scope;
        text->UpdateText();
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParamTextUpdateText);

void BM_JuceLabelSetText(benchmark::State& state)
{
    DisplayGui();
    juce::Label label;
    label.setBounds(0, 0, 56, 56);
    const std::vector<std::string> items = {"Saw", "Square", "Triangle", "Additive"};
    uint64_t allocations = 0;
    size_t item = 0;
    for (auto _ : state)
    {
        // A reference, so picking the name allocates nothing; the count below covers the
        // conversion to juce::String together with setText.
        const std::string& name = items[item];
        item = (item + 1) % items.size();
        const BenchSupport::AllocationScope scope;
        label.setText(juce::String::fromUTF8(name.data(), static_cast<int>(name.size())), juce::dontSendNotification);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JuceLabelSetText);

// The size is repeated in kSoftMeter's XML. The edges in BM_PlainComponentSegmentsPaint are also
// written for a height of 100.
constexpr int kSoftW = 20;
constexpr int kSoftH = 100;
constexpr int kMeterCount = 64;
const char* const kSoftMeter = R"(<softvumeter param="Meter" x="0" y="0" w="20" h="100" release-time="400"
    peak-hold-time="1000" peak-cursor-size="2" backlight="0.5" fg-color="FF4FC3F7" bg-color="FF101318">
    <optionnalcolor threshold="-12" color="FF80E080"/><optionnalcolor threshold="-6" color="FFFFB300"/>
    <optionnalcolor threshold="-3" color="FFFF6000"/></softvumeter>)";

// Every meter hears the same steady level, then ticks.
void BM_SoftVuMeterSteadyTicks(benchmark::State& state)
{
    std::vector<std::unique_ptr<JuceKelvoraLib::SoftVuMeter>> meters;
    for (int k = 0; k < kMeterCount; ++k)
        meters.push_back(Build<JuceKelvoraLib::SoftVuMeter>(kSoftMeter, &JuceKelvoraLib::SoftVuMeter::Create, kSoftW,
                                                            kSoftH));
    DisplayGui().mBuilder.mParams[1].mValue = 0.5f;
    for (auto& meter : meters)
    {
        // The level is announced once and 40 ticks follow, so that the meters can settle before
        // the measured part begins.
        meter->OnParamValueChanged(1);
        for (int tick = 0; tick < 40; ++tick)
            meter->timerCallback();
    }
    // Repaints asked for while settling are already in the meters' totals, so the sum is taken
    // here and subtracted at the end.
    long before = 0;
    for (auto& meter : meters)
        before += meter->GetRepaintRequests();
    for (auto _ : state)
        for (auto& meter : meters)
        {
            meter->OnParamValueChanged(1);
            meter->timerCallback();
        }
    long after = 0;
    for (auto& meter : meters)
        after += meter->GetRepaintRequests();
    state.SetItemsProcessed(state.iterations() * kMeterCount);
    // Averaged over meters and iterations: 1 would mean each meter asked for one repaint per tick,
    // 0 that the steady level caused none.
    state.counters["repaints_per_tick"] = benchmark::Counter(
        static_cast<double>(after - before) / static_cast<double>(kMeterCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoftVuMeterSteadyTicks);

// The same level compared by hand in one timer for all.
class PlainMeter : public juce::Component
{
public:
    float mLevel = 0.0f;
    int mRepaints = 0;
};

class PlainMeterTimer : public juce::Timer
{
public:
    void timerCallback() override
    {
        for (auto& meter : mMeters)
        {
            const float level = JuceKelvoraLib::VuMeter::LevelOfAmplitude(mAmplitude);
            // Compares whole pixel rows, not floats: levels of 0.501 and 0.509 both land on row 50
            // of 100 and cause no repaint. A skipped change isn't stored, so small moves add up
            // against the last level drawn.
            if (static_cast<int>(level * kSoftH) != static_cast<int>(meter->mLevel * kSoftH))
            {
                meter->mLevel = level;
                ++meter->mRepaints;
                meter->repaint();
            }
        }
    }
    std::vector<std::unique_ptr<PlainMeter>> mMeters;
    float mAmplitude = 0.5f;
};

void BM_PlainComponentsSteadyTicks(benchmark::State& state)
{
    DisplayGui();
    PlainMeterTimer timer;
    for (int k = 0; k < kMeterCount; ++k)
    {
        timer.mMeters.push_back(std::make_unique<PlainMeter>());
        timer.mMeters.back()->setBounds(0, 0, kSoftW, kSoftH);
    }
    // Brings the meters to the level before the count, so the timed callbacks find equal rows and
    // measure the comparison alone.
    timer.timerCallback();
    int before = 0;
    for (auto& meter : timer.mMeters)
        before += meter->mRepaints;
    for (auto _ : state)
        timer.timerCallback();
    int after = 0;
    for (auto& meter : timer.mMeters)
        after += meter->mRepaints;
    state.SetItemsProcessed(state.iterations() * kMeterCount);
    state.counters["repaints_per_tick"] = benchmark::Counter(
        static_cast<double>(after - before) / static_cast<double>(kMeterCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainComponentsSteadyTicks);

void BM_SoftVuMeterPaint(benchmark::State& state)
{
    auto meter = Build<JuceKelvoraLib::SoftVuMeter>(kSoftMeter, &JuceKelvoraLib::SoftVuMeter::Create, kSoftW, kSoftH);
    DisplayGui().mBuilder.mParams[1].mValue = 0.9f;
    meter->OnParamValueChanged(1);
    // One tick after the new value, then the timer is stopped, so that the measured paints show
    // one unchanging state.
    meter->timerCallback();
    meter->stopTimer();
    juce::Image image(juce::Image::ARGB, kSoftW, kSoftH, true, juce::SoftwareImageType());
    {
        // Painted once before counting, so that anything set up on a first paint isn't averaged
        // into the result.
        juce::Graphics first(image);
        meter->PaintBackground(first);
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        juce::Graphics g(image);
        const BenchSupport::AllocationScope scope;
        meter->PaintBackground(g);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoftVuMeterPaint);

// The track, four segments with a gradient across each, by hand.
void BM_PlainComponentSegmentsPaint(benchmark::State& state)
{
    DisplayGui();
    juce::Image image(juce::Image::ARGB, kSoftW, kSoftH, true, juce::SoftwareImageType());
    const juce::Colour colours[] = {juce::Colour(0xFF4FC3F7u), juce::Colour(0xFF80E080u), juce::Colour(0xFFFFB300u),
                                    juce::Colour(0xFFFF6000u)};
    // Five edges bound four segments from the bottom up: segment k spans edges[k + 1] to edges[k],
    // less one row for the gap. Segment 0 starts at y 30 with height 69, and row 99 keeps the
    // track colour; segment 3 starts at y 10 with height 4.
    const int edges[] = {100, 30, 22, 15, 10};
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        juce::Graphics g(image);
        const BenchSupport::AllocationScope scope;
        g.setColour(juce::Colour(0xFF101318u));
        g.fillRect(0, 0, kSoftW, kSoftH);
        for (int k = 0; k < 4; ++k)
        {
            // The same colour at both ends and a brighter one at the middle make a highlight down
            // the centre of the 20 px width. The gradient is rebuilt for each segment, so its
            // allocations are counted in every paint.
            juce::ColourGradient gradient(colours[k], 0.0f, 0.0f, colours[k], static_cast<float>(kSoftW), 0.0f, false);
            gradient.addColour(0.5, colours[k].brighter());
            g.setGradientFill(gradient);
            g.fillRect(0, edges[k + 1], kSoftW, edges[k] - edges[k + 1] - 1);
        }
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainComponentSegmentsPaint);

// ---- The feedback tracer: 1,024 floats per update (50 updates a second) into a history of
// 48,000, against a hand-written ring of 48,000 floats copied into a path of one point per
// pixel.
constexpr size_t kTraceHistory = 48000;
constexpr size_t kTraceBlock = 1024;
constexpr int kTraceW = 400;
constexpr int kTraceH = 100;

// A slow sine with a little ripple: merges along slopes, not a flat line.
std::vector<float> TraceSignal(size_t block)
{
    std::vector<float> samples(kTraceBlock);
    for (size_t i = 0; i < kTraceBlock; ++i)
    {
        // n runs on across blocks, so block 1 starts at sample 1,024, where block 0 stopped, and
        // the joined signal has no step. The values stay between 0.08 and 0.92, within the 0 to 1
        // that the drawing expects.
        const double n = static_cast<double>(block * kTraceBlock + i);
        samples[i] = static_cast<float>(0.5 + 0.4 * std::sin(n * 0.0013) + 0.02 * std::sin(n * 0.05));
    }
    return samples;
}

void BM_FeedbackTracerUpdate(benchmark::State& state)
{
    DisplayGui();
    SDisplayParam& param = DisplayGui().mBuilder.mParams[1];
    // Set before the tracer is built, so the parameter already counts as data when the widget is
    // created. The entry is shared with the meters, so the flag and the bytes are reset at the
    // end.
    param.mIsData = true;
    auto tracer = Build<JuceKelvoraLib::FeedbackTracer>(
        R"(<feedbacktracer param="Meter" x="0" y="0" w="400" h="100" feedback-history-size="48000"/>)",
        &JuceKelvoraLib::FeedbackTracer::Create, kTraceW, kTraceH);
    // The sines are computed ahead, outside the timing. The 64 blocks hold 65,536 samples, more
    // than the history of 48,000, so the history doesn't contain the same block twice.
    std::vector<std::vector<float>> blocks;
    for (size_t b = 0; b < 64; ++b)
        blocks.push_back(TraceSignal(b));
    size_t next = 0;
    for (auto _ : state)
    {
        const std::vector<float>& block = blocks[next++ % blocks.size()];
        // The samples travel as raw bytes, 4,096 for a block of 1,024 floats. After the first pass
        // the size stays the same and the buffer isn't reallocated.
        param.mBytes.resize(block.size() * sizeof(float));
        std::memcpy(param.mBytes.data(), block.data(), param.mBytes.size());
        tracer->OnParamValueChanged(1);
    }
    state.counters["trace_points"] = static_cast<double>(tracer->GetTrace().size());
    state.counters["samples"] = static_cast<double>(tracer->GetSampleCount());
    param.mIsData = false;
    param.mBytes.clear();
}
BENCHMARK(BM_FeedbackTracerUpdate);

void BM_HandRingIntoPath(benchmark::State& state)
{
    std::vector<std::vector<float>> blocks;
    for (size_t b = 0; b < 64; ++b)
        blocks.push_back(TraceSignal(b));
    // Starts as silence and is full after 47 blocks, as 46 of them hold just 47,104 samples.
    std::vector<float> ring(kTraceHistory, 0.0f);
    size_t write = 0;
    juce::Path path;
    size_t next = 0;
    for (auto _ : state)
    {
        for (const float sample : blocks[next++ % blocks.size()])
        {
            ring[write] = sample;
            // After the block is written, this index points at the oldest sample, since it is the
            // next to be overwritten. The path below starts from there.
            write = (write + 1) % kTraceHistory;
        }
        path.clear();
        for (int x = 0; x < kTraceW; ++x)
        {
            // One sample in 120 is read: x = 0 takes the oldest and x = 399 the one 47,880 places
            // later. Multiplying before dividing keeps the positions even for widths that don't
            // divide the history.
            const size_t index = (write + static_cast<size_t>(x) * kTraceHistory / kTraceW) % kTraceHistory;
            const float y = (1.0f - ring[index]) * static_cast<float>(kTraceH);
            if (x == 0)
                path.startNewSubPath(0.0f, y);
            else
                path.lineTo(static_cast<float>(x), y);
        }
        // Consumes the path, so that building it can't be dropped as unused work.
        benchmark::DoNotOptimize(path.getBounds());
    }
    state.counters["trace_points"] = static_cast<double>(kTraceW);
}
BENCHMARK(BM_HandRingIntoPath);

// ---- The histogram of 64 bars and the waveform preview at W 400: one paint against a plain
// component filling the same rectangles or stroking the same path.
constexpr int kBarsW = 400;
constexpr int kBarsH = 100;
constexpr int kBarsCount = 64;

std::string HistogramXml()
{
    // The bar count and the size are written out here and must match kBarsCount, kBarsW and
    // kBarsH. All 64 bars name the same parameter, so a single value drives the whole histogram.
    std::string xml = R"(<histogram x="0" y="0" w="400" h="100" bars-count="64" fg-color="FF4FC3F7">)";
    for (int i = 0; i < kBarsCount; ++i)
        xml += R"(<multiple_params param="Meter"/>)";
    return xml + "</histogram>";
}

// The first paint is left out: it sizes what later paints reuse.
template <class Paint>
void CountPaints(benchmark::State& state, int width, int height, const Paint& paint)
{
    juce::Image warmUp(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g(warmUp);
        paint(g);
    }
    // By now storage held outside the paint call, such as the path captured in
    // BM_PlainWavePathPaint, has reached its full size.
    BenchSupport::MeasurePaints(state, width, height, paint);
}

void BM_HistogramPaint(benchmark::State& state)
{
    DisplayGui();
    // Set before the histogram is built and put back to 0 afterwards, because later benchmarks use
    // the same parameter entry.
    DisplayGui().mBuilder.mParams[1].mValue = 0.6f;
    auto histogram = Build<JuceKelvoraLib::Histogram>(HistogramXml(), &JuceKelvoraLib::Histogram::Create, kBarsW, kBarsH);
    histogram->OnParamValueChanged(1);
    CountPaints(state, kBarsW, kBarsH, [&](juce::Graphics& g) { histogram->PaintBackground(g); });
    DisplayGui().mBuilder.mParams[1].mValue = 0.0f;
}
BENCHMARK(BM_HistogramPaint);

void BM_PlainBarsPaint(benchmark::State& state)
{
    DisplayGui();
    // A slot is 6.25 px wide, so a bar gets 4 px after 2 px of spacing and the cut to whole
    // pixels.
    const float slot = static_cast<float>(kBarsW) / kBarsCount;
    const int barWidth = static_cast<int>(slot - 2.0f);
    CountPaints(state, kBarsW, kBarsH, [&](juce::Graphics& g) {
        for (int i = 0; i < kBarsCount; ++i)
        {
            // The slot's start is rounded and moved 1 px in: bar 1 starts at 7 and bar 2 at 14,
            // since 12.5 rounds up to 13. Rounding from i each time keeps errors from adding up;
            // bar 63 starts at 395 and ends inside the 400 px.
            const int x = static_cast<int>(std::lround(static_cast<float>(i) * slot)) + 1;
            g.setColour(kBar.withAlpha(static_cast<juce::uint8>(25)));
            g.fillRect(x, 0, barWidth, kBarsH);
            g.setColour(kBar);
            // 60 rows up from the bottom of 100, the height for the value of 0.6 given to the
            // histogram. The faint full-height bar behind it has an alpha of 25 out of 255, about
            // 10 %.
            g.fillRect(x, 40, barWidth, 60);
        }
        // Drawn in the bars' opaque colour, which the last pass of the loop left set.
        g.fillRect(0, kBarsH - 1, kBarsW, 1);
    });
}
BENCHMARK(BM_PlainBarsPaint);

void BM_WaveformDisplayPaint(benchmark::State& state)
{
    DisplayGui();
    auto display = Build<JuceKelvoraLib::WaveformDisplay>(
        R"(<waveformdisplay x="0" y="0" w="400" h="100"><multiple_params param="Waveform" title="WaveForm"/></waveformdisplay>)",
        &JuceKelvoraLib::WaveformDisplay::Create, kBarsW, kBarsH);
    CountPaints(state, kBarsW, kBarsH, [&](juce::Graphics& g) { display->PaintBackground(g); });
}
BENCHMARK(BM_WaveformDisplayPaint);

void BM_PlainWavePathPaint(benchmark::State& state)
{
    DisplayGui();
    // Lives outside the lambda, so its storage carries over from one paint to the next.
    juce::Path path;
    CountPaints(state, kBarsW, kBarsH, [&](juce::Graphics& g) {
        g.setColour(juce::Colours::black);
        g.fillRect(0, kBarsH / 2, kBarsW, 1);
        g.fillRect(kBarsW / 2, 0, 1, kBarsH);
        path.clear();
        // Starts at the bottom, 100 px left of the canvas, so the fill's lower left corner lies
        // out of view.
        path.startNewSubPath(-100.0f, kBarsH);
        const float half = (kBarsH - 10) * 0.5f;
        for (int i = 0; i < kBarsW; ++i)
        {
            // One full sine period over the width. With half = 45 the sine maps to y from 5 to 95,
            // which leaves a 5 px margin at top and bottom; i = 0 gives 50. Truncation keeps the
            // points on whole pixels.
            const float s = std::sin(6.2831853f * static_cast<float>(i) / kBarsW);
            path.lineTo(static_cast<float>(i), std::trunc(s * half + half) + 5.0f);
        }
        g.setColour(juce::Colour(0xFF7F0000u));
        g.strokePath(path, juce::PathStrokeType(6.0f));
        // Added after the stroke, so the outline doesn't show the drop to the lower right corner.
        // The fill needs that corner to close along the bottom edge. Its alpha of 0x26 is about 15
        // %.
        path.lineTo(kBarsW, kBarsH);
        g.setColour(juce::Colour(0x267F0000u));
        g.fillPath(path);
    });
}
BENCHMARK(BM_PlainWavePathPaint);
} // namespace

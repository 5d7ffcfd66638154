// One paint of the spread visualiser at 300 x 100 against a plain JUCE component that paints
// the same bars, segments, dots and labels by hand; their time ratio is the figure to compare.

#include "src/widgets/SpreadVisualizer.h"

#include "ProductWidgetParams.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr int kWidth = 300;
constexpr int kHeight = 100;
const float kValues[3] = {0.5f, 0.0f, 1.0f}; // osc, LFO, filter

// The same drawing with the toolkit alone.
class PlainSpread : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        // Integer halving keeps the centre on a whole pixel: 300 gives 150, and so would 301.
        const float c = static_cast<float>(getWidth() / 2);
        // Each top is a truncated centre line less half the 0.08 h bar height. At h = 100 the
        // centres are 33, 62 and 92, so the tops are 29, 58 and 88.
        const float rows[3] = {std::trunc(h / 3.0f) - 0.04f * h, std::trunc(0.62666667f * h) - 0.04f * h,
                               std::trunc(0.92f * h) - 0.04f * h};
        // Rows run osc, filter, LFO while kValues follows the parameter ids, so the last two swap:
        // 0.5, 1.0, 0.0.
        const float values[3] = {kValues[0], kValues[2], kValues[1]};
        g.setColour(juce::Colour(0xff2f2e2du));
        for (float top : rows)
            g.fillRoundedRectangle(c - 0.4f * w, top, 0.8f * w, 0.08f * h, 0.04f * h);
        for (int row = 0; row < 3; ++row)
        {
            // Maps 0..1 to an offset of -w/3..w/3 from the centre. At w = 300, 0.5 gives 0 and
            // both dots land on 150; 1.0 gives 100, so left is 50 and right 250; 0.0 gives -100
            // and the two trade places, hence the absolute value below.
            const float u = (2.0f * values[row] - 1.0f) * (w / 3.0f);
            const float left = std::trunc(c - u);
            const float right = std::trunc(c + u);
            const float extent = std::abs(left - right);
            g.setColour(juce::Colour(0x3f6ce8fdu));
            g.fillRect(c - 0.5f * extent, rows[row], extent, 0.08f * h);
            // The opaque dots go on after the translucent segment, so they cover its ends.
            g.setColour(juce::Colour(0xff6ce8fdu));
            g.fillEllipse(right - 0.04f * h, rows[row], 0.08f * h, 0.08f * h);
            g.fillEllipse(left - 0.04f * h, rows[row], 0.08f * h, 0.08f * h);
        }
        g.setColour(juce::Colour(0xe6ffffffu));
        g.setFont(mFont);
        const int tops[3] = {15, 45, 74};
        const char* const labels[3] = {"OSC", "FILTER", "LFO"};
        for (int row = 0; row < 3; ++row)
            g.drawFittedText(labels[row], 0, tops[row], getWidth(), 8, juce::Justification::centred, 1, 0.0f);
    }
    // Set by the benchmark before its loop, so that building the font is not timed.
    juce::Font mFont;
};

struct Fixture
{
    Fixture() : mImage(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType()) {}
    ~Fixture()
    {
        JuceKelvoraLib::KFont::DeleteInstance();
        JuceKelvoraLib::KColour::DeleteInstance();
    }
    // Declared ahead of the image, so JUCE starts before it and shuts down after it. The
    // destructor body runs before either member goes, while JUCE is still up.
    juce::ScopedJuceInitialiser_GUI mJuce;
    juce::Image mImage;
};

void BM_SpreadVisualizerPaint(benchmark::State& state)
{
    Fixture fixture;
    ProductWidgetTest::Generator generator;
    for (uint32_t id = 0; id < 3; ++id)
        generator.mParams[id].mValue = kValues[id];
    JuceKelvoraLib::ParamAttributesWithExpectedNames attributes;
    attributes.mExpectedNames = Vexo::SpreadVisualizer::RoleNames();
    attributes.mParamNames = {"OscSpread", "LFOSpread", "FilterSpread"};
    attributes.mParamIds = {0, 1, 2};
    Vexo::SpreadVisualizer view("spread", &generator, attributes);
    view.SetFontSize(7.0f);
    view.setSize(kWidth, kHeight);
    for (auto _ : state)
    {
        // The context is made anew for each paint in both benchmarks, so its cost is in both
        // times.
        juce::Graphics g(fixture.mImage);
        view.paintEntireComponent(g, false);
    }
}

void BM_PlainComponentPaint(benchmark::State& state)
{
    Fixture fixture;
    PlainSpread plain;
    plain.mFont = juce::Font().withPointHeight(7.0f);
    plain.setSize(kWidth, kHeight);
    for (auto _ : state)
    {
        juce::Graphics g(fixture.mImage);
        plain.paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_SpreadVisualizerPaint);
BENCHMARK(BM_PlainComponentPaint);
} // namespace

// One paint of the shadow wrapper at 100 x 100 around an 80 x 80 child against a plain
// component drawing the same drop shadow; of the glow wrapper against a plain path stroked in
// the glow's widths; and of the custom shaped component against a plain component filling the
// same path under the same clip. Compare the pairs' times within one run.

#include "jucekelvoralib/src/widgets/panels/CustomShapedComponent.h"
#include "jucekelvoralib/src/widgets/effects/Glower.h"
#include "jucekelvoralib/src/widgets/effects/Shadower.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using JuceKelvoraLib::CustomShapedComponent;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

constexpr int kDecorationSide = 100;

struct DecorationCanvas
{
    juce::ScopedJuceInitialiser_GUI mJuce;
    juce::Image mImage{juce::Image::ARGB, kDecorationSide, kDecorationSide, true, juce::SoftwareImageType()};

    void Paint(juce::Component& component)
    {
        juce::Graphics graphics(mImage);
        component.paintEntireComponent(graphics, false);
    }
};

// Kept to the end of the process, so JUCE's runtime outlives every component.
DecorationCanvas& TheDecorationCanvas()
{
    static DecorationCanvas* const canvas = new DecorationCanvas;
    return *canvas;
}

// Paints the component once per iteration.
void PaintDecorationEach(benchmark::State& state, juce::Component& component)
{
    DecorationCanvas& canvas = TheDecorationCanvas();
    component.setSize(kDecorationSide, kDecorationSide);
    for (auto _ : state)
        canvas.Paint(component);
}

// The wrapper's child, placed as a layout would.
template <class Wrapper>
void AddDecoratedChild(Wrapper& wrapper, int inset)
{
    wrapper.setSize(kDecorationSide, kDecorationSide);
    auto* child = new SmartComponent("C");
    child->setBounds(inset, inset, kDecorationSide - 2 * inset, kDecorationSide - 2 * inset);
    wrapper.addAndMakeVisible(child);
    wrapper.AddChildWithRelativeBounds(child);
    wrapper.UpdateAfterChildrenLoading();
}

void BM_ShadowerPaint(benchmark::State& state)
{
    DecorationCanvas& canvas = TheDecorationCanvas();
    JuceKelvoraLib::Shadower shadower("W", 4.0f, 2.0f, 2.0f, 0.4f);
    AddDecoratedChild(shadower, 10);
    for (auto _ : state)
        canvas.Paint(shadower);
}
BENCHMARK(BM_ShadowerPaint);

class PlainShadow : public juce::Component
{
public:
    void paint(juce::Graphics& graphics) override
    {
        juce::DropShadow(juce::Colours::black.withAlpha(static_cast<juce::uint8>(102)), 4, {2, 2})
            .drawForRectangle(graphics, {10, 10, 80, 80});
    }
};

void BM_PlainDropShadowPaint(benchmark::State& state)
{
    PlainShadow plain;
    PaintDecorationEach(state, plain);
}
BENCHMARK(BM_PlainDropShadowPaint);

void BM_GlowerPaint(benchmark::State& state)
{
    DecorationCanvas& canvas = TheDecorationCanvas();
    JuceKelvoraLib::Glower glower("W", 6.0f, juce::Colour(0xFF00FF00));
    AddDecoratedChild(glower, 20);
    for (auto _ : state)
        canvas.Paint(glower);
}
BENCHMARK(BM_GlowerPaint);

class PlainStrokes : public juce::Component
{
public:
    void paint(juce::Graphics& graphics) override
    {
        juce::Path path;
        path.addRectangle(20.0f, 20.0f, 60.0f, 60.0f);
        for (float width : {6.0f, 3.9f, 1.0f})
        {
            graphics.setColour(juce::Colour(0x2000FF00));
            graphics.strokePath(path, juce::PathStrokeType(width));
        }
    }
};

void BM_PlainPathThreeStrokesPaint(benchmark::State& state)
{
    PlainStrokes plain;
    PaintDecorationEach(state, plain);
}
BENCHMARK(BM_PlainPathThreeStrokesPaint);

void BM_CustomShapedPaint(benchmark::State& state)
{
    DecorationCanvas& canvas = TheDecorationCanvas();
    CustomShapedComponent shape("S", {{0, 0}, {100, 0}, {50, 100}});
    shape.setSize(kDecorationSide, kDecorationSide);
    shape.SetBgColour(juce::Colours::red);
    shape.SetRoundedCornersSize(8.0f);
    shape.UpdateAfterChildrenLoading();
    for (auto _ : state)
        canvas.Paint(shape);
}
BENCHMARK(BM_CustomShapedPaint);

class PlainClippedFill : public juce::Component
{
public:
    PlainClippedFill()
    {
        juce::Path triangle;
        triangle.addTriangle(0, 0, 100, 0, 50, 100);
        mShape = triangle.createPathWithRoundedCorners(8.0f);
    }
    void paint(juce::Graphics& graphics) override
    {
        graphics.reduceClipRegion(mShape);
        graphics.setColour(juce::Colours::red);
        graphics.fillRect(getLocalBounds());
    }

private:
    juce::Path mShape;
};

void BM_PlainClippedFillPaint(benchmark::State& state)
{
    PlainClippedFill plain;
    PaintDecorationEach(state, plain);
}
BENCHMARK(BM_PlainClippedFillPaint);
} // namespace

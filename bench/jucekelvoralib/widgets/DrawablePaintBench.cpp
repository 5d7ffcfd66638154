// One paint of a full-featured 200 x 100 drawable against the same shapes painted by hand with
// the toolkit, and the worst fitted text (a 200 px font, ten lines into one) against one
// fitted layout of the same text. The toolkit's edge tables for the dashed outline are large
// enough that glibc may map and unmap them at every paint; MALLOC_MMAP_THRESHOLD_=268435456
// takes that out of both paint figures.

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

namespace
{
using JuceKelvoraLib::KDrawable;

const char* const kFullFeatured =
    "<drawable bg-color=\"0xFF203040\" gradient-color=\"0xFF405060\" gradient-size=\"0.5\" "
    "rounded-corners-size=\"10\" border-color=\"0xFF00BCFA\" border-thickness=\"2\" border-dash-length=\"10\" "
    "inner-shadow-radius=\"4\" text=\"Cutoff\" text-color=\"0xFFFFFFFF\" font=\"DejaVu Sans\" fontsize=\"14\"/>";

// JUCE's runtime for one benchmark; the font and colour tables end before it does.
struct Fixture
{
    Fixture() : mImage(juce::Image::ARGB, 200, 100, true, juce::SoftwareImageType()) {}
    ~Fixture()
    {
        JuceKelvoraLib::KFont::DeleteInstance();
        JuceKelvoraLib::KColour::DeleteInstance();
    }

    void Read(KDrawable& drawable, std::string xml)
    {
        drawable.SetParentBounds(200, 100);
        XmlTools::Document document;
        document.parse<0>(xml.data());
        JuceKelvoraLib::DeclarativeUI::SShared shared;
        KDrawable::GetDrawableAttribute(document.first_node(), drawable, shared, false);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    juce::Image mImage;
};

void BM_DrawablePaint(benchmark::State& state)
{
    Fixture fixture;
    KDrawable drawable("d");
    fixture.Read(drawable, kFullFeatured);
    for (auto _ : state)
    {
        juce::Graphics g(fixture.mImage);
        drawable.PaintBackground(g, false, false, juce::Colour(0x00FFFFFFu), true);
        juce::Rectangle<float> bounds;
        drawable.PaintBorder(g, juce::Colour(0xFF00BCFAu), bounds, 2.0f);
        drawable.PaintText(g, false);
    }
}
BENCHMARK(BM_DrawablePaint);

// The same shapes: a gradient-filled rounded rectangle, a dashed 2 px outline, nine shadow
// strokes clipped to it, a centred text.
void BM_HandWrittenPaint(benchmark::State& state)
{
    Fixture fixture;
    const juce::Font font = juce::Font("DejaVu Sans", 14.0f, juce::Font::plain).withPointHeight(14.0f);
    for (auto _ : state)
    {
        juce::Graphics g(fixture.mImage);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF405060u), 0, 100, juce::Colour(0xFF203040u), 0, 50,
                                               false));
        juce::Path background;
        background.addRoundedRectangle(0, 0, 200, 100, 12);
        g.fillPath(background);
        juce::Path outline;
        outline.addRoundedRectangle(1, 1, 198, 98, 10);
        {
            juce::Graphics::ScopedSaveState saved(g);
            g.reduceClipRegion(outline);
            for (int i = 8; i >= 0; --i)
            {
                g.setColour(juce::Colour(0x10000000u));
                g.strokePath(outline, juce::PathStrokeType(static_cast<float>(i) + 2.0f, juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));
            }
        }
        const float dashes[2] = {10.0f, 10.0f};
        juce::Path dashed;
        juce::PathStrokeType(2.0f).createDashedStroke(dashed, outline, dashes, 2);
        g.setColour(juce::Colour(0xFF00BCFAu));
        g.strokePath(dashed, juce::PathStrokeType(2.0f));
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawText("Cutoff", juce::Rectangle<float>(0, 0, 200, 100), juce::Justification::centred, false);
    }
}
BENCHMARK(BM_HandWrittenPaint);

const char* const kTenLines = "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten";

void BM_WorstFittedText(benchmark::State& state)
{
    Fixture fixture;
    KDrawable drawable("d");
    fixture.Read(drawable, "<drawable text-fitted=\"1\" fitted-max-lines=\"1\" font=\"DejaVu Sans\" "
                           "resize-font=\"0\" text-color=\"0xFFFFFFFF\"/>");
    drawable.SetFont(drawable.GetFont().withHeight(200.0f));
    drawable.SetText(kTenLines);
    for (auto _ : state)
    {
        juce::Graphics g(fixture.mImage);
        drawable.PaintText(g, false);
    }
    state.counters["layouts"] = drawable.GetFittedLayoutCount();
}
BENCHMARK(BM_WorstFittedText);

void BM_OneFittedLayout(benchmark::State& state)
{
    Fixture fixture;
    const juce::Font font = juce::Font("DejaVu Sans", 200.0f, juce::Font::plain);
    for (auto _ : state)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(font, kTenLines, 0, 0, 200, 100, juce::Justification::centred, 1000, 0);
        benchmark::DoNotOptimize(glyphs.getNumGlyphs());
    }
}
BENCHMARK(BM_OneFittedLayout);
} // namespace

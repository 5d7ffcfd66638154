// Stackable cable ends: the paint of a row of 32 ends with their ring shown (half highlighted)
// against a row of 32 plain components each drawing the same ring by hand, time and heap
// allocations per paint of the row.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/widgets/cables/StackableCableEnds.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::StackableCableInput;
using JuceKelvoraLib::StackableCableOutput;

// Times a software paint of two rows of 32 components, one of library cable ends and one of bare
// components drawing an equivalent ring, so the gap shows what the ends cost beyond the drawing.
// SEndRow and SHandRow use the same sizes, positions and highlight pattern, which must stay in
// step for the figures to compare. RunPaints takes either row as a callable, paints it once
// unmeasured, then times repeated paints into the same image and reports allocations per paint.
constexpr int kEnds = 32;
constexpr int kEndW = 30;
constexpr int kEndH = 20;

// The ends in one row, inputs and outputs alternating, every other one highlighted.
struct SEndRow
{
    SEndRow()
    {
        mParent.setBounds(0, 0, kEnds * kEndW, kEndH);
        for (int i = 0; i < kEnds; ++i)
        {
            std::unique_ptr<UI::SmartComponent> end;
            if (i % 2 == 0)
            {
                auto input = std::make_unique<StackableCableInput>("In " + std::to_string(i));
                input->mShowMarker = true;
                // i / 2 numbers the input/output pairs: ends 0 and 1 are highlighted, 2 and 3 are
                // not, so each kind has half its ends highlighted.
                input->mHighlightMarker = (i / 2) % 2 == 0;
                end = std::move(input);
            }
            else
            {
                auto output = std::make_unique<StackableCableOutput>("Out " + std::to_string(i), "Osc", 4);
                output->mShowMarker = true;
                output->mHighlightMarker = (i / 2) % 2 == 0;
                end = std::move(output);
            }
            end->setBounds(i * kEndW, 0, kEndW, kEndH);
            // The parent doesn't own the end; moving the unique_ptr afterwards leaves the
            // component at the same address.
            mParent.addAndMakeVisible(*end);
            mEnds.push_back(std::move(end));
        }
    }
    juce::Component mParent;
    // Declared after mParent, so the ends are destroyed first and detach from a parent that still
    // exists.
    std::vector<std::unique_ptr<UI::SmartComponent>> mEnds;
};

// The ring of end i, by hand.
class HandRing : public juce::Component
{
public:
    explicit HandRing(int i) : mInput(i % 2 == 0), mHighlighted((i / 2) % 2 == 0) {}
    void paint(juce::Graphics& g) override
    {
        // At 30 by 20, m is 20: the ring is about 13.3 across, 1.6 thick, or 2.4 when highlighted.
        const float m = static_cast<float>(std::min(getWidth(), getHeight()));
        juce::Colour colour(mInput ? 0.0f : 0.36f, 1.0f, 1.0f, static_cast<juce::uint8>(153));
        float thickness = m * 0.08f;
        if (mHighlighted)
        {
            colour = colour.interpolatedWith(juce::Colours::white, 0.4f);
            thickness = m * 0.12f;
        }
        g.setColour(colour);
        // The halving is in integers, so an odd size puts the centre half a pixel low.
        const auto cx = static_cast<float>(getWidth() / 2);
        const auto cy = static_cast<float>(getHeight() / 2);
        g.drawEllipse(cx - m * 0.33333334f, cy - m * 0.33333334f, m * 0.6666667f, m * 0.6666667f, thickness);
    }

private:
    bool mInput;
    bool mHighlighted;
};

struct SHandRow
{
    SHandRow()
    {
        mParent.setBounds(0, 0, kEnds * kEndW, kEndH);
        for (int i = 0; i < kEnds; ++i)
        {
            mRings.push_back(std::make_unique<HandRing>(i));
            mRings.back()->setBounds(i * kEndW, 0, kEndW, kEndH);
            mParent.addAndMakeVisible(*mRings.back());
        }
    }
    juce::Component mParent;
    std::vector<std::unique_ptr<HandRing>> mRings;
};

template <class Paint>
void RunPaints(benchmark::State& state, Paint paint)
{
    juce::Image image(juce::Image::ARGB, kEnds * kEndW, kEndH, true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        paint(g); // the first paint's caches
    }
    // Opened after the image and first paint, so their allocations stay out of the count; the
    // Graphics built in each iteration is included.
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics g(image);
        paint(g);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/paint"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}

void BM_StackableEndsPaint32(benchmark::State& state)
{
    // Must precede the row, so that the components are gone before JUCE shuts down.
    juce::ScopedJuceInitialiser_GUI juce;
    SEndRow row;
    RunPaints(state, [&](juce::Graphics& g) { row.mParent.paintEntireComponent(g, false); });
}
BENCHMARK(BM_StackableEndsPaint32);

void BM_HandRingsPaint32(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SHandRow row;
    // Paints parent and children straight into the image, with no window needed.
    RunPaints(state, [&](juce::Graphics& g) { row.mParent.paintEntireComponent(g, false); });
}
BENCHMARK(BM_HandRingsPaint32);

} // namespace

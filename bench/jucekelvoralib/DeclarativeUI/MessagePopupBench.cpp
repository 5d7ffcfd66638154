// The message popup's SetMessage with a long text (2,000 characters of words) against one text
// layout of the same text, font and width made by hand, in the same run: the popup's cost over
// the measurement it cannot avoid, and its heap allocations per call.

#include "BenchHeap.h"

#include "../../../tests/jucekelvoralib/DeclarativeUI/MessagePopupFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <string>

namespace
{
std::string LongText()
{
    std::string text;
    while (text.size() < 2000)
        text += "The sound can be degraded. ";
    return text.substr(0, 2000);
}

struct SPopup
{
    SPopup()
    {
        mRoot.setSize(800, 600);
        mPopup = MessagePopupFixture::AddMessagePopup(mRoot, {200, 200, 400, 200});
    }
    juce::ScopedJuceInitialiser_GUI mJuce;
    JuceKelvoraLib::DeclarativeUI::SmartComponent mRoot{"root"};
    JuceKelvoraLib::MessagePopup* mPopup = nullptr;
};

// Alternates two texts: the same text again would not be laid out anew by the component.
void BM_PopupSetMessage(benchmark::State& state)
{
    SPopup gui;
    if (gui.mPopup == nullptr)
        return state.SkipWithError("no popup was built");
    const std::string texts[] = {LongText(), LongText() + "."};
    size_t n = 0;
    BenchHeap::Reset();
    for (auto _ : state)
        gui.mPopup->SetMessage(texts[n++ % 2]);
    state.counters["allocations/call"] =
        benchmark::Counter(static_cast<double>(BenchHeap::AllocationsSinceReset()) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(gui.mPopup->GetMessageComponent().getHeight());
}
BENCHMARK(BM_PopupSetMessage)->Unit(benchmark::kMicrosecond);

// The floor: the one text layout SetMessage needs, made by hand with the message's font,
// justification and width.
void BM_TextLayoutAlone(benchmark::State& state)
{
    SPopup gui;
    if (gui.mPopup == nullptr)
        return state.SkipWithError("no popup was built");
    const JuceKelvoraLib::DeclarativeUI::SmartComponent& message = gui.mPopup->GetMessageComponent();
    const juce::String texts[] = {juce::String(LongText()), juce::String(LongText() + ".")};
    size_t n = 0;
    BenchHeap::Reset();
    for (auto _ : state)
    {
        juce::AttributedString string;
        string.setText(texts[n++ % 2]);
        string.setFont(message.GetFont());
        string.setJustification(juce::Justification(message.GetJustification()));
        juce::TextLayout layout;
        layout.createLayout(string, static_cast<float>(message.getWidth()));
        benchmark::DoNotOptimize(layout.getHeight());
    }
    state.counters["allocations/call"] =
        benchmark::Counter(static_cast<double>(BenchHeap::AllocationsSinceReset()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TextLayoutAlone)->Unit(benchmark::kMicrosecond);
} // namespace

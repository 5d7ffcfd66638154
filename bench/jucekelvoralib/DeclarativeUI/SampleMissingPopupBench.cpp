// The missing-sample popup with 500 missing samples: the events that make the rows (with the
// layouts they run, which must grow with n, not n squared) against 500 text editor and button
// pairs added and laid out once by hand; and removing the manager with its 500 rows against
// deleting the same 1,000 components by hand. Each pair runs in the same process.

#include "../../../tests/jucekelvoralib/DeclarativeUI/SampleMissingPopupParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <vector>

namespace
{
constexpr uint32_t kRows = 500;

struct SGui
{
    // High enough for 500 rows at the 100 pixel step of the handmade layout, whose last row ends
    // at 70 + 499 * 100 + 80 = 50050.
    SGui() { mParent.setSize(480, 60000); }
    juce::ScopedJuceInitialiser_GUI mJuce;
    JuceKelvoraLib::DeclarativeUI::SmartComponent mParent{"Parent"};
};

// Ids 1 to 500, the same range that Announce reports on; the two must stay in step.
std::vector<uint32_t> Ids()
{
    std::vector<uint32_t> ids(kRows);
    std::iota(ids.begin(), ids.end(), 1u);
    return ids;
}

void Announce(SampleMissingTest::FakeSamplesManager& manager)
{
    for (uint32_t id = 1; id <= kRows; ++id)
        manager.Announce(id, JuceKelvoraLib::ISamplesManager::kSampleFileNotFound, "/samples/" + std::to_string(id) + ".wav");
}

void BM_MissingEvents500(benchmark::State& state)
{
    SGui gui;
    SampleMissingTest::FakeSamplesManager manager(Ids());
    size_t layouts = 0;
    for (auto _ : state)
    {
        // Building the popup and adding the manager are not timed, just the events are.
        state.PauseTiming();
        auto popup = SampleMissingTest::PopupByHand(gui.mParent, 480);
        popup->AddSamplesManager(&manager);
        // Taken after the manager is added, so layouts run by that step are left out of the count.
        const size_t before = popup->GetLayoutCount();
        state.ResumeTiming();
        Announce(manager);
        state.PauseTiming();
        layouts = popup->GetLayoutCount() - before;
        // The manager outlives the popup of each iteration, so it is taken out before the popup is
        // destroyed.
        popup->RemoveComponent(&manager);
        popup.reset();
        state.ResumeTiming();
    }
    // The layouts of the last iteration, not a sum over all of them.
    state.counters["layouts"] = static_cast<double>(layouts);
}
BENCHMARK(BM_MissingEvents500)->Unit(benchmark::kMillisecond);

void BM_HandMadePairs500(benchmark::State& state)
{
    SGui gui;
    for (auto _ : state)
    {
        juce::Component holder;
        holder.setSize(480, 60000);
        std::vector<std::unique_ptr<juce::Component>> made;
        for (uint32_t i = 0; i < kRows; ++i)
        {
            auto editor = std::make_unique<juce::TextEditor>();
            editor->setText("/samples/" + juce::String(i) + ".wav");
            auto button = std::make_unique<juce::TextButton>("Locate");
            holder.addAndMakeVisible(*editor);
            holder.addAndMakeVisible(*button);
            made.push_back(std::move(editor));
            made.push_back(std::move(button));
        }
        // A pass of its own after all the pairs are added, so each component is placed once.
        for (uint32_t i = 0; i < kRows; ++i)
        {
            // Pair i sits at 2 * i and 2 * i + 1 in made, editor first. Row 2 is made[4] and
            // made[5] at y = 70 + 200 = 270.
            const int y = 70 + static_cast<int>(i) * 100;
            made[2 * i]->setBounds(14, y, 384, 80);
            made[2 * i + 1]->setBounds(412, y, 54, 80);
        }
        // Deleting the components is left out here; BM_Delete1000ComponentsByHand measures that.
        state.PauseTiming();
        made.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HandMadePairs500)->Unit(benchmark::kMillisecond);

void BM_RemoveManagerWith500Rows(benchmark::State& state)
{
    SGui gui;
    SampleMissingTest::FakeSamplesManager manager(Ids());
    for (auto _ : state)
    {
        state.PauseTiming();
        auto popup = SampleMissingTest::PopupByHand(gui.mParent, 480);
        popup->AddSamplesManager(&manager);
        // The rows are made while the timer is paused, so the timed part is the removal alone.
        Announce(manager);
        state.ResumeTiming();
        popup->RemoveComponent(&manager);
        state.PauseTiming();
        popup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveManagerWith500Rows)->Unit(benchmark::kMillisecond);

void BM_Delete1000ComponentsByHand(benchmark::State& state)
{
    SGui gui;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Declared before made, so the holder is still there when its children are deleted and
        // detach themselves from it.
        juce::Component holder;
        std::vector<std::unique_ptr<juce::Component>> made;
        for (uint32_t i = 0; i < kRows; ++i)
        {
            made.push_back(std::make_unique<juce::TextEditor>());
            made.push_back(std::make_unique<juce::TextButton>("Locate"));
            // The editor is the last but one entry, as its button has already been pushed behind
            // it.
            holder.addAndMakeVisible(*made[made.size() - 2]);
            holder.addAndMakeVisible(*made.back());
        }
        state.ResumeTiming();
        // Deletes the 500 editors and 500 buttons, the one timed step.
        made.clear();
    }
}
BENCHMARK(BM_Delete1000ComponentsByHand)->Unit(benchmark::kMillisecond);
} // namespace

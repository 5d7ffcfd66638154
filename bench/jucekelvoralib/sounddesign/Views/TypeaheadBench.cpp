// What the parameter field's filter costs per keystroke over 5 000 names (the lower-cased
// match and the list's refresh), in microseconds and allocations, against a hand-written loop
// that lowers each name and searches it.

#include "BenchHeap.h"

#include "../../../BenchCallTiming.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/sounddesign/Views/TypeaheadEditor.h"

#include "basictools/StringUtils.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace TypeaheadBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;
using BenchSupport::Median;

// Every tenth name holds the searched word, which makes 500 of them.
constexpr int kNames = 5000;
// What the author types, one keystroke more each time.
constexpr const char* kTyped = "filtercut";

// 5 000 names in the shapes a preset stores, a tenth holding "FilterCutoff".
class NamesManager : public IPresetManager
{
public:
    // The index at the end makes each name unique: 0 gives "_Slot1_FilterCutoff0" and 13 gives
    // "Osc6_Param13".
    NamesManager()
    {
        for (int i = 0; i < kNames; ++i)
            mNames.push_back((i % 10 == 0 ? "_Slot1_FilterCutoff" : "Osc" + std::to_string(i % 7) + "_Param") +
                             std::to_string(i));
    }
    // The ids are simply positions in mNames, whichever slot is asked for, which is what lets
    // GetParameterName index the vector directly. An index must therefore come from here, as it
    // isn't checked.
    std::vector<unsigned> GetSlotParameterIndices(unsigned) override
    {
        std::vector<unsigned> ids;
        for (unsigned i = 0; i < mNames.size(); ++i)
            ids.push_back(i);
        return ids;
    }
    std::string GetParameterName(unsigned index) override { return mNames[index]; }

    std::vector<std::string> mNames;
};

void BM_TypeaheadKeystrokeOver5000Names(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs an X display (the list is a window of its own)");
        return;
    }
    // Declared before every component so that it is destroyed after them, when JUCE is no longer
    // needed.
    const juce::ScopedJuceInitialiser_GUI gui;
    NamesManager manager;
    SoundDesignerModeController controller(manager);
    controller.mSameInstrument = true;
    juce::Component window;
    window.setBounds(100, 100, 400, 40);
    TypeaheadEditor editor(controller, "Parameters");
    // Always answering true keeps the run from depending on which window is in front.
    editor.SetForegroundCheck([] { return true; });
    window.addAndMakeVisible(editor);
    editor.setBounds(0, 0, 200, 24);
    // The click that takes the names and opens the list.
    editor.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, &editor.GetTextEditor(), &editor.GetTextEditor(),
                                      juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    const std::string typed = kTyped;
    std::vector<double> filters;
    std::vector<double> byHand;
    std::vector<double> allocations;
    size_t matches = 0;
    for (auto _ : state)
    {
        double filterUs = 0;
        double handUs = 0;
        uint64_t made = 0;
        // Nine steps, from "f" to "filtercut". No "Osc" name contains an f, so the hand loop finds
        // the same 500 names at every step.
        for (size_t length = 1; length <= typed.size(); ++length)
        {
            const std::string text = typed.substr(0, length);
            // Passing false sends no text-change message, so the filtering is left to the timed
            // ShowMenu call.
            editor.GetTextEditor().setText(text, false);
            // Reset after the text is set and read before the hand loop starts, so neither of
            // those adds to the allocation count.
            BenchHeap::Reset();
            filterUs += BenchSupport::NanosecondsPerCall(1, [&] { editor.ShowMenu(); }) / 1000.0;
            made += BenchHeap::AllocationsSinceReset();
            matches = editor.GetMatches().size();

            handUs += BenchSupport::NanosecondsPerCall(1, [&] {
                std::vector<std::string> found;
                for (const std::string& name : manager.mNames)
                {
                    std::string lower = name;
                    // Only the names are lowered, as the typed text is lower case already. The
                    // cast to unsigned char is needed because tolower is undefined for negative
                    // values other than EOF.
                    for (char& c : lower)
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    if (lower.find(text) != std::string::npos)
                        found.push_back(name);
                }
                // Keeps the compiler from discarding a search whose result nobody reads.
                benchmark::DoNotOptimize(found);
            }) / 1000.0;
        }
        // Turns the sum over the nine prefixes into a mean per keystroke, so 900 microseconds in
        // total is stored as 100. The medians below are then taken over iterations.
        filters.push_back(filterUs / static_cast<double>(typed.size()));
        byHand.push_back(handUs / static_cast<double>(typed.size()));
        allocations.push_back(static_cast<double>(made) / static_cast<double>(typed.size()));
    }
    const double filter = Median(filters);
    const double hand = Median(byHand);
    state.counters["keystroke_us"] = filter;
    state.counters["hand_loop_us"] = hand;
    // A hand time of zero reports a ratio of 0 instead of dividing by it.
    state.counters["ratio"] = hand > 0 ? filter / hand : 0;
    state.counters["allocations_per_keystroke"] = Median(allocations);
    // Holds the match count of the last, full-length text only, since each keystroke overwrites
    // it.
    state.counters["last_matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_TypeaheadKeystrokeOver5000Names)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace TypeaheadBench

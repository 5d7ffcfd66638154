// The output MIDI manager's own cost: reading a description of 20 controllers × 50 actions
// against the bare parse plus a hand-written walk of the same attributes, and one action sent
// to a recording port against the same message built and sent by hand, with the allocations of
// each. The debug category is off, as in a normal session.

#include "../BenchAllocationCounter.h"
#include "../../BenchCallTiming.h"

#include "wrapperlib/src/Midi/MidiOutputPort.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "basictools/mididevices/SysExIds.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using WrapperLib::OutputMidiManager;

// Measures the output MIDI manager in isolation, first reading a large controller description and
// then executing single actions, each against hand-written code for the same job. The description
// is generated, written to a temporary file and read by both sides. The action benchmarks share
// CompareWithByHand, which sends both sides to one counting port and also counts allocations.
// Results are medians published as counters, because one pass of the benchmark loop runs both
// sides and its own time mixes them.
constexpr int kControllers = 20;
constexpr int kActions = 50;
constexpr int kRound = 1000;

// Keeps the last message so that nothing is optimised away, without allocating.
class CountingPort : public WrapperLib::IMidiOutputPort
{
public:
    void SendNow(const juce::MidiMessage& message) override { mBytes += message.getRawDataSize(); }
    void SendBlockNow(const juce::MidiBuffer& buffer) override { mBytes += buffer.data.size(); }
    int64_t mBytes = 0;
};

// Yields 20 × 50 = 1,000 actions, all on Cutoff with items 1 to 50. The on value is written in
// hexadecimal, so a reader has to recognise the 0x prefix.
std::string DescriptionText()
{
    std::string text = "<?xml version=\"1.0\"?>\n<rootnode>\n<defaultcontroller name=\"c0\"/>\n"
                       "<defaultmidiconfig name=\"\"/>\n";
    for (int c = 0; c < kControllers; ++c)
    {
        text += "<controller name=\"c" + std::to_string(c) + "\" midiname=\"Port " + std::to_string(c) + "\">\n";
        for (int a = 0; a < kActions; ++a)
            text += "  <action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"" + std::to_string(a + 1) +
                    "\" onvalue=\"0x40\"/>\n";
        text += "</controller>\n";
    }
    return text + "</rootnode>\n";
}

std::string WriteDescription()
{
    const std::string path = (std::filesystem::temp_directory_path() / "vexo-bench-controllers.prefmidi.xml").string();
    // Binary mode keeps the line ends as written on every platform. The unnamed stream closes
    // here, so the returned path names a complete file.
    std::ofstream(path, std::ios::binary) << DescriptionText();
    return path;
}

// Used by both sides, as the callback of the load and directly in the hand walk, so that name
// lookup costs the same in each.
uint32_t Resolve(const std::string& name)
{
    return name == "Cutoff" ? 1u : OutputMidiManager::kUnknownParam;
}

void BM_LoadControllersFileAgainstParseAndHandWalk(benchmark::State& state)
{
    const std::string path = WriteDescription();
    // One manager serves every load, so each load after the first meets what the previous one left
    // behind; only the first starts from an empty manager.
    OutputMidiManager manager(nullptr);
    std::vector<double> loadNs;
    std::vector<double> handNs;
    // One sample is the mean of ten loads, far fewer than kRound, since each load goes through
    // 1,000 actions.
    constexpr int kLoads = 10;
    for (auto _ : state)
    {
        loadNs.push_back(BenchSupport::NanosecondsPerCall(kLoads, [&] {
            benchmark::DoNotOptimize(manager.LoadControllersFile(path, &Resolve));
        }));
        handNs.push_back(BenchSupport::NanosecondsPerCall(kLoads, [&] {
            // The file read, parsed, and every attribute the reader takes read once.
            const std::unique_ptr<juce::XmlElement> root =
                juce::XmlDocument::parse(juce::File(path).loadFileAsString());
            // Each attribute feeds this sum, which is handed to DoNotOptimize so that the reads
            // cannot be removed. Base 0 lets strtol take 0x40 as 64.
            int64_t sum = 0;
            for (const juce::XmlElement* controller : root->getChildWithTagNameIterator("controller"))
            {
                sum += controller->getStringAttribute("name").length() +
                       controller->getStringAttribute("midiname").length();
                for (const juce::XmlElement* action : controller->getChildWithTagNameIterator("action"))
                    sum += action->getStringAttribute("type").length() + action->getIntAttribute("version") +
                           static_cast<int64_t>(Resolve(action->getStringAttribute("param").toStdString())) +
                           action->getIntAttribute("itemid") +
                           std::strtol(action->getStringAttribute("onvalue").toRawUTF8(), nullptr, 0);
            }
            benchmark::DoNotOptimize(sum);
        }));
    }
    // The median keeps a single slow sample, such as a first read from disk, from shifting the
    // result.
    const double load = BenchSupport::Median(loadNs);
    const double hand = BenchSupport::Median(handNs);
    // The samples are in nanoseconds, so dividing by 1,000 gives the microseconds that the counter
    // names.
    state.counters["load_us"] = load / 1000.0;
    state.counters["parse_and_walk_us"] = hand / 1000.0;
    state.counters["ratio"] = hand > 0.0 ? load / hand : 0.0;
    // Both sides open the file again on each load, so it can go only after the loop.
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadControllersFileAgainstParseAndHandWalk)->Unit(benchmark::kMillisecond);

// Sets the three fields the comparisons vary and leaves the others at their defaults. No
// controller file is needed, since the action goes straight to ExecuteAction.
OutputMidiManager::Action MakeAction(uint32_t type, uint32_t version, uint32_t item)
{
    OutputMidiManager::Action action;
    action.mType = type;
    action.mVersion = version;
    action.mItemId = item;
    return action;
}

// One action through the manager against the same message sent by hand, to the same port.
void CompareWithByHand(benchmark::State& state, const OutputMidiManager::Action& action,
                       const std::function<void(CountingPort&)>& byHand)
{
    // Shared ownership lets the manager hold the port while the hand side writes to the same
    // object and the total is read at the end.
    auto port = std::make_shared<CountingPort>();
    OutputMidiManager manager(nullptr);
    manager.SetMidiOutputForTest(port);
    const WrapperLib::ParamValue value(0.5f);
    std::vector<double> managerNs;
    std::vector<double> handNs;
    uint64_t managerAllocations = 0;
    uint64_t handAllocations = 0;
    int64_t calls = 0;
    for (auto _ : state)
    {
        // Opened before the timing and read right after it, so the hand side's allocations stay
        // out. A growth of managerNs does fall inside and adds one allocation to that round of
        // 1,000.
        BenchSupport::AllocationScope managerScope;
        managerNs.push_back(BenchSupport::NanosecondsPerCall(kRound, [&] { manager.ExecuteAction(action, value); }));
        managerAllocations += managerScope.Elapsed().mCount;
        BenchSupport::AllocationScope handScope;
        // byHand is a std::function, so the hand side pays one indirect call per message on top of
        // building and sending it.
        handNs.push_back(BenchSupport::NanosecondsPerCall(kRound, [&] { byHand(*port); }));
        handAllocations += handScope.Elapsed().mCount;
        calls += kRound;
    }
    benchmark::DoNotOptimize(port->mBytes);
    state.counters["manager_ns"] = BenchSupport::Median(managerNs);
    state.counters["by_hand_ns"] = BenchSupport::Median(handNs);
    // Operator new only: JUCE's messages and buffers take their blocks from malloc.
    state.counters["manager_allocations_per_action"] =
        static_cast<double>(managerAllocations) / static_cast<double>(calls);
    state.counters["by_hand_allocations_per_action"] = static_cast<double>(handAllocations) / static_cast<double>(calls);
}

void BM_Protocol2ValueAgainstSysExByHand(benchmark::State& state)
{
    CompareWithByHand(state, MakeAction(OutputMidiManager::Action::kSetValue, 2, 5), [](CountingPort& port) {
        // createSysExMessage adds F0 and F7 itself: the ten bytes between.
        const auto& id = kSysExManufacturerId;
        // The closing bytes match the action and value used: item 5, then 0x40, which is 64 in the
        // 0 to 127 range, for 0.5. If either changes, these bytes must follow.
        const uint8_t body[] = {id[0], id[1], id[2], 0x7F, 0x42, 0x02, 0x00, 0x00, 0x05, 0x40};
        port.SendNow(juce::MidiMessage::createSysExMessage(body, static_cast<int>(sizeof(body))));
    });
}
BENCHMARK(BM_Protocol2ValueAgainstSysExByHand);

void BM_RpnAgainstGeneratorByHand(benchmark::State& state)
{
    CompareWithByHand(state, MakeAction(OutputMidiManager::Action::kRpn, 1, 5), [](CountingPort& port) {
        // Channel 1, parameter 5, as a registered parameter with a 14-bit value. 4095 is 31 × 128
        // + 127, so it travels as 31 and 127 in two controller messages, after the two that select
        // the parameter.
        port.SendBlockNow(juce::MidiRPNGenerator::generate(1, 5, 4095, false, true));
    });
}
BENCHMARK(BM_RpnAgainstGeneratorByHand);
} // namespace

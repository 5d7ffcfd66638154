// What an echo costs the change that causes it: a synth's "set_value" through the parameter
// notification against the same SysEx built and sent by hand; a non-synth drag over four
// actions, whose sends wait for the pacer's ticks, against the same ExecuteAction calls made in
// the change; and the display text of a change against the number formatted by hand.

#include "../BenchAllocationCounter.h"
#include "../../BenchCallTiming.h"

#include "tests/support/FakeMidiPorts.h"
#include "wrapperlib/src/Midi/MidiOutputPort.h"
#include "wrapperlib/src/Midi/OutputHWDisplay.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "basictools/StringUtils.h"
#include "basictools/mididevices/MidiDevices.h"
#include "basictools/mididevices/SysExIds.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace EchoBench
{
using WrapperLib::OutputMidiManager;

// Compares the time a parameter change spends in the MIDI echo and display code with the same work
// written by hand. Each benchmark runs both sides in one pass, kChanges calls a side, collects
// nanoseconds per call and publishes the medians as counters. The library's own time per iteration
// therefore covers both sides together, and the counters are the figures to read. OneOutput and
// the counting classes replace real MIDI ports, and LoadController feeds the manager a
// one-controller file whose action listens to parameter 1. The display benchmark needs no port and
// uses CutoffHost instead.
constexpr int kChanges = 1000;

// Adds up sizes and keeps nothing, so receiving a message costs next to nothing. Its name is the
// one OneOutput lists and the controllers give as midiname.
class CountingDevice : public IMidiOutputDevice
{
public:
    std::string GetName() const override { return "Pad A"; }
    void SendNow(const juce::MidiMessage& message) override { mBytes += message.getRawDataSize(); }
    // A juce::MidiBuffer stores a four-byte time and a two-byte length ahead of each event, so a
    // three-byte message counts as 9 here, not 3.
    void SendBlockNow(const juce::MidiBuffer& buffer) override { mBytes += buffer.data.size(); }
    int64_t mBytes = 0;
};

// The same counter behind the manager's own port interface. The synth benchmark sends both of its
// sides to one instance, so the receiving cost is equal.
class CountingPort : public WrapperLib::IMidiOutputPort
{
public:
    void SendNow(const juce::MidiMessage& message) override { mBytes += message.getRawDataSize(); }
    void SendBlockNow(const juce::MidiBuffer& buffer) override { mBytes += buffer.data.size(); }
    int64_t mBytes = 0;
};

// One output, "Pad A", whose opened device counts what it is sent.
class OneOutput : public IMidiPortDirectory
{
public:
    std::vector<SMidiPortInfo> GetInputs() override { return {}; }
    std::vector<SMidiPortInfo> GetOutputs() override { return {{"Pad A", "pad"}}; }
    std::unique_ptr<IMidiInputDevice> OpenInput(const std::string&, juce::MidiInputCallback*) override
    {
        return nullptr;
    }
    // The identifier is ignored and each opening gives a new device, whose count starts at zero
    // and which the caller owns.
    std::unique_ptr<IMidiOutputDevice> OpenOutput(const std::string&) override
    {
        return std::make_unique<CountingDevice>();
    }
};

// Must answer 1 for Cutoff, because the benchmarks notify changes of parameter 1; with another id
// the action would not belong to the changed parameter.
uint32_t ResolveCutoff(const std::string& name)
{
    return name == "Cutoff" ? 1u : OutputMidiManager::kUnknownParam;
}

// A manager with the one controller given, current.
void LoadController(OutputMidiManager& manager, const std::string& controller)
{
    const std::string path = (std::filesystem::temp_directory_path() / "vexo-bench-echo.prefmidi.xml").string();
    // The header names Pad as the default controller, so the element passed in must carry that
    // name to become the current one. The unnamed stream closes at the end of the statement,
    // before the load reads the path.
    std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\"?>\n<rootnode>\n<defaultcontroller name=\"Pad\"/>\n"
                                             "<defaultmidiconfig name=\"\"/>\n"
                                          << controller << "\n</rootnode>\n";
    manager.LoadControllersFile(path, &ResolveCutoff);
    // The name is fixed and each caller writes it anew, so the file is removed as soon as it has
    // been loaded.
    std::filesystem::remove(path);
}

void BM_SynthSetValueNotificationAgainstSysExByHand(benchmark::State& state)
{
    // The first call creates JUCE's message manager and makes the calling thread the message
    // thread.
    juce::MessageManager::getInstance();
    UsbMidiDeviceManager::SetInstance(new MidiPortsTest::QuietUsbManager);
    // This environment is global, unlike the one given to the manager below. The inner block
    // destroys the manager before the global environment is reset and the USB manager deleted.
    MidiDevices::SetEnvironment({std::make_shared<OneOutput>(), nullptr});
    {
        OutputMidiManager manager(nullptr);
        manager.SetEnvironment({std::make_shared<OneOutput>(), nullptr});
        LoadController(manager, "<controller name=\"Pad\" midiname=\"Pad A\" synth=\"1\">"
                                "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"5\"/></controller>");
        auto port = std::make_shared<CountingPort>();
        manager.SetMidiOutputForTest(port);
        const WrapperLib::ParamValue value(0.5f);
        std::vector<double> managerNs;
        std::vector<double> handNs;
        uint64_t managerAllocations = 0;
        uint64_t handAllocations = 0;
        int64_t calls = 0;
        for (auto _ : state)
        {
            // The scope also spans push_back, so a growth of the vector counts as one allocation
            // among the 1,000 changes of that round.
            BenchSupport::AllocationScope managerScope;
            managerNs.push_back(
                BenchSupport::NanosecondsPerCall(kChanges, [&] { manager.ParamChangedNotification(1, value, 0); }));
            managerAllocations += managerScope.Elapsed().mCount;
            BenchSupport::AllocationScope handScope;
            handNs.push_back(BenchSupport::NanosecondsPerCall(kChanges, [&] {
                const auto& id = kSysExManufacturerId;
                // Ten data bytes, each below 0x80 as SysEx requires; with the start and end bytes
                // that JUCE adds, 12 are sent. The last two follow the set-up: item 5, and 0x40,
                // or 64, for the value 0.5.
                const uint8_t body[] = {id[0], id[1], id[2], 0x7F, 0x42, 0x02, 0x00, 0x00, 0x05, 0x40};
                port->SendNow(juce::MidiMessage::createSysExMessage(body, static_cast<int>(sizeof(body))));
            }));
            handAllocations += handScope.Elapsed().mCount;
            // Counts one side's calls. Both sides make the same number, so it divides both
            // allocation totals.
            calls += kChanges;
        }
        benchmark::DoNotOptimize(port->mBytes);
        state.counters["notification_ns"] = BenchSupport::Median(managerNs);
        state.counters["by_hand_ns"] = BenchSupport::Median(handNs);
        state.counters["notification_allocations_per_change"] =
            static_cast<double>(managerAllocations) / static_cast<double>(calls);
        state.counters["by_hand_allocations_per_change"] =
            static_cast<double>(handAllocations) / static_cast<double>(calls);
    }
    MidiDevices::SetEnvironment({});
    UsbMidiDeviceManager::DeleteInstance();
}
BENCHMARK(BM_SynthSetValueNotificationAgainstSysExByHand);

void BM_NonSynthDragOverFourActionsAgainstExecuteActionInTheChange(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    OutputMidiManager manager(nullptr);
    manager.SetEnvironment({std::make_shared<OneOutput>(), nullptr});
    std::string actions;
    // Four actions on the same parameter, differing only in the item, so one change concerns all
    // four.
    for (int item = 1; item <= 4; ++item)
        actions += "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"" + std::to_string(item) + "\"/>";
    LoadController(manager, "<controller name=\"Pad\" midiname=\"Pad A\">" + actions + "</controller>");
    // A reference into the manager's controller, valid because nothing is loaded again while the
    // loop runs.
    const std::vector<OutputMidiManager::Action>& list = manager.FindController("Pad").mParamActions;
    std::vector<double> dragNs;
    std::vector<double> handNs;
    for (auto _ : state)
    {
        // The message thread's time inside the changes; the pacer sends later, one per tick.
        dragNs.push_back(BenchSupport::NanosecondsPerCall(kChanges, [&, i = 0]() mutable {
            // The values run 1/127, 2/127 up to 127/127, then 0 at the 128th change, and start
            // over. Neighbouring changes always differ, so none repeats the value before it.
            manager.ParamChangedNotification(1, WrapperLib::ParamValue(static_cast<float>(++i % 128) / 127.0f), 2);
        }));
        // Drops the sends still waiting, outside both timings, so that they do not pile up from
        // one round to the next.
        manager.GetPacer().Clear();
        // Walks through the same values, but makes four ExecuteAction calls within each change.
        handNs.push_back(BenchSupport::NanosecondsPerCall(kChanges, [&, i = 0]() mutable {
            const WrapperLib::ParamValue value(static_cast<float>(++i % 128) / 127.0f);
            for (const OutputMidiManager::Action& action : list)
                manager.ExecuteAction(action, value);
        }));
    }
    const double drag = BenchSupport::Median(dragNs);
    const double hand = BenchSupport::Median(handNs);
    state.counters["change_ns"] = drag;
    state.counters["execute_in_change_ns"] = hand;
    // Below 1, a change costs less than sending its four actions on the spot. A hand time of zero
    // gives 0 instead of a division by zero.
    state.counters["ratio"] = hand > 0.0 ? drag / hand : 0.0;
}
BENCHMARK(BM_NonSynthDragOverFourActionsAgainstExecuteActionInTheChange);

// One linear "Cutoff" of 20..20000 Hz and nothing else.
class CutoffHost : public WrapperLib::IHardwareDisplayHost
{
public:
    CutoffHost()
    {
        mCutoff.mMapping = Kelvora::MappingTools::PotardMapping(1, -1, 20.0f, 20000.0f, 1.0f, 0.5f);
        mCutoff.mUnit = "Hz";
    }
    // This and the lookups below answer that there is nothing: -1, an empty string or false. The
    // changed parameter is thus neither a display parameter nor mapped to another.
    int32_t GetDisplayParamId() const override { return -1; }
    const WrapperLib::ParamDescriptor& GetParamDescriptor(uint32_t) const override { return mCutoff; }
    int32_t SetParamValue(int32_t, uint32_t, const WrapperLib::ParamValue&) override { return 0; }
    std::string GetParamName(uint32_t) const override { return "Cutoff"; }
    int32_t FindSlotParamId(uint32_t, const std::string&) const override { return -1; }
    std::string GetParamDataAsString(uint32_t) const override { return {}; }
    std::string GetMappedParamName(uint32_t, bool) override { return {}; }
    bool GetMappedParamId(uint32_t, uint32_t&) override { return false; }
    void ShowMessage(const std::string&) override {}

private:
    WrapperLib::ParamDescriptor mCutoff;
};

void BM_DisplayTextAgainstFormattingByHand(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    // Declared before the display, which is given the host, so the host is destroyed after it.
    CutoffHost host;
    WrapperLib::OutputHWDisplay display(host);
    std::vector<double> displayNs;
    std::vector<double> handNs;
    for (auto _ : state)
    {
        displayNs.push_back(BenchSupport::NanosecondsPerCall(kChanges, [&] { display.OnParamChanged(1, 0.5f); }));
        handNs.push_back(BenchSupport::NanosecondsPerCall(kChanges, [&] {
            // Gives the text for 20 + 19980 × 0.5 = 10010 Hz, the value the display is handed as
            // 0.5. It is formatted once and used in both strings.
            const std::string value = StringUtils::FloatToString(20.0f + 19980.0f * 0.5f, -1) + " Hz";
            std::string text = "Cutoff:\n" + value;
            std::string tooltip = "Cutoff " + value;
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(tooltip);
        }));
    }
    benchmark::DoNotOptimize(display.GetLastParamId());
    state.counters["on_param_changed_ns"] = BenchSupport::Median(displayNs);
    state.counters["by_hand_ns"] = BenchSupport::Median(handNs);
}
BENCHMARK(BM_DisplayTextAgainstFormattingByHand);
} // namespace EchoBench

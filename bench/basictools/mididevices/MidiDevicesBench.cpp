// The registry's cost where it runs per message and per query: incoming MIDI handed on to 1 and
// 4 subscribers through MidiDevices::handleIncomingMidiMessage (under its dispatch lock) against
// a hand-written loop calling the same callbacks, with the allocations per message; and the
// port search of an attached device over a sysfs tree of 16 cards against a plain read of the
// same 64 attribute files.

#include "../../wrapperlib/BenchAllocationCounter.h"
#include "../../BenchCallTiming.h"

#include "basictools/mididevices/LinuxUsbDeviceManager.h"
#include "basictools/mididevices/MidiDevices.h"
#include "basictools/mididevices/UsbMidiPortFinder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
constexpr int kRound = 10000;
// One string serves as the name TokenInput reports and as the port the callbacks subscribe to and
// unsubscribe from, so the three cannot drift apart.
const std::string kPort = "Kelvora Tastro MIDI 1";

class CountingCallback : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
    {
        // A note-on is three raw bytes, so each delivery adds 3; the sum gives the call an effect
        // that can be observed.
        mBytes += message.getRawDataSize();
    }
    int64_t mBytes = 0;
};

// Stands for the device's opened input: only its source token is read.
class TokenInput : public IMidiInputDevice
{
public:
    std::string GetName() const override { return kPort; }
    void Start() override {}
    void Stop() override {}
    juce::MidiInput* GetSource() const override
    {
        // The pointer is an identity only. No juce::MidiInput lies behind it, so whoever receives
        // it may compare it but must not dereference it; CountingCallback ignores it.
        return reinterpret_cast<juce::MidiInput*>(const_cast<TokenInput*>(this));
    }
};

void BM_RegistryDispatchAgainstDirectCalls(benchmark::State& state)
{
    const auto subscribers = static_cast<size_t>(state.range(0));
    // A manager without a bus: no thread, nothing reported.
    UsbMidiDeviceManager::SetInstance(new LinuxUsbDeviceManager(nullptr, nullptr));
    std::vector<double> registryNs;
    std::vector<double> directNs;
    uint64_t allocations = 0;
    int64_t messages = 0;
    {
        // This reference is released at the end of the block, before DeleteInstance below removes
        // the manager.
        CRefCountedSingleton<MidiDevices>::Ref registry;
        MidiDevices::DeviceDescription description;
        description.mName = "Tastro";
        registry->RegisterDevice(description);
        MidiDevices::DeviceEntry* entry = registry->FindDevice("Tastro");
        auto input = std::make_shared<TokenInput>();
        // As a detection leaves it.
        entry->mInput = input;
        // Sized once and never grown: the addresses of its elements go to the registry and into
        // direct, and a reallocation would leave both dangling.
        std::vector<CountingCallback> callbacks(subscribers);
        std::vector<juce::MidiInputCallback*> direct;
        for (CountingCallback& callback : callbacks)
        {
            registry->SubscribeMidiCallback(&callback, kPort);
            direct.push_back(&callback);
        }
        // Taken from the same object that entry->mInput holds, so the dispatched source is the one
        // that the device's input reports.
        juce::MidiInput* const source = input->GetSource();
        const juce::MidiMessage note = juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100));
        for (auto _ : state)
        {
            // Opened just before the registry's calls and read right after them, so neither the
            // growth of the result vectors nor the direct loop counts as an allocation.
            BenchSupport::AllocationScope scope;
            const double ns =
                BenchSupport::NanosecondsPerCall(kRound, [&] { registry->handleIncomingMidiMessage(source, note); });
            allocations += scope.Elapsed().mCount;
            registryNs.push_back(ns);
            messages += kRound;
            // Same callbacks, same message and same virtual call as above, so the gap between the
            // two medians is what the registry adds.
            directNs.push_back(BenchSupport::NanosecondsPerCall(kRound, [&] {
                for (size_t i = 0; i < direct.size(); ++i)
                    direct[i]->handleIncomingMidiMessage(source, note);
            }));
        }
        for (CountingCallback& callback : callbacks)
        {
            benchmark::DoNotOptimize(callback.mBytes);
            // Locals die in reverse order, the callbacks before the registry reference, so each
            // address is withdrawn while its object still lives.
            registry->UnsubscribeMidiCallback(&callback, kPort);
        }
    }
    UsbMidiDeviceManager::DeleteInstance();
    state.counters["registry_ns"] = BenchSupport::Median(registryNs);
    state.counters["direct_ns"] = BenchSupport::Median(directNs);
    // An average over all iterations: 30000 allocations in three rounds of 10000 messages give
    // 1.0.
    state.counters["allocations_per_message"] = static_cast<double>(allocations) / static_cast<double>(messages);
}
BENCHMARK(BM_RegistryDispatchAgainstDirectCalls)->Arg(1)->Arg(4);

constexpr int kCards = 16;

// Cards as the kernel shows them, each a USB device with its four attributes.
std::string MakeSysfsTree()
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "vexo-bench-sysfs";
    // The path is the same in every run and create_directory_symlink throws on an existing name,
    // so a leftover tree has to go first.
    fs::remove_all(root);
    for (int card = 0; card < kCards; ++card)
    {
        const fs::path device = root / "devices" / ("usb" + std::to_string(card)) / "1-1";
        fs::create_directories(device / "1-1:1.0");
        char id[8];
        // Product ids differ by card alone: card 15 gets 0x0280 + 15, written as "028f" and a
        // newline, six bytes with the terminator.
        std::snprintf(id, sizeof id, "%04x\n", 0x0280 + card);
        std::ofstream(device / "idVendor") << "1c75\n";
        std::ofstream(device / "idProduct") << id;
        std::ofstream(device / "manufacturer") << "Kelvora\n";
        std::ofstream(device / "product") << "Device " << card << "\n";
        const fs::path cardFolder = root / "class" / "sound" / ("card" + std::to_string(card));
        fs::create_directories(cardFolder);
        // The link leads to the interface folder, one level below the attribute files, so a reader
        // has to go up to the parent to find them.
        fs::create_directory_symlink(device / "1-1:1.0", cardFolder / "device");
    }
    return root.string();
}

class CardWalk : public IAlsaPortWalk
{
public:
    std::vector<SAlsaPort> GetSources() override { return Ports(); }
    std::vector<SAlsaPort> GetDestinations() override { return {}; }

private:
    static std::vector<SAlsaPort> Ports()
    {
        // Name and number repeat what MakeSysfsTree writes: port "Device 3" on card 3 belongs to
        // the folder card3, whose product file reads "Device 3".
        std::vector<SAlsaPort> ports;
        for (int card = 0; card < kCards; ++card)
            ports.push_back({"Device " + std::to_string(card), card});
        return ports;
    }
};

void BM_PortIndexesAgainstPlainReads(benchmark::State& state)
{
    const std::string root = MakeSysfsTree();
    UsbMidiPortFinder finder(std::make_unique<CardWalk>(), root);
    std::vector<double> findNs;
    std::vector<double> plainNs;
    constexpr int kCalls = 20;
    for (auto _ : state)
    {
        findNs.push_back(BenchSupport::NanosecondsPerCall(kCalls, [&] {
            // Looks for 0x028f, the last card's product. The vendor is the same on all cards, so
            // only the product id singles it out.
            benchmark::DoNotOptimize(finder.Find(0x1c75, 0x0280 + kCards - 1));
        }));
        plainNs.push_back(BenchSupport::NanosecondsPerCall(kCalls, [&] {
            size_t bytes = 0;
            for (int card = 0; card < kCards; ++card)
            {
                // The ".." stays in the path and is resolved after the link is followed:
                // card3/device/.. ends in devices/usb3/1-1.
                const std::filesystem::path folder =
                    std::filesystem::path(root) / "class" / "sound" / ("card" + std::to_string(card)) / "device" / "..";
                for (const char* name : {"idVendor", "idProduct", "manufacturer", "product"})
                {
                    // Opened afresh for each attribute, so the baseline includes the cost of
                    // opening; getline drops the newline, so "1c75" counts as 4 bytes.
                    std::ifstream file(folder / name);
                    std::string text;
                    std::getline(file, text);
                    bytes += text.size();
                }
            }
            benchmark::DoNotOptimize(bytes);
        }));
    }
    std::filesystem::remove_all(root);
    const double find = BenchSupport::Median(findNs);
    const double plain = BenchSupport::Median(plainNs);
    state.counters["find_us"] = find / 1000.0;
    state.counters["plain_reads_us"] = plain / 1000.0;
    // Above 1 the search costs more than the plain reads; 0 stands for a baseline that measured
    // nothing.
    state.counters["ratio"] = plain > 0.0 ? find / plain : 0.0;
}
BENCHMARK(BM_PortIndexesAgainstPlainReads)->Unit(benchmark::kMillisecond);
} // namespace

/*
 * Measures how much resident memory and live heap plug-in instances add to a process. The parent
 * function starts this executable again through a shell pipe, and the child function does the
 * loading there. The child takes three footprints, before any instance, after the first and after
 * the last, and prints them on one line. The parent parses that line and turns the absolute sizes
 * into differences. The print format and the parse format must therefore change together.
 */
#include "InstanceMemory.h"

#include "HostWindow.h"
#include "MessagePump.h"
#include "PluginLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace HostCompare
{
namespace
{
// What the editor's opening posts (its first frames, its context's thread) runs within this.
constexpr int kEditorSettleMs = 2000;
constexpr int kSettleMs = 200;

struct SFootprint
{
    double mResidentMb = 0.0;
    double mHeapMb = 0.0;
};

SFootprint Footprint()
{
    // Both figures start at zero, and the resident one stays there when the file cannot be read.
    SFootprint footprint;
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    // The first two fields of statm are the total and the resident size, counted in pages: 25600
    // resident pages of 4096 bytes make 100 MB.
    if (statm >> pages >> resident)
        footprint.mResidentMb = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
                                (1024.0 * 1024.0);
    // Heap in use is the sum of blocks handed out from the arenas and blocks that malloc mapped
    // separately; large allocations would be missed without the second term.
    const struct mallinfo2 heap = mallinfo2();
    footprint.mHeapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    return footprint;
}

void Settle(int milliseconds)
{
    // Pending messages are delivered, the loop then runs for the given time so that timers and
    // later posts get their turn, and whatever those left behind is delivered last.
    DemoHost::DeliverPendingMessages();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    DemoHost::DeliverPendingMessages();
}

std::unique_ptr<juce::AudioPluginInstance> Load(const std::filesystem::path& bundle, double sampleRate, int blockSize,
                                                juce::String& error)
{
    juce::PluginDescription description;
    auto instance = DemoHost::LoadVst3Plugin(juce::File(bundle.string()), sampleRate, blockSize, description, error);
    if (instance == nullptr)
        return nullptr;
    instance->enableAllBuses();
    instance->prepareToPlay(sampleRate, blockSize);
    return instance;
}
} // namespace

int RunInstanceMemoryChild(const std::filesystem::path& bundle, int instances, bool withEditor, double sampleRate,
                           int blockSize)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String error;
    {
        // What every host pays before any plug-in: the scan (the module loaded and let go) and,
        // with an editor, its own desktop and a first window.
        juce::VST3PluginFormat format;
        // The format and the list live only in this block, so they are gone before the baseline is
        // taken.
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(types, bundle.string());
    }
    std::unique_ptr<DemoHost::HostWindow> window;
    if (withEditor)
    {
        // Opening and closing a window with an empty component puts the one-time cost of windows
        // into the baseline instead of into the first instance.
        juce::Component empty;
        empty.setSize(400, 300);
        DemoHost::HostWindow first;
        first.Show(empty);
        Settle(kSettleMs);
    }
    Settle(kSettleMs);
    // The baseline: everything allocated from here to the next footprint counts as the first
    // instance's.
    const SFootprint before = Footprint();

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> loaded;
    // Declared after the instances, so that an early return destroys the editor before the plug-in
    // it belongs to.
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // A failed load is stored as a null entry, which the check below turns into an error exit.
    loaded.push_back(Load(bundle, sampleRate, blockSize, error));
    if (loaded.back() != nullptr && withEditor)
    {
        // The caller owns the returned editor, hence the unique_ptr.
        editor.reset(loaded.back()->createEditorIfNeeded());
        if (editor == nullptr)
            error = "the plug-in made no editor";
        else
        {
            window = std::make_unique<DemoHost::HostWindow>();
            window->Show(*editor);
        }
    }
    if (loaded.back() == nullptr || (withEditor && editor == nullptr))
    {
        std::fprintf(stderr, "%s: %s\n", bundle.c_str(), error.toRawUTF8());
        return 1;
    }
    // With an editor the wait is ten times longer, 2000 ms against 200 ms, before the size is
    // read.
    Settle(withEditor ? kEditorSettleMs : kSettleMs);
    const SFootprint first = Footprint();
    // Counting starts at 1 because the first instance is already loaded; with one instance the
    // loop does nothing.
    for (int i = 1; i < instances; ++i)
    {
        loaded.push_back(Load(bundle, sampleRate, blockSize, error));
        if (loaded.back() == nullptr)
        {
            std::fprintf(stderr, "%s: instance %d: %s\n", bundle.c_str(), i + 1, error.toRawUTF8());
            return 1;
        }
        DemoHost::DeliverPendingMessages();
    }
    Settle(kSettleMs);
    const SFootprint all = Footprint();
    std::printf("instance_memory %.4f %.4f %.4f %.4f %.4f %.4f %d\n", before.mResidentMb, first.mResidentMb,
                all.mResidentMb, before.mHeapMb, first.mHeapMb, all.mHeapMb, loaded.front()->getParameters().size());
    // Flushed before teardown, so the result is already in the pipe while the plug-ins are being
    // destroyed.
    std::fflush(stdout);

    // Teardown goes from the outside in: the editor, its window, then the instances, with messages
    // delivered both before and after they are destroyed.
    editor.reset();
    window.reset();
    for (auto& instance : loaded)
        instance->releaseResources();
    DemoHost::DeliverPendingMessages();
    loaded.clear();
    DemoHost::DeliverPendingMessages();
    return 0;
}

SInstanceMemory MeasureInstanceMemoryInChild(const std::filesystem::path& bundle, int instances, bool withEditor)
{
    SInstanceMemory memory;
    std::error_code error;
    // The link is resolved here because the command runs in a shell, where /proc/self/exe would
    // name the shell.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // The paths are the benchmark's own (a temporary folder, the build tree): quoted whole.
    const std::string command = "'" + self.string() + "' '" + std::string(kInstanceMemoryOption) + bundle.string() +
                                "' " + std::to_string(instances) + (withEditor ? " 1" : " 0");
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
    {
        memory.mError = "cannot start " + command;
        return memory;
    }
    double before = 0.0, first = 0.0, all = 0.0, heapBefore = 0.0, heapFirst = 0.0, heapAll = 0.0;
    bool found = false;
    char line[512];
    // Reading goes on to the end of the output, and lines that do not yield all seven values are
    // passed over, so a plug-in may print text of its own.
    while (std::fgets(line, sizeof line, child) != nullptr)
        if (std::sscanf(line, "instance_memory %lf %lf %lf %lf %lf %lf %d", &before, &first, &all, &heapBefore,
                        &heapFirst, &heapAll, &memory.mHostParameters) == 7)
            found = true;
    // A child that printed its figures but exited with an error counts as failed too.
    if (pclose(child) != 0 || !found)
    {
        memory.mError = "the instance memory of " + bundle.string() + " failed";
        return memory;
    }
    memory.mFirstMb = first - before;
    memory.mFirstHeapMb = heapFirst - heapBefore;
    if (instances > 1)
    {
        // Sizes of 50 before, 80 after the first and 120 after five give 30 for the first and (120
        // - 80) / 4 = 10 for each further one. The guard avoids dividing by zero with a single
        // instance.
        memory.mFurtherMb = (all - first) / (instances - 1);
        memory.mFurtherHeapMb = (heapAll - heapFirst) / (instances - 1);
    }
    return memory;
}
} // namespace HostCompare

// A host session that opens and closes the plug-in's editor all day: the built bundle in JUCE's
// VST3 host, its editor shown in a host window and closed 200 times. The process's resident
// size grows by no more than the allocator's noise over the openings after the twentieth (the
// first openings load fonts, images and the toolkit's own caches once). Each opening makes a
// new OpenGL context on a new render thread; a context the driver never frees costs about a
// megabyte. On a loaded machine the driver may first load its own tens of megabytes in any one
// opening, later than the twentieth: what is kept per opening grows both halves of the run,
// that one load only one of them.

#include "HostWindow.h"
#include "HostedPluginTest.h"
#include "MessagePump.h"
#include "tests/support/DisplayLock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator interface (GCC installs no header of it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
constexpr int kOpenings = 200;
constexpr int kSettledOpening = 20;
constexpr int kHalfwayOpening = (kSettledOpening + kOpenings) / 2;
// Generous: resident size moves with the allocator and the X server's buffers. Per half of the
// openings after the settled one (90 openings, about 90 kB each).
constexpr long kAllowedGrowthKb = 8 * 1024;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer keeps freed blocks in its quarantine (256 MB), so the resident size grows with
// what is freed: there the heap's blocks in use are what the openings keep.
long KeptKb()
{
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
}
#else
long KeptKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}
#endif

using EditorReopenMemoryTest = DemoHost::HostedPluginTest;

TEST_F(EditorReopenMemoryTest, TwoHundredOpeningsOfTheEditorKeepTheResidentSize)
{
    // The host's windows sit at the screen's origin, over those of tests that read the screen.
    HostFakes::DisplayLock display;
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);

    long settled = 0;
    long halfway = 0;
    for (int opening = 1; opening <= kOpenings; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr) << "opening " << opening;
        auto window = std::make_unique<DemoHost::HostWindow>();
        window->Show(*editor);
        ASSERT_TRUE(DemoHost::DeliverPendingMessages()) << "opening " << opening;
        ASSERT_NE(window->getPeer(), nullptr) << "opening " << opening;
        // The plug-in's window is a child of the host's: it goes first.
        editor.reset();
        window.reset();
        ASSERT_TRUE(DemoHost::DeliverPendingMessages()) << "closing " << opening;
        if (opening == kSettledOpening)
            settled = KeptKb();
        if (opening == kHalfwayOpening)
            halfway = KeptKb();
    }
    const long last = KeptKb();
    ASSERT_GT(settled, 0);
    EXPECT_LE(std::min(halfway - settled, last - halfway), kAllowedGrowthKb)
        << "kept " << settled << " kB after opening " << kSettledOpening << ", " << halfway << " kB after "
        << kHalfwayOpening << ", " << last << " kB after " << kOpenings;
}
} // namespace

// A host session that opens and closes the plug-in's editor all day: the built bundle in JUCE's
// VST3 host, its editor shown in a host window and closed 200 times. The process's resident
// size after the last opening stays near its size after the twentieth (the first openings
// load fonts, images and the toolkit's own caches once). Each opening makes a new OpenGL
// context on a new render thread; a context the driver never frees costs about a megabyte.

#include "HostWindow.h"
#include "HostedPluginTest.h"
#include "MessagePump.h"
#include "tests/support/DisplayLock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace
{
constexpr int kOpenings = 200;
constexpr int kSettledOpening = 20;
// Generous: resident size moves with the allocator and the X server's buffers.
constexpr long kAllowedGrowthKb = 16 * 1024;

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

using EditorReopenMemoryTest = DemoHost::HostedPluginTest;

TEST_F(EditorReopenMemoryTest, TwoHundredOpeningsOfTheEditorKeepTheResidentSize)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizer keeps freed memory in its quarantine (256 MB), so the resident size grows
    // with what is freed, not with what is kept: the figure says nothing there.
    GTEST_SKIP() << "the resident size of a sanitizer build counts its quarantine";
#endif
    // The host's windows sit at the screen's origin, over those of tests that read the screen.
    HostFakes::DisplayLock display;
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);

    long settled = 0;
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
            settled = ResidentKb();
    }
    const long last = ResidentKb();
    ASSERT_GT(settled, 0);
    EXPECT_LE(last - settled, kAllowedGrowthKb)
        << "resident " << settled << " kB after opening " << kSettledOpening << ", " << last << " kB after "
        << kOpenings;
}
} // namespace

// The toolkit's desktop made after the loading on a thread of its own: made by itself a while
// after the start, made at once when an editor asks for it first, and never made when the
// instance ends before its delay (a host reading the plug-in's description). Each test runs in
// a process of its own, which has no desktop before it.

#include "wrapperlib/src/GUI/ToolkitDesktopStart.h"

#include "tests/support/ConditionWaits.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
bool DesktopMade()
{
    return WrapperLib::ToolkitDesktop::DisplayLayerMade();
}

class ToolkitDesktopStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no X display";
        WrapperLib::ToolkitDesktop::AllowStartAtLoad();
    }

    void TearDown() override { WrapperLib::ToolkitDesktop::Join(); }

    juce::ScopedJuceInitialiser_GUI mRuntime;
};

TEST_F(ToolkitDesktopStartTest, AStartAfterTheLoadingMakesTheDesktopByItself)
{
    ASSERT_FALSE(DesktopMade());
    WrapperLib::ToolkitDesktop::StartAtLoad();
    EXPECT_TRUE(TestWaits::PollUntil(DesktopMade));
    // The editor then finds it made, and the start is over.
    WrapperLib::ToolkitDesktop::Finish();
    EXPECT_TRUE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr);
}

TEST_F(ToolkitDesktopStartTest, AnEditorBeforeTheDelayFindsTheDesktopMade)
{
    WrapperLib::ToolkitDesktop::StartAtLoad();
    WrapperLib::ToolkitDesktop::Finish();
    EXPECT_TRUE(DesktopMade());
    EXPECT_TRUE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr);
}

TEST_F(ToolkitDesktopStartTest, AnInstanceEndedBeforeTheDelayMakesNoDesktop)
{
    WrapperLib::ToolkitDesktop::StartAtLoad();
    WrapperLib::ToolkitDesktop::Join();
    EXPECT_FALSE(DesktopMade());
    // A later editor still gets its desktop.
    WrapperLib::ToolkitDesktop::Finish();
    EXPECT_TRUE(DesktopMade());
}
} // namespace

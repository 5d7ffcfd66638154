// The toolkit's first desktop, made while a thread scans the font folders, with its display
// connection made there or at the loading: the desktop is there with its displays afterwards,
// and a desktop made before stays the one there. Each test runs in
// a process of its own, which has no desktop before it.

#include "wrapperlib/src/GUI/ToolkitDesktopStart.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
class ToolkitDesktopStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no X display";
    }

    juce::ScopedJuceInitialiser_GUI mRuntime;
};

TEST_F(ToolkitDesktopStartTest, TheFirstBuildFindsTheDesktopWithItsDisplays)
{
    WrapperLib::ToolkitDesktop::Finish();
    const juce::Displays::Display* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(primary, nullptr);
    EXPECT_FALSE(primary->totalArea.isEmpty());
}

TEST_F(ToolkitDesktopStartTest, AfterAConnectionMadeAtLoadingTheFirstBuildFindsTheDesktop)
{
    WrapperLib::ToolkitDesktop::AllowStartAtLoad();
    WrapperLib::ToolkitDesktop::StartAtLoad();
    WrapperLib::ToolkitDesktop::Finish();
    const juce::Displays::Display* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(primary, nullptr);
    EXPECT_FALSE(primary->totalArea.isEmpty());
}

TEST_F(ToolkitDesktopStartTest, ADesktopMadeBeforeStaysTheOneThere)
{
    juce::Desktop& before = juce::Desktop::getInstance();
    WrapperLib::ToolkitDesktop::Finish();
    EXPECT_EQ(&juce::Desktop::getInstance(), &before);
    EXPECT_NE(before.getDisplays().getPrimaryDisplay(), nullptr);
}
} // namespace

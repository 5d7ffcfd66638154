// The tips overlay: a veil over the editor with holes over the marked containers and the
// named LEDs.

#include "HighlightTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace HighlightTest;

// BuildScene comes first in a drawing test; Snapshot then paints the root as it stands at that
// moment, so changes made in between are seen.
class HighlightOverlayTest : public TipFixture
{
protected:
    // White behind everything, the overlay, a marked and an unmarked container, a red LED.
    void BuildScene()
    {
        const std::string back = R"(<smartcomponent title="Back" x="0" y="0" w="300" h="200" bg-color="FFFFFFFF"/>)";
        const std::string led = R"(<smartcomponent title="Led" x="200" y="20" w="20" h="20" bg-color="FFFF0000"/>)";
        ASSERT_TRUE(BuildTips(back + Overlay(R"(leds="Led")") +
                              Container("A", R"(comp="TA" highlight-method="border")", Target("TA")) +
                              Container("B", R"(comp="TB" highlight-method="border")", Target("TB"),
                                        Roles("Region2"), R"(x="100" y="100" w="60" h="40")") +
                              led))
            << Error();
        // Container B is bound to Region2, which keeps its (-1, -1), so A is the one marked
        // container.
        mModel.SetRegion(kRegionId, 0.0f, 1.0f);
        // The editor's root is shown.
        mRoot->setVisible(true);
        TheOverlay()->OpenComponent("");
    }
    // The root and the overlay both start at (0, 0) and the scale is 1, so a pixel's position
    // equals its layout coordinates.
    juce::Image Snapshot() { return mRoot->createComponentSnapshot({0, 0, 300, 200}, true, 1.0f); }
    // The tolerance of 2 absorbs rounding when the veil is blended.
    static void ExpectGrey(juce::Colour colour, int level)
    {
        EXPECT_NEAR(colour.getRed(), level, 2);
        EXPECT_NEAR(colour.getGreen(), level, 2);
        EXPECT_NEAR(colour.getBlue(), level, 2);
    }
};

// The veil colour A0000000 is black with alpha 160, so white beneath it becomes 255 * (255 - 160)
// / 255 = 95. A hole leaves the 255.
TEST_F(HighlightOverlayTest, VeilsAllButTheMarkedContainersAndTheLeds)
{
    BuildScene();
    EXPECT_EQ(TheOverlay()->GetLedCount(), 1u);
    EXPECT_GE(TheOverlay()->GetContainerCapacity(), HighlightOverlay::kReservedContainers);
    const juce::Image image = Snapshot();
    ExpectGrey(image.getPixelAt(40, 40), 255);
    // One pixel inside A's corner at (20, 20): the hole reaches the container's edge.
    ExpectGrey(image.getPixelAt(21, 21), 255);
    // Inside B, which spans (100, 100) to (160, 140) and has no mark. The next two points lie
    // outside both containers.
    ExpectGrey(image.getPixelAt(120, 120), 95);
    ExpectGrey(image.getPixelAt(250, 150), 95);
    ExpectGrey(image.getPixelAt(5, 5), 95);
    // The centre of the LED, which spans (200, 20) to (220, 40). Under the veil its red would be
    // 95 as well.
    const juce::Colour led = image.getPixelAt(210, 30);
    EXPECT_EQ(led.getRed(), 255);
    EXPECT_EQ(led.getGreen(), 0);
}

// The region is still marked, so a hole needs both a mark and a visible container. The container
// is hidden after the overlay was opened, which shows that visibility is looked at when painting.
TEST_F(HighlightOverlayTest, HiddenMarkedContainerIsVeiled)
{
    BuildScene();
    ContainerNamed("A")->setVisible(false);
    ExpectGrey(Snapshot().getPixelAt(40, 40), 95);
}

// Spaces are kept as part of a name: " a," gives " a", not "a". The trailing comma adds no empty
// name.
TEST_F(HighlightOverlayTest, LedNamesAreSplitAtCommasSkippingEmptyOnes)
{
    EXPECT_EQ(HighlightOverlay::SplitLedNames("a,,b"), std::vector<std::string>({"a", "b"}));
    EXPECT_EQ(HighlightOverlay::SplitLedNames(""), std::vector<std::string>());
    EXPECT_EQ(HighlightOverlay::SplitLedNames(" a,"), std::vector<std::string>({" a"}));
}

TEST_F(HighlightOverlayTest, BadOverlaysFailWithTheirTexts)
{
    // Found after the whole editor exists: the build fails all the same.
    EXPECT_FALSE(BuildTips(Overlay(R"(leds="Nope")")));
    EXPECT_NE(mLayout->GetLastError().find("highlight_overlay: component Nope not found."), std::string::npos)
        << mLayout->GetLastError();
    // The failed build leaves its layout behind, so the second case starts with a new root and
    // builder.
    MakeBuilder();
    ASSERT_FALSE(BuildTips(R"(<highlight_overlay title="Overlay" x="0" y="0" w="10" h="10"/>)"));
    EXPECT_EQ(Cause(), "highlight_overlay: must be named Highlight Overlay");
}
} // namespace

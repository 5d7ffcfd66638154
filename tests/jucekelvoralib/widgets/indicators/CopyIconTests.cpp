// The copy icon: the statuses its block takes, the colours each shows, the visibility that
// follows the active status, the pulse and the circle it paints.
#include "IndicatorTestSupport.h"

#include "../controls/ButtonTestSupport.h"

#include "jucekelvoralib/src/widgets/indicators/CopyIcon.h"

using IndicatorTest::IndicatorFixture;
using JuceKelvoraLib::CopyIcon;

namespace
{
// The circle expected for statuses 1 and 3. It is not the layout's active-circle-color FF8080FF as
// given but a darker shade, each channel at about 0.77: 128 becomes 98 (0x62) and 255 becomes 196
// (0xC4), with alpha kept.
constexpr uint32_t kCircle = 0xFF6262C4u;

class CopyIconTest : public IndicatorFixture
{
protected:
    CopyIconTest() { mWidgetName = "c"; }

    // Each role gets a colour of its own, so a test can tell from one ARGB value which role was
    // picked. The caller's attributes are appended to these.
    std::unique_ptr<CopyIcon> MakeIcon(const std::string& attributes)
    {
        auto icon = Make<CopyIcon>(R"(<copyicon default-color="FF101010" selected-color="FF202020" )"
                                   R"(active-color="FF303030" default-circle-color="FF404040" )"
                                   R"(active-circle-color="FF8080FF" )" +
                                       attributes + "/>",
                                   &CopyIcon::Create, 40, 40);
        icon->setVisible(true);
        return icon;
    }
    // Goes through the slot by its name, as a sender of the status would. Block and status are
    // both ints, so mind their order.
    static void Status(CopyIcon& icon, int block, int status)
    {
        ButtonTest::CallSlot<void(int, int)>(icon, "UpdateStatus", block, status);
    }
};
} // namespace

// The index attribute counts from 1 and blocks from 0, so index 2 listens to block 1.
TEST_F(CopyIconTest, TakesTheStatusOfItsOwnBlockOnly)
{
    auto icon = MakeIcon(R"(index="2")");
    Status(*icon, 1, 1);
    EXPECT_EQ(icon->GetStatus(), 1);
    Status(*icon, 2, 3);
    EXPECT_EQ(icon->GetStatus(), 1) << "block 2 is the third icon's";
}

TEST_F(CopyIconTest, EachStatusShowsItsColours)
{
    const struct
    {
        int mStatus;
        uint32_t mText, mCircle;
    } cases[] = {
        {0, 0xFF101010u, 0xFF404040u}, {1, 0xFF202020u, kCircle}, {2, 0xFF101010u, 0xFF404040u},
        {3, 0xFF303030u, kCircle},     {5, 0u, 0u},
    };
    auto icon = MakeIcon("");
    // One icon goes through all the cases, so each status must replace the colours of the one
    // before. Status 5 has to stay last, because the snapshot after the loop relies on it.
    for (const auto& c : cases)
    {
        Status(*icon, 0, c.mStatus);
        EXPECT_EQ(icon->GetTextColour().getARGB(), c.mText) << c.mStatus;
        EXPECT_EQ(icon->GetBgColour().getARGB(), c.mCircle) << c.mStatus;
        EXPECT_EQ(icon->GetCurrentCircleColour().getARGB(), c.mCircle) << c.mStatus;
    }
    // Status 5 paints a transparent circle.
    EXPECT_EQ(PixelAt(Snapshot(*icon), 20, 20), 0u);
}

TEST_F(CopyIconTest, ShowOnCopyFollowsTheActiveStatusUnlessCopying)
{
    auto icon = MakeIcon(R"(show-on-copy="1")");
    // Hidden by hand first, so that only status 3 can have made it visible.
    icon->setVisible(false);
    Status(*icon, 0, 3);
    EXPECT_TRUE(icon->isVisible());
    Status(*icon, 0, 0);
    EXPECT_FALSE(icon->isVisible());

    Status(*icon, 0, 3);
    // The copy mode is set before the status changes; without it, leaving status 3 hides the icon,
    // as the step above shows.
    icon->SetCopyMode(1);
    Status(*icon, 0, 1);
    EXPECT_TRUE(icon->isVisible()) << "the copy mode keeps it";
}

TEST_F(CopyIconTest, OnlyTheTextOneSwitchesHoverAndShowOnCopyOn)
{
    // Stored layouts write "1"; "true" has always meant off.
    EXPECT_FALSE(MakeIcon(R"(hover="true" show-on-copy="true")")->GetSettings().mHover);
    EXPECT_FALSE(MakeIcon(R"(hover="true" show-on-copy="true")")->GetSettings().mShowOnCopy);
    EXPECT_TRUE(MakeIcon(R"(hover="1" show-on-copy="1")")->GetSettings().mShowOnCopy);

    // No status is sent here, so leaving the icon must bring back the default circle colour.
    auto icon = MakeIcon(R"(hover="1" hover-color="FF00FF00")");
    icon->mouseEnter(ButtonTest::MouseAt(*icon, {}));
    EXPECT_EQ(icon->GetBgColour().getARGB(), 0xFF00FF00u);
    icon->mouseExit(ButtonTest::MouseAt(*icon, {}));
    EXPECT_EQ(icon->GetBgColour().getARGB(), 0xFF404040u);
}

// A cycle is 26 ticks and the pulse 3 * 26 = 78. The callback is called by hand, which makes the
// count exact: 1 tick, then 24 in the loop, then the 26th that ends the cycle.
TEST_F(CopyIconTest, APulseLastsThreeCyclesAndEndsOnTheCurrentColours)
{
    auto icon = MakeIcon(R"(show-on-copy="1")");
    Status(*icon, 0, 1);
    icon->StartPulse(20);
    EXPECT_TRUE(icon->isTimerRunning());
    EXPECT_EQ(icon->getTimerInterval(), 20);
    icon->timerCallback();
    EXPECT_EQ(icon->GetTextColour().getARGB(), 0xFF202020u) << "the first tick is the start colour";
    for (int tick = 1; tick < 25; ++tick)
        icon->timerCallback();
    icon->timerCallback();
    EXPECT_EQ(icon->GetTextColour().getARGB(), 0xFF303030u) << "a cycle ends on the active colour";
    // 51 more ticks, 77 in all, one short of the end.
    for (int tick = 26; tick < 77; ++tick)
        icon->timerCallback();
    EXPECT_TRUE(icon->isTimerRunning()) << "77 ticks";
    icon->timerCallback();
    EXPECT_FALSE(icon->isTimerRunning()) << "78 ticks";
    // The pulse must leave no blended colour behind: text and circle are again those of status 1.
    EXPECT_EQ(icon->GetTextColour().getARGB(), 0xFF202020u);
    EXPECT_EQ(icon->GetBgColour().getARGB(), kCircle);
    EXPECT_FALSE(icon->isVisible()) << "the pulse of an icon that is not active hides it";
}

// An eighth of 40 px is 5, so the circle spans 5 to 35. Row 6 at the middle column is just inside
// it, while columns 2 and 37 are outside and stay transparent.
TEST_F(CopyIconTest, PaintsTheCircleInsideAnEighthOfTheSize)
{
    auto icon = MakeIcon("");
    Status(*icon, 0, 1);
    const juce::Image image = Snapshot(*icon);
    EXPECT_EQ(PixelAt(image, 20, 20), kCircle);
    EXPECT_EQ(PixelAt(image, 20, 6), kCircle);
    EXPECT_EQ(PixelAt(image, 2, 20), 0u);
    EXPECT_EQ(PixelAt(image, 37, 20), 0u);

    // With sc-style the corner at (2, 2) is filled too, which the inset circle would leave empty.
    auto plain = MakeIcon(R"(sc-style="1")");
    Status(*plain, 0, 1);
    const juce::Image square = Snapshot(*plain);
    EXPECT_EQ(PixelAt(square, 2, 2), kCircle) << "the smart component's background fills the box";
}

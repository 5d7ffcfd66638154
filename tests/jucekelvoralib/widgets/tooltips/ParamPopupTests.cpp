// The parameter popup: its show delay, its size, its side of the control within the display,
// a layout's own position for it and the developer mode's identifier text.
#include "TooltipTestSupport.h"

#include <cmath>
#include <fstream>

namespace TipTest
{
namespace
{
using SmartTest::MouseAt;

// The popup belongs to the message manager, so each test calls MakeMessages before it uses Popup
// or ExpectedWidth.
class ParamPopup : public TooltipRig
{
protected:
    void SetUp() override
    {
        TooltipRig::SetUp();
        // The width is set before the manager exists, so 1000 is the reference width and the font
        // keeps its plain height. It also makes room for a control near x = 1000.
        mParent->setBounds(0, 0, 1000, 100);
    }

    // The width the popup takes for a text in its font.
    int ExpectedWidth(const std::string& text) const
    {
        TooltipComponent& popup = mMessages->GetPopup();
        const auto h = static_cast<float>(popup.getHeight());
        const float textWidth = popup.GetFont().getStringWidthFloat(text);
        return static_cast<int>(std::max(2 * h, 0.7f * h + std::ceil(textWidth)) + h / 3);
    }

    TooltipComponent& Popup() const { return mMessages->GetPopup(); }
};

TEST_F(ParamPopup, ShowsAfterTheDelayOrAtOnceWhileDragging)
{
    MakeMessages();
    LinesControl& filter = MakeFilter();
    filter.mouseEnter(MouseAt(filter, 1, 1));
    EXPECT_TRUE(Popup().isTimerRunning()) << "the 350 ms show delay runs";
    // The tick refreshes the text but must not bring the popup up while its delay is running.
    mParamTips->timerCallback();
    EXPECT_EQ(PopupLine(), "none") << "not during the delay";
    EndShowDelay();
    EXPECT_EQ(PopupLine(), "5024 Hz");

    filter.mouseExit(MouseAt(filter, 1, 1));
    EXPECT_EQ(PopupLine(), "none");
    // The popup is a window of its own on the desktop, so it has to be taken off, not just
    // emptied.
    EXPECT_FALSE(Popup().isOnDesktop());

    filter.mouseEnter(MouseAt(filter, 1, 1));
    // The enter before has started the delay again; the drag cancels it.
    filter.mouseDrag(MouseAt(filter, 2, 1));
    EXPECT_FALSE(Popup().isTimerRunning());
    mParamTips->timerCallback();
    EXPECT_EQ(PopupLine(), "5024 Hz") << "dragging shows it without the delay";
}

// The popup starts 5 pixels right of the control and is centred on its height, here at y = 50.
// When it would pass the display's edge it goes 5 pixels left of the control instead.
TEST_F(ParamPopup, SitsRightOfTheControlAndGoesLeftOnceWhenItWouldLeaveTheDisplay)
{
    MakeMessages();
    LinesControl& filter = MakeFilter();
    filter.mouseEnter(MouseAt(filter, 1, 1));
    EndShowDelay();
    const int H = Popup().getHeight();
    EXPECT_EQ(H, static_cast<int>(1.5f * kFontHeight));
    EXPECT_EQ(Popup().getBounds(), juce::Rectangle<int>(155, 50 - H / 2, ExpectedWidth("5024 Hz"), H));
    EXPECT_FALSE(Popup().mOnLeft);
    filter.mouseExit(MouseAt(filter, 1, 1));

    // 60 pixels before the display's right edge: a short text fits, a long one does not.
    filter.setBounds(880, 40, 55, 20);
    filter.mInfos = {Line("Cutoff", "1")};
    filter.mouseEnter(MouseAt(filter, 1, 1));
    EndShowDelay();
    // Font widths differ between systems. If even the short text did not fit, the checks below
    // would prove nothing, so the test stops here.
    ASSERT_LE(940 + ExpectedWidth("1"), 1000);
    EXPECT_EQ(Popup().getX(), 940);

    filter.mInfos = {Line("Cutoff", "a much longer value text")};
    mParamTips->timerCallback();
    EXPECT_TRUE(Popup().mOnLeft);
    // On the left the popup's right edge is fixed, so its x depends on the width of the text.
    EXPECT_EQ(Popup().getX(), 880 - ExpectedWidth("a much longer value text") - 5);

    filter.mInfos = {Line("Cutoff", "1")};
    mParamTips->timerCallback();
    EXPECT_TRUE(Popup().mOnLeft) << "the side changes at most once per hover";
    // The short text would fit on the right again, but the popup stays left and just moves with
    // its new width. Otherwise it would jump from side to side as the value changes.
    EXPECT_EQ(Popup().getX(), 880 - ExpectedWidth("1") - 5);
}

// The position counts from the control's top left corner and replaces the usual side and centring:
// (100 + 10, 40 - 4) = (110, 36).
TEST_F(ParamPopup, APopupPositionOffsetsItFromTheControl)
{
    MakeMessages();
    LinesControl& filter = MakeFilter();
    filter.SetPopupPosition(10, -4);
    filter.mouseEnter(MouseAt(filter, 1, 1));
    EndShowDelay();
    EXPECT_EQ(Popup().getPosition(), juce::Point<int>(110, 36));
}

TEST_F(ParamPopup, TheMarkerFileAddsTheIdentifierAndTheName)
{
    // The stream below creates the file but not its folders. Both must be there before
    // MakeMessages, and the file's content plays no part.
    std::filesystem::create_directories(mDir.File("xdg/Kelvora"));
    std::ofstream(mDir.File("xdg/Kelvora/tooltipmode.txt")) << "anything";
    MakeMessages();
    LinesControl& filter = MakeFilter();
    filter.mouseEnter(MouseAt(filter, 1, 1));
    EndShowDelay();
    EXPECT_EQ(PopupLine(), "5024 Hz [Cutoff_ID:Cutoff]");
}

// Looking for the marker must not create the folder it would be in.
TEST_F(ParamPopup, WithoutTheMarkerNothingIsCreatedInTheDataFolder)
{
    MakeMessages();
    EXPECT_FALSE(mMessages->GetPopup().mTooltipMode);
    EXPECT_FALSE(std::filesystem::exists(mDir.File("xdg/Kelvora")));
}
} // namespace
} // namespace TipTest

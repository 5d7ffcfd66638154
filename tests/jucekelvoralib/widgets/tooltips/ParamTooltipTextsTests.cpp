// What a parameter control's tooltip says in each show-description mode, in the notification
// and in the popup beside it.
#include "TooltipTestSupport.h"

namespace TipTest
{
namespace
{
using SmartTest::MouseAt;

// One row of the table: the first three fields are switches set before the hover, the last two are
// expected texts. An empty mNotification means the notification is hidden, and "none" is what
// PopupLine() returns while the popup is off the screen.
struct SModeCase
{
    int mMode;
    bool mPopupActive;
    bool mTooltipOn;
    std::string mNotification;
    std::string mPopupLine;
};

class ParamTooltipTexts : public TooltipRig
{
};

TEST_F(ParamTooltipTexts, EachModeComposesTheNotificationAndThePopupLine)
{
    // With the popup active in mode 0 the values leave the notification: "Cutoff: 5024 Hz, Res: 10
    // %" shrinks to "Cutoff, Res", and the popup carries Cutoff's value alone.
    const std::vector<SModeCase> cases = {
        {0, false, true, "Cutoff: 5024 Hz, Res: 10 %", "none"},
        {0, true, true, "Cutoff, Res", "5024 Hz"},
        {1, false, true, "Cutoff: low-pass, Res: peak", "none"},
        {2, false, true, "Cutoff: 5024 Hz, Res: 10 % [low-pass, peak]", "none"},
        {0, false, false, "", "none"},
        {0, true, false, "", "none"},
    };
    for (const SModeCase& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mMode) + (c.mPopupActive ? " popup" : "") +
                     (c.mTooltipOn ? "" : " tooltip off"));
        MessageManager& messages = MakeMessages();
        messages.mShowDescription = c.mMode;
        messages.mPopupActive = c.mPopupActive;
        LinesControl& filter = MakeFilter();
        filter.mTooltipEnabled = c.mTooltipOn;

        // The notification has to be complete before the show delay ends; the popup line is
        // checked only after EndShowDelay().
        filter.mouseEnter(MouseAt(filter, 1, 1));
        EXPECT_EQ(Shown(), c.mNotification) << "shown at once";
        EndShowDelay();
        EXPECT_EQ(Shown(), c.mNotification);
        EXPECT_EQ(PopupLine(), c.mPopupLine);
        // Destroys the managers and the control, so messages and filter must not be used past this
        // point.
        Reset();
    }
}

TEST_F(ParamTooltipTexts, AValueTextThatThrowsIsLoggedAndHidesTheTooltip)
{
    MakeMessages().mPopupActive = false;
    LinesControl& filter = MakeFilter();
    filter.mouseEnter(MouseAt(filter, 1, 1));
    ASSERT_EQ(Shown(), "Cutoff: 5024 Hz, Res: 10 %");

    // The flag stays set, so the mouseEnter at the end throws inside GetParamInfos() again, this
    // time on the handler's path.
    filter.mThrow = true;
    EXPECT_NO_THROW(mParamTips->timerCallback());
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(Logged("gui", "Filter")) << "the log names the component";
    EXPECT_TRUE(Logged("gui", "stof"));
    EXPECT_NO_THROW(filter.mouseEnter(MouseAt(filter, 1, 1))) << "nor does a mouse handler let it through";
}
} // namespace
} // namespace TipTest

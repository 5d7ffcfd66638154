// The peak readout: its texts in every locale, the hold time it reads, the refresh of the
// reset modes and of a double-click, and the layouts it refuses.
#include "../DisplayWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/meters/VuMeterPeakDisplay.h"

#include "../../UiTestSupport.h"

#include <limits>

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::VuMeterPeakDisplay;

namespace
{
// Set and the tests notify the display with these ids. The layouts refer to the same parameters by
// the names given in SetUp.
constexpr uint32_t kDisplayLeftId = 1;
constexpr uint32_t kDisplayRightId = 2;
constexpr uint32_t kDisplayModeId = 5;

class VuMeterPeakDisplayTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        Param(kDisplayLeftId).mName = "Left";
        Param(kDisplayRightId).mName = "Right";
        Param(kDisplayModeId).mName = "Mode";
        // Items 0 and 1 wait for no time, while items 2 and 3 carry the hold time in their text:
        // "3 s" becomes an interval of 3000 ms.
        Param(kDisplayModeId).mItems = {"Hold", "Hold too", "1.5 s", "3 s"};
    }
    std::unique_ptr<VuMeterPeakDisplay> Display(const std::string& xml)
    {
        return Make<VuMeterPeakDisplay>(xml, &VuMeterPeakDisplay::Create, 60, 20);
    }
    // Both levels, the reset mode by its single param.
    std::unique_ptr<VuMeterPeakDisplay> Stereo()
    {
        // The param attribute names the reset mode and the children name the levels. The order of
        // the roles matters: a parameter given only in the attribute is not counted as a level.
        return Display(R"(<vumeterpeak param="Mode"><multiple_params param="Left"/>)"
                       R"(<multiple_params param="Right"/></vumeterpeak>)");
    }
    void Set(VuMeterPeakDisplay& display, uint32_t id, float value)
    {
        Param(id).mValue = value;
        display.OnParamValueChanged(id);
    }
    // The tail of a layout with one level. It also closes the element, so a test only puts the
    // start tag in front of it.
    const std::string kLeft = R"(<multiple_params param="Left"/></vumeterpeak>)";
    template <class Make>
    static std::string Refusal(Make make)
    {
        try
        {
            make();
        }
        catch (const CException& e)
        {
            const std::string what = e.what();
            // Cuts at the last bracket, so an earlier one such as "(max 2147483647)" stays in the
            // message. If there is no bracket, rfind gives npos and substr keeps the whole text.
            return what.substr(0, what.rfind('('));
        }
        return "built";
    }
};
} // namespace

// The text is 20 * log10 of the level: 0.5 gives -6.02 and shows as -6.0, and 0.999 gives about
// -0.009, which keeps its minus sign as -0.0. CLIP stands for exactly 1.0, while 2.0 shows as a
// number again. Zero and not-a-number both read -inf.
TEST_F(VuMeterPeakDisplayTest, TheTextIsTheDecibelsWithOneDecimalInEveryLocale)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, const char*> table[] = {{0.5f, "-6.0 dB"}, {0.1f, "-20.0 dB"}, {2.0f, "6.0 dB"},
                                                   {1.0f, "CLIP"},    {0.999f, "-0.0 dB"}, {0.0f, "-inf"},
                                                   {nan, "-inf"}};
    auto check = [&] {
        for (const auto& [value, text] : table)
            EXPECT_EQ(VuMeterPeakDisplay::TextOf(value, true), text) << value;
        EXPECT_EQ(VuMeterPeakDisplay::TextOf(0.5f, false), "-6.0");
        EXPECT_EQ(VuMeterPeakDisplay::TextOf(1.0f, false), "CLIP");
    };
    check();
    // Repeats the table under a locale with a decimal comma, where number formatting that follows
    // the locale would print "-6,0". The second pass is skipped when no such locale can be set.
    const UiTest::ScopedCommaLocale comma(mResources);
    if (comma.Active())
        check();

    auto plain = Display(R"(<vumeterpeak display-dB="0"><multiple_params param="Left"/></vumeterpeak>)");
    EXPECT_EQ(plain->GetText(), "-inf");
    Set(*plain, kDisplayLeftId, 2.0f);
    EXPECT_EQ(plain->GetText(), "6.0");
}

// Reading stops at the first character that is not a digit, so "250ms" gives 250 and "x" gives 0.
// Without the attribute the time is 1500. A number beyond the int range is refused when the
// display is built.
TEST_F(VuMeterPeakDisplayTest, TheHoldTimeIsTheLeadingDigitsOfItsText)
{
    const std::pair<const char*, int> table[] = {{"250ms", 250}, {"x", 0}, {"3000", 3000}};
    for (const auto& [text, ms] : table)
        EXPECT_EQ(Display(std::string(R"(<vumeterpeak reset-time=")") + text + "\">" + kLeft)->GetHoldTime(),
                  ms)
            << text;
    EXPECT_EQ(Display(std::string("<vumeterpeak >") + kLeft)->GetHoldTime(), 1500);
    EXPECT_EQ(Refusal([&] { Display(std::string(R"(<vumeterpeak reset-time="99999999999">)") + kLeft); }),
              "attribute reset-time too big: 99999999999 (max 2147483647)");
}

TEST_F(VuMeterPeakDisplayTest, ADoubleClickShowsTheHighestLevel)
{
    auto display = Stereo();
    ASSERT_EQ(display->GetResetModeId(), kDisplayModeId);
    // Both levels are written but only the left one is notified, so the double-click has to read
    // all levels afresh. The higher one wins: 20 * log10(0.6) is about -4.4.
    Param(kDisplayLeftId).mValue = 0.3f;
    Param(kDisplayRightId).mValue = 0.6f;
    display->OnParamValueChanged(kDisplayLeftId);
    EXPECT_EQ(display->GetText(), "-inf") << "without a reset mode nothing refreshes";
    display->mouseDoubleClick(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0,
                                               0, display.get(), display.get(), juce::Time(), {}, juce::Time(), 2,
                                               false));
    EXPECT_EQ(display->GetText(), "-4.4 dB");
    Set(*display, kDisplayRightId, 1.0f);
    EXPECT_EQ(display->GetText(), "CLIP") << "full scale shows at once";
}

TEST_F(VuMeterPeakDisplayTest, ModeThreeWaitsOneHoldTimeThatLaterChangesDoNotRestart)
{
    auto display = Stereo();
    // With four items, 0.9 * 4 = 3.6 selects item 3, and the 0.1 used later gives 0.4 and so item
    // 0.
    Param(kDisplayModeId).mValue = 0.9f; // item 3
    display->OnParamValueChanged(kDisplayModeId);
    EXPECT_TRUE(display->IsAutoReset());
    Set(*display, kDisplayLeftId, 0.25f);
    ASSERT_TRUE(display->isTimerRunning());
    EXPECT_EQ(display->getTimerInterval(), 3000);
    display->stopTimer();
    // The long interval serves as a marker: had the next level change restarted the wait, the
    // interval would be back at 3000.
    display->startTimer(60000);
    Set(*display, kDisplayRightId, 0.5f);
    EXPECT_EQ(display->getTimerInterval(), 60000) << "the running wait is kept";
    // The tick shows the highest level at that moment: 0.5 from the right, not the 0.25 that
    // started the wait.
    display->timerCallback();
    EXPECT_EQ(display->GetText(), "-6.0 dB");
    EXPECT_FALSE(display->isTimerRunning());

    Param(kDisplayModeId).mValue = 0.1f; // item 0
    display->OnParamValueChanged(kDisplayModeId);
    Set(*display, kDisplayLeftId, 0.7f);
    EXPECT_FALSE(display->isTimerRunning());
}

TEST_F(VuMeterPeakDisplayTest, LevelsNamedOnlyAsChildrenHaveNoResetModeAndAnEmptyListIsRefused)
{
    auto display = Display(R"(<vumeterpeak ><multiple_params param="Left"/><multiple_params param="Right"/></vumeterpeak>)");
    // Without a param attribute, kCurrentParamId stands for "no reset mode". Both children still
    // count as controlled levels.
    EXPECT_EQ(display->GetResetModeId(), JuceKelvoraLib::DeclarativeUI::kCurrentParamId);
    EXPECT_EQ(display->GetControlledParams().size(), 2u);
    // Left sits in the place of the reset mode here, so the list of levels is empty, just as in
    // the layout without any parameter.
    EXPECT_EQ(Refusal([&] { Display(R"(<vumeterpeak param="Left"/>)"); }), "vumeterpeak m: no level parameter");
    EXPECT_EQ(Refusal([&] { Display(R"(<vumeterpeak />)"); }), "vumeterpeak m: no level parameter");

    // A failing parameter must not let an exception out of the mouse handler: the error is logged
    // once under the widget's name.
    Param(kDisplayLeftId).mThrows = true;
    display->mouseDoubleClick(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0,
                                               0, display.get(), display.get(), juce::Time(), {}, juce::Time(), 2,
                                               false));
    EXPECT_EQ(CountLogged("gui", "error", "m mouseDoubleClick: the controller failed"), 1);
}

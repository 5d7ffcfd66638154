// The tutorial list over the rig: its categories and buttons in ascending order, the routing-help
// category that follows the host's name (rebuilt later, never inside a click), the entries laid
// out from the header and body styles at each UI scale, the Next button's delays, the parts it
// requires and the errors a click on a broken tutorial logs.

#include "TutoActionTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/LookAndFeel/KFont.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "tests/support/Waits.h"

#include <gmock/gmock.h>

namespace TutoActionTest
{
namespace
{
using namespace JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::Button;
using testing::ElementsAre;

// Must match the list element in Widgets() character for character, because WidgetsWith searches
// for this exact text.
constexpr const char* kPlainList = R"(<tuto-list title="Tuto_List" x="0" y="0" w="400" h="150"/>)";
// These three colours are the ones written into StyledList's markup; change both together.
const juce::Colour kHeaderInk(0xFF8090A0);
const juce::Colour kBodyInk(0xFFEEDDCC);
const juce::Colour kListBackground(0xFF202428);

// The argument is the whole attribute with its leading space, so an empty string leaves text-x out
// and makes the faulty style that one test needs.
std::string StyledList(const std::string& bodyTextX = R"( text-x="16")")
{
    return R"(<tuto-list title="Tuto_List" x="0" y="0" w="400" h="150" bg-color="0xFF202428">
        <header font="DejaVu Sans" fontsize="14" text-color="0xFF8090A0" text-y="4" text-x="8"/>
        <body font="DejaVu Sans" fontsize="14" text-color="0xFFEEDDCC" text-y="2")" +
           bodyTextX + R"(/></tuto-list>)";
}

// The rig's widgets with another list element, or with one name changed.
std::string WidgetsWith(const std::string& from, const std::string& to)
{
    std::string widgets = Widgets();
    // Replaces the first occurrence only. A `from` that is not in the markup makes find return
    // npos, and replace then throws std::out_of_range, so a mistyped name does not pass unnoticed.
    widgets.replace(widgets.find(from), from.size(), to);
    return widgets;
}

// The body of a tutorial with one screen, filed under the given heading.
std::string Category(const std::string& name)
{
    return R"(<category title=")" + name + R"("/><screen cond="next"/>)";
}

class TutoListTest : public TutorialActionTest
{
protected:
    // Tests that need tutorials write their files before this call, as the list is filled while
    // the layout is built.
    bool BuildList(const std::string& list = StyledList())
    {
        return BuildRig(R"(param="Host")", Knobs() + WidgetsWith(kPlainList, list) + Popups());
    }

    // Headings in order, each with its buttons' captions.
    std::vector<std::pair<std::string, std::vector<std::string>>> Shown() const
    {
        std::vector<std::pair<std::string, std::vector<std::string>>> shown;
        // Follows the order of the category container, not the positions on screen; the tests that
        // care about placement compare the y values or bounds themselves.
        for (const auto& [name, category] : List()->GetCategories())
        {
            std::vector<std::string> captions;
            for (const std::unique_ptr<Button>& button : category.mButtons)
                captions.push_back(button->GetText());
            shown.emplace_back(category.mHeading->GetText(), captions);
        }
        return shown;
    }

    Button* ButtonNamed(const std::string& name) const
    {
        // Searches by component name, which is the tutorial's file name, and not by the caption.
        // The pointer is good only until the list is rebuilt; without a match the result is null.
        for (const auto& [heading, category] : List()->GetCategories())
            for (const std::unique_ptr<Button>& button : category.mButtons)
                if (button->getName().toStdString() == name)
                    return button.get();
        return nullptr;
    }

    // The host parameter reported at that item ("Unknown Host", "Ableton Live 11.3", "Cakewalk 2023").
    void ReportHost(float value)
    {
        // The value is stored before the action is told of the change. The items divide the range
        // evenly: 0 is the first, 0.5 the middle one and 1 the last.
        mParams[kHost].mValue = value;
        mAction->OnParamValueChanged(kHost);
    }

    // Lines of that category and level holding the text.
    int LoggedWith(const std::string& category, const std::string& level, const std::string& text) const
    {
        int count = 0;
        // The comparison chain yields a bool, which adds 1 for a line that matches in all three
        // respects.
        for (const UiTest::SLogLine& line : UiTest::ParseLines(SinkLines()))
            count += line.mCategory == category && line.mLevel == level && line.mText.find(text) != std::string::npos;
        return count;
    }

    static void Click(SmartComponent& component)
    {
        // A left-button press and release at the same point near the top-left corner, so that it
        // counts as a click and not as a drag.
        const juce::MouseEvent event = MouseAt(component, {2.0f, 2.0f}, {2.0f, 2.0f},
                                               juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        // A handler may delete the component during its own click. The pointer turns null in that
        // case, and the remaining steps are skipped.
        juce::Component::SafePointer<juce::Component> alive(&component);
        // No real mouse is over the component, so the hover state is forced for the time of the
        // click.
        component.SetForcedHover(true);
        component.mouseDown(event);
        if (alive != nullptr)
            component.mouseUp(event);
        if (alive != nullptr)
            component.SetForcedHover(false);
    }
};

TEST_F(TutoListTest, CategoriesAscendWithTheirTutorialsSortedByNameAndShownByDisplayName)
{
    // Written in neither name nor category order, so that the order seen below must come from the
    // list.
    WriteTutorial("02_Filters", R"(<screen cond="next"/>)");
    WriteTutorial("01_Oscillators", R"(<screen cond="next"/>)");
    WriteTutorial("Second_B", Category("B"));
    WriteTutorial("First_B", Category("B"));
    WriteTutorial("Only_A", Category("A"));
    ASSERT_TRUE(BuildList()) << Error();

    using Entry = std::pair<std::string, std::vector<std::string>>;
    // The tutorials are sorted by their file names, then shown without the number in front or the
    // category suffix. "01_Oscillators" therefore precedes "02_Filters", although the captions
    // alone would sort the other way. Tutorials without a category go under "Learn The
    // Instrument".
    EXPECT_THAT(Shown(), ElementsAre(Entry{"A", {"Only"}}, Entry{"B", {"First", "Second"}},
                                     Entry{"Learn The Instrument", {"Oscillators", "Filters"}}));
    ASSERT_NE(ButtonNamed("01_Oscillators"), nullptr) << "named by the file";
    const auto& categories = List()->GetCategories();
    EXPECT_LT(categories.at("A").mHeading->getY(), categories.at("B").mHeading->getY());
    EXPECT_LT(ButtonNamed("01_Oscillators")->getY(), ButtonNamed("02_Filters")->getY());
}

TEST_F(TutoListTest, TutorialButtonsTakeTheBodyInkAndTheListsBackgroundAndAreClickableEverywhere)
{
    WriteTutorial("A", R"(<screen cond="next"/>)");
    ASSERT_TRUE(BuildList()) << Error();
    Button* button = ButtonNamed("A");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTextColourInactive(), kBodyInk);
    // Alpha 0xCC is 204 of 255, so hovering and pressing show the body colour at 80 per cent.
    EXPECT_EQ(button->GetTextColourActive(), kBodyInk.withAlpha(static_cast<juce::uint8>(0xCC)));
    EXPECT_EQ(button->GetHoverTextColour(), kBodyInk.withAlpha(static_cast<juce::uint8>(0xCC)));
    // Active and inactive backgrounds both equal the list's, so the state shows in the text colour
    // only.
    EXPECT_EQ(button->GetBackgroundColourInactive(), kListBackground);
    EXPECT_EQ(button->GetBackgroundColourActive(), kListBackground);
    EXPECT_TRUE(button->GetSkipAlphaHitTest());
    EXPECT_FALSE(button->IsToggle());
    EXPECT_EQ(List()->GetCategories().begin()->second.mHeading->GetTextColour(), kHeaderInk);
}

TEST_F(TutoListTest, RoutingHelpShowsTheHostsTutorialElseTheOneForAnyHostAndFollowsTheHostLater)
{
    // There are tutorials for the last host item and for any host, but none for the middle one,
    // which therefore has to fall back.
    WriteTutorial("Cakewalk", Category("Routing Help"));
    WriteTutorial("Unknown Host", Category("Routing Help"));
    ASSERT_TRUE(BuildList()) << Error();
    using Entry = std::pair<std::string, std::vector<std::string>>;

    ReportHost(0.5f);
    // The help name is the reported host without its version number.
    ASSERT_EQ(mAction->GetHelpTutoName(), "Ableton Live");
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_THAT(Shown(), ElementsAre(Entry{"Routing Help", {"Unknown Host"}}));

    // The list still shows the old entry right after the report; the rebuild is queued and takes
    // place when the messages are pumped.
    ReportHost(1.0f);
    EXPECT_THAT(Shown(), ElementsAre(Entry{"Routing Help", {"Unknown Host"}})) << "deferred";
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_THAT(Shown(), ElementsAre(Entry{"Routing Help", {"Cakewalk"}}));

    // A rebuild would create new buttons, so the unchanged pointer shows that none took place.
    Button* shown = ButtonNamed("Cakewalk");
    ReportHost(1.0f);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(ButtonNamed("Cakewalk"), shown) << "the same help name rebuilds nothing";
}

TEST_F(TutoListTest, RoutingHelpWithNeitherTheHostsTutorialNorTheOneForAnyHostIsNotShown)
{
    WriteTutorial("Cakewalk", Category("Routing Help"));
    ASSERT_TRUE(BuildList()) << Error();
    ReportHost(0.5f);
    ASSERT_TRUE(TestWaits::PumpQueued());
    // The whole category is missing, so no heading is left standing without buttons.
    EXPECT_TRUE(List()->GetCategories().empty());
}

TEST_F(TutoListTest, AHostReportedDuringARoutingHelpClickRebuildsOnlyAfterTheClick)
{
    WriteTutorial("Cakewalk", Category("Routing Help"));
    WriteTutorial("Unknown Host", Category("Routing Help"));
    ASSERT_TRUE(BuildList()) << Error();
    // The host's own tutorial is shown first, so that the report made during the click really
    // calls for a different button.
    ReportHost(1.0f);
    ASSERT_TRUE(TestWaits::PumpQueued());
    Button* clicked = ButtonNamed("Cakewalk");
    ASSERT_NE(clicked, nullptr);
    // The tutorial's start reports the host again, as a preset load may.
    SignalSlotEntry entry;
    ASSERT_TRUE(mAction->GetSignal("TutoHelpLaunched", entry));
    // The slot runs in the middle of the click and reports another host, which asks for a rebuild
    // while the button's own handler is still on the stack. The cast throws if the signal is of
    // another type.
    boost::any_cast<SignalOf<e_void_void>*>(entry.object)->connect([this] { ReportHost(0.5f); });
    // Becomes null when the button is deleted, which lets the test see at which moment that
    // happens.
    juce::Component::SafePointer<Button> alive(clicked);

    Click(*clicked);
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), 0) << "the click started the host's tutorial";
    EXPECT_EQ(alive.getComponent(), clicked) << "not destroyed inside its click";
    // Only now does the queued rebuild run, replacing the clicked button by the fallback one.
    ASSERT_TRUE(TestWaits::PumpQueued());
    using Entry = std::pair<std::string, std::vector<std::string>>;
    EXPECT_THAT(Shown(), ElementsAre(Entry{"Routing Help", {"Unknown Host"}}));
    EXPECT_EQ(alive.getComponent(), nullptr);
}

struct SLayoutCase
{
    // The scale the rig reports. A scale of 0 counts as 1, which is why the effective value stands
    // beside it.
    float mScale;
    // What the scale counts as.
    float mEffective;
};

class TutoListLayoutTest : public TutoListTest, public testing::WithParamInterface<SLayoutCase>
{
};

TEST_P(TutoListLayoutTest, EntriesStackByTheirMeasuredTextWithUnscaledSpacings)
{
    // Set before the build, because the entries get their bounds and font sizes then.
    mScale = GetParam().mScale;
    const float scale = GetParam().mEffective;
    WriteTutorial("Oscillators", R"(<screen cond="next"/>)");
    WriteTutorial("Filters", R"(<screen cond="next"/>)");
    WriteTutorial("Mod", Category("Z"));
    ASSERT_TRUE(BuildList()) << Error();
    TutoListComponent& list = *List();
    ASSERT_EQ(list.getWidth(), 400);
    const juce::Font font = JuceKelvoraLib::KFont::Instance()->GetFont("DejaVu Sans").withPointHeight(14.0f);
    // Text is measured with the unscaled font in a correspondingly narrower or wider space, and
    // the result is scaled and cut to an int. At 1.5 the wrapping width is 400 / 1.5, about 267.
    const auto height = [&](const std::string& text) {
        return static_cast<int>(TutoListComponent::MeasureTextHeight(text, font, 400.0f / scale) * scale);
    };
    const auto& categories = list.GetCategories();
    SmartComponent& first = *categories.at("Learn The Instrument").mHeading;
    Button& filters = *ButtonNamed("Filters");
    Button& oscillators = *ButtonNamed("Oscillators");
    SmartComponent& next = *categories.at("Z").mHeading;

    // Horizontal offsets do scale: at 1.5 the heading moves from 8 to 12 and the buttons from 16
    // to 24.
    const int headingX = static_cast<int>(8.0f * scale);
    const int buttonX = static_cast<int>(16.0f * scale);
    // Each entry starts where the one above ends. The gaps of 2, and of 2 + 8 before the next
    // heading, are the same at every scale, and the width stays the list's full 400 in spite of
    // the offset.
    EXPECT_EQ(first.getBounds(), juce::Rectangle<int>(headingX, 0, 400, height("Learn The Instrument")));
    EXPECT_EQ(filters.getBounds(), juce::Rectangle<int>(buttonX, first.getBottom() + 2, 400, height("Filters")));
    EXPECT_EQ(oscillators.getBounds(),
              juce::Rectangle<int>(buttonX, filters.getBottom() + 2, 400, height("Oscillators")));
    EXPECT_EQ(next.getBounds(), juce::Rectangle<int>(headingX, oscillators.getBottom() + 2 + 8, 400, height("Z")));
    EXPECT_FLOAT_EQ(first.GetFontSize(), 14.0f * scale);
    EXPECT_FLOAT_EQ(filters.GetFontSize(), 14.0f * scale);
    // Guards the checks above: if the measurement gave 0, the bounds would agree without showing
    // anything.
    EXPECT_GT(height("Filters"), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, TutoListLayoutTest,
                         testing::Values(SLayoutCase{1.0f, 1.0f}, SLayoutCase{1.5f, 1.5f},
                                         SLayoutCase{0.0f, 1.0f}));

TEST_F(TutoListTest, NextWaitsTheStepsTimeOrOneMillisecondWhenForcedElseShowsTheNextStepAtOnce)
{
    struct SCase
    {
        const char* mAttributes;
        // The expected interval in milliseconds; 0 means that no timer is started.
        int mTimer;
    };
    // A negative time counts as none. The force-to-next attribute works by being there, even with
    // an empty value, and turns a time of 0 into a timer of 1 millisecond.
    const SCase cases[] = {
        {R"(waiting-time="0")", 0},
        {R"(waiting-time="500")", 500},
        {R"(waiting-time="-1")", 0},
        {R"(waiting-time="0" force-to-next="")", 1},
    };
    // One tutorial for each case, T0 to T3. The attributes go on the first of two screens, so
    // there is a step to move on to.
    for (size_t i = 0; i < std::size(cases); ++i)
        WriteTutorial("T" + std::to_string(i),
                      std::string(R"(<screen cond="next" )") + cases[i].mAttributes + R"(/><screen cond="next"/>)");
    ASSERT_TRUE(BuildList()) << Error();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].mAttributes);
        // From the second round on, the previous tutorial is still at its last step, so the click
        // must also begin the new one at step 1.
        Click(*ButtonNamed("T" + std::to_string(i)));
        ASSERT_EQ(Steps(), "1/2");
        PressNext();
        if (cases[i].mTimer == 0)
        {
            EXPECT_EQ(Steps(), "2/2");
            EXPECT_FALSE(mAction->isTimerRunning());
        }
        else
        {
            EXPECT_EQ(Steps(), "1/2") << "no change yet";
            EXPECT_EQ(mAction->getTimerInterval(), cases[i].mTimer);
            // Called directly instead of waiting, so the 500 ms case costs no time.
            mAction->timerCallback();
            EXPECT_EQ(Steps(), "2/2");
        }
    }
}

TEST_F(TutoListTest, EachMissingPartOfTheTextBoxIsNamed)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(title="tuto_TextBox")", "tuto_TextBox in gui-tuto.xml not found ."},
        {R"(title="tuto_TextBox_Steps")", "tuto_TextBox_Steps in gui-tuto.xml not found ."},
        {R"(title="tuto_TextBox_Close")", "mTuto_TextBox_Close in gui-tuto.xml not found ."},
        {R"(title="tuto_TextBox_Next")", "mTuto_TextBox_Next in gui-tuto.xml not found ."},
    };
    // The closing quote belongs to the search text; without it "tuto_TextBox" would also match the
    // longer names. Each message belongs to one case, so lines logged in earlier rounds do not
    // disturb the count.
    for (const auto& [title, text] : cases)
    {
        SCOPED_TRACE(text);
        // The list's failed final pass fails the build with its text.
        BuildRig(R"(param="Host")", Knobs() + WidgetsWith(title, R"(title="Other")") + Popups());
        EXPECT_EQ(LoggedWith("gui", "error", text), 1);
    }
}

TEST_F(TutoListTest, WithoutTheTutorialActionTheListWarnsAndStaysEmpty)
{
    WriteTutorial("A", R"(<screen cond="next"/>)");
    // Built from the elements without the rig, so there is no tutorial action. The build still
    // succeeds, and the lack is only logged.
    ASSERT_TRUE(BuildElements(Knobs() + WidgetsWith(kPlainList, StyledList()))) << Error();
    EXPECT_EQ(CountLogged("gui", "warning", "Tutorial not found"), 1);
    EXPECT_TRUE(List()->GetCategories().empty());
    // Null although the widgets contain a Next button: without the action the list does not take
    // hold of its parts.
    EXPECT_EQ(List()->GetNextButton(), nullptr);
}

TEST_F(TutoListTest, AStyleChildWithoutItsHorizontalOffsetFailsTheBuild)
{
    // The empty argument removes text-x from the body style, and the error has to name that
    // attribute.
    EXPECT_FALSE(BuildList(StyledList("")));
    EXPECT_THAT(Error(), testing::HasSubstr("text-x"));
}

TEST_F(TutoListTest, ABrokenTutorialClickedIsLoggedOnceAndLeavesTheActionIdle)
{
    // The tutorial is listed like any other; its focus on a component that does not exist comes to
    // light only when it starts.
    WriteTutorial("Broken", R"(<screen cond="next" focus="Nope"/>)");
    ASSERT_TRUE(BuildList()) << Error();
    // The error must end in the log and not leave the mouse handler as an exception.
    EXPECT_NO_THROW(Click(*ButtonNamed("Broken")));
    EXPECT_EQ(LoggedWith("Tutorials", "error", "Focused component Nope does not exists."), 1)
        << testing::PrintToString(SinkLines());
    // An index of -1 means that no tutorial runs. Together with the null screen and the hidden
    // panel, it shows that the failed start left nothing half open.
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), -1);
    EXPECT_EQ(mAction->GetCurrentScreen(), nullptr);
    EXPECT_FALSE(Find("Tutorial_Main")->isVisible());
}
} // namespace
} // namespace TutoActionTest

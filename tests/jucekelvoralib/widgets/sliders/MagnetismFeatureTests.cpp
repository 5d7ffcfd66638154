// Magnets: the value held over a zone, the linear pieces around it, a drag that starts on a
// magnet, the nearest zone of a value between zones, wrapping, the zones' load errors and
// their tooltips with expressions.

#include "SliderTestSupport.h"

#include <cmath>
#include <limits>

namespace SliderTest
{
namespace MagnetismCases
{
using JuceKelvoraLib::WithMagnetism;

// [0, .45] -> [0, .5], [.45, .55] -> .5, [.55, 1] -> [.5, 1].
std::string ThreeZones(const std::string& middleExtra = "")
{
    // The pieces meet at 0.45 and 0.55 with equal values, so the mapping has no jump. Outside the
    // magnet the value rises by 0.5 over 0.45 of axis, a little faster than the mouse. middleExtra
    // lands inside the middle zone's tag, so it must start with a space.
    return "<zone from=\"0\" to=\"0.45\" val-from=\"0\" val-to=\"0.5\"/>"
           "<zone from=\"0.45\" to=\"0.55\" val=\"0.5\"" +
           middleExtra +
           "/>"
           "<zone from=\"0.55\" to=\"1\" val-from=\"0.5\" val-to=\"1\"/>";
}

// Tests either drag with mouse events through the whole slider, or call ApplyDragDelta to check
// one step of the mapping without a mouse.
class Magnetism : public SliderFixture
{
protected:
    // One pixel of drag is 0.01: the slider follows the mouse over its 100 pixels.
    std::unique_ptr<ISlider> Magnetic(const std::string& zones, const std::string& attributes = "",
                                      const std::string& type = "magnetic")
    {
        // The attributes are pasted directly behind follow-mouse, so a non-empty text needs a
        // leading space. The height of 100 is what makes one pixel worth 0.01.
        return Build("<slider param=\"P\" type=\"" + type + "\" follow-mouse=\"1\"" + attributes + ">" + zones +
                         "</slider>",
                     40, 100);
    }
    float Value() { return mModel.mParams[1].mValue; }
    std::vector<UI::SParamInfo> Tooltip(ISlider& slider)
    {
        std::vector<UI::SParamInfo> lines;
        slider.GetParamInfos(lines);
        return lines;
    }
    std::string OnlyLine(ISlider& slider)
    {
        const std::vector<UI::SParamInfo> lines = Tooltip(slider);
        // With any other number of lines the text names that number, so a failed comparison shows
        // how many there were.
        return lines.size() == 1 ? lines[0].mValueText : "lines: " + std::to_string(lines.size());
    }
};

// A value of 0.5 starts in the middle of the magnet, at axis point 0.5, so 0.05 or 5 pixels lead
// to either edge.
TEST_F(Magnetism, TheMagnetHoldsItsValueUntilHalfItsWidthIsCrossed)
{
    // 4 pixels reach axis 0.54, still in the magnet. 6 pixels reach 0.56, which is 0.01 into the
    // upper zone: 0.5 + 0.01 / 0.45 * 0.5 = 0.5111. Going down 6 mirrors this to 0.4889.
    const std::pair<int, float> cases[] = {
        {4, 0.5f}, {6, 0.5f + 0.01f / 0.45f * 0.5f}, {-6, 0.5f - 0.01f / 0.45f * 0.5f}, {-4, 0.5f}};
    for (const auto& [pixels, expected] : cases)
    {
        Param(1, "P", 0.5f);
        // Cleared so that the check for writes below sees just what the drag did.
        mModel.mJournal.clear();
        auto slider = Magnetic(ThreeZones());
        // Up is a smaller y, so the pixels are subtracted: 6 pixels up go from y 50 to y 44.
        DragVertically(*slider, 50, {50.0f - static_cast<float>(pixels)});
        EXPECT_NEAR(Value(), expected, 1e-4f) << pixels << " pixels";
        // The value alone can't show this: writing 0.5 again would leave it unchanged but would
        // still reach the model.
        if (std::fabs(static_cast<float>(pixels)) < 5)
            EXPECT_TRUE(mModel.Writes(1).empty()) << "held: nothing written";
    }
}

TEST_F(Magnetism, SkipAtDragStartLeavesTheMagnetAtOnceAndReanchors)
{
    Param(1, "P", 0.5f);
    auto slider = Magnetic(ThreeZones(" skip-at-drag-start=\"1\""));
    // The events are sent one by one instead of through DragVertically because the value is
    // checked after each move.
    slider->mouseDown(Event(*slider, 10, 50, kLeft, 10, 50));
    // One pixel up would reach axis 0.51 and stay in the magnet. The skip starts from the edge at
    // 0.55 instead, so the pixel lands on 0.56.
    slider->mouseDrag(Event(*slider, 10, 49, kLeft, 10, 50, 1, true));
    EXPECT_NEAR(Value(), 0.5f + 0.01f / 0.45f * 0.5f, 1e-4f) << "from the zone's upper edge at once";
    // Two pixels from the press give 0.02 past the edge. The first jump is neither lost nor added
    // a second time.
    slider->mouseDrag(Event(*slider, 10, 48, kLeft, 10, 50, 1, true));
    EXPECT_NEAR(Value(), 0.5f + 0.02f / 0.45f * 0.5f, 1e-4f);
    // Re-anchored on the value it jumped to: the drag goes on in the upper zone instead of
    // falling back into the magnet.
    slider->mouseDrag(Event(*slider, 10, 47, kLeft, 10, 50, 1, true));
    EXPECT_NEAR(Value(), 0.5f + 0.03f / 0.45f * 0.5f, 1e-4f);
    slider->mouseUp(Event(*slider, 10, 47, kLeft, 10, 50, 1, true));
}

// Each step runs from value to axis point, adds the delta, and maps the new axis point back to a
// value.
TEST_F(Magnetism, TheDragStepMapsThroughTheZones)
{
    struct SCase
    {
        const char* mName;
        std::string mZones;
        const char* mAttributes;
        float mValue;
        float mDelta;
        float mExpected;
    };
    // Covers just 0.2 to 0.4, so that a step can end where no zone applies.
    const std::string gapped = "<zone from=\"0.2\" to=\"0.4\" val-from=\"0.2\" val-to=\"0.4\"/>";
    // Past the last zone the axis point itself is the value: 0.3 + 0.5 = 0.8. Wrapping up, 0.9
    // lies at axis 0.91, and 1.11 becomes 0.11. Wrapping down, 0.05 lies at axis 0.045, and -0.055
    // becomes 0.945, which is 0.395 into the upper zone. With the last "to" at 0 there is no
    // length to wrap around, so 0 + 0.2 stays 0.2.
    const SCase cases[] = {
        {"axis point outside every zone", gapped, "", 0.3f, 0.5f, 0.8f},
        {"wrap past the last to", ThreeZones(), " value-wrap=\"1\"", 0.9f, 0.2f, 0.11f / 0.45f * 0.5f},
        {"wrap below 0", ThreeZones(), " value-wrap=\"1\"", 0.05f, -0.1f, 0.5f + 0.395f / 0.45f * 0.5f},
        {"no wrap around an axis without length", "<zone from=\"0\" to=\"0\" val=\"0.3\"/>", " value-wrap=\"1\"",
         0.3f, 0.2f, 0.2f},
        {"not a number moves nothing", ThreeZones(), "", 0.3f, std::numeric_limits<float>::quiet_NaN(), 0.3f},
        {"wrapped, not a number moves nothing", "<zone from=\"0\" to=\"0\" val=\"0.3\"/>", " value-wrap=\"1\"", 0.3f,
         std::numeric_limits<float>::infinity(), 0.3f},
    };
    for (const SCase& each : cases)
    {
        Param(1, "P", each.mValue);
        auto slider = Magnetic(each.mZones, each.mAttributes);
        // The result is the first of the pair; the second tells the drag whether to re-anchor and
        // is not looked at here.
        const float result = slider->ApplyDragDelta(1, each.mValue, each.mDelta).first;
        // Checked apart from the expected value, so a NaN or an infinity is reported as such under
        // the case's name.
        EXPECT_TRUE(std::isfinite(result)) << each.mName;
        EXPECT_NEAR(result, each.mExpected, 1e-4f) << each.mName;
    }
}

// A remainder by an axis length of 0 is not a number, and once written to the parameter it would
// spoil each later step.
TEST_F(Magnetism, AWrappedDragOnAnAxisWithoutLengthWritesOnlyNumbers)
{
    Param(1, "P", 0.3f);
    auto slider = Magnetic("<zone from=\"0\" to=\"0\" val=\"0.3\"/>", " value-wrap=\"1\"");
    DragVertically(*slider, 50, {45, 40});
    // Looks at each value written on the way, since a bad one in the middle could be covered up by
    // a good last one.
    for (float written : mModel.Writes(1))
        EXPECT_TRUE(std::isfinite(written));
    // The value 0.3 sits at axis point 0, and 10 pixels up from there make 0.1, which lies outside
    // the single zone.
    EXPECT_NEAR(Value(), 0.1f, 1e-4f) << "the axis point itself";
}

// Both calls take the same value and step and differ in the parameter id, which decides whether
// the zones apply.
TEST_F(Magnetism, TheSecondaryOfADoubleMagneticIsAPlainDrag)
{
    Param(1, "P", 0.5f);
    Param(2, "Q", 0.5f);
    auto slider = Magnetic(ThreeZones() + "<multiple_params param=\"Q\" title=\"secondary\"/>", "", "doublemagnetic");
    // 0.5 + 0.04 goes straight through to 0.54. On the main parameter the same step ends at axis
    // 0.54, inside the magnet, and gives 0.5.
    EXPECT_NEAR(slider->ApplyDragDelta(2, 0.5f, 0.04f).first, 0.54f, 1e-6f);
    EXPECT_NEAR(slider->ApplyDragDelta(1, 0.5f, 0.04f).first, 0.5f, 1e-6f) << "the main one keeps its magnets";
}

TEST_F(Magnetism, ZonesOfTheElementAndItsStyleAreMergedAndSorted)
{
    Param(1, "P", 0.5f);
    // The style table gets a bare pointer into this document, so it has to live until the slider
    // is built.
    const XmlNode style("<style><zone from=\"0\" to=\"0.5\" val-from=\"0\" val-to=\"0.2\"/></style>");
    mBuilder->Shared().mPredefinedStyles["magnets"] = const_cast<XmlTools::Node*>(style.Root());
    // The element brings the upper half and the style the lower one. If the zones were merely
    // appended, the upper one would come first.
    auto slider = Magnetic("<zone from=\"0.5\" to=\"1\" val-from=\"0.2\" val-to=\"1\"/>",
                           " predefined-style=\"magnets\"");
    // The zones are reached through the feature class, as ISlider itself is what Build returns.
    const auto& zones = dynamic_cast<WithMagnetism&>(*slider).GetZones();
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].mFrom, 0.0f);
    EXPECT_EQ(zones[1].mFrom, 0.5f);
    // The value 0.2 is the joint of both zones at axis 0.5. A step of 0.25 reaches 0.75, half way
    // through the upper zone: 0.2 + 0.5 * 0.8 = 0.6.
    EXPECT_NEAR(slider->ApplyDragDelta(1, 0.2f, 0.25f).first, 0.2f + 0.25f / 0.5f * 0.8f, 1e-5f);
}

TEST_F(Magnetism, BadZonesAreReportedWithTheComponentsName)
{
    Param(1, "P", 0.5f);
    // The zone checks start with the component's name in brackets, while missing attributes are
    // reported as "zone (K)". A val of -100 is treated like no val at all, so val-from is then
    // asked for. An empty zone list is an error too.
    const std::pair<std::string, const char*> cases[] = {
        {"<zone from=\"0.5\" to=\"0.5\" val-from=\"0\" val-to=\"1\"/>",
         "(K) WithMagnetism: punctual zone can't have a val-from and a val-to"},
        {"<zone from=\"0.6\" to=\"0.5\" val=\"0.5\"/>",
         "(K) WithMagnetism: zone attribute 'to' must be greater than attribute 'from'."},
        {"<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\" skip-at-drag-start=\"1\"/>",
         "(K) WithMagnetism: skip-at-drag-start is only for zones with a single 'val'."},
        {"", "(K) WithMagnetism: need at least one <zone>."},
        {"<zone from=\"0\" to=\"1\" val=\"-100\"/>", "zone (K): Attribute (val-from) required not defined"},
        {"<zone to=\"1\" val=\"0.5\"/>", "zone (K): Attribute (from) required not defined"},
    };
    // The message is compared in full, so changing the wording or the name prefix means changing
    // this table.
    for (const auto& [zones, message] : cases)
        EXPECT_EQ(BuildError("<slider param=\"P\" type=\"magnetic\">" + zones + "</slider>"), message) << zones;
    // Numbers beyond the largest float are refused before they reach a drag.
    for (const char* zone :
         {"<zone from=\"0\" to=\"1/0\" val=\"0.5\"/>", "<zone from=\"0\" to=\"1\" val=\"1e39\"/>"})
        EXPECT_NE(BuildError(std::string("<slider param=\"P\" type=\"magnetic\">") + zone + "</slider>"), "built")
            << zone;
}

TEST_F(Magnetism, AValueBetweenZonesTakesTheNearerZonesTooltip)
{
    Param(1, "P", 0.5f);
    auto slider = Magnetic("<zone from=\"0\" to=\"0.4\" val-from=\"0\" val-to=\"0.4\" tooltip=\"low\"/>"
                           "<zone from=\"0.6\" to=\"1\" val-from=\"0.6\" val-to=\"1\" tooltip=\"high\"/>");
    // 0.5 lies 0.1 away from both the end of the low zone and the start of the high one.
    EXPECT_EQ(OnlyLine(*slider), "low") << "a tie goes to the lower zone";
    // Now 0.12 above the low zone but just 0.08 below the high one.
    mModel.mParams[1].mValue = 0.52f;
    EXPECT_EQ(OnlyLine(*slider), "high");
}

// Text outside the braces is kept, and the number after a colon sets the decimals; without it
// there are two.
TEST_F(Magnetism, TooltipExpressionsShowTheValue)
{
    struct SCase
    {
        const char* mTooltip;
        float mValue;
        int32_t mItems;
        const char* mAttributes;
        const char* mExpected;
    };
    // With 3 items 0.9 falls on index 2, and the offset adds 1. An unclosed brace and an empty
    // digit count are not expressions and stay as written, while the valid one after them is still
    // replaced. 0.25 with one decimal rounds up to 0.3. A count of 99 is cut to far fewer
    // decimals.
    const SCase cases[] = {
        {"{nval*100:1}", 0.25f, 0, "", "25.0"},
        {"{nval*100:1} %", 0.25f, 0, "", "25.0 %"},
        {"{mval}", 0.9f, 3, "", "2.00"},
        {"{mval}", 0.9f, 3, " discrete-value-offset=\"1\"", "3.00"},
        {"at {nval:2}, {nval", 0.25f, 0, "", "at 0.25, {nval"},
        {"{nval:} then {nval:1}", 0.25f, 0, "", "{nval:} then 0.3"},
        {"{nval:99}", 0.25f, 0, "", "0.25000000000000000000"},
    };
    for (const SCase& each : cases)
    {
        Param(1, "P", each.mValue, each.mItems);
        auto slider = Magnetic(std::string("<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\" tooltip=\"") +
                                   each.mTooltip + "\"/>",
                               each.mAttributes);
        EXPECT_EQ(OnlyLine(*slider), each.mExpected) << each.mTooltip;
    }
    // A separate case because the zone has a single val instead of a val-from and val-to pair.
    Param(1, "P", 0.5f);
    auto magnet = Magnetic("<zone from=\"0\" to=\"1\" val=\"0.5\" tooltip=\"{zval}\"/>");
    EXPECT_EQ(OnlyLine(*magnet), "1.00") << "a magnet's zval is 1";
}

TEST_F(Magnetism, AFailingExpressionIsLoggedAndAddsNoLine)
{
    Param(1, "P", 0.5f);
    auto slider = Magnetic("<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\" tooltip=\"{nval+}\"/>");
    // The failed text is not shown raw either: the line is left out altogether.
    EXPECT_TRUE(Tooltip(*slider).empty());
    // The component's name K stands directly before the message, with no space between. The lines
    // are asked for once, and one entry is expected.
    EXPECT_EQ(CountLogged("gui", "error", "KFailed to evaluate expression {nval+}"), 1);
}

TEST_F(Magnetism, WithoutZoneTooltipsTheSlidersOwnLinesShow)
{
    Param(1, "P", 0.5f);
    // No zone has a tooltip here, so the slider's own line is used, in spite of slider-tooltip
    // being 0.
    auto slider = Magnetic(ThreeZones(), " slider-tooltip=\"0\"");
    const std::vector<UI::SParamInfo> lines = Tooltip(*slider);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mName, "P");
    // With a tooltip in one zone, a value in a zone without one shows nothing.
    auto some = Magnetic("<zone from=\"0\" to=\"0.5\" val-from=\"0\" val-to=\"0.5\" tooltip=\"low\"/>"
                         "<zone from=\"0.5\" to=\"1\" val-from=\"0.5\" val-to=\"1\"/>");
    // 0.8 lies in the second zone, which has no text. One tooltip anywhere among the zones is
    // enough to turn off the fallback to the slider's own line.
    mModel.mParams[1].mValue = 0.8f;
    EXPECT_TRUE(Tooltip(*some).empty());
}
// The composed knobs' lines add up: a zone's line beside the secondary's while the secondary is
// dragged (with and without a zone tooltip), beside the switch's on a magnetic switch.
TEST_F(Magnetism, AZoneLineAddsToTheSecondarysAndTheSwitchsLines)
{
    struct SCase
    {
        const char* mName;
        const char* mTooltip;
        std::vector<std::string> mDragged;
    };
    // The order matters and differs: a zone's line comes after the secondary's, whereas the main
    // parameter's plain line comes before it.
    const SCase cases[] = {
        {"zone tooltip", " tooltip=\"zone {nval:1}\"", {"Sec 0.5", "Main zone 0.5"}},
        {"no zone tooltip", "", {"Main 0.5", "Sec 0.5"}},
    };
    for (const SCase& each : cases)
    {
        Param(1, "Main", 0.5f);
        Param(2, "Sec", 0.5f);
        auto slider = Build(std::string("<slider param=\"Main\" type=\"doublemagnetic\" follow-mouse=\"1\">"
                                        "<multiple_params param=\"Sec\" title=\"secondary\"/>"
                                        "<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\"") +
                                each.mTooltip + "/></slider>",
                            40, 100);
        // Shift takes the secondary: its drag is under way.
        slider->mouseDown(Event(*slider, 10, 50, kLeft | kShift, 10, 50));
        // The mouse does not move, so both values stay at 0.5, but the drag event still marks the
        // secondary as being dragged.
        slider->mouseDrag(Event(*slider, 10, 50, kLeft | kShift, 10, 50, 1, true));
        std::vector<std::string> shown;
        // Must run before mouseUp, while the secondary's drag still counts.
        for (const UI::SParamInfo& line : Tooltip(*slider))
            shown.push_back(line.mName + " " + line.mValueText);
        slider->mouseUp(Event(*slider, 10, 50, kLeft | kShift, 10, 50, 1, true));
        EXPECT_EQ(shown, each.mDragged) << each.mName;
    }

    Param(1, "P", 0.5f);
    Param(2, "S", 0.0f);
    // The switch parameter is 0, so its line shows the tooltip-off text "free", behind the line of
    // the zone.
    auto knob = Build("<softknob param=\"P\" type=\"magneticswitch\" follow-mouse=\"1\" tooltip-off=\"free\">"
                      "<multiple_params param=\"S\" title=\"Switch\"/>"
                      "<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\" tooltip=\"at {nval:1}\"/></softknob>",
                      100, 100);
    std::vector<std::string> shown;
    for (const UI::SParamInfo& line : Tooltip(*knob))
        shown.push_back(line.mValueText);
    EXPECT_EQ(shown, (std::vector<std::string>{"at 0.5", "free"}));
}
} // namespace MagnetismCases
} // namespace SliderTest

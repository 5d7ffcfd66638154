// The options of a slider element: their errors, the precisions, the mouse modifier texts,
// the tooltip text and the painted parameter.

#include "SliderTestSupport.h"

namespace SliderTest
{
// The plain SliderFixture under another suite name; sliders here come from Build, through the
// factory.
class SliderOptions : public SliderFixture
{
};

// BuildError cuts the text at its last opening bracket, where "(file:line)" starts, so a "(max
// 20)" inside the message survives the comparison.
TEST_F(SliderOptions, LayoutErrorsNameTheirCause)
{
    Param(1, "P", 0.5f);
    struct SCase
    {
        const char* mElement;
        const char* mError;
    };
    // A mapping attribute needs both bounds: the first case lacks the minimum, the second has it
    // but lacks the maximum. The last case pairs a valid precision with a bad fine-tune one, so
    // the latter is what fails.
    const SCase cases[] = {
        {"<softknob param=\"P\" mapping=\"linear\"/>", "Attribute (mapping-min) required not defined"},
        {"<softknob param=\"P\" mapping-min=\"1\"/>", "Attribute (mapping-max) required not defined"},
        {"<softknob param=\"P\" drag-release-pos=\"Value\"/>", "softknob: unknown drag-release-pos : 'Value'"},
        {"<softknob param=\"P\" mapping-precision=\"21\"/>", "attribute mapping-precision too big: 21 (max 20)"},
        {"<softknob param=\"P\" mapping-precision=\"2\" mapping-precision-finetune=\"300\"/>",
         "attribute mapping-precision-finetune too big: 300 (max 20)"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(BuildError(c.mElement), c.mError) << c.mElement;
    // The limit is inclusive: 20 still builds while 21 above is refused.
    EXPECT_EQ(BuildError("<softknob param=\"P\" mapping-precision=\"20\"/>"), "built");
}

// The parameter's own mapping has precision 2. A fine-tune precision of 5 alone is ignored and
// both stay 2; given with a precision of 1, a fine-tune of 3 is taken; a precision of 1 alone sets
// the fine-tune to 1 too, not to the parameter's 2.
TEST_F(SliderOptions, FineTunePrecisionAloneChangesNothing)
{
    SParam& p = Param(1, "P", 0.5f);
    p.mMapping = MappingTools::PotardMapping(1, 2, 0.0f, 1.0f, 1.0f, 0.5f);
    auto alone = Build("<softknob param=\"P\" mapping-precision-finetune=\"5\"/>");
    EXPECT_EQ(alone->mMapping.precision, 2);
    EXPECT_EQ(alone->mMapping.precisionFineTune, 2);
    auto both = Build("<softknob param=\"P\" mapping-precision=\"1\" mapping-precision-finetune=\"3\"/>");
    EXPECT_EQ(both->mMapping.precision, 1);
    EXPECT_EQ(both->mMapping.precisionFineTune, 3);
    auto coarse = Build("<softknob param=\"P\" mapping-precision=\"1\"/>");
    EXPECT_EQ(coarse->mMapping.precisionFineTune, 1);
}

TEST_F(SliderOptions, MouseModifierTexts)
{
    EXPECT_EQ(ISlider::ParseMouseModifier("shift+left"), 0x11);
    // "any" drops what came before it: ctrl is lost and only alt, 0x04, remains.
    EXPECT_EQ(ISlider::ParseMouseModifier("ctrl+any+alt"), 0x04);
    // Compared with JUCE's constant and not a number, because the command modifier is the ctrl bit
    // on some platforms and a bit of its own on macOS.
    EXPECT_EQ(ISlider::ParseMouseModifier("cmd"), juce::ModifierKeys::commandModifier);
    EXPECT_EQ(ISlider::ParseMouseModifier("right+middle"), 0x60);
    try
    {
        ISlider::ParseMouseModifier("shift+meta");
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        // Only the start is compared, since the exception's text goes on after the message.
        EXPECT_EQ(std::string(e.what()).rfind("unknown mouse modifier 'meta'", 0), 0u) << e.what();
    }
}

TEST_F(SliderOptions, TooltipTextTakesTheValue)
{
    Param(1, "Freq", 0.5f);
    auto slider = Build("<softknob param=\"Freq\" show-standard-tooltip=\"Freq @\"/>");
    std::vector<UI::SParamInfo> lines;
    slider->GetParamInfos(lines);
    ASSERT_EQ(lines.size(), 1u);
    // The controller's value text (this fake's "%g") in place of the '@'.
    EXPECT_EQ(lines[0].mValueText, "Freq 0.5");

    auto plain = Build("<softknob param=\"Freq\" show-standard-tooltip=\"Freq\"/>");
    plain->GetParamInfos(lines);
    // Without an '@' the attribute's text is not shown and the plain value stands. The vector is
    // reused, so this also relies on GetParamInfos clearing it; otherwise entry 0 would still be
    // "Freq 0.5".
    EXPECT_EQ(lines.at(0).mValueText, "0.5");
    auto none = Build("<softknob param=\"Freq\" slider-tooltip=\"0\"/>");
    none->GetParamInfos(lines);
    EXPECT_TRUE(lines.empty());
}

// Five items at value 0.5 give index round(0.5 * 4) = 2, and the offset of 1 makes it "3".
TEST_F(SliderOptions, ValueTextOfDiscreteParametersIsTheOffsetIndex)
{
    Param(1, "Unison", 0.5f, 5);
    auto slider = Build("<softknob param=\"Unison\" discrete-value-offset=\"1\"/>");
    EXPECT_EQ(slider->GetParamValueText(1), "3");
}

TEST_F(SliderOptions, APaintedIndexOutOfRangeLogsAndPaintsTheCurrentParameter)
{
    Param(1, "P", 0.25f);
    auto knob = Build("<softknob param=\"P\" bg-color=\"FF808080\" fg-color=\"FFFF0000\"/>");
    knob->SetParamIdxToPaint(5);
    bool logged = false;
    // Read before the snapshot is taken, so the error has to come from SetParamIdxToPaint and not
    // from painting.
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "error" &&
            line.mText.find("[ GetParamIdFromIdx ] Cannot find index 5 on the parameter controller list (size:1)") !=
                std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);
    const juce::Image image = knob->createComponentSnapshot(knob->getLocalBounds(), true, 1.0f);
    // -115 degrees at radius 48 around (60, 60): inside the span of 0.25.
    EXPECT_EQ(image.getPixelAt(16, 80).getARGB(), 0xFFFF0000u);
}
} // namespace SliderTest

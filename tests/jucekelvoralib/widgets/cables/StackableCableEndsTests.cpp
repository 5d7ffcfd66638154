// Cable jacks that count a stack of cables and draw a ring over themselves, built by the
// builder from layout snippets, alone and under a cable manager.

#include "CableTestSupport.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/widgets/cables/StackableCableEnds.h"

#include "basictools/Exception.h"

#include <gmock/gmock.h>

using namespace CableTest;
using JuceKelvoraLib::IStackableCableIO;
using JuceKelvoraLib::StackableCableInput;
using JuceKelvoraLib::StackableCableOutput;
using PixelChecks::NearColour;

namespace
{
// Each test builds one jack titled E, so the helpers below can find it by that name whatever its
// type. The helpers return plain pointers that may be null, which is why the tests assert on them
// before going on.
class StackableCableEndsTest : public CableFixture
{
protected:
    template <class End>
    End* BuildEnd(const std::string& xml)
    {
        // The parsed element lives only for this call, so whatever the jack needs from its
        // attributes has to be read while it is being built. The cast gives null both when no
        // child is called E and when that child is of another class than End.
        const UITest::Xml element(xml);
        mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0);
        return dynamic_cast<End*>(mRoot->FindChild("E", true));
    }

    StackableCableOutput* Output(const std::string& attributes)
    {
        // The attributes are pasted into an element that closes itself, so a jack that needs child
        // nodes or another width goes through BuildEnd directly. The 30 x 20 box puts the centre
        // at (15, 10), the point the pixel checks count from.
        return BuildEnd<StackableCableOutput>(R"(<stackable_cableoutput title="E" x="0" y="0" w="30" h="20" )" +
                                              attributes + "/>");
    }

    StackableCableInput* Input(const std::string& attributes)
    {
        return BuildEnd<StackableCableInput>(R"(<stackable_cableinput title="E" x="0" y="0" w="30" h="20" )" +
                                             attributes + "/>");
    }

    std::string BuildFailure(const std::string& xml)
    {
        // Asking for a plain juce::Component lets the same helper serve outputs and inputs, as
        // only the text of the exception matters.
        return UITest::ThrownText<CException>([&] { BuildEnd<juce::Component>(xml); });
    }

    int Warnings() const
    {
        // The count covers the whole log so far, so a test that provokes two warnings in turn
        // expects 1 and then 2.
        int count = 0;
        for (const UiTest::SLogLine& line : Logged())
            count += line.mCategory == "gui" && line.mLevel == "warning" ? 1 : 0;
        return count;
    }

    static juce::Image Shot(juce::Component& end)
    {
        // At scale 1 a pixel of the image is a pixel of the component, and an alpha of 0 means
        // that nothing was painted there.
        return end.createComponentSnapshot(end.getLocalBounds(), true, 1.0f);
    }
};
} // namespace

TEST_F(StackableCableEndsTest, AnOutputTakesCablesUpToItsStackMaximum)
{
    StackableCableOutput* output = Output(R"(out-target="Osc" stack-max="3")");
    ASSERT_NE(output, nullptr);
    for (int expected = 0; expected < 3; ++expected)
    {
        // AddCable returns the place of the new cable in the stack, which is the count before the
        // call: 0, 1 and 2 for a maximum of 3.
        EXPECT_TRUE(output->CanAddCable()) << expected;
        EXPECT_EQ(output->AddCable(), expected);
    }
    EXPECT_FALSE(output->CanAddCable());
    EXPECT_EQ(output->GetNbCables(), 3);
    // Removing one cable from a full stack must reopen exactly one place, leaving 2 of 3 taken.
    output->RemoveCable();
    EXPECT_TRUE(output->CanAddCable());
    EXPECT_EQ(output->GetNbCables(), 2);
}

TEST_F(StackableCableEndsTest, TheStackMaximumIsTruncatedDefaultsToOneAndMayRefuseEveryCable)
{
    // mAdds is the number of cables the output accepts: 2.9 is cut to 2, no attribute means 1, and
    // both 0 and -1 leave no place at all.
    struct SCase
    {
        const char* mAttribute;
        int mAdds;
    };
    // Each output is full after that many cables.
    const SCase cases[] = {{R"(stack-max="2.9")", 2}, {"", 1}, {R"(stack-max="0")", 0}, {R"(stack-max="-1")", 0}};
    for (const SCase& each : cases)
    {
        // Each case titles its jack E again, so a jack left over from the case before could be
        // found in place of the new one.
        Fresh();
        StackableCableOutput* output = Output(std::string(R"(out-target="Osc" )") + each.mAttribute);
        ASSERT_NE(output, nullptr) << each.mAttribute;
        // For a maximum of 0 or -1 this loop does not run, and the check after it shows that the
        // output refuses from the start.
        for (int i = 0; i < each.mAdds; ++i)
        {
            EXPECT_TRUE(output->CanAddCable()) << each.mAttribute << " " << i;
            output->AddCable();
        }
        EXPECT_FALSE(output->CanAddCable()) << each.mAttribute;
    }
}

TEST_F(StackableCableEndsTest, AFullOutputRefusesAndAnEmptyOneRemovesNothingBothLogged)
{
    StackableCableOutput* output = Output(R"(out-target="Osc" stack-max="1")");
    ASSERT_NE(output, nullptr);
    // Removing from an empty stack is refused with one warning. Were the count to drop to -1, the
    // output would later take one cable too many.
    output->RemoveCable();
    EXPECT_EQ(output->GetNbCables(), 0);
    EXPECT_TRUE(output->CanAddCable()) << "the count never goes below zero";
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(output->AddCable(), 0);
    // The refused call returns -1, which cannot be mistaken for a stack place, and leaves the
    // count at 1. The accepted call before it logs nothing, so the total is 2 warnings and not 3.
    EXPECT_EQ(output->AddCable(), -1);
    EXPECT_EQ(output->GetNbCables(), 1);
    EXPECT_EQ(Warnings(), 2);
}

TEST_F(StackableCableEndsTest, AnInputTakesOneCable)
{
    // No stack attribute is given: an input is full after its first cable.
    StackableCableInput* input = Input(R"(param="Patch 1")");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->AddCable(), 0);
    EXPECT_FALSE(input->CanAddCable());
    EXPECT_EQ(input->GetNbCables(), 1);
    input->RemoveCable();
    EXPECT_TRUE(input->CanAddCable());
    EXPECT_EQ(input->GetNbCables(), 0);
}

TEST_F(StackableCableEndsTest, AnInputKeepsItsFirstTwoParametersAndItsIndexes)
{
    // The two parameters come as child nodes here, so the element is written out with a closing
    // tag. The index texts are malformed on purpose: "2x" gives 2 and "abc" gives 0, and neither
    // makes the build fail.
    StackableCableInput* input = BuildEnd<StackableCableInput>(
        R"(<stackable_cableinput title="E" x="0" y="0" w="30" h="20" none-index="2x" bypass-index="abc">)" +
        Params({"Patch 2", "Patch 3"}) + "</stackable_cableinput>");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetParamId(), kPatch2);
    EXPECT_EQ(input->GetSecondParamId(), kPatch3);
    EXPECT_EQ(input->GetNoneIndex(), 2) << "leading digits";
    EXPECT_EQ(input->GetBypassIndex(), 0) << "no digits";
    Fresh();
    StackableCableInput* single = Input(R"(param="Patch 1")");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetParamId(), kPatch1);
    // With a single parameter the second id is the all-ones value that stands for no parameter,
    // and an index left out reads as -1, unlike the 0 of a text without digits.
    EXPECT_EQ(single->GetSecondParamId(), 0xFFFFFFFFu);
    EXPECT_EQ(single->GetNoneIndex(), -1);
}

TEST_F(StackableCableEndsTest, LayoutErrorsOfAnOutput)
{
    using testing::HasSubstr;
    // The message starts with the title, which tells a layout writer which element is at fault.
    EXPECT_THAT(BuildFailure(R"(<stackable_cableoutput title="E" x="0" y="0" w="30" h="20"/>)"),
                HasSubstr("E: Attribute (out-target) required not defined"));
    // Both values lie far outside a 32-bit integer, whose limit is 2147483647, so they are refused
    // before the truncation that turns 2.9 into 2. A small negative value such as -1 is accepted.
    for (const char* value : {"1000000000000", "-1000000000000"})
        EXPECT_THAT(BuildFailure(std::string(R"(<stackable_cableoutput title="E" x="0" y="0" w="30" h="20" )") +
                                 R"(out-target="Osc" stack-max=")" + value + R"("/>)"),
                    HasSubstr("attribute stack-max too big"))
            << value;
    // The stack maximum is read as an expression, so a stray character throws, whereas none-index
    // just stops at the end of its digits.
    EXPECT_THAT(BuildFailure(R"(<stackable_cableoutput title="E" x="0" y="0" w="30" h="20" out-target="Osc" )"
                             R"(stack-max="3$"/>)"),
                HasSubstr("Unknown character in expression"));
}

TEST_F(StackableCableEndsTest, TheTargetIsTheElementsOwnResolvedAndTheRestComesFromTheStyle)
{
    Shared().mStringConstants["OUTNAME"] = "Osc 1";
    // The style table receives a pointer into this document, so the variable has to stay alive
    // through both builds below.
    const UITest::Xml style(R"(<style out-target="Lfo" stack-max="4" cable-color="FF102030"/>)");
    Shared().mPredefinedStyles["end"] = const_cast<XmlTools::Node*>(style.Root());
    StackableCableOutput* output = Output(R"(predefined-style="end" out-target="OUTNAME")");
    ASSERT_NE(output, nullptr);
    // OUTNAME is replaced by its constant, and the element's own target wins over the style's Lfo.
    // The maximum of 4 and the cable colour are absent from the element and come from the style.
    EXPECT_EQ(output->GetTarget(), "Osc 1");
    EXPECT_EQ(output->GetStackMax(), 4);
    EXPECT_EQ(output->GetCableColour(), juce::Colour(0xFF102030u));
    EXPECT_THAT(BuildFailure(R"(<stackable_cableoutput title="E" x="0" y="0" w="30" h="20" )"
                             R"(predefined-style="end"/>)"),
                testing::HasSubstr("Attribute (out-target) required not defined"))
        << "a style's target is not taken";
}

TEST_F(StackableCableEndsTest, TheRingIsCentredGreenForAnOutputAndLighterWhenHighlighted)
{
    // The opaque blue background is there to be noticed: if the jack painted it, the corner pixel
    // at (2, 2) would have an alpha of 255.
    StackableCableOutput* output = Output(R"(out-target="Osc" bg-color="FF0000FF")");
    ASSERT_NE(output, nullptr);
    const juce::Image hidden = Shot(*output);
    for (juce::Point<int> p : {juce::Point<int>(21, 10), {15, 10}, {2, 2}})
        EXPECT_EQ(hidden.getPixelAt(p.x, p.y).getAlpha(), 0) << "marker off: nothing, not even the background";

    output->mShowMarker = true;
    const juce::Image shown = Shot(*output);
    // The ring is 1.6 thick around radius 6.67, so to the right of the centre it spans x 20.87 to
    // 22.47. Pixel 21 is fully covered and shows the plain ring colour, whose alpha 0x99 is 153.
    EXPECT_TRUE(NearColour(shown.getPixelAt(21, 10), juce::Colour(0x9900FF29u), 4));
    EXPECT_NEAR(shown.getPixelAt(21, 10).getAlpha(), 153, 4);
    EXPECT_EQ(shown.getPixelAt(15, 10).getAlpha(), 0) << "the ring's centre";
    EXPECT_EQ(shown.getPixelAt(2, 2).getAlpha(), 0) << "no background";
    // A thickness of 1.6 around radius 6.67: the ring ends before x 23.
    EXPECT_LT(shown.getPixelAt(23, 10).getAlpha(), 40);

    output->mHighlightMarker = true;
    const juce::Image lit = Shot(*output);
    // 40 % of the way to opaque white as the toolkit mixes colours, alpha included.
    const juce::Colour lighter = juce::Colour(0x9900FF29u).interpolatedWith(juce::Colours::white, 0.4f);
    EXPECT_TRUE(NearColour(lit.getPixelAt(21, 10), lighter, 4));
    // The alpha moves 40 % of the way from 153 to 255: 153 + 0.4 x 102 = 193.8, so 194.
    EXPECT_NEAR(lit.getPixelAt(21, 10).getAlpha(), 194, 4);
    // A thickness of 2.4 reaches into x 22.
    EXPECT_GT(lit.getPixelAt(22, 10).getAlpha(), shown.getPixelAt(22, 10).getAlpha());
}

TEST_F(StackableCableEndsTest, AnInputsRingIsRedAndAnOddWidthKeepsTheCentre)
{
    // The width of 31 is odd on purpose, so the Input helper with its fixed 30 cannot be used.
    StackableCableInput* input = BuildEnd<StackableCableInput>(
        R"(<stackable_cableinput title="E" x="0" y="0" w="31" h="20" param="Patch 1"/>)");
    ASSERT_NE(input, nullptr);
    input->mShowMarker = true;
    const juce::Image shown = Shot(*input);
    EXPECT_TRUE(NearColour(shown.getPixelAt(21, 10), juce::Colour(0x99FF0000u), 4));
    // Centred at x 15, not 15.5: the left edge of the ring is as far from 15 as the right one.
    EXPECT_TRUE(NearColour(shown.getPixelAt(8, 10), shown.getPixelAt(21, 10), 4));
    // With the centre at 15 the ring covers x 7.53 to 9.13 on the left and 20.87 to 22.47 on the
    // right, so pixels 8 and 21 are both full. Around 15.5 the right part would begin at 21.37 and
    // pixel 21 would be paler.
    EXPECT_EQ(shown.getPixelAt(15, 10).getAlpha(), 0);
}

TEST_F(StackableCableEndsTest, ACableManagerTakesThemAsItsJacks)
{
    // The jacks are tied to the manager by their titles: its own title M, then In or Out, then a
    // number counted from 1.
    const std::string ends = R"(<stackable_cableinput title="M In 1" x="10" y="10" w="6" h="6" param="Patch 1"/>)"
                             R"(<stackable_cableinput title="M In 2" x="10" y="30" w="6" h="6" param="Patch 2"/>)"
                             R"(<stackable_cableoutput title="M Out 1" x="180" y="10" w="6" h="6" out-target="None"/>)"
                             R"(<stackable_cableoutput title="M Out 2" x="180" y="30" w="6" h="6" out-target="Osc")"
                             R"( stack-max="2"/>)";
    CableManager* manager = Build(R"(<cablemanager title="M" x="0" y="0" w="200" h="100" nb-inputs="2" )"
                                  R"(nb-outputs="2" none-index="0">)" +
                                  Params({"Patch 1", "Patch 2"}) + ends + "</cablemanager>");
    ASSERT_NE(manager, nullptr);
    // The index counts from 0, so 1 is the jack titled "M In 2", and likewise "M Out 2" below, the
    // one with target Osc and a maximum of 2.
    EXPECT_NE(dynamic_cast<StackableCableInput*>(manager->GetInput(1)), nullptr);
    auto* output = dynamic_cast<StackableCableOutput*>(manager->GetOutput(1));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetTarget(), "Osc");
    EXPECT_EQ(output->GetStackMax(), 2);
}

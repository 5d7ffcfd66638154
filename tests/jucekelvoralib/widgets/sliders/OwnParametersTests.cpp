// What a feature reads and writes is its own parameter, by its id, while another entry is
// selected ("SwitchParam"); and a slider's own mapping stays through a rebinding of its ids.

#include "ImageStripTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesSwitch.h"
#include "jucekelvoralib/src/widgets/sliders/SoftKnob.h"
#include "jucekelvoralib/src/widgets/sliders/TextSlider.h"

namespace SliderTest
{
namespace OwnParametersCases
{
using JuceKelvoraLib::SoftKnob;

// Both tests build with P first and a second parameter from "multiple_params", then select entry
// 0. P is then the selected entry while the notification under test concerns parameter 2.
class OwnParameters : public StripFixture
{
};

TEST_F(OwnParameters, TheSecondaryMarkerFollowsTheSecondaryUnderASelection)
{
    // P and Q start at different values, so a marker placed by the selected entry would show up at
    // 0.8 instead of at one of Q's values.
    Param(1, "P", 0.8f);
    Param(2, "Q", 0.2f);
    auto knob = Build("<slidingknob param=\"P\" type=\"double\" show-both-params=\"1\">"
                      "<multiple_params param=\"Q\" title=\"secondary\"/></slidingknob>");
    knob->SelectParamIdx(0);
    // The model is changed before the notification, because OnParamValueChanged carries just the
    // id and no value. This first move to 0.6 comes before the recorder exists, so its repaints
    // are not counted.
    mModel.mParams[2].mValue = 0.6f;
    knob->OnParamValueChanged(2);
    RepaintRecorder recorder(*knob);
    mModel.mParams[2].mValue = 0.9f;
    knob->OnParamValueChanged(2);
    const JuceKelvoraLib::SKnobGeometry geometry = dynamic_cast<SoftKnob&>(*knob).Geometry();
    // The move from 0.6 to 0.9 has to repaint two places: where the marker was and where it now
    // is. The comparison is ordered, old area first, and both areas are clipped to the component.
    EXPECT_EQ(recorder.mAreas,
              (std::vector<juce::Rectangle<int>>{
                  SoftKnob::ValueMarkerRepaintArea(geometry, 0.6f).getIntersection(knob->getLocalBounds()),
                  SoftKnob::ValueMarkerRepaintArea(geometry, 0.9f).getIntersection(knob->getLocalBounds())}));
}

TEST_F(OwnParameters, TheUpperBoundIsTheConstraintParameterUnderASelection)
{
    Param(1, "P", 0.3f);
    Param(2, "U", 0.9f);
    auto slider = Build("<slider param=\"P\" type=\"constrained\">"
                        "<multiple_params param=\"U\" title=\"constrain-upper\"/></slider>",
                        40, 150);
    slider->SelectParamIdx(0);
    // The bound moves from 0.9 to 0.6 after the build. P starts at 0.3 and the drag goes from 300
    // up to 200, so ending on 0.6 shows that the bound in force is the changed value of U.
    mModel.mParams[2].mValue = 0.6f;
    slider->OnParamValueChanged(2);
    DragVertically(*slider, 300, {200});
    EXPECT_NEAR(mModel.mParams[1].mValue, 0.6f, 1e-5f);
}

class OwnSwitch : public StripFixture
{
protected:
    std::unique_ptr<ISlider> Switch(float main, float state)
    {
        Param(1, "P", main);
        Param(2, "S", state);
        WriteStrip("sw_", 1, 2, 100, 100);
        auto slider = Build("<imageslider param=\"P\" type=\"switch\" image=\"sw_.png\" image-nb=\"2\" "
                            "follow-mouse=\"1\"><multiple_params param=\"S\" title=\"Switch\"/></imageslider>",
                            100, 100);
        // The selection comes last, so both tests start with P as the selected entry although S
        // holds the switch state.
        slider->SelectParamIdx(0);
        return slider;
    }
};

TEST_F(OwnSwitch, TheSwitchStateIsTheSwitchParameterUnderASelection)
{
    auto slider = Switch(0.3f, 0.0f);
    // S was built at 0, so the switch can be on below just because of this change and its
    // notification.
    mModel.mParams[2].mValue = 1.0f;
    slider->OnParamValueChanged(2);
    EXPECT_TRUE(dynamic_cast<JuceKelvoraLib::WithSwitch&>(*slider).IsSwitchOn());
    EXPECT_EQ(slider->GetMainDisplayState(), 1);
}

TEST_F(OwnSwitch, ADragPastTheEndWritesTheSwitchParameterUnderASelection)
{
    auto slider = Switch(0.0f, 0.0f);
    mModel.mJournal.clear();
    slider->mouseDown(Event(*slider, 50, 50, kLeft, 50, 50));
    // The slider is 100 high and the press is at 50. A y of 85 is still inside, and 101 is the
    // first position of this drag beyond the edge.
    slider->mouseDrag(Event(*slider, 50, 85, kLeft, 50, 50, 1, true));
    slider->mouseDrag(Event(*slider, 50, 101, kLeft, 50, 50, 1, true));
    EXPECT_TRUE(dynamic_cast<JuceKelvoraLib::WithSwitch&>(*slider).IsSwitchOn());
    // Going past the end turns S to 1 while P, already at its end, stays at 0.
    EXPECT_EQ(mModel.mParams[2].mValue, 1.0f);
    EXPECT_EQ(mModel.mParams[1].mValue, 0.0f);
    slider->mouseUp(Event(*slider, 50, 101, kLeft, 50, 50, 1, true));
    // Both parameters get a complete gesture. They close in the order they opened, S before P, and
    // neither is left open after the release.
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 2", "begin 1", "end 2", "end 1"}));
}

// "mapping-min"/"mapping-max" over 20..2000, bound first to P and moved to Q (each 0..1).
class OwnMapping : public SliderFixture
{
protected:
    std::unique_ptr<ISlider> Moved(const std::string& element)
    {
        Param(1, "P", 0.1f);
        Param(2, "Q", 0.5f);
        auto slider = Build("<" + element + " param=\"P\" mapping=\"linear\" mapping-min=\"20\" mapping-max=\"2000\"/>",
                            120, 40);
        // The offset turns id 1 into id 2, so the slider now stands for Q at 0.5, while the
        // mapping attributes were read when it was bound to P.
        slider->OffsetParamIds(1);
        return slider;
    }
};

TEST_F(OwnMapping, TheOwnMappingStaysThroughAnOffsetOfTheIds)
{
    auto text = Moved("textslider");
    ASSERT_EQ(text->GetCurrentParamId(), 2u);
    auto& typed = dynamic_cast<JuceKelvoraLib::TextSlider&>(*text);
    // Over 20..2000 the position 0.5 gives 20 + 0.5 * 1980 = 1010. P's 0.1 would give 218.
    EXPECT_EQ(typed.GetText(), "1010");
    const std::optional<float> position = typed.PositionForTyped(440.0f);
    ASSERT_TRUE(position.has_value());
    // The typed text goes the other way through the same mapping: (440 - 20) / 1980 is about
    // 0.212.
    EXPECT_NEAR(*position, 420.0f / 1980.0f, 1e-6f);

    auto knob = Moved("slidingknob");
    // The mapping is asked for by the new id, 2, and still has to answer with the element's range
    // and not with Q's own 0..1.
    EXPECT_FLOAT_EQ(knob->MappingFor(2).ToPlain(0.5f), 1010.0f);
}
} // namespace OwnParametersCases
} // namespace SliderTest

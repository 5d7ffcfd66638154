// The slider factory: element names, views and kinds, the main parameter first, the names it
// records, and a failed build that leaves nothing behind.

#include "SliderTestSupport.h"

namespace SliderTest
{
using PlainKnob = JuceKelvoraLib::SliderComposer<JuceKelvoraLib::SoftKnob, JuceKelvoraLib::NoFeature,
                                                 JuceKelvoraLib::WithNoFeature>;

// Adds nothing to the shared fixture; it only gives these tests their suite name.
class SliderFactory : public SliderFixture
{
};

TEST_F(SliderFactory, EightElementNamesExactly)
{
    for (const char* name : {"slider", "softbar", "softknob", "softimageknob", "slidingknob", "imageslider",
                             "textslider", "imagetextslider"})
        EXPECT_TRUE(JuceKelvoraLib::IsSliderElementName(name)) << name;
    // Near misses: another case, a hyphen, a shortened name, an empty name and a plural.
    for (const char* name : {"Slider", "soft-knob", "knob", "", "softknobs", "fader"})
        EXPECT_FALSE(JuceKelvoraLib::IsSliderElementName(name)) << name;
}

// The same knob is reached through the view attribute or through the element name. In the last
// case the element name wins over view="slider".
TEST_F(SliderFactory, ViewAndKindPickTheComposition)
{
    Param(1, "P", 0.5f);
    for (const char* element : {"<slider param=\"P\" view=\"softknob\"/>",
                                "<slider param=\"P\" view=\"softknob\" type=\"slider\"/>",
                                "<softknob param=\"P\"/>", "<softknob param=\"P\" view=\"slider\"/>"})
    {
        auto slider = Build(element);
        EXPECT_NE(dynamic_cast<PlainKnob*>(slider.get()), nullptr) << element;
    }
    auto plain = Build("<slider param=\"P\"/>");
    // The cast goes to the knob base class and not to PlainKnob, so a knob composed with other
    // features would be caught as well.
    EXPECT_EQ(dynamic_cast<JuceKelvoraLib::SoftKnob*>(plain.get()), nullptr);
    EXPECT_EQ(plain->GetAttributesMap().GetName(), "slider");
}

TEST_F(SliderFactory, UnknownViewsAndKindsNameThemselves)
{
    Param(1, "P", 0.5f);
    EXPECT_EQ(BuildError("<softknob param=\"P\" type=\"Fader\"/>"),
              "ISlider: slider unknown. view:'softknob', type='Fader'");
    // An unknown view has its own message only while the type is absent or known. Once the type is
    // unknown too, the error names both.
    EXPECT_EQ(BuildError("<slider param=\"P\" view=\"knobby\"/>"), "ISlider: view unknown:'knobby'");
    EXPECT_EQ(BuildError("<slider param=\"P\" view=\"knobby\" type=\"fader\"/>"),
              "ISlider: slider unknown. view:'knobby', type='fader'");
    // Builds that fail must leave no controller alive in the model.
    EXPECT_EQ(mModel.mLiveControllers, 0);
}

TEST_F(SliderFactory, MainParameterComesFirst)
{
    Param(1, "Main", 0.5f);
    Param(2, "Other", 0.5f);
    auto slider = Build("<softknob param=\"Main\"><multiple_params param=\"Other\"/></softknob>");
    ASSERT_EQ(slider->GetControlledParams().size(), 2u);
    EXPECT_EQ(slider->GetParamIdFromIdx(0), 1u);
    EXPECT_EQ(slider->GetParamIdFromIdx(1), 2u);
    EXPECT_EQ(slider->GetMidiAssignable(2).GetParent(), slider.get()) << "every entry's learn state is bound";
}

TEST_F(SliderFactory, RecordsTheNamesOfWhatItBuilt)
{
    Param(1, "P", 0.5f);
    // The recording flag has to be set before the build whose names are wanted.
    mBuilder->Shared().mRecordUsedComponents = true;
    Build("<softknob param=\"P\"/>");
    // A reference to the live set, so the clear and the second build below show through it.
    const std::set<std::string>& used = mBuilder->Shared().mUsedComponents;
    EXPECT_EQ(used.count("ISlider"), 1u);
    EXPECT_EQ(used.count("softknob"), 1u) << "the view alone without a type";
    mBuilder->Shared().mUsedComponents.clear();
    Build("<slider param=\"P\" view=\"softknob\" type=\"slider\"/>");
    // With a type given, the recorded name is the type, an underscore and the view.
    EXPECT_EQ(used.count("slider_softknob"), 1u);
}

TEST_F(SliderFactory, AFailedViewAttributeLeavesNoTooltipEntryAndNoController)
{
    Param(1, "P", 0.5f);
    JuceKelvoraLib::MessageManager display("Message Manager");
    JuceKelvoraLib::ParamTooltipManager tooltips(&display);
    // The builder's shared state keeps a plain pointer to this local object, so it must be cleared
    // before the test returns.
    mBuilder->Shared().mParamTooltipManager = &tooltips;
    // The angle "2 $" makes the build fail. Which error comes back is left open; only a result of
    // "built" would be wrong.
    EXPECT_NE(BuildError("<softknob param=\"P\" angle=\"2 $\"/>"), "built");
    EXPECT_EQ(tooltips.GetRegisteredCount(), 0u);
    EXPECT_EQ(mModel.mLiveControllers, 0);

    auto knob = Build("<softknob param=\"P\"/>");
    EXPECT_TRUE(tooltips.IsRegistered(knob.get())) << "a built knob is registered";
    // The knob is destroyed while the manager it is registered with still exists.
    knob.reset();
    mBuilder->Shared().mParamTooltipManager = nullptr;
}
} // namespace SliderTest

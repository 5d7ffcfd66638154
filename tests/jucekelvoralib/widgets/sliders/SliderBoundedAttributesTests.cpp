// Attributes that size or place something stay in their bounds however they arrive: the reset
// position within 0..1 from the layout and the table, the displayed precision within the
// slider precisions' cap from the table.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/TextSlider.h"

namespace SliderTest
{
namespace BoundedAttributes
{
using JuceKelvoraLib::AttributeValue;

class SliderBoundedAttributes : public SliderFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then P is added, so that a test can build an element
        // bound to it straight away.
        SliderFixture::SetUp();
        Param(1, "P", 0.5f);
    }
};

TEST_F(SliderBoundedAttributes, AResetPositionOutsideZeroToOneFailsTheBuild)
{
    // The layout refuses a value out of range instead of clamping it, with a separate message for
    // each end. The limit 1 itself is accepted, as the next test builds with it.
    EXPECT_EQ(BuildError("<softknob param=\"P\" type=\"customreset\" custom-reset-value=\"1.5\"/>"),
              "attribute custom-reset-value too big: 1.500000 (max 1.000000)");
    EXPECT_EQ(BuildError("<softknob param=\"P\" type=\"customreset\" custom-reset-value=\"-0.25\"/>"),
              "attribute custom-reset-value is negative: -0.250000");
    // Neither failed build may leave a controller behind in the model.
    EXPECT_EQ(mModel.mLiveControllers, 0);
}

TEST_F(SliderBoundedAttributes, TheResetWritesItsPositionThroughAReversedSlider)
{
    auto slider = Build("<softknob param=\"P\" type=\"customreset\" custom-reset-value=\"1\" reverse=\"1\"/>");
    // Dropping what the build journaled leaves the double click as the sole source of the lines
    // compared below.
    mModel.mJournal.clear();
    slider->mouseDoubleClick(Event(*slider, 60, 60, kLeft, 60, 60, 2));
    // The reset position 1 is on the slider's side. With "reverse" it becomes 1 - 1 = 0 in the
    // parameter, written inside one complete gesture.
    EXPECT_EQ(mModel.mJournal, (std::vector<std::string>{"begin 1", "set 1 0", "end 1"}));
}

TEST_F(SliderBoundedAttributes, TableWritesOfTheResetPositionAreClamped)
{
    auto slider = Build("<softknob param=\"P\" type=\"customreset\"/>");
    const AttributesMap::Entry& entry = slider->GetAttributesMap().GetEntry("custom-reset-value");
    // Unlike the layout, a table write is not refused: 7 becomes 1, -3 becomes 0, and 0.25 passes
    // unchanged.
    for (const auto& [written, read] : {std::pair<float, float>{7.0f, 1.0f}, {-3.0f, 0.0f}, {0.25f, 0.25f}})
    {
        entry.mSetter(*slider, AttributeValue(written));
        EXPECT_EQ(entry.mGetter(*slider).ToFloatValue(), read) << written;
    }
}

TEST_F(SliderBoundedAttributes, TableWritesOfTheDisplayedPrecisionStayWithinTheCap)
{
    auto built = Build("<textslider param=\"P\" type=\"magnetic\" display-mapping=\"0\">"
                       "<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\"/></textslider>",
                       88, 18);
    auto& slider = dynamic_cast<JuceKelvoraLib::TextSlider&>(*built);
    const AttributesMap::Entry& entry = slider.GetAttributesMap().GetEntry("precision-displayed");

    // The largest 32-bit int must come back as 20, so the number of digits to format stays
    // bounded.
    entry.mSetter(slider, AttributeValue(2147483647));
    EXPECT_EQ(entry.mGetter(slider).ToIntValue(), 20);
    // The notification comes after the precision has changed, so the text is formed with the new
    // digit count. 0.5 is exact in binary, which is why the 20 decimals are a 5 and nineteen
    // zeros.
    slider.OnParamValueChanged(1);
    EXPECT_EQ(slider.TextForValue(1), std::optional<std::string>("0.50000000000000000000"));

    // A negative count is raised to 0, the lower end of the range.
    entry.mSetter(slider, AttributeValue(-1));
    EXPECT_EQ(entry.mGetter(slider).ToIntValue(), 0);
}
} // namespace BoundedAttributes
} // namespace SliderTest

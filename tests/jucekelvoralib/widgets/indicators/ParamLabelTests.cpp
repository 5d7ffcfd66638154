// The parameter label: the bound value as a whole number between two layout ends, a blank,
// then the unit; shown from creation on.
#include "IndicatorTestSupport.h"

#include "jucekelvoralib/src/widgets/indicators/ParamLabel.h"

using IndicatorTest::IndicatorFixture;
using JuceKelvoraLib::ParamLabel;

namespace
{
class ParamLabelTest : public IndicatorFixture
{
protected:
    std::unique_ptr<ParamLabel> MakeLabel(const std::string& attributes)
    {
        Param(4).mName = "Mix";
        return Make<ParamLabel>("<param-label param=\"Mix\" " + attributes + "/>", &ParamLabel::Create, 60, 20);
    }
    std::string TextAt(ParamLabel& label, float value)
    {
        Param(4).mValue = value;
        label.OnParamValueChanged(4);
        return label.GetText();
    }
};
} // namespace

TEST_F(ParamLabelTest, ShowsTheTruncatedScaleValueAndTheUnit)
{
    const struct
    {
        const char* mAttributes;
        float mValue;
        const char* mShown;
    } cases[] = {
        {R"(min-val="0" max-val="100" unit="%")", 0.5f, "50 %"},
        {R"(min-val="0" max-val="100" unit="%")", 0.999f, "99 %"},
        // Single precision: a double product shows each of these one unit low.
        {R"(min-val="0" max-val="100" unit="%")", 0.01f, "1 %"},
        {R"(min-val="0" max-val="100" unit="%")", 0.29f, "29 %"},
        {R"(min-val="0" max-val="100" unit="%")", 0.57f, "57 %"},
        {R"(min-val="0" max-val="100" unit="%")", 0.58f, "58 %"},
        {R"(min-val="-12" max-val="12")", 0.25f, "-6 "},
        {R"(min-val="-12" max-val="12")", 0.01f, "-11 "},
        {R"(min-val="100" max-val="0")", 0.0f, "100 "},
        // The reader keeps leading digits, and a text that is no number reads 0.
        {R"(min-val="10dB" max-val="x")", 0.0f, "10 "},
        // The ends' span does not fit 32 bits, and the float result stays within them.
        {R"(min-val="-2147483648" max-val="2147483647")", 1.0f, "2147483647 "},
    };
    for (const auto& c : cases)
    {
        auto label = MakeLabel(c.mAttributes);
        EXPECT_EQ(TextAt(*label, c.mValue), c.mShown) << c.mAttributes << " at " << c.mValue;
    }
}

TEST_F(ParamLabelTest, ShowsTheCurrentValueRightAfterTheBuild)
{
    Param(4).mValue = 0.25f;
    EXPECT_EQ(MakeLabel(R"(min-val="0" max-val="100" unit="%")")->GetText(), "25 %");
}

TEST_F(ParamLabelTest, ABadEndFailsTheBuild)
{
    const struct
    {
        const char* mAttributes;
        const char* mMessage;
    } cases[] = {
        {R"(min-val="0")", "Attribute (max-val) required not defined"},
        {R"(max-val="1")", "Attribute (min-val) required not defined"},
        {R"(min-val="0" max-val="99999999999")", "attribute max-val too big: 99999999999 (max 2147483647)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { MakeLabel(c.mAttributes); })), c.mMessage)
            << c.mAttributes;
}

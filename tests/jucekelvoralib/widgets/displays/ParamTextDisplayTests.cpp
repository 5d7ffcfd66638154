// The parameter text: the bound parameter's display text, or a data parameter's bytes as
// text, right from creation and after every change.
#include "../DisplayWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/displays/ParamTextDisplay.h"

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::ParamTextDisplay;

namespace
{
// Each test fills a fake parameter first and builds the display second, since the factory resolves
// the parameter by the name in the XML.
class ParamTextTest : public DisplayFixture
{
protected:
    std::unique_ptr<ParamTextDisplay> MakeText(const std::string& xml)
    {
        return Make<ParamTextDisplay>(xml, &ParamTextDisplay::Create, 80, 20);
    }
};
} // namespace

TEST_F(ParamTextTest, ShowsTheItemFromCreationAndFollowsChanges)
{
    // Four items and a value of 0 select the first one, "Saw".
    Param(3) = {"Waveform", {"Saw", "Square", "Triangle", "Additive"}, 0.0f, "", {}, false, {}};
    auto text = MakeText(R"(<paramtext title="T" param="Waveform"/>)");
    EXPECT_EQ(text->GetText(), "Saw") << "before any change";

    // Over four items the steps are thirds, so 2/3 times 3 gives index 2, "Triangle". Writing the
    // field notifies nobody, hence the explicit call below.
    Param(3).mValue = 2.0f / 3.0f;
    text->OnParamValueChanged(3);
    EXPECT_EQ(text->GetText(), "Triangle");
}

TEST_F(ParamTextTest, AContinuousParameterShowsItsValueText)
{
    // Without items the parameter's own display text is expected, not the raw 0.5.
    Param(5) = {"Cutoff", {}, 0.5f, "5024 Hz", {}, false, {}};
    EXPECT_EQ(MakeText(R"(<paramtext title="T" param="Cutoff"/>)")->GetText(), "5024 Hz");
}

TEST_F(ParamTextTest, ADataParameterShowsItsBytesUpToAZeroOrItsSizeAsValidText)
{
    // Neither 0xFF nor 0xFE can occur in UTF-8, so each becomes one replacement character of three
    // bytes.
    const struct
    {
        const char* mWhat;
        std::vector<uint8_t> mBytes;
        std::string mShown;
    } cases[] = {
        {"a text then zeros", {'a', 'b', 'c', 0, 0, 0, 0, 0}, "abc"},
        {"16 bytes without a zero", std::vector<uint8_t>(16, 'x'), std::string(16, 'x')},
        {"invalid UTF-8", {0xFF, 0xFE}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"no bytes", {}, ""},
    };
    for (const auto& c : cases)
    {
        // "not this" is the ordinary display text; seeing it would mean the data flag was ignored.
        Param(7) = {"Message", {}, 0.0f, "not this", {}, true, c.mBytes};
        auto text = MakeText(R"(<paramtext title="T" param="Message" text="layout"/>)");
        // The layout's text is only the first paint's before the parameter is read.
        text->OnParamValueChanged(7);
        EXPECT_EQ(text->GetText(), c.mShown) << c.mWhat;
    }
}

TEST_F(ParamTextTest, AnUnknownParameterFailsToBuild)
{
    const UITest::Xml element(R"(<paramtext title="T" param="Nothing"/>)");
    try
    {
        // Create returns a raw pointer, so an unexpected success is deleted before the test is
        // failed.
        delete ParamTextDisplay::Create(element.Root(), "T", Shared());
        FAIL() << "built";
    }
    catch (const CException& e)
    {
        // The unresolved name reaches the message as the id 0xFFFFFFFF, printed in decimal.
        EXPECT_NE(std::string(e.what()).find("An IViewControlled does not have its IParameterController param_id " +
                                             std::to_string(0xFFFFFFFFu)),
                  std::string::npos)
            << e.what();
    }
}

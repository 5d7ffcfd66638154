// Every placeholder names itself once in the log, the ones of a class of their own included,
// and a slider element whose view is not built yet waits as a placeholder beside working
// sliders.
#include "FakeParameterController.h"
#include "LayoutTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingWidget.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "../UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace PlaceholderWarningsTest
{
namespace
{
using namespace LayoutTest;

// The "gui" warnings that begin with "Placeholder", from the line at that index on.
std::vector<std::string> PlaceholderWarnings(const std::vector<std::string>& lines, size_t from = 0)
{
    // The lines from that index on are copied and parsed, so the index must not be past the end. A
    // caller that notes the sink's size first sees only what was logged afterwards. Searching with
    // rfind from position 0 matches the word at the very start of the text and nowhere later.
    std::vector<std::string> warnings;
    for (const UiTest::SLogLine& line : UiTest::ParseLines({lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()}))
        if (line.mCategory == "gui" && line.mLevel == "warning" && line.mText.rfind("Placeholder", 0) == 0)
            warnings.push_back(line.mText);
    return warnings;
}

class PlaceholderWarningsTest : public LayoutTestBase
{
};

// A layout builder with parameters a slider can bind to.
class ParamLayoutBuilder : public LayoutBuilder
{
public:
    using LayoutBuilder::LayoutBuilder;
    // Hands out a new controller over the entry for that id. An id missing from mParams throws
    // std::out_of_range, so a test has to fill the map before it builds.
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t id, SmartComponent*, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return new UITest::FakeParameterController(id, mParams.at(id));
    }
    // Searches by name alone; the component and the internal flag play no part. Two entries of the
    // same name would give the lower id, since the map is walked in key order.
    uint32_t GetParamIdFromName(const std::string&, const std::string& paramName, bool&) override
    {
        for (const auto& [id, param] : mParams)
            if (param.mName == paramName)
                return id;
        return 0xFFFFFFFFu;
    }
    // The parameters by id, filled in by the test while it still holds the builder by its own
    // type.
    std::map<uint32_t, UITest::SFakeParam> mParams;
};

TEST_F(PlaceholderWarningsTest, APlaceholderWaitsWhileTheKnobBesideItWorks)
{
    // The parameter has to be in place before Build, where the slider looks up "Cutoff", gets id 1
    // and asks for its controller.
    auto builder = std::make_unique<ParamLayoutBuilder>(&mPresets, &mMidi, mRoot.get(), 0);
    builder->mParams[1].mName = "Cutoff";
    builder->mParams[1].mValue = 0.25f;
    builder->SetResourcesPath(mDir.Path() + "/");
    mLayout = std::move(builder);
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="PW" h="PH">
        <samplemarker title="Text" x="10" y="20" w="80" h="16"/>
        <softknob title="Knob" param="Cutoff" x="100" y="0" w="40" h="40"/></components>)"))
        << mLayout->GetLastError();
    auto* text = dynamic_cast<JuceKelvoraLib::DeclarativeUI::RecordingWidget*>(Find("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetClassName(), "SampleMarker");
    EXPECT_EQ(text->getBounds(), juce::Rectangle<int>(10, 20, 80, 16)) << "the element's bounds";
    auto* knob = dynamic_cast<JuceKelvoraLib::ISlider*>(Find("Knob"));
    ASSERT_NE(knob, nullptr);
    // The knob shows 0.25, the value of parameter 1, so its name, its id and its controller were
    // joined although the element beside it is only a placeholder.
    EXPECT_FLOAT_EQ(knob->GetPosition(JuceKelvoraLib::DeclarativeUI::kCurrentParamId), 0.25f);
    // The whole list is compared: the placeholder warns once, and the working knob not at all.
    EXPECT_EQ(PlaceholderWarnings(SinkLines()),
              std::vector<std::string>{"Placeholder SampleMarker for element \"samplemarker\" (Text): not built yet"});
}

TEST_F(PlaceholderWarningsTest, EachPlaceholderWidgetLogsOneWarningNamingItsClass)
{
    struct SCase
    {
        const char* mElement;
        const char* mClass;
    };
    // Widgets no part has built yet.
    const SCase cases[] = {{"samplemarker", "SampleMarker"}};
    for (const SCase& each : cases)
    {
        // The sink keeps the lines of earlier builds, so the count taken here limits the check
        // below to this case's warnings.
        const size_t before = SinkLines().size();
        ASSERT_TRUE(Build(std::string(R"(<components x="0" y="0" w="PW" h="PH"><)") + each.mElement +
                          R"( title="Keys" x="0" y="0" w="10" h="10"/></components>)"))
            << mLayout->GetLastError();
        EXPECT_EQ(PlaceholderWarnings(SinkLines(), before),
                  std::vector<std::string>{std::string("Placeholder ") + each.mClass + " for element \"" +
                                           each.mElement + "\" (Keys): not built yet"})
            << each.mElement;
        // The layout goes before the root, as a layout builder is made with a plain pointer to it.
        // The next case then starts on an empty root.
        mLayout.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
    }
}
} // namespace
} // namespace PlaceholderWarningsTest

// The product's shipped tutorials read strictly with the product's own parameter lookup, over
// the product's built layout: a renamed parameter or knob fails here, not in a user's tour.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::TutorialAction;

std::vector<std::string> Split(const std::string& names)
{
    std::vector<std::string> parts;
    std::istringstream stream(names);
    for (std::string part; std::getline(stream, part, ';');)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

class ProductTutorialsTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }
};

TEST_F(ProductTutorialsTest, TheBasicsTourReadsStrictlyOverTheProductsControls)
{
    JuceKelvoraLib::DeclarativeUI::SShared shared = mBuilder->GetShared();
    shared.mStrictParamIds = true;
    const std::vector<TutorialAction::TutorialFile> files =
        TutorialAction::ListTutorialFiles(std::string(VEXO_RESOURCES_DIR) + "/gui_xml/tutorials");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].first, "01_Basics");
    std::vector<TutorialAction::tutorial> tutorials;
    std::vector<uint32_t> params;
    TutorialAction::GetTutosAndParams(files, tutorials, params, shared, TutorialAction::ReadMode::kStrict);

    ASSERT_EQ(tutorials.size(), 3u);
    const TutorialAction::tutorial& basics = tutorials[0];
    EXPECT_EQ(basics.category, "Learn The Instrument");
    std::vector<int32_t> conditions;
    for (const auto& screen : basics.screens)
        conditions.push_back(screen.content.condition);
    ASSERT_THAT(conditions, testing::ElementsAre(7, 5, 7, 2));
    EXPECT_EQ(basics.screens[1].content.paramId, IdOf("Cutoff"));
    EXPECT_THAT(params, testing::ElementsAre(IdOf("Cutoff")));
    EXPECT_TRUE(basics.screens[3].content.forceToNext);
    EXPECT_EQ(basics.screens[3].content.waitingTime, -1);
    // The tour keeps the user's sound: no preset, and no message about one.
    EXPECT_EQ(basics.preset, "");
    const std::vector<std::string> lines = SinkLines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("A preset must be specified") != std::string::npos;
    }));

    // The routing help: one per host name the host parameter gives, "Unknown Host" for the rest;
    // text to read and the keyboard to try, no preset.
    for (size_t i = 1; i < tutorials.size(); ++i)
    {
        EXPECT_EQ(tutorials[i].category, "Routing Help") << tutorials[i].name;
        EXPECT_EQ(tutorials[i].preset, "") << tutorials[i].name;
        EXPECT_EQ(tutorials[i].screens.size(), 2u) << tutorials[i].name;
    }
    EXPECT_EQ(tutorials[1].name, "Ardour");
    EXPECT_EQ(tutorials[2].name, "Unknown Host");

    // Every component a step points at or listens to is one of the built editor's.
    for (const auto& tutorial : tutorials)
        for (const auto& screen : tutorial.screens)
            for (const std::string& names : {screen.content.components, screen.content.listeners})
                for (const std::string& name : Split(names))
                    EXPECT_NE(mBuilder->FindComponent(name), nullptr) << screen.content.title << ": " << name;
}
} // namespace
#endif

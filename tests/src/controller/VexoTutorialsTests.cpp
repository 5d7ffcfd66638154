// The product's shipped tutorials read strictly with the product's own parameter lookup, so
// that a renamed parameter fails here rather than in a user's tour.
#include "VexoPluginTestSupport.h"

#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::TutorialAction;

class VexoTutorialsTest : public VexoTest::VexoPluginFixture
{
protected:
    JuceKelvoraLib::DeclarativeUI::SmartComponent mRoot{"root"};
};

TEST_F(VexoTutorialsTest, TheBasicsTourReadsStrictlyOverTheProductsControls)
{
    // Slot 0 has to hold a builder before GetShared() can be called on it, hence the ASSERT, which
    // ends the test ahead of a null dereference.
    mController->CreateUIBuilder(0, "", &mRoot);
    ASSERT_NE(mController->GetUIBuilder(0), nullptr);
    // shared is a copy, so turning on strict parameter ids affects this reading alone and leaves
    // the builder's own state as it was.
    JuceKelvoraLib::DeclarativeUI::SShared shared = mController->GetUIBuilder(0)->GetShared();
    shared.mStrictParamIds = true;

    const std::vector<TutorialAction::TutorialFile> files =
        TutorialAction::ListTutorialFiles(std::string(VEXO_RESOURCES_DIR) + "/gui_xml/tutorials");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].first, "01_Basics");
    std::vector<TutorialAction::tutorial> tutorials;
    std::vector<uint32_t> params;
    TutorialAction::GetTutosAndParams(files, tutorials, params, shared, TutorialAction::ReadMode::kStrict);

    ASSERT_EQ(tutorials.size(), 1u);
    const TutorialAction::tutorial& basics = tutorials[0];
    EXPECT_EQ(basics.category, "Learn The Instrument");
    // The conditions are gathered in screen order, so ElementsAre checks the number of screens
    // (four) along with their sequence.
    std::vector<int32_t> conditions;
    for (const auto& screen : basics.screens)
        conditions.push_back(screen.content.condition);
    EXPECT_THAT(conditions, testing::ElementsAre(7, 5, 7, 2));
    EXPECT_EQ(basics.screens[1].content.paramId, IdOf("Cutoff"));
    // Cutoff must be in the collected list exactly once; a tour that refers to a further parameter
    // needs this line extended.
    EXPECT_THAT(params, testing::ElementsAre(IdOf("Cutoff")));
    EXPECT_TRUE(basics.screens[3].content.forceToNext);
    EXPECT_EQ(basics.screens[3].content.waitingTime, -1);
    // The captured log text is searched as well, because none of the values above would show a
    // complaint about a preset. An empty sink passes.
    const std::vector<std::string> lines = SinkLines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("A preset must be specified") != std::string::npos;
    }));
}
} // namespace
#endif

// The batch's shared names and tables: the tutorial kinds agree both ways, and the tables are
// constant-initialised, so a static initialiser of any unit reads them filled.

#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace
{
namespace Names = JuceKelvoraLib::WidgetBatchNames;

// Read during dynamic initialisation, in no particular order with other units.
const std::string kGridReadAtLoad(Names::kDisplayModes[1]);

TEST(WidgetBatchNames, TheDisplayModesAreReadyBeforeDynamicInitialisation)
{
    EXPECT_EQ(kGridReadAtLoad, "grid");
    static_assert(Names::kDisplayModes[Names::kDisplayVertical] == "vertical");
    static_assert(Names::kDisplayModes[Names::kDisplayGrid] == "grid");
}

TEST(WidgetBatchNames, TheTutorialKindLookupsAgree)
{
    const char* const names[] = {"title", "header", "body", "header2", "body2", "header3", "body3", "tips", "image"};
    for (uint32_t kind = 0; kind < 9; ++kind)
    {
        EXPECT_EQ(Names::TutorialKindName(kind), names[kind]);
        EXPECT_EQ(Names::TutorialKindOf(*Names::TutorialKindName(kind)), kind);
        EXPECT_EQ(Names::TutorialKindToKind(kind), kind);
    }
    EXPECT_EQ(Names::TutorialKindName(9), std::nullopt);
    EXPECT_EQ(Names::TutorialKindToKind(9), std::nullopt);
    EXPECT_EQ(Names::TutorialKindOf("Title"), std::nullopt) << "exact, case-sensitive";
    EXPECT_EQ(&JuceKelvoraLib::kTutorialTextStyles, &Names::kTutorialKinds) << "the tutorials read the one table";
}
TEST(WidgetBatchNames, TheMeterMappingsAreTheTablesTwoNames)
{
    static_assert(Names::kMeterMappings[Names::kMeterMappingPpm] == "ppm");
    static_assert(Names::kMeterMappings[Names::kMeterMappingParam] == "param");
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"ppm", 0}, {"param", 1}, {"PPM", std::nullopt}, {"", std::nullopt}, {"param ", std::nullopt}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(Names::MeterMappingOf(name), code) << '"' << name << '"';
}
} // namespace

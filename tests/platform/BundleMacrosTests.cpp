// The installed bundle's four macros: what the host sees of them and what the mapping
// manager builds from the product's description and mapping file.
#include "BundleInstance.h"

#include "../wrapperlib/VST3/StateStreamFakes.h"

#include <gmock/gmock.h>

#include <set>

using namespace Steinberg;
using namespace Steinberg::Vst;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{
class BundleMacrosTest : public BundleTest::InstalledBundle
{
protected:
    void SetUp() override
    {
        InstalledBundle::SetUp();
        CoreTest::WriteFile(mResources + "/log.conf", "OutputFile " + mLogFile +
                                                          "\nExtendedFilename 0\nLogInRelease 1\ndescription notice\n"
                                                          "parameters info\ninternal error\n");
    }
};

TEST_F(BundleMacrosTest, TheMacrosAreHostParametersWithTheirMappingFamilies)
{
    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();
    IPtr<IEditController> controller = Query<IEditController>(component);
    ASSERT_TRUE(controller);
    std::set<std::string> titles;
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
        titles.insert(BundleTest::Utf8(info.title));
    }
    // The macros carry the names of the product's default mappings.
    for (const char* name : {"Brightness", "Timbre", "Time", "Movement"})
        EXPECT_EQ(titles.count(name), 1u) << name;

    const std::string log = Log();
    // Four macro families and the four macros as slot 0's mappables.
    const std::string loaded = "Mapping configuration: 4 families, 4 mappables in slot 0, ";
    const size_t at = log.find(loaded);
    ASSERT_NE(at, std::string::npos) << log;
    const int subscriptions = std::stoi(log.substr(at + loaded.size()));
    EXPECT_GE(subscriptions, 5) << "the mapping parameters of the description";
    EXPECT_THAT(log, Not(HasSubstr("Binding between vst3 and engine parameters FAILED")));
    EXPECT_THAT(log, Not(HasSubstr("[XML] Error on parse mapping file")));
    EXPECT_THAT(log, Not(HasSubstr("in the list of mapped parameters")));
    EXPECT_THAT(log, Not(HasSubstr("Inconsistency between macro amount and envelopes size")));
    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_THAT(Log(), HasSubstr("Mapping configuration unloaded: " + std::to_string(subscriptions) +
                                 " subscriptions removed"));
    component->release();
}

TEST_F(BundleMacrosTest, TwoInstancesLoadAndUnloadTheirMappingsApart)
{
    IComponent* first = CreateInstance();
    IComponent* second = CreateInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->initialize(&mHost), kResultOk) << Log();
    ASSERT_EQ(second->initialize(&mHost), kResultOk) << Log();
    first->terminate();
    second->terminate();
    first->release();
    second->release();
    const std::string log = Log();
    size_t loads = 0;
    for (size_t at = log.find("Mapping configuration: 4 families"); at != std::string::npos;
         at = log.find("Mapping configuration: 4 families", at + 1))
        ++loads;
    EXPECT_EQ(loads, 2u);
}

// The start gives the macros their default targets; that is the start preset as it ships, so
// the toolbar must not show it edited ("Default*") before the user touched anything.
TEST_F(BundleMacrosTest, AFreshInstanceKeepsItsStartPresetUnmodifiedOnceTheMacrosHaveTheirTargets)
{
    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();
    IPtr<IEditController> controller = Query<IEditController>(component);
    ASSERT_TRUE(controller);
    StateFakes::MemoryStream stream;
    ASSERT_EQ(controller->getState(&stream), kResultOk);
    const std::string state = stream.Bytes();
    // The state's record holds its entries as "<length> <text>".
    const std::string key = "27 __STATE__RESERVED__MODIFIED 1 ";
    const size_t at = state.find(key);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(state.substr(at + key.size(), 1), "0");
    EXPECT_EQ(component->terminate(), kResultOk);
    controller = nullptr;
    component->release();
}
} // namespace

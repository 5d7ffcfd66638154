// The change road's step into the mapping manager: which parameters tell it what, from which
// sources, and how a mapping's total value moves the parameter it stands for.
#include "ControllerParametersTestSupport.h"

#include <gmock/gmock.h>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Builds two mappable parameters and the internal ones that play a part in a mapping. Amount,
// EnvAmount, Base, Total and Min all point to mapping 0 of Cutoff and differ only in their
// is_mapping flag, so the tests can tell which role caused which effect.
LoaderTest::SDescription MappingDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" mappable=\"1\" mapping_param=\"CutoffMap\"/>"
                       "<param name=\"Spread\" defaultvalnorm=\"0.25\" mappable=\"1\" mapping_param=\"SpreadMap\" "
                       "nb_mapping=\"2\"/>";
    // The leading space matters, because the text is appended straight after the closing quote of
    // the attribute before it.
    const std::string role = " mappable_param=\"Cutoff\" mapping_index=\"0\"";
    description.mInternal = "<param name=\"Amount\" defaultvalnorm=\"0\" is_mapping_amount_param=\"1\"" + role + "/>" +
                            "<param name=\"EnvAmount\" defaultvalnorm=\"0\" is_mapping_amount_env_param=\"1\"" + role +
                            "/>" + "<param name=\"Base\" defaultvalnorm=\"0\" is_mapping_basevalue_param=\"1\"" + role +
                            "/>" + "<param name=\"Total\" defaultvalnorm=\"0\" is_mapping_totalvalue_param=\"1\"" +
                            role + "/>" + "<param name=\"Min\" defaultvalnorm=\"0\" is_mapping_minvalue_param=\"1\"" +
                            role + "/>" +
                            "<param name=\"MacroName\" datasize=\"8\" datainittype=\"byte\" datainitval=\"0\" "
                            "is_macro_name_param=\"1\"/>"
                            "<param name=\"LinkA\" defaultvalnorm=\"0\"/><param name=\"LinkB\" defaultvalnorm=\"0\"/>"
                            "<param name=\"CutoffMap\" datasize=\"4\" mappable_param=\"Cutoff\" "
                            "is_mapping_param=\"1\"/>"
                            "<param name=\"MapAssignModeOn\" defaultvalnorm=\"0\"/>";
    return description;
}

// The using declaration makes the inherited mapping manager public, so tests can ask it directly
// what it was told instead of judging by side effects.
class MappingRoadController : public ParamsController
{
public:
    using BaseController::mMappingManager;
};

class ChangeRoadMappingTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // Keeps the file names apart when several tests of this fixture run in one program.
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Read(MappingDescription(), "mapping-road-" + std::to_string(++count) + ".xml"));
        mRoad = new MappingRoadController;
        mController = mRoad;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
    }

    // Reads through mRoad, so it may be called only after SetUp has created the controller.
    ParamMappingMgr& Mappings() { return mRoad->mMappingManager; }
    // Cutoff's one mapping, its target chosen by the test.
    void LoadCutoffMapping()
    {
        ASSERT_NO_FATAL_FAILURE(LoadMappings(
            Mappings(), "<param name=\"CutoffMap\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"));
    }

    MappingRoadController* mRoad = nullptr;
};

TEST_F(ChangeRoadMappingTest, EachRoleTellsTheManagerFromTheSourcesThatDriveMappings)
{
    const uint32_t cutoff = IdOf("Cutoff");
    ASSERT_NO_FATAL_FAILURE(LoadCutoffMapping());
    // Ties mapping 0 to Cutoff. The total-value test shows that this step and the loaded mapping
    // come before any effect on the parameter.
    Mappings().SetMappedParameterModel(cutoff, cutoff, 0);

    // Each role gets a number of its own, from 0.1 to 0.7, so a value that ends up in the wrong
    // place cannot pass by chance. The sources vary too: the amounts are sent as programmatic and
    // processor changes, the others as controller changes.
    mController->SetParamValue(kFirstControllerSource, cutoff, 0.6f);
    mController->SetParamValue(kFirstControllerSource, IdOf("Spread"), 0.7f);
    mController->SetParamValue(kSourceProgrammatic, IdOf("Amount"), 0.3f);
    mController->SetParamValue(kSourceProcessor, IdOf("EnvAmount"), 0.4f);
    mController->SetParamValue(kFirstControllerSource, IdOf("Base"), 0.5f);
    mController->SetParamValue(kFirstControllerSource, IdOf("Min"), 0.1f);
    // The array is as long as the parameter's datasize of 8. "Brass" fills five bytes and the
    // language sets the rest to zero, so sizeof passes a complete block.
    const char name[8] = "Brass";
    mController->SetParamValue(kFirstControllerSource, IdOf("MacroName"), ParamValue(name, sizeof name));

    ParamValue seen;
    ASSERT_TRUE(Mappings().GetLastDriverValue(cutoff, seen));
    EXPECT_FLOAT_EQ(seen.GetFloat(), 0.6f);
    ASSERT_TRUE(Mappings().GetLastDriverValue(IdOf("Spread"), seen));
    EXPECT_FLOAT_EQ(seen.GetFloat(), 0.7f);
    ASSERT_TRUE(Mappings().GetLastAmount(IdOf("Amount"), seen));
    EXPECT_FLOAT_EQ(seen.GetFloat(), 0.3f);
    ASSERT_TRUE(Mappings().GetLastAmount(IdOf("EnvAmount"), seen));
    EXPECT_FLOAT_EQ(seen.GetFloat(), 0.4f);
    // A base value is the base of the parameter its mapping stands for.
    ASSERT_TRUE(Mappings().GetLastBaseValue(cutoff, seen));
    EXPECT_FLOAT_EQ(seen.GetFloat(), 0.5f);
    // Min carries mapping_index 0, and that is the index whose range must now be marked as
    // updated.
    EXPECT_TRUE(Mappings().WasRangeUpdated(0));
}

TEST_F(ChangeRoadMappingTest, LoadsStateAndTheManagersOwnChangesNeverGoBackToIt)
{
    const uint32_t cutoff = IdOf("Cutoff");
    // The manager is not reset between rounds, so when several sources fail, look at the first one
    // reported. No mapping is loaded here; Spread in the test above shows that a driver value is
    // noted without one.
    for (const int32_t source : {1, 4, 6, 8, 9})
    {
        mController->SetParamValue(source, cutoff, 0.6f);
        ParamValue seen;
        EXPECT_FALSE(Mappings().GetLastDriverValue(cutoff, seen)) << "source " << source;
    }
}

TEST_F(ChangeRoadMappingTest, ATotalValueMovesTheParameterItStandsForWithTheSameSource)
{
    const uint32_t cutoff = IdOf("Cutoff");
    ParamValueRecorder listener;
    mController->FindParam(cutoff)->AddListener(&listener);

    // Without a mapping behind it the total value moves nothing.
    mController->SetParamValue(kFirstControllerSource, IdOf("Total"), 0.8f);
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.25f);

    ASSERT_NO_FATAL_FAILURE(LoadCutoffMapping());
    Mappings().SetMappedParameterModel(cutoff, cutoff, 0);
    // Uses a different controller source from the first attempt, so the check on the notification
    // proves that the source is handed on and is not a fixed value.
    mController->SetParamValue(kFirstControllerSource + 2, IdOf("Total"), 0.8f);
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.8f);
    ASSERT_FALSE(listener.mNotifications.empty());
    // The listener sits on Cutoff, while the write went to Total, so this is the source of the
    // change that was passed on.
    EXPECT_EQ(listener.mNotifications.back().mSource, kFirstControllerSource + 2);
    mController->FindParam(cutoff)->RemoveListener(&listener);
}

TEST_F(ChangeRoadMappingTest, LinksRestWhileMappingModeIsOn)
{
    mController->AddParamLink(IdOf("LinkA"), IdOf("LinkB"), true);
    ASSERT_NO_FATAL_FAILURE(LoadCutoffMapping());
    // Mapping mode is itself a parameter, so it is switched by an ordinary write, which has to
    // come before the write to LinkA.
    mController->SetParamValue(kSourceProgrammatic, IdOf("MapAssignModeOn"), 1.0f);
    mController->SetParamValue(kSourceProgrammatic, IdOf("LinkA"), 0.5f);
    EXPECT_FLOAT_EQ(ValueOf("LinkB"), 0.0f);

    mController->SetParamValue(kSourceProgrammatic, IdOf("MapAssignModeOn"), 0.0f);
    // A new value is used on purpose: 0.7 in LinkB shows that the link works again, whereas 0.5
    // would mean that the write held back earlier had been delivered late.
    mController->SetParamValue(kSourceProgrammatic, IdOf("LinkA"), 0.7f);
    EXPECT_FLOAT_EQ(ValueOf("LinkB"), 0.7f);
}
} // namespace

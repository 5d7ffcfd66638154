// The change road's step into the mapping manager: which parameters tell it what, from which
// sources, and how a mapping's total value moves the parameter it stands for.
#include "ControllerParametersTestSupport.h"

#include "../Macros/PlayedTotals.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Declares Macro1 with two mapping slots, Hw1 with one, and a plain Cutoff as target. The internal
// parameters hold the mapping data: 4-byte values for the slots and separate parameters for
// amount, envelope amount, base and total.
LoaderTest::SDescription MappingDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Macro1\" defaultvalnorm=\"0\" mappable=\"1\" mapping_param=\"Macro1_Mapped1\" "
                       "nb_mapping=\"2\"/>"
                       "<param name=\"Hw1\" defaultvalnorm=\"0\" mappable=\"1\" mapping_param=\"Hw1Map\"/>"
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\"/>";
    // Shared by the four role parameters below, it ties Amount, EnvAmount, Base and Total to
    // mapping 0 of Macro1. A change of one of them therefore concerns that single mapping.
    const std::string role = " mappable_param=\"Macro1\" mapping_index=\"0\"";
    description.mInternal = "<param name=\"Amount\" defaultvalnorm=\"0\" is_mapping_amount_param=\"1\"" + role + "/>" +
                            "<param name=\"EnvAmount\" defaultvalnorm=\"0\" is_mapping_amount_env_param=\"1\"" + role +
                            "/>" + "<param name=\"Base\" defaultvalnorm=\"0\" is_mapping_basevalue_param=\"1\"" + role +
                            "/>" + "<param name=\"Total\" defaultvalnorm=\"0\" is_mapping_totalvalue_param=\"1\"" +
                            role + "/>" +
                            "<param name=\"MacroName\" datasize=\"8\" datainittype=\"byte\" datainitval=\"0\" "
                            "is_macro_name_param=\"1\"/>"
                            "<param name=\"LinkA\" defaultvalnorm=\"0\"/><param name=\"LinkB\" defaultvalnorm=\"0\"/>"
                            "<param name=\"Macro1_Mapped1\" datasize=\"4\" mappable_param=\"Macro1\" is_mapping_param=\"1\"/>"
                            "<param name=\"Macro1_Mapped2\" datasize=\"4\" mappable_param=\"Macro1\" is_mapping_param=\"1\"/>"
                            "<param name=\"Hw1Map\" datasize=\"4\" mappable_param=\"Hw1\" is_mapping_param=\"1\"/>"
                            "<param name=\"MapAssignModeOn\" defaultvalnorm=\"0\"/>";
    return description;
}

class MappingRoadController : public ParamsController
{
public:
};

class ChangeRoadMappingTest : public ParametersFixture
{
protected:
    // The order matters: the description is read before the parameters are created from it, and
    // they must exist before mappings are loaded and ids looked up by name. The mapping itself is
    // set last, once all the slots hold -1.
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // Counts across the tests of this process, so each one reads a description file of its own
        // name.
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Read(MappingDescription(), "mapping-road-" + std::to_string(++count) + ".xml"));
        mRoad = new MappingRoadController;
        mController = mRoad;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
        ASSERT_NO_FATAL_FAILURE(LoadMappings(
            Mappings(), "<param name=\"Macro1_Mapped\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"
                        "<param name=\"Hw1Map\" dest_slot=\"current\"><dest name=\"Macro1\"/></param>"));
        for (const char* mapping : {"Macro1_Mapped1", "Macro1_Mapped2", "Hw1Map"})
        {
            // The slots are raw 4-byte parameters, matching datasize 4 in the description, so the
            // value is handed over as the bytes of an int32_t and not as a float.
            const int32_t none = -1;
            mController->SetParamValue(kSourceState, IdOf(mapping), ParamValue(&none, sizeof none));
        }
        // Macro 1 drives Cutoff at full amount; Cutoff keeps 0.25 as its base.
        Mappings().SetMappedParameterModel(IdOf("Macro1"), IdOf("Cutoff"), 0);
    }

    ParamMappingMgr& Mappings() { return mRoad->GetParamMappingMgr(); }

    // The same object as mController, kept under its own type.
    MappingRoadController* mRoad = nullptr;
};

TEST_F(ChangeRoadMappingTest, AMacroTurnedFromTheEditorMovesItsTarget)
{
    // Setting the mapping in SetUp has already raised Amount from its default 0 to 1, which is
    // full positive depth.
    EXPECT_FLOAT_EQ(ValueOf("Amount"), 1.0f);
    mController->SetParamValue(kFirstControllerSource, IdOf("Macro1"), 0.5f);
    // Base plus amount times macro: 0.25 + 1.0 x 0.5 = 0.75. The parameter and Total both show
    // this sum.
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.75f);
    EXPECT_FLOAT_EQ(ValueOf("Total"), 0.75f);
    float base = 0.0f;
    // The base must stay at 0.25 although Cutoff itself now reads 0.75. If the total were taken as
    // the new base, every further macro move would add to the last one.
    ASSERT_TRUE(Mappings().GetBaseValue(IdOf("Cutoff"), base));
    EXPECT_FLOAT_EQ(base, 0.25f);
}

TEST_F(ChangeRoadMappingTest, AmountAndBaseParametersReTotalTheTarget)
{
    mController->SetParamValue(kFirstControllerSource, IdOf("Macro1"), 0.5f);
    mController->SetParamValue(kFirstControllerSource, IdOf("Amount"), 0.75f);
    // The stored amount is bipolar: 0.75 stands for 2 x 0.75 - 1 = 0.5, which gives 0.25 + 0.5 x
    // 0.5 = 0.5. A plain 0.75 would have given 0.625.
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.5f);
    mController->SetParamValue(kFirstControllerSource, IdOf("Base"), 0.1f);
    // The macro's share stays 0.5 x 0.5 = 0.25 and only the base is new: 0.1 + 0.25 = 0.35.
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.35f);
}

TEST_F(ChangeRoadMappingTest, AHardwareControlOnTheMacroMovesTheMacroAndItsTarget)
{
    // Makes a chain of two mappings, Hw1 to Macro1 to Cutoff. With Macro1's base at 0, Hw1 at 0.3
    // gives Macro1 0.3, and that gives Cutoff 0.25 + 0.3 = 0.55.
    Mappings().SetMappedParameterModel(IdOf("Hw1"), IdOf("Macro1"), 0);
    mController->SetParamValue(kFirstControllerSource, IdOf("Hw1"), 0.3f);
    EXPECT_FLOAT_EQ(ValueOf("Macro1"), 0.3f);
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.55f);
}

// What the processing path plays for Cutoff when Macro 1 moves to 0.5, from the published copy
// of the mappings alone.
float PlayedCutoff(ParamMappingMgr& manager, uint32_t macro, uint32_t cutoff)
{
    const std::map<uint32_t, float> totals = MappingTest::PlayedTotals(manager, macro, 0.5f);
    const auto found = totals.find(cutoff);
    // A missing total is reported as -1, outside the normalized range, so it cannot be mistaken
    // for a played value.
    return found != totals.end() ? found->second : -1.0f;
}

// A load's quiet values reach the processing path with the next change that publishes, even
// the change of a parameter that drives no mapping.
TEST_F(ChangeRoadMappingTest, AChangeOfAParameterDrivingNothingPublishesWhatALoadLeftWaiting)
{
    const uint32_t macro = IdOf("Macro1");
    const uint32_t cutoff = IdOf("Cutoff");
    EXPECT_FLOAT_EQ(PlayedCutoff(Mappings(), macro, cutoff), 0.75f);
    // A preset load stores the amount without publishing it. At 0.5 the bipolar amount is 0, so
    // the macro's share will vanish once the value gets through.
    mController->SetParamValue(kSourcePresetLoad, IdOf("Amount"), 0.5f);
    EXPECT_FLOAT_EQ(PlayedCutoff(Mappings(), macro, cutoff), 0.75f) << "a quiet value waits";
    mController->SetParamValue(kFirstControllerSource, IdOf("LinkA"), 0.3f);
    const float published = PlayedCutoff(Mappings(), macro, cutoff);
    EXPECT_NE(published, 0.75f) << "the waiting copy is published";
    // With nothing left waiting, another unrelated change must leave the published total as it
    // was.
    mController->SetParamValue(kFirstControllerSource, IdOf("LinkB"), 0.3f);
    EXPECT_FLOAT_EQ(PlayedCutoff(Mappings(), macro, cutoff), published);
}

TEST_F(ChangeRoadMappingTest, LoadsStateAndTheManagersOwnChangesNeverGoBackToIt)
{
    // Had one of these sources reached the mapping manager, Macro1 at 0.6 would have moved Cutoff
    // to 0.25 + 0.6 = 0.85. It has to stay at its base.
    for (const int32_t source : {1, 4, 6, 8, 9})
    {
        mController->SetParamValue(source, IdOf("Macro1"), 0.6f);
        EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.25f) << "source " << source;
    }
}

TEST_F(ChangeRoadMappingTest, ATotalValueMovesTheParameterItStandsForWithTheSameSource)
{
    const uint32_t cutoff = IdOf("Cutoff");
    ParamValueRecorder listener;
    mController->FindParam(cutoff)->AddListener(&listener);
    // The offset of 2 gives a source number that differs from the one used elsewhere in these
    // tests, so the notification can be traced back to this call.
    mController->SetParamValue(kFirstControllerSource + 2, IdOf("Total"), 0.8f);
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.8f);
    // The move itself carries the source; the manager's echo of the new total follows it.
    ASSERT_FALSE(listener.mNotifications.empty());
    // Searches the whole list instead of counting or taking the last entry, because the echo adds
    // a notification of its own.
    EXPECT_TRUE(std::any_of(listener.mNotifications.begin(), listener.mNotifications.end(),
                            [](const auto& notification) { return notification.mSource == kFirstControllerSource + 2; }));
    // The recorder lives on the stack and the parameter outlives it, so it has to be taken off
    // before the test returns.
    mController->FindParam(cutoff)->RemoveListener(&listener);
}

TEST_F(ChangeRoadMappingTest, LinksRestWhileMappingModeIsOn)
{
    mController->GetParamLinks().Add(IdOf("LinkA"), IdOf("LinkB"), true);
    // The link stays registered and enabled; the mode alone holds it back, so LinkB keeps its
    // default 0 while LinkA moves to 0.5.
    mController->SetParamValue(kSourceProgrammatic, IdOf("MapAssignModeOn"), 1.0f);
    mController->SetParamValue(kSourceProgrammatic, IdOf("LinkA"), 0.5f);
    EXPECT_FLOAT_EQ(ValueOf("LinkB"), 0.0f);

    mController->SetParamValue(kSourceProgrammatic, IdOf("MapAssignModeOn"), 0.0f);
    // 0.7 differs from the 0.5 LinkA already holds, so this is a real change and the link has
    // something to carry.
    mController->SetParamValue(kSourceProgrammatic, IdOf("LinkA"), 0.7f);
    EXPECT_FLOAT_EQ(ValueOf("LinkB"), 0.7f);
}
} // namespace

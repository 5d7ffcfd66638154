// The instrument's link rules: a parameter a hardware control moves sets the parameters its
// rules name, under their conditions, and the second pair only after the first.

#include "MappingTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

using namespace MappingTest;

namespace
{
class MappingLinkTest : public MappingFixture
{
protected:
    // The link rules are placed inside an instrument element that carries the catalogue name of id
    // 51, next to the destination Mode, so they belong to that instrument and not to the whole
    // family.
    void StartWith(const std::string& link)
    {
        Instrument main = Main();
        main.Host(Mappable("Hw1", "Hw1_Mapped1")).Host(Plain("Mode")).Host(Plain("Cutoff")).Host(Plain("Reso"));
        main.Internal(MappingParam("Hw1_Mapped1"));
        main.Reserved(1);
        Start();
        LoadAndInitialize("<param name=\"Hw1_Mapped\" dest_slot=\"current\"><instrument name=\"" +
                          JuceKelvoraLib::GetInstrumentName(51) + "\"><dest name=\"Mode\"/>" + link +
                          "</instrument></param>");
        // Hw1 starts without a target. Until its mapping points at Mode, moving it would not reach
        // Mode, and no rule would run.
        SetValue("Hw1_Mapped1", Stored(static_cast<int32_t>(Id("Mode"))));
    }
    float Value(const std::string& name) { return mController.Param(Id(name)).GetValue().GetFloat(); }
};

struct SLinkCase
{
    const char* mLabel;
    const char* mLink;
    // The start value of Cutoff decides the first condition, which is compared with the linked
    // parameter and not with the moved one: 0.25 meets linked_if_value 0.25 although Mode moves to
    // 0.7.
    float mCutoffBefore;
    float mReso;
    float mCutoff;
    float mResoAfter;
};

TEST_F(MappingLinkTest, AMovedParameterSetsWhatItsRulesName)
{
    const std::string both = " linked_param=\"Cutoff\" linked_value=\"0.9\" linked_param2=\"Reso\" linked_value2=\"0.1\"";
    // In the last case linked_if_value2 is 0.3 while Reso stands at 0.6, so only the first pair is
    // applied: Cutoff goes to 0.9 and Reso keeps 0.6.
    const std::vector<SLinkCase> cases = {
        {"no condition: both pairs", "", 0.5f, 0.6f, 0.9f, 0.1f},
        {"the condition holds", " linked_if_value=\"0.25\"", 0.25f, 0.6f, 0.9f, 0.1f},
        {"the condition fails: neither pair", " linked_if_value=\"0.25\"", 0.5f, 0.6f, 0.5f, 0.6f},
        {"the second pair's own condition", " linked_if_value2=\"0.3\"", 0.5f, 0.6f, 0.9f, 0.6f},
    };
    for (const SLinkCase& entry : cases)
    {
        // The framework has already called SetUp once and calls TearDown after the body, so each
        // round closes the old fixture before it opens a new one. StartWith then describes its
        // parameters from the beginning.
        TearDown();
        SetUp();
        StartWith("<link name=\"Mode\"" + both + entry.mLink + "/>");
        SetValue("Cutoff", entry.mCutoffBefore);
        SetValue("Reso", entry.mReso);
        mManager->OnMappableParamChanged(kFirstControllerSource, Id("Hw1"), 0.7f);
        EXPECT_FLOAT_EQ(Value("Mode"), 0.7f) << entry.mLabel;
        EXPECT_FLOAT_EQ(Value("Cutoff"), entry.mCutoff) << entry.mLabel;
        EXPECT_FLOAT_EQ(Value("Reso"), entry.mResoAfter) << entry.mLabel;
    }
}

TEST_F(MappingLinkTest, TheHostsOwnChangesFollowNoRule)
{
    StartWith("<link name=\"Mode\" linked_param=\"Cutoff\" linked_value=\"0.9\"/>");
    SetValue("Cutoff", 0.5f);
    // The two ignored sources come first, while Cutoff still has 0.5. After the programmatic call
    // it would be 0.9 and could no longer show that they did nothing.
    mManager->ApplyInstrumentLinks(kSourceHost, Id("Mode"));
    mManager->ApplyInstrumentLinks(kSourcePresetLoad, Id("Mode"));
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.5f);
    mManager->ApplyInstrumentLinks(kSourceProgrammatic, Id("Mode"));
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.9f);
}
} // namespace

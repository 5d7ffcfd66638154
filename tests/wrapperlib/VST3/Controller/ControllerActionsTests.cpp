// The controller's parameter actions read from the description files it located, and the
// binding of its slots to the processors of the test installation.
#include "ControllerTestSupport.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/ParamReseter.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace ControllerTest
{
namespace
{
using WrapperLib::ParamValue;

// Makes protected members of the base reachable, so the fixtures can set up processing piece by
// piece and switch the restoring state without a host.
class ActionsProbe : public ProbeController
{
public:
    using BaseController::mPlugInsManager;
    using BaseController::mProcessDataManager;
    using BaseController::mRestoringState;

    // Refers to the slot's own list, so it shows later changes and is empty once the slot's
    // actions are cleared.
    const std::vector<std::unique_ptr<WrapperLib::IParamAction>>& Actions(uint32_t slot = 0)
    {
        return GetSlots()[slot].mActions.mActions;
    }
};

// A controller whose description files lie in the bundle of the fixture, read as initialize
// reads them: the descriptors, slot 0's parameters, then its actions.
class ControllerActionsTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        Configure("LogInRelease 1\ndescription debug\ninit debug\nexit debug\ninternal debug\n"
                  "parameters debug\nprocess debug\n");
        // The registries are process-wide; emptying them before the controller is made keeps
        // descriptions of an earlier test out of this one.
        ResetRegistries();
        mController = std::make_unique<ActionsProbe>();
    }

    void TearDown() override
    {
        // Takes things down against the order of their making: actions, which work on the
        // controller's parameters, then the process data, the plug-ins, the controller, and last
        // the registries. Where StartProcessing did not run, the two manager resets find empty
        // pointers and do nothing.
        for (auto& slot : mController->GetSlots())
            slot.mActions.mActions.clear();
        mController->mProcessDataManager.reset();
        mController->mPlugInsManager.reset();
        mController.reset();
        ResetRegistries();
        ControllerFixture::TearDown();
    }

    static void ResetRegistries()
    {
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
    }

    // Places base + ".xml" (and the actions, when given) in the bundle's resources, locates
    // them and creates slot 0's parameters. Each test uses its own base name: a description
    // is parsed once per path and process.
    void Install(const std::string& base, const std::string& description, const std::string& actions = "")
    {
        // The files must be in place before LocateDescriptionFiles looks for them. Without an
        // actions text no file is written, and GetActionsXML then stays empty.
        Place(mResources + base + ".xml", description);
        if (!actions.empty())
            Place(mResources + base + "_actions.xml", actions);
        mController->LocateDescriptionFiles(base);
        WrapperLib::ContentLoader loader(0, {});
        // An ASSERT leaves only the function it stands in, so a failure here returns from Install
        // and the calling test goes on with its next statement.
        ASSERT_EQ(loader.Load(mController->GetParamXML(), "test host"), 1);
        // The slot is told which instrument it holds before its parameters are created.
        mController->GetSlots()[0].mInstrumentIndex = JuceKelvoraLib::kThisInstrumentId;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
    }

    // An unknown name records a failure and yields 0, which may also be a real id; the failure
    // message with the name is what tells the two apart.
    uint32_t IdOf(const std::string& name)
    {
        uint32_t id = 0;
        EXPECT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(0, name, id)) << name;
        return id;
    }

    // Wraps the caller's parameters in the smallest description these tests use: one processor
    // entry and two fixed VST parameters. The fixed ones come first, so a caller's first VST
    // parameter is the third in the table.
    static std::string Description(const std::string& vst, const std::string& internal)
    {
        return "<?xml version=\"1.0\"?>\n<rootnode version=\"1.0.0\">"
               "<processor instance=\"synth\" libname=\"vexosynth\" libpath=\"processors\"/>"
               "<vst><param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>" +
               vst + "</vst><internal>" + internal + "</internal></rootnode>\n";
    }

    std::unique_ptr<ActionsProbe> mController;
};

// Mode has two items, so the normalised value 0 selects A and 1 selects B.
const std::string kLinkedParams = "<param name=\"LinkA\"/><param name=\"LinkB\"/>"
                                  "<param name=\"Mode\"><item text=\"A\"/><item text=\"B\"/></param>";

// Tests the dynamic type, so a class derived from Action matches too; an empty pointer gives
// false.
template <class Action>
bool Is(const std::unique_ptr<WrapperLib::IParamAction>& action)
{
    return dynamic_cast<const Action*>(action.get()) != nullptr;
}

TEST_F(ControllerActionsTest, ActionsOfTheDescriptionAndItsIncludeAreBuiltForTheMainSlot)
{
    // The include is named by its path below the resources folder, here in a subfolder. Choosing B
    // in Mode sets LinkB to 0.9, while A changes nothing.
    Place(mResources + "shared/reset_actions.xml",
          "<rootnode><param_reseter src=\"Mode\"><child name=\"A\"/><child name=\"B\">"
          "<param name=\"LinkB\" defaultvalnorm=\"0.9\"/></child></param_reseter></rootnode>");
    Install("ActionsInclude", Description("", kLinkedParams),
            "<rootnode><param_linked><param name=\"LinkA\"/><param name=\"LinkB\"/></param_linked>"
            "<xmlfile_actions filename=\"shared/reset_actions.xml\"/></rootnode>");
    mController->CreateAndAddAllParamActions(0, "");

    ASSERT_EQ(mController->Actions().size(), 2u);
    // The order follows the description: its own action first, then the one brought in where the
    // include stands.
    EXPECT_TRUE(Is<WrapperLib::ParamLinked>(mController->Actions()[0]));
    EXPECT_TRUE(Is<WrapperLib::ParamReseter>(mController->Actions()[1]));

    // Both act on the controller's own parameters.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("LinkA"), ParamValue(0.25f));
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("LinkB")), 0.25f);
    // 1.0 selects the second item, B, so the reseter moves LinkB from the 0.25 it got through the
    // link to 0.9. The two distinct values show which action wrote last.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Mode"), ParamValue(1.0f));
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("LinkB")), 0.9f);
}

TEST_F(ControllerActionsTest, RefusedIncludeFailsTheBuildAndLeavesTheSlotWithoutActions)
{
    // The cycle has two steps: ActionsCycle_actions.xml includes loop_actions.xml, which includes
    // the first again. Both files have a valid action ahead of the include, so the empty slot
    // checked below shows that actions read before the refusal are not kept.
    Place(mResources + "loop_actions.xml",
          "<rootnode><param_linked><param name=\"LinkA\"/><param name=\"LinkB\"/></param_linked>"
          "<xmlfile_actions filename=\"ActionsCycle_actions.xml\"/></rootnode>");
    Install("ActionsCycle", Description("", kLinkedParams),
            "<rootnode><param_linked><param name=\"LinkA\"/><param name=\"LinkB\"/></param_linked>"
            "<xmlfile_actions filename=\"loop_actions.xml\"/></rootnode>");

    // Caught by hand because the message is checked as well. FAIL returns from the test and throws
    // nothing, so the handler below does not catch it.
    try
    {
        mController->CreateAndAddAllParamActions(0, "");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_THAT(error.what(), StartsWith("xml file 'ActionsCycle_actions.xml' includes itself."));
    }
    EXPECT_TRUE(mController->Actions().empty());
    // The log names the outermost file, where reading began, and has the error once although it
    // arose two includes deep.
    EXPECT_EQ(Logged("[XML] Error on parse file " + mController->GetActionsXML() +
                     " : xml file 'ActionsCycle_actions.xml' includes itself.")
                  .size(),
              1u);
}

TEST_F(ControllerActionsTest, WithoutActionsDescriptionNothingIsBuilt)
{
    Install("ActionsNone", Description("", kLinkedParams));
    // Makes sure the lookup found no file at all, so the empty lists below do not come from a file
    // that was read and held nothing.
    ASSERT_EQ(mController->GetActionsXML(), "");
    mController->CreateAndAddAllParamActions(0, "");
    // A part whose instrument has no actions file gets none, and no message says so.
    mController->CreateAndAddAllParamActions(1, "NoSuchInstrument");
    for (uint32_t slot = 0; slot < 2; ++slot)
        EXPECT_TRUE(mController->Actions(slot).empty());
    EXPECT_TRUE(Logged("[XML] Error").empty());
}

#if defined(VEXO_TEST_INSTALLATION_DIR) && defined(VEXO_RESOURCES_DIR)
TEST_F(ControllerActionsTest, ProductActionsResetTheDetuneOfASingleVoice)
{
    // Description and actions come from two folders and are copied under one base name, because
    // Install locates them as a pair.
    Install("ProductActions", CoreTest::ReadFile(std::string(VEXO_TEST_INSTALLATION_DIR) + "/Vexo V.xml"),
            CoreTest::ReadFile(std::string(VEXO_RESOURCES_DIR) + "/Vexo V_actions.xml"));
    mController->CreateAndAddAllParamActions(0, "");
    // The reseter, then the modulation matrix's manager and initializer.
    ASSERT_EQ(mController->Actions().size(), 3u);

    const uint32_t unison = IdOf("Unison");
    const uint32_t detune = IdOf("Detune");
    // Detune starts at 0.5, away from the reset value 0.2. With unison at 2/3 it has to stay 0.5,
    // and only unison at 0 brings it to 0.2, so a reseter that fired on every unison change would
    // fail the middle check.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, detune, ParamValue(0.5f));
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, unison, ParamValue(2.0f / 3.0f)); // three voices
    EXPECT_FLOAT_EQ(mController->GetParamValue(detune), 0.5f);
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, unison, ParamValue(0.0f)); // one voice
    EXPECT_FLOAT_EQ(mController->GetParamValue(detune), 0.2f);
}
#endif

#if defined(VEXO_TEST_INSTALLATION_DIR)
// The processors of the test installation behind the controller, as InitProcessing sets them up.
class ControllerBindingTest : public ControllerActionsTest
{
protected:
    // Call it after Install, as the tests here do. The resources folder is set before the
    // factories are loaded, the manager gets its controller before loading, and the process data
    // is set up once the plug-ins are there.
    void StartProcessing()
    {
        CSingleton<Resources>::Instance()->SetResourcesFolder(VEXO_TEST_INSTALLATION_DIR);
        mController->mPlugInsManager = std::make_unique<WrapperLib::PlugInsManager>();
        mController->mProcessDataManager = std::make_unique<WrapperLib::ProcessDataManager>();
        ASSERT_TRUE(mController->mPlugInsManager->Init(mController.get()));
        ASSERT_TRUE(mController->mPlugInsManager->LoadPlugInsFactories());
        mController->mProcessDataManager->SetUp(mController.get());
    }

    void Set(const std::string& name, float value)
    {
        // Writes to the parameter object alone. The processor does not get the value until
        // CheckBindingAndInitCaches runs, which is what the tests observe.
        mController->FindParam(IdOf(name))->SetValue(ParamValue(value), 2);
    }

    // What the processor holds for a host parameter.
    float ProcessorValue(const std::string& name)
    {
        // Reads back from slot 0's handler in two steps, name to index and index to value. The
        // start value of -1 remains if the read writes nothing.
        WrapperLib::PlugInHandler* handler = mController->mPlugInsManager->GetHandler(0);
        uint32_t index = 0;
        float value = -1.0f;
        EXPECT_TRUE(handler->GetProcessorParamIndex(name, index)) << name;
        EXPECT_TRUE(handler->GetParameterValue(index, &value)) << name;
        return value;
    }

    // What the processor receives for the value of a host parameter.
    float Sent(const std::string& name, float value)
    {
        // Builds a packet with the controller's own conversion and sends it nowhere. Expected
        // values therefore follow the processor's scale without the test knowing the range of any
        // parameter.
        Processor::ParameterPacket packet{};
        const WrapperLib::ParamDescriptor& descriptor = mController->GetParamDescriptor(IdOf(name));
        EXPECT_TRUE(mController->mPlugInsManager->GetHandler(0)->CreateParameterPacket(descriptor, packet, value));
        return packet.mValue;
    }

    // The first index is the slot, the second the table: 0 for VST parameters, 1 for internal
    // ones.
    const std::vector<float>& Cache(uint32_t slot, bool isVst)
    {
        return mController->mProcessDataManager->GetParamValueCache()[slot][isVst ? 0 : 1];
    }
};

TEST_F(ControllerBindingTest, MainSlotValuesReachTheProcessorAndFillTheCaches)
{
    Install("BindingProduct",
            CoreTest::ReadFile(std::string(VEXO_TEST_INSTALLATION_DIR) + "/Vexo V.xml"));
    StartProcessing();
    Set("Cutoff", 0.25f);

    EXPECT_TRUE(mController->CheckBindingAndInitCaches(0));
    EXPECT_FALSE(mController->mPlugInsManager->IsRebindPending(0));
    EXPECT_FLOAT_EQ(ProcessorValue("Cutoff"), Sent("Cutoff", 0.25f));
    // The test did not set Resonance, so finding its default in the processor shows that unchanged
    // values are sent as well.
    EXPECT_FLOAT_EQ(ProcessorValue("Resonance"), Sent("Resonance", 0.1f)); // its default

    const WrapperLib::InstrumentParamDesc& table = *mController->GetSlotParamDesc(0);
    // Asserted and not merely expected, because the cache is indexed by parameter id just below.
    ASSERT_EQ(Cache(0, true).size(), table.GetVstParamCount());
    EXPECT_EQ(Cache(0, false).size(), table.GetInternalParamCount());
    // The cache keeps the controller's value, 0.25, and not the converted one that the processor
    // received.
    EXPECT_FLOAT_EQ(Cache(0, true)[IdOf("Cutoff")], 0.25f);
    // Empty part slots are left alone.
    EXPECT_TRUE(Cache(1, true).empty());
    // A slot without an instrument counts as bound: the result is true and its cache stays empty.
    EXPECT_TRUE(mController->CheckBindingAndInitCaches(1));
}

TEST_F(ControllerBindingTest, HostStateSendsOnlyTheValuesItKeeps)
{
    // Detune is kept in presets only: a host state does not bring it.
    Install("BindingState", Description("<param name=\"Cutoff\"/><param name=\"Detune\" savedinstate=\"0\"/>", ""));
    StartProcessing();
    ASSERT_TRUE(mController->CheckBindingAndInitCaches(0));
    // Taken after a complete binding, so it is the default that the processor really holds.
    const float detuneBefore = ProcessorValue("Detune");

    Set("Cutoff", 0.6f);
    Set("Detune", 0.6f);
    // While a state is being restored, Cutoff goes out but Detune, marked savedinstate 0, is held
    // back: its parameter says 0.6 and the processor keeps the earlier value.
    mController->mRestoringState = true;
    EXPECT_TRUE(mController->CheckBindingAndInitCaches(0));
    EXPECT_FLOAT_EQ(ProcessorValue("Cutoff"), Sent("Cutoff", 0.6f));
    EXPECT_FLOAT_EQ(ProcessorValue("Detune"), detuneBefore);

    // Nothing is set again before this pass, so Detune's 0.6 must still have been in the
    // parameter: holding it back did not lose it.
    mController->mRestoringState = false;
    EXPECT_TRUE(mController->CheckBindingAndInitCaches(0));
    EXPECT_FLOAT_EQ(ProcessorValue("Detune"), Sent("Detune", 0.6f));
}

TEST_F(ControllerBindingTest, FailedBindingIsReportedAndTheCachesAreStillFilled)
{
    // The processor knows Cutoff but has no parameter called Nowhere. That one name makes the
    // result false for the slot, yet Cutoff is still sent.
    Install("BindingMissing", Description("<param name=\"Cutoff\"/><param name=\"Nowhere\"/>", ""));
    StartProcessing();
    Set("Cutoff", 0.4f);

    EXPECT_FALSE(mController->CheckBindingAndInitCaches(0));
    EXPECT_FALSE(Logged("[XML] Binding between vst3 and engine parameters FAILED for slot 0").empty());
    EXPECT_FLOAT_EQ(ProcessorValue("Cutoff"), Sent("Cutoff", 0.4f));
    // The cache has room for the unmatched parameter too; otherwise ids after it would no longer
    // fit their places.
    ASSERT_EQ(Cache(0, true).size(), mController->GetSlotParamDesc(0)->GetVstParamCount());
    EXPECT_FLOAT_EQ(Cache(0, true)[IdOf("Cutoff")], 0.4f);
}

// StartProcessing is not called, so there are no managers. The answer is true both for slot 0,
// which has parameters, and for slot 3, where nothing was installed.
TEST_F(ControllerBindingTest, WithoutProcessingObjectsThereIsNothingToCheck)
{
    Install("BindingNone", Description("<param name=\"Cutoff\"/>", ""));
    EXPECT_TRUE(mController->CheckBindingAndInitCaches(0));
    EXPECT_TRUE(mController->CheckBindingAndInitCaches(3));
}
#endif
} // namespace
} // namespace ControllerTest

// The controller's side of the processor slots: processor answers brought back into the
// parameters, the load road's slot locks and the binding of stream parameters.
#include "ControllerParametersTestSupport.h"

#include "enginelib/src/Params/InstrumentParamDesc.h"

#include "basictools/Exception.h"

#include <gmock/gmock.h>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Checks how values that do not come through the normal change road reach the controller's
// parameters and state. The first fixture needs no processor: it stores a value while the slots
// are locked, unlocks them, and binds stream parameters listed in slot 0's table. The second
// builds a real processor handler, turns a normalised value into the processor's scale and hands
// it back through ApplyProcessorOutput, which must undo the scaling. Both build a fresh
// description for each test.
class ControllerSlotsTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        LoaderTest::SDescription description;
        description.mInternal = "<param name=\"MultiCore\" defaultvalnorm=\"0\"/>"
                                "<param name=\"ScopeA\" stream=\"3\" datasize=\"8\" transmittedtoprocessor=\"0\"/>"
                                "<param name=\"ScopeB\" stream=\"3\" datasize=\"8\" transmittedtoprocessor=\"0\"/>";
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Build(description, "slots-" + std::to_string(++count) + ".xml"));
    }

    // Slot 0's own table, which the stream tests fill by hand before they call
    // BindStreamParameters.
    InstrumentParamDesc& Table() { return mController->GetDescProxy().GetInstrumentParamDesc(0); }
};

TEST_F(ControllerSlotsTest, UnlockingTheMainSlotPicksUpMultiCoreAsTheLoadLeftIt)
{
    // A load writes the value while the slots are held, without the change road.
    auto* multiCore = dynamic_cast<BaseParameter*>(mController->FindParam(IdOf("MultiCore")));
    // StoreValueAndNotify is reached through BaseParameter, so the cast has to succeed before
    // anything else is tried.
    ASSERT_NE(multiCore, nullptr);
    mController->LockProcessorSlots(true, 0);
    multiCore->StoreValueAndNotify(1.0f, kSourcePresetLoad, BaseParameter::kNotifyAlways);
    EXPECT_FALSE(mController->IsMultiCore());
    // Releasing slot 1 leaves the flag alone. It follows the parameter when slot 0 is released,
    // which is why it is still false here and true two lines on.
    mController->LockProcessorSlots(false, 1);
    EXPECT_FALSE(mController->IsMultiCore());
    mController->LockProcessorSlots(false, 0);
    EXPECT_TRUE(mController->IsMultiCore());

    multiCore->StoreValueAndNotify(0.0f, kSourcePresetLoad, BaseParameter::kNotifyAlways);
    // No lock came before this release, yet the value is read again: the refresh hangs on the
    // unlocking call for slot 0, not on a matching pair.
    mController->LockProcessorSlots(false, 0);
    EXPECT_FALSE(mController->IsMultiCore());
}

TEST_F(ControllerSlotsTest, TwoStreamParametersWithOneNumberAreRefused)
{
    // ScopeA and ScopeB both carry stream number 3 in the description, so the binding meets the
    // same number twice.
    Table().AddStreamParamId(IdOf("ScopeA"));
    Table().AddStreamParamId(IdOf("ScopeB"));
    try
    {
        mController->BindStreamParameters(0);
        // Reached when nothing was thrown. FAIL records the failure and returns, so the handler
        // below does not see it.
        FAIL() << "bound two parameters to one stream";
    }
    catch (const Kelvora::CException& error)
    {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Multiple streams define the same id for their \"stream\" attribute."));
    }
}

TEST_F(ControllerSlotsTest, AStreamIndexOutsideTheSlotStopsTheBinding)
{
    // The id has the internal flag but index 4000, far past the few parameters of this slot. The
    // binding logs it once and ends without throwing.
    Table().AddStreamParamId(kInternalParamIdFlag | 4000);
    EXPECT_NO_THROW(mController->BindStreamParameters(0));
    EXPECT_THAT(Logged("Can't send engine value to controller: param " + std::to_string(kInternalParamIdFlag | 4000) +
                       " doesn't exist in slot 0"),
                ::testing::SizeIs(1));
}

#if defined(VEXO_TEST_INSTALLATION_DIR)
// Cutoff is a host parameter and Detune an internal one, so the answers are tested in both id
// ranges.
class ControllerOutputsTest : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        LoaderTest::SDescription description;
        description.mVst = LoaderTest::kMandatoryControllers + "<param name=\"Cutoff\" defaultvalnorm=\"0.25\"/>";
        description.mInternal = "<param name=\"Detune\" defaultvalnorm=\"0.5\"/>";
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(BuildWithProcessor(description, "outputs-" + std::to_string(++count) + ".xml"));
    }

    // The processor's own number for a normalised value of the parameter.
    float ProcessorScale(uint32_t id, float normalised)
    {
        // The packet starts zeroed, so a refused conversion returns 0 besides failing the
        // expectation.
        Processor::ParameterPacket packet{};
        EXPECT_TRUE(Handler().CreateParameterPacket(mController->GetParamDescriptor(id), packet, normalised));
        return packet.mValue;
    }
};

TEST_F(ControllerOutputsTest, AnAnswerIsScaledBackAndAnUnchangedOneStaysQuiet)
{
    for (const char* name : {"Cutoff", "Detune"})
    {
        const uint32_t id = IdOf(name);
        ParamValueRecorder listener;
        mController->FindParam(id)->AddListener(&listener);
        // Slot 0: the processor's index is the parameter's id.
        mController->ApplyProcessorOutput(Handler(), 0, id, ProcessorScale(id, 0.75f));
        // The value went to the processor's scale and back in floats, so it is compared with a
        // small tolerance.
        EXPECT_NEAR(mController->GetParamValue(id), 0.75f, 1e-5f) << name;
        ASSERT_EQ(listener.mNotifications.size(), 1u) << name;
        EXPECT_EQ(listener.mNotifications[0].mSource, kSourceProcessor);

        // The same answer a second time: the recorder must still hold the single notification from
        // the first.
        mController->ApplyProcessorOutput(Handler(), 0, id, ProcessorScale(id, 0.75f));
        EXPECT_EQ(listener.mNotifications.size(), 1u) << name;
        // The recorder ends with this loop pass while the parameter lives on, so it is taken off
        // the parameter here.
        mController->FindParam(id)->RemoveListener(&listener);
    }
}

TEST_F(ControllerOutputsTest, AnAnswerWithoutParameterIsLoggedAndDropped)
{
    // Index 4000 is tried plain and with the internal flag; neither names a parameter, and each
    // answer is logged once.
    mController->ApplyProcessorOutput(Handler(), 0, 4000, 0.5f);
    mController->ApplyProcessorOutput(Handler(), 0, kInternalParamIdFlag | 4000, 0.5f);
    EXPECT_THAT(Logged("processor output without parameter"), ::testing::SizeIs(2));
}
#endif
} // namespace

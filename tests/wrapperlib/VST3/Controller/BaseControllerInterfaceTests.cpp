// What a constructed, not yet initialised controller answers.
#include "ControllerTestSupport.h"

#include <gmock/gmock.h>

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <stdexcept>

using namespace ControllerTest;
using namespace Steinberg;

namespace
{
// The controller comes from a member initialiser, so it is constructed before any SetUp runs, and
// each test gets its own.
class InterfaceTest : public ControllerFixture
{
protected:
    void TearDown() override
    {
        // Released before the base fixture is torn down, so that its destructor still runs in the
        // fixture's environment.
        mController->release();
        ControllerFixture::TearDown();
    }

    // Returns null when the interface is refused. The reference gained by the query is given back
    // at once, so the result is borrowed: it stays valid only through the fixture's own reference
    // and must not be released by the caller.
    template <class Interface>
    Interface* Ask()
    {
        void* answer = nullptr;
        if (mController->queryInterface(Interface::iid, &answer) != kResultOk)
            return nullptr;
        static_cast<Interface*>(answer)->release();
        return static_cast<Interface*>(answer);
    }

    ProbeController* mController = new ProbeController;
};

// The text of the out-of-range error the call throws, or "" when it does not throw.
} // namespace

TEST_F(InterfaceTest, IsComponentProcessorControllerAndMidiMappingButNoConnectionPoint)
{
    // Both sides have the same interface type, since each base of the controller can lie at its
    // own address.
    EXPECT_EQ(Ask<Vst::IComponent>(), static_cast<Vst::IComponent*>(mController));
    EXPECT_EQ(Ask<Vst::IAudioProcessor>(), static_cast<Vst::IAudioProcessor*>(mController));
    EXPECT_EQ(Ask<Vst::IEditController>(), static_cast<Vst::IEditController*>(mController));
    EXPECT_EQ(Ask<Vst::IMidiMapping>(), static_cast<Vst::IMidiMapping*>(mController));
    EXPECT_EQ(Ask<Vst::IConnectionPoint>(), nullptr);
    // Still the construction reference alone, which shows that the queries above left nothing
    // behind.
    EXPECT_EQ(mController->getRefCount(), 1);

    Vst::ParamID id = 99;
    EXPECT_EQ(mController->getMidiControllerAssignment(0, 0, Vst::ControllerNumbers::kCtrlModWheel, id), kResultFalse);
    EXPECT_EQ(mController->getProcessContextRequirements(),
              Vst::IProcessContextRequirements::kNeedTempo | Vst::IProcessContextRequirements::kNeedTransportState |
                  Vst::IProcessContextRequirements::kNeedProjectTimeMusic);
}

TEST_F(InterfaceTest, InitialiseKeepsTheHostContextOnceAndTerminateDropsIt)
{
    // The test owns one reference, so any count above 1 is held by the controller.
    IPtr<FObject> context = owned(new FObject);
    // Without its description the instance cannot start, but the host context is kept.
    EXPECT_EQ(static_cast<Vst::IComponent*>(mController)->initialize(context.get()), kResultFalse);
    EXPECT_EQ(static_cast<Vst::IEditController*>(mController)->initialize(context.get()), kResultFalse);
    EXPECT_EQ(static_cast<Vst::IComponent*>(mController)->terminate(), kResultOk);
    // Had the second initialize taken another reference, one terminate would leave the count at 2.
    EXPECT_EQ(context->getRefCount(), 1);
}

TEST_F(InterfaceTest, ParameterLookupsFailAsTheirInterfacesSay)
{
    EXPECT_EQ(OutOfRangeText([this] { mController->GetParamInterface(5); }), "ParamInterface 5 not found");
    EXPECT_THAT(Logged("paraminterface is null "), ::testing::SizeIs(1));
    EXPECT_THAT(Logged("inParamId = 5"), ::testing::SizeIs(1));
    EXPECT_EQ(OutOfRangeText([this] { mController->GetReservedInternalParam(2, 0); }),
              "ParamInterface for reserved internal MIDI Assign not found");
    // The message names the reserved parameter for 2 and 15, while 16 has no name and appears as
    // its number.
    EXPECT_EQ(OutOfRangeText([this] { mController->GetReservedInternalParam(15, 2); }),
              "ParamInterface for reserved internal PluginHostType not found");
    EXPECT_EQ(OutOfRangeText([this] { mController->GetReservedInternalParam(16, 0); }),
              "ParamInterface for reserved internal 16 not found");
    EXPECT_EQ(mController->GetInternalParam(0, 0), nullptr);

    // All three outputs start with values other than the expected ones, so the checks prove that a
    // failed lookup overwrites them instead of leaving them untouched.
    uint32_t size = 7;
    const void* data = this;
    bool changed = true;
    mController->GetParamData(5, size, data, &changed);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(changed);
    EXPECT_EQ(mController->GetSlotParamDesc(1), nullptr);
}

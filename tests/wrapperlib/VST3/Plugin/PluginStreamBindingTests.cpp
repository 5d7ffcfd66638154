// The product's feedback stream parameter in the real plug-in: bound to the processor's ring
// by the processing set-up, and bound again when a new rate recreates the rings.
#include "PresetPluginTestSupport.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include <cstring>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;

namespace
{
class PluginStreamBindingTest : public PluginFixture
{
protected:
    const void* BoundAddress()
    {
        uint64_t size = 0;
        const void* data = nullptr;
        bool modified = false;
        mController->GetParamData(IdOf("Scope"), size, data, modified);
        EXPECT_EQ(size, sizeof(uintptr_t));
        uintptr_t address = 0;
        if (size == sizeof address)
            std::memcpy(&address, data, sizeof address);
        return reinterpret_cast<const void*>(address);
    }
};

TEST_F(PluginStreamBindingTest, SetUpBindsTheScopeToTheRingOfItsStream)
{
    const void* ring = mController->GetProcessDataManager()->GetFeedbackStream(0, 0);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(BoundAddress(), ring);

    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kBlock, 96000.0};
    ASSERT_EQ(mController->setupProcessing(setup), Steinberg::kResultOk);
    EXPECT_EQ(BoundAddress(), mController->GetProcessDataManager()->GetFeedbackStream(0, 0));
    // The binding is no edit of the user's.
    EXPECT_FALSE(mController->Presets().GetEditedPreset().mModified);
}
} // namespace
#endif

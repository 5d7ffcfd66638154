// The sample name the mapping manager's "sample_active" test reads: decoded by the samples
// manager of the parameter's slot.

#include "enginelib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/Presets/PresetSamples.h"
#include "wrapperlib/src/VST3/Presets/SlotSampleName.h"

#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "SamplesManagerWithoutSamples.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{
using WrapperLib::ParamValue;

// Reads the bytes as the sample's name.
class TextSamples : public TestStubs::SamplesManagerWithoutSamples
{
public:
    // Takes the size from the caller, so the bytes need no terminating zero.
    std::string GetSampleName(const void* bytes, uint64_t size) const override
    {
        return std::string(static_cast<const char*>(bytes), size);
    }
};

class Slots : public WrapperLib::IPresetSampleSlots
{
public:
    int32_t GetSlotInstrument(unsigned) const override { return 51; }
    const JuceKelvoraLib::ISamplesManager* GetSlotSamplesManager(unsigned slot) const override
    {
        // The bounds check lets a test ask for a slot beyond the three entries and get null, the
        // same answer as for a slot without a manager.
        return slot < mManagers.size() ? mManagers[slot] : nullptr;
    }
    std::array<const JuceKelvoraLib::ISamplesManager*, 3> mManagers{nullptr, nullptr, nullptr};
};

// Slot 1 alone has a manager, so "Saw" can come only from there; each other case must give an
// empty name, not an error.
TEST(SlotSampleName, TheSlotsSamplesManagerDecodesTheNameAndNoManagerMeansNoSample)
{
    TextSamples samples;
    Slots slots;
    slots.mManagers[1] = &samples;
    const ParamValue saw("Saw", 3);
    EXPECT_EQ(WrapperLib::SlotSampleName(slots, 1, saw), "Saw");
    EXPECT_EQ(WrapperLib::SlotSampleName(slots, 0, saw), "") << "slot 0 has no samples manager";
    // Here the manager exists and the value is empty, so the result cannot come from a missing
    // manager.
    EXPECT_EQ(WrapperLib::SlotSampleName(slots, 1, ParamValue(nullptr, 0)), "") << "no sample set";
    EXPECT_EQ(WrapperLib::SlotSampleName(slots, 1, ParamValue(0.5f)), "") << "a float holds no sample";
    EXPECT_EQ(WrapperLib::SlotSampleName(slots, 7, saw), "") << "no such slot";
    // Converted to unsigned, -1 becomes a huge slot number, which the bounds check in Slots would
    // also answer with null.
    EXPECT_EQ(WrapperLib::SlotSampleName(slots, -1, saw), "");
}
} // namespace

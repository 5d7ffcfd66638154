// The decoders of hardware controls: relative encoders, generic knobs, toggling buttons,
// and the models with the browse-filter encoder.

#include "wrapperlib/src/VST3/Parts/HardwareControlDecoders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace WrapperLib;

namespace
{
struct SReset
{
    int32_t mSource;
    uint32_t mId;
    float mValue;
};

// Stands in for the plugin around the decoders. The lambdas from Make capture this and read the
// fields when they are called, so the struct has to outlive the decoders and stay where it is. A
// changed mName or mHost is seen by the next call that asks for it.
struct SDecoderHost
{
    std::string mName;
    uint32_t mHost = 0;
    std::vector<SReset> mResets;
    HardwareControlDecoders Make()
    {
        return HardwareControlDecoders([this] { return mName; }, [this] { return mHost; },
                                       [this](int32_t source, uint32_t id, float value) {
                                           mResets.push_back({source, id, value});
                                       });
    }
};

TEST(HardwareControlDecoders, ARelativeEncoderStepsAndReturnsToItsCentre)
{
    struct SCase
    {
        float mValue;
        int32_t mStep;
        bool mReset;
    };
    // The centre 0.503937 is 64/127. 65/127 (about 0.512) lies just above it and steps up, 63/127
    // (about 0.496) just below and steps down. 0.5 is neither a step nor the exact centre, so it
    // gives 0 but is still put back. Zero, NaN and the centre itself cause no reset.
    const std::vector<SCase> cases = {{65.0f / 127.0f, 1, true}, {63.0f / 127.0f, -1, true}, {1.0f, 1, true},
                                      {0.5f, 0, true},           {0.503937f, 0, false},      {0.0f, 0, false},
                                      {NAN, 0, false}};
    for (const SCase& entry : cases)
    {
        SDecoderHost host;
        host.mName = "Tastro Two";
        HardwareControlDecoders decoders = host.Make();
        EXPECT_EQ(decoders.GetEncoderStep(7, entry.mValue), entry.mStep) << entry.mValue;
        // Asserted rather than expected, because the checks below read mResets[0].
        ASSERT_EQ(host.mResets.size(), entry.mReset ? 1u : 0u) << entry.mValue;
        if (entry.mReset)
        {
            EXPECT_EQ(host.mResets[0].mId, 7u);
            EXPECT_FLOAT_EQ(host.mResets[0].mValue, 0.503937f);
            EXPECT_EQ(host.mResets[0].mSource, 2);
        }
    }
}

TEST(HardwareControlDecoders, AGenericKnobStepsFromItsLastPosition)
{
    SDecoderHost host;
    host.mName = "Generic MIDI Controller";
    HardwareControlDecoders decoders = host.Make();
    EXPECT_EQ(decoders.GetEncoderStep(3, 0.3f), 0) << "the first change calibrates";
    EXPECT_EQ(decoders.GetEncoderStep(3, 0.4f), 1);
    EXPECT_EQ(decoders.GetEncoderStep(3, 0.3f), -1);
    EXPECT_EQ(decoders.GetEncoderStep(3, 1.0f), 1);
    // An unchanged value at either end still counts as a step, so a knob that can turn no further
    // goes on scrolling.
    EXPECT_EQ(decoders.GetEncoderStep(3, 1.0f), 1) << "held at the top";
    EXPECT_EQ(decoders.GetEncoderStep(3, 0.0f), -1);
    EXPECT_EQ(decoders.GetEncoderStep(3, 0.0f), -1) << "held at the bottom";
    EXPECT_TRUE(host.mResets.empty());

    // Another instance keeps its own positions.
    SDecoderHost other;
    other.mName = "Generic MIDI Controller";
    HardwareControlDecoders second = other.Make();
    // The first instance last saw 0.0 for the same id 3. With shared positions, 0.9 would give 1
    // here instead of calibrating.
    EXPECT_EQ(second.GetEncoderStep(3, 0.9f), 0);
}

TEST(HardwareControlDecoders, AButtonTogglesOnlyForTheSmallControllerInItsHost)
{
    SDecoderHost host;
    host.mName = "Tinyko";
    host.mHost = HardwareControlDecoders::kToggleButtonHost;
    HardwareControlDecoders decoders = host.Make();
    std::vector<float> states;
    // Each call flips the state from off, whatever the value: 0, 0, 1 and 0.3 give on, off, on,
    // off.
    for (const float value : {0.0f, 0.0f, 1.0f, 0.3f})
        states.push_back(decoders.GetButtonState(5, value));
    EXPECT_EQ(states, std::vector<float>({1.0f, 0.0f, 1.0f, 0.0f}));

    // The same name under another host number leaves the value as it came, 0.3.
    SDecoderHost elsewhere;
    elsewhere.mName = "Tinyko";
    elsewhere.mHost = 3;
    HardwareControlDecoders plain = elsewhere.Make();
    EXPECT_FLOAT_EQ(plain.GetButtonState(5, 0.3f), 0.3f);
    // The first instance's toggles are its own.
    SDecoderHost again = host;
    HardwareControlDecoders fresh = again.Make();
    EXPECT_FLOAT_EQ(fresh.GetButtonState(5, 0.0f), 1.0f);
}

TEST(HardwareControlDecoders, TheFilterEncoderModelsByExactName)
{
    for (const char* name : {"Tastro Two", "Tastro Two 88", "Tastro Lite"})
    {
        SDecoderHost host;
        host.mName = name;
        EXPECT_TRUE(host.Make().IsTastroTwoOrLite()) << name;
    }
    // The longer and shorter names rule out a prefix match, and the two in other letter case a
    // comparison that ignores case.
    for (const char* name : {"Tastro Two 61", "tastro two", "TASTRO LITE", "", "Tastro"})
    {
        SDecoderHost host;
        host.mName = name;
        EXPECT_FALSE(host.Make().IsTastroTwoOrLite()) << name;
    }
}
} // namespace

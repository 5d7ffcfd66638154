// Takeover: whether an incoming controller value may move a parameter, and to what value.
#include "MidiTestSupport.h"

using namespace JuceKelvoraLib;
using namespace MidiTest;

namespace
{
// One message of a sequence: the parameter's value, the incoming input, and what comes out.
struct SStep
{
    // Given per step, not carried over from the step before, so a sequence can move the parameter
    // between two messages as automation would.
    float mParam;
    float mInput;
    bool mAccepted;
    // On a refused step this repeats mParam, because a refusal must leave the value alone.
    float mSent;
};

struct SSequence
{
    const char* mName;
    int32_t mMode;
    std::vector<SStep> mSteps;
};

class TakeoverTest : public MidiFixture
{
protected:
    void Run(const SSequence& sequence, int32_t table)
    {
        for (size_t i = 0; i < sequence.mSteps.size(); ++i)
        {
            const SStep& step = sequence.mSteps[i];
            // ApplyTakeover writes its result into this argument, so it gets a copy and the
            // declared step stays intact.
            float value = step.mParam;
            const bool accepted = mManager.ApplyTakeover(table, 7, 1, sequence.mMode, value, step.mInput);
            EXPECT_EQ(accepted, step.mAccepted) << sequence.mName << " step " << i;
            EXPECT_NEAR(value, step.mSent, 1e-6) << sequence.mName << " step " << i;
        }
    }
};

const SSequence kSequences[] = {
    {"hook reaches the parameter", e_hook,
     {{0.5f, 0.2f, false, 0.5f}, {0.5f, 0.4f, false, 0.5f}, {0.5f, 0.6f, true, 0.6f}, {0.6f, 0.9f, true, 0.9f}}},
    {"hook picks up within 1/128", e_hook, {{0.5f, 0.505f, true, 0.505f}, {0.505f, 0.1f, true, 0.1f}}},
    {"scale picks up within 1/128", e_scale, {{0.5f, 0.505f, true, 0.505f}}},
    {"automation drops a pickup", e_hook,
     {{0.5f, 0.505f, true, 0.505f}, {0.3f, 0.7f, false, 0.3f}, {0.3f, 0.305f, true, 0.305f}}},
    {"the same input twice on a waiting key", e_scale, {{0.5f, 0.2f, false, 0.5f}, {0.5f, 0.2f, false, 0.5f}}},
    {"scale with more room than the control", e_scale, {{0.25f, 0.5f, false, 0.25f}, {0.25f, 0.6f, true, 0.4375f}}},
    {"scale with less room than the control", e_scale, {{0.8f, 0.5f, false, 0.8f}, {0.8f, 0.6f, true, 0.84f}}},
    {"scale's proportional step", e_scale, {{0.25f, 0.5f, false, 0.25f}, {0.25f, 0.52f, true, 0.28125f}}},
    {"scale's step raised to 1/64", e_scale, {{0.25f, 0.5f, false, 0.25f}, {0.25f, 0.505f, true, 0.265625f}}},
    {"scale with the control at its end", e_scale, {{0.5f, 0.9f, false, 0.5f}, {0.5f, 1.0f, true, 0.5f}}},
    {"knob as none", e_knob, {{0.5f, 0.2f, true, 0.2f}, {0.2f, 0.9f, true, 0.9f}}},
    {"none", e_none, {{0.5f, 0.2f, true, 0.2f}}},
};

TEST_F(TakeoverTest, EachModeOnTheControllersRoad)
{
    for (const SSequence& sequence : kSequences)
    {
        // The sequences share one key, so a pickup or last input left by one would change the
        // first answer of the next.
        mManager.ResetTakeoverStates();
        Run(sequence, 0);
    }
}

TEST_F(TakeoverTest, EachModeOnTheAudioRoad)
{
    for (const SSequence& sequence : kSequences)
    {
        mManager.ResetTakeoverStates();
        Run(sequence, 1);
    }
}

TEST_F(TakeoverTest, TheTwoRoadsKeepStatesOfTheirOwn)
{
    float value = 0.5f;
    mManager.ApplyTakeover(0, 7, 1, e_hook, value, 0.2f);
    // 137 is the state index of controller 7 on channel 1. The -1 expected from the other table
    // means no input yet; it lies outside the 0 to 1 range of inputs.
    EXPECT_FLOAT_EQ(mManager.GetTakeoverState(0, 137).mLastInputValue, 0.2f);
    EXPECT_FLOAT_EQ(mManager.GetTakeoverState(1, 137).mLastInputValue, -1.0f);
}

TEST_F(TakeoverTest, LegacyRelativeCentresATwosComplementStepOn64)
{
    struct SCase
    {
        int mN;
        float mValue;
    };
    // Up to 63 the result is (64 + n) / 127, from 64 on it is (128 - n) / 127: 1 gives 65, 65
    // gives 63 and 127 gives 1. An input of 1.0, n = 128, ends at the same value as 127.
    const SCase cases[] = {{0, 64.0f / 127}, {1, 65.0f / 127}, {63, 1.0f},     {64, 64.0f / 127},
                           {65, 63.0f / 127}, {127, 1.0f / 127}, {128, 1.0f / 127}};
    for (const SCase& c : cases)
        for (int32_t table : {0, 1})
        {
            float value = 0.3f;
            EXPECT_TRUE(mManager.ApplyTakeover(table, 7, 1, e_legacy_relative, value, static_cast<float>(c.mN) / 128.0f));
            EXPECT_NEAR(value, c.mValue, 1e-6) << c.mN;
            // The mode answers from the input alone and records nothing, so the last input stays
            // at its reset value.
            EXPECT_FLOAT_EQ(mManager.GetTakeoverState(table, 137).mLastInputValue, -1.0f);
        }
}

TEST_F(TakeoverTest, GlobalFollowsTheGlobalModeWhichNeverBecomesGlobal)
{
    mManager.SetGlobalTakeoverMode(e_scale);
    // Ignored: a global mode of e_global would refer to itself, so e_scale stays in force and the
    // steps below give scale's numbers.
    mManager.SetGlobalTakeoverMode(e_global);
    EXPECT_EQ(mManager.GetGlobalTakeoverMode(), e_scale);
    float value = 0.25f;
    EXPECT_FALSE(mManager.ApplyTakeover(0, 7, 1, e_global, value, 0.5f));
    EXPECT_TRUE(mManager.ApplyTakeover(0, 7, 1, e_global, value, 0.6f));
    EXPECT_NEAR(value, 0.4375f, 1e-6);
}

TEST_F(TakeoverTest, KeysOutsideTheTablesTouchNothing)
{
    for (const auto& [controller, channel] : std::vector<std::pair<int32_t, int32_t>>{{130, 15}, {-1, 0}, {0, 16}})
    {
        float value = 0.5f;
        // e_none takes the input as it is on a valid key, so the refusal here comes from the key.
        EXPECT_FALSE(mManager.ApplyTakeover(0, controller, channel, e_none, value, 0.9f));
        EXPECT_FALSE(mManager.ApplyTakeover(1, controller, channel, e_none, value, 0.9f));
        EXPECT_FLOAT_EQ(value, 0.5f);
    }
    EXPECT_FALSE(Logged("out of range").empty());
}

TEST_F(TakeoverTest, AnAssignmentResetsItsKeyInBothTables)
{
    for (int32_t table : {0, 1})
    {
        float value = 0.5f;
        mManager.ApplyTakeover(table, 7, 1, e_hook, value, 0.2f);
    }
    // Names the same controller and channel as the calls above, so the 0.2 they recorded must be
    // gone from both tables.
    ASSERT_TRUE(mManager.SetMIDICCAssigned(42, 7, 1, false, false));
    EXPECT_FLOAT_EQ(mManager.GetTakeoverState(0, 137).mLastInputValue, -1.0f);
    EXPECT_FLOAT_EQ(mManager.GetTakeoverState(1, 137).mLastInputValue, -1.0f);
}
} // namespace

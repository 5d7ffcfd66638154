// The host-state object on fake controller hooks: what it writes, what it keeps pending,
// and the host rules of the double delivery and the separate component state.

#include "StateStreamFakes.h"

#include "wrapperlib/src/VST3/HostState/ControllerHostState.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using StateFakes::MemoryStream;
using WrapperLib::ControllerHostState;

JuceKelvoraLib::PresetData Record(const std::string& name, float cutoff)
{
    JuceKelvoraLib::PresetData record;
    record.mId.mName = name;
    record.mId.mPack = "Pack";
    record.mValues["Cutoff"] = cutoff;
    return record;
}

std::string Archive(JuceKelvoraLib::PresetData record)
{
    std::ostringstream text;
    JuceKelvoraLib::SavePresetDataToStream(text, record);
    return text.str();
}

JuceKelvoraLib::PresetData Parse(const std::string& bytes)
{
    JuceKelvoraLib::PresetData record;
    std::istringstream text(bytes);
    JuceKelvoraLib::LoadPresetDataFromStream(record, text);
    return record;
}

class FakeHooks : public WrapperLib::IHostStateHooks
{
public:
    JuceKelvoraLib::PresetData CaptureCurrentPreset() override { return mCurrent; }
    void PrepareStateCapture() override { ++mPrepared; }
    void StateWritten(const JuceKelvoraLib::PresetData& state) override { mWritten.push_back(state.mId.mName); }
    const std::string& StateDebugFolder() const override { return mFolder; }
    bool DeliversStatesTwice() const override { return mTwice; }
    bool GivesComponentStateApart() const override { return mComponentApart; }
    void StateReceived() override { ++mReceived; }

    JuceKelvoraLib::PresetData mCurrent = Record("Current", 0.5f);
    std::string mFolder;
    bool mTwice = false;
    bool mComponentApart = false;
    int mPrepared = 0;
    int mReceived = 0;
    std::vector<std::string> mWritten;
};

class HostStateTest : public ::testing::Test
{
protected:
    std::string Write()
    {
        MemoryStream stream;
        EXPECT_EQ(mState.Write(&stream), Steinberg::kResultOk);
        return stream.Bytes();
    }
    Steinberg::tresult Receive(const std::string& bytes)
    {
        MemoryStream stream(bytes);
        return mState.Receive(&stream);
    }

    FakeHooks mHooks;
    ControllerHostState mState{mHooks};
};

TEST_F(HostStateTest, AReceivedStateIsWhatTheHostGetsBackUntilTheMessageThreadAppliedIt)
{
    EXPECT_EQ(Parse(Write()).mId.mName, "Current");
    ASSERT_EQ(Receive(Archive(Record("Restored", 0.25f))), Steinberg::kResultOk);
    EXPECT_TRUE(mState.IsPending());
    EXPECT_TRUE(mState.WasReceived());
    EXPECT_EQ(mHooks.mReceived, 1);

    const JuceKelvoraLib::PresetData pending = Parse(Write());
    EXPECT_EQ(pending.mId.mName, "Restored");
    EXPECT_FLOAT_EQ(pending.mValues.at("Cutoff"), 0.25f);

    mState.ClearPending();
    EXPECT_EQ(Parse(Write()).mId.mName, "Current");
    EXPECT_TRUE(mState.WasReceived());
    EXPECT_EQ(mHooks.mPrepared, 3);
    EXPECT_EQ(mHooks.mWritten, (std::vector<std::string>{"Current", "Restored", "Current"}));
}

TEST_F(HostStateTest, EmptyAndCorruptStreamsLeaveNothingPending)
{
    EXPECT_EQ(Receive(""), Steinberg::kResultOk);
    EXPECT_EQ(mState.Receive(nullptr), Steinberg::kResultOk);
    EXPECT_EQ(Receive("22 serialization::archive garbage"), Steinberg::kResultFalse);
    EXPECT_FALSE(mState.IsPending());
    EXPECT_FALSE(mState.WasReceived());
    EXPECT_EQ(mHooks.mReceived, 0);
    // The two calls that had a stream were counted.
    EXPECT_EQ(mState.GetCallCount(), 2);
}

TEST_F(HostStateTest, AHostThatDeliversEveryStateTwiceHasOnlyEverySecondApplied)
{
    mHooks.mTwice = true;
    const std::vector<std::string> names{"First", "Second", "Third", "Fourth"};
    std::vector<std::string> applied;
    for (const std::string& name : names)
    {
        ASSERT_EQ(Receive(Archive(Record(name, 0.1f))), Steinberg::kResultOk);
        if (mState.IsPending())
            applied.push_back(mState.GetPendingState().mId.mName);
        mState.ClearPending();
    }
    EXPECT_EQ(applied, (std::vector<std::string>{"Second", "Fourth"}));
    EXPECT_EQ(mHooks.mReceived, 2);
}

TEST_F(HostStateTest, AComponentStateGivenApartIsMergedIntoTheNextStateOnly)
{
    JuceKelvoraLib::PresetData component = Record("Component", 0.9f);
    component.mValues["Drive"] = 0.7f;
    MemoryStream ignored(Archive(component));
    EXPECT_EQ(mState.ReceiveComponentState(&ignored), Steinberg::kResultOk);
    ASSERT_EQ(Receive(Archive(Record("Plain", 0.2f))), Steinberg::kResultOk);
    EXPECT_EQ(mState.GetPendingState().mValues.count("Drive"), 0u);

    mHooks.mComponentApart = true;
    MemoryStream given(Archive(component));
    EXPECT_EQ(mState.ReceiveComponentState(&given), Steinberg::kResultOk);
    ASSERT_EQ(Receive(Archive(Record("Merged", 0.2f))), Steinberg::kResultOk);
    EXPECT_EQ(mState.GetPendingState().mId.mName, "Merged");
    EXPECT_FLOAT_EQ(mState.GetPendingState().mValues.at("Cutoff"), 0.9f);
    EXPECT_FLOAT_EQ(mState.GetPendingState().mValues.at("Drive"), 0.7f);

    // Merged once, then the component record is empty again.
    ASSERT_EQ(Receive(Archive(Record("Later", 0.2f))), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(mState.GetPendingState().mValues.at("Cutoff"), 0.2f);
    EXPECT_EQ(mState.GetPendingState().mValues.count("Drive"), 0u);
}

// The one host that gives the component's state apart: no state or an empty one is nothing to
// restore and is taken; one that cannot be read is refused. Neither touches the component
// record a state read before left for the next setState.
TEST_F(HostStateTest, AComponentStateThatIsEmptyIsTakenAndOneThatCannotBeReadIsRefused)
{
    JuceKelvoraLib::PresetData component = Record("Component", 0.9f);
    component.mValues["Drive"] = 0.7f;
    const std::string whole = Archive(component);
    struct SCase
    {
        const char* mWhat;
        bool mStream;
        std::string mBytes;
        Steinberg::tresult mResult;
    };
    const SCase cases[] = {
        {"no stream", false, "", Steinberg::kResultOk},
        {"0 bytes", true, "", Steinberg::kResultOk},
        {"half a state", true, whole.substr(0, whole.size() / 2), Steinberg::kResultFalse},
        {"another plug-in's", true, std::string("CcnK\0\0\x01\x2c" "FPCh\0\0\0\x01", 16) + "<chunk/>",
         Steinberg::kResultFalse},
    };
    for (const SCase& each : cases)
        for (const bool givenBefore : {false, true})
        {
            FakeHooks hooks;
            hooks.mComponentApart = true;
            ControllerHostState state{hooks};
            if (givenBefore)
            {
                MemoryStream before(whole);
                ASSERT_EQ(state.ReceiveComponentState(&before), Steinberg::kResultOk) << each.mWhat;
            }
            MemoryStream stream(each.mBytes);
            EXPECT_EQ(state.ReceiveComponentState(each.mStream ? &stream : nullptr), each.mResult) << each.mWhat;

            MemoryStream next(Archive(Record("Next", 0.2f)));
            ASSERT_EQ(state.Receive(&next), Steinberg::kResultOk) << each.mWhat;
            const JuceKelvoraLib::PresetData& pending = state.GetPendingState();
            EXPECT_EQ(pending.mId.mName, "Next") << each.mWhat;
            // The record read before is merged whole; without one, nothing is.
            EXPECT_FLOAT_EQ(pending.mValues.at("Cutoff"), givenBefore ? 0.9f : 0.2f) << each.mWhat << givenBefore;
            EXPECT_EQ(pending.mValues.count("Drive"), givenBefore ? 1u : 0u) << each.mWhat << givenBefore;
        }
}
} // namespace

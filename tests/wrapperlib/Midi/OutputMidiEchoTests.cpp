// Which parameter changes go back to the hardware: the sources, the echo modes, the hold-back
// after a value came from the hardware, the spacing of the messages and the synth road.

#include "OutputMidiTestRig.h"

#include "basictools/mididevices/SysExIds.h"

#include <gmock/gmock.h>

namespace
{

constexpr int32_t kEchoFromHost = 0;
constexpr int32_t kEchoFromEditor = 2;
constexpr int32_t kEchoFromMidi = 5;
// The clock counts in nanoseconds, so 50 * kEchoMs is 50000000, or 50 ms.
constexpr int64_t kEchoMs = 1000000;

std::string EchoPad(const std::string& actions, const std::string& attributes = "")
{
    // The attributes follow the closing quote directly, so a caller's text has to begin with a
    // space.
    return "<controller name=\"Pad\" midiname=\"Pad A\"" + attributes + ">" + actions + "</controller>";
}

class OutputMidiEchoTest : public MidiTest::OutputMidiRig
{
};

struct SEchoStep
{
    int32_t mSource;
    // Moved on before the change.
    int64_t mAdvanceNs;
    uint32_t mParam = MidiTest::kCutoffId;
};

struct SEchoCase
{
    const char* mName;
    const char* mEchoAttribute;
    std::vector<SEchoStep> mSteps;
    // The total over all steps of the case, not the count of the last step.
    size_t mSent;
};

TEST_F(OutputMidiEchoTest, TheSourceTheEchoModeAndTheHoldBackDecideWhatIsSent)
{
    // A value from the hardware holds back the editor for 50 ms, the limit included: 50000000 ns
    // later nothing goes out, 50000001 ns later one message does. The host's step at +100 ms lies
    // beyond that limit, so its 0 comes from the source and not from the hold-back. With
    // transmitfromcc the editor's change goes out although no time has passed.
    const std::vector<SEchoCase> cases = {
        {"a parameter no action names", "", {{kEchoFromEditor, 0, MidiTest::kOtherId}}, 0},
        {"from the hardware, echo mode 0", "", {{kEchoFromMidi, 0}}, 0},
        {"then from the host", "", {{kEchoFromMidi, 0}, {kEchoFromHost, 100 * kEchoMs}}, 0},
        {"then from the editor at +50 ms", "", {{kEchoFromMidi, 0}, {kEchoFromEditor, 50 * kEchoMs}}, 0},
        {"then from the editor at +50 ms + 1 ns", "", {{kEchoFromMidi, 0}, {kEchoFromEditor, 50 * kEchoMs + 1}}, 1},
        {"onlyfromcc, from the hardware", " onlyfromcc=\"1\"", {{kEchoFromMidi, 0}}, 1},
        {"onlyfromcc, from the editor", " onlyfromcc=\"1\"", {{kEchoFromEditor, 0}}, 0},
        {"transmitfromcc, hardware then editor", " transmitfromcc=\"1\"", {{kEchoFromMidi, 0}, {kEchoFromEditor, 0}}, 2},
        {"the first change is never held back", "", {{kEchoFromEditor, 0}}, 1},
    };
    for (const SEchoCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Load(EchoPad(std::string("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"4\"") +
                 c.mEchoAttribute + "/>"),
             "Pad");
        // Drops whatever loading sent, so that the steps alone are counted.
        mPorts->ClearSent();
        for (const SEchoStep& step : c.mSteps)
        {
            mClock->mNow += step.mAdvanceNs;
            Change(step.mParam, 1.0f, step.mSource);
            // Drained after each step, because changes of one parameter that wait together merge
            // into one message, and the transmitfromcc case expects two.
            Drain();
        }
        EXPECT_EQ(Sent("Pad A").size(), c.mSent);
    }
}

TEST_F(OutputMidiEchoTest, WithoutAnOutputNothingIsSentAndNothingLogged)
{
    // Emptied before loading, so that the controller finds no port to open.
    mPorts->mOutputNames.clear();
    Load(EchoPad("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"4\"/>"), "Pad");
    ASSERT_EQ(mManager.GetMidiOutput(), nullptr);
    // Counted after loading, so that lines logged by the load do not matter.
    const size_t before = SinkLines().size();
    Change(MidiTest::kCutoffId, 1.0f, kEchoFromEditor);
    // The change is dropped, not kept waiting for an output that may come later.
    EXPECT_EQ(mManager.GetPacer().GetPendingCount(), 0u);
    EXPECT_EQ(SinkLines().size(), before);
}

TEST_F(OutputMidiEchoTest, ThreeActionsOfOneParameterGoOnePerTickInListOrder)
{
    // The Res action sits between those of Cutoff and must be passed over: the items sent are 1, 2
    // and 3, without a tick lost on 9.
    Load(EchoPad("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"1\"/>"
             "<action type=\"set_value\" version=\"1\" param=\"Res\" itemid=\"9\"/>"
             "<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"2\"/>"
             "<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"3\"/>"),
         "Pad");
    mPorts->ClearSent();
    Change(MidiTest::kCutoffId, 1.0f, kEchoFromEditor);
    EXPECT_TRUE(Sent("Pad A").empty()) << "nothing before the first tick";
    for (uint8_t item = 1; item <= 3; ++item)
    {
        ASSERT_TRUE(mManager.GetPacer().Tick());
        // The item number is also the number of messages so far: after the second tick there are
        // two, the last one for item 2.
        ASSERT_EQ(Sent("Pad A").size(), item);
        EXPECT_EQ(Sent("Pad A").back(), MidiTest::P1Value(item, 127));
    }
    EXPECT_FALSE(mManager.GetPacer().Tick());
}

TEST_F(OutputMidiEchoTest, TenChangesBeforeATickSendTheLastValueOnce)
{
    Load(EchoPad("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"4\"/>"), "Pad");
    mPorts->ClearSent();
    // The values run from 0.1 to 1.0, and the last one scales to 127.
    for (int i = 1; i <= 10; ++i)
        Change(MidiTest::kCutoffId, static_cast<float>(i) / 10.0f, kEchoFromEditor);
    Drain();
    EXPECT_THAT(Sent("Pad A"), testing::ElementsAre(MidiTest::P1Value(4, 127)));
}

TEST_F(OutputMidiEchoTest, ASynthHearsHostChangesAtOnceButNotWhileBusy)
{
    Load(EchoPad("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"4\"/>", " synth=\"1\""), "Pad");
    // The registry holds no device of that name: the test gives the synth its output.
    const auto port = ControllersTest::Record(mManager);
    // The same source sends nothing for a controller without the synth attribute, as the table
    // above shows.
    Change(MidiTest::kCutoffId, 1.0f, kEchoFromHost);
    ASSERT_EQ(port->mMessages.size(), 1u) << "sent inside the change, no tick";
    EXPECT_EQ(port->mMessages[0], MidiTest::P1Value(4, 127));
    EXPECT_EQ(mManager.GetPacer().GetPendingCount(), 0u);

    mOwner.mBusy = true;
    // A value other than the last one sent, so being busy is what keeps the count at one.
    Change(MidiTest::kCutoffId, 0.0f, kEchoFromHost);
    Change(MidiTest::kCutoffId, 0.0f, kEchoFromEditor);
    EXPECT_EQ(port->mMessages.size(), 1u);
}

} // namespace

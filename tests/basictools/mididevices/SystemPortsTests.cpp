// The system's own port pairs in the registry: only the pair the user chose gets an entry, only
// its two ports open and nothing is sent to it; it closes when the listing lacks it and when its
// last subscriber goes, and opens again when chosen again. The maker's devices stay reachable
// by their USB ids.
#include "RegistryRig.h"

#include <gmock/gmock.h>

using namespace MidiDevicesTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
const std::string kKnobsPair = "Knobs MIDI 1";
const std::string kSynthPair = "Synth MIDI 1";

class Quiet : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage&) override {}
};

class SystemPortsTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Anything sent to any output is answered with an identity reply on the synth's input.
        mDirectory->SetDevice(kSynthPair, [](const std::string&, int) {
            return Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x7D, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7};
        });
        mDirectory->SetPorts({"Only In", kSynthPair, kKnobsPair}, {kSynthPair, kKnobsPair, "Synth Out"});
    }
};
} // namespace

TEST_F(SystemPortsTest, OnlyTheChosenPairOpensAndNothingIsSentToAnyPort)
{
    Listen();
    Registry().RegisterSystemPort(kKnobsPair);
    ASSERT_TRUE(PumpUntilNotes(2));
    EXPECT_EQ(mNotes[0].mName, kKnobsPair);
    EXPECT_TRUE(mNotes[0].mConnected && mNotes[0].mHasInput && mNotes[0].mHasOutput);
    EXPECT_TRUE(mNotes[0].mOnMessageThread);
    EXPECT_THAT(mDirectory->Opened(), ElementsAre("in " + kKnobsPair, "out " + kKnobsPair));
    EXPECT_EQ(Registry().FindDevice(kSynthPair), nullptr);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_THAT(mDirectory->Sent(), IsEmpty());

    // Chosen again while open: nothing announced, nothing opened again.
    Registry().RegisterSystemPort(kKnobsPair);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(mNotes.size(), 2u);
    EXPECT_EQ(mDirectory->Opened().size(), 2u);

    // Unplugged: its ports close; plugged in and chosen again: they open again.
    mDirectory->SetPorts({}, {});
    Registry().RegisterSystemPort(kKnobsPair);
    ASSERT_TRUE(PumpUntilNotes(4));
    EXPECT_FALSE(mNotes[2].mConnected || mNotes[2].mHasInput || mNotes[2].mHasOutput);
    EXPECT_EQ(mDirectory->OpenInputCount(), 0u);
    mDirectory->SetPorts({kKnobsPair}, {kKnobsPair});
    Registry().RegisterSystemPort(kKnobsPair);
    ASSERT_TRUE(PumpUntilNotes(6));
    EXPECT_TRUE(mNotes[4].mConnected && mNotes[4].mHasInput && mNotes[4].mHasOutput);
    EXPECT_THAT(mDirectory->Sent(), IsEmpty());
}

TEST_F(SystemPortsTest, APairNobodyListensToAnyMoreCloses)
{
    Registry().RegisterSystemPort(kKnobsPair);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Registry().FindDevice(kKnobsPair)->mInput != nullptr; }));
    Quiet a;
    Quiet b;
    ASSERT_NE(Registry().SubscribeMidiCallback(&a, kKnobsPair), nullptr);
    ASSERT_NE(Registry().SubscribeMidiCallback(&b, kKnobsPair), nullptr);
    Registry().UnsubscribeMidiCallback(&a, kKnobsPair);
    EXPECT_EQ(mDirectory->OpenInputCount(), 1u) << "another instance still listens";
    Registry().UnsubscribeMidiCallback(&b, kKnobsPair);
    EXPECT_EQ(mDirectory->OpenInputCount(), 0u);
    EXPECT_EQ(Registry().FindDevice(kKnobsPair)->mOutput, nullptr);

    Registry().RegisterSystemPort(kKnobsPair);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mDirectory->OpenInputCount() == 1u; }));
}

TEST_F(SystemPortsTest, TheMakersDevicesRegisteredLaterStillArriveByTheirUsbIds)
{
    mDirectory->SetPorts({kKnobsPair, kTastroPort}, {kKnobsPair, kTastroPort});
    Listen();
    Registry().RegisterSystemPort(kKnobsPair);
    ASSERT_TRUE(PumpUntilNotes(2));
    Registry().RegisterDevice(Tastro());
    Arrive(kTastroId);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Registry().FindDevice("Tastro")->mConnected; }));
    ASSERT_TRUE(PumpUntilNotes(4));
    EXPECT_EQ(mNotes[2].mName, "Tastro");
    EXPECT_TRUE(mNotes[2].mHasOutput);
}

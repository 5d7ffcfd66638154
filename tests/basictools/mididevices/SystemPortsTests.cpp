// The system's own port pairs in the registry: each gets an entry whose ports the detection
// opens by name and which is then asked who it is; a port that goes closes, and comes back with
// the scan that lists it again; the maker's devices stay reachable by their USB ids.
#include "RegistryRig.h"

using namespace MidiDevicesTest;

namespace
{
const std::string kKnobsPair = "Knobs MIDI 1";
const Bytes kIdentityRequestBytes(MidiDevices::kIdentityRequest.begin(), MidiDevices::kIdentityRequest.end());

class SystemPortsTest : public RegistryTest
{
protected:
    size_t RequestsTo(const std::string& output)
    {
        size_t count = 0;
        for (const auto& [name, bytes] : mDirectory->Sent())
            count += name == output && bytes == kIdentityRequestBytes ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(SystemPortsTest, APortPairGetsAnEntryWithOpenPortsAndAnIdentityRequest)
{
    // A device with a one-byte manufacturer id answers: family 1 0, member 2 0.
    mDirectory->SetDevice(kKnobsPair, [](const std::string&, int) {
        return Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x7D, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7};
    });
    mDirectory->SetPorts({"Only In", kKnobsPair}, {kKnobsPair, "Synth Out"});
    Listen();
    Registry().RegisterSystemPorts();
    ASSERT_TRUE(PumpUntilNotes(2));
    EXPECT_EQ(mNotes[0].mName, kKnobsPair);
    EXPECT_TRUE(mNotes[0].mConnected && mNotes[0].mHasInput && mNotes[0].mHasOutput);
    EXPECT_TRUE(mNotes[0].mOnMessageThread);
    // A port that cannot answer, or cannot be heard, is no controller of its own.
    EXPECT_EQ(Registry().FindDevice("Only In"), nullptr);
    EXPECT_EQ(Registry().FindDevice("Synth Out"), nullptr);
    EXPECT_EQ(RequestsTo(kKnobsPair), 1u);
    EXPECT_TRUE(PumpUntilLogged("Device info of " + kKnobsPair + " : 1 0 2 0"));

    // Nothing changed: nothing announced, nobody asked again.
    Registry().RegisterSystemPorts();
    ASSERT_TRUE(TestWaits::PumpQueued());
    TestWaits::PumpFor(50);
    EXPECT_EQ(mNotes.size(), 2u);
    EXPECT_EQ(RequestsTo(kKnobsPair), 1u);

    mDirectory->SetPorts({}, {});
    Registry().RegisterSystemPorts();
    ASSERT_TRUE(PumpUntilNotes(4));
    EXPECT_EQ(mNotes[2].mName, kKnobsPair);
    EXPECT_FALSE(mNotes[2].mConnected || mNotes[2].mHasInput || mNotes[2].mHasOutput);
    EXPECT_EQ(mDirectory->OpenInputCount(), 0u);

    mDirectory->SetPorts({kKnobsPair}, {kKnobsPair});
    Registry().RegisterSystemPorts();
    ASSERT_TRUE(PumpUntilNotes(6));
    EXPECT_TRUE(mNotes[4].mConnected && mNotes[4].mHasInput && mNotes[4].mHasOutput);
    EXPECT_EQ(RequestsTo(kKnobsPair), 2u);
}

TEST_F(SystemPortsTest, TheMakersDevicesRegisteredLaterStillArriveByTheirUsbIds)
{
    mDirectory->SetPorts({kKnobsPair, kTastroPort}, {kKnobsPair, kTastroPort});
    Listen();
    Registry().RegisterSystemPorts();
    ASSERT_TRUE(PumpUntilNotes(4)) << "both pairs of the listing";
    Registry().RegisterDevice(Tastro());
    Arrive(kTastroId);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Registry().FindDevice("Tastro")->mConnected; }));
    ASSERT_TRUE(PumpUntilNotes(6));
    EXPECT_EQ(mNotes[4].mName, "Tastro");
    EXPECT_TRUE(mNotes[4].mHasOutput);
}

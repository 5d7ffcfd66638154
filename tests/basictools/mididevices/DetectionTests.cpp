// The detection of a device's ports, by name and by identity request, against scripted ports
// and devices; and the reply evaluation on its own.
#include "RegistryRig.h"

using namespace MidiDevicesTest;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
const Bytes kRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
const MidiDevices::DeviceDescription kTastroDescription = Tastro();

Bytes Good(uint8_t deviceId)
{
    return IdentityReply(deviceId, kTastroDescription.mFamilyCode, kTastroDescription.mMemberCode);
}

struct SDetectionCase
{
    const char* mCase;
    std::string mEntryName;
    std::vector<std::string> mInputs;
    std::vector<std::string> mOutputs;
    // The input the device answers on, and its answer to the n-th request to an output.
    std::string mReplyInput;
    std::function<Bytes(const std::string& output, int request)> mScript;
    // Expected: the ports found (empty: none), the counted waits, the log lines in order that
    // the case is about, and how many requests went out.
    std::string mFoundInput;
    size_t mSleeps;
    std::vector<std::string> mLines;
    size_t mRequests;
};

void PrintTo(const SDetectionCase& c, std::ostream* out)
{
    *out << c.mCase;
}

std::vector<std::string> Repeat(const std::string& line, int times)
{
    return std::vector<std::string>(static_cast<size_t>(times), line);
}

std::vector<SDetectionCase> Cases()
{
    const auto none = [](const std::string&, int) { return Bytes{}; };
    const auto goodOnSynth = [](uint8_t id) {
        return [id](const std::string& output, int) { return output == "Synth Out" ? Good(id) : Bytes{}; };
    };
    const std::vector<std::string> inputs = {"Through", "Synth In"};
    const std::vector<std::string> outputs = {"Through", "Synth Out"};
    const std::string noReply = "No product responded !";
    Bytes notAReply = Good(0x05);
    notAReply[4] = 0x03;
    Bytes shortReply = Good(0x05);
    shortReply.resize(12);
    // Name search: 5 rounds, 5 waits. Probe: 10 checks per attempt, 5 attempts per output.
    return {
        {"name search finds both in round one", "Tastro", {"Through", "Kelvora Tastro MIDI 1"},
         {"Through", "Kelvora Tastro MIDI 1"}, "", none, "Kelvora Tastro MIDI 1", 0,
         {"[HWDetector] Open device 1 : Kelvora Tastro MIDI 1"}, 0},
        {"reply with the entry's device id", "Tastro", inputs, outputs, "Synth In", goodOnSynth(0x05), "Synth In",
         5 + 50 + 1, [&] {
             std::vector<std::string> lines = Repeat(noReply, 5);
             lines.push_back("Device info : 16 32 48 64");
             lines.push_back("Good detection for device Synth In");
             lines.push_back("[HWDetector] Open device 1 : Synth In");
             return lines;
         }(),
         6},
        {"reply with device id 7F", "Tastro", inputs, outputs, "Synth In", goodOnSynth(0x7F), "Synth In",
         5 + 50 + 1, {"Good detection for device Synth In", "[HWDetector] Open device 1 : Synth In"}, 6},
        {"another manufacturer, then the device on the next output", "Tastro", inputs,
         {"Other Out", "Synth Out"}, "Synth In",
         [](const std::string& output, int) {
             return output == "Other Out" ? IdentityReply(0x05, kTastroDescription.mFamilyCode, kTastroDescription.mMemberCode, {0x00, 0x20, 0x29})
                                          : Good(0x05);
         },
         "Synth In", 5 + 1 + 1, {"Bad product responded !", "Good detection for device Synth In"}, 2},
        {"byte 4 not 02", "Tastro", {"Synth In"}, {"Synth Out"}, "Synth In",
         [notAReply](const std::string&, int) { return notAReply; }, "", 5 + 50, Repeat(noReply, 5), 5},
        {"another device id, then the right one", "Tastro", inputs, {"Synth Out"}, "Synth In",
         [](const std::string&, int request) { return Good(request == 1 ? 0x09 : 0x05); }, "Synth In", 5 + 1 + 1,
         {"Good detection for device Synth In", "Good Product - Bad id !", "Good detection for device Synth In"}, 2},
        {"no reply", "Tastro", inputs, {"Synth Out"}, "Synth In", none, "", 5 + 50, Repeat(noReply, 5), 5},
        {"a reply of 12 bytes", "Tastro", {"Synth In"}, {"Synth Out"}, "Synth In",
         [shortReply](const std::string&, int) { return shortReply; }, "", 5 + 50, Repeat(noReply, 5), 5},
        {"an empty entry name probes at once", "", {"Kelvora Tastro MIDI 1"}, {"Kelvora Tastro MIDI 1"},
         "Kelvora Tastro MIDI 1", [](const std::string&, int) { return Good(0x05); }, "Kelvora Tastro MIDI 1", 1,
         {"Good detection for device Kelvora Tastro MIDI 1"}, 1},
    };
}

class DetectionTest : public RegistryTest, public ::testing::WithParamInterface<SDetectionCase>
{
};

// The lines of `all` that are in `wanted`, in the order of `all`.
std::vector<std::string> Only(const std::vector<std::string>& all, const std::vector<std::string>& wanted)
{
    std::vector<std::string> kept;
    for (const std::string& line : all)
        if (std::find(wanted.begin(), wanted.end(), line) != wanted.end())
            kept.push_back(line);
    return kept;
}
} // namespace

TEST_P(DetectionTest, Script)
{
    const SDetectionCase& c = GetParam();
    mDirectory->SetPorts(c.mInputs, c.mOutputs);
    mDirectory->SetDevice(c.mReplyInput, c.mScript);
    Registry().RegisterDevice(Tastro(c.mEntryName));
    Listen();
    Arrive(kTastroId);
    if (!c.mFoundInput.empty())
    {
        ASSERT_TRUE(PumpUntilNotes(2));
        // Told on the message thread, the listener added last first.
        EXPECT_EQ(mNotes[0].mListener, 2);
        EXPECT_EQ(mNotes[1].mListener, 1);
        EXPECT_TRUE(mNotes[0].mOnMessageThread);
        EXPECT_TRUE(mNotes[0].mConnected && mNotes[0].mHasOutput && mNotes[0].mHasInput);
        FakeMidiInput* input = mDirectory->FindOpenInput(c.mFoundInput, &Registry());
        ASSERT_NE(input, nullptr);
        EXPECT_TRUE(input->Started());
        // The probe's own inputs are closed.
        EXPECT_EQ(mDirectory->OpenInputCount(), 1u);
    }
    else
    {
        ASSERT_TRUE(PumpUntilLogged("[Detection] Close device", c.mInputs.size() * 6));
        ASSERT_TRUE(TestWaits::PumpQueued());
        TestWaits::PumpFor(50);
        EXPECT_THAT(mNotes, IsEmpty());
        const MidiDevices::DeviceEntry* entry = Registry().FindDevice(c.mEntryName);
        EXPECT_TRUE(entry->mConnected);
        EXPECT_EQ(entry->mInput, nullptr);
        EXPECT_EQ(entry->mOutput, nullptr);
        EXPECT_EQ(mDirectory->OpenInputCount(), 0u);
    }
    EXPECT_EQ(mSleeper->Durations().size(), c.mSleeps);
    EXPECT_THAT(mSleeper->Durations(), Each(std::chrono::milliseconds(100)));
    std::vector<std::string> wanted = c.mLines;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    EXPECT_EQ(Only(Messages(), wanted), c.mLines);
    const auto sent = mDirectory->Sent();
    EXPECT_EQ(sent.size(), c.mRequests);
    for (const auto& message : sent)
        EXPECT_EQ(message.second, kRequest);
}

INSTANTIATE_TEST_SUITE_P(Scripts, DetectionTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SDetectionCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.mCase))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

TEST_F(RegistryTest, AnInputThatDoesNotOpenIsLoggedAndSkipped)
{
    mDirectory->SetPorts({"Broken", "Kelvora Tastro MIDI 1"}, {"Kelvora Tastro MIDI 1"});
    mDirectory->SetUnopenable("in-0");
    Registry().RegisterDevice(Tastro());
    Listen();
    Arrive(kTastroId);
    ASSERT_TRUE(PumpUntilNotes(2));
    EXPECT_THAT(Messages(), Contains("[Detection] Unable to open 0 : Broken"));
    EXPECT_THAT(Messages(), Contains("[HWDetector] Open device 1 : Kelvora Tastro MIDI 1"));
}

namespace
{
class ReplyTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nmidi debug\n");
    }
    void Feed(const Bytes& bytes)
    {
        mCallback.handleIncomingMidiMessage(mSource, juce::MidiMessage(bytes.data(), static_cast<int>(bytes.size())));
    }
    std::vector<std::string> Lines(const std::string& text) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    MidiDevices::DeviceDescription mDescription = [] {
        MidiDevices::DeviceDescription description = Tastro();
        description.mFamilyCode = {1, 2};
        description.mMemberCode = {3, 4};
        return description;
    }();
    MidiDevices::MidiCallback mCallback{mDescription};
    juce::MidiInput* mSource = reinterpret_cast<juce::MidiInput*>(&mDescription);
};
} // namespace

TEST_F(ReplyTest, AGoodReplyGivesItsIdSourceAndSoftwareRevision)
{
    mCallback.AddInput(mSource, "Synth In");
    Feed({0xF0, 0x7E, 0x05, 0x06, 0x02, 0x00, 0x7F, 0x56, 1, 2, 3, 4, 12, 13, 14, 15, 0xF7});
    ASSERT_TRUE(mCallback.HasReplied());
    EXPECT_EQ(mCallback.GetReplyDeviceId(), 0x05);
    EXPECT_EQ(mCallback.GetSource(), mSource);
    EXPECT_THAT(mCallback.GetDescription().mSoftwareRevision, ElementsAre(12, 13, 14, 15));
    ASSERT_EQ(Lines("Device info").size(), 1u);
    EXPECT_THAT(Lines("Device info")[0], ::testing::EndsWith("| Device info : 1 2 3 4\n"));
    EXPECT_EQ(Lines("Good detection for device Synth In").size(), 1u);

    // Later messages change nothing until the next request.
    Feed({0xF0, 0x7E, 0x09, 0x06, 0x02, 0x00, 0x20, 0x29, 1, 2, 3, 4, 0, 0, 0, 0, 0xF7});
    EXPECT_EQ(mCallback.GetReplyDeviceId(), 0x05);
    mCallback.Reset();
    EXPECT_FALSE(mCallback.HasReplied());
    EXPECT_EQ(mCallback.GetSource(), nullptr);
}

TEST_F(ReplyTest, OtherCodesMarkABadProductAndShortOrForeignMessagesAreIgnored)
{
    Feed({0xF0, 0x7E, 0x05, 0x06, 0x02, 0x00, 0x7F, 0x56, 1, 2, 3, 4, 0xF7});
    Feed({0x90, 0x40, 0x40});
    Feed({0xF0, 0x7E, 0x05, 0x06, 0x01, 0x00, 0x7F, 0x56, 1, 2, 3, 4, 0, 0, 0, 0, 0xF7});
    EXPECT_FALSE(mCallback.HasReplied());
    EXPECT_THAT(Lines("Device info"), IsEmpty());

    Feed({0xF0, 0x7E, 0x05, 0x06, 0x02, 0x00, 0x7F, 0x56, 1, 2, 3, 5, 0, 0, 0, 0, 0xF7});
    ASSERT_TRUE(mCallback.HasReplied());
    EXPECT_EQ(mCallback.GetReplyDeviceId(), MidiDevices::MidiCallback::kBadProduct);
    EXPECT_EQ(mCallback.GetSource(), nullptr);
}

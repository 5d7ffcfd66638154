// MIDI learn on the audio road: the process-data manager turns the host's helper changes into
// processor values through the configuration manager's published table and takeover table,
// while the message thread keeps editing, switching and reloading the configurations.
#include "MidiTestSupport.h"

#include "../../enginelib/KelvoraProcessor/BlockSetUpTestSupport.h"

#include <atomic>
#include <thread>

namespace
{
using namespace BlockSetUpSupport;
using JuceKelvoraLib::MidiConfig;

// The host reports a controller as a change of a helper parameter whose id is this base plus the
// key, so controller 7 on channel 1 is 1000 + 137.
constexpr uint32_t kFirstHelper = 1000;
// 130 controllers on each of 16 channels; a key is controller + 130 * channel.
constexpr int32_t kKeys = 2080;

// Hands the audio side its way into the learn tables. The pointer is not owned and is null until
// the fixture sets it.
class LearnController : public ProcessDataTest::FakeController
{
public:
    WrapperLib::IProcessMidiLearn* GetProcessMidiLearn() override { return mLearn; }
    WrapperLib::IProcessMidiLearn* mLearn = nullptr;
};

class AudioRoadTest : public ::HandlerTest::HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        Configure("LogInRelease 1\nprocess error\nmidi warning\ninternal error\n");
        ::HandlerTest::FakeProcessor* processor = MakeProcessor(::HandlerTest::Params("p", 8));
        ::HandlerTest::FakeFactory factory(processor);
        mSlots.mHandlers.push_back(std::make_unique<PlugInHandler>("synth", &factory));
        ASSERT_TRUE(mSlots.mHandlers.back()->Initialize(0, false));
        mSlots.mProcessorIds.push_back(0);
        // A parameter has one assignment at most: each key of "A" drives a parameter of its
        // own on processor parameter 1, each key of "B" one on processor parameter 2.
        for (int32_t key = 0; key < kKeys; ++key)
        {
            mController.Declare(TargetOf(1, key), "A" + std::to_string(key), 1).mProcessorId = 0;
            mController.Declare(TargetOf(2, key), "B" + std::to_string(key), 2).mProcessorId = 0;
        }
        mController.Declare(HostId(0, 3), "Learned", 3).mProcessorId = 0;
        mController.mFirstCcHelper = kFirstHelper;
        // The process-data manager reaches the configurations through this face alone, as the
        // audio side does, while the tests edit mLearn directly.
        mController.mLearn = &mLearn.GetAudioFace();
        mController.mHasInstrument[0] = true;
        // Must exceed the highest index declared above: 3000 + 2079 = 5079 for the last key of
        // "B".
        mController.mParamCounts[{0, true}] = 6000;
        mManager.SetUp(&mController);
        mManager.InitSlotParamCache(0);
        // Every key drives target 1 at 0 in "A", target 2 at 1 in "B": a mixed read of the
        // two shows as target 1 at 1 or target 2 at 0.
        for (const auto& [name, target, end] : {std::make_tuple("A", 1u, 0.0f), std::make_tuple("B", 2u, 1.0f)})
        {
            MidiConfig config(name);
            for (int32_t key = 0; key < kKeys; ++key)
            {
                config.AssignCC(key % 130, key / 130, TargetOf(target, key));
                // With both ends of the range equal, the incoming value doesn't matter: 0.5 comes
                // out as 0 through "A" and as 1 through "B". The value therefore identifies the
                // configuration it came from.
                config.SetAssignmentRange(key % 130, key / 130, end, end);
            }
            mLearn.AddConfig(name, config, false);
        }
        mLearn.SelectConfig("A");
    }

    // The indices of the two families, 100 to 2179 and 3000 to 5079, don't overlap, and neither
    // includes the learned parameter's 3.
    static uint32_t TargetOf(uint32_t family, int32_t key)
    {
        return HostId(0, (family == 1 ? 100u : 3000u) + static_cast<uint32_t>(key));
    }

    // Runs one block with one change at its start for each key given, and returns what was sent to
    // the processor. The packets are copied out because the next call resets the block they lie
    // in.
    std::vector<Processor::ParameterPacket> Play(const std::vector<std::pair<int32_t, double>>& changes,
                                                 Steinberg::Vst::ProcessModes mode = Steinberg::Vst::kRealtime)
    {
        Vst3Fake::ProcessCall call(kBlockSize);
        call.mData.processMode = mode;
        for (const auto& [key, value] : changes)
            call.mParams.Add(kFirstHelper + static_cast<uint32_t>(key), {{0, value}});
        // Cleared first, so that packets of the block before aren't taken for new ones.
        mBlock = Processor::KelvoraProcessData{};
        mManager.SetUpKelvoraProcessData(call.mData, mBlock, 0, mSlots);
        return {mBlock.mParamPackets, mBlock.mParamPackets + mBlock.mParamPacketNumber};
    }

    // Declared before the controller that points to its audio face, and that one before the
    // manager set up on it, so each is destroyed after its user.
    MidiTest::Manager mLearn;
    LearnController mController;
    ProcessDataTest::FakeSlots mSlots;
    ProcessDataManager mManager;
    Processor::KelvoraProcessData mBlock{};
};

TEST_F(AudioRoadTest, AHelperChangeReachesItsAssignedParameterInTheSameBlock)
{
    EXPECT_EQ(Play({{7, 0.5}}), (std::vector<Processor::ParameterPacket>{{1, 0, 0.0f}}));
    // Learning replaces the key's assignment from "A" and starts with the full range, so 0.5 now
    // arrives unchanged, at processor parameter 3.
    ASSERT_TRUE(mLearn.SetMIDICCAssigned(HostId(0, 3), 7, 0, false, false));
    EXPECT_EQ(Play({{7, 0.5}}), (std::vector<Processor::ParameterPacket>{{3, 0, 0.5f}}));
    // Removing the learned assignment leaves the key empty; the target it had in "A" doesn't come
    // back.
    ASSERT_TRUE(mLearn.SetMIDICCAssigned(HostId(0, 3), -1, -1, false, false));
    EXPECT_TRUE(Play({{7, 0.5}}).empty());
}

TEST_F(AudioRoadTest, OfflineHookWaitsForNothing)
{
    ASSERT_TRUE(mLearn.SetMIDICCAssigned(HostId(0, 3), 9, 0, false, false));
    // Changed directly in the entry, which tells the audio side nothing by itself. It keeps
    // reading the table published earlier until the next edit.
    mLearn.mCurrentConfig.FindCC(9)->mTakeoverMode = JuceKelvoraLib::e_hook;
    mLearn.SetAssignmentRange(9, 0, false, 0.0f, 1.0f); // republishes the edited entry
    // The processor's value is 0: far from 0.9, real time holds it back, offline sends it.
    EXPECT_TRUE(Play({{9, 0.9}}).empty());
    EXPECT_EQ(Play({{9, 0.9}}, Steinberg::Vst::kOffline), (std::vector<Processor::ParameterPacket>{{3, 0, 0.9f}}));
}

TEST_F(AudioRoadTest, TheAudioSideReadsOnlyPublishedTablesWhileTheMessageThreadEditsThem)
{
    const std::string user = mDir.File("user.prefmidi.xml");
    // Written once before the threads start; the loop below reloads it as one of its disturbances.
    ASSERT_TRUE(mLearn.SaveMIDIConfigs(user));
    // Each block changes all 2080 keys, so a table swapped in the middle of a block has many
    // look-ups to show up in. The vector is filled before the thread starts and only read
    // afterwards.
    std::vector<std::pair<int32_t, double>> everyKey;
    for (int32_t key = 0; key < kKeys; ++key)
        everyKey.emplace_back(key, 0.5);

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    // Counted on the audio thread and checked after it has ended.
    std::atomic<int> wrong{0};
    std::thread audio([&] {
        // Runs at least 20 blocks even if the edits finish first, so the test can't pass without
        // having read the tables.
        while (!done.load() || blocks.load() < 20)
        {
            for (const Processor::ParameterPacket& packet : Play(everyKey))
            {
                // These three are the only packets that whole entries can yield. An entry with its
                // target from one configuration and its range from the other fits none of them.
                const bool fromA = packet.mIndex == 1 && packet.mValue == 0.0f;
                const bool fromB = packet.mIndex == 2 && packet.mValue == 1.0f;
                const bool learned = packet.mIndex == 3 && packet.mValue == 0.5f;
                if (!fromA && !fromB && !learned)
                    ++wrong;
            }
            ++blocks;
        }
    });
    for (int round = 0; round < 200; ++round)
    {
        // 37 shares no factor with 2080, so the 200 rounds pick 200 different keys spread over the
        // channels. Round 60 gives 2220 % 2080 = 140, which is controller 10 on channel 1.
        const int32_t key = (round * 37) % kKeys;
        mLearn.SetMIDICCAssigned(HostId(0, 3), key % 130, key / 130, false, false);
        mLearn.SelectConfig(round % 2 == 0 ? "B" : "A");
        // Learns once more after the switch, on channel 0, then removes it, so assigning, moving
        // and removing all happen while blocks are being processed.
        mLearn.SetMIDICCAssigned(HostId(0, 3), (key + 1) % 130, 0, false, false);
        mLearn.SetMIDICCAssigned(HostId(0, 3), -1, -1, false, false);
        mLearn.ResetTakeoverStates();
        if (round % 20 == 0)
        {
            ASSERT_TRUE(mLearn.LoadPluginConfigs(user));
        }
        // Runs on the message thread while the audio thread may be inside a block, so it tests
        // that a table still being read is not taken away.
        mLearn.ReclaimRetiredTables();
    }
    done = true;
    audio.join();
    EXPECT_GE(blocks.load(), 20);
    EXPECT_EQ(wrong.load(), 0);
    // With the audio thread joined, no reader is left to hold a table back, so this call must
    // bring the retired count to zero.
    mLearn.ReclaimRetiredTables();
    EXPECT_EQ(mLearn.GetAudioFace().RetiredCount(), 0u);
}
} // namespace

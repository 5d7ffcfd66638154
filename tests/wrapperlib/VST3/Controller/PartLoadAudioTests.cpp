// A part's load while the audio side plays: the part alone is held, and the main slot plays on,
// its macro expansion following a macro into the parts' value caches and descriptor tables,
// which the part's load publishes to it. The thread-sanitizer build is what finds a data race
// in the last test; every build checks that the main slot sounds through a part's load, that
// every block played and that nothing stays locked.

#include "PartPreloadTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PartPreloadTest;

namespace
{
class PartLoadAudioTest : public ControllerPartMacrosTest
{
protected:
    // A load of one part, as the browser makes it.
    bool LoadPart(const PresetData& preset, unsigned part)
    {
        PresetData copy = preset;
        const bool loaded = mController->Presets().Load(copy, part);
        TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); });
        return loaded;
    }
};

TEST_F(PartLoadAudioTest, TheMainSlotSoundsWhileAPartLoads)
{
    ASSERT_TRUE(Load(Multi("Held", kPartInstrument, 0)));
    // The main voice alone reaches the output.
    SetPartVolume(1, 0.0f);
    mController->SendParamToProcessor(IdOf("Volume"), WrapperLib::ParamValue(0.8f));
    ASSERT_GT(HeldNotePeak(), 0.01f);

    // The load's hold on its part leaves the main slot to the audio side.
    mController->LockProcessorSlots(true, 1);
    EXPECT_EQ(mController->GetPlugInsManager()->GetSlotState(0).load(), 0);
    EXPECT_GT(PlayBlock(false), 0.01f) << "the main slot plays beside the held part";
    mController->LockProcessorSlots(false, 1);
    EXPECT_TRUE(NoSlotLocked());

    // Real loads of the part while an audio thread plays: each block that began with the part
    // held sounds.
    WrapperLib::PlugInsManager& host = *mController->GetPlugInsManager();
    std::atomic<bool> loadsDone{false};
    std::atomic<int> heldBlocks{0};
    std::atomic<int> silentHeldBlocks{0};
    std::thread audio([&] {
        while (!loadsDone.load())
        {
            const bool held = host.GetSlotState(1).load() == 2;
            const float peak = PlayBlock(false);
            if (held)
            {
                heldBlocks.fetch_add(1);
                if (peak <= 0.01f)
                    silentHeldBlocks.fetch_add(1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const PresetData presets[] = {Multi("Again", kPartInstrument, 0), Multi("Other", kPartInstrument, kPartInstrument)};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int round = 0; heldBlocks.load() < 3 && std::chrono::steady_clock::now() < deadline; ++round)
    {
        EXPECT_TRUE(LoadPart(presets[round % 2], 1)) << round;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    loadsDone.store(true);
    audio.join();
    EXPECT_GE(heldBlocks.load(), 3) << "no block met a part's load";
    EXPECT_EQ(silentHeldBlocks.load(), 0) << "of " << heldBlocks.load() << " blocks during a part's load";
    EXPECT_TRUE(NoSlotLocked());
}

TEST_F(PartLoadAudioTest, PartsLoadWhileBlocksExpandAMacroIntoThem)
{
    ASSERT_TRUE(Load(Multi("Parts", kPartInstrument, kPartInstrument)));
    WrapperLib::ParamMappingMgr& manager = mController->GetParamMappingMgr();
    const uint32_t macros[] = {IdOf("Macro 1"), IdOf("Macro 2")};
    for (unsigned part : {1u, 2u})
    {
        uint32_t partCutoff = 0;
        ASSERT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(part, "Cutoff", partCutoff)) << part;
        manager.SetMappedParameterModel(macros[part - 1], partCutoff, 0);
    }

    std::atomic<bool> loadsDone{false};
    std::atomic<int> played{0};
    int blocks = 0;
    std::thread audio([&] { PlayMacroBlocks(macros[0], macros[1], 200, loadsDone, played, blocks); });
    const PresetData presets[] = {Multi("Both", kPartInstrument, kPartInstrument), Multi("None", 0, 0),
                                  Multi("Second", 0, kPartInstrument)};
    for (int round = 0; round < 12; ++round)
    {
        const PresetData& preset = presets[round % 3];
        EXPECT_TRUE(LoadPart(preset, 1u + static_cast<unsigned>(round % 2))) << round;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    loadsDone.store(true);
    audio.join();
    EXPECT_EQ(played.load(), blocks) << "a block was refused";
    EXPECT_TRUE(NoSlotLocked());
    // The next block takes over the caches the last loads published, sized as their parts.
    PlayBlock(false);
    WrapperLib::ProcessDataManager& data = *mController->GetProcessDataManager();
    for (unsigned part : {1u, 2u})
    {
        SCOPED_TRACE(part);
        EXPECT_FALSE(data.IsSlotParamCachePending(part));
        if (mController->GetDescProxy().HasInstrument(part))
            EXPECT_EQ(data.GetParamValueCache()[part][0].size(), mController->GetDescProxy().GetVstParamCount(part));
    }
}
} // namespace
#endif

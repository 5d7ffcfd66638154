// A part's load while the audio side plays: the main slot's macro expansion follows a macro
// into the parts' value caches and descriptor tables, which the part's load replaces, so the
// load holds the main slot as a load into the main slot holds every slot. The
// thread-sanitizer build is what finds a data race in the second test; every build checks
// that every block played and that nothing stays locked.

#include "PartPreloadTestSupport.h"

#include <atomic>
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

TEST_F(PartLoadAudioTest, APartsHoldOnItsSlotHoldsTheMainSlotToo)
{
    ASSERT_TRUE(Load(Multi("Held", kPartInstrument, kPartInstrument)));
    SetPartVolume(1, 1.0f);
    ASSERT_GT(HeldNotePeak(), 0.01f);

    mController->LockProcessorSlots(true, 1);
    EXPECT_EQ(mController->GetPlugInsManager()->GetSlotState(0).load(), 2) << "the main slot plays beside the load";
    EXPECT_EQ(PlayBlock(false), 0.0f);
    mController->LockProcessorSlots(false, 1);
    EXPECT_TRUE(NoSlotLocked());
    EXPECT_GT(PlayBlock(false), 0.0f);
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
}
} // namespace
#endif

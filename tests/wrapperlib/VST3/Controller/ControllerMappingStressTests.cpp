// The real plug-in's macros under load: the message thread assigns and clears macro
// targets, turns the macros, edits ranges and reloads the slot while the audio thread plays
// blocks with the host's automation of both macros. The thread-sanitizer build finds a race
// between the mapping model and the processing path's published copy; every build checks
// that the audio thread played every block and that the model ends as the last edits left it.

#include "PresetPluginTestSupport.h"

#include "wrapperlib/src/Macros/MappingTables.h"

#include <atomic>
#include <filesystem>
#include <thread>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;

namespace
{
constexpr int kMappingBlocks = 600;
constexpr int kMappingRounds = 200;

class ControllerMappingStressTest : public PluginFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(ControllerMappingStressTest, MacrosPlayWhileTheirMappingsChangeOnTheMessageThread)
{
    WrapperLib::ParamMappingMgr& manager = mController->GetParamMappingMgr();
    const uint32_t macro1 = IdOf("Macro 1");
    const uint32_t macro2 = IdOf("Macro 2");
    const uint32_t targets[] = {IdOf("Cutoff"), IdOf("Resonance"), IdOf("Volume"), WrapperLib::kNoMappingParam};

    std::atomic<int> played{0};
    std::atomic<bool> editsDone{false};
    int blocks = 0;
    std::thread audio([&] { PlayMacroBlocks(macro1, macro2, kMappingBlocks, editsDone, played, blocks); });

    for (int round = 0; round < kMappingRounds; ++round)
    {
        const uint32_t target = targets[round % 4];
        switch (round % 5)
        {
        case 0:
            manager.SetMappedParameterModel(round % 2 == 0 ? macro1 : macro2, target, static_cast<uint32_t>(round % 3));
            break;
        case 1:
            mController->SetParamValue(WrapperLib::kSourceProgrammatic, round % 2 == 0 ? macro1 : macro2,
                                       WrapperLib::ParamValue(static_cast<float>(round % 10) / 10.0f));
            break;
        case 2:
            manager.UpdateMacroMappingRange(WrapperLib::kSourceProgrammatic, 0, round % 3);
            break;
        case 3:
            if (target != WrapperLib::kNoMappingParam)
                mController->SetParamValue(WrapperLib::kSourceProgrammatic, target,
                                           WrapperLib::ParamValue(static_cast<float>(round % 7) / 7.0f));
            break;
        default:
            manager.ReloadCurrentSlot();
            break;
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    editsDone.store(true);
    audio.join();
    EXPECT_EQ(played.load(), blocks) << "a block was refused";
    EXPECT_GE(blocks, kMappingBlocks);

    // The model ends as the last edits left it: a reload gives macro 1 its default target.
    manager.ReloadCurrentSlot();
    uint32_t first = WrapperLib::kNoMappingParam;
    EXPECT_TRUE(manager.GetNthMappedParamId(macro1, first, 0));
    EXPECT_EQ(first, IdOf("Cutoff"));
    const size_t listened = manager.GetSlot(0).mListenedParamIds.size();
    for (int reload = 0; reload < 100; ++reload)
        manager.ReloadCurrentSlot();
    EXPECT_EQ(manager.GetSlot(0).mListenedParamIds.size(), listened) << "a reload leaves registrations behind";
    // The processor plays with the volume the audio thread's macros gave it last, which may
    // be none: where the macros stood when the edits ended depends on how far the audio thread
    // had got. The controller's own edits of a host parameter reach the processor through the
    // host's automation, so the host sets the volume with the note.
    float peak = 0.0f;
    for (int block = 0; block < 20 && peak == 0.0f; ++block)
        peak = PlayBlock(block == 0, {{IdOf("Volume"), 0.8}});
    EXPECT_GT(peak, 0.0f);
}
} // namespace
#endif

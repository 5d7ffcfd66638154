// The parts of a multi preset in the real plug-in: each part gets the processor of its own
// instrument and plays; a part whose description does not parse stays silent and inactive,
// and a part emptied by the next load stops sounding.

#include "PartPreloadTestSupport.h"

#include "wrapperlib/src/Remote/RemoteController.h"

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <thread>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using namespace PartPreloadTest;

TEST_F(ControllerPreloadTest, BothPartsOfAMultiPlayTheirOwnProcessorAndAreActive)
{
    ASSERT_TRUE(Load(Multi("Two Parts", kPartInstrument, kPartInstrument)));
    EXPECT_EQ(mController->GetSlotInstrumentName(1), "Test Instrument");
    EXPECT_EQ(mController->GetSlotInstrumentName(2), "Test Instrument");
    EXPECT_FLOAT_EQ(SlotActive(1), 1.0f);
    EXPECT_FLOAT_EQ(SlotActive(2), 1.0f);
    ASSERT_NE(mController->GetPlugInsManager()->GetHandler(1), nullptr);
    ASSERT_NE(mController->GetPlugInsManager()->GetHandler(2), nullptr);
    EXPECT_NE(mController->GetPlugInsManager()->GetHandler(1), mController->GetPlugInsManager()->GetHandler(2));

    struct SCase
    {
        float mPart1;
        float mPart2;
        bool mSounds;
    };
    const SCase cases[] = {{0.8f, 0.0f, true}, {0.0f, 0.8f, true}, {0.0f, 0.0f, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mPart1) + " / " + std::to_string(c.mPart2));
        SetPartVolume(1, c.mPart1);
        SetPartVolume(2, c.mPart2);
        Settle();
        if (c.mSounds)
            EXPECT_GT(HeldNotePeak(), 0.01f);
        else
            EXPECT_EQ(HeldNotePeak(), 0.0f);
    }
    EXPECT_TRUE(NoSlotLocked());
}

TEST_F(ControllerPreloadTest, APartWhoseDescriptionDoesNotParseStaysSilentAndInactiveOnEveryTry)
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        Load(Multi("Broken " + std::to_string(attempt), kBrokenInstrument, 0));
        EXPECT_FLOAT_EQ(SlotActive(1), 0.0f);
        EXPECT_EQ(mController->GetPlugInsManager()->GetHandler(1), nullptr);
        EXPECT_EQ(mController->GetSlotInstrumentName(1), "");
        Settle();
        EXPECT_EQ(HeldNotePeak(), 0.0f);
        EXPECT_TRUE(NoSlotLocked());
    }
    EXPECT_THAT(Logged("has not been parsed correctly"), testing::SizeIs(2));
}

TEST_F(ControllerPreloadTest, APartEmptiedByTheNextLoadStopsSounding)
{
    ASSERT_TRUE(Load(Multi("Full", kPartInstrument, kPartInstrument)));
    ASSERT_GT(HeldNotePeak(), 0.01f);

    ASSERT_TRUE(Load(Multi("Empty", 0, 0)));
    EXPECT_FLOAT_EQ(SlotActive(1), 0.0f);
    EXPECT_FLOAT_EQ(SlotActive(2), 0.0f);
    EXPECT_EQ(Settle(), 0.0f);
    EXPECT_EQ(HeldNotePeak(), 0.0f);
}

// The host's pitch bend arrives on the main slot; each part plays it with its own parameter.
TEST_F(ControllerPreloadTest, TheHostsPitchBendReachesEachLoadedPart)
{
    ASSERT_TRUE(Load(Multi("Bend", kPartInstrument, kPartInstrument)));
    const uint32_t bend = IdOf("VST3_PitchBend");
    uint32_t partBend[3] = {};
    for (uint32_t part = 1; part <= 2; ++part)
        ASSERT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(part, "VST3_PitchBend", partBend[part])) << part;

    // The message thread's change road.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, bend, 0.25f);
    EXPECT_FLOAT_EQ(mController->GetParamValue(partBend[1]), 0.25f);
    EXPECT_FLOAT_EQ(mController->GetParamValue(partBend[2]), 0.25f);

    // The processing path: the host's point on slot 0 lands in part 1's processor values.
    Vst3Fake::ProcessCall call(kBlock);
    call.mParams.Add(bend, {{3, 0.75}});
    ASSERT_EQ(mController->process(call.mData), Steinberg::kResultOk);
    for (int block = 0; block < 3; ++block)
        PlayBlock(false);
    // The processing side's copy of part 1's values, by index within the part.
    EXPECT_FLOAT_EQ(mController->GetProcessDataManager()->GetParamValueCache()[1][0].at(partBend[1] % 60000u), 0.75f);

    // An emptied part receives nothing more.
    ASSERT_TRUE(Load(Multi("Bend alone", kPartInstrument, 0)));
    std::vector<int32_t> targets;
    targets.reserve(4);
    mController->GetLinkedParamIds(bend, targets);
    uint32_t part1Bend = 0;
    ASSERT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(1, "VST3_PitchBend", part1Bend));
    EXPECT_EQ(targets, std::vector<int32_t>{static_cast<int32_t>(part1Bend)});
}

// A preference the user saves is written to the main file and to each loaded part's file.
TEST_F(ControllerPreloadTest, ASavedPreferenceWritesTheFileOfEveryLoadedPart)
{
    ASSERT_TRUE(Load(Multi("Preferences", kPartInstrument, kPartInstrument)));
    std::vector<std::string> files;
    for (uint32_t slot = 0; slot < WrapperLib::BaseController::kSlotCount; ++slot)
    {
        const std::string file = mController->GetSlotPreferences(slot).GetFilePath();
        ASSERT_FALSE(file.empty()) << slot;
        std::filesystem::remove(file);
        files.push_back(file);
    }
    ASSERT_NE(files[0], files[1]);

    mController->Presets().SetPreferenceFloat("k", 0.5f, true);
    for (const std::string& file : files)
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

// The product's macros with parts under load: the message thread assigns and clears macro
// targets (on the main slot and on part 2), turns the macros, edits their amounts, envelopes
// and ranges, reloads the slot and loads multi presets with and without part 2, while the
// audio thread plays the host's automation of both macros and the mixer's worker plays part
// 2. The thread-sanitizer build finds a race between them; every build checks that every
// block was played and that the model ends as the last edits left it.
class ControllerPartMappingStressTest : public ControllerPartMacrosTest
{
};

TEST_F(ControllerPartMappingStressTest, MacrosAndPartsPlayWhileTheirMappingsChange)
{
    constexpr int kRounds = 240;
    ASSERT_TRUE(Load(Multi("Stress", kPartInstrument, kPartInstrument)));
    WrapperLib::ParamMappingMgr& manager = mController->GetParamMappingMgr();
    const uint32_t macros[] = {IdOf("Macro 1"), IdOf("Macro 2")};
    uint32_t partCutoff = 0;
    ASSERT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(2, "Cutoff", partCutoff));
    const uint32_t targets[] = {IdOf("Cutoff"), partCutoff, IdOf("Resonance"), WrapperLib::kNoMappingParam};

    std::atomic<bool> editsDone{false};
    std::atomic<int> played{0};
    int blocks = 0;
    std::thread audio([&] { PlayMacroBlocks(macros[0], macros[1], 600, editsDone, played, blocks); });

    for (int round = 0; round < kRounds; ++round)
    {
        const uint32_t macro = macros[round % 2];
        const uint32_t mapping = static_cast<uint32_t>(round % 3);
        uint32_t mappingParam = WrapperLib::kNoMappingParam;
        WrapperLib::MappableAmount record;
        const bool located = manager.GetMappingOfMappable(macro, mapping, mappingParam, record);
        const auto set = [this](uint32_t id, float value) {
            if (id != WrapperLib::kNoMappingParam)
                mController->SetParamValue(WrapperLib::kSourceProgrammatic, id, WrapperLib::ParamValue(value));
        };
        const float value = static_cast<float>(round % 10) / 10.0f;
        switch (round % 6)
        {
        case 0:
            manager.SetMappedParameterModel(macro, targets[(round / 6) % 4], mapping);
            break;
        case 1:
            set(macro, value);
            break;
        case 2:
            if (located)
                set(record.mAmountParamId, value);
            break;
        case 3:
            if (located && record.mEnvelope.mPointYParamIds.size() > 1)
            {
                set(record.mEnvelope.mPointYParamIds[1], value);
                set(static_cast<uint32_t>(record.mEnvelope.mStepsParamId), 1.0f - value);
            }
            break;
        case 4:
            manager.UpdateMacroMappingRange(WrapperLib::kSourceProgrammatic, static_cast<int32_t>(round % 2),
                                            static_cast<int32_t>(mapping));
            break;
        default:
            manager.ReloadCurrentSlot();
            break;
        }
        if (round % 60 == 59)
            EXPECT_TRUE(Load(Multi("Stress " + std::to_string(round), kPartInstrument,
                                   round % 120 == 59 ? 0 : kPartInstrument)));
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    editsDone.store(true);
    audio.join();
    EXPECT_EQ(played.load(), blocks) << "a block was refused";
    EXPECT_TRUE(NoSlotLocked());

    // The model ends as the last edits left it: a target given now drives, on both threads.
    manager.SetMappedParameterModel(macros[0], IdOf("Resonance"), 3);
    uint32_t driven = WrapperLib::kNoMappingParam;
    EXPECT_TRUE(manager.GetNthMappedParamId(macros[0], driven, 3));
    EXPECT_EQ(driven, IdOf("Resonance"));
    EXPECT_EQ(mController->GetSlotInstrumentName(2), "Test Instrument");
}

// A part's parameter names for completion are gathered once, and again after a preset load
// gave the part another content.
TEST_F(ControllerPreloadTest, APartsCompletionNamesAreGatheredAgainAfterALoadChangesIt)
{
    mController->GetHardware().SetRemoteControllerFactory([](WrapperLib::IConsoleHost* host, const std::string&) {
        return std::make_unique<WrapperLib::RemoteController>(host, "");
    });
    mController->GetHardware().OnStandaloneHostEvent(WrapperLib::IStandaloneHostListener::kStartRemoteConsole, nullptr);
    WrapperLib::RemoteController& console = *mController->GetHardware().GetRemoteController();
    ASSERT_TRUE(Load(Multi("Full", kPartInstrument, 0)));

    testing::internal::CaptureStdout();
    const std::string names = console.ExecuteCommand("get1 --complete 1");
    console.ExecuteCommand("set1 --complete 1");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Creating param names set.");
    EXPECT_FALSE(names.empty());
    EXPECT_EQ(names.rfind("Error", 0), std::string::npos) << names;

    ASSERT_TRUE(Load(Multi("Empty", 0, 0)));
    EXPECT_EQ(console.ExecuteCommand("get1 --complete 1").rfind("Error", 0), 0u) << "the part is empty now";
    ASSERT_TRUE(Load(Multi("Full again", kPartInstrument, 0)));
    testing::internal::CaptureStdout();
    EXPECT_EQ(console.ExecuteCommand("get1 --complete 1"), names);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Creating param names set.");
}
} // namespace
#endif

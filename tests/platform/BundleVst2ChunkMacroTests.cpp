// The VST2 chunk of a session whose macros stand away from zero: the host's edits of the
// parameters the macros drive keep their bases under the macros' contributions, and a state
// saved, loaded and saved again is the same bytes, with blocks played between.
#include "BundleInstance.h"
#include "BundleVst2TestHost.h"
#include "ConditionWaits.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using BundleTest::ChunkDifference;
using BundleTest::Vst2TestHost;

class BundleVst2ChunkMacroTest : public BundleTest::InstalledBundle
{
protected:
    static std::map<std::string, int32_t> Indexes(Vst2TestHost& host)
    {
        std::map<std::string, int32_t> indexes;
        for (int32_t i = 0; i < host.Effect()->numParams; ++i)
            indexes[host.ParamText(Vst2::kEffGetParamName, i)] = i;
        return indexes;
    }
    static void Set(Vst2TestHost& host, int32_t index, float value)
    {
        host.Effect()->setParameter(host.Effect(), index, value);
    }
};

struct SMacroSession
{
    const char* mName;
    float mMacros[4]; // negative: left where the default mappings put it (Brightness at 0.6923)
    bool mBusy;       // a second thread plays the loading instance while it loads
    bool mValuesBack; // after the load the host gives every parameter the value it kept
};

TEST_F(BundleVst2ChunkMacroTest, AChunkWithMacrosAwayFromZeroSavedLoadedAndSavedAgainIsTheSameBytes)
{
    Steinberg::Vst::IComponent* unused = CreateInstance();
    ASSERT_NE(unused, nullptr) << Log();
    unused->release();
    auto main = mModule->Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    const SMacroSession sessions[] = {
        {"macros where the default mappings put them", {-1.0f, -1.0f, -1.0f, -1.0f}, false, true},
        {"macros in the middle", {0.5f, 0.5f, 0.5f, 0.5f}, false, false},
        {"macros at inexact positions", {0.37f, 0.61f, 0.23f, 0.77f}, false, false},
        {"macros at their ends", {1.0f, 0.0f, 1.0f, 0.0f}, false, false},
        {"macros at inexact positions, loaded while played", {0.37f, 0.61f, 0.23f, 0.77f}, true, false},
        {"macros in the middle, the host's values given back", {0.5f, 0.5f, 0.5f, 0.5f}, false, true},
        {"macros at inexact positions, the host's values given back", {0.37f, 0.61f, 0.23f, 0.77f}, false, true},
        {"macros at inexact positions, the host's values given back while played",
         {0.37f, 0.61f, 0.23f, 0.77f}, true, true},
    };
    std::mt19937 random(2174);
    for (const SMacroSession& session : sessions)
    {
        SCOPED_TRACE(session.mName);
        Vst2TestHost editing(main);
        ASSERT_NE(editing.Effect(), nullptr) << Log();
        editing.Start();
        const std::map<std::string, int32_t> index = Indexes(editing);
        // Each edit, then the blocks that follow it.
        const auto edit = [&](int32_t parameter, float to, int frames) {
            Set(editing, parameter, to);
            editing.PlayFrames(frames);
        };
        ASSERT_EQ(index.count("Cutoff"), 1u);
        // The macros under the names of their default mappings.
        const char* macros[] = {"Brightness", "Timbre", "Time", "Movement"};
        for (int macro = 0; macro < 4; ++macro)
        {
            const std::string name = macros[macro];
            ASSERT_EQ(index.count(name), 1u) << name;
            if (session.mMacros[macro] >= 0.0f)
                edit(index.at(name), session.mMacros[macro], 2048);
        }
        // The targets the macros drive, edited by the host at random values, blocks between.
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        for (const char* target : {"Resonance", "Detune", "Sustain", "Attack", "Decay", "Release", "Volume"})
        {
            edit(index.at(target), value(random), Vst2TestHost::kBlockSize);
        }
        // The session's edit: Cutoff 0.8 then 0.3.
        edit(index.at("Cutoff"), 0.8f, 2048);
        edit(index.at("Cutoff"), 0.3f, 4096);
        const std::string saved = editing.Chunk();
        ASSERT_FALSE(saved.empty());

        // What the host itself keeps of the values: the last it set or was told.
        std::vector<float> hostValues;
        for (int32_t i = 0; i < editing.Effect()->numParams; ++i)
            hostValues.push_back(editing.Effect()->getParameter(editing.Effect(), i));

        Vst2TestHost loading(main);
        ASSERT_NE(loading.Effect(), nullptr) << Log();
        loading.Start();
        std::atomic<bool> playing{session.mBusy};
        std::thread audio([&] {
            while (playing.load())
                loading.Play();
        });
        EXPECT_EQ(loading.Load(saved), 1);
        if (session.mValuesBack)
            for (int32_t i = 0; i < loading.Effect()->numParams; ++i)
                Set(loading, i, hostValues[static_cast<size_t>(i)]);
        playing = false;
        audio.join();
        loading.PlayFrames(4096);
        const std::string once = loading.Chunk();
        EXPECT_EQ(loading.Load(once), 1);
        if (session.mValuesBack)
            for (int32_t i = 0; i < loading.Effect()->numParams; ++i)
                Set(loading, i, hostValues[static_cast<size_t>(i)]);
        loading.PlayFrames(4096);
        const std::string twice = loading.Chunk();
        EXPECT_EQ(ChunkDifference(saved, once), "") << "the first load changed the state";
        EXPECT_EQ(ChunkDifference(once, twice), "") << "the second load changed the state";
        // The host reads back what it set.
        EXPECT_FLOAT_EQ(loading.Effect()->getParameter(loading.Effect(), index.at("Cutoff")), 0.3f);
    }
}
// A value as a session file keeps it: printed with 6 significant digits, read back.
float SixDigits(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return std::strtof(text, nullptr);
}

enum class EGiver
{
    kHostThread,       // the thread that loads and saves
    kAutomationThread, // another thread of the host's
    kAudioThread,      // the thread that plays the blocks, between two of them
};

struct SReload
{
    const char* mName;
    bool mSixDigits; // the host gives back each value's 6-digit print, else the value itself
    EGiver mGiver;
};

// A VST2 DAW's reload: the chunk, then every parameter from the session file, then a save. The
// save is the loaded chunk's bytes in every round, while another thread plays blocks.
TEST_F(BundleVst2ChunkMacroTest, AChunkThenEveryParameterFromTheSessionFileSavesTheSameBytesEveryTime)
{
    Steinberg::Vst::IComponent* unused = CreateInstance();
    ASSERT_NE(unused, nullptr) << Log();
    unused->release();
    auto main = mModule->Find<BundleTest::Vst2MainProc>("VSTPluginMain");

    // The session: the macros at inexact positions, the targets they drive and others edited.
    Vst2TestHost editing(main);
    ASSERT_NE(editing.Effect(), nullptr) << Log();
    editing.Start();
    const std::map<std::string, int32_t> index = Indexes(editing);
    std::mt19937 random(2371);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (const char* name : {"Brightness", "Timbre", "Time", "Movement", "Resonance", "Detune", "Sustain", "Attack",
                             "Decay", "Release", "Volume", "Cutoff"})
    {
        ASSERT_EQ(index.count(name), 1u) << name;
        Set(editing, index.at(name), value(random));
        editing.PlayFrames(1024);
    }
    // A value whose print reads back furthest from it (5.03e-6 relative): "0.0100001".
    constexpr float kFarthestPrint = 0.0100000501f;
    Set(editing, index.at("Cutoff"), kFarthestPrint);
    editing.PlayFrames(4096);
    const std::string saved = editing.Chunk();
    ASSERT_FALSE(saved.empty());
    std::vector<float> session;
    for (int32_t i = 0; i < editing.Effect()->numParams; ++i)
        session.push_back(editing.Effect()->getParameter(editing.Effect(), i));
    ASSERT_EQ(session[static_cast<size_t>(index.at("Cutoff"))], kFarthestPrint);

    const SReload reloads[] = {
        {"the values themselves", false, EGiver::kHostThread},
        {"the values' 6-digit prints", true, EGiver::kHostThread},
        {"the values' 6-digit prints from another thread", true, EGiver::kAutomationThread},
        {"the values' 6-digit prints from the audio thread", true, EGiver::kAudioThread},
    };
    for (const SReload& reload : reloads)
    {
        SCOPED_TRACE(reload.mName);
        std::vector<float> given = session;
        if (reload.mSixDigits)
            for (float& kept : given)
                kept = SixDigits(kept);
        for (int round = 0; round < 50; ++round)
        {
            SCOPED_TRACE("round " + std::to_string(round));
            Vst2TestHost loading(main);
            ASSERT_NE(loading.Effect(), nullptr) << Log();
            loading.Start();
            const auto giveBack = [&] {
                for (int32_t i = 0; i < loading.Effect()->numParams; ++i)
                    Set(loading, i, given[static_cast<size_t>(i)]);
            };
            std::atomic<bool> playing{true};
            std::atomic<bool> toGive{false};
            std::atomic<int> blocks{0};
            std::thread audio([&] {
                while (playing.load())
                {
                    loading.Play();
                    if (toGive.exchange(false))
                        giveBack();
                    ++blocks;
                }
            });
            const intptr_t loaded = loading.Load(saved);
            if (reload.mGiver == EGiver::kAutomationThread)
                std::thread(giveBack).join();
            else if (reload.mGiver == EGiver::kHostThread)
                giveBack();
            else
                toGive = true;
            // Saved once the values are given and a few blocks have played after them.
            const auto played = [&](int count) {
                const int from = blocks.load();
                return TestWaits::PollUntil([&] { return !toGive.load() && blocks.load() >= from + count; });
            };
            const bool gaveBack = played(4);
            const std::string resaved = loading.Chunk();
            played(16);
            const std::string later = loading.Chunk();
            playing = false;
            audio.join();
            ASSERT_EQ(loaded, 1);
            ASSERT_TRUE(gaveBack);
            const std::string difference = ChunkDifference(saved, resaved);
            EXPECT_EQ(difference, "");
            EXPECT_EQ(ChunkDifference(saved, later), "") << "after more blocks";
            if (!difference.empty())
                break;
        }
    }

    // A value just beyond a print's rounding is the host's edit: played, saved and restored.
    const int32_t cutoff = index.at("Cutoff");
    const float edit = session[static_cast<size_t>(cutoff)] * (1.0f + 2e-5f);
    Vst2TestHost edited(main);
    ASSERT_NE(edited.Effect(), nullptr) << Log();
    edited.Start();
    ASSERT_EQ(edited.Load(saved), 1);
    Set(edited, cutoff, edit);
    edited.PlayFrames(1024);
    EXPECT_EQ(edited.Effect()->getParameter(edited.Effect(), cutoff), edit);
    Vst2TestHost restored(main);
    ASSERT_NE(restored.Effect(), nullptr) << Log();
    ASSERT_EQ(restored.Load(edited.Chunk()), 1);
    EXPECT_EQ(restored.Effect()->getParameter(restored.Effect(), cutoff), edit);
}
} // namespace

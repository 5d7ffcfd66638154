// The VST2 host's parameter calls made from its other threads (audio, automation), with the
// editor closed, so that no message loop turns: the host reads back what it set, its save holds
// it, the processor plays it from the next block, and a state saved, loaded and saved again is
// the same bytes while another thread sets values or plays blocks.
#include "BundleInstance.h"
#include "BundleVst2TestHost.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using BundleTest::ChunkDifference;
using BundleTest::Vst2TestHost;

float Rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

class BundleVst2HostThreadTest : public BundleTest::InstalledBundle
{
protected:
    void SetUp() override
    {
        BundleTest::InstalledBundle::SetUp();
        // Loads the module; its VST3 instance is not needed.
        Steinberg::Vst::IComponent* unused = CreateInstance();
        ASSERT_NE(unused, nullptr) << Log();
        unused->release();
        mMain = mModule->Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    }

    std::unique_ptr<Vst2TestHost> Open()
    {
        auto host = std::make_unique<Vst2TestHost>(mMain);
        EXPECT_NE(host->Effect(), nullptr) << Log();
        if (host->Effect() == nullptr)
            return nullptr;
        host->Start();
        return host;
    }

    static std::map<std::string, int32_t> Indexes(Vst2TestHost& host)
    {
        std::map<std::string, int32_t> indexes;
        for (int32_t i = 0; i < host.Effect()->numParams; ++i)
            indexes[host.ParamText(Vst2::kEffGetParamName, i)] = i;
        return indexes;
    }

    // The call a host's audio or automation thread makes.
    static void SetFromAnotherThread(Vst2TestHost& host, int32_t index, float value)
    {
        std::thread([&host, index, value] { host.Effect()->setParameter(host.Effect(), index, value); }).join();
    }

    BundleTest::Vst2MainProc mMain = nullptr;
};

struct SThreadValue
{
    const char* mName;
    float mValue;
};

TEST_F(BundleVst2HostThreadTest, AValueSetFromAnotherThreadIsReadBackAndSavedWithTheEditorClosed)
{
    const SThreadValue rows[] = {
        {"Cutoff", 0.3f},     // a target of the default macro mappings
        {"Brightness", 0.37f}, // a macro, which moves its targets
        {"Resonance", 0.61f},
        {"Volume", 0.25f},
        {"Attack", 0.05f},
    };
    for (const SThreadValue& row : rows)
    {
        SCOPED_TRACE(row.mName);
        std::unique_ptr<Vst2TestHost> host = Open();
        ASSERT_TRUE(host);
        const std::map<std::string, int32_t> index = Indexes(*host);
        ASSERT_EQ(index.count(row.mName), 1u);
        const int32_t parameter = index.at(row.mName);
        SetFromAnotherThread(*host, parameter, row.mValue);
        host->PlayFrames(1024);

        EXPECT_FLOAT_EQ(host->Effect()->getParameter(host->Effect(), parameter), row.mValue);
        const std::string saved = host->Chunk();
        ASSERT_FALSE(saved.empty());
        // Read back on the host's own thread once more, after the save applied it.
        EXPECT_NEAR(host->Effect()->getParameter(host->Effect(), parameter), row.mValue, 1e-6);

        // What the save holds is what a new instance restores.
        std::unique_ptr<Vst2TestHost> restored = Open();
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->Load(saved), 1);
        EXPECT_NEAR(restored->Effect()->getParameter(restored->Effect(), parameter), row.mValue, 1e-6);
        EXPECT_EQ(ChunkDifference(saved, restored->Chunk()), "");
    }
}

TEST_F(BundleVst2HostThreadTest, AValueSetFromAnotherThreadIsPlayedFromTheNextBlock)
{
    std::unique_ptr<Vst2TestHost> host = Open();
    ASSERT_TRUE(host);
    const int32_t volume = Indexes(*host).at("Volume");
    ASSERT_EQ(host->Send({{0x90, 57, 100, 0}}), 1);
    host->PlayFrames(8192);
    const float sounding = Rms(host->PlayFrames(4096));
    ASSERT_GT(sounding, 1e-3f);

    // The audio thread plays, sets it between two blocks and reads it back.
    std::atomic<bool> done{false};
    float readBack = -1.0f;
    std::vector<float> after;
    std::thread audio([&] {
        host->Play();
        host->Effect()->setParameter(host->Effect(), volume, 0.0f);
        readBack = host->Effect()->getParameter(host->Effect(), volume);
        host->Play();
        after = host->PlayFrames(4096);
        done = true;
    });
    audio.join();
    ASSERT_TRUE(done.load());
    EXPECT_EQ(readBack, 0.0f);
    EXPECT_LT(Rms(after), sounding * 0.01f) << "the volume set from the audio thread was not heard";
    // The host's thread reads it and saves it.
    EXPECT_EQ(host->Effect()->getParameter(host->Effect(), volume), 0.0f);
    std::unique_ptr<Vst2TestHost> restored = Open();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Load(host->Chunk()), 1);
    EXPECT_EQ(restored->Effect()->getParameter(restored->Effect(), volume), 0.0f);
}

enum class EBusy
{
    kNothing,
    kSetting, // the host's automation thread gives every parameter the value it keeps
    kPlaying, // the host's audio thread plays blocks
};

struct SThreadState
{
    const char* mName;
    unsigned mSeed;
    bool mEditsFromAnotherThread;
    EBusy mBusy;
};

TEST_F(BundleVst2HostThreadTest, AStateWithMacrosMappedSavedLoadedAndSavedAgainIsTheSameBytesUnderLoad)
{
    const SThreadState states[] = {
        {"edited on the host's thread", 21701, false, EBusy::kNothing},
        {"edited from another thread", 21702, true, EBusy::kNothing},
        {"edited from another thread, values set meanwhile", 21703, true, EBusy::kSetting},
        {"edited from another thread, blocks played meanwhile", 21704, true, EBusy::kPlaying},
        {"edited on the host's thread, values set meanwhile", 21705, false, EBusy::kSetting},
        {"edited on the host's thread, blocks played meanwhile", 21706, false, EBusy::kPlaying},
    };
    const char* const macros[] = {"Brightness", "Timbre", "Time", "Movement"};
    for (const SThreadState& state : states)
    {
        SCOPED_TRACE(state.mName);
        std::unique_ptr<Vst2TestHost> editing = Open();
        ASSERT_TRUE(editing);
        Vst2::Effect* effect = editing->Effect();
        const std::map<std::string, int32_t> index = Indexes(*editing);
        const auto edit = [&](int32_t parameter, float value) {
            if (state.mEditsFromAnotherThread)
                SetFromAnotherThread(*editing, parameter, value);
            else
                effect->setParameter(effect, parameter, value);
            editing->Play();
        };
        // Twenty values: the four macros away from zero (their default mappings drive their
        // targets), then sixteen parameters at random, then the session's Cutoff edit.
        std::mt19937 random(state.mSeed);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        std::uniform_int_distribution<int32_t> any(0, effect->numParams - 1);
        for (const char* macro : macros)
        {
            ASSERT_EQ(index.count(macro), 1u) << macro;
            edit(index.at(macro), value(random));
        }
        for (int i = 0; i < 16; ++i)
            edit(any(random), value(random));
        edit(index.at("Cutoff"), 0.8f);
        edit(index.at("Cutoff"), 0.3f);
        editing->PlayFrames(4096);
        const std::string saved = editing->Chunk();
        ASSERT_FALSE(saved.empty());
        std::vector<float> kept;
        for (int32_t i = 0; i < effect->numParams; ++i)
            kept.push_back(effect->getParameter(effect, i));

        std::unique_ptr<Vst2TestHost> loading = Open();
        ASSERT_TRUE(loading);
        std::atomic<bool> busy{state.mBusy != EBusy::kNothing};
        std::thread other([&] {
            Vst2::Effect* loaded = loading->Effect();
            while (busy.load())
            {
                if (state.mBusy == EBusy::kPlaying)
                    loading->Play();
                else
                    for (int32_t i = 0; i < loaded->numParams; ++i)
                        loaded->setParameter(loaded, i, kept[static_cast<size_t>(i)]);
            }
        });
        EXPECT_EQ(loading->Load(saved), 1);
        const std::string once = loading->Chunk();
        EXPECT_EQ(loading->Load(once), 1);
        const std::string twice = loading->Chunk();
        busy = false;
        other.join();
        loading->PlayFrames(4096);
        // Both parts of one instance's save hold the same moment, the audio thread busy or not.
        const auto [component, controller] = BundleTest::ChunkParts(once);
        EXPECT_EQ(TestSupport::FirstDifference(component, controller), "") << "the parts of a save differ";
        EXPECT_EQ(ChunkDifference(saved, once), "") << "the first load changed the state";
        EXPECT_EQ(ChunkDifference(once, twice), "") << "the second load changed the state";
        EXPECT_EQ(ChunkDifference(twice, loading->Chunk()), "") << "the blocks after the loads changed the state";
        for (int32_t i = 0; i < effect->numParams; ++i)
            EXPECT_NEAR(loading->Effect()->getParameter(loading->Effect(), i), kept[static_cast<size_t>(i)], 1e-6)
                << loading->ParamText(Vst2::kEffGetParamName, i);
    }
}
} // namespace

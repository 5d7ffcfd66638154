// The VST2 chunk with the editor open, as in a DAW: the host's idle calls run the editor's loop
// between the edits, the saves and the loads; a state saved, loaded and saved again is the same
// bytes.
#include "BundleInstance.h"
#include "BundleVst2TestHost.h"
#include "FirstStartSeed.h"

#include <gmock/gmock.h>

#include <chrono>
#include <vector>
#include <random>
#include <thread>

// Last: Xlib's macros would break the headers above.
#include "HostWindowFakes.h"

namespace
{
using BundleTest::ChunkDifference;
using BundleTest::Vst2TestHost;

class BundleVst2ChunkEditorTest : public BundleTest::InstalledBundle
{
protected:
    void SetUp() override
    {
        BundleTest::InstalledBundle::SetUp();
        DemoHost::SeedNoFirstStartTour(DemoHost::ProductDataFolderIn(mDir.File("xdg")));
    }

    // Idle calls every 10 ms for a while, as a DAW makes them.
    static void Idle(Vst2TestHost& host, int calls)
    {
        for (int call = 0; call < calls; ++call)
        {
            host.Dispatch(Vst2::kEffEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

TEST_F(BundleVst2ChunkEditorTest, AChunkSavedLoadedAndSavedAgainWithTheEditorOpenIsTheSameBytesNeedsDisplay)
{
    Steinberg::Vst::IComponent* unused = CreateInstance();
    ASSERT_NE(unused, nullptr) << Log();
    unused->release();
    auto main = mModule->Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    std::mt19937 random(2170);
    for (int state = 0; state < 4; ++state)
    {
        SCOPED_TRACE("state " + std::to_string(state));
        Vst2TestHost editing(main);
        Vst2TestHost loading(main);
        ASSERT_NE(editing.Effect(), nullptr) << Log();
        ASSERT_NE(loading.Effect(), nullptr) << Log();
        editing.Start();
        loading.Start();
        HostFakes::ParentWindow editingWindow(900, 684);
        HostFakes::ParentWindow loadingWindow(900, 684);
        ASSERT_TRUE(editingWindow.IsOpen());
        ASSERT_EQ(editing.Dispatch(Vst2::kEffEditOpen, 0, 0, editingWindow.Handle()), 1);
        ASSERT_EQ(loading.Dispatch(Vst2::kEffEditOpen, 0, 0, loadingWindow.Handle()), 1);
        Idle(editing, 10);
        Idle(loading, 10);
        Vst2::Effect* effect = editing.Effect();
        std::uniform_int_distribution<int32_t> index(0, effect->numParams - 1);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        for (int edit = 0; edit < 20; ++edit)
        {
            effect->setParameter(effect, index(random), value(random));
            editing.Play();
            Idle(editing, 1);
        }
        // The session's edit: Cutoff 0.8 then 0.3.
        int32_t cutoff = -1;
        for (int32_t i = 0; i < effect->numParams; ++i)
            if (editing.ParamText(Vst2::kEffGetParamName, i) == "Cutoff")
                cutoff = i;
        ASSERT_NE(cutoff, -1);
        effect->setParameter(effect, cutoff, 0.8f);
        Idle(editing, 3);
        effect->setParameter(effect, cutoff, 0.3f);
        editing.Play();
        Idle(editing, 5);
        const std::string saved = editing.Chunk();
        ASSERT_FALSE(saved.empty());

        // What the host itself keeps of the values, given again after the chunk, as hosts do
        // when they reopen a session.
        std::vector<float> hostValues;
        for (int32_t i = 0; i < effect->numParams; ++i)
            hostValues.push_back(effect->getParameter(effect, i));
        EXPECT_EQ(loading.Load(saved), 1);
        if (state % 2 == 1)
            for (int32_t i = 0; i < effect->numParams; ++i)
                loading.Effect()->setParameter(loading.Effect(), i, hostValues[static_cast<size_t>(i)]);
        Idle(loading, 10);
        loading.Play();
        const std::string once = loading.Chunk();
        EXPECT_EQ(loading.Load(once), 1);
        Idle(loading, 10);
        loading.Play();
        const std::string twice = loading.Chunk();
        EXPECT_EQ(ChunkDifference(saved, once), "") << "the first load changed the state";
        EXPECT_EQ(ChunkDifference(once, twice), "") << "the second load changed the state";
        editing.Dispatch(Vst2::kEffEditClose);
        loading.Dispatch(Vst2::kEffEditClose);
    }
}
} // namespace

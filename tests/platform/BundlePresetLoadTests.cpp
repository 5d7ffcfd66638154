// A preset load in an installed bundle while the host plays: what was sounding before the
// load stops, and new notes sound after it.
#include "BundleInstance.h"

#include "../enginelib/KelvoraProcessor/Vst3ProcessDataFakes.h"
#include "../wrapperlib/VST3/StateStreamFakes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int32 kBlock = 512;
// Well beyond the release of the description's default envelope (about 160 ms).
constexpr int kBlocksAfterRelease = 40;

class BundlePresetLoadTest : public BundleTest::InstalledBundle
{
protected:
    void Start(IComponent& component)
    {
        mProcessor = Query<IAudioProcessor>(&component);
        ASSERT_TRUE(mProcessor);
        ProcessSetup setup{kRealtime, kSample32, kBlock, 48000.0};
        ASSERT_EQ(mProcessor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component.setActive(true), kResultOk);
        ASSERT_EQ(mProcessor->setProcessing(true), kResultOk);
    }

    void Stop(IComponent& component)
    {
        mProcessor->setProcessing(false);
        component.setActive(false);
        mProcessor = nullptr;
    }

    // One block, with a held note starting in it when asked; the output's peak.
    float Play(bool noteOn)
    {
        Vst3Fake::ProcessCall call(kBlock);
        if (noteOn)
            call.mEvents.mEvents.push_back(Vst3Fake::EventList::NoteOn(0, 60, 1.0f, 0));
        EXPECT_EQ(mProcessor->process(call.mData), kResultOk);
        float peak = 0.0f;
        for (size_t channel = 0; channel < 2; ++channel)
            for (float sample : call.mOutputs.Channel(0, channel))
                peak = std::max(peak, std::fabs(sample));
        return peak;
    }

    // The peak of the last of count blocks without new notes.
    float PlayOn(int count)
    {
        float last = 0.0f;
        for (int block = 0; block < count; ++block)
            last = Play(false);
        return last;
    }

    IPtr<IAudioProcessor> mProcessor;
};

TEST_F(BundlePresetLoadTest, NotesHeldAcrossAPresetLoadStopAndNewNotesSoundAfterIt)
{
    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();
    IPtr<IEditController> controller = Query<IEditController>(component);
    ASSERT_TRUE(controller);
    StateFakes::MemoryStream saved;
    ASSERT_EQ(component->getState(&saved), kResultOk);
    Start(*component);

    // A held note keeps sounding while nothing changes.
    ASSERT_GT(Play(true), 0.0f);
    ASSERT_GT(PlayOn(kBlocksAfterRelease), 0.01f);

    // The host restores a preset (its saved state) while the note is held.
    StateFakes::MemoryStream restored(saved.Bytes());
    ASSERT_EQ(component->setState(&restored), kResultOk);
    restored.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(controller->setState(&restored), kResultOk);
    EXPECT_EQ(PlayOn(kBlocksAfterRelease), 0.0f);

    // The instrument still plays.
    EXPECT_GT(std::max(Play(true), Play(false)), 0.0f);

    Stop(*component);
    controller = nullptr;
    EXPECT_EQ(component->terminate(), kResultOk);
    component->release();
}
} // namespace

// The samples manager following its parameters: processor-path and sample changes, preset
// loads that bring other machines' and damaged indexes, and the controller's wiring of the
// managers to the missing-sample popup and the preset manager.
#include "SamplesManagerTestSupport.h"

#include "tests/support/PeakMemory.h"

#include <gmock/gmock.h>

#include <climits>

namespace SamplesTest
{
namespace
{
using Status = ISamplesManager::EStatus;
// Built by count, because a string made from the literal "\0" would end at that byte and be empty.
const std::string kZero(1, '\0');

class SamplesManagerReactionsTest : public SamplesFixture
{
protected:
    // The parameters hold plain pointers to the recorders, so these are taken off while the
    // controller is still there, before the base class tears down.
    void TearDown() override
    {
        for (auto& [id, recorder] : mRecorders)
            mController->GetParamInterface(id)->RemoveListener(recorder.get());
        SamplesFixture::TearDown();
    }

    // Puts a recorder on a parameter until TearDown. Each is allocated on its own, so the returned
    // reference and the registered pointer stay valid when the vector grows.
    SourceRecorder& Record(uint32_t id)
    {
        mRecorders.emplace_back(id, std::make_unique<SourceRecorder>());
        mController->GetParamInterface(id)->AddListener(mRecorders.back().second.get());
        return *mRecorders.back().second;
    }

    // Reduces the recorded calls to the source of each change, which tells the manager's own
    // writes from those of the test.
    static std::vector<int32_t> Sources(const SourceRecorder& recorder)
    {
        std::vector<int32_t> sources;
        for (const auto& call : recorder.mCalls)
            sources.push_back(call.second);
        return sources;
    }

    // Each recorder with the id of its parameter, which TearDown needs to find where it was added.
    std::vector<std::pair<uint32_t, std::unique_ptr<SourceRecorder>>> mRecorders;
};

// The relative path names the file the sample already has. The manager therefore completes the
// path only and leaves the reference alone.
TEST_F(SamplesManagerReactionsTest, ARelativeProcessorPathToTheSampleIsMadeAbsoluteAsFromTheProcessor)
{
    MakeManager("ReactRelative");
    ASSERT_EQ(mManager->SetSample(Kick(), mSample0, true), Status::kSampleOk);
    const std::string reference = Bytes(mSample0);
    SourceRecorder& path = Record(mPath0);
    Set(mPath0, "Drums/kick.wav");
    EXPECT_EQ(Bytes(mPath0), Kick() + kZero);
    EXPECT_EQ(Bytes(mSample0), reference);
    // One call for the host's change and one for the manager's rewrite. The rewrite happens inside
    // the first notification, so which of them the recorder hears first depends on the order of
    // the listeners.
    EXPECT_THAT(Sources(path), ::testing::UnorderedElementsAre(WrapperLib::kSourceHost, WrapperLib::kSourceProcessor));
    EXPECT_TRUE(mListener.mHeard.empty());
}

// Here the path names a file other than the current sample, so the change runs the other way: the
// reference is made to follow the processor path.
TEST_F(SamplesManagerReactionsTest, AProcessorPathToAnotherFileBecomesTheSample)
{
    MakeManager("ReactOther");
    ASSERT_EQ(mManager->SetSample(Kick(), mSample0, true), Status::kSampleOk);
    Set(mPath0, "kick.aiff");
    EXPECT_EQ(Reference(mSample0).mName, "kick.aiff");
    EXPECT_EQ(Reference(mSample0).mNodeIndex, 0);
    EXPECT_EQ(Bytes(mPath0), mSamples + "/kick.aiff" + kZero);
    // An absolute one is kept as it came.
    const std::string upper = mSamples + "/Drums/Kick.WAV";
    Set(mPath0, upper);
    EXPECT_EQ(Reference(mSample0).mName, "Drums/Kick.WAV");
    // No closing zero byte: the manager did not write this value again, whereas the relative one
    // above was replaced.
    EXPECT_EQ(Bytes(mPath0), upper);
}

// The recorder changes the processor path from inside the manager's write of the sample. Taken as
// a change from outside, it would turn the reference that is just being written into kick.aiff.
TEST_F(SamplesManagerReactionsTest, ANotificationDuringTheManagersWriteIsIgnored)
{
    MakeManager("ReactDuringWrite");
    SourceRecorder& sample = Record(mSample0);
    bool once = false;
    sample.mReact = [&](uint32_t) {
        // Lets the reaction happen only once, however often the sample is written.
        if (!std::exchange(once, true))
            Set(mPath0, "kick.aiff");
    };
    // With false the manager leaves the processor path alone, so the value found afterwards is the
    // one set by the reaction.
    ASSERT_EQ(mManager->SetSample(Kick(), mSample0, false), Status::kSampleOk);
    EXPECT_EQ(Bytes(mPath0), "kick.aiff");
    EXPECT_EQ(Reference(mSample0).mName, "Drums/kick.wav");
}

// The listener calls back into the manager while the first change is still being handled. Neither
// the rest of that change nor the ability to follow later ones may be lost.
TEST_F(SamplesManagerReactionsTest, AListenerThatSetsTheOtherSampleGetsBothHandled)
{
    MakeManager("ReactNested");
    const std::string aiff = mSamples + "/kick.aiff";
    mListener.mReact = [&](uint32_t id) {
        if (id == mSample0)
            mManager->SetSample(aiff, mSample1, true);
    };
    Set(mSample0, AudioSample("Drums/kick.wav", 0, 0).SaveToString());
    // Only the first sample is heard: the second one was written by the manager itself.
    EXPECT_THAT(mListener.mHeard, ::testing::ElementsAre(SHeard{mSample0, Status::kSampleOk, Kick()}));
    EXPECT_EQ(Bytes(mPath0), Kick());
    EXPECT_EQ(Reference(mSample1).mName, "kick.aiff");
    // This path came through SetSample and has the zero byte; the one above was resolved from a
    // reference and has none.
    EXPECT_EQ(Bytes(mPath1), aiff + kZero);
    // The reaction over, the manager follows changes again.
    mListener.mReact = nullptr;
    Set(mPath1, "Drums/kick.wav");
    EXPECT_EQ(Reference(mSample1).mName, "Drums/kick.wav");
}

// Root folders from elsewhere mean nothing on this disk. Node 0 of index 0 is replaced by the
// local samples folder, and the relative reference then finds the file again.
TEST_F(SamplesManagerReactionsTest, APresetFromAnotherMachineGetsThisSamplesFolder)
{
    MakeManager("PresetOtherMachine");
    Set(mSample0, AudioSample("Drums/kick.wav", 0, 0).SaveToString(), WrapperLib::kSourcePresetLoad);
    Set(mPath0, "/Other/Drums/kick.wav", WrapperLib::kSourcePresetLoad);
    SourceRecorder& path = Record(mPath0);
    // Forgets what the two changes above caused, so that only the load of the index is judged.
    mListener.mHeard.clear();
    LoadPreset(StoredIndexer(0, -1, {{"/Other", -1}}));
    EXPECT_STREQ(mManager->GetIndexers()[0]->mNodes[0].mName, mSamples.c_str());
    EXPECT_THAT(mListener.mHeard, ::testing::ElementsAre(SHeard{mSample0, Status::kSampleOk, Kick()},
                                                         SHeard{mSample1, Status::kSampleEmpty, ""}));
    EXPECT_EQ(Bytes(mPath0), Kick());
    // The manager's corrections keep the preset load as their source and do not appear as changes
    // made by the host or the processor.
    EXPECT_THAT(Sources(path), ::testing::Each(WrapperLib::kSourcePresetLoad));
}

TEST_F(SamplesManagerReactionsTest, AStoredProcessorPathWithOrWithoutItsZeroByteLoadsAsTheResolvedCharacters)
{
    MakeManager("PresetZero");
    SourceRecorder& path = Record(mPath0);
    SourceRecorder& index = Record(mIndexer0);
    // Both forms must end in the same value, the resolved characters without the zero byte.
    for (const std::string& stored : {Kick(), Kick() + kZero})
    {
        SCOPED_TRACE(stored.size());
        Set(mSample0, AudioSample("Drums/kick.wav", 0, 0).SaveToString(), WrapperLib::kSourcePresetLoad);
        Set(mPath0, stored, WrapperLib::kSourcePresetLoad);
        path.mCalls.clear();
        mListener.mHeard.clear();
        LoadPreset(StoredIndexer(0, -1, {{mSamples, -1}}));
        EXPECT_EQ(Bytes(mPath0), Kick());
        EXPECT_THAT(mListener.mHeard, ::testing::Contains(SHeard{mSample0, Status::kSampleOk, Kick()}));
        EXPECT_THAT(Sources(path), ::testing::Each(WrapperLib::kSourcePresetLoad));
        // What the parameters hold already is not written again.
        path.mCalls.clear();
        index.mCalls.clear();
        // Tells the listeners of a preset change although nothing changed; writing equal values
        // again would notify everybody for nothing.
        for (JuceKelvoraLib::IPresetManager::IListener* listener : mController->GetPresetManager()->GetListeners())
            listener->OnEditedPresetChanged();
        EXPECT_TRUE(path.mCalls.empty());
        EXPECT_TRUE(index.mCalls.empty());
    }
}

TEST_F(SamplesManagerReactionsTest, DamagedStoredIndexesLoadEmptyWithOneLineEach)
{
    MakeManager("PresetDamaged");
    // Builds a sound value for index 1 with three nodes, lets change spoil one field and returns
    // the bytes, so each value has a single fault.
    auto stored = [&](auto change) {
        FilePathIndexer index(1, -1, 3);
        for (auto& node : index.mNodes)
            std::snprintf(node.mName, sizeof(node.mName), "%s", "/n");
        index.mPathsCount = 3;
        change(index);
        return index.SaveToString();
    };
    // In turn: far more slots claimed than stored, more paths in use than nodes, the id of another
    // index, an index that is its own parent, and a negative size.
    const std::string values[] = {
        stored([](FilePathIndexer& index) { index.mMaxPathsCount = INT32_MAX; }),
        stored([](FilePathIndexer& index) { index.mPathsCount = 40; }),
        stored([](FilePathIndexer& index) { index.mId = 7; }),
        stored([](FilePathIndexer& index) { index.mParentId = 1; }),
        stored([](FilePathIndexer& index) { index.mMaxPathsCount = -5; }),
    };
    const std::string stored0 = StoredIndexer(0, -1, {{mSamples, -1}});
    std::size_t expected = 0;
    for (const std::string& value : values)
    {
        LoadPreset(stored0, value);
        // The log keeps the earlier lines, so each load must raise the number by exactly one.
        EXPECT_EQ(Logged("[SamplesManager] damaged indexer value in Indexer1").size(), ++expected);
        const FilePathIndexer& index = *mManager->GetIndexers()[1];
        EXPECT_EQ(index.mPathsCount, 0);
        EXPECT_EQ(index.mId, 1);
        // The index is back at its own sixteen places, whatever size the value claimed.
        EXPECT_EQ(index.mNodes.size(), 16u);
    }
    // A value of no bytes is the default: nothing to report.
    Set(mIndexer1, std::string(), WrapperLib::kSourcePresetLoad);
    LoadPreset(stored0);
    EXPECT_EQ(Logged("[SamplesManager] damaged indexer value").size(), expected);
    EXPECT_TRUE(Logged("[SamplesManager] edited preset change").empty());

    // The claimed 2^31-1 slots size nothing.
    const CoreTest::SChildRun run = CoreTest::RunInChild([&] {
        // The first value is the one claiming INT32_MAX slots. The result becomes the exit code, 0
        // if the index kept its sixteen nodes.
        LoadPreset(stored0, values[0]);
        return mManager->GetIndexers()[1]->mNodes.size() == 16u ? 0 : 1;
    });
    EXPECT_TRUE(run.mExited);
    EXPECT_EQ(run.mCode, 0);
    // At a single byte per claimed slot the allocation would already be about 2 GiB, twice this
    // bound.
    EXPECT_LT(run.mPeakBytes, size_t{1} << 30);
}

// The popup records '+' when a manager is registered and '-' when it is taken out, which shows the
// order of the replacement: first in, first out, second in.
TEST_F(SamplesManagerReactionsTest, ASecondElementReplacesTheManagerThroughThePopup)
{
    RecordingPopup popup;
    mController->mPopup = &popup;
    Install("WiringSecond", std::string("<rootnode>") + Element() + Element() + "</rootnode>");
    mController->CreateAndAddAllParamActions(0, "");
    ISamplesManager* kept = mController->GetSlots()[0].mActions.mSamplesManager.get();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(popup.mCalls.size(), 3u);
    EXPECT_EQ(popup.mCalls[0].first, '+');
    // The first manager is gone by now; its address is only compared and never used.
    EXPECT_EQ(popup.mCalls[1], std::make_pair('-', popup.mCalls[0].second));
    EXPECT_EQ(popup.mCalls[2], std::make_pair('+', kept));
    EXPECT_EQ(mController->GetPresetManager()->GetListeners().size(), 1u);

    // The editor's build registers every manager, then each tells its listeners.
    kept->AddListener(&mListener);
    popup.mCalls.clear();
    mController->RegisterSamplesManagers();
    EXPECT_EQ(popup.mCalls, (std::vector<std::pair<char, ISamplesManager*>>{{'+', kept}}));
    // No sample has been set, so both references are reported as empty.
    EXPECT_THAT(mListener.mHeard, ::testing::ElementsAre(SHeard{mSample0, Status::kSampleEmpty, ""},
                                                         SHeard{mSample1, Status::kSampleEmpty, ""}));
    kept->RemoveListener(&mListener);
    // The popup is local to this test and the controller outlives it, so the pointer must not stay
    // behind.
    mController->mPopup = nullptr;
}

// Tells, when it goes, how many listeners it still held.
class WatchedPresetManager : public JuceKelvoraLib::IPresetManager
{
public:
    // The count goes into a variable of the test, since the object itself no longer exists when it
    // is read.
    explicit WatchedPresetManager(std::size_t& left) : mLeft(left) {}
    // The base class is still whole while this body runs, so its listeners can be counted here.
    ~WatchedPresetManager() override { mLeft = GetListeners().size(); }
    std::size_t& mLeft;
};

TEST_F(SamplesManagerReactionsTest, AtTerminateNoManagerIsLeftInThePresetManagersSet)
{
    // A number the count would not reach: only the destructor can turn it into 0, so the check
    // also proves that the preset manager was destroyed.
    std::size_t left = 99;
    // Put in before the actions are created, so that the samples manager joins this one.
    mController->SetPresetManager(std::make_unique<WatchedPresetManager>(left));
    Install("WiringTerminate", std::string("<rootnode>") + Element() + "</rootnode>");
    mController->CreateAndAddAllParamActions(0, "");
    ASSERT_NE(mController->GetSlots()[0].mActions.mSamplesManager, nullptr);
    ASSERT_EQ(mController->GetPresetManager()->GetListeners().size(), 1u);
    // The samples managers must go before the preset manager; otherwise they would still be
    // counted, and would later leave a set that no longer exists.
    mController->terminate();
    EXPECT_EQ(left, 0u);
}

} // namespace
} // namespace SamplesTest

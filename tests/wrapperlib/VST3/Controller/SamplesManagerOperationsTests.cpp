// The samples manager's operations against the samples folder in node 0 of index 0: a file
// turned into a reference and written, references resolved and checked, nodes added and
// freed, and the path normalisation they use.
#include "SamplesManagerTestSupport.h"

#include "wrapperlib/src/actions/SamplePaths.h"

#include <gmock/gmock.h>

namespace SamplesTest
{
namespace
{
namespace fs = std::filesystem;
using Status = ISamplesManager::EStatus;

class SamplesManagerOperationsTest : public SamplesFixture
{
protected:
    // Checks the whole reference held by a sample parameter. With a node of 0 or more the name is
    // relative to that node; with node -1 it is a complete path.
    void ExpectReference(uint32_t id, const std::string& name, int32_t indexer, int32_t node)
    {
        const AudioSample reference = Reference(id);
        EXPECT_EQ(reference.mName, name);
        EXPECT_EQ(reference.mIndexerId, indexer);
        EXPECT_EQ(reference.mNodeIndex, node);
    }

    // Gives the status alone and drops the path, for checks that only care whether and why a
    // reference resolves.
    int Resolve(const AudioSample& sample)
    {
        std::string path;
        return mManager->ResolveSamplePath(sample, path);
    }
};

// Needs no fixture, as only strings are involved. Read from the end, each ".." cancels the next
// name met: in "a/../../b" two are pending after b, a uses up one and the other stays, giving
// "../b". At a root the surplus is dropped, so "/../a" is "/a". A relative path that cancels out
// becomes ".", and only the empty path stays empty.
TEST(SamplePathsTest, NormalisationWalksTheComponentsFromTheLast)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {".", "."},
        {"a/./b", "a/b"},
        {"a/b/../c", "a/c"},
        {"../a", "../a"},
        {"../../a/..", "../.."},
        {"a/../../b", "../b"},
        {"/a/b/../../c/", "/c"},
        {"/../a", "/a"},
        {"//a//b", "/a/b"},
        {"a/..", "."},
        {"/", "/"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(WrapperLib::SamplePaths::NormalizePath(path), expected) << path;
}

// One SetSample updates three values: the reference, the processor path and the stored index it
// refers to.
TEST_F(SamplesManagerOperationsTest, AFileBelowTheSamplesFolderIsStoredRelativeToIt)
{
    MakeManager("OpsSetSample");
    // The last argument asks for the processor path to be written too. With false, as in the depth
    // test below, only the reference is of interest.
    EXPECT_EQ(mManager->SetSample(Kick(), mSample0, true), Status::kSampleOk);
    ExpectReference(mSample0, "Drums/kick.wav", 0, 0);
    EXPECT_EQ(Bytes(mPath0), Kick() + std::string(1, '\0'));
    const FilePathIndexer stored = StoredIndex(mIndexer0);
    EXPECT_EQ(stored.mId, 0);
    EXPECT_EQ(stored.mPathsCount, 1);
    EXPECT_STREQ(stored.mNodes[0].mName, mSamples.c_str());
    // The manager's own writes reach no listener.
    EXPECT_TRUE(mListener.mHeard.empty());

    // Outside every index: the path as passed, node -1.
    Place("elsewhere/x.wav", "RIFF");
    // The "./" would vanish in a normalised path, so finding it again in the reference shows that
    // the text was kept untouched.
    const std::string outside = mDir.File("elsewhere/./x.wav");
    EXPECT_EQ(mManager->SetSample(outside, mSample1, true), Status::kSampleOk);
    ExpectReference(mSample1, outside, 0, -1);
}

TEST_F(SamplesManagerOperationsTest, TheDeepestIndexHoldingTheFileWinsAndTheEarlierAtEqualDepth)
{
    MakeManager("OpsDepth");
    // Index 1 is a child of index 0: its node "Drums" lies below node 0.
    LoadPreset(StoredIndexer(0, -1, {{mSamples, -1}}), StoredIndexer(1, 0, {{"Drums", 0}}));
    // Both indexes hold the file: node 0 of index 0 would give "Drums/kick.wav", node 0 of index 1
    // gives "kick.wav". The second lies one parent link deeper and is taken.
    EXPECT_EQ(mManager->SetSample(Kick(), mSample0, false), Status::kSampleOk);
    ExpectReference(mSample0, "kick.wav", 1, 0);
    EXPECT_EQ(StoredIndex(mIndexer1).mParentId, 0);

    // Two roots at the same depth: the earlier index.
    LoadPreset(StoredIndexer(0, -1, {{mSamples, -1}}), StoredIndexer(1, -1, {{mSamples + "/Drums", -1}}));
    EXPECT_EQ(mManager->SetSample(Kick(), mSample0, false), Status::kSampleOk);
    // Depth counts parent links, not characters: the folder of index 1 is the longer match here,
    // yet as a root it is no deeper than index 0.
    ExpectReference(mSample0, "Drums/kick.wav", 0, 0);
}

// "Inst" is a prefix of "Inst2/x.wav" as text but not as a folder. Matched by characters alone,
// the file would be stored as "2/x.wav" below the wrong node.
TEST_F(SamplesManagerOperationsTest, AFolderPrefixEndsAtASeparator)
{
    MakeManager("OpsPrefix");
    Place("Inst/a.wav", "RIFF");
    Place("Inst2/x.wav", "RIFF");
    int32_t node = -1;
    // The last argument is the parent position, -1 for a root; the position of the new node comes
    // back in node.
    ASSERT_TRUE(mManager->AddPath(0, mDir.File("Inst"), node, -1));
    const std::string path = mDir.File("Inst2/x.wav");
    EXPECT_EQ(mManager->SetSample(path, mSample0, true), Status::kSampleOk);
    ExpectReference(mSample0, path, 0, -1);
    std::string resolved;
    // With node -1 there is no folder to put in front, so the reference resolves to its own name.
    EXPECT_EQ(mManager->ResolveSamplePath(Reference(mSample0), resolved), Status::kSampleOk);
    EXPECT_EQ(resolved, path);
}

// The longest path a processor parameter takes is 259 characters; 260 is refused. Both ways of
// writing it, SetSample and SetProcessorPath, keep the same limit.
TEST_F(SamplesManagerOperationsTest, AnEmptyOrTooLongPathClearsTheProcessorPathAndTheReferenceFollows)
{
    MakeManager("OpsLimits");
    // A path of that many characters below the samples folder.
    const auto below = [&](size_t length) {
        std::string path = mSamples + "/";
        // Fills up with letters so that folder, slash, letters and the four characters of ".wav"
        // add up to length. The sum is unsigned, so the samples folder must be short enough to
        // leave room.
        return path + std::string(length - path.size() - 4, 'a') + ".wav";
    };
    for (const size_t length : {size_t{256}, size_t{259}})
    {
        const std::string path = below(length);
        // No file of that name is ever created: SetSample goes by the path alone and does not look
        // at the disk.
        EXPECT_EQ(mManager->SetSample(path, mSample0, true), Status::kSampleOk) << length;
        EXPECT_EQ(Reference(mSample0).mName, path.substr(mSamples.size() + 1)) << length;
        EXPECT_EQ(Bytes(mPath0), path + std::string(1, '\0')) << length;
        EXPECT_EQ(mManager->SetProcessorPath(path, mPath1), Status::kSampleOk) << length;
        EXPECT_EQ(Bytes(mPath1), path + std::string(1, '\0')) << length;
    }

    // Too long for a processor: the reference still follows, the processor plays nothing.
    ASSERT_EQ(mManager->SetSample(Kick(), mSample0, true), Status::kSampleOk);
    // One character over the limit. The valid sample set just before gives the parameter a value
    // whose disappearance can be seen.
    const std::string tooLong = below(260);
    EXPECT_EQ(mManager->SetSample(tooLong, mSample0, true), Status::kSamplePathTooLong);
    EXPECT_EQ(Reference(mSample0).mName, tooLong.substr(mSamples.size() + 1));
    EXPECT_EQ(Bytes(mPath0), "") << "not the previous sample's path";
    EXPECT_EQ(mManager->SetProcessorPath(tooLong, mPath1), Status::kSamplePathTooLong);
    EXPECT_EQ(Bytes(mPath1), "");

    // Set once more, so that the empty path also has a value to clear.
    ASSERT_EQ(mManager->SetSample(Kick(), mSample0, true), Status::kSampleOk);
    EXPECT_EQ(mManager->SetSample("", mSample0, true), Status::kSampleEmpty);
    EXPECT_EQ(Reference(mSample0).mName, "");
    EXPECT_EQ(Bytes(mPath0), "") << "an empty value, no zero byte";
    // Unlike SetSample, this call takes an empty path as a valid one and stores just the closing
    // zero byte.
    EXPECT_EQ(mManager->SetProcessorPath("", mPath1), Status::kSampleOk);
    EXPECT_EQ(Bytes(mPath1), std::string(1, '\0'));
    // The id of a processor path is not that of a sample, so there is no reference to write.
    EXPECT_EQ(mManager->SetSample(Kick(), mPath0, true), Status::kSampleInternalError);
}

// ApplySample starts from a reference where SetSample starts from a file. The processor value it
// writes has no closing zero byte, so the two results differ by that byte for the same file.
TEST_F(SamplesManagerOperationsTest, AResolvedReferenceGivesTheProcessorItsCharactersAloneAndAFailureAnEmptyValue)
{
    MakeManager("OpsApply");
    std::string path;
    EXPECT_EQ(mManager->ApplySample(AudioSample("Drums/kick.wav", 0, 0), mSample0, true, path), Status::kSampleOk);
    EXPECT_EQ(Bytes(mPath0), Kick());
    // The failure must overwrite the path from the call before, or the processor would keep
    // playing the earlier sample.
    EXPECT_EQ(mManager->ApplySample(AudioSample("Drums/gone.wav", 0, 0), mSample0, true, path),
              Status::kSampleFileNotFound);
    EXPECT_EQ(Bytes(mPath0), "");
}

// Each row names a reference and the status it must give. Two more nodes are added to index 1
// first, one whose folder is then deleted and one that names a file.
TEST_F(SamplesManagerOperationsTest, ReferencesResolveToTheStatusOfWhatTheyName)
{
    MakeManager("OpsResolve");
    Place("gone/x.wav", "RIFF");
    int32_t gone = -1;
    int32_t file = -1;
    ASSERT_TRUE(mManager->AddPath(1, mDir.File("gone"), gone, -1));
    ASSERT_TRUE(mManager->AddPath(1, mSamples + "/kick.aiff", file, -1));
    // Deleted only after the node was added: the index still lists the folder, but the disk no
    // longer has it.
    fs::remove_all(mDir.File("gone"));
    // A missing complete path (node -1) counts as not in the indexer, while a missing file below a
    // good node is a file not found. An existing entry that is a folder or has an extension
    // outside the indexer's list is a bad file name; the case of the extension does not matter.
    // Index 5 does not exist, and index 0 has no node 7.
    const struct
    {
        AudioSample mSample;
        int mStatus;
    } cases[] = {
        {AudioSample(), Status::kSampleEmpty},
        {AudioSample(mSamples + "/Drums", 0, -1), Status::kSampleOk},
        {AudioSample(mSamples + "/none.wav", 0, -1), Status::kSamplePathNotInIndexer},
        {AudioSample("Drums/kick.wav", 0, 0), Status::kSampleOk},
        {AudioSample("Drums/Kick.WAV", 0, 0), Status::kSampleOk},
        {AudioSample("x.wav", 1, gone), Status::kSamplePathNotOnDisk},
        {AudioSample("Drums/gone.wav", 0, 0), Status::kSampleFileNotFound},
        {AudioSample("kick.aiff", 0, 0), Status::kSampleBadFileName},
        {AudioSample("Drums", 0, 0), Status::kSampleBadFileName},
        {AudioSample("x.wav", 1, file), Status::kSampleBadFolderFormat},
        {AudioSample("x.wav", 5, 0), Status::kSampleIndexerNotFound},
        {AudioSample("x.wav", 0, 7), Status::kSamplePathNotInIndexer},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Resolve(test.mSample), test.mStatus)
            << test.mSample.mName << " " << test.mSample.mIndexerId << " " << test.mSample.mNodeIndex;
    // Asked again without the helper, which throws the path away.
    std::string path;
    mManager->ResolveSamplePath(AudioSample("Drums/kick.wav", 0, 0), path);
    EXPECT_EQ(path, Kick());
}

// A node's parent is a position in the parent index, so damaged presets can point past its end,
// into no index at all, or in a circle. Resolving must end with a status each time.
TEST_F(SamplesManagerOperationsTest, ParentLinksThatLeadNowhereOrLoopGiveTheirStatus)
{
    MakeManager("OpsParents");
    // Index 1 under index 0, its node pointing past index 0's nodes.
    LoadPreset(StoredIndexer(0, -1, {{mSamples, -1}}), StoredIndexer(1, 0, {{"Drums", 5}}));
    // Index 1 looks for position 5 in index 0, which holds only position 0.
    EXPECT_EQ(Resolve(AudioSample("kick.wav", 1, 0)), Status::kSamplePathNotInIndexer);
    // A parent position in an index without parent.
    LoadPreset(StoredIndexer(0, -1, {{mSamples, -1}}), StoredIndexer(1, -1, {{"Drums", 0}}));
    EXPECT_EQ(Resolve(AudioSample("kick.wav", 1, 0)), Status::kSampleBadNodeDependency);
    // Two indexes naming each other: every walk ends.
    LoadPreset(StoredIndexer(0, 1, {{mSamples, -1}, {"Drums", 0}}), StoredIndexer(1, 0, {{"x", 1}}));
    // Node 1 of index 0 leads to node 0 of index 1, and that one leads back to node 1 of index 0.
    EXPECT_EQ(Resolve(AudioSample("kick.wav", 0, 1)), Status::kSampleBadNodeDependency);
    // The loop does not spoil its neighbour: node 0 of index 0 has no parent and still serves for
    // storing a file.
    EXPECT_EQ(mManager->SetSample(Kick(), mSample0, true), Status::kSampleOk);
    EXPECT_EQ(Bytes(mPath0), Kick() + std::string(1, '\0'));
}

// A node is identified by its normalised path together with its parent, and an index takes sixteen
// of them.
TEST_F(SamplesManagerOperationsTest, NodesAreAddedOnceAndBounded)
{
    MakeManager("OpsAddPath", 32);
    // Refers to the manager's own index, so the counts read below follow each AddPath.
    const auto& index1 = *mManager->GetIndexers()[1];
    int32_t first = -1;
    int32_t again = -1;
    ASSERT_TRUE(mManager->AddPath(1, "/a/./b", first, -1));
    ASSERT_TRUE(mManager->AddPath(1, "/a/b", again, -1));
    // "/a/./b" was normalised to "/a/b" when it was added, so the second call finds it and adds
    // nothing.
    EXPECT_EQ(first, again);
    EXPECT_EQ(index1.mPathsCount, 1);
    // The same path under another parent is a node of its own.
    ASSERT_TRUE(mManager->AddPath(1, "/a/b", again, 0));
    EXPECT_NE(first, again);
    // Two nodes are there already, and the paths 2 to 15 add fourteen more, which fills the
    // sixteen places.
    for (int path = 2; path < 16; ++path)
        ASSERT_TRUE(mManager->AddPath(1, "/p" + std::to_string(path), again, -1)) << path;
    EXPECT_EQ(index1.mPathsCount, 16);
    EXPECT_FALSE(mManager->AddPath(1, "/seventeenth", again, -1));
    // A refused call also resets the position, so the one from the last success cannot be taken
    // for a result.
    EXPECT_EQ(again, -1);
    // 259 characters with the slash: still accepted as a sample's whole path, but refused as a
    // node.
    EXPECT_FALSE(mManager->AddPath(0, "/" + std::string(258, 'a'), again, -1));
    EXPECT_FALSE(mManager->AddPath(9, "/a", again, -1));
}

// References name nodes by position, so freeing one must not move those behind it.
TEST_F(SamplesManagerOperationsTest, FreeingANodeKeepsTheLaterOnesReachable)
{
    MakeManager("OpsSetPath");
    const auto& index0 = *mManager->GetIndexers()[0];
    // An empty path frees the node at that position.
    ASSERT_TRUE(mManager->SetPath(0, 0, "", -1));
    EXPECT_EQ(index0.mPathsCount, 0);
    // Freeing an already free position is refused and must not take the count below zero.
    EXPECT_FALSE(mManager->SetPath(0, 0, "", -1));
    EXPECT_EQ(index0.mPathsCount, 0);

    int32_t node = -1;
    ASSERT_TRUE(mManager->AddPath(0, mSamples, node, -1));
    ASSERT_TRUE(mManager->AddPath(0, mSamples + "/Drums", node, -1));
    ASSERT_EQ(node, 1);
    ASSERT_TRUE(mManager->SetPath(0, 0, "", -1));
    // The count reaches up to the last used position and does not tell how many are in use: node 0
    // is free, node 1 is not, and it stays 2.
    EXPECT_EQ(index0.mPathsCount, 2);
    EXPECT_EQ(Resolve(AudioSample("kick.wav", 0, 1)), Status::kSampleOk);
    // A freed slot is the next one taken.
    ASSERT_TRUE(mManager->AddPath(0, mDir.File("other"), node, -1));
    // The free place is filled before the index grows, so the count does not change.
    EXPECT_EQ(node, 0);
    EXPECT_EQ(index0.mPathsCount, 2);
}

TEST_F(SamplesManagerOperationsTest, SplitPathAnswersTheNodeOfIndexZero)
{
    MakeManager("OpsSplit");
    std::string root;
    std::string relative;
    int32_t node = -1;
    ASSERT_TRUE(mManager->SplitPath(Kick(), root, relative, node));
    EXPECT_EQ(root, mSamples);
    EXPECT_EQ(relative, "Drums/kick.wav");
    EXPECT_EQ(node, 0);
    // A sibling folder whose name merely begins like the samples folder is not inside it. The node
    // found by the call before is reset to -1.
    EXPECT_FALSE(mManager->SplitPath(mSamples + "x/kick.wav", root, relative, node));
    EXPECT_EQ(node, -1);
}
} // namespace
} // namespace SamplesTest

// The file path index: its stored form byte for byte, the round trip, and damaged stored forms,
// which are logged once and keep what was read.

#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"

#include "StoredRecordTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace FilePathIndexerTest
{
// Bytes allocated on this thread while armed: shows what a stored count makes a reader take.
thread_local bool gCounting = false;
thread_local std::size_t gAllocated = 0;
} // namespace FilePathIndexerTest

void* operator new(std::size_t size)
{
    if (FilePathIndexerTest::gCounting)
        FilePathIndexerTest::gAllocated += size;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace FilePathIndexerTest
{
using WrapperLib::FilePathIndexer;

using StoredRecordTest::Hex;
using StoredRecordTest::kHeader;

// An index of `slots` empty slots (fewer than 128) with count 0, id -1, parent id -1.
std::string EmptyIndexForm(int slots)
{
    std::string bytes = kHeader + Hex({0x00, 0x00, 0x00, 0xFF, 0x01, 0xFF, 0x01, 0x01, slots}) +
                        Hex({0x00, 0x00, 0x01, slots, 0x00, 0x00, 0x00});
    for (int slot = 0; slot < slots; ++slot)
        bytes += Hex({0xFF, 0x01}) + std::string(FilePathIndexer::kNameSize, '\0');
    return bytes;
}

class FilePathIndexerTest : public StoredRecordTest::ReaderLogTest
{
protected:
    FilePathIndexerTest() : ReaderLogTest("[FILE PATH INDEXER]") {}

    static FilePathIndexer Read(const std::string& bytes)
    {
        return FilePathIndexer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    static void ExpectDefaults(const FilePathIndexer& index, std::size_t nodes)
    {
        EXPECT_EQ(index.mPathsCount, 0);
        EXPECT_EQ(index.mId, -1);
        EXPECT_EQ(index.mParentId, -1);
        EXPECT_EQ(index.mMaxPathsCount, 16);
        ASSERT_EQ(index.mNodes.size(), nodes);
        for (const FilePathIndexer::PathNode& node : index.mNodes)
        {
            EXPECT_EQ(node.mParentIndex, -1);
            EXPECT_EQ(std::string(node.mName, sizeof node.mName), std::string(sizeof node.mName, '\0'));
        }
    }
};

TEST_F(FilePathIndexerTest, AnEmptyIndexIsStoredAsItsSlotsWithSixteenForACountBelowOne)
{
    const struct
    {
        int32_t mRequested;
        int mSlots;
        std::size_t mSize;
    } cases[] = {{16, 16, 4235}, {3, 3, 829}, {0, 16, 4235}, {-5, 16, 4235}};
    for (const auto& c : cases)
    {
        const FilePathIndexer index(-1, -1, c.mRequested);
        EXPECT_EQ(index.mMaxPathsCount, c.mSlots) << c.mRequested;
        EXPECT_EQ(index.mNodes.size(), static_cast<std::size_t>(c.mSlots)) << c.mRequested;
        const std::string stored = index.SaveToString();
        EXPECT_EQ(stored.size(), c.mSize) << c.mRequested;
        EXPECT_EQ(stored, EmptyIndexForm(c.mSlots)) << c.mRequested;
    }
}

TEST_F(FilePathIndexerTest, ARoundTripKeepsEveryFieldAndAllNameBytes)
{
    FilePathIndexer index(2, 1, 16);
    index.mPathsCount = 2;
    const std::string longest(259, 'p');
    std::memcpy(index.mNodes[0].mName, longest.data(), longest.size());
    index.mNodes[1].mParentIndex = 0;
    std::memcpy(index.mNodes[1].mName, "drums/kicks", 11);

    const std::string stored = index.SaveToString();
    const FilePathIndexer read = Read(stored);
    EXPECT_TRUE(ReaderLines().empty());
    EXPECT_EQ(read.mPathsCount, 2);
    EXPECT_EQ(read.mId, 2);
    EXPECT_EQ(read.mParentId, 1);
    EXPECT_EQ(read.mMaxPathsCount, 16);
    ASSERT_EQ(read.mNodes.size(), 16u);
    for (std::size_t node = 0; node < read.mNodes.size(); ++node)
    {
        EXPECT_EQ(read.mNodes[node].mParentIndex, index.mNodes[node].mParentIndex) << node;
        EXPECT_EQ(std::memcmp(read.mNodes[node].mName, index.mNodes[node].mName, FilePathIndexer::kNameSize), 0)
            << node;
    }
    EXPECT_EQ(std::string(read.mNodes[0].mName), longest);
    EXPECT_EQ(read.SaveToString(), stored);
    // Node 0's parent (-1) follows the preamble, the four fields (01 02, 01 02, 01 01, 01 10),
    // the vector's preamble, count and item version and the node preamble: FF 01.
    const std::size_t firstNode = kHeader.size() + 2 + 4 * 2 + 2 + 2 + 1 + 2;
    EXPECT_EQ(stored.substr(firstNode, 2), Hex({0xFF, 0x01}));
}

TEST_F(FilePathIndexerTest, DamagedFormsLogOneLineAndKeepWhatWasRead)
{
    FilePathIndexer named(5, 7, 16);
    named.mPathsCount = 6;
    for (std::size_t node = 0; node < named.mNodes.size(); ++node)
        named.mNodes[node].mName[0] = static_cast<char>('a' + node);
    const std::string whole = named.SaveToString();
    const std::size_t nodeSize = 2 + FilePathIndexer::kNameSize;
    std::string badSignature = whole;
    badSignature[2] = 'x';

    const struct
    {
        const char* mWhat;
        std::string mBytes;
        std::size_t mNodes; // 0: the defaults
    } cases[] = {
        {"empty", std::string(), 0},
        {"signature", badSignature, 0},
        {"cut after the fourth node", whole.substr(0, whole.size() - 12 * nodeSize), 4},
        {"cut inside the fifth node", whole.substr(0, whole.size() - 12 * nodeSize + 100), 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        const FilePathIndexer read = Read(c.mBytes);
        const std::vector<std::string> lines = ReaderLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("[FILE PATH INDEXER]: Unable to deserialize indexer data, boost exception: "),
                  std::string::npos)
            << lines[0];
        if (c.mNodes == 0)
        {
            ExpectDefaults(read, 16);
            continue;
        }
        EXPECT_EQ(read.mPathsCount, 6);
        EXPECT_EQ(read.mId, 5);
        EXPECT_EQ(read.mParentId, 7);
        EXPECT_EQ(read.mMaxPathsCount, 16);
        ASSERT_EQ(read.mNodes.size(), c.mNodes);
        for (std::size_t node = 0; node < c.mNodes; ++node)
            EXPECT_EQ(std::string(read.mNodes[node].mName), std::string(1, static_cast<char>('a' + node)));
    }
}

// A stored count never sizes an allocation: 2^40 claimed nodes end in the stream error after
// about what the input holds.
TEST_F(FilePathIndexerTest, ANodeCountTheInputDoesNotHoldAllocatesNoMoreThanTheInput)
{
    const std::string claim = kHeader + Hex({0x00, 0x00, 0x00, 0xFF, 0x01, 0xFF, 0x01, 0x01, 0x10}) +
                              Hex({0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00});
    Read(claim); // the archive's one-time registrations, outside the count
    ReaderLines();
    gAllocated = 0;
    gCounting = true;
    const FilePathIndexer read = Read(claim);
    gCounting = false;
    EXPECT_LT(gAllocated, 16u * 1024u);
    const std::vector<std::string> lines = ReaderLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boost exception: input stream error"), std::string::npos) << lines[0];
    EXPECT_TRUE(read.mNodes.empty());
}

// Nodes stored as tracked objects (tracking 01 01, version 00, object id 00): after the first,
// each one a one-byte reference to it, which reads no node at all. 100 nodes claimed in 360
// bytes keep only the one read in full.
TEST_F(FilePathIndexerTest, NodesStoredAsReferencesEndTheReadingAfterTheNodesReadInFull)
{
    const std::string stored = kHeader + Hex({0x00, 0x00, 0x00, 0xFF, 0x01, 0xFF, 0x01, 0x01, 0x10}) +
                               Hex({0x00, 0x00, 0x01, 0x64, 0x00}) + Hex({0x01, 0x01, 0x00, 0x00, 0xFF, 0x01}) +
                               std::string(FilePathIndexer::kNameSize, '\0') + std::string(99, '\0');
    const FilePathIndexer read = Read(stored);
    EXPECT_EQ(read.mNodes.size(), 1u);
    const std::vector<std::string> lines = ReaderLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boost exception: a node stored as a reference to another"), std::string::npos)
        << lines[0];
}

TEST_F(FilePathIndexerTest, AStoredNameWithoutTerminatorIsTerminatedInItsSlot)
{
    FilePathIndexer index(0, -1, 2);
    std::string stored = index.SaveToString();
    // The first node's name: the last 2 nodes' bytes, less the second node and its parent.
    const std::size_t firstName = stored.size() - 2 * (2 + FilePathIndexer::kNameSize) + 2;
    stored.replace(firstName, FilePathIndexer::kNameSize, std::string(FilePathIndexer::kNameSize, 'n'));
    const FilePathIndexer read = Read(stored);
    EXPECT_TRUE(ReaderLines().empty());
    ASSERT_EQ(read.mNodes.size(), 2u);
    EXPECT_EQ(read.mNodes[0].mName[FilePathIndexer::kNameSize - 1], '\0');
    EXPECT_EQ(std::string(read.mNodes[0].mName), std::string(FilePathIndexer::kNameSize - 1, 'n'));
}
} // namespace FilePathIndexerTest

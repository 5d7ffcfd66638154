#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"

#include "enginelib/src/KelvoraProcessor/StoredRecordArchive.h"

#include <boost/serialization/vector.hpp>

namespace WrapperLib
{
namespace
{
// Nodes whose data this thread has read: a node the stream marks as tracked can be a reference
// of a byte or two to a node read before, which reads no data at all.
thread_local std::size_t tNodesRead = 0;

class NodeByReference : public boost::archive::archive_exception
{
public:
    NodeByReference() : archive_exception(other_exception) {}
    const char* what() const noexcept override { return "a node stored as a reference to another"; }
};
} // namespace

// Found by argument lookup before the archive's own vector reading. Each node must be read in
// full, so the list never holds more nodes than the input has room for.
void load(boost::archive::portable_binary_iarchive& archive, std::vector<FilePathIndexer::PathNode>& nodes,
          unsigned int)
{
    std::size_t expected = tNodesRead;
    ArchiveVectorLoad::LoadGrowing(archive, nodes, [&](const FilePathIndexer::PathNode&) {
        if (tNodesRead != ++expected)
            throw NodeByReference();
    });
}

template <class Archive>
void FilePathIndexer::PathNode::serialize(Archive& archive, unsigned int)
{
    if constexpr (Archive::is_loading::value)
        ++tNodesRead;
    archive & mParentIndex;
    StoredRecordArchive::RawBytes(archive, mName);
    // A stored name without its terminator would run readers past the slot.
    if constexpr (Archive::is_loading::value)
        mName[kNameSize - 1] = 0;
}

template <class Archive>
void FilePathIndexer::serialize(Archive& archive, unsigned int)
{
    // The vector is read by the archive as it grows: a stored count never sizes an allocation.
    archive & mPathsCount & mId & mParentId & mMaxPathsCount & mNodes;
}

FilePathIndexer::FilePathIndexer(int32_t id, int32_t parentId, int32_t maxPathsCount)
    : mId(id), mParentId(parentId), mMaxPathsCount(maxPathsCount < 1 ? kDefaultMaxPathsCount : maxPathsCount),
      mNodes(static_cast<std::size_t>(mMaxPathsCount))
{
}

FilePathIndexer::FilePathIndexer(const void* bytes, uint32_t size) : mNodes(kDefaultMaxPathsCount)
{
    StoredRecordArchive::Read(bytes, size, *this, "[FILE PATH INDEXER]: Unable to deserialize indexer data");
}

std::string FilePathIndexer::SaveToString() const
{
    return StoredRecordArchive::Save(*this);
}
} // namespace WrapperLib

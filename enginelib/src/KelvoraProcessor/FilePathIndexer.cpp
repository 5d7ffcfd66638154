#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"

#include "enginelib/src/KelvoraProcessor/StoredRecordArchive.h"

#include <boost/serialization/vector.hpp>

namespace WrapperLib
{
template <class Archive>
void FilePathIndexer::PathNode::serialize(Archive& archive, unsigned int)
{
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

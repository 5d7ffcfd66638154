#pragma once

// The index of sample folders an instrument keeps in one data parameter: a fixed number of
// node slots, each a folder path (complete, or relative to a node of the parent index).
// The samples manager reads and writes the fields directly.

#include <boost/serialization/tracking.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
class FilePathIndexer
{
public:
    static constexpr int32_t kDefaultMaxPathsCount = 16;
    static constexpr std::size_t kNameSize = 260;

    struct PathNode
    {
        // Position of the parent node in the index mParentId names; -1 for none.
        int32_t mParentIndex = -1;
        // Terminated path text, zero after the terminator; an empty name is a free slot.
        char mName[kNameSize] = {};

        template <class Archive>
        void serialize(Archive& archive, unsigned int version);
    };

    // A count below 1 gives kDefaultMaxPathsCount slots.
    FilePathIndexer(int32_t id, int32_t parentId, int32_t maxPathsCount);
    // From a stored form (an indexer parameter's value). Never throws: a failure is logged and
    // keeps what was read before it; the node list may then hold fewer than mMaxPathsCount
    // slots, so walk it by its own length.
    FilePathIndexer(const void* bytes, uint32_t size);
    virtual ~FilePathIndexer() = default;
    FilePathIndexer(const FilePathIndexer&) = default;
    FilePathIndexer& operator=(const FilePathIndexer&) = default;

    // The stored form: bytes, zeros among them.
    std::string SaveToString() const;

    template <class Archive>
    void serialize(Archive& archive, unsigned int version);

    int32_t mPathsCount = 0;
    int32_t mId = -1;
    int32_t mParentId = -1;
    int32_t mMaxPathsCount = kDefaultMaxPathsCount;
    std::vector<PathNode> mNodes;
};
} // namespace WrapperLib

// Never written through pointers: no object ids in the stored form.
BOOST_CLASS_TRACKING(WrapperLib::FilePathIndexer, boost::serialization::track_never)
BOOST_CLASS_TRACKING(WrapperLib::FilePathIndexer::PathNode, boost::serialization::track_never)

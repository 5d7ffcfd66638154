#include "wrapperlib/src/actions/SampleIndexes.h"

#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "wrapperlib/src/actions/SamplePaths.h"

#include <algorithm>
#include <cstring>

namespace WrapperLib::SampleIndexes
{
namespace
{
using Status = JuceKelvoraLib::ISamplesManager::EStatus;
constexpr int32_t kMaxSlots = 256;
} // namespace

std::string NodeName(const FilePathIndexer::PathNode& node)
{
    return std::string(node.mName, strnlen(node.mName, FilePathIndexer::kNameSize));
}

bool IsFree(const FilePathIndexer::PathNode& node)
{
    return node.mName[0] == 0;
}

int32_t Slots(const FilePathIndexer& index)
{
    return static_cast<int32_t>(std::min<std::size_t>(index.mNodes.size(),
                                                      static_cast<std::size_t>(std::max(index.mMaxPathsCount, 0))));
}

int32_t Used(const FilePathIndexer& index)
{
    return std::clamp(index.mPathsCount, 0, Slots(index));
}

const FilePathIndexer* Find(const Indexes& indexes, int32_t id)
{
    for (const auto& index : indexes)
        if (index->mId == id)
            return index.get();
    return nullptr;
}

int FullPath(const Indexes& indexes, const FilePathIndexer& start, int32_t node, std::string& path)
{
    path.clear();
    if (node < 0 || node >= Used(start))
        return Status::kSamplePathNotInIndexer;
    const FilePathIndexer* index = &start;
    // Each step moves to a parent index: more steps than indexes is a loop.
    for (std::size_t step = 0; step <= indexes.size(); ++step)
    {
        const FilePathIndexer::PathNode& current = index->mNodes[static_cast<std::size_t>(node)];
        path = SamplePaths::Join(NodeName(current), path);
        if (current.mParentIndex == -1)
            return IsFree(current) ? Status::kSamplePathNotInIndexer : Status::kSampleOk;
        if (index->mParentId == -1)
            return Status::kSampleBadNodeDependency;
        const FilePathIndexer* parent = Find(indexes, index->mParentId);
        if (parent == nullptr)
            return Status::kSampleIndexerNotFound;
        if (current.mParentIndex < 0 || current.mParentIndex >= Used(*parent))
            return Status::kSamplePathNotInIndexer;
        node = current.mParentIndex;
        index = parent;
    }
    return Status::kSampleBadNodeDependency;
}

std::unique_ptr<FilePathIndexer> Rebuild(int32_t position, int32_t count, const void* data, uint64_t size,
                                         int32_t described, bool& damaged, bool& hadNodes)
{
    damaged = false;
    hadNodes = false;
    // A value of no bytes predates the stored records: the default, nothing damaged.
    if (size == 0 || data == nullptr)
        return std::make_unique<FilePathIndexer>(position, -1, described);
    const FilePathIndexer built(data, static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)));
    const int32_t slots = built.mMaxPathsCount;
    const int32_t nodesRead = static_cast<int32_t>(std::min<std::size_t>(built.mNodes.size(), kMaxSlots));
    const bool sound = (built.mId == -1 || built.mId == position) &&
                       (built.mParentId == -1 ||
                        (built.mParentId >= 0 && built.mParentId < count && built.mParentId != position)) &&
                       slots >= 1 && slots <= kMaxSlots && built.mPathsCount >= 0 &&
                       built.mPathsCount <= std::min(nodesRead, slots);
    if (!sound)
    {
        damaged = true;
        return std::make_unique<FilePathIndexer>(position, -1, described);
    }
    if (built.mId < 0)
        return std::make_unique<FilePathIndexer>(position, -1, slots);
    auto replacement = std::make_unique<FilePathIndexer>(position, built.mParentId, slots);
    replacement->mPathsCount = built.mPathsCount;
    const std::size_t copied = std::min<std::size_t>(built.mNodes.size(), static_cast<std::size_t>(slots));
    std::copy_n(built.mNodes.begin(), copied, replacement->mNodes.begin());
    hadNodes = built.mPathsCount > 0;
    return replacement;
}
} // namespace WrapperLib::SampleIndexes

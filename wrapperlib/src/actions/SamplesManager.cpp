// The samples manager's operations and reactions.

#include "wrapperlib/src/actions/SamplesManager.h"

#include "wrapperlib/src/actions/IBaseController.h"
#include "wrapperlib/src/actions/SampleIndexes.h"
#include "wrapperlib/src/actions/SamplePaths.h"

#include "enginelib/src/Params/ParamInterface.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <set>

namespace WrapperLib
{
namespace
{
namespace Paths = SamplePaths;
using Status = JuceKelvoraLib::ISamplesManager::EStatus;

constexpr std::size_t kMaxNodePath = 259;
constexpr std::size_t kMaxAddedPath = 258;
constexpr int32_t kMaxNodesInUse = 16;

// A path given to the processor (by the user or the processor itself) goes with one zero byte.
std::string ProcessorBytes(const std::string& path)
{
    return path + '\0';
}

using SampleIndexes::IsFree;
using SampleIndexes::NodeName;
using SampleIndexes::Slots;
using SampleIndexes::Used;

int32_t NodesInUse(const FilePathIndexer& index)
{
    int32_t count = 0;
    for (int32_t position = 0; position < Used(index); ++position)
        count += IsFree(index.mNodes[static_cast<std::size_t>(position)]) ? 0 : 1;
    return count;
}

void SetName(FilePathIndexer::PathNode& node, const std::string& name)
{
    std::memset(node.mName, 0, sizeof(node.mName));
    std::memcpy(node.mName, name.data(), std::min(name.size(), FilePathIndexer::kNameSize - 1));
}

void LogInternal(const std::string& text)
{
    CLog::Instance()->Log("internal", CLog::kError, text);
}

// Restores the flag it found: a write inside a reaction leaves the reaction's flag set.
class UpdatingGuard
{
public:
    explicit UpdatingGuard(bool& flag) : mFlag(flag), mPrevious(flag) { mFlag = true; }
    ~UpdatingGuard() { mFlag = mPrevious; }
    UpdatingGuard(const UpdatingGuard&) = delete;
    UpdatingGuard& operator=(const UpdatingGuard&) = delete;

private:
    bool& mFlag;
    bool mPrevious;
};

class SourceGuard
{
public:
    SourceGuard(int32_t& source, int32_t value) : mSource(source), mPrevious(source) { mSource = value; }
    ~SourceGuard() { mSource = mPrevious; }
    SourceGuard(const SourceGuard&) = delete;
    SourceGuard& operator=(const SourceGuard&) = delete;

private:
    int32_t& mSource;
    int32_t mPrevious;
};
} // namespace

FilePathIndexer* SamplesManager::FindIndexer(int32_t id) const
{
    for (const auto& index : mIndexers)
        if (index->mId == id)
            return index.get();
    return nullptr;
}

int32_t SamplesManager::SamplePosition(uint32_t paramId) const
{
    const auto found = std::find(mSampleParamIds.begin(), mSampleParamIds.end(), paramId);
    return found == mSampleParamIds.end() ? -1 : static_cast<int32_t>(found - mSampleParamIds.begin());
}

std::string SamplesManager::ParamName(uint32_t paramId) const
{
    try
    {
        return mController->GetParamInterface(paramId)->GetName();
    }
    catch (const std::exception&)
    {
        return std::to_string(paramId);
    }
}

void SamplesManager::Write(uint32_t paramId, const std::string& bytes, int32_t source)
{
    uint64_t size = 0;
    const void* data = nullptr;
    bool modified = false;
    mController->GetParamData(paramId, size, data, modified);
    if (size == bytes.size() && (size == 0 || std::memcmp(data, bytes.data(), bytes.size()) == 0))
        return;
    const UpdatingGuard updating(mIsUpdating);
    mController->SetParamValue(source, paramId, ParamValue(bytes.data(), bytes.size()));
}

bool SamplesManager::WriteIndexerChain(int32_t indexerId)
{
    // A chain longer than the indexes is a loop that stored values made.
    for (std::size_t step = 0; step < mIndexers.size(); ++step)
    {
        if (indexerId == -1)
            return step > 0;
        const FilePathIndexer* index = FindIndexer(indexerId);
        if (index == nullptr || indexerId < 0 || static_cast<std::size_t>(indexerId) >= mIndexerParamIds.size())
            return false;
        Write(mIndexerParamIds[static_cast<std::size_t>(indexerId)], index->SaveToString());
        indexerId = index->mParentId;
    }
    return indexerId == -1;
}

bool SamplesManager::AddPath(int32_t indexerId, const std::string& path, int32_t& node, int32_t parentNode)
{
    FilePathIndexer* index = FindIndexer(indexerId);
    if (index == nullptr)
    {
        CLog::Instance()->Log("internal", CLog::kError, "Unable to find indexer with id ", indexerId, " ", LOG_SOURCE);
        return false;
    }
    node = -1;
    if (path.size() > kMaxAddedPath || NodesInUse(*index) >= kMaxNodesInUse)
        return false;
    const std::string name = Paths::NormalizePath(path);
    const int32_t slots = Slots(*index);
    for (int32_t position = 0; position < Used(*index); ++position)
    {
        const FilePathIndexer::PathNode& candidate = index->mNodes[static_cast<std::size_t>(position)];
        if (!IsFree(candidate) && candidate.mParentIndex == parentNode && NodeName(candidate) == name)
        {
            node = position;
            return true;
        }
    }
    for (int32_t position = 0; position < slots; ++position)
    {
        FilePathIndexer::PathNode& free = index->mNodes[static_cast<std::size_t>(position)];
        if (!IsFree(free))
            continue;
        SetName(free, name);
        free.mParentIndex = parentNode;
        // The count is one past the last node in use: a free slot below it is reused.
        index->mPathsCount = std::max(Used(*index), position + 1);
        node = position;
        return true;
    }
    return false;
}

bool SamplesManager::SetPath(int32_t indexerId, int32_t node, const std::string& path, int32_t parentNode)
{
    FilePathIndexer* index = FindIndexer(indexerId);
    if (index == nullptr)
    {
        CLog::Instance()->Log("internal", CLog::kError, "Unable to find indexer with id ", indexerId, " ", LOG_SOURCE);
        return false;
    }
    if (node < 0 || node >= Used(*index) || path.size() > kMaxNodePath)
        return false;
    FilePathIndexer::PathNode& slot = index->mNodes[static_cast<std::size_t>(node)];
    if (path.empty())
    {
        SetName(slot, "");
        slot.mParentIndex = -1;
        // Freeing a node in the middle keeps the ones after it reachable.
        int32_t last = Used(*index);
        while (last > 0 && IsFree(index->mNodes[static_cast<std::size_t>(last - 1)]))
            --last;
        index->mPathsCount = last;
        return true;
    }
    SetName(slot, Paths::NormalizePath(path));
    slot.mParentIndex = parentNode;
    return true;
}

int SamplesManager::GetFullPath(const FilePathIndexer& start, int32_t node, std::string& path) const
{
    return SampleIndexes::FullPath(mIndexers, start, node, path);
}

bool SamplesManager::SplitWithIndex(const FilePathIndexer& index, const std::string& canonicalPath, std::string& root,
                                    std::string& relative, int32_t& node) const
{
    for (int32_t position = 0; position < Used(index); ++position)
    {
        if (IsFree(index.mNodes[static_cast<std::size_t>(position)]))
            continue;
        std::string full;
        if (GetFullPath(index, position, full) != Status::kSampleOk)
        {
            CLog::Instance()->Log("internal", CLog::kError, "Unable to reconstruct path ", position, " for indexer ",
                                  index.mId, " ", LOG_SOURCE);
            continue;
        }
        full = Paths::MakeCanonicalPath(full);
        if (Paths::Below(canonicalPath, full, relative))
        {
            root = full;
            node = position;
            return true;
        }
    }
    root.clear();
    relative = canonicalPath;
    node = -1;
    return false;
}

bool SamplesManager::SplitPath(const std::string& path, std::string& root, std::string& relative, int32_t& node)
{
    const FilePathIndexer* index = FindIndexer(0);
    if (index == nullptr)
    {
        CLog::Instance()->Log("internal", CLog::kError, "Unable to find indexer ", 0, " ", LOG_SOURCE);
        return false;
    }
    return SplitWithIndex(*index, Paths::MakeCanonicalPath(path), root, relative, node);
}

std::vector<const FilePathIndexer*> SamplesManager::ByDepth() const
{
    std::vector<std::pair<std::size_t, const FilePathIndexer*>> ordered;
    for (const auto& index : mIndexers)
    {
        // Counts up to the number of indexes: a loop or a break ends the count.
        std::size_t depth = 0;
        const FilePathIndexer* current = index.get();
        while (current->mParentId != -1 && depth < mIndexers.size())
        {
            current = FindIndexer(current->mParentId);
            if (current == nullptr)
                break;
            ++depth;
        }
        ordered.emplace_back(depth, index.get());
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& first, const auto& second) { return first.first > second.first; });
    std::vector<const FilePathIndexer*> indexes;
    for (const auto& entry : ordered)
        indexes.push_back(entry.second);
    return indexes;
}

int SamplesManager::SetSample(const std::string& path, uint32_t paramId, bool notify)
{
    const std::string canonical = Paths::MakeCanonicalPath(path);
    AudioSample reference(path, 0, -1);
    if (!path.empty())
        for (const FilePathIndexer* index : ByDepth())
        {
            std::string root;
            std::string relative;
            int32_t node = -1;
            if (SplitWithIndex(*index, canonical, root, relative, node))
            {
                reference = AudioSample(relative, index->mId, node);
                break;
            }
        }
    const int32_t position = SamplePosition(paramId);
    if (position >= 0 && WriteIndexerChain(reference.mIndexerId))
        Write(paramId, reference.SaveToString());
    if (!notify)
        return Status::kSampleOk;
    if (position < 0)
        return Status::kSampleInternalError;
    // No processor plays a path it cannot hold, nor the previous sample in its place.
    const uint32_t partner = mProcessorPathParamIds[static_cast<std::size_t>(position)];
    if (path.empty() || path.size() > kMaxProcessorPath)
    {
        Write(partner, std::string());
        return path.empty() ? Status::kSampleEmpty : Status::kSamplePathTooLong;
    }
    Write(partner, ProcessorBytes(path));
    return Status::kSampleOk;
}

int SamplesManager::SetProcessorPath(const std::string& path, uint32_t paramId)
{
    if (path.size() > kMaxProcessorPath)
    {
        Write(paramId, std::string());
        return Status::kSamplePathTooLong;
    }
    Write(paramId, ProcessorBytes(path));
    return Status::kSampleOk;
}

JuceKelvoraLib::ISamplesManager::AudioSample SamplesManager::GetSample(uint32_t paramId) const
{
    if (SamplePosition(paramId) < 0)
        return {};
    uint64_t size = 0;
    const void* data = nullptr;
    bool modified = false;
    mController->GetParamData(paramId, size, data, modified);
    return AudioSample::FromString(data, static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)));
}

int SamplesManager::ResolveSamplePath(const AudioSample& sample, std::string& path) const
{
    const std::string name(sample.mName.c_str());
    path = name;
    if (name.empty())
        return Status::kSampleEmpty;
    if (sample.mNodeIndex == -1 && Paths::Examine(name) != Paths::EEntry::kMissing)
        return Status::kSampleOk;
    const FilePathIndexer* index = FindIndexer(sample.mIndexerId);
    if (index == nullptr)
        return Status::kSampleIndexerNotFound;
    std::string folder;
    const int status = GetFullPath(*index, sample.mNodeIndex, folder);
    if (status != Status::kSampleOk)
        return status;
    path = Paths::Join(folder, name);
    switch (Paths::Examine(folder))
    {
    case Paths::EEntry::kMissing:
        return Status::kSamplePathNotOnDisk;
    case Paths::EEntry::kFile:
        return Status::kSampleBadFolderFormat;
    case Paths::EEntry::kOther:
        break;
    }
    switch (Paths::Examine(path))
    {
    case Paths::EEntry::kMissing:
        return Status::kSampleFileNotFound;
    case Paths::EEntry::kOther:
        return Status::kSampleBadFileName;
    case Paths::EEntry::kFile:
        break;
    }
    const std::string extension = Paths::LowerExtension(path);
    return std::find(mExtensions.begin(), mExtensions.end(), extension) != mExtensions.end()
               ? Status::kSampleOk
               : Status::kSampleBadFileName;
}

int SamplesManager::ApplySample(const AudioSample& sample, uint32_t paramId, bool writeReference, std::string& path)
{
    path.clear();
    const int32_t position = SamplePosition(paramId);
    if (position < 0)
        return Status::kSampleInternalError;
    const uint32_t partner = mProcessorPathParamIds[static_cast<std::size_t>(position)];
    std::string resolved;
    const int status = ResolveSamplePath(sample, resolved);
    path = resolved;
    if (status != Status::kSampleOk)
    {
        Write(partner, std::string());
        return status;
    }
    if (!WriteIndexerChain(sample.mNodeIndex == -1 ? 0 : sample.mIndexerId))
        return Status::kSampleIndexerNotFound;
    if (resolved.size() > kMaxFullPath)
    {
        Write(partner, std::string());
        return Status::kSamplePathTooLong;
    }
    // A resolved reference gives the characters alone: the processors read up to the value's end.
    Write(partner, resolved);
    if (writeReference)
        Write(paramId, sample.SaveToString());
    return Status::kSampleOk;
}

std::string SamplesManager::GetSampleFileName(const AudioSample& sample)
{
    return sample.mName;
}

std::string SamplesManager::GetSampleName(const void* bytes, uint64_t size) const
{
    return GetSampleFileName(AudioSample::FromString(bytes, static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX))));
}

void SamplesManager::TellListeners(uint32_t paramId, int status, const std::string& path)
{
    // A listener may leave the set from its callback: walk a copy.
    const std::set<ISamplesManager::IListener*> listeners = GetListeners();
    for (ISamplesManager::IListener* listener : listeners)
        if (GetListeners().count(listener) != 0)
            listener->OnSampleChanged(paramId, status, path);
}

void SamplesManager::ParamChangedNotification(uint32_t paramId, const ParamValue& /*value*/, int32_t /*source*/)
{
    if (mIsUpdating)
        return;
    try
    {
        OnParamChanged(paramId);
    }
    catch (const std::exception& error)
    {
        LogInternal(std::string("[SamplesManager] parameter change: ") + error.what());
    }
}

void SamplesManager::OnParamChanged(uint32_t paramId)
{
    const UpdatingGuard updating(mIsUpdating);
    if (SamplePosition(paramId) >= 0)
    {
        std::string path;
        const int status = ApplySample(GetSample(paramId), paramId, false, path);
        TellListeners(paramId, status, path);
        return;
    }
    const auto found = std::find(mProcessorPathParamIds.begin(), mProcessorPathParamIds.end(), paramId);
    if (found != mProcessorPathParamIds.end())
        OnProcessorPathChanged(static_cast<std::size_t>(found - mProcessorPathParamIds.begin()));
}

void SamplesManager::OnProcessorPathChanged(std::size_t position)
{
    const uint32_t paramId = mProcessorPathParamIds[position];
    const uint32_t partner = mSampleParamIds[position];
    uint64_t size = 0;
    const void* data = nullptr;
    bool modified = false;
    mController->GetParamData(paramId, size, data, modified);
    const char* characters = static_cast<const char*>(data);
    std::string text = characters == nullptr ? std::string()
                                              : std::string(characters, strnlen(characters, static_cast<std::size_t>(size)));
    const bool relative = !Paths::IsAbsolute(text);
    if (relative && !text.empty())
        text = mSamplesFolder + "/" + text;
    std::string resolved;
    const int status = ResolveSamplePath(GetSample(partner), resolved);
    if (status == Status::kSampleOk && Paths::MakeCanonicalPath(resolved) == Paths::MakeCanonicalPath(text))
    {
        if (relative)
            Write(paramId, ProcessorBytes(text),
                  mController->IsPresetLoading() ? static_cast<int32_t>(kSourcePresetLoad)
                                                 : static_cast<int32_t>(kSourceProcessor));
        return;
    }
    SetSample(text, partner, relative);
}

uint32_t SamplesManager::DescribedSlots(std::size_t position) const
{
    return static_cast<uint32_t>(position < mDescribedSlots.size() ? mDescribedSlots[position]
                                                                    : FilePathIndexer::kDefaultMaxPathsCount);
}

void SamplesManager::ReplaceIndexers()
{
    const int32_t count = static_cast<int32_t>(mIndexerParamIds.size());
    for (int32_t position = 0; position < count; ++position)
    {
        const uint32_t paramId = mIndexerParamIds[static_cast<std::size_t>(position)];
        uint64_t size = 0;
        const void* data = nullptr;
        bool modified = false;
        mController->GetParamData(paramId, size, data, modified);
        const int32_t described = static_cast<int32_t>(DescribedSlots(static_cast<std::size_t>(position)));
        bool damaged = false;
        bool hadNodes = false;
        auto replacement = SampleIndexes::Rebuild(position, count, data, size, described, damaged, hadNodes);
        if (damaged)
            CLog::Instance()->Log("parameters", CLog::kError, "[SamplesManager] damaged indexer value in ",
                                  ParamName(paramId));
        mIndexers[static_cast<std::size_t>(position)] = std::move(replacement);
        if (position == 0 && !mSamplesFolder.empty())
        {
            int32_t node = -1;
            if (hadNodes)
                SetPath(0, 0, mSamplesFolder, -1);
            else
                AddPath(0, mSamplesFolder, node, -1);
        }
    }
}

void SamplesManager::OnEditedPresetChanged()
{
    try
    {
        const UpdatingGuard updating(mIsUpdating);
        const SourceGuard source(mWriteSource, kSourcePresetLoad);
        ReplaceIndexers();
        for (const uint32_t paramId : mSampleParamIds)
        {
            std::string path;
            const int status = ApplySample(GetSample(paramId), paramId, false, path);
            TellListeners(paramId, status, path);
        }
    }
    catch (const std::exception& error)
    {
        LogInternal(std::string("[SamplesManager] edited preset change: ") + error.what());
    }
}

void SamplesManager::RefreshSampleStates()
{
    try
    {
        for (const uint32_t paramId : mSampleParamIds)
        {
            std::string path;
            const int status = ResolveSamplePath(GetSample(paramId), path);
            TellListeners(paramId, status, path);
        }
    }
    catch (const std::exception& error)
    {
        LogInternal(std::string("[SamplesManager] sample states: ") + error.what());
    }
}
} // namespace WrapperLib

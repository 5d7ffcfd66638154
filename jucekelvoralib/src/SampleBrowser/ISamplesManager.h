#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// A processing slot's samples manager, made from the "samplesmanager" element of the action
// description and kept in the slot's record.
class ISamplesManager
{
public:
    // What the manager answers for a sample operation.
    enum EStatus : int
    {
        kSampleOk = 0,
        kSampleInternalError = 1,
        kSampleIndexerNotFound = 2,
        kSamplePathNotInIndexer = 3,
        kSamplePathNotOnDisk = 4,
        kSampleBadFolderFormat = 5,
        kSampleFileNotFound = 6,
        kSampleBadFileName = 7,
        kSampleBadNodeDependency = 8,
        kSampleEmpty = 9,
        kSamplePathTooLong = 10,
    };

    // The sample a sample parameter holds: its name (relative to the indexer that holds the
    // file, else the whole path), the indexer and the node within it; -1 for none.
    struct AudioSample
    {
        std::string mName;
        int32_t mIndexerId = -1;
        int32_t mNodeIndex = -1;
    };

    // Told of a sample parameter changed while the manager was not writing it itself (a
    // preset load, for instance).
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnSampleChanged(uint32_t paramId, int status, const std::string& resolvedPath) = 0;
    };

    virtual ~ISamplesManager() = default;
    // The name of the sample that a sample parameter's stored bytes describe; empty when no
    // sample is set.
    virtual std::string GetSampleName(const void* bytes, uint64_t size) const = 0;

    // Stores the file as the parameter's sample; with notify the path also reaches the
    // parameter's path companion. No listener hears of the manager's own write.
    virtual int SetSample(const std::string& path, uint32_t paramId, bool notify) = 0;
    // An empty record for an id that is no sample parameter.
    virtual AudioSample GetSample(uint32_t paramId) const = 0;
    // kSampleOk with the file's path written back, or why not.
    virtual int ResolveSamplePath(const AudioSample& sample, std::string& path) const = 0;
    virtual std::vector<uint32_t> GetSampleParameters() const = 0;

    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }
    const std::set<IListener*>& GetListeners() const { return mListeners; }

private:
    std::set<IListener*> mListeners;
};
} // namespace JuceKelvoraLib

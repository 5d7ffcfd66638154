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
        AudioSample() = default;
        // Keeps at most 255 bytes of the name, up to its first zero byte.
        explicit AudioSample(const std::string& name, int32_t indexerId = -1, int32_t nodeIndex = -1);

        // From a sample parameter's value. Never throws: a failure is logged and keeps what
        // was read before it, the default record for the rest.
        static AudioSample FromString(const void* bytes, uint32_t size);
        // The parameter's value: a fixed-size record (290 bytes for the default one).
        std::string SaveToString() const;

        std::string mName;
        int32_t mIndexerId = -1;
        int32_t mNodeIndex = -1;
    };

    // The samples folder of an instrument (its folder name; empty for the samples folder
    // itself): the shared data folder's, unless that is missing, empty or closed to everyone,
    // else the installation's; empty when neither exists.
    static std::string FindSamplesFolder(const std::string& instrumentFolder);
    // The same below the given shared data folder and installation folder.
    static std::string FindSamplesFolder(const std::string& instrumentFolder, const std::string& dataRoot,
                                         const std::string& binaryBaseFolder);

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

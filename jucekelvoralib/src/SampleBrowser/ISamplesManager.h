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
    // What the manager answers for a sample operation and tells its listeners; the
    // missing-sample popup counts every value but kSampleOk and kSampleEmpty as missing.
    enum EStatus : int
    {
        // Resolves to an existing file of a supported type, or the operation succeeded.
        kSampleOk = 0,
        // The parameter id is not one of the manager's sample parameters.
        kSampleInternalError = 1,
        // The reference names an index the manager does not have, or its indexes cannot be written.
        kSampleIndexerNotFound = 2,
        // A node position outside the index's used range, or a root node with an empty name.
        kSamplePathNotInIndexer = 3,
        // The folder of the referenced node does not exist.
        kSamplePathNotOnDisk = 4,
        // The folder of the referenced node is a regular file.
        kSampleBadFolderFormat = 5,
        // The sample file does not exist.
        kSampleFileNotFound = 6,
        // The path names something that is not a regular file, or an unsupported extension.
        kSampleBadFileName = 7,
        // A node has a parent position but its index has no parent index (or the chain loops).
        kSampleBadNodeDependency = 8,
        // The sample name or path is empty.
        kSampleEmpty = 9,
        // The path is too long for the processor-path value.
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

    // Finds or adds a node with this path and parent in the index; its position in node.
    virtual bool AddPath(int32_t indexerId, const std::string& path, int32_t& node, int32_t parentNode) = 0;
    // Splits a path into the full path of a node of index 0 and the rest.
    virtual bool SplitPath(const std::string& path, std::string& root, std::string& relative, int32_t& node) = 0;
    // Overwrites a used node; an empty path frees it.
    virtual bool SetPath(int32_t indexerId, int32_t node, const std::string& path, int32_t parentNode) = 0;
    // Resolves the sample and sends the result to the parameter's path companion; with
    // writeReference the sample is also stored in the parameter.
    virtual int ApplySample(const AudioSample& sample, uint32_t paramId, bool writeReference, std::string& path) = 0;
    // Stores the file as the parameter's sample; with notify the path also reaches the
    // parameter's path companion. No listener hears of the manager's own write.
    virtual int SetSample(const std::string& path, uint32_t paramId, bool notify) = 0;
    // Writes a path as a processor-path value.
    virtual int SetProcessorPath(const std::string& path, uint32_t paramId) = 0;
    virtual std::string GetSamplesFolder() const = 0;
    // An empty record for an id that is no sample parameter.
    virtual AudioSample GetSample(uint32_t paramId) const = 0;
    // kSampleOk with the file's path written back, or why not.
    virtual int ResolveSamplePath(const AudioSample& sample, std::string& path) const = 0;
    virtual std::vector<uint32_t> GetSampleParameters() const = 0;
    // The sample file extensions, dot included, lower case.
    virtual std::vector<std::string> GetSupportedExtensions() const { return {}; }
    // Resolves every sample again and tells the listeners; nothing is written.
    virtual void RefreshSampleStates() {}

    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }
    const std::set<IListener*>& GetListeners() const { return mListeners; }

private:
    std::set<IListener*> mListeners;
};
} // namespace JuceKelvoraLib

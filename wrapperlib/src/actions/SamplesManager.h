#pragma once

// A slot's samples manager: keeps its indexer, sample and processor-path parameters
// consistent. It turns a chosen file into a reference against the deepest index whose folder
// holds it, resolves references back to files, follows processor-path and sample changes and
// preset loads, and tells its listeners the state of every sample. Message thread only.

#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"
#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "jucekelvoralib/src/SampleBrowser/SampleExportInfo.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
class IBaseController;

class SamplesManager : public JuceKelvoraLib::ISamplesManager,
                       public JuceKelvoraLib::IPresetManager::IListener,
                       public IParamAction
{
public:
    // The longest resolved path a reference gives the processor.
    static constexpr std::size_t kMaxFullPath = 255;
    // The longest path a user's or the processor's choice gives it; a longer one clears it.
    static constexpr std::size_t kMaxProcessorPath = 259;

    // From the "samplesmanager" element; throws CException for a bad description, an
    // instrument without samples, a missing controller or preset manager, or no indexer.
    static std::unique_ptr<SamplesManager> Create(const XmlTools::Node* node, const std::string& name,
                                                  const ParamIdFromName& paramIdFromName,
                                                  IBaseController* controller, int32_t instrumentId);
    ~SamplesManager() override;
    SamplesManager(const SamplesManager&) = delete;
    SamplesManager& operator=(const SamplesManager&) = delete;

    bool AddPath(int32_t indexerId, const std::string& path, int32_t& node, int32_t parentNode) override;
    bool SplitPath(const std::string& path, std::string& root, std::string& relative, int32_t& node) override;
    bool SetPath(int32_t indexerId, int32_t node, const std::string& path, int32_t parentNode) override;
    int ApplySample(const AudioSample& sample, uint32_t paramId, bool writeReference, std::string& path) override;
    int SetSample(const std::string& path, uint32_t paramId, bool notify) override;
    int SetProcessorPath(const std::string& path, uint32_t paramId) override;
    std::string GetSamplesFolder() const override { return mSamplesFolder; }
    AudioSample GetSample(uint32_t paramId) const override;
    int ResolveSamplePath(const AudioSample& sample, std::string& path) const override;
    std::vector<uint32_t> GetSampleParameters() const override { return mSampleParamIds; }
    std::vector<std::string> GetSupportedExtensions() const override { return mExtensions; }
    std::string GetSampleName(const void* bytes, uint64_t size) const override;
    void RefreshSampleStates() override;

    void ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source) override;
    void OnEditedPresetChanged() override;

    // The reference's name as stored (its length bounds it).
    static std::string GetSampleFileName(const AudioSample& sample);

    const std::vector<std::unique_ptr<FilePathIndexer>>& GetIndexers() const { return mIndexers; }
    const std::vector<std::string>& GetExportSubfolders() const { return mExportSubfolders; }
    const std::vector<std::string>& GetIgnoredExportExtensions() const { return mIgnoredExportExtensions; }
    const std::vector<std::string>& GetIgnoredExportFolders() const { return mIgnoredExportFolders; }
    bool IsFullInAppExport() const { return mFullInAppExport; }
    int32_t GetInstrumentId() const { return mInstrumentId; }

    // What the description gives, read before anything is checked or registered.
    struct SDescription
    {
        std::vector<std::string> mIndexerParamNames;
        std::vector<std::string> mSampleParamNames;
        std::vector<std::string> mProcessorPathParamNames;
        std::vector<uint32_t> mIndexerParamIds;
        std::vector<uint32_t> mSampleParamIds;
        std::vector<uint32_t> mProcessorPathParamIds;
        std::vector<std::string> mExtensions;
        std::vector<std::string> mExportSubfolders;
        std::vector<std::string> mIgnoredExportExtensions;
        std::vector<std::string> mIgnoredExportFolders;
        bool mFullInAppExport = false;
    };
    // With keepNames the parameters stay names (no ids, so an unknown name is no error): the
    // form a preset's sample export needs for an instrument no slot holds.
    static SDescription ReadDescription(const XmlTools::Node& node, const ParamIdFromName& paramIdFromName,
                                        bool keepNames = false);

    // The settings as the sample export and import of presets need them: copies only, as the
    // manager may be deleted while a bundle is written.
    JuceKelvoraLib::SampleExportInfo BuildParameterNameList() const;

private:
    SamplesManager(IBaseController* controller, SDescription description, std::string samplesFolder,
                   int32_t instrumentId);
    void Register();

    FilePathIndexer* FindIndexer(int32_t id) const;
    int32_t SamplePosition(uint32_t paramId) const;
    int GetFullPath(const FilePathIndexer& index, int32_t node, std::string& path) const;
    bool SplitWithIndex(const FilePathIndexer& index, const std::string& canonicalPath, std::string& root,
                        std::string& relative, int32_t& node) const;
    std::vector<const FilePathIndexer*> ByDepth() const;
    bool WriteIndexerChain(int32_t indexerId);
    // Writes the bytes unless the parameter holds them already; own notifications ignored.
    void Write(uint32_t paramId, const std::string& bytes, int32_t source);
    void Write(uint32_t paramId, const std::string& bytes) { Write(paramId, bytes, mWriteSource); }
    void OnParamChanged(uint32_t paramId);
    void OnProcessorPathChanged(std::size_t position);
    void ReplaceIndexers();
    void TellListeners(uint32_t paramId, int status, const std::string& path);
    uint32_t DescribedSlots(std::size_t position) const;
    std::string ParamName(uint32_t paramId) const;

    IBaseController* mController;
    uint32_t mSourceId = 0;
    std::vector<std::unique_ptr<FilePathIndexer>> mIndexers;
    std::vector<uint32_t> mIndexerParamIds;
    std::vector<uint32_t> mSampleParamIds;
    std::vector<uint32_t> mProcessorPathParamIds;
    std::vector<std::string> mExtensions;
    std::vector<std::string> mExportSubfolders;
    std::vector<std::string> mIgnoredExportExtensions;
    std::vector<std::string> mIgnoredExportFolders;
    bool mFullInAppExport = false;
    std::string mSamplesFolder;
    int32_t mInstrumentId = 0;
    bool mIsUpdating = false;

    // The source of the writes under way: mSourceId, or the preset load's while one is applied.
    int32_t mWriteSource = 0;
    // Per indexer, the slot count its parameter had at creation: a damaged stored value
    // falls back to it.
    std::vector<int32_t> mDescribedSlots;
    JuceKelvoraLib::IPresetManager* mPresetManager = nullptr;
    ActionTools::ParamSubscriptions mSubscriptions;
};
} // namespace WrapperLib

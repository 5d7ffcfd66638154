#pragma once

// The button through which a sample file is assigned to one sample parameter. Other
// components send it paths through its slots; it hands them to the samples manager, tells
// the loaded name through signals, can write the file's short name into a data parameter,
// and refuses, for checked loads, files outside a length range with the message popup.

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/SndfileApi.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace JuceKelvoraLib
{

class ISampleLoader : public Button, public ISamplesManager::IListener
{
public:
    // Reads the header of a sound file into the record; false when it cannot be opened.
    using HeaderReader = std::function<bool(const std::string& path, SF_INFO& info)>;

    // Throws CException without a samples manager.
    ISampleLoader(const std::string& name, ISamplesManager* samplesManager);
    ~ISampleLoader() override;

    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;

    // Loads the file when its length lies in the range; false, with the reason in the popup,
    // otherwise. Never throws.
    virtual bool LoadSampleChecked(const std::string& path);
    virtual void LoadSample(const std::string& path) = 0;
    virtual void SetLoadStatus(int status, const std::string& path);

    // Empty after a good or empty load, "Error" after a failed one.
    const std::string& GetStatusText() const { return mStatusText; }
    void SetDurationRange(uint64_t minMs, uint64_t maxMs)
    {
        mMinDuration = minMs;
        mMaxDuration = maxMs;
    }
    void SetShowMessagePopup(bool show) { mShowMessagePopup = show; }
    // For a test of the library's absence; the default opens the file, reads its header and
    // closes it again.
    void SetHeaderReader(HeaderReader reader) { mReadHeader = std::move(reader); }
    static bool ReadHeader(const std::string& path, SF_INFO& info);

    // The text of a samples manager's status; empty for success, an empty sample and codes
    // past the last.
    static std::string StatusText(int status);

protected:
    // Tells the user why a checked load was refused; without a popup it goes to the log.
    void Refuse(const std::string& message);
    bool CheckAndLoad(const std::string& path);

    ISamplesManager* mSamplesManager;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mSampleLoaded;

private:
    SF_INFO mInfo{};
    HeaderReader mReadHeader = &ISampleLoader::ReadHeader;
    uint64_t mMaxDuration = std::numeric_limits<uint64_t>::max();
    uint64_t mMinDuration = 0;
    DeclarativeUI::IMessagePopup* mPopup = nullptr;
    bool mShowMessagePopup = true;
    std::string mStatusText;
};

class SampleLoader : public ISampleLoader, public DeclarativeUI::IViewControlledWithParamList
{
public:
    static constexpr size_t kSampleRole = 0;
    static constexpr size_t kShortNameRole = 1;

    SampleLoader(const std::string& name, ISamplesManager* samplesManager,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds,
                 const std::vector<std::string>& paramNames);
    static SampleLoader* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LoadSample(const std::string& path) override;
    void OnSampleChanged(uint32_t paramId, int status, const std::string& resolvedPath) override;
    // The loader hears of its samples through the samples manager.
    void OnParamValueChanged(uint32_t /*paramId*/) override {}

    void LoadSampleForParam(const std::string& path, uint32_t paramId);
    // The file's name without folder and extension, at the short-name parameter's length.
    void WriteShortName(const std::string& path);
    // Clears the parameter's sample when the deleted file (or, with folder, the deleted
    // folder) is the sample's file (or holds it).
    void ClearIfMatch(const std::string& deletedPath, bool folder, uint32_t paramId);
    void ClearIfMatchAny(const std::string& deletedPath, bool folder);

    uint32_t GetSampleParamId() const { return mRoleParamIds[kSampleRole]; }

private:
    bool HasShortName() const { return mRoleParamIds[kShortNameRole] != DeclarativeUI::kCurrentParamId; }

    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mSampleNameLoaded;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mSampleNameLoadedNoExt;
};

// The path that a deleted file or folder must equal, or hold on whole components, for the
// sample's file to go with it.
bool DeletedPathTakes(const std::string& deletedPath, const std::string& samplePath, bool folder);
} // namespace JuceKelvoraLib

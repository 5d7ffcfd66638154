#pragma once

// Keeps the presets of one editor's parameters (an envelope, a shape) apart from the
// instrument's presets: shipped ones read from the bundle's "Factory" folder, the user's own
// written below the user's data folder in "User". Loads a preset into a block of parameters
// as one undo step, saves a block, removes user presets and steps through the list; tells its
// handlers (the browsers) when a block's preset name changes.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/widgets/localpresets/ILocalPresetSource.h"

#include "basictools/XmlTools.h"

#include "jucekelvoralib/src/actions/localpresets/LocalPresetFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// What a block controls: a view's whole parameter list, or one parameter.
struct LocalPresetTarget
{
    DeclarativeUI::IViewControlled* view = nullptr;
    uint32_t paramId = 0xFFFFFFFFu;
};

struct LocalPresetParamEntry
{
    uint32_t paramId = 0xFFFFFFFFu;
    bool shown = true;
};

class LocalPresetManager : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Slots,
                           public ILocalPresetSource
{
public:
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;

    // Throws CException for a declaration error; reads no file beyond listing the folders.
    static LocalPresetManager* Create(const XmlTools::Node* element, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    LocalPresetManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       std::vector<uint32_t> paramIds);
    ~LocalPresetManager() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnParamValueChanged(uint32_t paramId) override;

    bool LoadPreset(size_t presetIdx, size_t block) override;
    bool SavePreset(std::string name, size_t block, bool failIfExists) override;
    bool RemovePreset(size_t presetIdx) override;
    void RefreshPresetList() override;

    size_t GetPresetCount() const override { return mFactoryPresets.size() + mUserPresets.size(); }
    // The file of an index; empty with code 2 (outside the lists) or 4 (no longer a file).
    std::string GetPresetPathFromIdx(size_t presetIdx);
    std::string GetPresetNameFromIdx(size_t presetIdx) override;
    // The parsed "rootnode" of the file, in the caller's document and text; null with code 3
    // (none without a code for an empty path).
    XmlTools::Node* OpenPreset(const std::string& path, XmlTools::Document& document, std::string& text);
    int GetErrorCode() const { return mErrorCode; }
    std::string GetErrorString() const override;

    void SetPresetNameParam(size_t block, const std::string& text) override;
    std::string GetPresetNameParamText(size_t block) override;
    bool InitParamIdsFromTarget(size_t block);

    const std::vector<std::string>& GetFactoryPresets() const override { return mFactoryPresets; }
    const std::vector<std::string>& GetUserPresets() const override { return mUserPresets; }
    const std::vector<uint32_t>& GetPresetNameParamIds() const override { return mPresetNameParamIds; }
    const std::vector<LocalPresetParamEntry>& GetParamEntries() const { return mParamEntries; }
    size_t GetBlockCount() const override { return mTargets.size(); }
    size_t GetCurrentPreset() const override { return mCurrentPreset; }
    size_t GetCurrentTarget() const { return mCurrentTarget; }
    const std::string& GetFactoryFolder() const { return mFactoryFolder; }
    const std::string& GetUserFolder() const { return mUserFolder; }
    bool ShowsSubfolders() const { return mShowSubfolders; }

private:
    void ReadOptions(const XmlTools::Node* element, DeclarativeUI::SShared& shared);
    void AddTargetParams(const LocalPresetTarget& target);
    bool WritePreset(const std::string& path);
    // Makes the user folder (mode 0700) and the name's subfolder check; the file's path, or
    // empty with code 7.
    std::string UserPathFor(const std::string& name);
    // A list name as the browser shows it: without its subfolder when subfolders are listed.
    std::string ShownName(const std::string& listName) const;
    void LoadRelative(long step);
    // The load's writes: the file's values, then the defaults of the numbers it left out.
    void ApplyValues(const std::vector<LocalPresetParamEntry>& entries,
                     const std::vector<LocalPresets::SStoredValue>& values, const std::vector<bool>& covered);

    std::vector<std::vector<LocalPresetTarget>> mTargets;
    std::vector<uint32_t> mPresetNameParamIds;
    std::vector<LocalPresetParamEntry> mParamEntries;
    std::string mExtension;
    std::string mFactoryFolder;
    std::string mUserFolder;
    std::string mHistoryDescription;
    bool mShowSubfolders = false;
    bool mSaveOnlyShownTargets = false;
    bool mSaveAllTargets = false;
    bool mReverseUndo = false;
    int mPrioritaryParamIdx = -1;
    std::vector<std::string> mFactoryPresets;
    std::vector<std::string> mUserPresets;
    int mErrorCode = 0;
    // A handler destroyed before the manager is skipped.
    std::vector<juce::Component::SafePointer<juce::Component>> mHandlers;
    size_t mCurrentTarget = 0;
    size_t mCurrentPreset = 0;
};
} // namespace JuceKelvoraLib

#pragma once

// Keeps the presets of one editor's parameters (an envelope, a shape) apart from the
// instrument's presets: shipped ones read from the bundle's "Factory" folder, the user's own
// written below the user's data folder in "User". Loads a preset into a block of parameters
// as one undo step, saves a block, removes user presets and steps through the list; tells its
// handlers (the browsers) when a block's preset name changes.

#include "jucekelvoralib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Signals.h"

#include "basictools/XmlTools.h"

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
                           public DeclarativeUI::Slots
{
public:
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;

    // A browser of the presets: a component named by a "handler" attribute.
    class GuiHandler
    {
    public:
        virtual ~GuiHandler() { mManager = nullptr; }
        // The block's preset name parameter changed: name ends at its first zero byte.
        virtual void OnPresetNameChanged(size_t /*block*/, const std::string& /*name*/) {}

        // Set by the manager that adopted the handler, cleared when that manager goes.
        LocalPresetManager* mManager = nullptr;
    };

    // Throws CException for a declaration error; reads no file beyond listing the folders.
    static LocalPresetManager* Create(const XmlTools::Node* element, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    LocalPresetManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       std::vector<uint32_t> paramIds);
    ~LocalPresetManager() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnParamValueChanged(uint32_t paramId) override;

    // Combined index: the factory presets, then the user presets. False with a code on failure.
    bool LoadPreset(size_t presetIdx, size_t block);
    bool SavePreset(const std::string& name, size_t block, bool failIfExists);
    bool RemovePreset(size_t presetIdx);
    void RefreshPresetList();

    size_t GetPresetCount() const { return mFactoryPresets.size() + mUserPresets.size(); }
    // The file of an index; empty with code 2 (outside the lists) or 4 (no longer a file).
    std::string GetPresetPathFromIdx(size_t presetIdx);
    // The name shown: without its subfolder when subfolders are listed. Empty with code 2.
    std::string GetPresetNameFromIdx(size_t presetIdx);
    // The parsed "rootnode" of the file, in the caller's document and text; null with code 3
    // (none without a code for an empty path).
    XmlTools::Node* OpenPreset(const std::string& path, XmlTools::Document& document, std::string& text);
    int GetErrorCode() const { return mErrorCode; }
    std::string GetErrorString() const;

    // Writes the text, fitted to the parameter's size, into the block's name parameter.
    void SetPresetNameParam(size_t block, const std::string& text);
    std::string GetPresetNameParamText(size_t block);
    bool InitParamIdsFromTarget(size_t block);

    const std::vector<std::string>& GetFactoryPresets() const { return mFactoryPresets; }
    const std::vector<std::string>& GetUserPresets() const { return mUserPresets; }
    const std::vector<uint32_t>& GetPresetNameParamIds() const { return mPresetNameParamIds; }
    const std::vector<LocalPresetParamEntry>& GetParamEntries() const { return mParamEntries; }
    size_t GetBlockCount() const { return mTargets.size(); }
    size_t GetCurrentPreset() const { return mCurrentPreset; }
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
    void LoadRelative(long step);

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

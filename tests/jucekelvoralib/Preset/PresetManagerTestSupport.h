/*
 * Lets preset manager code run without a real instrument and leaves a readable trace of what it
 * did. TestManager creates a FakeWrapper, passes ownership to the manager base and keeps a raw
 * pointer, so a test adds parameters and reads values back through mWrapper. The wrapper notes
 * which parameter selection was in force when a value was applied, and the manager writes its
 * service calls down as text, so a test checks the order of work by comparing string lists.
 */
#pragma once

// A preset manager over a small fake parameter set: a wrapper whose parameters are plain
// values with names, slots and singles, a manager that records the controller services it
// is asked for, and a listener that records the events it receives.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetParamWrapper.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "tests/support/RecordingUndoSystem.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace PresetManagerTest
{
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::PresetDataId;

class FakeWrapper : public JuceKelvoraLib::IPresetParamWrapper
{
public:
    struct SParam
    {
        std::string mName;
        unsigned mSlot = 0;
        int mSingle = -1;
        float mDefault = 0.0f;
        float mValue = 0.0f;
    };

    // The returned id is the index in mParams, and the overrides below take it as paramId: the
    // first parameter added gets 0. The current value starts equal to the default.
    unsigned Add(const std::string& name, unsigned slot, int single, float defaultValue)
    {
        mParams.push_back({name, slot, single, defaultValue, defaultValue});
        return static_cast<unsigned>(mParams.size() - 1);
    }
    // An unknown name gives -1.0f instead of failing, so a mistyped name shows up as that value.
    // If two parameters share a name, the first one answers.
    float Value(const std::string& name) const
    {
        for (const SParam& param : mParams)
            if (param.mName == name)
                return param.mValue;
        return -1.0f;
    }
    // Writes straight into the fake, with no undo entry and no event. An unknown name is ignored,
    // and unlike Value it touches every parameter of that name.
    void Set(const std::string& name, float value)
    {
        for (SParam& param : mParams)
            if (param.mName == name)
                param.mValue = value;
    }

    // The selectors only remember which one ran last. GetParameterIds does not filter by it; the
    // mode becomes visible in the entries of mApplied.
    void ClearParameterFilter() override { mMode = "none"; }
    void SelectStateParameters() override { mMode = "state"; }
    void SelectPresetParametersForLoad() override { mMode = "load"; }
    void SelectPresetParametersForCapture() override { mMode = "capture"; }
    void SelectPresetParameters() override { mMode = "preset"; }
    void SelectMidiAssignableParameters() override { mMode = "midi"; }
    void ConvertVersionedValue(PresetData&, unsigned) override { ++mVersionedConversions; }
    bool ConvertPresetVersion(PresetData&, unsigned) override { return false; }
    void ApplyParameterFromPreset(const PresetData& preset, unsigned paramId) override
    {
        SParam& param = mParams.at(paramId);
        const auto it = preset.mValues.find(param.mName);
        // A parameter the preset does not mention goes back to its default; it does not keep the
        // value it had before the load.
        param.mValue = it != preset.mValues.end() ? it->second : param.mDefault;
        // Loading "Cutoff" after SelectPresetParametersForLoad adds "Cutoff@load", so one entry
        // proves both the order and the selection.
        mApplied.push_back(param.mName + "@" + mMode);
    }
    void StoreParameterInPreset(PresetData& preset, unsigned paramId) override
    {
        const SParam& param = mParams.at(paramId);
        // The key is the plain name, the same one ApplyParameterFromPreset looks up, so a captured
        // preset can be applied again.
        preset.mValues[param.mName] = param.mValue;
    }
    std::string GetParamDisplayName(unsigned paramId) override { return "Display " + mParams.at(paramId).mName; }
    std::string GetParamName(unsigned paramId) override { return mParams.at(paramId).mName; }
    int GetParamSingleId(unsigned paramId) override { return mParams.at(paramId).mSingle; }
    // Slot 0 selects all parameters, while slot 2 selects just those added with slot 2. The ids
    // come back in ascending order.
    std::vector<unsigned> GetParameterIds(unsigned slot) override
    {
        std::vector<unsigned> ids;
        for (unsigned id = 0; id < mParams.size(); ++id)
            if (slot == 0 || mParams[id].mSlot == slot)
                ids.push_back(id);
        return ids;
    }
    std::string GetInstrumentVersion(unsigned instrumentIndex) override
    {
        const auto it = mVersions.find(instrumentIndex);
        return it != mVersions.end() ? it->second : std::string();
    }

    std::vector<SParam> mParams;
    std::map<unsigned, std::string> mVersions{{51, "1.2.0"}, {60, "2.0.0"}};
    std::string mMode = "none";
    std::vector<std::string> mApplied;
    int mVersionedConversions = 0;
};

// Answers from containers that the test fills. A path is looked up by preset name alone, so two
// ids that differ only in pack or mode get the same path.
class FakeBrowser : public JuceKelvoraLib::IPresetBrowserController
{
public:
    JuceKelvoraLib::IPlaylistController* GetPlaylistController() override { return nullptr; }
    std::string GetDatabaseFolder() const override { return mFolder; }
    std::string FindPresetPath(const PresetDataId& id, bool) const override
    {
        const auto it = mPaths.find(id.mName);
        return it != mPaths.end() ? it->second : std::string();
    }
    bool PresetNameExists(const std::string& name) const override { return mNames.count(name) > 0; }
    bool PackExists(const std::string& pack) const override { return mPacks.count(pack) > 0; }
    void OnPresetLoaded(const PresetData& preset) override { mLoaded.push_back(preset.mId.mName); }

    std::string mFolder;
    std::map<std::string, std::string> mPaths;
    std::set<std::string> mNames;
    std::set<std::string> mPacks;
    std::vector<std::string> mLoaded;
};

// Records every event with its arguments, in arrival order, and whether it arrived on the
// message thread.
class RecordingListener : public JuceKelvoraLib::IPresetManager::IListener
{
public:
    void OnPresetManagerChanged() override { Record("manager"); }
    void OnEditedPresetChanged() override { Record("edited"); }
    void OnSlotPresetSelected(const PresetDataId& id, int32_t slot, int32_t single) override
    {
        Record("selected " + id.mName + " " + std::to_string(slot) + " " + std::to_string(single));
    }

    void Record(const std::string& event)
    {
        const bool onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        // The suffix changes the text itself, so an event on the wrong thread breaks a plain
        // comparison of the event list.
        mEvents.push_back(onMessageThread ? event : event + " (other thread)");
    }

    std::vector<std::string> mEvents;
};

class TestManager : public JuceKelvoraLib::IPresetManager
{
public:
    explicit TestManager(bool withWrapper = true)
    {
        if (withWrapper)
        {
            auto wrapper = std::make_unique<FakeWrapper>();
            // The pointer has to be taken before the move, which leaves the local unique_ptr null.
            // With withWrapper false, mWrapper stays null and no wrapper is set.
            mWrapper = wrapper.get();
            SetPresetParamWrapper(std::move(wrapper));
        }
    }

    void SetPresetLoading(bool loading, unsigned slot) override
    {
        // Start and end of a load differ in the first word: slot 2 logs "loading 2" and then
        // "loaded 2".
        mCalls.push_back(std::string(loading ? "loading " : "loaded ") + std::to_string(slot));
    }
    void BeginPresetChange(int32_t reason) override { mCalls.push_back("begin change " + std::to_string(reason)); }
    void EndPresetChange() override { mCalls.push_back("end change"); }
    void RestoreUndoRecording() override { mCalls.push_back("restore undo"); }
    void UpdateMultiModeParameter(unsigned slot) override { mCalls.push_back("multi mode " + std::to_string(slot)); }
    bool IsRestoringState() const override { return mRestoring; }

    // Makes the record the edited preset, as a load would, without applying values.
    void Take(const PresetData& preset) { SetEditedPreset(preset, 0); }
    SPresetState& State() { return EditedPreset(); }

    FakeWrapper* mWrapper = nullptr;
    std::vector<std::string> mCalls;
    bool mRestoring = false;
};

inline PresetDataId MakeId(const std::string& name, int32_t instrument = 51, int32_t mode = 0,
                           const std::string& pack = "Pack")
{
    PresetDataId id;
    id.mName = name;
    id.mPack = pack;
    id.mInstrumentIndex = instrument;
    id.mMode = mode;
    return id;
}

// The message thread of the tests: the thread that first asks for the message manager.
class MessageThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { juce::MessageManager::getInstance(); }
};
} // namespace PresetManagerTest

namespace PresetManagerTest
{
using FakeUndo = UndoTest::RecordingUndoSystem;

// Adds a recording undo system to the manager. mUndo is public so that a test can open
// transactions itself or inspect what was recorded.
class UndoManager : public TestManager
{
public:
    IUndoSystem* GetUndoSystem() override { return &mUndo; }
    FakeUndo mUndo;
};
} // namespace PresetManagerTest

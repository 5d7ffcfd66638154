/*
 * Test doubles that let the undo system run without a real clock, message loop, plug-in or preset
 * manager. TestController joins them: a change made through Turn or Set enters its parameter
 * manager, which tells the parameter recorder before storing the value, and the recorder works
 * with the undo system the controller owns. That undo system reads its time from the fake clock
 * and posts its work to the fake queue, so nothing posted runs until a test calls RunOne. The
 * preset and playlist fakes log calls as short strings that a test can compare. The parameter
 * description table is shared by the whole process, so only one TestController can be alive at a
 * time.
 */
#pragma once

// Undo tests: a clock the test moves by hand, a message queue the test runs, a controller
// with a few parameters whose changes go through the recording road, and a preset manager
// with a browser and a playlist that record what they are asked.

#include "wrapperlib/src/Undo/IUndoController.h"
#include "wrapperlib/src/Undo/ParamChangeRecorder.h"
#include "wrapperlib/src/Undo/PresetChangeRecorder.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParameterDescriptors.h"
#include "enginelib/src/Params/VstParam.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include "../../enginelib/Params/FakeParamManager.h"
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace UndoTest
{
// One millisecond in the unit of FakeClock::mNow, which therefore counts nanoseconds: Advance(10)
// adds 10,000,000.
constexpr int64_t kMs = 1000000;
constexpr int32_t kGui = 10; // a GUI parameter controller's source

class FakeClock
{
public:
    // Far from the clock's epoch, as a real monotonic clock is.
    int64_t mNow = 1000000 * kMs;
    // Time stands still between calls, so two changes with no Advance between them carry the same
    // time.
    void Advance(int64_t ms) { mNow += ms * kMs; }
};

// First in, first out, and run on the caller's thread. Posting never runs the work, so a test can
// look at the state both before and after a posted step.
class FakeMessageQueue
{
public:
    bool Post(std::function<void()> work)
    {
        // Refused work is dropped, not kept for later, and the false goes back to whoever posted
        // it.
        if (mRefuse)
            return false;
        mQueue.push_back(std::move(work));
        return true;
    }
    // Runs what is queued now; true when something ran.
    bool RunOne()
    {
        if (mQueue.empty())
            return false;
        // The entry leaves the queue before it runs, so work that posts again or calls RunOne
        // itself doesn't meet its own entry a second time.
        std::function<void()> work = std::move(mQueue.front());
        mQueue.pop_front();
        work();
        return true;
    }
    std::deque<std::function<void()>> mQueue;
    // Set to true to act out a message loop that takes no more work.
    bool mRefuse = false;
};

class CountingListener : public JuceKelvoraLib::IPresetManager::IUndoSystem::Listener
{
public:
    void OnUndoSystemChanged() override { ++mCalls; }
    int mCalls = 0;
};

class FakePlaylist : public JuceKelvoraLib::IPlaylistController
{
public:
    JuceKelvoraLib::SPlaylistPreset GetCurrentPreset() const override
    {
        // A negative row means nothing is selected and gives a default preset. Any other value
        // must be a valid row of mEntries, as the access below doesn't check it.
        if (mCurrent < 0)
            return {};
        // With the default entries, row 1 gives index 1, path "/presets/1/copy" and name "Lead".
        return {mCurrent, PathOf(mCurrent), mEntries[static_cast<size_t>(mCurrent)]};
    }
    int32_t FindPresetRowByPath(const std::string& path) const override
    {
        // Paths are rebuilt from the row number, so "/presets/2/copy" finds row 2 as long as there
        // are at least three entries. An empty or unknown path gives -1.
        for (size_t i = 0; i < mEntries.size(); ++i)
            if (!path.empty() && PathOf(static_cast<int32_t>(i)) == path)
                return static_cast<int32_t>(i);
        return -1;
    }
    bool SelectPreset(int32_t index, bool noAutosave, bool noLoad) override
    {
        // The flags are written as 0 or 1: SelectPreset(2, true, false) logs "select 2 1 0".
        mCalls.push_back("select " + std::to_string(index) + " " + std::to_string(noAutosave) + " " +
                         std::to_string(noLoad));
        // Only the selection moves. Nothing is loaded whatever noLoad says, so a test reads the
        // flags from mCalls.
        mCurrent = index;
        return true;
    }
    // Each row its own copy: names may repeat, paths do not.
    static std::string PathOf(int32_t row) { return "/presets/" + std::to_string(row) + "/copy"; }

    std::vector<std::string> mEntries{"Pad", "Lead", "Bass"};
    int32_t mCurrent = -1;
    std::vector<std::string> mCalls;
};

class FakeBrowser : public JuceKelvoraLib::IPresetBrowserController
{
public:
    JuceKelvoraLib::IPlaylistController* GetPlaylistController() override { return &mPlaylist; }
    FakePlaylist mPlaylist;
};

class FakePresetManager : public JuceKelvoraLib::IPresetManager
{
public:
    IUndoSystem* GetUndoSystem() override { return mUndo; }
    bool Load(JuceKelvoraLib::PresetData& preset, unsigned slot) override
    {
        // Logged as name and slot, for example "load Lead 0", in the same list as the "modified"
        // entries, so the order between the two can be checked.
        mCalls.push_back("load " + preset.mId.mName + " " + std::to_string(slot));
        // The loaded preset becomes the edited one and counts as unmodified until
        // AnnounceEditedPresetForSlot is called.
        mState.mPreset = preset;
        mState.mModified = false;
        return true;
    }
    JuceKelvoraLib::PresetData CapturePresetData(JuceKelvoraLib::IPresetParamWrapper&, unsigned) override
    {
        // Both arguments are ignored: the capture is whatever Load or BecomeCurrent stored last,
        // and parameter changes don't show up in it.
        return mState.mPreset;
    }
    JuceKelvoraLib::IPresetParamWrapper* GetPresetParamWrapper() override { return nullptr; }
    const SPresetState& GetEditedPreset() const override { return mState; }
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    JuceKelvoraLib::IPresetBrowserController& GetPresetBrowserController() override
    {
        // Code under test has to ask HasPresetBrowserController first; without a browser this
        // throws instead of returning a reference to nothing.
        if (mBrowser == nullptr)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        return *mBrowser;
    }
    void AnnounceEditedPresetForSlot(int32_t slot) override
    {
        mState.mModified = true;
        mCalls.push_back("modified " + std::to_string(slot));
    }

    // Stands for a load done by the manager between its preset-change hooks.
    void BecomeCurrent(const std::string& name)
    {
        // The whole preset is reset before the name is set, so no other field of the previous
        // preset survives. Unlike Load, this leaves no entry in mCalls.
        mState.mPreset = {};
        mState.mPreset.mId.mName = name;
        mState.mModified = false;
    }

    IUndoSystem* mUndo = nullptr;
    SPresetState mState;
    FakeBrowser mOwnBrowser;
    // Set to null to test a manager without a browser; mOwnBrowser stays in place and can be
    // connected again.
    FakeBrowser* mBrowser = &mOwnBrowser;
    std::vector<std::string> mCalls;
};

// The controller's parameter road: SetParamValue first runs the undo recording, then stores;
// the edit brackets also keep the undo system's gesture bookkeeping.
class RecordingParamManager : public ParamTest::FakeParamManager
{
public:
    RecordingParamManager() : FakeParamManager(false) {}

    int32_t SetParamValue(int32_t source, uint32_t id, const WrapperLib::ParamValue& value) override
    {
        // At this point the manager still holds the old value, while the new one comes as an
        // argument. Storing first would leave the recorder no old value to read from the manager.
        if (mRecorder != nullptr)
            mRecorder->RecordChange(source, id, value, 0);
        return FakeParamManager::SetParamValue(source, id, value);
    }
    void BeginParamEdit(int32_t source, uint32_t id) override
    {
        // Here the order is the reverse of SetParamValue: the base manager has already opened the
        // edit when the recorder hears of it. EndParamEdit keeps the same order.
        FakeParamManager::BeginParamEdit(source, id);
        if (mRecorder != nullptr)
            mRecorder->OnBeginParamEdit(source, id);
    }
    void EndParamEdit(int32_t source, uint32_t id) override
    {
        FakeParamManager::EndParamEdit(source, id);
        if (mRecorder != nullptr)
            mRecorder->OnEndParamEdit(source, id);
    }
    bool IsRestoringState() const override { return mRestoring; }

    // Not owned. While it is null, values are stored and edits bracketed without any recording.
    WrapperLib::ParamChangeRecorder* mRecorder = nullptr;
    // Set by a test to make the manager report that a state restore is under way.
    bool mRestoring = false;
};

// Parameter ids of the test instrument.
constexpr uint32_t kCutoffId = 0;                     // host, unit "Hz"
constexpr uint32_t kWaveId = 1;                       // host, items Saw / Square / Sine
// Internal ids have the top bit set and count up from there, while host ids count from 0.
constexpr uint32_t kAmountId = 0x80000000u;           // internal
constexpr uint32_t kSampleId = 0x80000001u;           // internal data, saved in presets
constexpr uint32_t kProcessorOnlyId = 0x80000002u;    // internal, ignored from the processor
constexpr uint32_t kUiIgnoredId = 0x80000003u;        // internal, ignored from the GUI
constexpr uint32_t kIndexerId = 0x80000004u;          // internal, a file indexer
constexpr uint32_t kSamplePathId = 0x80000005u;       // internal, a sample path not in presets
constexpr uint32_t kNotInPresetId = 0x80000006u;      // internal, neither in presets nor a path

class TestController : public WrapperLib::IUndoController
{
public:
    TestController()
    {
        // Drops a table left by an earlier controller, so that descriptors added below start from
        // an empty one.
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::Instance()->EnsureCount(1);
        WrapperLib::InstrumentParamDesc& table = WrapperLib::InstrumentParamDescArray::Instance()->At(0);

        // The order of the Add calls matches the ids above: Cutoff and Wave are 0 and 1, then
        // Amount to NotInPreset run from 0x80000000 to 0x80000006. Add a new parameter at the end
        // of its group, or the ids after it no longer fit.
        table.AddVstParamDescriptor(Descriptor("Cutoff", WrapperLib::kDefaultParamFlags));
        WrapperLib::ParamDescriptor wave = Descriptor("Wave", WrapperLib::kDefaultParamFlags);
        wave.mHasItems = true;
        wave.mItemList = table.CreateItemList();
        // The same three texts are given to the Wave parameter below; keep the two lists equal.
        wave.mItemList->mTexts = {"Saw", "Square", "Sine"};
        table.AddVstParamDescriptor(wave);

        const uint64_t preset = WrapperLib::kSavedInPreset;
        table.AddInternalParamDescriptor(Descriptor("Amount", preset));
        table.AddInternalParamDescriptor(Descriptor("Sample", preset));
        table.AddInternalParamDescriptor(Descriptor("ProcessorOnly", preset | WrapperLib::kHistoryIgnoreFromProcessor));
        table.AddInternalParamDescriptor(Descriptor("UiIgnored", preset | WrapperLib::kHistoryIgnoreFromUI));
        table.AddInternalParamDescriptor(Descriptor("Indexer", preset | WrapperLib::kIsFileIndexer));
        table.AddInternalParamDescriptor(Descriptor("SamplePath", WrapperLib::kIsAudioSamplePath));
        table.AddInternalParamDescriptor(Descriptor("NotInPreset", 0));

        // Created once all nine descriptors are in the table.
        mDescriptors = std::make_unique<WrapperLib::InstrumentParamDescProxy>(3);

        mParams.Add(std::make_unique<WrapperLib::VstParam>(kCutoffId, false, "Cutoff", "Hz", 1, 0.25f,
                                                           std::vector<std::string>{}, 0,
                                                           MappingTools::PotardMapping()));
        mParams.Add(std::make_unique<WrapperLib::VstParam>(kWaveId, true, "Wave", "", 1, 0.0f,
                                                           std::vector<std::string>{"Saw", "Square", "Sine"}, 0,
                                                           MappingTools::PotardMapping()));
        AddInternal(kAmountId, "Amount", 0.25f);
        AddInternal(kSampleId, "Sample", WrapperLib::ParamValue("ab", 2));
        // The low byte names the parameter, so 0x80000002 becomes "P2". These names differ from
        // the descriptor names such as "ProcessorOnly".
        for (uint32_t id : {kProcessorOnlyId, kUiIgnoredId, kIndexerId, kSamplePathId, kNotInPresetId})
            AddInternal(id, "P" + std::to_string(id & 0xFF), 0.0f);

        // Connected in the constructor body, when every member exists; until here mRecorder is
        // null and nothing is recorded.
        mParams.mRecorder = &mParamRecorder;
        mPresets.mUndo = &mUndo;
    }

    ~TestController() { WrapperLib::InstrumentParamDescArray::DeleteInstance(); }

    WrapperLib::IParamManager& GetParamManager() override { return mParams; }
    const WrapperLib::InstrumentParamDescProxy& GetParamDescriptors() const override { return *mDescriptors; }
    // Clearing mHasPresets lets a test run the recorders with no preset manager at all.
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return mHasPresets ? &mPresets : nullptr; }
    bool IsInitialized() const override { return mInitialized; }

    // A knob turned through the given values in one gesture.
    void Turn(uint32_t id, const std::vector<float>& values, int64_t msBetween = 10)
    {
        // The clock also moves after the last value. Two values at the default spacing are set at
        // 0 and 10 ms and the gesture ends at 20 ms. An empty list gives a gesture without any
        // change.
        mParams.BeginParamEdit(kGui, id);
        for (float value : values)
        {
            mParams.SetParamValue(kGui, id, value);
            mClock.Advance(msBetween);
        }
        mParams.EndParamEdit(kGui, id);
    }
    void Set(uint32_t id, const WrapperLib::ParamValue& value, int32_t source = kGui)
    {
        // No edit brackets and no clock movement: a single change outside a gesture, from
        // whichever source the test names.
        mParams.SetParamValue(source, id, value);
    }
    float Value(uint32_t id) { return mParams.Param(id).GetValue().GetFloat(); }

    FakeClock mClock;
    FakeMessageQueue mQueue;
    // Both callbacks reach into this object, so the clock and the queue are declared first: they
    // are built before the undo system and destroyed after it.
    WrapperLib::UndoSystem mUndo{[this]() { return mClock.mNow; },
                                 [this](std::function<void()> work) { return mQueue.Post(std::move(work)); }};
    RecordingParamManager mParams;
    FakePresetManager mPresets;
    bool mHasPresets = true;
    bool mInitialized = true;
    WrapperLib::PresetChangeRecorder mPresetRecorder{*this, mUndo};
    // Must stay below mPresetRecorder, since members are built in declaration order and this one
    // is handed that recorder's mCurrentPresetData.
    WrapperLib::ParamChangeRecorder mParamRecorder{*this, mUndo, mPresetRecorder.mCurrentPresetData};
    std::unique_ptr<WrapperLib::InstrumentParamDescProxy> mDescriptors;

private:
    static WrapperLib::ParamDescriptor Descriptor(const std::string& name, uint64_t flags)
    {
        WrapperLib::ParamDescriptor descriptor;
        descriptor.mName = name;
        descriptor.mDisplayName = name;
        descriptor.mFlags = flags;
        return descriptor;
    }
    void AddInternal(uint32_t id, const std::string& name, const WrapperLib::ParamValue& value)
    {
        mParams.Add(std::make_unique<ParamTest::TestInternalParam>(id, name, value));
    }
};

// A fresh logger per test, with the undo category logging.
class UndoTestBase : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nundo debug\ninternal debug\n");
    }
    // True when the text occurs anywhere within a single sink line; text that spans two lines
    // isn't found.
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};
} // namespace UndoTest

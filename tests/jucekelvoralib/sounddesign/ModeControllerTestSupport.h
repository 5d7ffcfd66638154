#pragma once

// The mode controller over a browser on real SQLite in a temporary HOME, with a recording
// observer, the posted completions kept in a queue that the test delivers, and the log's sink.

#include "BrowserControllerTestSupport.h"
#include "Waits.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "basictools/Exception.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignTaskState.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ModeControllerTest
{
using namespace BrowserTest;
using namespace JuceKelvoraLib::SoundDesignManager;
using Controller = SoundDesignerModeController;

// What an observer saw at a call: the call, and the status and task state then.
struct SSeen
{
    std::string mCall;
    std::string mText;
    int mKind = 0;
    int mState = 0;
    double mProgress = 0.0;
};

class RecordingObserver final : public ObserverSoundDesigner
{
public:
    RecordingObserver(Controller& controller, std::string name, std::vector<std::string>* calls = nullptr)
        : mController(controller), mName(std::move(name)), mCalls(calls)
    {
        mController.AddObserver(this);
    }
    ~RecordingObserver() { mController.RemoveObserver(this); }
    RecordingObserver(const RecordingObserver&) = delete;
    RecordingObserver& operator=(const RecordingObserver&) = delete;

    void OnPresetListChanged() override { Record("list"); }
    void OnStateChanged(const int& activeTab) override
    {
        mTabs.push_back(activeTab);
        Record("state");
    }
    size_t Notifications() const
    {
        size_t count = 0;
        for (const SSeen& seen : mSeen)
            count += seen.mCall == "state" ? 1 : 0;
        return count;
    }

    std::vector<SSeen> mSeen;
    std::vector<int> mTabs;

private:
    void Record(const std::string& call)
    {
        const Controller::SStatus status = mController.GetStatus();
        mSeen.push_back({call, status.mText, status.mKind, mController.GetTaskState(), mController.GetProgress()});
        if (mCalls != nullptr)
            mCalls->push_back(mName + " " + call);
    }

    Controller& mController;
    std::string mName;
    std::vector<std::string>* mCalls;
};

// The posted calls, kept until the test delivers them on its (the message) thread.
class PostQueue
{
public:
    std::function<void(std::function<void()>)> Poster()
    {
        return [this](std::function<void()> call) {
            std::lock_guard<std::mutex> lock(mMutex);
            mCalls.push_back(std::move(call));
        };
    }
    size_t Size() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls.size();
    }
    // Waits for the worker's post (its last step), then runs what was posted.
    bool DeliverAfterJoin(size_t expected = 1)
    {
        if (!TestWaits::PollUntil([&] { return Size() >= expected; }))
            return false;
        Deliver();
        return true;
    }
    void Deliver()
    {
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            calls.swap(mCalls);
        }
        for (auto& call : calls)
            call();
    }

private:
    mutable std::mutex mMutex;
    std::deque<std::function<void()>> mCalls;
};

// A manager without a controller that keeps its text preferences, lists the files the test
// gives a preset (by name) and names a samples folder; neutral until a test fills it.
class PlainManager : public IPresetManager
{
public:
    bool GetPreferenceString(const std::string& key, std::string& value) override
    {
        const auto found = mPreferences.find(key);
        if (found == mPreferences.end())
            return false;
        value = found->second;
        return true;
    }
    void SetPreferenceString(const std::string& key, const std::string& value, bool save) override
    {
        mPreferences[key] = value;
        mStoredPreferences.push_back(key + "=" + value + (save ? " saved" : " not saved"));
    }
    // Called on the message thread (the test's).
    void ExportPresetFiles(PresetData& preset, std::vector<FileToExport>& files, bool flag) override
    {
        mListings.push_back(preset.mId.mName + (flag ? " all" : ""));
        if (mOnListing)
            mOnListing(preset);
        const auto found = mFiles.find(preset.mId.mName);
        if (found != mFiles.end())
            files.insert(files.end(), found->second.begin(), found->second.end());
    }
    std::string GetUserSamplesFolder() const override { return mSamplesFolder; }

    // The parameter list: unset, the base's (which throws without a wrapper); with
    // mParameterFailure, that CException.
    std::vector<unsigned> GetSlotParameterIndices(unsigned slot) override
    {
        mPluginCalls.push_back("parameters " + std::to_string(slot));
        if (!mParameterFailure.empty())
            throw Kelvora::CException(mParameterFailure, __FILE__, __LINE__);
        if (!mParameterNames)
            return IPresetManager::GetSlotParameterIndices(slot);
        std::vector<unsigned> ids;
        for (unsigned i = 0; i < mParameterNames->size(); ++i)
            ids.push_back(i);
        return ids;
    }
    std::string GetParameterName(unsigned index) override
    {
        return mParameterNames && index < mParameterNames->size() ? (*mParameterNames)[index] : std::string();
    }
    const SPresetState& GetEditedPreset() const override
    {
        return mEdited ? *mEdited : IPresetManager::GetEditedPreset();
    }
    // The running plug-in of the macro reset: what was applied is what a capture gives back,
    // with mCaptureChange made to it.
    bool ApplyStateFromPresetData(const PresetData& preset) override
    {
        mPluginCalls.push_back("apply " + preset.mId.mName);
        mApplied = preset;
        return mApplySucceeds;
    }
    bool ResetMacros(int32_t slot) override
    {
        mPluginCalls.push_back("reset " + std::to_string(slot));
        return true;
    }
    PresetData GetCurrentPresetData() override
    {
        mPluginCalls.push_back("capture");
        PresetData captured = mApplied;
        if (mCaptureChange)
            mCaptureChange(captured);
        return captured;
    }

    std::map<std::string, std::string> mPreferences;
    std::vector<std::string> mStoredPreferences;
    std::map<std::string, std::vector<FileToExport>> mFiles;
    std::vector<std::string> mListings;
    std::function<void(PresetData&)> mOnListing;
    std::string mSamplesFolder;
    std::optional<std::vector<std::string>> mParameterNames;
    std::string mParameterFailure;
    std::optional<SPresetState> mEdited;
    std::vector<std::string> mPluginCalls;
    PresetData mApplied;
    bool mApplySucceeds = true;
    std::function<void(PresetData&)> mCaptureChange;
};

// A browser that records the preset files it is asked to load instead of loading them.
class LoadRecordingBrowser : public TestController
{
public:
    using TestController::TestController;
    bool LoadPresetFile(int32_t slot, const std::string& path, bool readOption) override
    {
        mFileLoads.push_back(std::to_string(slot) + " " + path + (readOption ? " read" : ""));
        return true;
    }
    std::vector<std::string> mFileLoads;
};

class ModeControllerFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\n");
    }
    void TearDown() override
    {
        mObservers.clear();
        mMode.reset();
        // A closed window's job ends on its own: nothing of this test may go before it has.
        EXPECT_TRUE(SoundDesignWorkers::WaitForAll(TestWaits::kDeadline)) << "a sound-design task still runs";
        mManager.SetPresetBrowserController(nullptr);
        BrowserFixture::TearDown();
    }

    // The browser under the manager, its lists made from the files written so far.
    TestController& InstallBrowser()
    {
        auto browser = std::make_unique<LoadRecordingBrowser>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        browser->Initialize(true, false, false);
        browser->ResetCounts();
        mBrowser = browser.get();
        mLoadRecorder = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        return *mBrowser;
    }
    Controller& MakeMode(SModeControllerOptions options = {})
    {
        if (!options.mPost)
            options.mPost = mQueue.Poster();
        mMode = std::make_unique<Controller>(mManager, std::move(options));
        return *mMode;
    }
    RecordingObserver& AddObserver(const std::string& name)
    {
        mObservers.push_back(std::make_unique<RecordingObserver>(*mMode, name, &mCalls));
        return *mObservers.back();
    }
    size_t LinesWith(const std::string& part) const
    {
        size_t count = 0;
        for (const std::string& line : SinkLines())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    PlainManager mManager;
    TestController* mBrowser = nullptr;
    // The same browser, with the loads it was asked for.
    LoadRecordingBrowser* mLoadRecorder = nullptr;
    PostQueue mQueue;
    std::unique_ptr<Controller> mMode;
    std::vector<std::unique_ptr<RecordingObserver>> mObservers;
    std::vector<std::string> mCalls;
};
} // namespace ModeControllerTest

/*
 * Runs a PresetLoader against objects that keep what they are asked, so a test can read the
 * effects afterwards. The manager and the browser write into one shared list, which preserves the
 * order of calls across both. The database keeps each statement with its parameters and answers
 * from rows the test sets. LoaderFixture connects them: the manager takes ownership of the
 * browser, while the fixture keeps a plain pointer to reach its database.
 */
#pragma once

// The preset loader's surroundings: a manager that records what the loader asks of it, a
// browser controller with a recording database, and preset files written into a
// temporary folder.

#include "CoreTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Database/IPresetDatabase.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace PresetLoaderTest
{
class RecordingManager : public JuceKelvoraLib::IPresetManager
{
public:
    struct SLoad
    {
        JuceKelvoraLib::PresetData mPreset;
        unsigned mSlot;
    };

    void BeginPresetChange(int32_t reason) override { mCalls.push_back("begin " + std::to_string(reason)); }
    void RestoreUndoRecording() override { mCalls.push_back("restore undo"); }
    // Reports success every time. The text in mCalls shows when the load came among the other
    // calls, while mLoads keeps a copy of the preset as it was at that moment, whatever the caller
    // does to it later.
    bool Load(JuceKelvoraLib::PresetData& preset, unsigned slot) override
    {
        mCalls.push_back("load " + std::to_string(slot));
        mLoads.push_back({preset, slot});
        return true;
    }
    using IPresetManager::EditedPreset;

    std::vector<std::string> mCalls;
    std::vector<SLoad> mLoads;
};

class RecordingDatabase : public JuceKelvoraLib::IPresetDatabase
{
public:
    int execute(const std::string& sql, const std::vector<std::string>& parameters, RowCallback callback,
                void* context) override
    {
        mStatements.push_back(sql);
        mParameters.push_back(parameters);
        // Only a statement that begins with "SELECT" in capitals gets rows, so an INSERT
        // containing a SELECT gets none. The callback's result is ignored, so it cannot stop the
        // rows early.
        if (callback != nullptr && sql.rfind("SELECT", 0) == 0)
            for (std::string& row : mRows)
            {
                // The callback takes writable char pointers, so it is given the row's own buffer
                // and a local array for the name. Each row has one column, whatever the statement
                // selects.
                char* texts[] = {row.data()};
                char name[] = "key_id";
                char* names[] = {name};
                callback(context, 1, texts, names);
            }
        return 0;
    }
    // The key_id rows every SELECT answers.
    std::vector<std::string> mRows;
    // The same index in mStatements and mParameters belongs to one call.
    std::vector<std::string> mStatements;
    std::vector<std::vector<std::string>> mParameters;
};

class RecordingBrowser : public JuceKelvoraLib::IPresetBrowserController
{
public:
    // Keeps a reference to the caller's list, not a copy, so that list has to exist for as long as
    // calls arrive here.
    explicit RecordingBrowser(std::vector<std::string>& calls) : mCalls(calls) {}
    JuceKelvoraLib::IPlaylistController* GetPlaylistController() override { return nullptr; }
    JuceKelvoraLib::IPresetDatabase* GetDatabase() override { return &mDatabase; }
    void OnPendingPresetLoaded(bool slotLoad) override
    {
        mCalls.push_back(std::string("pending loaded ") + (slotLoad ? "slot" : "whole"));
    }
    RecordingDatabase mDatabase;

private:
    std::vector<std::string>& mCalls;
};

class SlotListener : public JuceKelvoraLib::IPresetManager::IListener
{
public:
    void OnSlotPresetSelected(const JuceKelvoraLib::PresetDataId& id, int32_t slot, int32_t single) override
    {
        mAnnouncements.push_back({id.mName, slot, single});
    }
    struct SAnnouncement
    {
        std::string mName;
        int32_t mSlot;
        int32_t mSingle;
        // Lets a test compare the whole list of announcements with an expected one.
        bool operator==(const SAnnouncement& other) const
        {
            return mName == other.mName && mSlot == other.mSlot && mSingle == other.mSingle;
        }
    };
    std::vector<SAnnouncement> mAnnouncements;
};

class LoaderFixture : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\npreset debug\n");
        // Events posted on the message thread reach the listeners at once.
        juce::MessageManager::getInstance();
        auto browser = std::make_unique<RecordingBrowser>(mManager.mCalls);
        // The pointer has to be taken before the move, which leaves the unique_ptr empty.
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        mManager.AddListener(&mListener);
    }

    void TearDown() override
    {
        // Done before the members are destroyed, because the manager is declared before the
        // listener and so outlives it.
        mManager.RemoveListener(&mListener);
        LogTest::TearDown();
    }

    static JuceKelvoraLib::PresetData MakePreset(const std::string& name, int32_t instrument = 51,
                                                 const std::string& version = "1.1.1.1263")
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mPack = "Pack";
        preset.mId.mName = name;
        preset.mId.mInstrumentIndex = instrument;
        preset.mId.mInstrumentVersion = version;
        preset.mId.mVariationIndex = 0;
        preset.mValues = {{"Cutoff", 0.25f}};
        return preset;
    }

    // The preset's archive in a file of the temporary folder; its path.
    std::string WritePreset(const std::string& file, JuceKelvoraLib::PresetData preset)
    {
        // The name may contain subfolders, which are created first. The stream closes on return,
        // so the caller gets the path of a finished file.
        const std::string path = mDir.File(file);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream stream(path, std::ios::binary);
        JuceKelvoraLib::SavePresetDataToStream(stream, preset);
        return path;
    }

    // Whether a log line from the first-th on contains text.
    bool LoggedSince(size_t first, const std::string& text) const
    {
        // A test can note the number of lines before a step and pass it as first, so older
        // messages do not count. A start past the end finds nothing.
        const std::vector<std::string> lines = SinkLines();
        for (size_t i = first; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return true;
        return false;
    }

    RecordingManager mManager;
    RecordingBrowser* mBrowser = nullptr;
    SlotListener mListener;
    // Declared after mManager, since it is constructed from it.
    JuceKelvoraLib::PresetLoader mLoader{mManager};
};
} // namespace PresetLoaderTest

/*
 * BrowserFixture writes preset files into a temporary tree, packs clock, sleep, reader and folders
 * into options, and builds a TestController from them on the database file in that tree. The
 * reader is one shared object, so a test can refuse a path or block a read and look at the counts
 * afterwards. The controller's overrides tally their calls; a test that needs the real work calls
 * the base method by its qualified name. Results are checked through a separate database
 * connection and the logged statements.
 */
#pragma once

// A browser controller on real SQLite and real preset files in a temporary preset tree: an
// injected clock, a reader that counts (and may refuse or hold) the files it opens, and the
// operations of later work counted instead of run.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <utime.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace BrowserTest
{
using namespace JuceKelvoraLib;

// Both overrides count first and then hand over to the library's free functions of the same name,
// so what comes back is real file content. The counters are atomic and the path containers are
// changed under mMutex, because reads may come from a controller's background thread.
class CountingReader : public IPresetFileReader
{
public:
    bool ReadPresetId(const std::string& path, PresetDataId& id) override
    {
        // The number is taken before the callback and the refusal, so the first read is number 1
        // and a refused read counts as well.
        const int count = ++mIdReads;
        if (mOnRead)
            mOnRead(path, count);
        {
            // The lock covers just the bookkeeping. Were it held during mOnRead, a callback that
            // blocks would also block Refuse on another thread. The path is recorded before the
            // refusal check, so refused paths appear in mOpened too.
            std::lock_guard<std::mutex> lock(mMutex);
            mOpened.push_back(path);
            if (mRefused.count(path) != 0)
                return false;
        }
        // Without the qualifier the name would find this member, which would call itself without
        // end.
        return JuceKelvoraLib::ReadPresetId(path, id);
    }
    bool ReadPresetFile(const std::string& path, PresetData& preset, bool check, bool ignored, bool convert) override
    {
        // Whole-file reads are counted, but neither recorded in mOpened nor refused.
        ++mFileReads;
        return JuceKelvoraLib::ReadPresetFile(path, preset, check, ignored, convert);
    }
    void Refuse(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRefused.insert(path);
    }

    std::atomic<int> mIdReads{0};
    std::atomic<int> mFileReads{0};
    // Called on the reading thread before each identity read, with the read's number.
    std::function<void(const std::string& path, int count)> mOnRead;
    // Filled under the private mMutex, so a test should look at it once no read can still be
    // running.
    std::vector<std::string> mOpened;

private:
    std::mutex mMutex;
    std::set<std::string> mRefused;
};

// Counts the operations whose bodies come with the filter query and the browsing.
class TestController : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // The tasks have to end here, while the counters and overrides of this class still exist. From
    // the base destructor a late call would no longer reach them.
    ~TestController() override { StopBackgroundTasks(); }

    void UpdateSmartFilledControllers(bool refilter) override { ++(refilter ? mUpdateSmartTrue : mUpdateSmartFalse); }
    using PresetBrowserController::UpdateSmartFilledControllers;
    void Refilter(bool rebuild, bool updateView) override
    {
        // Just a refilter that both rebuilds and updates the view is counted; other calls leave no
        // trace.
        if (rebuild && updateView)
            ++mRefilters;
    }
    void RebuildBrowseTree() override { ++mRebuilds; }
    bool LoadEntry(int32_t index) override
    {
        // The index is kept in call order, and false is the answer whatever the index.
        mLoads.push_back(index);
        return false;
    }
    void ResetCounts()
    {
        mUpdateSmartTrue = mUpdateSmartFalse = mRefilters = mRebuilds = 0;
        mLoads.clear();
    }

    std::atomic<int> mUpdateSmartTrue{0};
    std::atomic<int> mUpdateSmartFalse{0};
    std::atomic<int> mRefilters{0};
    std::atomic<int> mRebuilds{0};
    std::vector<int32_t> mLoads;
};

struct SPresetFields
{
    std::string mType = "Bass";
    std::string mSubtype = "Sub Bass";
    std::string mSoundDesigner = "Ann";
    std::string mComment;
    bool mFactory = false;
    bool mFavorite = false;
    // Written into the preset itself. The folder is chosen separately by WritePreset's last
    // argument, so the two can be made to differ.
    int32_t mInstrument = static_cast<int32_t>(kThisInstrumentId);
    std::vector<std::string> mTags;
    std::map<std::string, std::vector<std::string>> mCharacteristics;
    std::map<std::string, float> mValues;
};

class BrowserFixture : public DatabaseTest::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Creates JUCE's message manager if there is none yet, which makes the test's thread the
        // message thread.
        juce::MessageManager::getInstance();
        std::filesystem::create_directories(PresetsFolder());
        std::filesystem::create_directories(SharedFolder());
        // The user's data folder of the maker exists once the preset tree was made.
        std::filesystem::create_directories(mDir.File("data/Kelvora"));
    }

    std::string PresetsFolder() const { return mDir.File("Presets"); }
    std::string OwnFolder() const { return PresetsFolder() + "/" + GetInstrumentFullName(kThisInstrumentId); }
    std::string DatabaseFile() const { return PresetsFolder() + "/db.db3"; }
    std::string SharedFolder() const { return mDir.File("shared"); }
    std::string UserDataFolder() const { return mDir.File("data/Kelvora/Vexo V"); }

    SBrowserControllerOptions MakeOptions()
    {
        SBrowserControllerOptions options;
        // Time stands still until a test changes mNow. The lambda keeps the fixture's address, so
        // the fixture has to outlive the controllers made from these options.
        options.mClock = [this] { return mNow.load(); };
        // Yields and ignores the requested duration, so waits cost a test almost no time.
        options.mSleep = [](std::chrono::milliseconds) { std::this_thread::yield(); };
        // Controllers of one test share this reader, so its counts run on from one controller to
        // the next.
        options.mReader = mReader;
        options.mSharedDataFolder = SharedFolder();
        options.mUserDataFolder = UserDataFolder();
        return options;
    }

    std::unique_ptr<TestController> Make(SBrowserControllerOptions options)
    {
        // The null is the preset manager; a test that needs one constructs its TestController
        // itself.
        return std::make_unique<TestController>(DatabaseFile(), nullptr,
                                                std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
                                                std::move(options));
    }
    std::unique_ptr<TestController> Make() { return Make(MakeOptions()); }

    // Writes presets/<instrument>/<bank>/<pack>/<name> and answers its path.
    std::string WritePreset(const std::string& pack, const std::string& name, const SPresetFields& fields = {},
                            const std::string& instrumentFolder = "")
    {
        // With default fields, pack "Pack" and name "a" end at User/Pack/a under the own folder.
        // The name is used as given, with no extension added.
        const std::string folder = (instrumentFolder.empty() ? OwnFolder() : instrumentFolder) + "/" +
                                   (fields.mFactory ? "Factory" : "User") + "/" + pack;
        std::filesystem::create_directories(folder);
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = pack;
        preset.mId.mInstrumentIndex = fields.mInstrument;
        preset.mId.mType = fields.mType;
        preset.mId.mSubtype = fields.mSubtype;
        preset.mId.mSoundDesigner = fields.mSoundDesigner;
        preset.mId.mComment = fields.mComment;
        preset.mId.mFactory = fields.mFactory;
        preset.mId.mFavorite = fields.mFavorite;
        preset.mId.mTags = fields.mTags;
        preset.mId.mCharacteristics = fields.mCharacteristics;
        preset.mValues = fields.mValues;
        const std::string path = folder + "/" + name;
        // A non-fatal check, because GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WritePresetFile(path, preset)) << path;
        // Files start with the same modification time, whatever moment the test runs.
        SetTime(path, 1'600'000'000);
        return path;
    }

    // count factory presets in packs of packSize: one written per pack, the others copies of
    // it (a factory preset takes its name and pack from its place when it is read).
    void WriteManyPresets(const std::string& prefix, int count, int packSize)
    {
        SPresetFields fields;
        fields.mFactory = true;
        std::string first;
        for (int i = 0; i < count; ++i)
        {
            // Five presets in packs of two fall into packs 0, 0, 1, 1 and 2 by integer division,
            // so packSize must not be 0.
            const std::string pack = prefix + std::to_string(i / packSize);
            const std::string name = prefix + " " + std::to_string(i);
            if (i % packSize == 0)
            {
                first = WritePreset(pack, name, fields);
                continue;
            }
            const std::string path = std::filesystem::path(first).parent_path().string() + "/" + name;
            // copy_file throws if the target exists, so copying the same prefix twice into one
            // tree fails here.
            std::filesystem::copy_file(first, path);
            SetTime(path, 1'600'000'000);
        }
    }

    // A start in the background stopped while its reader takes its count-th file: the
    // controller is deleted there, as an owner that goes away deletes it.
    void StartAndStopAtRead(int count)
    {
        auto controller = Make();
        // The reset() below empties the unique_ptr before it deletes the object, and the callback
        // still needs the address while the destructor stops the tasks.
        TestController* raw = controller.get();
        std::promise<void> reached;
        // The number compared is the shared reader's running total, not this controller's own:
        // after three earlier reads, count must be at least 4 to be reached.
        mReader->mOnRead = [&reached, raw, count](const std::string&, int read) {
            if (read != count)
                return;
            reached.set_value();
            while (!raw->UpdateTask().IsStopRequested())
                std::this_thread::yield();
        };
        controller->Initialize(true, true, false);
        ASSERT_EQ(reached.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
        // The destructor stops the tasks, and that stop request is what ends the callback's loop.
        controller.reset();
        // The callback refers to the local promise, so it has to go before this function returns.
        mReader->mOnRead = nullptr;
    }

    static void SetTime(const std::string& path, time_t seconds)
    {
        utimbuf times{seconds, seconds};
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
    }

    // A connection of the test's own on the database file.
    Database& Db()
    {
        if (!mDb)
        {
            SDatabaseOptions options;
            options.mCheckIntegrity = false;
            mDb = std::make_unique<Database>(DatabaseFile(), options);
        }
        return *mDb;
    }
    std::string Text(const std::string& sql, const SqlValues& values = {})
    {
        std::string text;
        Db().ExecuteText(sql, &text, values);
        return text;
    }
    std::vector<std::string> List(const std::string& sql, const SqlValues& values = {})
    {
        std::vector<std::string> list;
        Db().ExecuteList(sql, &list, values);
        return list;
    }
    std::string Status(const std::string& name)
    {
        return Text("SELECT value FROM Status WHERE name = ?", {name});
    }
    std::string KeyOf(const std::string& path) { return Text("SELECT key_id FROM Preset_Id WHERE file_path = ?", {path}); }
    // A table name cannot be bound as an SQL parameter, so it is joined into the text.
    size_t CountRows(const std::string& table) { return static_cast<size_t>(Db().ExecuteCount("SELECT COUNT(*) FROM " + table)); }
    // How often exactly this statement text was executed (its "[execute]" log lines).
    size_t Executed(const std::string& sql) const
    {
        size_t count = 0;
        // Comparing the line's end, marker and newline included, keeps longer statements out: a
        // search for SELECT 1 does not count a line with SELECT 12.
        const std::string tail = "[execute] " + sql + "\n";
        for (const std::string& line : SinkLines())
            if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                ++count;
        return count;
    }
    // The executed statements that begin with `head`, in order.
    std::vector<std::string> ExecutedStarting(const std::string& head) const
    {
        std::vector<std::string> found;
        const std::string marker = "[execute] " + head;
        for (const std::string& line : SinkLines())
        {
            const size_t at = line.find(marker);
            // The marker with its blank is 10 characters long and the closing newline is one more.
            // A 16-character line of marker, BEGIN and newline gives the 5 characters from
            // position 10, which is BEGIN.
            if (at != std::string::npos)
                found.push_back(line.substr(at + 10, line.size() - at - 11));
        }
        return found;
    }

    std::atomic<int64_t> mNow{1'700'000'000};
    std::shared_ptr<CountingReader> mReader = std::make_shared<CountingReader>();
    std::unique_ptr<Database> mDb;
};
} // namespace BrowserTest

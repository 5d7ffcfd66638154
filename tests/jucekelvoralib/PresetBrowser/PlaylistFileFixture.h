/*
 * Runs a browser and its playlist controller over files that outlast them, so a second Start reads
 * back what the first one left on disk. The manager belongs to the fixture and serves each
 * controller in turn, while UseProjects puts a recording store in place of the controller's own.
 * That store reaches the playlists through a callback, so it follows the controller of the latest
 * Start. Concert files and the preset copies they name are written directly to the playlist
 * folder, so a controller has to load them before its lists show them.
 */
#pragma once

// The playlist file on a real database in a temporary home: a preset manager that keeps its
// preferences and answers set lists of further files, a project controller that records
// its calls (and, when asked, keeps projects as copies of the playlist folder), and
// concert files written by hand with their preset copies in the copy layout.

#include "PlaylistFixture.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <ctime>
#include <sstream>

namespace PlaylistTest
{
class FileManager : public PlaylistManager
{
public:
    // A key that was never set leaves the value untouched, so the caller's default survives. The
    // stored number is cut towards zero: 2.7 reads as 2.
    bool GetPreferenceInt(const std::string& key, int& value) override
    {
        const auto found = mPreferences.find(key);
        if (found == mPreferences.end())
            return false;
        value = static_cast<int>(found->second);
        return true;
    }
    void SetPreferenceFloat(const std::string& key, float value, bool save) override
    {
        mPreferences[key] = value;
        PlaylistManager::SetPreferenceFloat(key, value, save);
    }
    // By preset name.
    void ExportPresetFiles(PresetData& preset, std::vector<FileToExport>& files, bool) override
    {
        // A preset without an entry leaves the caller's list as it came.
        const auto found = mExports.find(preset.mId.mName);
        if (found != mExports.end())
            files = found->second;
    }
    // Each record goes where mTargets says (unchanged when absent); the preset's comment
    // names the destinations.
    std::string ImportPresetFiles(PresetData& preset, std::vector<FileToImport>& files, bool) override
    {
        // Cleared first, so the comment lists this call alone: records that end at a.wav and b.wav
        // give "a.wav;b.wav;".
        preset.mId.mComment.clear();
        for (FileToImport& file : files)
        {
            const auto target = mTargets.find(file.mPath);
            // The path is changed in the caller's own record, which is how the destination gets
            // back to it.
            if (target != mTargets.end())
                file.mPath = target->second;
            preset.mId.mComment += file.mPath + ";";
        }
        return std::string();
    }
    std::string GetUserSamplesFolder() const override { return mSamplesRoot; }

    std::map<std::string, std::vector<FileToExport>> mExports;
    std::map<std::string, std::string> mTargets;
    std::string mSamplesRoot;
};

// With the default flags the calls are only recorded and no folder is touched. With mKeepProjects,
// saving copies the live playlist folder into the store and loading copies it back.
class RecordingProjects : public ProjectController
{
public:
    // The base is constructed before the members, so it gets the folder's name before the move
    // takes it.
    RecordingProjects(std::string folder, std::function<PlaylistController&()> playlists)
        : ProjectController("Playlist", folder), mStore(std::move(folder)), mPlaylists(std::move(playlists))
    {
    }

    bool SupportsProjects() const override { return mSupports; }
    std::string ReadProjectDescription() override { return mDescription; }
    std::vector<std::string> ListProjects() override { return mListed; }
    bool LoadProject(const std::string& name, bool force, bool noQuestion, bool flag) override
    {
        // The flags become digits in the order of the parameters: loading Live with force alone is
        // recorded as "load Live 100".
        mCalls.push_back("load " + name + " " + std::to_string(force) + std::to_string(noQuestion) +
                         std::to_string(flag));
        const std::string stored = mStore + "/" + name;
        // Without a stored folder of that name, the live playlists and the current project name
        // stay as they are.
        if (!mKeepProjects || !fs::is_directory(stored))
            return mLoadAnswer;
        // The project's playlist folder takes the live one's place, then is loaded.
        const std::string live = mPlaylists().GetFolder();
        // The live folder has to go first: a plain recursive copy fails on files that already
        // exist, and playlists absent from the project would remain.
        fs::remove_all(live);
        fs::copy(stored, live, fs::copy_options::recursive);
        // The name is set before the reload, so code that runs during it already sees the new
        // project.
        SetCurrentProjectName(name);
        PlaylistProjectModule("Playlist", &mPlaylists()).Reload();
        return true;
    }
    bool CreateNewProject(const std::string& name, bool askFirst, bool flag) override
    {
        mCalls.push_back("create " + name + " " + std::to_string(askFirst) + std::to_string(flag));
        return true;
    }
    bool SaveProject() override
    {
        // The names are taken from the live playlists at the moment of the call, so the record
        // shows which changes came before the save: project Live with playlists A and B gives
        // "save Live A;B;".
        std::string names;
        for (const SPlaylist& playlist : mPlaylists().mPlaylists)
            names += playlist.mName + ";";
        mCalls.push_back("save " + GetCurrentProjectName() + " " + names);
        if (!mKeepProjects)
            return true;
        const std::string stored = mStore + "/" + GetCurrentProjectName();
        // The earlier copy is removed, so playlists deleted since the last save do not come back
        // with a load.
        fs::remove_all(stored);
        // The copy creates only the last folder of its target, so the store itself must exist by
        // then.
        fs::create_directories(mStore);
        fs::copy(mPlaylists().GetFolder(), stored, fs::copy_options::recursive);
        return true;
    }
    void Initialize() override { mCalls.push_back("initialize"); }
    bool IsProjectNameAvailable(const std::string& name) override
    {
        mCalls.push_back("new? " + name);
        return mNewNames;
    }

    std::string mStore;
    // A function instead of a reference, because each Start replaces the playlist controller.
    std::function<PlaylistController&()> mPlaylists;
    bool mSupports = false;
    bool mKeepProjects = false;
    bool mLoadAnswer = false;
    bool mNewNames = false;
    std::string mDescription;
    std::vector<std::string> mListed;
    std::vector<std::string> mCalls;
};

class FileController : public SelectionController
{
public:
    using SelectionController::SelectionController;
    // A null mProjects falls back to the browser's own store. The pointer does not own its target;
    // the fixture does.
    ProjectController& GetProjectController() override
    {
        return mProjects != nullptr ? *mProjects : SelectionController::GetProjectController();
    }
    ProjectController* mProjects = nullptr;
};

// 2024-03-05 09:07:02 local time, plus the seconds given.
inline std::time_t BackupTime(int plusSeconds = 0)
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    // Months count from 0, so 2 is March.
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 7;
    // mktime carries seconds past 59 into the minutes: plusSeconds 58 gives 09:08:00.
    local.tm_sec = 2 + plusSeconds;
    // With -1, mktime finds out itself whether daylight saving applies, so the local time stays
    // 09:07:02 in any zone.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class PlaylistFileFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\ndatabase notice\npreset notice\ninternal notice\ngui notice\ninit notice\n");
        Start();
    }
    void TearDown() override
    {
        // The controller works on files the base fixture provides, so it goes before the base
        // cleans up.
        mController.reset();
        BrowserFixture::TearDown();
    }
    // A new browser and playlist controller on the same files, as at a start of the plug-in;
    // with updateDatabase the library is scanned first, as the plug-in's start does (on this
    // thread).
    void Start(bool updateDatabase = false)
    {
        // The old controller is destroyed before the new one is made. The assignment alone would
        // build the second while the first still had the same files in use.
        mController.reset();
        mController = std::make_unique<FileController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(updateDatabase, false, false);
        mController->CreatePlaylistController();
        // One millisecond between attempts keeps tests of failing renames short.
        Playlists().SetRenameRetryDelay(std::chrono::milliseconds(1));
        // The shift is read at each call of the clock, so a test can move the time after Start:
        // mClockShift 1 gives 09:07:03.
        Playlists().SetClock([this] { return BackupTime(mClockShift); });
        // The browser's own store keeps every playlist live, as without projects.
        mController->SelectionController::GetProjectController().SetSupportsProjects(false);
        // Projects set up by a test survive a restart. They are connected only here, so Initialize
        // and CreatePlaylistController above still met the browser's own store.
        if (mProjects != nullptr)
            mController->mProjects = mProjects.get();
    }
    // The reference holds until the next UseProjects, which replaces the store. Its flags start
    // off, so a test turns on what it needs.
    RecordingProjects& UseProjects()
    {
        mProjects = std::make_unique<RecordingProjects>(mDir.File("projects"),
                                                        [this]() -> PlaylistController& { return Playlists(); });
        mController->mProjects = mProjects.get();
        return *mProjects;
    }

    PlaylistController& Playlists() { return *mController->GetPlaylistControllerObject(); }
    std::string Folder() const { return mDir.File("data/Kelvora/User/Playlist"); }
    std::string ConcertFile() const { return Folder() + "/plugin.concert.xml"; }

    // A copy of a preset in the copy layout below folder/playlist; answers its path there.
    std::string WriteCopy(const std::string& folder, const std::string& playlist, const std::string& name)
    {
        char unique[16];
        // The counter runs through the whole test, so the same preset name in two playlists gets
        // two paths. The first copy of Lead answers "0000000001/User/Pack/Lead".
        std::snprintf(unique, sizeof(unique), "%010x", ++mCopies);
        const std::string relative = std::string(unique) + "/User/Pack/" + name;
        WritePresetAt(folder + "/" + playlist + "/" + relative, name);
        return relative;
    }
    // A preset of this instrument at the path, its folders made.
    void WritePresetAt(const std::string& full, const std::string& name)
    {
        fs::create_directories(fs::path(full).parent_path());
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Pack";
        preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        EXPECT_TRUE(WritePresetFile(full, preset)) << full;
    }
    // A concert file of the playlists, each holding fresh copies of the named presets.
    std::string Concert(const std::string& folder,
                        const std::vector<std::pair<std::string, std::vector<std::string>>>& playlists)
    {
        // Building the text also writes the preset files it names. The names enter the XML as
        // given, so they must need no escaping.
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n";
        for (const auto& playlist : playlists)
        {
            xml << "\t<playlist name=\"" << playlist.first << "\" notes=\"\">\n";
            for (const std::string& name : playlist.second)
                xml << "\t\t<preset name=\"" << name << "\" path=\"" << WriteCopy(folder, playlist.first, name)
                    << "\"/>\n";
            xml << "\t</playlist>\n";
        }
        xml << "</rootnode>\n";
        return xml.str();
    }
    void WriteConcert(const std::vector<std::pair<std::string, std::vector<std::string>>>& playlists)
    {
        // The argument is evaluated first, so the copies exist before the file that refers to
        // them.
        CoreTest::WriteFile(ConcertFile(), Concert(Folder(), playlists));
    }
    // Counts from 0: prefix P and count 3 give P0, P1 and P2.
    static std::vector<std::string> Numbered(const std::string& prefix, int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(prefix + std::to_string(i));
        return names;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const SPlaylist& playlist : Playlists().mPlaylists)
            names.push_back(playlist.mName + ":" + std::to_string(playlist.mPresets.size()));
        return names;
    }
    // The stored index stands beside the name, so a preset whose index does not match its place
    // shows up, as in "0 Lead". A playlist number out of range throws.
    std::vector<std::string> PresetNamesOf(size_t playlist)
    {
        std::vector<std::string> names;
        for (const SPlaylistPreset& preset : Playlists().mPlaylists.at(playlist).mPresets)
            names.push_back(std::to_string(preset.mIdx) + " " + preset.mName);
        return names;
    }
    std::vector<std::string> Backups()
    {
        std::vector<std::string> names;
        // A folder is listed in no fixed order, hence the sort below. The folder must exist, or
        // the iterator throws.
        for (const auto& entry : fs::directory_iterator(Folder()))
            if (entry.path().filename().string().find(".bck_") != std::string::npos)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    FileManager mManager;
    // Holds the address of mManager, which is declared before it and so outlives it.
    std::unique_ptr<FileController> mController;
    std::unique_ptr<RecordingProjects> mProjects;
    int mClockShift = 0;
    unsigned mCopies = 0;
};
} // namespace PlaylistTest

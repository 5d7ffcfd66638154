/*
 * Lets project tests run a real ProjectController on temporary folders and see what it does to its
 * module, its views and its files. The fixture builds the controller, gives it a clock and hands
 * it a module; a test then calls the controller and reads the recorded calls, the log lines or the
 * archive entries. The controller's module list owns the module while the fixture keeps a plain
 * pointer to it, so that pointer changes with each Make. Questions put to the view stay unanswered
 * until the test calls one of the stored callbacks. The failing stream can stand in for the
 * archive output to break a write off partway.
 */
#pragma once

// A project store in a temporary user data folder: a fixed clock, one module whose live data
// is a small "Playlist" tree it writes on Save, a project view and a project list that record
// what they are told, and the archives read back with Poco.

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include "CoreTestSupport.h"

#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipLocalFileHeader.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ProjectStoreTest
{
namespace fs = std::filesystem;
using JuceKelvoraLib::IProjectListView;
using JuceKelvoraLib::IProjectModule;
using JuceKelvoraLib::IProjectView;
using JuceKelvoraLib::ProjectController;

// Its live data is the folder "Playlist" with one file whose text the test sets.
class FakeModule : public IProjectModule
{
public:
    explicit FakeModule(std::string live) : IProjectModule("Playlist"), mLive(std::move(live)) {}
    bool Reload() override
    {
        mCalls.push_back("reload");
        // Runs inside the controller's load, after the call is recorded, which lets a test ask for
        // a second load while the first is still busy.
        if (mOnReload)
            mOnReload();
        return true;
    }
    bool Clear(bool keepEmpty) override
    {
        mCalls.push_back(keepEmpty ? "clear empty" : "clear");
        return true;
    }
    bool Save() override
    {
        mCalls.push_back("save");
        // The call is already recorded at this point, so a test still sees the save although no
        // file is written.
        if (mMissing)
            return true;
        fs::create_directories(mLive + "/Sub");
        CoreTest::WriteFile(mLive + "/Sub/playlist.xml", mText);
        return true;
    }
    std::string GetPath() const override { return mLive; }
    std::string GetFileName() const override { return {}; }

    std::string mLive;
    std::string mText = "<rootnode/>";
    // Save answers true but leaves no data behind.
    bool mMissing = false;
    std::vector<std::string> mCalls;
    std::function<void()> mOnReload;
};

class RecordingView : public IProjectView
{
public:
    void SetCurrentProjectName(const std::string& name) override { mNames.push_back(name); }
    void PromptSaveBeforeAction(const std::string& text, std::function<bool()> action,
                                std::function<void()> cancelled) override
    {
        // Returns without an answer. The test continues with mAction or dismisses with mCancelled.
        // A further prompt replaces both callbacks, while the texts add up in mPrompts.
        mPrompts.push_back(text);
        mAction = std::move(action);
        mCancelled = std::move(cancelled);
    }
    void ShowRefusal(const std::string& text) override { mRefusals.push_back(text); }
    std::vector<std::string> mNames;
    std::vector<std::string> mPrompts;
    std::vector<std::string> mRefusals;
    std::function<bool()> mAction;
    std::function<void()> mCancelled;
};

class RecordingList : public IProjectListView
{
public:
    void Activate() override
    {
        mCalls.push_back("activate");
        if (mOnActivate)
            mOnActivate();
    }
    void RefreshList() override { mCalls.push_back("refresh"); }
    void SelectProject(const std::string& name) override { mCalls.push_back("select " + name); }
    void SelectProjectItem(const std::string& name) override { mCalls.push_back("item " + name); }
    void OpenPlaylistView() override { mCalls.push_back("open"); }
    void ClosePlaylistView() override { mCalls.push_back("close"); }
    void AddPendingPresets(bool result) override { mCalls.push_back(std::string("pending ") + (result ? "1" : "0")); }
    size_t Count(const std::string& call) const
    {
        // Compares whole entries, so "select A" does not count "select AB".
        size_t count = 0;
        for (const std::string& made : mCalls)
            count += made == call ? 1 : 0;
        return count;
    }
    std::vector<std::string> mCalls;
    std::function<void()> mOnActivate;
};

// Fails every write once its budget of bytes is spent, as a full disk does half-way.
class FailingFileBuffer : public std::filebuf
{
public:
    explicit FailingFileBuffer(size_t budget) : mBudget(budget) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        // A write larger than the remaining budget is refused whole and uses up the rest, so
        // smaller writes after it fail too. With 300 bytes, a write of 200 leaves 100; one of 150
        // then returns 0 and leaves 0. The short count is what makes the stream go bad.
        if (static_cast<size_t>(count) > mBudget)
        {
            mBudget = 0;
            return 0;
        }
        mBudget -= static_cast<size_t>(count);
        return std::filebuf::xsputn(text, count);
    }
    int_type overflow(int_type c) override
    {
        // Single characters arrive here when the buffer has no room for them. The end-of-file
        // value reports the failure to the stream.
        if (mBudget == 0)
            return traits_type::eof();
        --mBudget;
        return std::filebuf::overflow(c);
    }

private:
    size_t mBudget;
};

class FailingFileStream : public std::ostream
{
public:
    // The base is constructed before mBuffer, so it starts without a buffer and receives it in the
    // body. Setting the buffer also clears the error state a null one leaves behind.
    FailingFileStream(const std::string& path, size_t budget) : std::ostream(nullptr), mBuffer(budget)
    {
        mBuffer.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
        rdbuf(&mBuffer);
    }

private:
    FailingFileBuffer mBuffer;
};

// Entry name -> "deflated" or "stored".
inline std::map<std::string, std::string> ArchiveEntries(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    Poco::Zip::ZipArchive archive(in);
    std::map<std::string, std::string> entries;
    // Reads the archive's headers only and unpacks nothing. Every method other than deflate is
    // reported as "stored".
    for (auto it = archive.headerBegin(); it != archive.headerEnd(); ++it)
        entries[it->second.getFileName()] =
            it->second.getCompressionMethod() == Poco::Zip::ZipCommon::CM_DEFLATE ? "deflated" : "stored";
    return entries;
}

class ProjectStoreFixture : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ninternal notice\n");
        fs::create_directories(UserData());
        Make();
    }
    void TearDown() override
    {
        // The controller goes before the log is torn down, so whatever its destruction does still
        // finds the log in place.
        mProjects.reset();
        LogTest::TearDown();
    }

    // A fresh controller on the same folders, as at the next start.
    void Make()
    {
        // Releases the old controller before the new one is built. The assignment below would
        // otherwise construct the second while the first still existed on the same folders.
        mProjects.reset();
        mProjects = std::make_unique<ProjectController>("Playlist", UserData());
        // Reads mNow at each call, so a test moves time by assigning the member.
        mProjects->SetClock([this] { return mNow; });
        auto module = std::make_unique<FakeModule>(UserData() + "/Playlist");
        // Taken before the move, since the unique_ptr is empty afterwards. It is valid until the
        // next Make or TearDown.
        mModule = module.get();
        mProjects->GetModules().push_back(std::move(module));
    }
    ProjectController& Projects() { return *mProjects; }
    std::string UserData() const { return mDir.File("data/Kelvora/Vexo V"); }
    std::string Folder() const { return UserData() + "/projects"; }
    std::string Archive(const std::string& name) const { return Folder() + "/" + name + ".kplst"; }
    std::string InfoPath() const { return Folder() + "/project_info.xml"; }
    std::string Info() const { return CoreTest::ReadFile(InfoPath()); }
    void WriteInfo(const std::string& body) const
    {
        fs::create_directories(Folder());
        CoreTest::WriteFile(InfoPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" + body + "</rootnode>\n");
    }
    // An archive the store would find, with any bytes.
    void PlaceArchive(const std::string& name, const std::string& bytes = "zip") const
    {
        fs::create_directories(Folder());
        CoreTest::WriteFile(Archive(name), bytes);
    }
    size_t Count(const std::string& part) const
    {
        size_t count = 0;
        // Counts lines, not occurrences, over the whole test so far: a line that holds the text
        // twice adds 1.
        for (const std::string& line : SinkLines())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    bool HasTemporaries() const
    {
        if (fs::exists(Folder() + "/tmp"))
            return true;
        // Looks at the top level of the projects folder only, and throws if that folder does not
        // exist, so a project must have been stored or placed before.
        for (const auto& entry : fs::directory_iterator(Folder()))
            if (entry.path().extension() == ".tmp")
                return true;
        return false;
    }

    // Names the same data folder that UserData builds on.
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("data")};
    std::int64_t mNow = 100;
    std::unique_ptr<ProjectController> mProjects;
    FakeModule* mModule = nullptr;
};
} // namespace ProjectStoreTest

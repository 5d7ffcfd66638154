// The project controller's file operations on temporary trees: the folder copy, a module's
// data copied into a working folder, and put back from an unpacked project without ever
// losing the live folder.
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include "CoreTestSupport.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace ProjectFilesTest
{
namespace fs = std::filesystem;
using JuceKelvoraLib::IProjectModule;
using JuceKelvoraLib::ProjectController;

// A module over a live path of the test's choosing.
class StubModule : public IProjectModule
{
public:
    // The file name stays empty for a module whose live path is a folder. The single-file cases
    // pass one, such as "stored.xml", so that the name in the working folder can differ from the
    // live file's own name.
    StubModule(std::string path, std::string fileName = {})
        : IProjectModule("Stub"), mPath(std::move(path)), mFileName(std::move(fileName))
    {
    }
    // Reload and Clear report success without touching the disk, so a change seen in a snapshot
    // comes from the controller and not from the module.
    bool Reload() override { return true; }
    bool Clear(bool) override { return true; }
    // Writes nothing: the data to copy is what the case put on disk beforehand. The counter shows
    // that the controller asked for a save, and mSaveResult set to false plays a module that could
    // not write its data.
    bool Save() override
    {
        ++mSaves;
        return mSaveResult;
    }
    std::string GetPath() const override { return mPath; }
    std::string GetFileName() const override { return mFileName; }

    std::string mPath;
    std::string mFileName;
    bool mSaveResult = true;
    int mSaves = 0;
};

// Every entry below root: "<dir>" for a folder, a link's target, or a file's bytes.
std::map<std::string, std::string> Snapshot(const std::string& root)
{
    std::map<std::string, std::string> entries;
    // symlink_status does not follow links, so the root is judged by what it is itself. A missing
    // root gives an empty map, which equals the map of an empty folder; a case that must tell the
    // two apart checks fs::exists as well.
    if (!fs::exists(fs::symlink_status(root)))
        return entries;
    // A file as root becomes one entry under the empty key. An empty file thus gives {"": ""},
    // which differs from the empty map of a missing path, so a lost or replaced file is noticed.
    if (fs::is_regular_file(fs::symlink_status(root)))
        return {{"", CoreTest::ReadFile(root)}};
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        // Keys are relative to the root, for example "One/p.kpreset", so trees in two different
        // places compare equal when their contents do.
        const std::string name = entry.path().lexically_relative(root).string();
        // The link test has to come first: is_directory and the file read both follow links, so a
        // linked folder would otherwise be recorded as "<dir>" and pass for a real one.
        if (entry.is_symlink())
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "<dir>";
        else
            entries[name] = CoreTest::ReadFile(entry.path().string());
    }
    return entries;
}

class ProjectFilesTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ninternal notice\n");
    }

public:
    // The cases' set-ups use these.
    std::string Path(const std::string& name) const { return mDir.File(name); }
    // Makes the parent folders first, so a case can name a nested file such as
    // "project/Playlist/Two/q.kpreset" in one call. Folders that already exist are left alone.
    void Write(const std::string& name, const std::string& text)
    {
        fs::create_directories(fs::path(Path(name)).parent_path());
        CoreTest::WriteFile(Path(name), text);
    }

protected:
    // Counts lines, not occurrences: a line holding the text twice adds one. The match is a
    // substring, so the start of a message is enough to find it.
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : SinkLines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // A live playlist folder and the project's copy of another.
    void MakeLiveAndSaved()
    {
        // The two trees share one file name with different text and otherwise have different
        // folders, One against Two. A restore that merged instead of replacing would leave One
        // behind and fail the snapshot comparison.
        Write("live/Playlist/plugin.concert.xml", "live list");
        Write("live/Playlist/One/p.kpreset", "live preset");
        Write("project/Playlist/plugin.concert.xml", "saved list");
        Write("project/Playlist/Two/q.kpreset", "saved preset");
        // An empty folder holds no file that would cause it to be made, so it shows whether
        // folders are copied in their own right.
        fs::create_directories(Path("project/Playlist/Empty"));
    }
    // What lies beside the live folder besides the folder itself.
    std::vector<std::string> Leftovers() const
    {
        // Looks one level deep under "live", where a temporary or set-aside folder would sit next
        // to Playlist. "live" itself must exist, or the iterator throws.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Path("live")))
            if (entry.path().filename() != "Playlist")
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(ProjectFilesTest, CopyDirectoryRefusesAMissingSourceAndAnExistingDestinationAsItsRulesSay)
{
    // mSourceError chooses which of the two messages is expected and matters only where mCopied is
    // false. mAllowExisting goes straight to CopyDirectory; the rows show that it admits an
    // existing empty folder, while a full one is refused with either value.
    const struct
    {
        const char* mLabel;
        std::function<void(ProjectFilesTest&)> mSetUp;
        bool mAllowExisting;
        bool mSourceError;
        bool mCopied;
    } cases[] = {
        {"source missing", [](ProjectFilesTest&) {}, true, true, false},
        {"source a file", [](ProjectFilesTest& t) { t.Write("src", "x"); }, true, true, false},
        {"empty destination, allowed",
         [](ProjectFilesTest& t) {
             t.Write("src/f", "f");
             fs::create_directories(t.Path("dst"));
         },
         true, false, true},
        {"empty destination, refused",
         [](ProjectFilesTest& t) {
             t.Write("src/f", "f");
             fs::create_directories(t.Path("dst"));
         },
         false, false, false},
        {"full destination, allowed",
         [](ProjectFilesTest& t) {
             // Source and destination hold different names on purpose: had the copy gone ahead,
             // "f" would stand beside "g" and the snapshot taken before the call would no longer
             // match.
             t.Write("src/f", "f");
             t.Write("dst/g", "g");
         },
         true, false, false},
        {"full destination, refused",
         [](ProjectFilesTest& t) {
             t.Write("src/f", "f");
             t.Write("dst/g", "g");
         },
         false, false, false},
        {"destination a file",
         [](ProjectFilesTest& t) {
             t.Write("src/f", "f");
             t.Write("dst", "");
         },
         true, false, false},
    };
    for (const auto& c : cases)
    {
        // The cases share the names src and dst, so both are cleared to keep one case's tree from
        // deciding the next one's result.
        fs::remove_all(Path("src"));
        fs::remove_all(Path("dst"));
        c.mSetUp(*this);
        const auto before = Snapshot(Path("dst"));
        // filesystem_error derives from runtime_error, so its handler has to stand first. In the
        // other order, an unexpected disk error would be taken for one of the deliberate refusals.
        try
        {
            ProjectController::CopyDirectory(Path("src"), Path("dst"), c.mAllowExisting);
            EXPECT_TRUE(c.mCopied) << c.mLabel;
            EXPECT_EQ(CoreTest::ReadFile(Path("dst/f")), "f") << c.mLabel;
        }
        catch (const fs::filesystem_error& error)
        {
            ADD_FAILURE() << c.mLabel << ": " << error.what();
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_FALSE(c.mCopied) << c.mLabel;
            EXPECT_EQ(error.what(), c.mSourceError
                                        ? "Source directory " + Path("src") + " does not exist or is not a directory"
                                        : "Destination directory " + Path("dst") + " already exists or is not empty")
                << c.mLabel;
            // A refusal must come before the first change to the destination, whether that was
            // missing, an empty folder, a full one or a file.
            EXPECT_EQ(Snapshot(Path("dst")), before) << c.mLabel;
        }
    }
}

TEST_F(ProjectFilesTest, CopyDirectoryRecreatesTheTreeUnderTheDestinationOnly)
{
    // The source's own text recurs inside its entries' paths, and the source is named with a
    // final separator: every file still lands under the destination.
    Write("a/f", "top");
    fs::create_directories(Path("a/b"));
    Write("a/sub/a/g", "deep");
    ProjectController::CopyDirectory(Path("a") + "/", Path("copy"), false);
    EXPECT_EQ(Snapshot(Path("copy")), Snapshot(Path("a")));
    // The five are f, b, sub, sub/a and sub/a/g. The fixed count keeps the comparison above from
    // passing on two empty maps.
    EXPECT_EQ(Snapshot(Path("copy")).size(), 5u);
    EXPECT_FALSE(fs::exists("/sub")) << "nothing lands at the root";

    // A missing parent of the destination is the file system's error.
    EXPECT_THROW(ProjectController::CopyDirectory(Path("a"), Path("none/copy"), false), fs::filesystem_error);
    // A destination inside the source would copy what it makes.
    EXPECT_THROW(ProjectController::CopyDirectory(Path("a"), Path("a/b/copy"), false), std::runtime_error);
    // The throw alone would not show this: the refusal has to precede the creation of the
    // destination, since its parent a/b already exists and would have allowed it.
    EXPECT_FALSE(fs::exists(Path("a/b/copy")));
}

TEST_F(ProjectFilesTest, CopyDirectorySkipsSymbolicLinksWithAWarning)
{
    Write("src/f", "f");
    // One link to a folder and one to a file, both pointing outside the source. Following them
    // would bring foreign files into the copy, so the destination may hold just "f".
    fs::create_directory_symlink("/etc", Path("src/etc"));
    fs::create_symlink("/etc/hostname", Path("src/host"));
    ProjectController::CopyDirectory(Path("src"), Path("dst"), false);
    EXPECT_EQ(Snapshot(Path("dst")), (std::map<std::string, std::string>{{"f", "f"}}));
    EXPECT_EQ(Count("CopyDirectory: skipped " + Path("src/etc") + ", neither a folder nor a regular file"), 1u);
    EXPECT_EQ(Count("CopyDirectory: skipped " + Path("src/host")), 1u);
    // A source that is itself a link is no folder of its own.
    fs::create_directory_symlink(Path("src"), Path("link"));
    // dst2 has not been used before, so the refusal can only concern the source.
    EXPECT_THROW(ProjectController::CopyDirectory(Path("link"), Path("dst2"), false), std::runtime_error);
}

TEST_F(ProjectFilesTest, SavingCopiesTheLiveFolderUnderItsOwnNameAndAFileUnderItsFileName)
{
    MakeLiveAndSaved();
    // The working folder has to exist before the call; SaveModuleFiles does not make it and
    // returns false without it.
    fs::create_directories(Path("work"));
    StubModule folder(Path("live/Playlist"));
    EXPECT_TRUE(ProjectController::SaveModuleFiles(folder, Path("work")));
    EXPECT_EQ(folder.mSaves, 1);
    EXPECT_EQ(Snapshot(Path("work/Playlist")), Snapshot(Path("live/Playlist")));

    Write("live/settings.xml", "new");
    // An older file already sits under the target name. A single file is overwritten, unlike a
    // folder, whose second copy is refused below.
    Write("work/stored.xml", "old");
    StubModule file(Path("live/settings.xml"), "stored.xml");
    EXPECT_TRUE(ProjectController::SaveModuleFiles(file, Path("work")));
    EXPECT_EQ(CoreTest::ReadFile(Path("work/stored.xml")), "new");

    // A second save into the same working folder is the folder copy's refusal.
    EXPECT_THROW(ProjectController::SaveModuleFiles(folder, Path("work")), std::runtime_error);
}

TEST_F(ProjectFilesTest, SavingCopiesNothingWithoutAWorkingFolderOrWhenTheModuleWasNotSaved)
{
    MakeLiveAndSaved();
    StubModule module(Path("live/Playlist"));
    // A missing working folder is reported by the return value and a log line, not by an
    // exception, and the folder is not created on the way.
    EXPECT_FALSE(ProjectController::SaveModuleFiles(module, Path("work")));
    EXPECT_EQ(Count("Cannot save project: Cannot copy " + Path("live/Playlist")), 1u);
    EXPECT_FALSE(fs::exists(Path("work")));

    fs::create_directories(Path("work"));
    // The working folder exists now, so the failed module save is the one remaining reason to
    // refuse. Copying anyway would store the live data as it was before the unsaved changes.
    module.mSaveResult = false;
    EXPECT_FALSE(ProjectController::SaveModuleFiles(module, Path("work")));
    EXPECT_EQ(Count("Cannot save project: module Stub was not saved"), 1u);
    EXPECT_TRUE(fs::is_empty(Path("work"))) << "no stale copy";
}

TEST_F(ProjectFilesTest, RestoringReplacesTheLiveFolderWithTheProjectsCopy)
{
    MakeLiveAndSaved();
    // Taken before the restore, because it serves two checks: the live folder must become equal to
    // it, and the project's copy must still be equal to it, so the data is copied and not moved
    // away.
    const auto saved = Snapshot(Path("project/Playlist"));
    StubModule module(Path("live/Playlist"));
    EXPECT_TRUE(ProjectController::RestoreModuleFiles(module, Path("project/Playlist")));
    EXPECT_EQ(Snapshot(Path("live/Playlist")), saved);
    EXPECT_EQ(Snapshot(Path("project/Playlist")), saved);
    EXPECT_TRUE(Leftovers().empty());

    // A live folder that is gone is made from the project's copy.
    fs::remove_all(Path("live/Playlist"));
    EXPECT_TRUE(ProjectController::RestoreModuleFiles(module, Path("project/Playlist")));
    EXPECT_EQ(Snapshot(Path("live/Playlist")), saved);

    // A single-file module's file is copied over its target.
    Write("live/settings.xml", "live");
    Write("project/settings.xml", "saved");
    StubModule file(Path("live/settings.xml"), "settings.xml");
    // For a single-file module the second argument is the stored file itself, just as it is the
    // stored folder for a folder module.
    EXPECT_TRUE(ProjectController::RestoreModuleFiles(file, Path("project/settings.xml")));
    EXPECT_EQ(CoreTest::ReadFile(Path("live/settings.xml")), "saved");
}

TEST_F(ProjectFilesTest, AProjectWithoutARealPlaylistFolderLeavesTheLiveOneByteForByte)
{
    const struct
    {
        const char* mLabel;
        std::function<void(ProjectFilesTest&)> mMake;
    } cases[] = {
        {"no entry", [](ProjectFilesTest&) {}},
        {"a file", [](ProjectFilesTest& t) { t.Write("project/Playlist", "not a folder"); }},
        {"a link", [](ProjectFilesTest& t) { fs::create_directory_symlink(t.Path("elsewhere"), t.Path("project/Playlist")); }},
    };
    Write("live/Playlist/plugin.concert.xml", "live list");
    Write("elsewhere/plugin.concert.xml", "outside");
    // Covers the parent "live" and not just Playlist, so a temporary folder left beside it would
    // break the comparison too.
    const auto live = Snapshot(Path("live"));
    StubModule module(Path("live/Playlist"));
    for (const auto& c : cases)
    {
        // remove_all deletes a link without following it, so "elsewhere" outlives the round that
        // links to it. The project folder is then made again, which leaves the kind of its
        // Playlist entry as the one difference between rounds.
        fs::remove_all(Path("project"));
        fs::create_directories(Path("project"));
        c.mMake(*this);
        // The log keeps the lines of earlier rounds, so each round compares with its own starting
        // count: 0 to 1, then 1 to 2, then 2 to 3.
        const size_t before = Count("Error while restoring project file. The project is corupted.");
        EXPECT_FALSE(ProjectController::RestoreModuleFiles(module, Path("project/Playlist"))) << c.mLabel;
        EXPECT_EQ(Count("Error while restoring project file. The project is corupted."), before + 1) << c.mLabel;
        EXPECT_EQ(Snapshot(Path("live")), live) << c.mLabel;
    }
}

TEST_F(ProjectFilesTest, ACopyFailingHalfWayLeavesTheLiveFolderAsItWas)
{
    MakeLiveAndSaved();
    for (const char* name : {"a", "b", "c", "d"})
        Write(std::string("project/Playlist/Two/") + name, name);
    // With no permission bits the file cannot be opened for reading, so the copy breaks off among
    // its siblings. Asserted, because with a readable file the restore would succeed and the test
    // would mean nothing.
    ASSERT_EQ(chmod(Path("project/Playlist/Two/c").c_str(), 0), 0);
    // The superuser may read a file whatever its mode, so the restore has to run under an ordinary
    // user for the unreadable file to stop it.
    CoreTest::AsUnprivilegedUser({mDir.Path()}, [&] {
        const auto live = Snapshot(Path("live"));
        StubModule module(Path("live/Playlist"));
        EXPECT_FALSE(ProjectController::RestoreModuleFiles(module, Path("project/Playlist")));
        // The colon sets this message apart from the "project file. The project is corupted." one:
        // the entry was a real folder and the failure came later, during the copy.
        EXPECT_EQ(Count("Error while restoring project file: "), 1u);
        EXPECT_EQ(Snapshot(Path("live")), live) << "no half copy is left beside it either";
    });
}

TEST_F(ProjectFilesTest, RestoringReplacesOnlyAnAbsoluteFolderNamedLikeTheEntryAndNeverHome)
{
    MakeLiveAndSaved();
    Write("home/Playlist/mine", "mine");
    // HOME is an absolute folder with the same last name as the project's entry, so it meets the
    // other conditions and only the rule about the home folder can refuse it.
    CoreTest::ScopedEnv home("HOME", Path("home/Playlist"));
    // "other name" sets Playlist against Two, and "relative" has the right name but no absolute
    // path, so it would depend on the current directory.
    const struct
    {
        const char* mLabel;
        std::string mLive;
        std::string mSaved;
    } cases[] = {
        {"home", Path("home/Playlist"), Path("project/Playlist")},
        {"other name", Path("live/Playlist"), Path("project/Playlist/Two")},
        {"root", "/", Path("project/Playlist")},
        {"relative", "Playlist", Path("project/Playlist")},
    };
    // Takes in the whole temporary tree, so one comparison at the end covers the live folder, the
    // home folder and the project's copy.
    const auto before = Snapshot(mDir.Path());
    for (const auto& c : cases)
    {
        StubModule module(c.mLive);
        EXPECT_FALSE(ProjectController::RestoreModuleFiles(module, c.mSaved)) << c.mLabel;
        // c is a reference into the array, so its address minus the array's start is the case's
        // index. The first case expects 1 logged line in total and the fourth expects 4. Looping
        // by value would break this arithmetic.
        EXPECT_EQ(Count("Error while restoring project file: the live folder"), static_cast<size_t>(&c - cases + 1))
            << c.mLabel;
    }
    EXPECT_EQ(Snapshot(mDir.Path()), before);
}
} // namespace ProjectFilesTest

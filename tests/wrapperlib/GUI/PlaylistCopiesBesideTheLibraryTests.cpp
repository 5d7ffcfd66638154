// A playlist entry's copy is the playlist's own: the browser's result list, which Next steps
// through and whose loaded row the info panel's bank move moves, shows the user's presets
// alone, in the session that made the copy and after a restart, while the playlist view still
// shows and loads the copy. A library whose copies were stored visible has them hidden at its
// next start, with every row and file kept.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using LibraryModel::SPresetName;

// One Preset_Id row as the test's own connection reads it.
struct SStoredPresetRow
{
    std::string mPath;
    std::string mName;
    std::string mPack;
    bool mHidden = false;
};

// One entry of the result list.
struct SListedPreset
{
    std::string mPack;
    std::string mName;
    std::string mPath;
    bool mFactory = false;
};

class PlaylistCopiesBesideTheLibraryTest : public LibraryModel::LibraryModelProduct
{
protected:
    const SPresetName kAmber{"Mine", "Amber", false};

    std::vector<SStoredPresetRow> StoredRows()
    {
        JuceKelvoraLib::SDatabaseOptions options;
        options.mCheckIntegrity = false;
        JuceKelvoraLib::Database database(Browser().GetDatabaseFilePath(), options);
        JuceKelvoraLib::Database::Rows rows;
        database.ExecuteRows("SELECT p.file_path, p.name, k.name, p.hide_in_browser FROM Preset_Id p "
                             "LEFT JOIN Packs k ON p.pack = k.key_id ORDER BY p.key_id",
                             {}, rows);
        std::vector<SStoredPresetRow> found;
        for (const auto& row : rows)
            found.push_back({row[0].value_or(""), row[1].value_or(""), row[2].value_or(""),
                             row[3].value_or("0") != "0"});
        return found;
    }

    std::vector<SListedPreset> Listed()
    {
        std::vector<SListedPreset> listed;
        const JuceKelvoraLib::ResultEntries& entries = Browser().GetModel().mEntries;
        JuceKelvoraLib::PresetBrowserEntry scratch;
        for (size_t row = 0; row < entries.size(); ++row)
        {
            const JuceKelvoraLib::PresetBrowserEntry& entry = entries.Read(row, scratch);
            listed.push_back({entry.id.mPack, entry.id.mName, entry.filePath, entry.id.mFactory});
        }
        return listed;
    }

    bool IsCopyPath(const std::string& path) { return path.rfind(Playlists().GetFolder() + "/", 0) == 0; }

    // The copies' rows all hidden, none of them in the list, and the playlist's entry still
    // naming its copy, whose file holds the preset it was made from.
    void ExpectTheCopyThePlaylistsAlone(const std::string& copy, const SPresetName& madeFrom)
    {
        size_t copyRows = 0;
        for (const SStoredPresetRow& row : StoredRows())
            if (IsCopyPath(row.mPath))
            {
                ++copyRows;
                EXPECT_TRUE(row.mHidden) << "the copy's row at " << row.mPath << " shows in the browser";
            }
        EXPECT_EQ(copyRows, 1u);
        for (const SListedPreset& listed : Listed())
            EXPECT_FALSE(IsCopyPath(listed.mPath)) << "the list shows the copy " << listed.mPack << "/"
                                                   << listed.mName << " at " << listed.mPath;
        ASSERT_EQ(Playlists().GetPlaylistCount(), 1);
        ASSERT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 1u);
        EXPECT_EQ(Playlists().GetPlaylist(0).mPresets[0].mFilePath, copy);
        EXPECT_EQ(Playlists().GetPlaylist(0).mPresets[0].mName, madeFrom.mName);
        JuceKelvoraLib::PresetData data;
        ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(copy, data, false, false, false)) << copy;
        EXPECT_EQ(data.mId.mName, madeFrom.mName);
        EXPECT_EQ(data.mId.mPack, madeFrom.mPack);
    }

    // The user's preset: one visible row, its file there and naming it, one row of the list.
    void ExpectTheUsersPreset(const SPresetName& preset)
    {
        std::string key, path;
        ASSERT_TRUE(FindRow(preset, key, path)) << "no row of " << preset.mPack << "/" << preset.mName;
        const std::string file = Browser().ResolvePresetFilePath(path);
        JuceKelvoraLib::PresetData data;
        ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(file, data, false, false, false)) << file;
        EXPECT_EQ(data.mId.mName, preset.mName);
        EXPECT_EQ(data.mId.mPack, preset.mPack);
        size_t shown = 0;
        for (const SListedPreset& listed : Listed())
            shown += listed.mPack == preset.mPack && listed.mName == preset.mName ? 1 : 0;
        EXPECT_EQ(shown, 1u) << preset.mPack << "/" << preset.mName << " in the list";
    }

    // The user's preset the list shows after the preset's row (a copy, were one listed, passed over).
    SPresetName ListedAfter(const SPresetName& preset)
    {
        const std::vector<SListedPreset> listed = Listed();
        const int row = ListRowOf(preset);
        for (size_t step = 1; row >= 0 && step < listed.size(); ++step)
        {
            const SListedPreset& next = listed[(static_cast<size_t>(row) + step) % listed.size()];
            if (!IsCopyPath(next.mPath))
                return {next.mPack, next.mName, next.mFactory};
        }
        return {};
    }

    // Amber saved and put into a playlist; the copy's path.
    std::string AmberAndItsCopy()
    {
        EXPECT_TRUE(StartOnFreshLibrary()) << Log();
        EXPECT_TRUE(SaveAs(kAmber, 0.3f));
        EXPECT_TRUE(AddToPlaylist(kAmber, 0, "Set"));
        if (Playlists().GetPlaylistCount() != 1 || Playlists().GetPlaylist(0).mPresets.size() != 1)
            return {};
        return Playlists().GetPlaylist(0).mPresets[0].mFilePath;
    }

    // What a filter change does: the list asks the library again.
    void Refilter()
    {
        Browser().Refilter(true, true);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
        EXPECT_TRUE(TestWaits::PumpQueued());
    }
};

// The list shows the featured presets first and the others by name: a copy of a featured
// preset, which is not featured, would sort right after a user preset named like it but for
// its last letter.
TEST_F(PlaylistCopiesBesideTheLibraryTest, NextFromThePresetBeforeACopyLoadsTheNextPresetTheListShows)
{
    ASSERT_TRUE(StartOnFreshLibrary()) << Log();
    const std::vector<SListedPreset> shipped = Listed();
    ASSERT_FALSE(shipped.empty());
    ASSERT_TRUE(shipped.front().mFactory);
    const SPresetName featured{shipped.front().mPack, shipped.front().mName, true};
    ASSERT_GT(featured.mName.size(), 1u);
    const SPresetName before{"Mine", featured.mName.substr(0, featured.mName.size() - 1), false};
    ASSERT_TRUE(SaveAs(before, 0.3f));
    ASSERT_TRUE(AddToPlaylist(featured, 0, "Set"));
    ASSERT_EQ(Playlists().GetPlaylistCount(), 1);
    ASSERT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 1u);
    const std::string copy = Playlists().GetPlaylist(0).mPresets[0].mFilePath;
    ASSERT_TRUE(IsCopyPath(copy)) << copy;
    for (const char* when : {"in the session that made the copy", "after a restart"})
    {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a restart")
            ASSERT_TRUE(Restart()) << Log();
        else
            Refilter();
        ExpectTheCopyThePlaylistsAlone(copy, featured);
        ExpectTheUsersPreset(before);
        ASSERT_TRUE(Load(before));
        const SPresetName next = ListedAfter(before);
        ASSERT_FALSE(next.mName.empty());
        EXPECT_TRUE(Next(next));
        const JuceKelvoraLib::PresetDataId& loaded = Manager().GetEditedPreset().mPreset.mId;
        EXPECT_EQ(loaded.mPack + "/" + loaded.mName, next.mPack + "/" + next.mName);
        EXPECT_EQ(loaded.mPlaylistPreset, 0) << "Next loaded a playlist's copy";
        EXPECT_EQ(Playlists().mCurrentRow, -1);
        // The playlist view still loads its copy.
        ASSERT_TRUE(LoadEntry(0, 0));
        EXPECT_EQ(Playlists().GetCurrentPreset().mFilePath, copy);
        EXPECT_EQ(Manager().GetEditedPreset().mPreset.mId.mName, featured.mName);
    }
}

TEST_F(PlaylistCopiesBesideTheLibraryTest, TheBankMoveMovesTheUsersPresetAndLeavesItsCopyInThePlaylist)
{
    const std::string copy = AmberAndItsCopy();
    ASSERT_TRUE(IsCopyPath(copy)) << copy;
    // A new session lists what the library holds.
    ASSERT_TRUE(Restart()) << Log();
    std::string key, stored;
    ASSERT_TRUE(FindRow(kAmber, key, stored));
    const std::string before = Browser().ResolvePresetFilePath(stored);
    ASSERT_TRUE(MoveToBank(kAmber, "Live"));
    const SPresetName moved{"Live", "Amber", false};
    for (const char* when : {"after the move", "after a restart"})
    {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a restart")
            ASSERT_TRUE(Restart()) << Log();
        ExpectTheUsersPreset(moved);
        EXPECT_FALSE(FindRow(kAmber, key, stored)) << "a row of Mine/Amber at " << stored;
        EXPECT_EQ(ListRowOf(kAmber), -1);
        EXPECT_FALSE(std::filesystem::exists(before)) << before;
        ExpectTheCopyThePlaylistsAlone(copy, kAmber);
        // The copy's row is still the copy of Mine/Amber.
        for (const SStoredPresetRow& row : StoredRows())
            if (row.mPath == copy)
                EXPECT_EQ(row.mPack + "/" + row.mName, "Mine/Amber");
    }
}

TEST_F(PlaylistCopiesBesideTheLibraryTest, CopiesStoredVisibleAreHiddenAtTheNextStartWithEveryRowAndFileKept)
{
    const std::string copy = AmberAndItsCopy();
    ASSERT_TRUE(IsCopyPath(copy)) << copy;
    const size_t rows = StoredRows().size();
    const std::string database = Browser().GetDatabaseFilePath();
    // As a library written before copies were registered hidden has it.
    ASSERT_TRUE(ChangeBehindAndRestart([&] {
        JuceKelvoraLib::SDatabaseOptions options;
        options.mCheckIntegrity = false;
        JuceKelvoraLib::Database other(database, options);
        return other.executeValues("UPDATE Preset_Id SET hide_in_browser = 0 WHERE file_path = ?", {copy}, nullptr,
                                   nullptr) == 0;
    })) << Log();
    for (const char* when : {"at the start", "after a restart"})
    {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a restart")
            ASSERT_TRUE(Restart()) << Log();
        EXPECT_EQ(StoredRows().size(), rows);
        ExpectTheCopyThePlaylistsAlone(copy, kAmber);
        ExpectTheUsersPreset(kAmber);
        ASSERT_TRUE(LoadEntry(0, 0));
        EXPECT_EQ(Playlists().GetCurrentPreset().mFilePath, copy);
    }
}
} // namespace
#endif

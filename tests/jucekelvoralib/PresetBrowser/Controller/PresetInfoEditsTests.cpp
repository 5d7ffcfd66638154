// Info edits of presets on a real database and real files: renames and pack moves, targets
// that exist already, a write that fails, comments of several presets, the current preset
// and the favourite column.

#include "SelectionTestSupport.h"
#include "Unprivileged.h"

#include <fstream>

namespace
{
using namespace SelectionTest;
namespace fs = std::filesystem;

class PresetInfoEditsTest : public SelectionFixture
{
protected:
    std::string Key(const std::string& path)
    {
        return std::to_string(mController->RowWriter().GetPresetKeyForPath(Model().mDatabase, path));
    }
    std::string Column(const std::string& column, const std::string& key)
    {
        // A column name can't be a bound parameter, so it is joined into the statement and must be
        // a literal from the test. The key is bound as a number.
        std::string value;
        Model().mDatabase.ExecuteText("SELECT " + column + " FROM Preset_Id WHERE key_id = ?", &value,
                                      {static_cast<int64_t>(std::atoll(key.c_str()))});
        return value;
    }
    void Scan() { mController->PresetBrowserController::Initialize(true, false, false); }
    // The user bank's key, its row made as the info panel makes it for a typed bank.
    std::string UserPackKey(const std::string& name)
    {
        // An existing bank of that name is left as it is and the select returns its key, so this
        // also works for a bank the scan has already made, such as Other.
        Model().mDatabase.executeValues("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, 0)", {name}, nullptr,
                                        nullptr);
        std::string key;
        Model().mDatabase.ExecuteText("SELECT key_id FROM Packs WHERE name = ? AND factory = 0", &key, {name});
        return key;
    }
    PresetData Read(const std::string& path)
    {
        PresetData record;
        EXPECT_TRUE(ReadPresetFile(path, record, true, false, true)) << path;
        return record;
    }
};

TEST_F(PresetInfoEditsTest, TheSameNameRenamesNothingAndStillWritesTheColumn)
{
    const std::string path = WritePreset("Pack", "a");
    Scan();
    const std::string key = Key(path);
    // Row and file now disagree. The name asked for equals the file's name, so no file is renamed,
    // and only a real write can turn the column from stale back to a.
    Model().mDatabase.executeValues("UPDATE Preset_Id SET name = 'stale' WHERE key_id = ?",
                                    {static_cast<int64_t>(std::atoll(key.c_str()))}, nullptr, nullptr);
    SPresetInfoEdits edits;
    edits.mName = "a";
    EXPECT_TRUE(mController->updatePreset(edits, key, false, false, false));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(Column("name", key), "a");
    // A field left empty in the edits doesn't touch its column.
    EXPECT_EQ(Column("favorite", key), "0");
}

TEST_F(PresetInfoEditsTest, APackChangeMovesTheUserPresetIntoTheNewPackFolder)
{
    const std::string path = WritePreset("Pack", "a");
    Scan();
    const std::string key = Key(path);
    SPresetInfoEdits edits;
    edits.mPackName = "Moved";
    // The move needs both: the name decides the folder and is written into the file, the key goes
    // into the row.
    edits.mPackKey = UserPackKey("Moved");
    edits.mFavorite = "1";
    EXPECT_TRUE(mController->updatePreset(edits, key, false, false, false));
    const std::string target = OwnFolder() + "/User/Moved/a";
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Read(target).mId.mPack, "Moved");
    // The row stores the canonical path, so the expected path is put in the same form before
    // comparing.
    EXPECT_EQ(Column("file_path", key), GetCanonicalPath(target));
    EXPECT_EQ(Column("pack", key), edits.mPackKey);
    EXPECT_EQ(Column("favorite", key), "1");
}

// A bank without its row would move the file and leave the row in the old bank.
TEST_F(PresetInfoEditsTest, AMoveWithoutTheBanksKeyChangesNothing)
{
    const std::string path = WritePreset("Pack", "a");
    Scan();
    const std::string key = Key(path);
    const std::string bytes = CoreTest::ReadFile(path);
    SPresetInfoEdits edits;
    edits.mPackName = "Moved";
    EXPECT_FALSE(mController->updatePreset(edits, key, false, false, false));
    EXPECT_EQ(CoreTest::ReadFile(path), bytes);
    EXPECT_FALSE(fs::exists(OwnFolder() + "/User/Moved/a"));
    EXPECT_EQ(Column("file_path", key), path);
}

TEST_F(PresetInfoEditsTest, AnExistingTargetIsRefusedAndNothingChanges)
{
    const std::string a = WritePreset("Pack", "a");
    const std::string b = WritePreset("Pack", "b");
    const std::string other = WritePreset("Other", "a");
    Scan();
    // Contents are compared and not mere existence, because an overwritten target would still
    // exist.
    const std::string aBytes = CoreTest::ReadFile(a);
    const std::string bBytes = CoreTest::ReadFile(b);
    const std::string otherBytes = CoreTest::ReadFile(other);
    SPresetInfoEdits rename;
    rename.mName = "b";
    // The rename would land on User/Pack/b, and the move below on User/Other/a, so both kinds of
    // collision are covered.
    EXPECT_FALSE(mController->updatePreset(rename, Key(a), false, false, false));
    SPresetInfoEdits move;
    move.mPackName = "Other";
    move.mPackKey = UserPackKey("Other");
    EXPECT_FALSE(mController->updatePreset(move, Key(a), false, false, false));
    EXPECT_EQ(CoreTest::ReadFile(a), aBytes);
    EXPECT_EQ(CoreTest::ReadFile(b), bBytes);
    EXPECT_EQ(CoreTest::ReadFile(other), otherBytes);
    EXPECT_EQ(Column("file_path", Key(a)), a);
}

TEST_F(PresetInfoEditsTest, AFailingWriteLeavesTheOriginalFile)
{
    const std::string path = WritePreset("Pack", "a");
    Scan();
    const std::string key = Key(path);
    const std::string bytes = CoreTest::ReadFile(path);
    // The new pack's folder cannot be made: a file stands in its place.
    CoreTest::WriteFile(OwnFolder() + "/User/Blocked", "not a folder");
    SPresetInfoEdits edits;
    edits.mPackName = "Blocked";
    // The key is supplied so that the refusal comes from the folder that can't be made and not
    // from a missing bank key.
    edits.mPackKey = UserPackKey("Blocked");
    EXPECT_FALSE(mController->updatePreset(edits, key, false, false, false));
    EXPECT_EQ(CoreTest::ReadFile(path), bytes);
    EXPECT_EQ(Column("file_path", key), path);
}

TEST_F(PresetInfoEditsTest, ARewriteInAReadOnlyFolderLeavesTheOriginalFile)
{
    const std::string path = WritePreset("Pack", "a");
    Scan();
    const std::string key = Key(path);
    const std::string bytes = CoreTest::ReadFile(path);
    const fs::path folder = fs::path(path).parent_path();
    // A privileged user may write despite the permission bits, so the body runs without those
    // rights.
    CoreTest::AsUnprivilegedUser({mDir.Path()}, [&] {
        // Read and execute still let the preset be opened and the folder listed, but no entry can
        // be created, renamed or removed in it.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        ASSERT_FALSE(std::ofstream((folder / "probe").string()).good()) << "the folder is read-only";
        SPresetInfoEdits edits;
        edits.mComment = "changed";
        const bool updated = mController->updatePreset(edits, key, true, false, false);
        // Write access is given back before the results are checked, so the folder can be cleaned
        // up whatever they are.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_FALSE(updated);
        EXPECT_EQ(CoreTest::ReadFile(path), bytes);
        EXPECT_EQ(Column("comment", key), "");
    });
}

TEST_F(PresetInfoEditsTest, UnsafeNamesAreRefused)
{
    const std::string path = WritePreset("Pack", "a");
    Scan();
    // From User/Pack the first name would climb out to the instrument's folder, the second would
    // need a subfolder, and the third starts with a space.
    for (const std::string& name : {std::string("../../escape"), std::string("sub/name"), std::string(" lead")})
    {
        SPresetInfoEdits edits;
        edits.mName = name;
        EXPECT_FALSE(mController->updatePreset(edits, Key(path), false, false, false)) << name;
        SPresetInfoEdits pack;
        pack.mPackName = name;
        EXPECT_FALSE(mController->updatePreset(pack, Key(path), false, false, false)) << name;
    }
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(PresetInfoEditsTest, AnEmptyCommentOfSeveralPresetsKeepsTheirComments)
{
    SPresetFields fields;
    fields.mComment = "kept";
    const std::string a = WritePreset("Pack", "a", fields);
    const std::string b = WritePreset("Pack", "b", fields);
    Scan();
    SPresetInfoEdits edits;
    // Only the designer is set. The comment in the edits stays empty and must not be taken as a
    // wish to clear the comments.
    edits.mSoundDesigner = "Bo";
    for (const std::string& path : {a, b})
        EXPECT_TRUE(mController->updatePreset(edits, Key(path), false, false, false));
    for (const std::string& path : {a, b})
    {
        // Row and file are checked separately, since the edit rewrites both and either could lose
        // the comment.
        EXPECT_EQ(Column("comment", Key(path)), "kept");
        EXPECT_EQ(Read(path).mId.mComment, "kept");
        EXPECT_EQ(Read(path).mId.mSoundDesigner, "Bo");
    }
}

TEST_F(PresetInfoEditsTest, OnlyTheCurrentPresetMovesTheCurrentPath)
{
    const std::string a = WritePreset("Pack", "a");
    const std::string b = WritePreset("Pack", "b");
    Scan();
    // Preset b is made the current one by hand, with an index that no default would give, so an
    // unwanted reset would show.
    Model().mCurrentPresetPath = b;
    Model().mSelectedIndex = 4;
    SPresetInfoEdits edits;
    edits.mName = "a2";
    // Renaming a preset that isn't the current one must leave both the path and the selected index
    // alone.
    EXPECT_TRUE(mController->updatePreset(edits, Key(a), false, false, false));
    EXPECT_EQ(Model().mCurrentPresetPath, b);
    EXPECT_EQ(Model().mSelectedIndex, 4);
    edits.mName = "b2";
    mController->setBrowserComponent(&mView);
    EXPECT_TRUE(mController->updatePreset(edits, Key(b), false, false, false));
    EXPECT_EQ(Model().mCurrentPresetPath, GetCanonicalPath(OwnFolder() + "/User/Pack/b2"));
    // Once the current preset is renamed its old index no longer counts, so the selection is reset
    // while the path and the edited preset's name follow the new file.
    EXPECT_EQ(Model().mSelectedIndex, -1);
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mId.mName, "b2");
}
} // namespace

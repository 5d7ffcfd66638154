// The fixes of the findings of kinds 0 to 8 over a browser on real SQLite and real files: what
// each repair makes of the preset and whether it is saved, the file moves, the refusals that
// keep a preset whole, and the count of "Fix All".

#include "ValidationTestSupport.h"

#include "UnremovableFolder.h"
#include "Unprivileged.h"

#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/PresetFixes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace ValidationTest;
namespace fs = std::filesystem;
using Outcome = Controller::EFixOutcome;

// The cases that repair files share one order: write the presets, call InstallBrowser and
// MakeMode, and only then take a finding, because FindingOf files it in mMode's errors.
class PresetFixesTest : public ValidationFixture
{
protected:
    // A finding of the kind about the preset in the file, filed as the run files it.
    PresetCheckResult FindingOf(const std::string& path, int32_t kind, int32_t index)
    {
        PresetData record;
        EXPECT_TRUE(ReadPresetFile(path, record, false, false, true)) << path;
        mMode->mErrors.AddResult(kind, "finding " + std::to_string(kind), record, index);
        // The caller gets a copy to hand to FixPreset, while the filed entry stays in mErrors.
        // Listed can then tell whether the fix took that entry out.
        return mMode->mErrors.mResults[kind].back();
    }
    bool Listed(int32_t kind, int32_t index) const
    {
        // Looks up with find, so asking about a missing kind answers false and adds nothing to the
        // map. Only the errors are searched, not the warnings.
        const auto found = mMode->mErrors.mResults.find(kind);
        if (found == mMode->mErrors.mResults.end())
            return false;
        for (const PresetCheckResult& result : found->second)
            if (result.mPresetIndex == index)
                return true;
        return false;
    }
    static PresetDataId Read(const std::string& path)
    {
        PresetData record;
        // EXPECT, not ASSERT: the fatal assertions of gtest return without a value and cannot be
        // used in a function that returns one. After a failed read the id is whatever the record
        // holds.
        EXPECT_TRUE(ReadPresetFile(path, record, false, false, true)) << path;
        return record.mId;
    }
    static size_t FilesIn(const std::string& folder)
    {
        size_t count = 0;
        // Subfolders are not counted. The iterator throws if the folder does not exist, so callers
        // pass one that must still be there.
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }
};

// Runs each repair on a preset of its own and checks the file, the browser's row, the finding and
// the status together. A row that is not saved must leave the first three exactly as they were.
TEST_F(PresetFixesTest, EachKindsRepairAndWhetherItIsSaved)
{
    struct SCase
    {
        const char* mCase;
        int32_t mKind;
        std::string mPack;
        std::string mName;
        std::string mComment;
        bool mFactory;
        bool mFavorite;
        int32_t mInstrument;
        // After the fix; an empty pack or name: the same as before.
        std::string mNewPack;
        std::string mNewName;
        std::string mNewComment;
        // Tells whether the repaired preset is written, which is not the same as whether it
        // changed: "8 bars" is saved with the same comment.
        bool mSaved;
    };
    const int32_t own = static_cast<int32_t>(kThisInstrumentId);
    // A repair is judged by the rule of its own kind alone: the comment "A" has no full stop, yet
    // the rows repairing names are saved with it. "Pad ( Soft )" likewise loses just the blank its
    // kind is about, giving "Pad (Soft )" or "Pad ( Soft)". "(soft)" gains no capital from the
    // repair, as it starts with a bracket, and is not saved.
    const std::vector<SCase> cases = {
        {"capital", kCommentCapital, "C0", "Pad", "warm pad with long release.", true, false, own, "", "",
         "Warm pad with long release.", true},
        {"digit", kCommentCapital, "C1", "Pad", "8 bars", true, false, own, "", "", "8 bars", true},
        {"bracket", kCommentCapital, "C2", "Pad", "(soft)", true, false, own, "", "", "(soft)", false},
        {"empty comment", kCommentCapital, "C3", "Pad", "", true, false, own, "", "", "", false},
        {".IN line", kCommentCapital, "C4", "Pad", ".IN pad", true, false, 26, "", "", ".IN pad", true},
        {"ending", kCommentEnding, "C5", "Pad", "Soft pad  ", true, false, own, "", "", "Soft pad.", true},
        {"open bracket", kNameOpenParenthesisSpace, "C6", "Pad ( Soft )", "A", true, false, own, "", "Pad (Soft )", "A",
         true},
        {"two blanks", kNameOpenParenthesisSpace, "C7", "Pad (  Soft)", "A", true, false, own, "", "Pad ( Soft)", "A",
         false},
        {"close bracket", kNameCloseParenthesisSpace, "C8", "Pad ( Soft )", "A", true, false, own, "", "Pad ( Soft)",
         "A", true},
        {"underscore", kNameUnderscore, "Bass", "Dark_Pad_01", "A", true, false, own, "", "Dark Pad 01", "A", true},
        {"words", kNameWordCapital, "C10", "the warm pad of doom", "A", true, false, own, "", "the Warm Pad of Doom",
         "A", true},
        {"bracketed words", kNameWordCapital, "C11", "(live) bass  line", "A", true, false, own, "",
         "(Live) Bass Line", "A", true},
        {"small words", kNameWordCapital, "C12", "in the", "A", true, false, own, "", "in the", "A", true},
        {"pack", kPackUnderscore, "My_Pack_", "Pad", "A", true, false, own, "My Pack", "", "A", true},
        {"factory", kInvalidFactory, "Bass", "Pad", "A", false, false, own, "", "", "A", true},
        {"favourite", kInvalidFavorite, "C15", "Pad", "A", true, true, own, "", "", "A", true},
    };
    std::vector<std::string> paths;
    for (const SCase& row : cases)
    {
        SPresetFields fields = Conforming();
        fields.mComment = row.mComment;
        fields.mFactory = row.mFactory;
        fields.mFavorite = row.mFavorite;
        fields.mInstrument = row.mInstrument;
        // The folder follows the row's instrument, because a row may name an index other than the
        // own one; the expected target below is built the same way.
        const std::string folder = PresetsFolder() + "/" + GetInstrumentFullName(static_cast<InstrumentId>(row.mInstrument));
        paths.push_back(WritePreset(row.mPack, row.mName, fields, folder));
    }
    InstallBrowser();
    MakeMode();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const SCase& row = cases[i];
        SCOPED_TRACE(row.mCase);
        const std::string& path = paths[i];
        // Bytes and key are taken before the fix, as a repair that is not saved has to leave both
        // unchanged.
        const std::string before = FileBytes(path);
        const std::string key = KeyOf(path);
        // Several rows share a kind and the unsaved ones stay listed, so each needs its own index
        // for Listed to find the right one.
        const int32_t index = static_cast<int32_t>(i);
        PresetCheckResult finding = FindingOf(path, row.mKind, index);

        const Outcome outcome = mMode->FixPreset(finding, true);
        if (!row.mSaved)
        {
            EXPECT_EQ(outcome, Outcome::kNotSaved);
            EXPECT_EQ(FileBytes(path), before);
            EXPECT_EQ(KeyOf(path), key);
            EXPECT_TRUE(Listed(row.mKind, index));
            continue;
        }
        EXPECT_EQ(outcome, Outcome::kSaved);
        // An empty new value stands for the old one: the row "underscore" gives no new pack, so
        // its target is Bass/Dark Pad 01.
        const std::string pack = row.mNewPack.empty() ? row.mPack : row.mNewPack;
        const std::string name = row.mNewName.empty() ? row.mName : row.mNewName;
        // The bank is always Factory here: the one row that starts as a user preset is the one
        // whose repair moves it there.
        const std::string target = PresetsFolder() + "/" +
                                   GetInstrumentFullName(static_cast<InstrumentId>(row.mInstrument)) + "/Factory/" +
                                   pack + "/" + name;
        // FixPreset writes the new place back into the finding it was given, so the caller can
        // follow the preset.
        EXPECT_EQ(finding.mTargetPath, target);
        ASSERT_TRUE(fs::exists(target));
        const PresetDataId id = Read(target);
        EXPECT_EQ(id.mName, name);
        EXPECT_EQ(id.mPack, pack);
        EXPECT_EQ(id.mComment, row.mNewComment);
        EXPECT_TRUE(id.mFactory);
        EXPECT_FALSE(id.mFavorite);
        EXPECT_FALSE(KeyOf(target).empty());
        // A new name, pack or bank means a new file. The old one and its row must both be gone, or
        // the browser would show the preset twice; an empty key stands for no row.
        if (target != path)
        {
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(KeyOf(path), "");
            // The old folder went once it was empty.
            const fs::path folder = fs::path(path).parent_path();
            // Renaming Dark_Pad_01 keeps the folder Bass, since the new file is in it. Turning
            // My_Pack_ into My Pack empties the old folder, which must then be gone.
            EXPECT_EQ(fs::exists(folder), folder == fs::path(target).parent_path());
        }
        EXPECT_FALSE(Listed(row.mKind, index));
        EXPECT_EQ(mMode->GetStatus().mText, "Fixed " + name);
        EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusSuccess);
    }
}

TEST_F(PresetFixesTest, TheCapitalisationAndTheWordCheck)
{
    const struct
    {
        const char* mText;
        const char* mCapitalised;
        bool mPasses;
    } cases[] = {
        {"the warm pad of doom", "the Warm Pad of Doom", true},
        {"(live) bass  line", "(Live) Bass Line", true},
        {"in the", "in the", true},
        {"pad ( soft )", "Pad ( Soft )", false},
        {"120 bpm groove", "120 bpm Groove", true},
        {"(8 voices) it)", "(8 Voices) it)", true},
        {"éclair", "éclair", false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mText);
        EXPECT_EQ(CapitaliseWords(row.mText), row.mCapitalised);
        // The check runs on the capitalised text, not on the input, so it tells whether the repair
        // is enough to satisfy the rule.
        EXPECT_EQ(PassesWordCheck(CapitaliseWords(row.mText)), row.mPasses);
    }
    // Fails as soon as a word is added to the list or dropped from it, since that changes which
    // names pass.
    EXPECT_EQ(kLowerCaseWords.size(), 31u);
}

// Covers two ways to collide: a new name already used in the same pack, and a user preset moving
// to the Factory bank where its pack and name are taken. In both, neither preset may be
// overwritten.
TEST_F(PresetFixesTest, ARenameOrMoveOntoAnotherPresetIsRefused)
{
    const std::string renamed = WritePreset("Bass", "Dark_Pad_01", Conforming());
    const std::string existing = WritePreset("Bass", "Dark Pad 01", Conforming());
    SPresetFields user = Conforming();
    user.mFactory = false;
    const std::string mine = WritePreset("Keys", "Pad", user);
    // Same pack and name as the user preset above, but the factory flag puts it in the other bank,
    // so these are two files.
    const std::string factory = WritePreset("Keys", "Pad", Conforming());
    InstallBrowser();
    MakeMode();
    const std::string bytes[] = {FileBytes(renamed), FileBytes(existing), FileBytes(mine), FileBytes(factory)};

    PresetCheckResult rename = FindingOf(renamed, kNameUnderscore, 0);
    EXPECT_EQ(mMode->FixPreset(rename, true), Outcome::kSaveFailed);
    // The status names the preset as repaired, "Dark Pad 01", not by the name it still has on
    // disk.
    EXPECT_EQ(mMode->GetStatus().mText, "Error when trying to fix Dark Pad 01");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);
    PresetCheckResult move = FindingOf(mine, kInvalidFactory, 1);
    EXPECT_EQ(mMode->FixPreset(move, true), Outcome::kSaveFailed);
    EXPECT_EQ(mMode->GetStatus().mText, "Error when trying to fix Pad");

    // Listed in the same order as the bytes taken before the fixes, so that equal positions
    // compare the same file.
    const std::string after[] = {FileBytes(renamed), FileBytes(existing), FileBytes(mine), FileBytes(factory)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after[i], bytes[i]) << i;
    EXPECT_FALSE(KeyOf(renamed).empty());
    EXPECT_FALSE(KeyOf(mine).empty());
    EXPECT_TRUE(Listed(kNameUnderscore, 0));
    EXPECT_TRUE(Listed(kInvalidFactory, 1));
}

TEST_F(PresetFixesTest, AFailedWriteKeepsTheOldPreset)
{
    SPresetFields user = Conforming();
    user.mFactory = false;
    const std::string mine = WritePreset("Bass", "Pad", user);
    SPresetFields unsafe = user;
    const std::string odd = WritePreset("Keys", "Odd", unsafe);
    InstallBrowser();
    MakeMode();
    // The factory bank cannot be made: a file stands where its folder would be.
    WriteBytes(OwnFolder() + "/Factory", "in the way");
    // The move has to fail before the user's file is touched: its bytes, its row and the finding
    // are all expected to survive.
    const std::string bytes = FileBytes(mine);
    PresetCheckResult move = FindingOf(mine, kInvalidFactory, 0);
    EXPECT_EQ(mMode->FixPreset(move, true), Outcome::kSaveFailed);
    EXPECT_EQ(FileBytes(mine), bytes);
    EXPECT_FALSE(KeyOf(mine).empty());
    EXPECT_EQ(mMode->GetStatus().mText, "Error when trying to fix Pad");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);
    EXPECT_TRUE(Listed(kInvalidFactory, 0));

    // A name from the file that is no file name never reaches the disk.
    fs::remove(OwnFolder() + "/Factory");
    PresetCheckResult escape = FindingOf(odd, kInvalidFactory, 1);
    // Only the finding's record gets this name; the file on disk is still "Odd". The blocking file
    // was removed first, so the refusal can come only from the name.
    escape.mPreset.mId.mName = "../../../x";
    EXPECT_EQ(mMode->FixPreset(escape, true), Outcome::kSaveFailed);
    EXPECT_TRUE(fs::exists(odd));
    EXPECT_FALSE(fs::exists(PresetsFolder() + "/../x"));
    // No Factory folder is left behind either, so a refused name leaves no trace in the preset
    // tree.
    EXPECT_FALSE(fs::exists(OwnFolder() + "/Factory"));
}

// A fix saved beside its old preset whose old file cannot go: the new file goes again, and the
// preset (one file, one row) and its finding stay as they were; the status says why.
TEST_F(PresetFixesTest, AnOldFileThatCannotGoTakesTheNewOneBack)
{
    SPresetFields user = Conforming();
    user.mFactory = false;
    const std::string mine = WritePreset("Bass", "Pad", user);
    const std::string dark = WritePreset("Bass", "Dark_Pad", Conforming());
    InstallBrowser();
    MakeMode();
    struct SCase
    {
        const char* mWhat;
        std::string mOld;
        int32_t mKind;
        std::string mNew;
        std::string mName;
        // What cannot go: the user bank's folder, or the file itself.
        bool mFolder;
    };
    const SCase cases[] = {
        {"a user preset into Factory", mine, kInvalidFactory, PathIn("Factory", "Bass", "Pad"), "Pad", true},
        {"a factory rename", dark, kNameUnderscore, PathIn("Factory", "Bass", "Dark Pad"), "Dark Pad", false},
    };
    // Gives each case its own index, so that Listed below speaks of the finding of this case.
    int32_t index = 0;
    for (const SCase& test : cases)
    {
        const std::string bytes = FileBytes(test.mOld);
        const std::string key = KeyOf(test.mOld);
        PresetCheckResult finding = FindingOf(test.mOld, test.mKind, index);
        {
            // Only one guard is used per case, hence the optionals. They live just for this block,
            // around the fix, and the checks on files and rows come after they are destroyed.
            std::optional<CoreTest::UnremovableFolder> folder;
            std::optional<CoreTest::UnremovableFile> file;
            if (test.mFolder)
                folder.emplace(fs::path(test.mOld).parent_path().string());
            else
                file.emplace(test.mOld);
            // Had the guard not taken hold, the old file could be removed and the case would test
            // an ordinary fix.
            ASSERT_TRUE(folder ? folder->IsSet() : file->IsSet()) << test.mWhat;
            EXPECT_EQ(mMode->FixPreset(finding, true), Outcome::kSaveFailed) << test.mWhat;
        }
        // This failure has its own, longer text, unlike a refused name or a failed write, which
        // end after the preset's name.
        EXPECT_EQ(mMode->GetStatus().mText, "Error when trying to fix " + test.mName +
                                                ": its old file could not be removed, so it is left as it was")
            << test.mWhat;
        EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError) << test.mWhat;
        EXPECT_EQ(FileBytes(test.mOld), bytes) << test.mWhat;
        EXPECT_EQ(KeyOf(test.mOld), key) << test.mWhat;
        // The new file was written before the old one refused to go, so both it and its row have
        // to be taken back; otherwise the preset would exist twice.
        EXPECT_FALSE(fs::exists(test.mNew)) << test.mWhat;
        EXPECT_TRUE(KeyOf(test.mNew).empty()) << test.mWhat;
        EXPECT_TRUE(Listed(test.mKind, index)) << test.mWhat;
        ++index;
    }
}

TEST_F(PresetFixesTest, AReadOnlyFolderKeepsTheFileAndItsRow)
{
    const std::string pad = WritePreset("Bass", "Pad", Conforming());
    InstallBrowser();
    MakeMode();
    const std::string bytes = FileBytes(pad);
    const std::string key = KeyOf(pad);
    PresetCheckResult finding = FindingOf(pad, kCommentEnding, 0);
    const std::string folder = fs::path(pad).parent_path().string();
    // Mode 0555 takes away the write permission of the folder, so no entry can be created, renamed
    // or removed in it. The 0755 at the end gives it back, so that the temporary tree can be
    // deleted.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    // Root passes permission checks regardless of the mode, so the fix has to run as another user
    // for the folder to stop it.
    CoreTest::AsUnprivilegedUser({mDir.Path()}, [&] {
        // A comment repair keeps the path, and it still fails: writing a preset needs write access
        // to its folder, not just to its file.
        EXPECT_EQ(mMode->FixPreset(finding, true), Outcome::kSaveFailed);
        EXPECT_EQ(mMode->GetStatus().mText, "Error when trying to fix Pad");
        EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);
        EXPECT_EQ(FileBytes(pad), bytes);
        EXPECT_EQ(KeyOf(pad), key);
        EXPECT_TRUE(Listed(kCommentEnding, 0));
    });
    ::chmod(folder.c_str(), 0755);
}

// Pack and name are both "Dark_Pad", so a repair that replaced the text anywhere in the path would
// rename the folder too. Only the last part may change, giving Dark_Pad/Dark Pad.
TEST_F(PresetFixesTest, APresetNamedLikeItsPackKeepsItsFolder)
{
    const std::string first = WritePreset("Dark_Pad", "Dark_Pad", Conforming());
    InstallBrowser();
    MakeMode();
    PresetCheckResult underscore = FindingOf(first, kNameUnderscore, 3);
    // The returned copy is not needed; the call files a second finding with the same index 3,
    // which the first fix has to refresh.
    FindingOf(first, kNameWordCapital, 3);
    ASSERT_EQ(mMode->FixPreset(underscore, true), Outcome::kSaved);
    const std::string target = PathIn("Factory", "Dark_Pad", "Dark Pad");
    EXPECT_EQ(underscore.mTargetPath, target);
    EXPECT_TRUE(fs::exists(target));

    // The preset's other finding now starts from the new file.
    PresetCheckResult words = mMode->mErrors.mResults.at(kNameWordCapital).at(0);
    EXPECT_EQ(words.mSourcePath, target);
    // "Dark Pad" already satisfies the word rule, so source and target are the same file. The fix
    // must not remove it as the old one after writing it.
    EXPECT_EQ(mMode->FixPreset(words, true), Outcome::kSaved);
    EXPECT_EQ(FilesIn(OwnFolder() + "/Factory/Dark_Pad"), 1u);
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(PresetFixesTest, ASamePathFixRewritesTheFileInPlace)
{
    const std::string pad = WritePreset("Bass", "Pad", Conforming());
    InstallBrowser();
    MakeMode();
    const std::string key = KeyOf(pad);
    PresetCheckResult finding = FindingOf(pad, kCommentEnding, 0);
    // Changes the finding's copy only. Reading "Soft pad." back shows that the fix writes the
    // record held by the finding, not one read again from the file.
    finding.mPreset.mId.mComment = "Soft pad";
    ASSERT_EQ(mMode->FixPreset(finding, true), Outcome::kSaved);
    EXPECT_EQ(Read(pad).mComment, "Soft pad.");
    // The row keeps its key, so whatever refers to the preset by key still finds it after a fix in
    // place.
    EXPECT_EQ(KeyOf(pad), key);
}

TEST_F(PresetFixesTest, AFixReplacesTheFileTheRunReadWhateverItsNamesSay)
{
    // A factory preset whose file was renamed after it was saved: its stored name is "Pad".
    SPresetFields fields = Conforming();
    // No full stop at the end, so the run files a finding of kind kCommentEnding for it, here
    // among the warnings.
    fields.mComment = "A warm pad for late songs";
    const std::string stored = WritePreset("P", "Pad", fields);
    const std::string renamed = PathIn("Factory", "P", "Evening Pad");
    fs::rename(stored, renamed);
    InstallBrowser();
    MakeMode();
    GiveSpellChecker();
    mBrowser->Categories().SetSelectedPacks({"P"});
    Validate();
    ASSERT_EQ(mMode->mWarnings.mResults.count(kCommentEnding), 1u)
        << testing::PrintToString(FindingsOf(mMode->mWarnings));
    PresetCheckResult finding = mMode->mWarnings.mResults.at(kCommentEnding).at(0);
    // The source is the path the run read. Built from the stored pack and name it would end in
    // "Pad", a file that does not exist at this point.
    EXPECT_EQ(finding.mSourcePath, renamed);
    ASSERT_EQ(mMode->FixPreset(finding, true), Outcome::kSaved);
    // One preset, fixed: the file read does not stay beside a new one.
    EXPECT_EQ(FilesIn(PathIn("Factory", "P", "")), 1u);
    EXPECT_FALSE(fs::exists(renamed));
    // The repaired preset is written where its stored name puts it, at "Pad", and "Evening Pad" is
    // the old file that goes.
    ASSERT_TRUE(fs::exists(stored));
    EXPECT_EQ(Read(stored).mComment, "A warm pad for late songs.");
}

TEST_F(PresetFixesTest, FixAllCountsTheSavedFindings)
{
    SPresetFields fields = Conforming();
    fields.mComment = "soft pad.";
    std::vector<std::string> paths;
    for (const char* name : {"A", "B", "C", "D"})
        paths.push_back(WritePreset("Bass", name, fields));
    SPresetFields bracket = fields;
    bracket.mComment = "(soft)";
    const std::string unfixable = WritePreset("Bass", "E", bracket);
    const std::string blocked = WritePreset("Keys", "Dark_Pad", fields);
    // Takes the name that the repair of Dark_Pad leads to, so that rename fails to save.
    WritePreset("Keys", "Dark Pad", fields);
    InstallBrowser();
    MakeMode();
    RecordingObserver& observer = AddObserver("o");

    // The third finding cannot be repaired and the group carries on past it: 0, 1 and 3 are saved,
    // which makes 3. A repair that is merely not saved does not turn the status into an error.
    std::vector<PresetCheckResult> group = {FindingOf(paths[0], kCommentCapital, 0),
                                            FindingOf(paths[1], kCommentCapital, 1),
                                            FindingOf(unfixable, kCommentCapital, 2),
                                            FindingOf(paths[2], kCommentCapital, 3)};
    mMode->FixResults(group);
    EXPECT_EQ(mMode->GetStatus().mText, "Fixed 3 Presets");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusSuccess);
    // Observers hear about the whole group once, not once for each preset.
    EXPECT_EQ(observer.Notifications(), 1u);
    EXPECT_EQ(Read(paths[0]).mComment, "Soft pad.");

    // One finding is saved and one fails on the taken name. The count still names the saved one,
    // but a failed save makes the status an error.
    std::vector<PresetCheckResult> failing = {FindingOf(paths[3], kCommentCapital, 4),
                                              FindingOf(blocked, kNameUnderscore, 5)};
    mMode->FixResults(failing);
    EXPECT_EQ(mMode->GetStatus().mText, "Fixed 1 Presets");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);

    // Nothing fails to save here, yet a group in which nothing was saved also ends as an error.
    std::vector<PresetCheckResult> none = {FindingOf(unfixable, kCommentCapital, 2)};
    mMode->FixResults(none);
    EXPECT_EQ(mMode->GetStatus().mText, "Fixed 0 Presets");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);
}

TEST_F(PresetFixesTest, NoFixWhileATaskRuns)
{
    const std::string pad = WritePreset("Bass", "Pad_1", Conforming());
    InstallBrowser();
    MakeMode();
    const std::string bytes = FileBytes(pad);
    PresetCheckResult finding = FindingOf(pad, kNameUnderscore, 0);
    // Shared with the job, which captures it by reference and may run on another thread, hence
    // atomic. It has to outlive the job.
    std::atomic<bool> release{false};
    mMode->RunJob([&](SJob&) { TestWaits::PollUntil([&] { return release.load(); }); });
    std::vector<PresetCheckResult> group = {finding};

    // The answer is kNotSaved, as no save was tried; the busy status tells this apart from a
    // repair that did not help.
    EXPECT_EQ(mMode->FixPreset(finding, true), Outcome::kNotSaved);
    EXPECT_EQ(mMode->GetStatus().mText, "A task is running. Wait or cancel it");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusBusy);
    mMode->FixResults(group);
    EXPECT_EQ(mMode->GetStatus().mText, "A task is running. Wait or cancel it");
    release = true;
    // The job has to be finished before its results are delivered and the checks below look at the
    // files.
    ASSERT_TRUE(TestWaits::PollUntil([&] { return mMode->GetTaskState() == Controller::kTaskFinished; }));
    ASSERT_TRUE(mQueue.DeliverAfterJoin());

    // Checked after the task is over: a fix refused while it ran is dropped, not kept for later.
    EXPECT_EQ(FileBytes(pad), bytes);
    EXPECT_FALSE(fs::exists(PathIn("Factory", "Bass", "Pad 1")));
    EXPECT_TRUE(Listed(kNameUnderscore, 0));
}

TEST_F(PresetFixesTest, TheOtherFindingsOfTheFixedPresetTakeItsNewPlace)
{
    WritePreset("Bass", "Other", Conforming());
    const std::string pad = WritePreset("Bass", "Pad_3", Conforming());
    InstallBrowser();
    MakeMode();
    // Index 3 is what ties the four findings together, across the kinds and across the errors and
    // the warnings.
    PresetCheckResult underscore = FindingOf(pad, kNameUnderscore, 3);
    FindingOf(pad, kGuideline, 3);
    FindingOf(pad, kInvalidType, 3);
    mMode->mWarnings.AddResult(kGuideline, "warned", underscore.mPreset, 3);
    ASSERT_EQ(mMode->FixPreset(underscore, true), Outcome::kSaved);

    const std::string target = PathIn("Factory", "Bass", "Pad 3");
    // The repaired finding itself is gone, so each result left in both containers belongs to this
    // preset and must show its new name and place.
    for (const auto* container : {&mMode->mErrors, &mMode->mWarnings})
        for (const auto& [kind, results] : container->mResults)
            for (const PresetCheckResult& result : results)
            {
                SCOPED_TRACE(kind);
                EXPECT_EQ(result.mPreset.mId.mName, "Pad 3");
                EXPECT_EQ(result.mSourcePath, target);
                EXPECT_EQ(result.mTargetPath, target);
                // Only the record and the paths are taken over from the fixed finding; its kind is
                // not, or a result would no longer match the key it is filed under.
                EXPECT_EQ(result.mKind, kind);
            }
    EXPECT_EQ(mMode->mErrors.mResults.at(kGuideline)[0].mMessage, "finding 9");
    EXPECT_EQ(mMode->mErrors.mResults.at(kInvalidType)[0].mMessage, "finding 14");
    EXPECT_EQ(mMode->mWarnings.mResults.at(kGuideline)[0].mMessage, "warned");
    EXPECT_EQ(mMode->mErrors.mResults.count(kNameUnderscore), 0u);
}
} // namespace

// The pack validation run over a browser on real SQLite: the header check, the findings of
// each preset, the verdicts, the cancel with its committed results and the spell check.

#include "ValidationTestSupport.h"

#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <atomic>
#include <string>
#include <vector>

namespace
{
using namespace ValidationTest;
using Finding = std::pair<int32_t, std::string>;
using Findings = std::vector<Finding>;

// Runs the pack validation and compares the findings it files as errors and warnings, each with
// its kind, message and preset index, with the closing status. The tests write presets, let the
// browser list them, and only then damage or rename files, so that the run meets presets the
// browser still knows. A fake spell checker supplies the suggestions, and its callback for each
// word lets a test act in the middle of a run. Two tests call the header check and the comment
// check directly, and the last one leaves the run on its worker while the test's thread keeps
// using the browser.
class PackValidationTest : public ValidationFixture
{
protected:
    void SetUp() override
    {
        ValidationFixture::SetUp();
        mRoot = mDir.File("header");
        std::filesystem::create_directories(mRoot);
    }
    // Five presets of pack P, in the run's order: Bad, Clean, Fav, Mis, Old.
    void WritePackP()
    {
        mBad = WritePreset("P", "Bad", Conforming());
        WritePreset("P", "Clean", Conforming());
        // Fav is the only preset stored as a user preset, and it is also a favourite, so it gets
        // two findings.
        SPresetFields favourite = Conforming();
        favourite.mFactory = false;
        favourite.mFavorite = true;
        WritePreset("P", "Fav", favourite);
        SPresetFields misspelled = Conforming();
        misspelled.mComment = "A warm pds, for late songs.";
        WritePreset("P", "Mis", misspelled);
        mOld = WritePreset("P", "Old", Conforming());
        InstallBrowser();
        // Known to the browser, unreadable now.
        WriteBytes(mBad, "22 serialization::archive 10 0 7 garbage");
        std::string old = FileBytes(mOld);
        // The file starts with "22 serialization::archive 10 0 7", which is exactly 32 characters.
        // Index 31 is therefore the final 7, and replacing that one byte changes the version and
        // nothing else.
        old[31] = '9';
        WriteBytes(mOld, old);
        // The selection belongs to the browser, so it can be made only once the browser is
        // installed.
        mBrowser->Categories().SetSelectedPacks({"P"});
    }
    // Files are named p1, p2 and so on in the order of the calls, and expected messages contain
    // these names. In the header test the braces are evaluated from left to right, so version 9 is
    // p1, library version 9 is p2, the empty file p3 and the long line p4. A new row with a file
    // in between shifts the names after it.
    std::string HeaderFile(const std::string& bytes)
    {
        const std::string path = mRoot + "/p" + std::to_string(++mFiles);
        WriteBytes(path, bytes);
        return path;
    }

    std::string mRoot;
    int mFiles = 0;
    std::string mBad;
    std::string mOld;
};

TEST_F(PackValidationTest, TheHeaderCheckReadsTheFirst32Bytes)
{
    const std::string own = WritePreset("H", "Own", Conforming());
    std::string nine = FileBytes(own);
    nine[31] = '9';
    // One line of 1,048,576 characters without a line break. Only its first 32 may appear in the
    // message.
    const std::string longLine(1 << 20, 'x');
    const struct
    {
        const char* mCase;
        std::string mPath;
        Findings mResults;
        int mAnswer;
    } cases[] = {
        {"the writer's own file", own, {}, 7},
        {"version 9", HeaderFile(nine), {}, 9},
        {"library version 9", HeaderFile("22 serialization::archive 9 0 7"),
         {{kInvalidHeader, mRoot + "/p2 : 22 serialization::archive 9 0 7"}}, -1},
        {"empty file", HeaderFile(""), {{kInvalidHeader, mRoot + "/p3 : "}}, -1},
        {"missing", mRoot + "/missing", {{kInvalidFile, mRoot + "/missing"}}, -1},
        {"a 1 MB first line", HeaderFile(longLine), {{kInvalidHeader, mRoot + "/p4 : " + longLine.substr(0, 32)}},
         -1},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mCase);
        PresetCheckResultContainer errors("");
        // The answer is the version found, or -1 together with one finding. Version 9 comes back
        // as 9 without a finding, so judging the version is left to the caller.
        EXPECT_EQ(CheckPresetHeader(errors, row.mPath, 3), row.mAnswer);
        EXPECT_EQ(FindingsOf(errors), row.mResults);
        for (const auto& [kind, results] : errors.mResults)
            for (const PresetCheckResult& result : results)
            {
                // The index passed in is filed unchanged, and no source path is set here.
                EXPECT_EQ(result.mPresetIndex, 3);
                EXPECT_TRUE(result.mSourcePath.empty());
            }
    }
}

TEST_F(PackValidationTest, EachPresetsFindingsAndTheVerdict)
{
    WritePackP();
    MakeMode();
    FakeSpellChecker& checker = GiveSpellChecker({{"pds", {"pads", "pods"}}});
    // The next preset's check sees the status the unreadable one left.
    std::vector<Controller::SStatus> seen;
    // Only the status at the first word is kept. Bad is unreadable and has no words to check, so
    // the first word belongs to Clean, and the status is still the one Bad left.
    checker.mOnWord = [&](const std::string&) {
        if (seen.empty())
            seen.push_back(mMode->GetStatus());
    };
    std::vector<std::string> before;
    // Fav is not in this list because it is stored under User, while these paths are built under
    // Factory.
    for (const char* name : {"Bad", "Clean", "Old", "Mis"})
        before.push_back(FileBytes(PathIn("Factory", "P", name)));
    Validate();
    // The run writes nothing, whatever the checks repaired in their copies.
    std::vector<std::string> after;
    for (const char* name : {"Bad", "Clean", "Old", "Mis"})
        after.push_back(FileBytes(PathIn("Factory", "P", name)));
    EXPECT_EQ(after, before);

    const std::string version =
        "Factory/P/Old. This file will not be readbale into released TM6 QD3 version. You should convert the bank by "
        "calling Export To TM6 Format from the menu and then revalidate your pack";
    // The findings are grouped by kind, not by preset, so Bad comes last although it is checked
    // first.
    EXPECT_EQ(FindingsOf(mMode->mErrors),
              (Findings{{kInvalidFactory, "Vexo V/User/P/Fav"},
                        {kInvalidFavorite, "Vexo V/User/P/Fav"},
                        {kInvalidPresetDataVersion, version},
                        {kInvalidPresetData, "/Factory/P/Bad"}}));
    EXPECT_EQ(FindingsOf(mMode->mWarnings), (Findings{{kCommentSpellCheck, "Mis:   pds -> (pads, pods)"}}));
    std::vector<int32_t> indices;
    for (const auto& [kind, results] : mMode->mErrors.mResults)
        for (const PresetCheckResult& result : results)
            indices.push_back(result.mPresetIndex);
    // The indices are positions in the run: Bad 0, Clean 1, Fav 2, Mis 3, Old 4. Fav appears
    // twice, once for each of its findings.
    EXPECT_EQ(indices, (std::vector<int32_t>{2, 2, 4, 0}));
    // The version finding also carries the full path of the file, which its message gives only in
    // short form.
    EXPECT_EQ(mMode->mErrors.mResults.at(kInvalidPresetDataVersion)[0].mSourcePath, PathIn("Factory", "P", "Old"));

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].mText, "Can't read /Factory/P/Bad");
    EXPECT_EQ(seen[0].mKind, Controller::kStatusError);
    EXPECT_EQ(mMode->GetStatus().mText, "P is not valid");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusBusy);
    // The unreadable preset does not hold back the progress here, as it does in the table export.
    EXPECT_DOUBLE_EQ(mMode->GetProgress(), 1.0);
}

TEST_F(PackValidationTest, ValidAndEmptyPacksAndTheResultList)
{
    WritePreset("Good", "One", Conforming());
    WritePreset("Good", "Two", Conforming());
    SPresetFields user = Conforming();
    user.mFactory = false;
    const std::string userPath = WritePreset("Mixed", "Mine", user);
    InstallBrowser();
    MakeMode();
    GiveSpellChecker();

    mBrowser->Categories().SetSelectedPacks({"Good"});
    Validate();
    EXPECT_EQ(mMode->GetStatus().mText, "Good is valid !");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusSuccess);
    EXPECT_TRUE(mMode->mErrors.mResults.empty());

    mBrowser->Categories().SetSelectedPacks({"Nothing"});
    Validate();
    // A pack without presets has no findings, and that alone makes it valid.
    EXPECT_EQ(mMode->GetStatus().mText, "Nothing is valid !");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusSuccess);

    // No pack: the browser's rows, and the empty pack name in the texts and the pack check.
    mBrowser->Categories().SetSelectedPacks({});
    PresetBrowserEntry row;
    // The path is the only field set, so the run has to get everything else from the file.
    row.filePath = userPath;
    mBrowser->GetModel().mEntries = {row};
    Validate();
    // The text starts with a space because the pack name before it is empty.
    EXPECT_EQ(mMode->GetStatus().mText, " is not valid");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusBusy);
    const Findings findings = FindingsOf(mMode->mErrors);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0], (Finding{kInvalidFactory, "Vexo V/User/Mixed/Mine"}));
    EXPECT_EQ(findings[1].first, kInvalidPack);
}

TEST_F(PackValidationTest, ARunOverTheResultListWritesNoFile)
{
    SPresetFields user = Conforming();
    user.mFactory = false;
    const std::string stored = WritePreset("Mixed", "Mine", user);
    InstallBrowser();
    MakeMode();
    GiveSpellChecker();
    // A user preset renamed since the browser's scan: its stored name is still "Mine".
    const std::string renamed = std::filesystem::path(stored).parent_path().string() + "/Yours";
    // The rename comes after the browser's scan, so the file name and the stored name now differ.
    std::filesystem::rename(stored, renamed);
    mBrowser->Categories().SetSelectedPacks({});
    PresetBrowserEntry row;
    row.filePath = renamed;
    mBrowser->GetModel().mEntries = {row};
    const std::string bytes = FileBytes(renamed);
    // The time is compared as well as the bytes, because a rewrite with the same content would
    // leave the bytes equal.
    const auto time = std::filesystem::last_write_time(renamed);
    Validate();
    // The run must have found something; otherwise the unchanged file would only show that the
    // preset was never looked at.
    EXPECT_FALSE(mMode->mErrors.mResults.empty());
    EXPECT_EQ(FileBytes(renamed), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(renamed), time);
    // Saving the preset under its stored name would have brought this old path back.
    EXPECT_FALSE(std::filesystem::exists(stored));
}

TEST_F(PackValidationTest, ACancelKeepsTheResultsFiledSoFar)
{
    WritePackP();
    // The previous run's results go with the next run's commit.
    MakeMode();
    // A planted result of an earlier run. It must be gone at the end, which shows that a cancelled
    // run also replaces the old results.
    mMode->mErrors.AddFileResult(kInvalidFile, "earlier", 0);
    FakeSpellChecker& checker = GiveSpellChecker();
    // During the second preset's comment: the cancel is seen before the third.
    bool cancelled = false;
    checker.mOnWord = [&](const std::string&) {
        // The callback runs for every word, and the flag limits it to one cancel request.
        if (!cancelled)
            mMode->RequestCancel();
        cancelled = true;
    };
    Validate();
    EXPECT_EQ(mMode->GetStatus().mText, "Validation cancelled");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusBusy);
    EXPECT_DOUBLE_EQ(mMode->GetProgress(), 1.0);
    // Bad was filed before the cancel. Fav would have added two errors, so their absence shows
    // that the run stopped before the third preset.
    EXPECT_EQ(FindingsOf(mMode->mErrors), (Findings{{kInvalidPresetData, "/Factory/P/Bad"}}));
    EXPECT_TRUE(mMode->mWarnings.mResults.empty());
}

TEST_F(PackValidationTest, NoSpellCheckWithoutACheckerOrForTheUncheckedInstruments)
{
    SPresetFields misspelled = Conforming();
    misspelled.mComment = "A warm pds for late songs.";
    const std::string own = WritePreset("P", "Mis", misspelled);
    std::vector<std::string> rows = {own};
    for (const int32_t instrument : {16, 18})
    {
        SPresetFields other = misspelled;
        other.mInstrument = instrument;
        // Each of these goes into the folder of its own instrument, with the same misspelled
        // comment as the first preset.
        rows.push_back(WritePreset("P", "Other", other, PresetsFolder() + "/" + GetInstrumentFullName(instrument)));
    }
    InstallBrowser();
    MakeMode();
    mBrowser->Categories().SetSelectedPacks({"P"});
    Validate();
    // The comment contains "pds", but without a checker no spelling is looked at.
    EXPECT_EQ(mMode->mWarnings.mResults.count(kCommentSpellCheck), 0u);

    GiveSpellChecker();
    // Without a selected pack the run takes the browser's rows, which is how presets of three
    // instruments get into one run.
    mBrowser->Categories().SetSelectedPacks({});
    // Rows already in the model would move the first preset away from index 0, which is checked
    // below.
    mBrowser->GetModel().mEntries.clear();
    for (const std::string& path : rows)
    {
        PresetBrowserEntry row;
        row.filePath = path;
        mBrowser->GetModel().mEntries.push_back(row);
    }
    Validate();
    ASSERT_EQ(mMode->mWarnings.mResults.count(kCommentSpellCheck), 1u);
    const auto& spelling = mMode->mWarnings.mResults.at(kCommentSpellCheck);
    ASSERT_EQ(spelling.size(), 1u);
    // This checker has no suggestions for "pds", so the message ends after the word, without an
    // arrow.
    EXPECT_EQ(spelling[0].mMessage, "Mis:   pds");
    EXPECT_EQ(spelling[0].mPresetIndex, 0);
}

TEST_F(PackValidationTest, TheCommentsWordsAndTheirSuggestions)
{
    // The first list holds the accepted words, the second the misspelled ones with their
    // suggestions. "zq" is in neither, so it is reported without suggestions.
    FakeSpellChecker checker({"Fine", "words"}, {{"speling", {"spelling"}}, {"wrods", {"words", "rods"}}});
    // A null message stands for a comment without findings. In the second row the ";" and the "!"
    // are removed before the lookup, and all three words share one message in the order of the
    // comment.
    const struct
    {
        const char* mComment;
        const char* mMessage;
    } cases[] = {
        {"Fine words.", nullptr},
        {"Fine wrods; speling! zq", "N:   wrods -> (words, rods), speling -> (spelling), zq"},
        // One trailing character goes, and only one; a word of punctuation alone is no word.
        {"Fine words?! , ;", "N:   words?"},
        {"Fine\twords\nzq", "N:   zq"},
        {"", nullptr},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mComment);
        PresetData preset;
        preset.mId.mName = "N";
        preset.mId.mComment = row.mComment;
        PresetCheckResultContainer warnings("");
        CheckCommentSpelling(warnings, preset, 5, checker);
        // These rows have to leave the loop here, because a finding's text cannot be built from a
        // null pointer.
        if (row.mMessage == nullptr)
        {
            EXPECT_TRUE(warnings.mResults.empty());
            continue;
        }
        EXPECT_EQ(FindingsOf(warnings), (Findings{{kCommentSpellCheck, row.mMessage}}));
    }
}
} // namespace

namespace
{
using namespace ValidationTest;

// Reads the results, as the Validation tab does, whenever it is told of a change.
class ResultsReader : public ObserverSoundDesigner
{
public:
    // The controller keeps the address of this object until the destructor removes it, which is
    // why copying is disabled. The reader must be destroyed before the controller it refers to.
    explicit ResultsReader(Controller& controller) : mController(controller) { mController.AddObserver(this); }
    ~ResultsReader() { mController.RemoveObserver(this); }
    ResultsReader(const ResultsReader&) = delete;
    ResultsReader& operator=(const ResultsReader&) = delete;
    void OnPresetListChanged() override {}
    void OnStateChanged(const int&) override { mSeen.push_back(Count()); }
    size_t Count()
    {
        // The lock is needed because the results may be replaced while they are counted. It is not
        // recursive, and OnStateChanged comes through here, so the controller must not hold it
        // when it notifies its observers.
        const std::lock_guard<std::mutex> lock(mController.mMutex);
        size_t count = 0;
        for (const auto& [kind, results] : mController.mErrors.mResults)
            count += results.size();
        return count;
    }

    std::vector<size_t> mSeen;

private:
    Controller& mController;
};

// Run under ThreadSanitizer by the sanitizer build: the worker's run beside the message
// thread's refilters and reads of the results.
TEST_F(PackValidationTest, ARunBesideTheMessageThreadsRefiltersAndReads)
{
    constexpr int kPresets = 200;
    WriteManyPresets("Many", kPresets, kPresets);
    InstallBrowser();
    MakeMode();
    GiveSpellChecker();
    ResultsReader reader(*mMode);
    mBrowser->Categories().SetSelectedPacks({"Many0"});
    // The job is started directly so that this thread stays free while the worker runs. The
    // snapshot is taken here first, before the job exists, so the worker does not depend on rows
    // that the refilters below change.
    mMode->RunJob(ValidatePack(*mMode, mMode->MakePackSnapshot()));
    std::vector<size_t> during;
    while (mMode->GetTaskState() == Controller::kTaskRunning)
    {
        // Naming the class calls the base version of Refilter directly and bypasses an override in
        // the test's browser.
        mBrowser->PresetBrowserController::Refilter(true, false);
        during.push_back(reader.Count());
    }
    ASSERT_TRUE(TestWaits::PollUntil([&] { return mMode->GetTaskState() == Controller::kTaskFinished; }));
    // The finished state alone is not enough: the completion waits in the queue until this thread
    // delivers it.
    ASSERT_TRUE(mQueue.DeliverAfterJoin());

    // The results appear whole at the commit, never while the worker files them.
    for (const size_t count : during)
        EXPECT_EQ(count, 0u);
    // One notification comes with no results yet and one with all of them, so an observer does not
    // see a partial count.
    ASSERT_EQ(reader.mSeen.size(), 2u);
    EXPECT_EQ(reader.mSeen[0], 0u);
    // Each of the 200 presets adds one finding of this kind, so the count shows that none was lost
    // beside the refilters.
    EXPECT_EQ(mMode->mErrors.mResults.at(kInvalidSoundDesigner).size(), static_cast<size_t>(kPresets));
    EXPECT_EQ(reader.mSeen[1], reader.Count());
}
} // namespace

// The rewriting bulk operations on a real browser: the names, the instrument and the values
// they write, what they refuse, and the files and rows that stay when they do.

#include "BulkTestSupport.h"
#include "UnremovableFolder.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
using namespace BulkTest;

// Drives the affix operation over a pack of user presets and checks three things together: the
// files on disk, the rows in the database and the closing status. Presets are written before
// Open(), because it builds the browser over the files present at that moment and Inputs() takes
// its snapshot from there. Run() then drains the job before anything is checked. The refusal cases
// show that a preset that cannot be renamed keeps its file and row while the run goes on to the
// next, and that the run then closes with the error kind.
class BulkRewriteTest : public BulkFixture
{
};

TEST_F(BulkRewriteTest, AnAddedSuffixRenamesEveryPresetAndRemovesTheOldFiles)
{
    WritePreset("Mine", "Bass");
    WritePreset("Mine", "Lead");
    Open();
    // The two flags say whether the affix is a prefix and whether it is added, so false, true
    // appends: "Bass" becomes "Bass X".
    Run(AddOrRemoveAffix(*mMode, Inputs(), " X", false, true));
    // Comparing the whole listing also proves the old files are gone.
    EXPECT_EQ(Files(UserFolder()), (std::vector<std::string>{"Bass X", "Lead X"}));
    EXPECT_EQ(Read(UserFolder() + "/Bass X").mId.mName, "Bass X");
    EXPECT_EQ(List("SELECT name FROM Preset_Id ORDER BY name"), (std::vector<std::string>{"Bass X", "Lead X"}));
    ExpectStatus("Affix Changed", Controller::kStatusSuccess);
    EXPECT_DOUBLE_EQ(mMode->GetProgress(), 1.0);
}

TEST_F(BulkRewriteTest, AnEmptyAffixRewritesEveryPresetUnchanged)
{
    WritePreset("Mine", "Bass", WithValues({{"Cutoff", 0.5f}}));
    Open();
    // Taking off an empty prefix gives back the same name, so the preset is saved over its own
    // file. Old and new path are one here: removing the "old" file after the save would lose the
    // preset.
    Run(AddOrRemoveAffix(*mMode, Inputs(), "", true, false));
    EXPECT_EQ(Files(UserFolder()), (std::vector<std::string>{"Bass"}));
    EXPECT_EQ(Read(UserFolder() + "/Bass").mValues.at("Cutoff"), 0.5f);
    EXPECT_EQ(List("SELECT name FROM Preset_Id"), (std::vector<std::string>{"Bass"}));
    ExpectStatus("Affix Changed", Controller::kStatusSuccess);
}

TEST_F(BulkRewriteTest, ANameThatTheSaveRefusesKeepsTheOldPreset)
{
    const std::string pad = WritePreset("Mine", "Pad");
    const std::string before = FileBytes(pad);
    Open();
    // Taking "Pad" off "Pad" leaves an empty name, which the save refuses. The old file must go
    // only after a save that succeeded.
    Run(AddOrRemoveAffix(*mMode, Inputs(), "Pad", true, false));
    EXPECT_EQ(FileBytes(pad), before);
    EXPECT_EQ(List("SELECT name FROM Preset_Id"), (std::vector<std::string>{"Pad"}));
    ExpectStatus("Affix Changed", Controller::kStatusError);
}

// The renamed copy is written, the old file cannot go: the copy goes again, one file and one
// row stay, and the status says why before the next preset is read.
TEST_F(BulkRewriteTest, AnOldFileThatCannotGoTakesItsRenamedCopyBack)
{
    const std::string bass = WritePreset("Mine", "Bass");
    WritePreset("Mine", "Lead");
    const std::string before = FileBytes(bass);
    Open();
    SBulkInputs inputs = NotingStatuses(Inputs());
    {
        // The flag has to hold for the whole run and be lifted when the block ends, before the
        // checks and before the test's folder is cleared.
        CoreTest::UnremovableFile kept(bass);
        ASSERT_TRUE(kept.IsSet()) << "needs the immutable flag (root)";
        Run(AddOrRemoveAffix(*mMode, std::move(inputs), " X", false, true));
    }
    // Lead is renamed although Bass, handled first, failed.
    EXPECT_EQ(Files(UserFolder()), (std::vector<std::string>{"Bass", "Lead X"}));
    EXPECT_EQ(FileBytes(bass), before);
    EXPECT_EQ(List("SELECT name FROM Preset_Id ORDER BY name"), (std::vector<std::string>{"Bass", "Lead X"}));
    // One note for each of the two presets. The second was taken after Bass was handled and before
    // Lead was read; the closing status then replaces that text, so it can be seen only here.
    ASSERT_EQ(mStatusesAtReads.size(), 2u);
    EXPECT_EQ(mStatusesAtReads[1], "Error when saving preset Bass X: its old file could not be removed, so it is "
                                   "left as it was");
    ExpectStatus("Affix Changed", Controller::kStatusError);
}

TEST_F(BulkRewriteTest, ANewNameOfAnotherPresetOfThePackIsRefusedAndNeitherIsWrittenOver)
{
    WritePreset("Mine", "Bass", WithValues({{"Cutoff", 0.9f}}));
    const std::string old = WritePreset("Mine", "Old Bass", WithValues({{"Cutoff", 0.1f}}));
    const std::string oldBytes = FileBytes(old);
    WritePreset("Mine", "Pad");
    Open();
    SBulkInputs inputs = NotingStatuses(Inputs());
    // Removing "Old " turns "Old Bass" into "Bass", a name the pack already holds. Bass and Pad
    // lack the prefix and keep their names, and saving a preset over itself does not count as a
    // clash.
    Run(AddOrRemoveAffix(*mMode, std::move(inputs), "Old ", true, false));
    EXPECT_EQ(Files(UserFolder()), (std::vector<std::string>{"Bass", "Old Bass", "Pad"}));
    EXPECT_EQ(FileBytes(old), oldBytes);
    // Told before the next preset is read.
    ASSERT_EQ(mStatusesAtReads.size(), 3u);
    EXPECT_EQ(mStatusesAtReads[2], "Preset already exists: " + GetInstrumentFullName(kThisInstrumentId) + "/User/Mine/Bass");
    EXPECT_EQ(Read(UserFolder() + "/Bass").mValues.at("Cutoff"), 0.9f);
    EXPECT_EQ(List("SELECT name FROM Preset_Id ORDER BY name"), (std::vector<std::string>{"Bass", "Old Bass", "Pad"}));
    ExpectStatus("Affix Changed", Controller::kStatusError);
    // The clash is found before the save reaches the file, so the log line for writing over an
    // existing one does not appear.
    EXPECT_EQ(LinesWith("Writing preset to a file that already exists"), 0u);
}

TEST_F(BulkRewriteTest, ACancelAfterTwoPresetsKeepsTheirNewNamesAndSetsNoClosingStatus)
{
    for (const char* name : {"A1", "A2", "A3", "A4"})
        WritePreset("Mine", name);
    Open();
    // Counted in the read hook, which runs on the job's worker, hence atomic.
    std::atomic<int> saves{0};
    SBulkInputs inputs = Inputs();
    inputs.mReadPreset = [&](const std::string& path, PresetData& preset) {
        // The author cancels while the second preset is handled.
        if (++saves == 2)
            mMode->RequestCancel();
        return ReadPresetFile(path, preset, false, false, true);
    };
    Run(AddOrRemoveAffix(*mMode, std::move(inputs), "New ", true, true));
    // The cancel came during the read of A2, yet A2 is still renamed in full: a cancel takes
    // effect between presets and does not leave one half done.
    EXPECT_EQ(Files(UserFolder()), (std::vector<std::string>{"A3", "A4", "New A1", "New A2"}));
    EXPECT_NE(mMode->GetStatus().mText, "Affix Changed");
}
} // namespace

// The export folder and the four text exports: the pack table, the comment list, the
// spell-issue list and the pack descriptor, written from the inputs a click takes.

#include "ExportTestSupport.h"
#include "FileSizeLimit.h"

#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace ExportTest;
using TextLines = std::vector<std::string>;

// Each test writes preset files first, then installs the browser, then makes the mode, because the
// browser's lists come from the files present at that moment. With a pack selected, RunExport
// writes one file into the export folder, and the test compares its text with the status and the
// progress the mode is left with. A function passed to RunExport changes the inputs, which lets a
// test alter the snapshot or the preset reader without touching the files on disk.
class PackExportsTest : public ExportFixture
{
protected:
    // Pack P: Alpha (characteristics, a comment with commas), Beta, Gamma.
    void WritePackP()
    {
        // The comma in the comment is there to tell the exports apart: the table writes "Warm
        // dark." and the comment list keeps "Warm, dark.".
        SPresetFields alpha;
        alpha.mSoundDesigner = "Kx";
        alpha.mType = "Pad";
        alpha.mComment = "Warm, dark.";
        alpha.mCharacteristics = {{"Styles", {"Dark"}}, {"Characteristics", {"Analog", "Digital"}}};
        WritePreset("P", "Alpha", alpha);
        SPresetFields beta;
        beta.mSoundDesigner = "Mq";
        WritePreset("P", "Beta", beta);
        // Gamma sets no fields, so its rows show the fixture's defaults, such as designer Ann and
        // type Bass.
        WritePreset("P", "Gamma");
        InstallBrowser();
        MakeMode();
        mBrowser->Categories().SetSelectedPacks({"P"});
    }
};

TEST_F(PackExportsTest, TheExportFolderIsThePreferenceOrTheDesktop)
{
    WritePackP();
    RecordingObserver& observer = AddObserver("o");
    EXPECT_EQ(mMode->GetExportFolder(), mFolder);
    EXPECT_EQ(mMode->mExportFolder, mFolder);

    // No preference: the Desktop, with the error status and no notification.
    mManager.mPreferences.clear();
    const std::string desktop = mDir.Path() + "/Desktop/";
    // The folder does not exist yet. The getter returns its path anyway and does not create it.
    EXPECT_EQ(mMode->GetExportFolder(), desktop);
    ExpectStatus("Can't set export path ! Desktop by default", Controller::kStatusError);
    EXPECT_EQ(observer.Notifications(), 0u);
    // The fallback is not written back as a preference, so the next call looks for one again.
    EXPECT_TRUE(mManager.mStoredPreferences.empty());

    // The export writes there through the "//" the plain join leaves; without the folder it
    // cannot open its file.
    RunExport(EPackExport::kTable);
    ExpectStatus("Error when trying to open file", Controller::kStatusError);
    std::filesystem::create_directories(desktop);
    RunExport(EPackExport::kTable);
    ExpectStatus("Successfully exported to CSV", Controller::kStatusSuccess);
    EXPECT_EQ(LinesOf(FileBytes(mDir.Path() + "/Desktop//P.csv")).size(), 4u);
}

TEST_F(PackExportsTest, ThePackTableHasOneLinePerReadablePreset)
{
    WritePackP();
    // Known to the browser, unreadable now.
    WriteBytes(PathIn("User", "P", "Beta"), "22 serialization::archive 10 0 7 garbage");
    // Index 2 is Gamma, since the snapshot holds Alpha, Beta and Gamma in that order. Its file
    // stays as written; only the instrument in the inputs changes.
    RunExport(EPackExport::kTable, [](SExportInputs& inputs) {
        // A preset of no catalogue instrument.
        inputs.mSnapshot.mPresets[2].mInstrumentIndex = 62;
    });
    // Beta has no line at all, and Gamma's instrument column stays empty between its commas.
    // Alpha's characteristics follow its comment, with the group "Characteristics" ahead of
    // "Styles" although the preset was given them the other way round.
    EXPECT_EQ(LinesOf(Exported("P.csv")),
              (TextLines{"Preset,Designer,Bank,Instrument,Type,Comment,Styles",
                     "Alpha,Kx,P,Vexo,Pad,Warm dark., Analog,Digital, Dark", "Gamma,Ann,P,,Bass,"}));
    // An unreadable preset does not turn the result into an error; only the missing line and the
    // progress of 2/3 show it.
    ExpectStatus("Successfully exported to CSV", Controller::kStatusSuccess);
    // The unreadable preset adds no progress.
    EXPECT_DOUBLE_EQ(mMode->GetProgress(), 2.0 / 3.0);
}

TEST_F(PackExportsTest, ACancelledPackTableKeepsItsLines)
{
    WritePackP();
    int reads = 0;
    RunExport(EPackExport::kTable, [&](SExportInputs& inputs) {
        auto read = inputs.mReadPreset;
        // The original reader is captured by value because the local variable is gone once the
        // outer function returns, while the reader is called later during the export. The counter
        // lives in the test body, so a reference to it is enough.
        inputs.mReadPreset = [&, read](const std::string& path, PresetData& preset) {
            // Cancel is pressed while the third preset is read.
            if (++reads == 3)
                mMode->RequestCancel();
            // The third read still succeeds, yet Gamma gets no line. The cancel therefore takes
            // effect between reading a preset and writing its line.
            return read(path, preset);
        };
    });
    const TextLines lines = LinesOf(Exported("P.csv"));
    // The header, Alpha and Beta: the lines written before the cancel stay in the file.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Beta,Mq,P,Vexo,Bass,");
    ExpectStatus("Export cancelled", Controller::kStatusBusy);
    // A cancelled run ends at full progress, unlike a finished run that skipped an unreadable
    // preset.
    EXPECT_DOUBLE_EQ(mMode->GetProgress(), 1.0);
}

TEST_F(PackExportsTest, TheCommentListHoldsThePacksPresetsOfEveryInstrument)
{
    WritePackP();
    // Of another instrument: not in the current list, but in the pack.
    SPresetFields other;
    other.mInstrument = 13;
    other.mComment = "Bright";
    WritePreset("P", "Delta", other);
    // The browser made by WritePackP listed the files before Delta existed, so a new one is
    // needed. The mode is made again as well, and the selection is repeated because it belonged to
    // the old browser.
    InstallBrowser();
    MakeMode();
    mBrowser->Categories().SetSelectedPacks({"P"});
    RunExport(EPackExport::kComments);
    // Delta stands between Beta and Gamma although it was written last. A preset without a comment
    // still gets its entry, with the space after the bracket and the blank line.
    EXPECT_EQ(Exported("P_COMMENTS.txt"), "[Alpha] Warm, dark.\n\n[Beta] \n\n[Delta] Bright\n\n[Gamma] \n\n");
    ExpectStatus("Successfully exported comments to text", Controller::kStatusSuccess);
    EXPECT_DOUBLE_EQ(mMode->GetProgress(), 1.0);

    mBrowser->Categories().SetSelectedPacks({"Empty"});
    RunExport(EPackExport::kComments);
    // A pack without presets still produces a file, of zero bytes.
    EXPECT_TRUE(std::filesystem::exists(mFolder + "/Empty_COMMENTS.txt"));
    EXPECT_EQ(Exported("Empty_COMMENTS.txt"), "");
}

TEST_F(PackExportsTest, TheSpellIssuesAreTheCommentFindingsInFilingOrder)
{
    WritePackP();
    // Nothing has been validated yet, so there are no findings and the file is empty. Its name
    // does not contain the pack, so a later export replaces it, whatever pack is selected.
    RunExport(EPackExport::kSpellIssues);
    EXPECT_EQ(Exported("preset_spell_issues.txt"), "");

    PresetData preset;
    // Four findings of three kinds are filed, and only the two of kCommentSpellCheck may reach the
    // file. "Mis" is filed before "Abc" so that sorting by name would give a different result from
    // filing order.
    mMode->mWarnings.AddResult(kCommentSpellCheck, "Mis:   pds -> (pads, pods)", preset, 0);
    mMode->mWarnings.AddResult(kNameSpellCheck, "Nam:   Leed -> (Lead)", preset, 1);
    mMode->mWarnings.AddResult(kCommentTooShort, "not a spelling", preset, 1);
    mMode->mWarnings.AddResult(kCommentSpellCheck, "Abc:   wrm -> (warm)", preset, 2);
    RunExport(EPackExport::kSpellIssues);
    EXPECT_EQ(Exported("preset_spell_issues.txt"), "Mis:   pds -> (pads, pods)\nAbc:   wrm -> (warm)\n");
    ExpectStatus("Successfully exported spell issues to text", Controller::kStatusSuccess);
}

TEST_F(PackExportsTest, TheDescriptorListsDesignersOnceEvenInsideLongerNames)
{
    // A designer is left out when its name already occurs in the text collected so far. In A, "Kx"
    // comes first and "Kxy" is not contained in it, so both appear. In B, "Kx" is found inside
    // "Kxy" and is dropped. In C, the second "Mq" is a plain repeat.
    const struct
    {
        const char* mPack;
        std::vector<std::string> mDesigners;
        const char* mLine;
    } cases[] = {
        {"A", {"Kx", "Kxy", "Mq"}, "  sound_designer: Kx , Kxy , Mq , "},
        {"B", {"Kxy", "Kx", "Mq"}, "  sound_designer: Kxy , Mq , "},
        {"C", {"Mq", "Kx", "Mq"}, "  sound_designer: Mq , Kx , "},
    };
    for (const auto& row : cases)
        for (size_t i = 0; i < row.mDesigners.size(); ++i)
        {
            SPresetFields fields;
            fields.mSoundDesigner = row.mDesigners[i];
            // Names in the list's order.
            WritePreset(row.mPack, std::string(1, static_cast<char>('a' + i)), fields);
        }
    InstallBrowser();
    MakeMode();
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mPack);
        mBrowser->Categories().SetSelectedPacks({row.mPack});
        RunExport(EPackExport::kDescriptor);
        // Index 7 is the line of the sound designers, the same place it has in the descriptor of
        // an empty pack.
        EXPECT_EQ(LinesOf(Exported(std::string(row.mPack) + "_info.yml"))[7], row.mLine);
    }
}

TEST_F(PackExportsTest, TheDescriptorOrdersTypesByStoredBytesAndWritesNamesAsTheyAre)
{
    // The types differ in case on purpose: "P" is byte 0x50 and "b" is 0x62, so "Pad" sorts before
    // "bass", while a comparison that ignores case would put bass first. The lower case is applied
    // only when the type is written.
    SPresetFields pad;
    pad.mType = "Pad";
    WritePreset("T", "a: -b", pad);
    SPresetFields bass;
    bass.mType = "bass";
    WritePreset("T", "c", bass);
    InstallBrowser();
    MakeMode();
    mBrowser->Categories().SetSelectedPacks({"T"});
    RunExport(EPackExport::kDescriptor);
    const std::string text = Exported("T_info.yml");
    // The name contains a colon and a dash, which mean something in YAML, and it is written
    // without quotes.
    EXPECT_NE(text.find("  all_presets: \n    - a: -b\n    - c\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  sounds_distribution: \n    - type: pad\n      nb: 1\n    - type: bass\n      nb: 1\n\n"),
              std::string::npos)
        << text;
    EXPECT_DOUBLE_EQ(mMode->GetProgress(), 1.0);
    ExpectStatus("Successfully exported to .YAML", Controller::kStatusSuccess);
}

TEST_F(PackExportsTest, AThreePresetDescriptorIsTheFixtureByteForByte)
{
    SPresetFields kx;
    kx.mSoundDesigner = "Kx";
    kx.mType = "Pad";
    WritePreset("Trio", "Alpha", kx);
    WritePreset("Trio", "Gamma", kx);
    SPresetFields mq;
    mq.mSoundDesigner = "Mq";
    mq.mType = "Bass";
    // The lower-case name makes the order of names that differ in case part of what the fixture
    // file fixes.
    WritePreset("Trio", "beta", mq);
    InstallBrowser();
    MakeMode();
    mBrowser->Categories().SetSelectedPacks({"Trio"});
    RunExport(EPackExport::kDescriptor);
    // The comparison covers spaces and line ends too, so a change to the descriptor's layout has
    // to be made in the fixture file as well.
    EXPECT_EQ(Exported("Trio_info.yml"), FileBytes(std::string(VEXO_SOUND_DESIGN_FIXTURES_DIR) + "/Trio_info.yml"));
}

TEST_F(PackExportsTest, AnEmptyPacksDescriptorKeepsTheFixedLines)
{
    InstallBrowser();
    MakeMode();
    mBrowser->Categories().SetSelectedPacks({"Empty"});
    RunExport(EPackExport::kDescriptor);
    const TextLines lines = LinesOf(Exported("Empty_info.yml"));
    // The lines are indexed below, so the test has to stop here if the count is wrong. The last
    // nine, from index 21, are the section headings with nothing beneath them.
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[7], "  sound_designer: ");
    EXPECT_EQ(lines[8], "  preset_count: 0");
    EXPECT_EQ((TextLines(lines.begin() + 21, lines.end())),
              (TextLines{"  all_presets: ", "", "  sounds_distribution: ", "", "  plugins_distribution: ", "",
                     "  demo_songs: ", "    - title:", "      file:"}));
    // With no presets to count, the progress still ends at 1.0.
    EXPECT_DOUBLE_EQ(mMode->GetProgress(), 1.0);
}

TEST_F(PackExportsTest, APackNameThatWouldLeaveTheFolderWritesNothing)
{
    WritePackP();
    // "../x" points beside the export folder and "a/b" into a subfolder that does not exist. The
    // spell-issue list is not tried because its file name does not depend on the pack.
    for (const char* pack : {"../x", "a/b"})
        for (const EPackExport which :
             {EPackExport::kTable, EPackExport::kComments, EPackExport::kDescriptor, EPackExport::kInApp})
        {
            SCOPED_TRACE(std::string(pack) + " " + std::to_string(static_cast<int>(which)));
            // Only the name in the snapshot is replaced. The presets are still those of P, so the
            // name alone causes the error.
            RunExport(which, [&](SExportInputs& inputs) { inputs.mSnapshot.mPack = pack; });
            ExpectStatus("Error when trying to open file", Controller::kStatusError);
        }
    // Nothing beside or below the export folder.
    for (const char* left : {"x.csv", "x_COMMENTS.txt", "x_info.yml", "x_InApp", "x_InApp.zip"})
        EXPECT_FALSE(std::filesystem::exists(mDir.File(left))) << left;
    EXPECT_TRUE(std::filesystem::is_empty(mFolder));
}

// A file system that takes the open and then refuses the bytes (a full disk): the status names
// the file, and nothing is left that would pass for the export.
TEST_F(PackExportsTest, AWriteThatFailsNamesItsFileAndLeavesNoFileBehind)
{
    WritePackP();
    struct SCase
    {
        EPackExport mWhich;
        const char* mFile;
    };
    for (const SCase& test : {SCase{EPackExport::kTable, "P.csv"}, SCase{EPackExport::kComments, "P_COMMENTS.txt"},
                              SCase{EPackExport::kSpellIssues, "preset_spell_issues.txt"},
                              SCase{EPackExport::kDescriptor, "P_info.yml"}})
    {
        SCOPED_TRACE(test.mFile);
        {
            // The limit holds only inside this block, so the checks after it run without it.
            const TestSupport::ScopedFileSizeLimit full(16);
            // The issue has 16 characters, and its line break makes 17 bytes, one more than the
            // limit. Without it the spell-issue list would be empty and would have no bytes to
            // refuse.
            RunExport(test.mWhich, [](SExportInputs& inputs) { inputs.mSpellIssues = {"a spelling issue"}; });
        }
        ExpectStatus(std::string("Error when writing file ") + test.mFile, Controller::kStatusError);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mFolder) / test.mFile));
    }
}
} // namespace

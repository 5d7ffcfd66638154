// The in-app pack: the stamp folder with its preset copies and samples, the bundle, the zip of
// the whole in-app folder, the findings it files, its cancels and the files it refuses.

#include "FileSizeLimit.h"
#include "ExportTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace ExportTest;
namespace fs = std::filesystem;
using Findings = std::vector<std::pair<int32_t, std::string>>;

// ClickTime() in UTC, 2024-03-05 09:07, in the form the export names its folder. The minute is the
// finest part, so two exports within one minute share a folder.
constexpr const char* kStamp = "20240305_09h07";

// Writes a small factory pack, runs the in-app export on it as a click would, and looks at what
// lies under the stamp folder and in the zip. The manager double is the lever: mFiles says which
// samples a preset uses, mListings records each time a preset's files are asked for, and
// mOnListing lets a test act in the middle of the export.
class InAppExportTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        mSamples = mDir.File("data/Samples");
        fs::create_directories(mSamples);
        // The export takes samples from inside this folder only, so it is set before a test runs.
        mManager.mSamplesFolder = mSamples;
    }
    // Pack P: One and Two, factory presets of this instrument.
    void WritePackP()
    {
        // The files come before InstallBrowser(), which reads the folder, and the pack is selected
        // last, on the browser that the export will use.
        mOne = WritePreset("P", "One", Conforming());
        mTwo = WritePreset("P", "Two", Conforming());
        InstallBrowser();
        MakeMode();
        mBrowser->Categories().SetSelectedPacks({"P"});
    }
    // A case of a table: an empty export folder, pack P written anew, nothing listed.
    void StartAgain()
    {
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        fs::remove_all(PresetsFolder());
        mManager.mFiles.clear();
        mManager.mListings.clear();
        // The hook refers to the table row of the case that set it, so it must not stay for the
        // next one.
        mManager.mOnListing = nullptr;
        WritePackP();
    }
    std::string Sample(const std::string& name, const std::string& bytes = "RIFF")
    {
        const std::string path = mSamples + "/" + name;
        WriteBytes(path, bytes);
        return path;
    }
    std::string Stamped(const std::string& relative, const std::string& stamp = kStamp) const
    {
        return mFolder + "/P_InApp/" + stamp + "/" + relative;
    }
    std::vector<PresetData> BundlePresets() const
    {
        std::vector<PresetData> presets;
        // Unpacks into a folder of its own, away from the export being checked.
        EXPECT_TRUE(PresetBundle::Import(Stamped("P.qdkx"), presets, {}, mDir.File("imported")));
        return presets;
    }
    // Entry name to compression method; the reader refuses deflated data, but lists the
    // entries before it reads any.
    std::map<std::string, int> ZipEntries() const
    {
        std::ifstream in(mFolder + "/P_InApp.zip", std::ios::binary);
        ZipFile zip;
        // The throw over deflated data is expected and comes after the entries are listed. A
        // missing or broken zip leaves the map empty, and the tests that look for an entry then
        // fail.
        try
        {
            zip.Read(in);
        }
        catch (const std::exception&)
        {
        }
        std::map<std::string, int> entries;
        for (const CentralDirectoryRecord& record : zip.centralDirectory)
            entries[record.fileName] = record.compressionMethod;
        return entries;
    }
    // The host's single-mode preset holding a single of this instrument in slot 1.
    std::string WriteHostSingle(const std::string& name)
    {
        PresetData host;
        host.mId.mName = name;
        host.mId.mPack = "P";
        host.mId.mInstrumentIndex = 60;
        host.mId.mMode = 0;
        PresetDataId inner;
        inner.mName = name;
        // The slot names this instrument while the preset around it carries the host's index 60,
        // so a test can tell which of the two was exported.
        inner.mPack = "P";
        inner.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        host.mSlotIds = {inner};
        const std::string folder = mDir.File("host/User/P");
        fs::create_directories(folder);
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(WritePresetFile(path, host));
        return path;
    }
    // The click's inputs with one more preset listed.
    static std::function<void(SExportInputs&)> Listing(const std::string& path, const std::string& name)
    {
        // Path and name are captured by value, since the function is called after Listing() has
        // returned.
        return [path, name](SExportInputs& inputs) {
            PresetDataId id;
            id.mName = name;
            id.mPack = "P";
            inputs.mSnapshot.mPresets.push_back(id);
            // Ids and paths are matched by position, so each preset must be added to both lists.
            inputs.mSnapshot.mPaths.push_back(path);
        };
    }
    Findings Errors() const { return FindingsOf(mMode->mErrors); }

    std::string mSamples;
    std::string mOne;
    std::string mTwo;
};

TEST_F(InAppExportTest, TheStampFolderHoldsTheCopiesTheBundleAndTheZip)
{
    WritePackP();
    RunExport(EPackExport::kInApp);
    ExpectStatus("Successfully exported P to InApp", Controller::kStatusSuccess);
    EXPECT_DOUBLE_EQ(mMode->GetProgress(), 1.0);
    EXPECT_EQ(FileBytes(Stamped("presets/vexo-v/One")), FileBytes(mOne));
    EXPECT_EQ(FileBytes(Stamped("presets/vexo-v/Two")), FileBytes(mTwo));
    // No sample listed: no samples folder.
    EXPECT_FALSE(fs::exists(Stamped("samples")));
    EXPECT_EQ(BundlePresets().size(), 2u);
    // Each preset is asked for its files twice: once in the loop that copies it and once more when
    // the bundle is written, which starts only after the loop is through.
    EXPECT_EQ(mManager.mListings, (std::vector<std::string>{"One all", "Two all", "One all", "Two all"}));
    const std::map<std::string, int> entries = ZipEntries();
    for (const std::string& name : {"P.qdkx", "presets/vexo-v/One", "presets/vexo-v/Two"})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(entries.count(std::string(kStamp) + "/" + name), 1u);
        // Method 8 is deflate, so the entries are compressed and not just stored.
        EXPECT_EQ(entries.at(std::string(kStamp) + "/" + name), 8);
    }
    EXPECT_TRUE(Errors().empty());
}

// The zip refused partway (a full disk, here a file size limit that lets the copies and the
// bundle through, as the zip holds them all): the status names the zip, and no part of it stays.
TEST_F(InAppExportTest, AZipThatCannotBeWrittenWholeIsNamedAndRemoved)
{
    WritePackP();
    RunExport(EPackExport::kInApp);
    ExpectStatus("Successfully exported P to InApp", Controller::kStatusSuccess);
    const auto bundle = fs::file_size(Stamped("P.qdkx"));
    const auto zip = fs::file_size(mFolder + "/P_InApp.zip");
    // The limit below has to fall between the two sizes: above the bundle, which must still be
    // written, and below the zip. The margin keeps this from depending on a few bytes.
    ASSERT_GT(zip, bundle + 64);
    // No earlier zip to keep.
    fs::remove(mFolder + "/P_InApp.zip");
    {
        // 32 bytes above the bundle's size, so the run fails at the zip and not earlier.
        const TestSupport::ScopedFileSizeLimit full(bundle + 32);
        RunExport(EPackExport::kInApp);
    }
    ExpectStatus("Error when writing file P_InApp.zip", Controller::kStatusError);
    EXPECT_FALSE(fs::exists(mFolder + "/P_InApp.zip"));
    // Nor anything beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1);
}

TEST_F(InAppExportTest, SamplesGoUnderTheirOwnersInstrumentButNotTheBuiltInWaves)
{
    WritePackP();
    // The third text names the sample's owner, which decides the folder: "Marrowe V2.wav" leads to
    // marrowe-v. When it is empty, the preset's own instrument is used.
    mManager.mFiles["One"] = {{Sample("kick.wav"), "", "Marrowe V2.wav"},
                              {Sample("pad.wav"), "", ""},
                              {Sample("Sine.wav"), "", ""},
                              {Sample("Square.wav"), "", "Marrowe V2.wav"}};
    RunExport(EPackExport::kInApp);
    ExpectStatus("Successfully exported P to InApp", Controller::kStatusSuccess);
    EXPECT_EQ(FileBytes(Stamped("samples/marrowe-v/kick.wav")), "RIFF");
    EXPECT_EQ(FileBytes(Stamped("samples/vexo-v/pad.wav")), "RIFF");
    // The built-in waves are known by their file name and left out, whether or not the sample
    // names another owner.
    for (const char* wave : {"samples/vexo-v/Sine.wav", "samples/marrowe-v/Square.wav"})
        EXPECT_FALSE(fs::exists(Stamped(wave))) << wave;
}

TEST_F(InAppExportTest, ExportsInOneMinuteShareTheStampALaterOneAddsItsOwn)
{
    WritePackP();
    mManager.mFiles["One"] = {{Sample("pad.wav"), "", ""}};
    RunExport(EPackExport::kInApp);
    // A copy stays as it is; the bundle is written again.
    WriteBytes(Stamped("presets/vexo-v/One"), "kept");
    // Bytes the export would not write itself, so that a copy made again would show.
    WriteBytes(Stamped("samples/vexo-v/pad.wav"), "kept too");
    WriteBytes(Stamped("P.qdkx"), "old");
    RunExport(EPackExport::kInApp);
    EXPECT_EQ(FileBytes(Stamped("presets/vexo-v/One")), "kept");
    EXPECT_EQ(FileBytes(Stamped("samples/vexo-v/pad.wav")), "kept too");
    EXPECT_EQ(BundlePresets().size(), 2u);

    // An hour later the stamp is 10h07. The zip is made from the whole P_InApp folder, so it holds
    // the bundles of both stamps.
    RunExport(EPackExport::kInApp, {}, ClickTime() + 3600);
    EXPECT_TRUE(fs::exists(Stamped("P.qdkx", "20240305_10h07")));
    const std::map<std::string, int> entries = ZipEntries();
    EXPECT_EQ(entries.count(std::string(kStamp) + "/P.qdkx"), 1u);
    EXPECT_EQ(entries.count("20240305_10h07/P.qdkx"), 1u);
}

TEST_F(InAppExportTest, FindingsAndEarlierErrorsEndWithTheErrorStatus)
{
    // Each row gives a cause and the exact findings it must leave. They all end in the same
    // status, because the run closes with an error as soon as the list holds a finding, even one
    // from before the export.
    const struct
    {
        const char* mCase;
        std::function<void()> mArrange;
        Findings mErrors;
    } cases[] = {
        {"an unreadable preset",
         [&] { WriteBytes(mOne, "22 serialization::archive 10 0 7 garbage"); },
         {{kInvalidPresetData, "Factory/P/One"}}},
        {"an earlier finding",
         [&] { mMode->mErrors.AddResult(kNoComment, "earlier", PresetData(), 0); },
         {{kNoComment, "earlier"}}},
        {"a missing sample",
         [&] { mManager.mFiles["Two"] = {{mSamples + "/gone.wav", "", ""}}; },
         {{kInvalidPresetData, "Factory/P/Two - missing file gone.wav"}}},
        {"a sample outside the samples folder",
         [&] {
             // The file is written for real, so it is refused for its place and not because it is
             // missing.
             const std::string outside = mDir.File("elsewhere.wav");
             WriteBytes(outside, "RIFF");
             mManager.mFiles["Two"] = {{outside, "", ""}, {"/etc/passwd", "", ""}};
         },
         {{kInvalidPresetData, "Factory/P/Two - file outside the samples folder elsewhere.wav"},
          {kInvalidPresetData, "Factory/P/Two - file outside the samples folder passwd"}}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mCase);
        // Has to come before the row's arrangement: it clears mFiles, writes the presets anew and
        // makes a new controller.
        StartAgain();
        row.mArrange();
        RunExport(EPackExport::kInApp);
        ExpectStatus("Error PCheck _CONVERSION_INVALID.txt", Controller::kStatusError);
        // The whole list is compared, so a finding too many fails as well.
        EXPECT_EQ(Errors(), row.mErrors);
        // The others are exported.
        EXPECT_TRUE(fs::exists(Stamped("presets/vexo-v/Two")));
        EXPECT_TRUE(fs::exists(mFolder + "/P_InApp.zip"));
        // No refused file is copied or bundled.
        EXPECT_FALSE(fs::exists(Stamped("samples")));
    }
}

TEST_F(InAppExportTest, AHostSingleIsBundledAsASingleAndANewerFileRewrittenAsRead)
{
    WritePackP();
    const std::string host = WriteHostSingle("Host");
    std::string newer = FileBytes(host);
    // The first 32 characters are the archive header, whose last one, at index 31, is the format
    // version. Turning 7 into 9 makes the file look like one from a newer program.
    ASSERT_EQ(newer.substr(0, 32), "22 serialization::archive 10 0 7");
    newer[31] = '9';
    WriteBytes(host, newer);
    // The host preset lies outside the browser's folders, so it is added to the click's inputs by
    // hand.
    RunExport(EPackExport::kInApp, Listing(host, "Host"));

    // The source keeps its host single, in this program's format.
    EXPECT_EQ(FileBytes(host).substr(0, 32), "22 serialization::archive 10 0 7");
    PresetData reread;
    ASSERT_TRUE(ReadPresetFile(host, reread, false, false, true));
    EXPECT_EQ(reread.mId.mInstrumentIndex, 60);
    // The bundle holds the single of slot 1.
    std::set<int32_t> instruments;
    for (const PresetData& preset : BundlePresets())
        instruments.insert(preset.mId.mInstrumentIndex);
    // The set holds a single number, so neither the two pack presets nor the host one reached the
    // bundle with index 60.
    EXPECT_EQ(instruments, (std::set<int32_t>{static_cast<int32_t>(kThisInstrumentId)}));
    // The copy goes by the single's instrument too, although the source file belongs to the host.
    EXPECT_TRUE(fs::exists(Stamped("presets/vexo-v/Host")));
    ExpectStatus("Successfully exported P to InApp", Controller::kStatusSuccess);
}

TEST_F(InAppExportTest, APresetWhoseNameWouldLeaveTheFolderIsSkipped)
{
    WritePackP();
    PresetData dots;
    // As a file name this would point to the parent folder. The file itself is called "Dots", and
    // the finding names it by that.
    dots.mId.mName = "..";
    dots.mId.mPack = "P";
    dots.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    const std::string path = mDir.File("Dots");
    ASSERT_TRUE(WritePresetFile(path, dots));
    RunExport(EPackExport::kInApp, Listing(path, "Dots"));
    EXPECT_EQ(Errors(), (Findings{{kInvalidPresetData, "User/P/Dots - unsafe name"}}));
    EXPECT_EQ(BundlePresets().size(), 2u);
    // Two presets, twice each: the refused one is dropped before its files are asked for.
    EXPECT_EQ(mManager.mListings.size(), 4u);
    ExpectStatus("Error PCheck _CONVERSION_INVALID.txt", Controller::kStatusError);
}

TEST_F(InAppExportTest, ACancelStopsTheLoopOrTheZip)
{
    const struct
    {
        const char* mCase;
        // With two presets the loop makes listings 1 and 2 and the bundle makes 3 and 4.
        // Cancelling at 1 stops the loop before any bundle; at 3 the bundle is already being
        // written and is still completed, and only the zip is left out.
        size_t mCancelAtListing;
        // Only a cancel in the loop sets a closing text of its own; the later one leaves the text
        // of the running job.
        const char* mStatus;
        bool mBundle;
    } cases[] = {
        {"in the loop", 1, "Export cancelled", false},
        {"while the bundle is written", 3, "...", true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mCase);
        StartAgain();
        // Set after StartAgain(), which clears it.
        mManager.mOnListing = [&](PresetData&) {
            if (mManager.mListings.size() == row.mCancelAtListing)
                mMode->RequestCancel();
        };
        RunExport(EPackExport::kInApp);
        ExpectStatus(row.mStatus, Controller::kStatusBusy);
        EXPECT_DOUBLE_EQ(mMode->GetProgress(), 1.0);
        EXPECT_EQ(fs::exists(Stamped("P.qdkx")), row.mBundle);
        EXPECT_FALSE(fs::exists(mFolder + "/P_InApp.zip"));
    }
}

TEST_F(InAppExportTest, AFolderThatCannotBeMadeEndsTheJobWithItsText)
{
    WritePackP();
    // SetUp() makes only the usual export folder. Here the folder above is missing as well, so the
    // stamp folder cannot be created under it.
    mManager.mPreferences[JuceKelvoraLib::kPrefSoundDesignExportFolderPath] = mDir.File("missing/folder");
    RunExport(EPackExport::kInApp);
    const Controller::SStatus status = mMode->GetStatus();
    EXPECT_EQ(status.mKind, Controller::kStatusError);
    // Only the path is looked for, as the rest of the text may differ between systems.
    EXPECT_NE(status.mText.find("missing/folder/P_InApp"), std::string::npos) << status.mText;
    // The job also ends properly after such a failure, so the controller can take the next one.
    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
}
TEST_F(InAppExportTest, TheClickTimeInputsHoldWhileTheMessageThreadChangesTheBrowser)
{
    WritePackP();
    WritePreset("Q", "Other", Conforming());
    // The browser is installed again so that it knows pack Q, written after WritePackP() had built
    // the first one.
    InstallBrowser();
    MakeMode();
    mBrowser->Categories().SetSelectedPacks({"P"});
    // Added after MakeMode(), which replaces the controller that the observer listens to.
    RecordingObserver& observer = AddObserver("o");
    bool secondRan = false;
    // While the export runs, the message thread selects another pack, refilters, and a second
    // job is refused with a notification.
    mManager.mOnListing = [&](PresetData&) {
        // Acts on the first of the four listings only; otherwise the selection and the refused job
        // would be repeated at each.
        if (mManager.mListings.size() != 1)
            return;
        mBrowser->Categories().SetSelectedPacks({"Q"});
        mBrowser->Refilter(true, true);
        mMode->RunJob([&](SJob&) { secondRan = true; });
    };
    RunExport(EPackExport::kInApp);
    EXPECT_FALSE(secondRan);
    bool refused = false;
    // Searched for and not expected at a fixed place, because the export's own notifications reach
    // the observer too.
    for (const SSeen& seen : observer.mSeen)
        refused = refused || seen.mText == "A task is running. Wait or cancel it";
    EXPECT_TRUE(refused);
    ExpectStatus("Successfully exported P to InApp", Controller::kStatusSuccess);
    EXPECT_EQ(BundlePresets().size(), 2u);
    // The folder is named after the pack held in the inputs from the click, not after the one
    // selected by the time it is written.
    EXPECT_FALSE(fs::exists(mFolder + "/Q_InApp"));
}
} // namespace

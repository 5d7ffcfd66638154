// Presets arriving with their samples on another machine: where each file lands below that
// machine's samples folder, identical files reused, different ones never replaced, and
// nothing read or written outside that folder.

#include "SampleTransferTestSupport.h"

#include <gmock/gmock.h>

namespace SamplesTest
{
namespace
{
namespace fs = std::filesystem;

// Carries a bundle from a source machine to a target one and checks where its samples land, what
// the preset's references then say and what was left untouched. ExportKit() makes the usual bundle
// and ends on the target; other tests write a bundle by hand with WriteBundle() to give it paths
// an export would not choose. ImportOne() returns the file list after the hook and keeps the
// preset in mImported for Imported(). In that list a file to be written has its complete target
// path, and one already on disk has no entry.
class SampleImportTest : public SampleTransferFixture
{
protected:
    // A bundle of one preset whose Sample1 named Drums/kick.wav (and Sample0 too with both),
    // exported on the source machine; then the target machine.
    void ExportKit(bool both = false)
    {
        Prepare();
        // The bytes are noted while the source machine is still the current one; after the import
        // they tell the bundled file from one that was already there.
        mBundled = CoreTest::ReadFile(Kick());
        std::map<std::string, std::string> values = {{"Sample1", Ref("Drums/kick.wav")}};
        // Both parameters name the same file, so two references share one bundle entry.
        if (both)
            values["Sample0"] = Ref("Drums/kick.wav");
        std::vector<PresetData> presets = {Preset("Kit", values)};
        Export(presets);
        // Last, as the export has to find its samples on the source machine.
        SwitchToTarget();
    }

    std::string Target(const std::string& relative) const { return mTarget + "/" + relative; }

    void PlaceInTarget(const std::string& relative, const std::string& bytes)
    {
        // The parent folders are made first, since the file goes several levels below a target
        // that may be empty.
        fs::create_directories(fs::path(Target(relative)).parent_path());
        CoreTest::WriteFile(Target(relative), bytes);
    }

    // Imports the bundle: the one preset's list as the hook left it, its values in mImported.
    std::vector<FileToImport> ImportOne(bool expected = true)
    {
        // expected is the result the import should report; tests pass false where a file is
        // refused or finds no free name.
        std::vector<PresetData> presets;
        const std::vector<std::vector<FileToImport>> lists = Import(presets, expected);
        EXPECT_EQ(presets.size(), 1u);
        // EXPECT_EQ does not stop the test, so an empty result is guarded here; mImported then
        // keeps what it held before.
        if (!presets.empty())
            mImported = presets[0];
        return lists.empty() ? std::vector<FileToImport>() : lists[0];
    }

    std::string Imported(const std::string& param) const { return Read(mImported.mStringValues.at(param)).mName; }

    static std::vector<std::string> PathsOf(const std::vector<FileToImport>& files)
    {
        std::vector<std::string> paths;
        for (const FileToImport& file : files)
            paths.push_back(file.mPath);
        return paths;
    }

    std::string mBundled;
    PresetData mImported;
};

TEST_F(SampleImportTest, EachFileLandsInItsPlaceOrReusesAnIdenticalOne)
{
    ExportKit();
    const std::string kick = "User/Kits/Basics/kick.wav";
    const std::string kick1 = "User/Kits/Basics/kick_1.wav";
    struct SCase
    {
        const char* mName;
        std::map<std::string, std::string> mOnDisk;
        std::vector<std::string> mEntries;
        std::string mReference;
    };
    // With kick.wav taken by other bytes the file goes to kick_1.wav. If kick_1.wav already holds
    // the bundled bytes, it is reused: no entry is left to write, but the reference still moves to
    // kick_1.wav.
    const SCase cases[] = {
        {"nothing there", {}, {Target(kick)}, kick},
        {"an identical file", {{kick, mBundled}}, {}, kick},
        {"a different file", {{kick, "the user's kick"}}, {Target(kick1)}, kick1},
        {"a different file and an identical numbered one", {{kick, "the user's kick"}, {kick1, mBundled}}, {}, kick1},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mName);
        // The target is emptied for each case, or a file written by the one before would count as
        // already there.
        fs::remove_all(mTarget);
        fs::create_directories(mTarget);
        for (const auto& [path, bytes] : test.mOnDisk)
            PlaceInTarget(path, bytes);
        EXPECT_EQ(PathsOf(ImportOne()), test.mEntries);
        EXPECT_EQ(Imported("Sample1"), test.mReference);
        // Read through the reference, so this holds for a file just written and for a reused one
        // alike.
        EXPECT_EQ(CoreTest::ReadFile(Target(test.mReference)), mBundled);
        // Whatever was on disk before the import keeps its bytes, also where its name was the one
        // wanted.
        for (const auto& [path, bytes] : test.mOnDisk)
            EXPECT_EQ(CoreTest::ReadFile(Target(path)), bytes) << path;
        // The reference finds the file on this machine.
        std::string resolved;
        EXPECT_EQ(SlotManager().ResolveSamplePath(Read(mImported.mStringValues.at("Sample1")), resolved),
                  ISamplesManager::kSampleOk);
    }
}

TEST_F(SampleImportTest, TwoReferencesToOneEntryFollowItToOneNewName)
{
    ExportKit(true);
    PlaceInTarget("User/Kits/Basics/kick.wav", "the user's kick");
    // One entry for two references: the file is placed once as kick_1.wav, and both have to
    // follow, or one of them would play the user's own kick.
    EXPECT_EQ(PathsOf(ImportOne()), std::vector<std::string>{Target("User/Kits/Basics/kick_1.wav")});
    EXPECT_EQ(Imported("Sample0"), "User/Kits/Basics/kick_1.wav");
    EXPECT_EQ(Imported("Sample1"), "User/Kits/Basics/kick_1.wav");
    EXPECT_EQ(CoreTest::ReadFile(Target("User/Kits/Basics/kick_1.wav")), mBundled);
}

// Two files of one name in one preset travel as two entries and stay two files.
TEST_F(SampleImportTest, TwoFilesOfOneNameStayTwoFiles)
{
    Prepare();
    const std::string tom = Wav("xdg/Kelvora/Samples/Toms/kick.wav", "tom");
    std::vector<PresetData> presets = {
        Preset("Kit", {{"Sample0", Ref("Drums/kick.wav")}, {"Sample1", Ref("Toms/kick.wav")}})};
    Export(presets);
    const std::string drum = CoreTest::ReadFile(Kick());
    SwitchToTarget();
    ImportOne();
    // The contents are compared through the references and not by fixed names, so the test holds
    // whichever of the two files gets the number.
    EXPECT_EQ(CoreTest::ReadFile(Target(Imported("Sample0"))), drum);
    EXPECT_EQ(CoreTest::ReadFile(Target(Imported("Sample1"))), tom);
}

// Two entries whose canonical place is one path: the second finds it taken by the first.
TEST_F(SampleImportTest, APlaceAnotherEntryOfThePresetTookCountsAsTaken)
{
    Prepare();
    SwitchToTarget();
    const PresetData preset = Preset("Kit", {{"Sample0", Ref("Drums/kick.wav")}, {"Sample1", Ref("Toms/kick.wav")}});
    // Neither path has the form an export gives, and both lead to User/Kits/Basics/kick.wav. The
    // target is still empty when the places are chosen, so a look at the disk alone would give
    // both entries the same place and one sample would be lost.
    WriteBundle(preset, {{"Drums/kick.wav", "drum"}, {"Toms/kick.wav", "tom"}});
    EXPECT_EQ(PathsOf(ImportOne()), (std::vector<std::string>{Target("User/Kits/Basics/kick.wav"),
                                                              Target("User/Kits/Basics/kick_1.wav")}));
    EXPECT_EQ(CoreTest::ReadFile(Target(Imported("Sample0"))), "drum");
    EXPECT_EQ(CoreTest::ReadFile(Target(Imported("Sample1"))), "tom");
}

TEST_F(SampleImportTest, AFileTheBundleLacksIsLoggedAndTheReferenceKept)
{
    Prepare();
    // The sample is gone before the export, yet the reference still leaves with its bundle path,
    // as the check below shows. The import thus meets a name that has no entry.
    fs::remove(Kick());
    std::vector<PresetData> presets = {Preset("Kit", {{"Sample1", Ref("Drums/kick.wav")}})};
    Export(presets);
    SwitchToTarget();
    EXPECT_TRUE(ImportOne().empty());
    EXPECT_EQ(mImported.mStringValues.at("Sample1"), Ref("User/Kits/Basics/kick.wav"));
    EXPECT_THAT(Logged("Couldn't find sample file User/Kits/Basics/kick.wav in imported archive."),
                ::testing::SizeIs(1));
}

TEST_F(SampleImportTest, APresetWithoutSampleValuesIsNotChanged)
{
    Prepare();
    SwitchToTarget();
    const PresetData preset = Preset("Kit", {{"Other", "bytes"}});
    WriteBundle(preset, {{"User/Kits/Basics/loose.wav", "loose"}});
    // No reference claims this entry, so the hook leaves its path relative, unlike the complete
    // paths of files it has placed.
    EXPECT_EQ(PathsOf(ImportOne()), std::vector<std::string>{"User/Kits/Basics/loose.wav"});
    EXPECT_EQ(mImported.mStringValues, preset.mStringValues);
    // An entry no reference names goes below the samples folder as it came.
    EXPECT_EQ(CoreTest::ReadFile(Target("User/Kits/Basics/loose.wav")), "loose");
}

// A bundle names its own paths: those that would leave the samples folder are refused,
// nothing outside it is read, written or named.
TEST_F(SampleImportTest, PathsThatLeaveTheSamplesFolderAreRefused)
{
    Prepare();
    SwitchToTarget();
    // Two ways out of the folder: a relative name that climbs with .. and a complete path with
    // node -1.
    const PresetData preset =
        Preset("Kit", {{"Sample0", Ref("../../x.wav")}, {"Sample1", Ref("/etc/passwd", 0, -1)}});
    WriteBundle(preset, {{"../../x.wav", "climbing"}, {"/etc/passwd", "absolute"}});
    // Taken after the bundle is written and just before the import, so that any difference below
    // the target comes from the import itself.
    const std::map<std::string, std::string> before = FilesBelow(mDir.File("target"));
    const std::string passwd = CoreTest::ReadFile("/etc/passwd");

    // The refused entries stay in the list under their own paths, the import reports failure and
    // the references are not rewritten.
    EXPECT_EQ(PathsOf(ImportOne(false)), (std::vector<std::string>{"../../x.wav", "/etc/passwd"}));
    EXPECT_EQ(mImported.mStringValues, preset.mStringValues);
    EXPECT_EQ(FilesBelow(mDir.File("target")), before);
    EXPECT_EQ(CoreTest::ReadFile("/etc/passwd"), passwd);
    for (const char* path : {"../../x.wav", "/etc/passwd"})
        EXPECT_THAT(Logged(std::string("Sample file ") + path + " in imported archive is outside the samples folder."),
                    ::testing::SizeIs(1))
            << path;
}

// The preset manager's bundle roads with the controller's sample hooks, as the plug-in's own.
class ForwardingPresetManager : public JuceKelvoraLib::IPresetManager
{
public:
    ForwardingPresetManager(WrapperLib::BaseController& controller, std::string folder)
        : mController(controller), mFolder(std::move(folder))
    {
    }
    void ExportPresetFiles(PresetData& preset, std::vector<FileToExport>& files, bool flag) override
    {
        mController.ExportPresetSamples(preset, files, flag);
    }
    std::string ImportPresetFiles(PresetData& preset, std::vector<FileToImport>& files, bool flag) override
    {
        return mController.ImportPresetSamples(preset, files, flag);
    }
    std::string GetUserSamplesFolder() const override { return mFolder; }

private:
    // A plain reference is enough: the controller takes this manager over as a unique_ptr in
    // SetPresetManager() and so lives longer than it.
    WrapperLib::BaseController& mController;
    std::string mFolder;
};

TEST_F(SampleImportTest, ABankTravelsToAnotherMachineAndItsSampleIsFoundThere)
{
    // The manager is given a user samples folder of its own, apart from the target's samples
    // folder. The test later checks that it was not created: the hook's complete paths decide
    // where files go.
    mController->SetPresetManager(std::make_unique<ForwardingPresetManager>(*mController, mDir.File("user-samples")));
    Prepare();
    const std::string bytes = CoreTest::ReadFile(Kick());
    // The second preset has no samples, so the bank also carries a preset with an empty file list.
    std::vector<PresetData> bank = {Preset("Kit", {{"Sample1", Ref("Drums/kick.wav")}}), Preset("Empty", {})};
    fs::create_directories(mDir.File("out"));
    ASSERT_TRUE(mController->GetPresetManager()->Export(Bundle(), bank));

    SwitchToTarget();
    SlotManager().AddListener(&mListener);
    std::vector<PresetData> imported;
    EXPECT_TRUE(mController->GetPresetManager()->Import(Bundle(), imported));
    ASSERT_EQ(imported.size(), 2u);
    const std::string arrived = Target("User/Kits/Basics/kick.wav");
    EXPECT_EQ(CoreTest::ReadFile(arrived), bytes);
    EXPECT_FALSE(fs::exists(mDir.File("user-samples")));

    // Found by name, so the test does not depend on the order in which the presets come back.
    const auto kit = std::find_if(imported.begin(), imported.end(),
                                  [](const PresetData& preset) { return preset.mId.mName == "Kit"; });
    ASSERT_NE(kit, imported.end());
    // The test plays the preset load by hand: the value is set with the preset load as its source,
    // then the manager's listeners are told that the edited preset changed.
    Set(mSample1, kit->mStringValues.at("Sample1"), WrapperLib::kSourcePresetLoad);
    for (JuceKelvoraLib::IPresetManager::IListener* listener : mController->GetPresetManager()->GetListeners())
        listener->OnEditedPresetChanged();
    ASSERT_FALSE(mListener.mHeard.empty());
    // Compares the last notice alone, so earlier ones, from before the load was complete, do no
    // harm.
    EXPECT_EQ(mListener.mHeard.back(), (SHeard{mSample1, ISamplesManager::kSampleOk, arrived}));
}

TEST_F(SampleImportTest, NumberingEndsAfterTenThousandNamesAndTheWriterRefusesTheFile)
{
    ExportKit();
    PlaceInTarget("User/Kits/Basics/kick.wav", "the user's kick");
    // With kick.wav itself and the numbers 1 to 10000, all 10001 names the import tries are taken.
    // The loop writes without making folders, as PlaceInTarget() above has made this one.
    for (int n = 1; n <= 10000; ++n)
        CoreTest::WriteFile(Target("User/Kits/Basics/kick_" + std::to_string(n) + ".wav"), "other");
    // Without a free name the entry keeps its bundle path and the reference its name. The writer
    // then finds different bytes at that place and refuses, so the import fails and the user's
    // file stays.
    EXPECT_EQ(PathsOf(ImportOne(false)), std::vector<std::string>{"User/Kits/Basics/kick.wav"});
    EXPECT_EQ(Imported("Sample1"), "User/Kits/Basics/kick.wav");
    EXPECT_THAT(Logged("Couldn't find a free name for sample file User/Kits/Basics/kick.wav"), ::testing::SizeIs(1));
    EXPECT_THAT(Logged("would replace a different existing file"), ::testing::SizeIs(1));
    EXPECT_EQ(CoreTest::ReadFile(Target("User/Kits/Basics/kick.wav")), "the user's kick");
}
} // namespace
} // namespace SamplesTest

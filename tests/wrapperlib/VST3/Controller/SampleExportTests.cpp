// Presets leaving with their samples: which files travel under which bundle paths, how the
// references are rewritten, what stays home, and the settings the export works from.

#include "SampleTransferTestSupport.h"

#include "wrapperlib/src/actions/SampleExportHelper.h"

#include <gmock/gmock.h>

namespace SamplesTest
{
namespace
{
namespace fs = std::filesystem;

// Puts presets through the fixture's Export() and checks its two results: the list of files that
// travel and the sample references rewritten in the preset. ExportOne() keeps the changed preset
// in mExported, which Exported() and ExpectReference() read, so these speak of the latest export.
// Tests that export call Prepare() first and then place the sample files they need. The last two
// tests ask the export service itself for parameter names and settings, once from a live manager
// and once from XML alone.
class SampleExportTest : public SampleTransferFixture
{
protected:
    // One preset with the values exported; its file list and its values afterwards.
    std::vector<FileToExport> ExportOne(std::map<std::string, std::string> values, bool factory = false,
                                        bool inApp = false)
    {
        // Export() rewrites the presets it is given, so the preset is built here and copied to
        // mExported after the call.
        std::vector<PresetData> presets = {Preset("Kit", values, factory)};
        const std::vector<std::vector<FileToExport>> lists = Export(presets, inApp);
        mExported = presets[0];
        // A missing list and an empty one look the same to the caller: no file travels.
        return lists.empty() ? std::vector<FileToExport>() : lists[0];
    }

    // at() throws for a value the preset does not hold, so a lost parameter fails the test instead
    // of reading as an empty reference.
    AudioSample Exported(const std::string& name) const { return Read(mExported.mStringValues.at(name)); }

    // The defaults are what an exported reference should carry: index 0, node 0, the samples
    // folder. A complete path goes in with node -1 and comes out with node 0 too, since its name
    // is now relative.
    void ExpectReference(const std::string& param, const std::string& name, int32_t indexer = 0, int32_t node = 0)
    {
        const AudioSample sample = Exported(param);
        EXPECT_EQ(sample.mName, name) << param;
        EXPECT_EQ(sample.mIndexerId, indexer) << param;
        EXPECT_EQ(sample.mNodeIndex, node) << param;
    }

    PresetData mExported;
};

TEST_F(SampleExportTest, ASampleBelowTheSamplesFolderTravelsUnderBankSubfolderPackAndName)
{
    Prepare();
    // FileToExport holds the source file, its path in the bundle and the base folder it was found
    // below. The source's own folder, Drums, is dropped: Drums/kick.wav travels as kick.wav below
    // User, the subfolder Kits and the pack Basics.
    const std::vector<FileToExport> files = ExportOne({{"Sample1", Ref("Drums/kick.wav")}});
    EXPECT_THAT(files, ::testing::ElementsAre(FileToExport{Kick(), "User/Kits/Basics/kick.wav", mSamples}));
    ExpectReference("Sample1", "User/Kits/Basics/kick.wav");
    // The bundle holds the file's bytes under that path.
    std::vector<PresetData> imported;
    ZipFile zip;
    std::ifstream in(Bundle(), std::ios::binary);
    zip.Read(in);
    // The bundle has a single outer entry, so the sample's path is searched in that entry's bytes
    // and not among the entry names.
    ASSERT_EQ(zip.entries.size(), 1u);
    EXPECT_NE(zip.entries.begin()->second.find("User/Kits/Basics/kick.wav"), std::string::npos);

    // A factory preset files it as a factory sample.
    EXPECT_THAT(ExportOne({{"Sample1", Ref("Drums/kick.wav")}}, true),
                ::testing::ElementsAre(FileToExport{Kick(), "Factory/Kits/Basics/kick.wav", mSamples}));
    ExpectReference("Sample1", "Factory/Kits/Basics/kick.wav");
}

TEST_F(SampleExportTest, AnEmptySubfolderIsLeftOutOfTheBundlePath)
{
    // The empty part must take its slash along: the path is User/Basics/kick.wav, not
    // User//Basics/kick.wav.
    Prepare(TransferElement(""));
    EXPECT_THAT(ExportOne({{"Sample0", Ref("Drums/kick.wav")}}),
                ::testing::ElementsAre(FileToExport{Kick(), "User/Basics/kick.wav", mSamples}));
    ExpectReference("Sample0", "User/Basics/kick.wav");
}

TEST_F(SampleExportTest, ACompletePathTravelsFromWhereItIsWithoutABaseFolder)
{
    Prepare();
    Wav("home/me/snare.wav", "snare");
    const std::string snare = mDir.File("home/me/snare.wav");
    // Node -1 marks the name as a complete path. No folder of an index was used to find the file,
    // hence the empty base folder.
    EXPECT_THAT(ExportOne({{"Sample1", Ref(snare, 0, -1)}}),
                ::testing::ElementsAre(FileToExport{snare, "User/Kits/Basics/snare.wav", ""}));
    ExpectReference("Sample1", "User/Kits/Basics/snare.wav");
}

// The ignore lists as the description gives them: the extension compared as it is written,
// the folders only within relative paths, both lifted for an in-app export.
TEST_F(SampleExportTest, IgnoredExtensionsAndFoldersStayHomeUnlessAllGoesInApp)
{
    Prepare();
    Wav("xdg/Kelvora/Samples/Drums/x.aif", "aif");
    Wav("xdg/Kelvora/Samples/Drums/X.AIF", "AIF");
    Wav("xdg/Kelvora/Samples/x.aif", "root aif");
    Wav("xdg/Kelvora/Samples/Factory/x.wav", "factory");
    Wav("home/me/Factory/y.wav", "y");
    const std::string y = mDir.File("home/me/Factory/y.wav");
    struct SCase
    {
        const char* mName;
        std::string mReference;
        bool mInApp;
        std::vector<FileToExport> mFiles;
    };
    // With .aif and Factory on the ignore lists, x.aif stays but X.AIF goes, as case counts.
    // Factory/x.wav stays, while y.wav goes although a folder of its complete path is called
    // Factory. The in-app case sends the x.aif that the first rule would hold back.
    const SCase cases[] = {
        {"ignored extension", Ref("Drums/x.aif"), false, {}},
        {"extension in other case", Ref("Drums/X.AIF"), false,
         {{mSamples + "/Drums/X.AIF", "User/Kits/Basics/X.AIF", mSamples}}},
        {"in-app export of all", Ref("x.aif"), true, {{mSamples + "/x.aif", "User/Kits/Basics/x.aif", mSamples}}},
        {"ignored folder", Ref("Factory/x.wav"), false, {}},
        {"ignored folder in a complete path", Ref(y, 0, -1), false, {{y, "User/Kits/Basics/y.wav", ""}}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mName);
        EXPECT_EQ(ExportOne({{"Sample1", test.mReference}}, false, test.mInApp), test.mFiles);
        // A file that stays home must leave its reference exactly as it was, or the preset would
        // name a bundle path with nothing behind it. A file that travels has its reference and its
        // destination path agree.
        if (test.mFiles.empty())
            EXPECT_EQ(mExported.mStringValues.at("Sample1"), test.mReference);
        else
            ExpectReference("Sample1", test.mFiles[0].mDestinationPath);
    }
}

// A received preset may name any file of the machine: only sample files of the instrument
// leave with the next bank, a link judged by what it leads to.
TEST_F(SampleExportTest, OnlySampleFilesOfTheInstrumentLeaveTheMachine)
{
    Prepare();
    Place("home/me/notes.txt", "secret");
    const std::string notes = mDir.File("home/me/notes.txt");
    const std::string link = mDir.File("home/me/kick.wav");
    // The link is called kick.wav but leads to notes.txt, and folder.wav is a directory: a
    // sample's extension in the name is not enough. The third path, notes.txt, already fails by
    // its own extension.
    fs::create_symlink(notes, link);
    fs::create_directories(mDir.File("home/me/folder.wav"));
    for (const std::string& path : {notes, link, mDir.File("home/me/folder.wav")})
    {
        SCOPED_TRACE(path);
        EXPECT_TRUE(ExportOne({{"Sample1", Ref(path, 0, -1)}}).empty());
        EXPECT_EQ(mExported.mStringValues.at("Sample1"), Ref(path, 0, -1));
        // The message names the path, so the count of one holds for each of the three although
        // they share one log.
        EXPECT_THAT(Logged("Sample file " + path + " not exported: not a sample file of this instrument."),
                    ::testing::SizeIs(1));
    }
    std::ifstream in(Bundle(), std::ios::binary);
    ZipFile zip;
    zip.Read(in);
    for (const auto& [name, bytes] : zip.entries)
        EXPECT_EQ(bytes.find("secret"), std::string::npos) << name;
}

// The reference names its folder by index and node: a deeper index's node is read through its
// parents, and node 0 of index 0 is this machine's samples folder whatever the preset stored.
TEST_F(SampleExportTest, AReferenceIsReadThroughThePresetsOwnIndexes)
{
    Prepare();
    // Index 1 hangs its node Kits below node 0 of index 0, so 808/kick.wav with index 1 and node 0
    // reads as the samples folder, then Kits, then 808/kick.wav. The second file lies where the
    // name would lead if the index were skipped.
    const std::string deep = Wav("xdg/Kelvora/Samples/Kits/808/kick.wav", "808");
    Wav("xdg/Kelvora/Samples/808/kick.wav", "not this one");
    const std::string index0 = StoredIndexer(0, -1, {{"/another/machine/Samples", -1}});
    const std::string index1 = StoredIndexer(1, 0, {{"Kits", 0}});
    // The base folder is that of the node the reference names, here Kits, and not the samples
    // folder at the root.
    EXPECT_THAT(ExportOne({{"Indexer0", index0}, {"Indexer1", index1}, {"Sample1", Ref("808/kick.wav", 1, 0)}}),
                ::testing::ElementsAre(
                    FileToExport{mSamples + "/Kits/808/kick.wav", "User/Kits/Basics/kick.wav", mSamples + "/Kits"}));
    ExpectReference("Sample1", "User/Kits/Basics/kick.wav");
    // The stored index says /another/machine/Samples for node 0, yet the file is found below
    // mSamples: the stored root gives way to the local one.
    EXPECT_THAT(ExportOne({{"Indexer0", index0}, {"Sample1", Ref("Drums/kick.wav")}}),
                ::testing::ElementsAre(FileToExport{Kick(), "User/Kits/Basics/kick.wav", mSamples}));

    // A node the indexes do not hold exports nothing.
    EXPECT_TRUE(ExportOne({{"Indexer0", index0}, {"Sample1", Ref("808/kick.wav", 1, 3)}}).empty());
    // Index 1 is not stored here and node 3 is in no index, so the reference cannot be resolved
    // and stays as it came.
    EXPECT_EQ(mExported.mStringValues.at("Sample1"), Ref("808/kick.wav", 1, 3));
}

TEST_F(SampleExportTest, TwoFilesOfOneNameGetTwoPathsAndOneFileNamedTwiceOneEntry)
{
    Prepare();
    Wav("xdg/Kelvora/Samples/Toms/kick.wav", "tom");
    // The number goes before the extension. Sample0 comes first and keeps kick.wav; Sample1 finds
    // that path taken by another file and gets kick_1.wav.
    EXPECT_THAT(ExportOne({{"Sample0", Ref("Drums/kick.wav")}, {"Sample1", Ref("Toms/kick.wav")}}),
                ::testing::ElementsAre(FileToExport{Kick(), "User/Kits/Basics/kick.wav", mSamples},
                                       FileToExport{mSamples + "/Toms/kick.wav", "User/Kits/Basics/kick_1.wav",
                                                    mSamples}));
    ExpectReference("Sample0", "User/Kits/Basics/kick.wav");
    ExpectReference("Sample1", "User/Kits/Basics/kick_1.wav");

    // One reference is relative and the other a complete path, but both resolve to the same file.
    // Files are told apart by where they lead, so there is one entry and both references name it.
    EXPECT_THAT(ExportOne({{"Sample0", Ref("Drums/kick.wav")}, {"Sample1", Ref(Kick(), 0, -1)}}),
                ::testing::ElementsAre(FileToExport{Kick(), "User/Kits/Basics/kick.wav", mSamples}));
    ExpectReference("Sample0", "User/Kits/Basics/kick.wav");
    ExpectReference("Sample1", "User/Kits/Basics/kick.wav");
}

TEST_F(SampleExportTest, APresetWithoutSampleValuesLeavesUnchanged)
{
    Prepare();
    // Built with the same arguments as the preset in ExportOne(), so comparing both maps shows any
    // value the export added, dropped or changed.
    const PresetData before = Preset("Kit", {{"Other", "bytes"}});
    EXPECT_TRUE(ExportOne({{"Other", "bytes"}}).empty());
    EXPECT_EQ(mExported.mStringValues, before.mStringValues);
    EXPECT_EQ(mExported.mValues, before.mValues);
}

TEST_F(SampleExportTest, ALiveManagerGivesItsParameterNamesAndCopiesOfItsSettings)
{
    Prepare();
    WrapperLib::SampleExportService service;
    const JuceKelvoraLib::SampleExportInfo info = service.BuildParameterNameList(SlotManager());
    EXPECT_EQ(info.mIndexerParamNames, (std::vector<std::string>{"Indexer0", "Indexer1"}));
    EXPECT_EQ(info.mSampleParamNames, (std::vector<std::string>{"Sample0", "Sample1"}));
    EXPECT_EQ(info.mProcessorPathParamNames, (std::vector<std::string>{"Path0", "Path1"}));
    EXPECT_EQ(info.mIgnoredExportExtensions, std::vector<std::string>{".aif"});
    EXPECT_EQ(info.mIgnoredExportFolders, std::vector<std::string>{"Factory"});
    // One subfolder for each sample parameter, in the same order, so that equal ones are repeated
    // and not merged.
    EXPECT_EQ(info.mExportSubfolders, (std::vector<std::string>{"Kits", "Kits"}));
    EXPECT_EQ(info.mExtensions, (std::vector<std::string>{".wav", ".aif"}));
    EXPECT_EQ(info.mSamplesFolder, SlotManager().GetSamplesFolder());
    EXPECT_TRUE(info.mFullInAppExport);
}

TEST_F(SampleExportTest, TheDescriptionOfAnInstrumentNoSlotHoldsKeepsNames)
{
    WrapperLib::SampleExportService service;
    // Returns the error's text, or an empty string when nothing was thrown. The parser works
    // inside mText and its nodes point into it, so the text has to outlive the document and the
    // old nodes are cleared before the next parse.
    const auto errorOf = [&](const std::string& element) -> std::string {
        mText = element;
        mDocument.clear();
        mDocument.parse<0>(mText.data());
        try
        {
            service.GetAllParametersAndExtensions(*mDocument.first_node(), 0);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return "";
    };
    try
    {
        // A missing element is an error of its own, thrown before any tag is read; without the
        // throw ADD_FAILURE reports the test.
        service.GetAllParametersAndExtensions(nullptr, 0);
        ADD_FAILURE() << "no error";
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "No samplesmanager node.(wrapperlib/src/actions/SampleExportHelper:88)");
    }
    // The first case names parameters the instrument does not have and still passes: names are
    // taken from the XML as written and not looked up. The others fail on an unknown tag, an
    // indexer without param and a sample without processor_param.
    const std::pair<const char*, const char*> cases[] = {
        {"<samplesmanager><sample param=\"Nowhere\" processor_param=\"Gone\"/></samplesmanager>", ""},
        {"<samplesmanager><other/></samplesmanager>",
         "[SAMPLES MANAGER] unknown tag name other(GetAllParametersAndExtensions:80)"},
        {"<samplesmanager><indexer/></samplesmanager>",
         "[SAMPLES MANAGER] missing param id for indexer indexer(GetAllParametersAndExtensions:59)"},
        {"<samplesmanager><sample param=\"Sample0\"/></samplesmanager>",
         "[SAMPLES MANAGER] missing param id for sample and/or processor path sample"
         "(GetAllParametersAndExtensions:75)"},
    };
    for (const auto& [element, error] : cases)
        EXPECT_EQ(errorOf(element), error) << element;

    // The ignored extensions are one attribute split at the semicolon, so .aif;.mp3 gives two
    // entries.
    mText = "<samplesmanager ignore-export-ext=\".aif;.mp3\"><indexer param=\"I\"/>"
            "<sample param=\"Nowhere\" processor_param=\"Gone\" export-subfolder=\"Kits\"/></samplesmanager>";
    mDocument.clear();
    mDocument.parse<0>(mText.data());
    const JuceKelvoraLib::SampleExportInfo info = service.GetAllParametersAndExtensions(*mDocument.first_node(), 0);
    EXPECT_EQ(info.mIndexerParamNames, std::vector<std::string>{"I"});
    EXPECT_EQ(info.mSampleParamNames, std::vector<std::string>{"Nowhere"});
    EXPECT_EQ(info.mProcessorPathParamNames, std::vector<std::string>{"Gone"});
    EXPECT_EQ(info.mIgnoredExportExtensions, (std::vector<std::string>{".aif", ".mp3"}));
    EXPECT_EQ(info.mExportSubfolders, std::vector<std::string>{"Kits"});
    // The element says nothing about sample extensions, and the list then holds .wav alone.
    EXPECT_EQ(info.mExtensions, std::vector<std::string>{".wav"});
    EXPECT_EQ(info.mSamplesFolder, ISamplesManager::FindSamplesFolder(""));
}
} // namespace
} // namespace SamplesTest

/*
 * Checks where PresetSamples takes the description of a preset's samples from: the live manager of
 * the slot that holds the instrument, or else the instrument's "_actions.xml" in the resources
 * folder. FakeSlots supplies the slots, and RecordingService turns the chosen source into a
 * "live:" or "file:" text that travels in mSamplesFolder to the recorded call, so comparing
 * strings shows which route was taken. The fixture points the Resources singleton at a temporary
 * folder before each test, because the files are searched there. Recorded calls pile up within a
 * test until they are cleared.
 */
#include "CoreTestSupport.h"

#include "wrapperlib/src/VST3/Presets/PresetSamples.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleExportService.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "SamplesManagerWithoutSamples.h"

#include "basictools/Exception.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace JuceKelvoraLib;
using namespace WrapperLib;

namespace
{
struct NamedManager : TestStubs::SamplesManagerWithoutSamples
{
    explicit NamedManager(std::string name) : mName(std::move(name)) {}
    std::string GetSampleName(const void*, uint64_t) const override { return {}; }
    std::string mName;
};

// Three slots, with instrument 51 in slot 0 and no managers until a test sets them. at() throws on
// a slot above 2, so a search that runs past the last slot fails the test instead of reading stray
// memory.
struct FakeSlots : IPresetSampleSlots
{
    int32_t GetSlotInstrument(unsigned slot) const override { return instruments.at(slot); }
    const ISamplesManager* GetSlotSamplesManager(unsigned slot) const override
    {
        return managers.at(slot);
    }
    std::array<int32_t, 3> instruments{51, 0, 0};
    std::array<const ISamplesManager*, 3> managers{nullptr, nullptr, nullptr};
};

// Describes a manager or an element by a name that lands in mSamplesFolder, and records
// what the bundle operations were given.
struct RecordingService : ISampleExportService
{
    SampleExportInfo BuildParameterNameList(const ISamplesManager& manager) override
    {
        SampleExportInfo info;
        // The cast is unchecked, so every manager put into FakeSlots must be a NamedManager.
        info.mSamplesFolder = "live:" + static_cast<const NamedManager&>(manager).mName;
        return info;
    }
    SampleExportInfo GetAllParametersAndExtensions(const XmlTools::Node& element,
                                                   int32_t instrument) override
    {
        const XmlTools::Attribute* folder = element.first_attribute("folder");
        // Stands for a description the service cannot use. The exception has to be caught by the
        // code under test, which is expected to log its text and skip the instrument.
        if (folder == nullptr)
            throw Kelvora::CException("No folder attribute", "GetAllParametersAndExtensions", 1);
        SampleExportInfo info;
        // Folder "first" with instrument 20 gives "file:first:20", so a test sees both which
        // element was passed and for which instrument.
        info.mSamplesFolder = "file:" + std::string(folder->value()) + ":" +
                              std::to_string(instrument);
        return info;
    }
    void ExportSamples(PresetData&, std::vector<FileToExport>& files, const SampleExportInfo& info,
                       const std::string& keyPrefix, bool inApp) override
    {
        // The in-app flag shows up as a suffix: manager "main" with an empty prefix gives "export
        // live:main prefix= inapp", and without the flag the text ends after "prefix=".
        calls.push_back("export " + info.mSamplesFolder + " prefix=" + keyPrefix +
                        (inApp ? " inapp" : ""));
        // One file for each recorded call, which lets ExportCalls compare the two counts.
        files.push_back({"source", "dest", ""});
    }
    void ImportSamples(PresetData&, std::vector<FileToImport>&, const SampleExportInfo& info,
                       const std::string& keyPrefix) override
    {
        calls.push_back("import " + info.mSamplesFolder + " prefix=" + keyPrefix);
    }
    std::vector<std::string> calls;
};

class PresetSamplesTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ndescription debug\n");
        // A Resources instance left by an earlier test would keep its old paths. It is dropped
        // first, and the new one is made when XDG_DATA_HOME already points into the temporary
        // folder, since mDataHome is set during the fixture's construction.
        CSingleton<Kelvora::Resources>::DeleteInstance();
        Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
        resources.InitPaths(mDir.File("Vexo V.vst3/Contents/x86_64-linux/Vexo V.so"));
        // Makes the temporary folder the resources folder, where WriteActions puts its files.
        resources.SetResourcesFolder(mDir.Path());
    }
    void TearDown() override
    {
        CSingleton<Kelvora::Resources>::DeleteInstance();
        LogTest::TearDown();
    }

    void WriteActions(int32_t instrument, const std::string& text)
    {
        CoreTest::WriteFile(mDir.File(GetInstrumentFullName(instrument) + "_actions.xml"), text);
    }

    // Returns everything recorded so far, not just this call's share. The file list is new each
    // time while the recorded calls stay, so the size check holds for a later export only if the
    // earlier ones recorded nothing or the calls were cleared in between.
    std::vector<std::string> ExportCalls(int32_t instrument, bool inApp = false)
    {
        PresetData preset;
        preset.mId.mInstrumentIndex = instrument;
        std::vector<FileToExport> files;
        PresetSamples(mSlots, mService).ExportPresetSamples(preset, files, inApp);
        EXPECT_EQ(files.size(), mService.calls.size());
        return mService.calls;
    }

    // The resource search logs its own findings in the same category.
    std::vector<std::string> ParseErrors() const
    {
        // Keeps the lines with the "[XML]" tag, so messages of the resource search do not change
        // the count.
        std::vector<std::string> errors;
        for (const std::string& line : SinkLines())
            if (line.find("[XML]") != std::string::npos)
                errors.push_back(line);
        return errors;
    }

    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("share")};
    FakeSlots mSlots;
    RecordingService mService;
    NamedManager mMain{"main"};
    NamedManager mPart{"part2"};
};
} // namespace

// Slot 0 holds instrument 51 from the start, so the manager is the one thing that changes between
// the two exports.
TEST_F(PresetSamplesTest, OwnInstrumentWithoutAManagerExportsNothing)
{
    EXPECT_TRUE(ExportCalls(51).empty());
    mSlots.managers[0] = &mMain;
    EXPECT_EQ(ExportCalls(51, true), std::vector<std::string>{"export live:main prefix= inapp"});
}

TEST_F(PresetSamplesTest, ALoadedPartUsesItsLiveManagerNotTheFile)
{
    mSlots.instruments = {51, 16, 20};
    mSlots.managers = {&mMain, nullptr, &mPart};
    // A usable file for an instrument that is also loaded: had the file been preferred, the call
    // would read "file:from-file:20".
    WriteActions(20, R"(<rootnode><samplesmanager folder="from-file"/></rootnode>)");
    EXPECT_EQ(ExportCalls(20), std::vector<std::string>{"export live:part2 prefix="});

    SampleExportInfo info;
    // A slot that holds the instrument settles the search even when its manager is null.
    EXPECT_FALSE(PresetSamples(mSlots, mService).GetSampleExportInfo(16, info))
        << "slot 1 holds the instrument but has no manager";
}

TEST_F(PresetSamplesTest, AnInstrumentNotLoadedIsDescribedByItsActionsFile)
{
    // "samplesmanagerX" guards against matching by prefix, and the second "samplesmanager" shows
    // that the first one in the file wins.
    WriteActions(20, R"(<rootnode><samplesmanagerX folder="no"/><other/>)"
                     R"(<samplesmanager folder="first"/><samplesmanager folder="second"/></rootnode>)");
    WriteActions(16, R"(<rootnode><sample folder="x"/></rootnode>)");
    EXPECT_EQ(ExportCalls(20), std::vector<std::string>{"export file:first:20 prefix="});

    // Without this the export of instrument 20 would still be in the list, and the checks for
    // empty results below would fail.
    mService.calls.clear();
    EXPECT_TRUE(ExportCalls(16).empty()) << "no samplesmanager element";
    EXPECT_TRUE(ExportCalls(7).empty()) << "no actions file";
    // A missing element or a missing file is a normal case and leaves no parse error in the log.
    EXPECT_TRUE(ParseErrors().empty());

    PresetData preset;
    preset.mId.mInstrumentIndex = 20;
    std::vector<FileToImport> files;
    PresetSamples(mSlots, mService).ImportPresetSamples(preset, files, true);
    EXPECT_EQ(mService.calls, std::vector<std::string>{"import file:first:20 prefix="});
}

// Two different failures, XML cut off in the middle of an attribute and a service that throws on a
// valid element, must both end in the same form of log line and no export.
TEST_F(PresetSamplesTest, UnreadableDescriptionsAreLoggedAndSkipped)
{
    WriteActions(20, "<rootnode><samplesmanager folder=");
    WriteActions(16, "<rootnode><samplesmanager/></rootnode>");
    EXPECT_TRUE(ExportCalls(20).empty());
    EXPECT_TRUE(ExportCalls(16).empty());

    const std::vector<std::string> lines = ParseErrors();
    // Stops here on a wrong count, as the indexing below needs both lines. They stand in the order
    // of the exports, 20 before 16.
    ASSERT_EQ(lines.size(), 2u);
    const std::string path20 = mDir.File(GetInstrumentFullName(20) + "_actions.xml");
    const std::string path16 = mDir.File(GetInstrumentFullName(16) + "_actions.xml");
    EXPECT_NE(lines[0].find("[XML] Error on parse file " + path20 + " : "), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("[XML] Error on parse file " + path16 + " : No folder attribute"),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[1].find("| error "), std::string::npos);
}

TEST(SampleExportInfo, MovingLeavesTheSourceEmpty)
{
    SampleExportInfo source;
    source.mSampleParamNames = {"Sample 1"};
    source.mSamplesFolder = "/samples";
    source.mExtensions = {".wav"};
    source.mFullInAppExport = true;
    const SampleExportInfo target = std::move(source);
    EXPECT_EQ(target.mSampleParamNames, std::vector<std::string>{"Sample 1"});
    EXPECT_EQ(target.mExtensions, std::vector<std::string>{".wav"});
    EXPECT_TRUE(source.mExtensions.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(target.mFullInAppExport);
    EXPECT_TRUE(source.mSampleParamNames.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(source.mSamplesFolder.empty());
    // A member-wise move would just copy the bool and leave it true in the source, so the type has
    // to reset it itself.
    EXPECT_FALSE(source.mFullInAppExport);
}

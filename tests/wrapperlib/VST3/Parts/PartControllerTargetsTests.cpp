// Which parameter of a part answers the host's controllers: the part's own parameter of the
// controller's name, else the parameter that the part's MIDI controller configuration assigns
// to the controller number the main slot binds to that name.

#include "PartPreloadTestSupport.h"

#include "wrapperlib/src/VST3/Parts/PartControllerTargets.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Resources.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using namespace PartPreloadTest;
namespace fs = std::filesystem;

constexpr uint32_t kPart = 1;

// The part lacks the mod wheel and has a sustain pedal of its own; the main slot has both, so
// that both controllers are transferred to the part.
class PartControllerTargetsTest : public ControllerPreloadTest
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        ControllerPreloadTest::PrepareResources(resources);
        const std::string sustain = "<param name=\"VST3_CtrlSustainOnOff\" transmittedtoprocessor=\"0\" defaultvalnorm=\"0\"/>";
        const std::string main = resources + "/Vexo V.xml";
        CoreTest::WriteFile(main, std::regex_replace(CoreTest::ReadFile(main), std::regex("<vst>"), "<vst>" + sustain));
        const std::string part = resources + "/Test Instrument.xml";
        const std::string text = std::regex_replace(CoreTest::ReadFile(part),
                                                    std::regex("<param name=\"VST3_CtrlModWheel\"[^>]*/>"), "");
        CoreTest::WriteFile(part, std::regex_replace(text, std::regex("<vst>"), "<vst>" + sustain));
    }

    static std::string DataRoot() { return CSingleton<Kelvora::Resources>::Instance()->GetProgramDataRoot(); }
    static std::string InstrumentFolder() { return DataRoot() + "/Kelvora/Test Instrument"; }
    static std::string HostCopyFolder()
    {
        return DataRoot() + "/Kelvora/" + JuceKelvoraLib::GetInstrumentFullName(kMultiHost) +
               "/resources/Test Instrument/resources";
    }

    // A configuration that assigns the controller on the channel index to the part's parameter.
    static void WriteConfig(const std::string& folder, int controller, int channel, int64_t paramId,
                            std::size_t padding = 0)
    {
        fs::create_directories(folder);
        CoreTest::WriteFile(folder + "/plugin.prefmidi.xml",
                            "<?xml version=\"1.0\"?><rootnode><defaultmidiconfig name=\"Part\"/>"
                            "<midiconfig name=\"Part\"><assignment controller=\"" + std::to_string(controller) +
                                "\" channel=\"" + std::to_string(channel) + "\" paramid=\"" + std::to_string(paramId) +
                                "\" min=\"0\" max=\"1\" isrelative=\"0\"/></midiconfig>" + std::string(padding, ' ') +
                                "</rootnode>");
    }

    // The targets in the part of the main slot's parameter of that name.
    std::vector<int32_t> PartTargets(const std::string& name)
    {
        std::vector<int32_t> targets;
        targets.reserve(4);
        mController->GetLinkedParamIds(IdOf(name), targets);
        return targets;
    }

    // Prepares part 1 afresh, as the next multi preset does.
    void LoadPart()
    {
        ASSERT_TRUE(Load(Multi("Empty part", 0, 0)));
        ASSERT_TRUE(Load(Multi("Part", kPartInstrument, 0)));
    }
};

TEST_F(PartControllerTargetsTest, EachControllerReachesThePartsOwnParameterOrTheOneItsConfigurationAssigns)
{
    ASSERT_TRUE(Load(Multi("Part", kPartInstrument, 0)));
    uint32_t ownSustain = 0;
    ASSERT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(kPart, "VST3_CtrlSustainOnOff", ownSustain));
    const int64_t hostCount = mController->GetDescProxy().GetVstParamCount(kPart);
    const int32_t base = static_cast<int32_t>(kPart * WrapperLib::kParamIdsPerSlot);
    const std::vector<int32_t> none;

    struct SCase
    {
        const char* mWhat;
        std::vector<std::pair<std::string, int64_t>> mFiles; // folder, parameter for CC 1
        int mChannel;
        std::size_t mPadding;
        std::vector<int32_t> mModWheel;
    };
    const std::string tmp = InstrumentFolder() + "/tmp";
    const std::string installed = InstrumentFolder() + "/resources";
    const SCase cases[] = {
        {"assigned in the user's copy", {{tmp, 17}}, 0, 0, {base + 17}},
        {"assigned in the installed copy", {{installed, 18}}, 0, 0, {base + 18}},
        {"assigned in the preset host's copy", {{HostCopyFolder(), 19}}, 0, 0, {base + 19}},
        {"the user's copy wins", {{tmp, 17}, {installed, 18}, {HostCopyFolder(), 19}}, 0, 0, {base + 17}},
        {"assigned to no parameter", {{tmp, -1}}, 0, 0, none},
        {"beyond the part's host parameters", {{tmp, hostCount}}, 0, 0, none},
        {"on another channel", {{tmp, 17}}, 1, 0, none},
        {"a file too large to be a configuration", {{tmp, 17}}, 0, 16u * 1024u * 1024u, none},
        {"no configuration", {}, 0, 0, none},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        for (const std::string& folder : {tmp, installed, HostCopyFolder()})
            fs::remove(folder + "/plugin.prefmidi.xml");
        for (const auto& [folder, paramId] : c.mFiles)
            WriteConfig(folder, 1, c.mChannel, paramId, c.mPadding);
        // The part's own pedal is found whatever the files say.
        LoadPart();
        EXPECT_EQ(PartTargets("VST3_CtrlModWheel"), c.mModWheel);
        EXPECT_EQ(PartTargets("VST3_CtrlSustainOnOff"), std::vector<int32_t>{static_cast<int32_t>(ownSustain)});
    }
}

TEST_F(PartControllerTargetsTest, ThePartsOwnParameterWinsOverItsConfiguration)
{
    WriteConfig(InstrumentFolder() + "/tmp", 64, 0, 17);
    ASSERT_TRUE(Load(Multi("Part", kPartInstrument, 0)));
    uint32_t ownSustain = 0;
    ASSERT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(kPart, "VST3_CtrlSustainOnOff", ownSustain));
    EXPECT_EQ(PartTargets("VST3_CtrlSustainOnOff"), std::vector<int32_t>{static_cast<int32_t>(ownSustain)});

    // An emptied part answers no controller.
    ASSERT_TRUE(Load(Multi("Empty part", 0, 0)));
    EXPECT_THAT(PartTargets("VST3_CtrlSustainOnOff"), testing::IsEmpty());
}

// The names come from the catalogue and the files from the shared-data root: no place of a
// part's configuration may lie outside that root.
TEST(PartMidiConfigPathsTest, EveryPlaceLiesUnderTheSharedDataRoot)
{
    CoreTest::TempDir dir;
    const std::string root = dir.File("data");
    fs::create_directories(root + "/Kelvora");
    fs::create_directories(dir.File("elsewhere"));
    fs::create_directory_symlink(dir.File("elsewhere"), root + "/Kelvora/Linked");

    struct SCase
    {
        const char* mInstrument;
        const char* mHost;
        std::vector<std::string> mPaths;
    };
    const SCase cases[] = {
        {"Inst", "Host",
         {root + "/Kelvora/Inst/tmp/plugin.prefmidi.xml", root + "/Kelvora/Inst/resources/plugin.prefmidi.xml",
          root + "/Kelvora/Host/resources/Inst/resources/plugin.prefmidi.xml"}},
        {"..", "Host", {}},
        {"../../elsewhere", "Host", {}},
        {"Inst", "..", {root + "/Kelvora/Inst/tmp/plugin.prefmidi.xml", root + "/Kelvora/Inst/resources/plugin.prefmidi.xml"}},
        {"Linked", "Host", {root + "/Kelvora/Host/resources/Linked/resources/plugin.prefmidi.xml"}},
        {"", "Host", {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mInstrument) + " in " + c.mHost);
        EXPECT_EQ(WrapperLib::PartMidiConfigPaths(root, c.mInstrument, c.mHost), c.mPaths);
    }
    EXPECT_THAT(WrapperLib::PartMidiConfigPaths("", "Inst", "Host"), testing::IsEmpty());
}
} // namespace
#endif

// The controller's lookups through the reserved-id tables, the host-parameter reads and the
// parameter-name dump, on a slot built from a small description.
#include "ControllerParametersTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Builds slot 0 from a small description and checks how the controller finds parameters by
// reserved index and slot, by id for the host, and as a text dump of names. The description
// supplies one case of each kind: a plain host parameter, one with a list of items, an internal
// data block and the internal MultiCore. Slots 1 and up stay without an instrument, so the same
// lookups can be shown to fail there.
LoaderTest::SDescription LookupsDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\"/>"
                       "<param name=\"Wave\" default_item=\"0\"><item text=\"Saw\"/><item text=\"Square\"/>"
                       "<item text=\"Sine\"/></param>";
    description.mInternal = "<param name=\"Blob\" datasize=\"6\" datainittype=\"byte\" datainitval=\"1\" "
                            "transmittedtoprocessor=\"0\"/>"
                            "<param name=\"MultiCore\" defaultvalnorm=\"0\"/>";
    return description;
}

class ControllerLookupsTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // Numbers the description files, so no two tests of this fixture build from the same file
        // name.
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Build(LookupsDescription(), "lookups-" + std::to_string(++count) + ".xml"));
    }
};

TEST_F(ControllerLookupsTest, ReservedTablesAnswerByIndexAndSlot)
{
    // The first argument is the position in the reserved table and the second the slot; neither is
    // a parameter id.
    EXPECT_EQ(mController->GetReservedInternalParam(2, 0)->GetName(), "MIDI Assign");
    EXPECT_TRUE(mController->HasReservedInternalParam(2, 0));
    // "Oct Plus" is one of the host parameters every instrument gets.
    EXPECT_EQ(mController->GetReservedVstParam(17, 0)->GetId(), IdOf("Oct Plus"));
    EXPECT_TRUE(mController->HasReservedVstParam(17, 0));
    // A fatal check, because this lookup reports failure with a null pointer and the next line
    // dereferences the result.
    ASSERT_NE(mController->GetMandatoryParam(21, 0), nullptr);
    EXPECT_EQ(mController->GetMandatoryParam(21, 0)->GetName(), "MultiCore");

    // Out of range, or a slot without the parameter: the "Has" twins and the mandatory
    // lookup say no, the others throw with the entry's name.
    struct SCase
    {
        int32_t mIndex;
        int32_t mSlot;
    };
    // 17 in slot 1 is a known entry that the empty slot does not have, 20 lies past the named
    // entries, and -1 must be refused before it is used as an index.
    for (const SCase& each : {SCase{17, 1}, SCase{19, 3}, SCase{20, 0}, SCase{-1, 0}})
        EXPECT_FALSE(mController->HasReservedVstParam(each.mIndex, each.mSlot)) << each.mIndex << "/" << each.mSlot;
    for (const SCase& each : {SCase{2, 1}, SCase{2, 3}, SCase{16, 0}, SCase{-1, 0}})
        EXPECT_FALSE(mController->HasReservedInternalParam(each.mIndex, each.mSlot))
            << each.mIndex << "/" << each.mSlot;
    for (const SCase& each : {SCase{6, 0}, SCase{46, 0}, SCase{21, 3}, SCase{21, 1}})
        EXPECT_EQ(mController->GetMandatoryParam(each.mIndex, each.mSlot), nullptr)
            << each.mIndex << "/" << each.mSlot;
    // A known index puts the entry's name in the message, even for a slot that lacks the
    // parameter; index 20 has no name, so the number itself is printed instead.
    EXPECT_EQ(OutOfRangeText([this] { mController->GetReservedVstParam(17, 1); }),
              "ParamInterface for reserved vst Oct Plus not found");
    EXPECT_EQ(OutOfRangeText([this] { mController->GetReservedVstParam(15, 2); }),
              "ParamInterface for reserved vst Next Preset not found");
    EXPECT_EQ(OutOfRangeText([this] { mController->GetReservedVstParam(20, 0); }),
              "ParamInterface for reserved vst 20 not found");
}

TEST_F(ControllerLookupsTest, HostReadsRefuseInternalIds)
{
    const uint32_t blob = IdOf("Blob");
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(IdOf("Cutoff")), 0.25);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(blob), 0.0);
    EXPECT_THAT(Logged("This id is Not a vst ParamId"), ::testing::SizeIs(1));
    // An id that does not exist also reads as 0, but without the log line: the count further down
    // is 2, one for each of the two calls with the internal id.
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(59999), 0.0);

    uint8_t flags = 0;
    int32_t items = -1;
    std::string name;
    ASSERT_TRUE(mController->GetVstParamInfo(IdOf("Wave"), flags, items, name));
    // The three items are Saw, Square and Sine. The plain parameter below must then write 0 over
    // this 3, so the count is set even when there are no items.
    EXPECT_EQ(items, 3);
    EXPECT_EQ(name, "Wave");
    EXPECT_EQ(flags, static_cast<uint8_t>(mController->GetParamDescriptor(IdOf("Wave")).mVstFlags));
    ASSERT_TRUE(mController->GetVstParamInfo(IdOf("Cutoff"), flags, items, name));
    EXPECT_EQ(items, 0);
    EXPECT_EQ(name, "Cutoff");

    // A marker value: both refused lookups below must leave the caller's name as it was.
    name = "kept";
    EXPECT_FALSE(mController->GetVstParamInfo(blob, flags, items, name));
    EXPECT_THAT(Logged("This id is Not a vst ParamId"), ::testing::SizeIs(2));
    EXPECT_FALSE(mController->GetVstParamInfo(59999, flags, items, name));
    EXPECT_EQ(name, "kept");
}

TEST_F(ControllerLookupsTest, NameDumpListsHostThenInternalParametersOnTheDesktop)
{
    namespace fs = std::filesystem;
    // HOME has to point into the test's folder before the dump runs, since the file is written to
    // the Desktop under it; otherwise it would land on the user's own desktop.
    const CoreTest::ScopedEnv home{"HOME", mDir.File("home")};
    fs::create_directories(mDir.File("home/Desktop"));

    ASSERT_TRUE(mController->DumpParamNames(0));
    const std::string instrument = JuceKelvoraLib::GetInstrumentName(mController->GetSlots()[0].mInstrumentIndex);
    std::ifstream file(mDir.File("home/Desktop/" + instrument + "_ParamNames.txt"));
    // Stops here when the file is missing, as the checks below would only report an empty list.
    ASSERT_TRUE(file.is_open());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    EXPECT_THAT(lines, ::testing::Contains("[VST] Cutoff"));
    EXPECT_THAT(lines, ::testing::Contains("[Internal] Blob"));
    EXPECT_THAT(lines, ::testing::Contains("[Internal] MIDI Assign"));
    // Host parameters first, in their list order.
    const auto firstInternal = std::find_if(lines.begin(), lines.end(),
                                            [](const std::string& line) { return line.rfind("[Internal] ", 0) == 0; });
    // The list is cut at the first internal line; only host lines before it and only internal
    // lines after it mean that the two groups never mix. The Contains checks above make sure
    // neither group is empty.
    EXPECT_TRUE(std::all_of(lines.begin(), firstInternal,
                            [](const std::string& line) { return line.rfind("[VST] ", 0) == 0; }));
    EXPECT_TRUE(std::all_of(firstInternal, lines.end(),
                            [](const std::string& line) { return line.rfind("[Internal] ", 0) == 0; }));
    // Cutoff stands before Wave in the description, and the dump must keep that order.
    EXPECT_LT(std::find(lines.begin(), lines.end(), "[VST] Cutoff"),
              std::find(lines.begin(), lines.end(), "[VST] Wave"));

    // A slot without instrument has no name: the file is named by the suffix alone.
    EXPECT_TRUE(mController->DumpParamNames(1));
    EXPECT_TRUE(fs::exists(mDir.File("home/Desktop/_ParamNames.txt")));
    // Slot 1 exists but is empty and still gets a file, whereas slot 3 is refused.
    EXPECT_FALSE(mController->DumpParamNames(3));
}
} // namespace

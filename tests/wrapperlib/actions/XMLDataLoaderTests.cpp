/*
 * Moves a discrete parameter through a controller and checks the six-byte block that the loader
 * then stores in a second parameter. The fixture writes one XML file for each of the four source
 * values and declares both parameters; a test makes the loader afterwards, because its description
 * refers to them by name. Results are read back from the destination parameter, the controller's
 * event list and the log. A load that fails has to leave the block as it was.
 */
#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/XMLDataLoader.h"

#include <gmock/gmock.h>

#include <filesystem>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace ActionTest
{
namespace
{
class XMLDataLoaderTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        mAlgo = mController->AddList("Algo", {"a1", "a2", "a3", "a4"}, 0.0f);
        WrapperLib::ParamDescriptor routing = DescTest::Named("Routing");
        // Six zero bytes give the destination its full size before anything is loaded, so Block()
        // has six bytes to compare from the start.
        const std::vector<uint8_t> zeros(6, 0);
        routing.mDefaultValue = ParamValue(zeros.data(), zeros.size());
        mRouting = mController->AddParam(routing);
        // File n routes source n to destination 0: bit n - 1 of the first byte.
        for (int n = 1; n <= 4; ++n)
            WriteAlgo("algo" + std::to_string(n) + ".xml",
                      "<dest id=\"0\"><src id=\"" + std::to_string(n) + "\"/></dest>");
    }

    // Wraps the body in the rootnode element the loader expects. A test that needs another root
    // writes the file directly instead.
    void WriteAlgo(const std::string& name, const std::string& body)
    {
        CoreTest::WriteFile(mDir.File(name), "<rootnode>" + body + "</rootnode>");
    }

    // The loader goes into mKept so that it outlives this call and still reacts when a test moves
    // the source parameter.
    void MakeLoader(const std::string& fourth = "algo4.xml")
    {
        mKept.push_back(Make(&WrapperLib::XMLDataLoader::Create,
                             "<xml_data_loader src=\"Algo\" dest=\"Routing\"><child path=\"algo1.xml\"/>"
                             "<child path=\"algo2.xml\"/><child path=\"algo3.xml\"/><child path=\"" +
                                 fourth + "\"/></xml_data_loader>"));
    }

    // Returns a copy of the bytes, so a block taken before a change can still be compared after
    // it.
    std::vector<uint8_t> Block()
    {
        const void* data = nullptr;
        uint64_t size = 0;
        mController->Param(mRouting).GetValue().GetDataPointer(data, size);
        const auto* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    std::vector<std::string> Errors(const std::string& category)
    {
        std::vector<std::string> lines;
        for (const DescTest::SLogLine& line : Logged())
            if (line.mCategory == category && line.mLevel == "error")
                lines.push_back(line.mMessage);
        return lines;
    }

    // Expected block when nothing beyond the first byte is routed.
    static std::vector<uint8_t> FirstByte(uint8_t value) { return {value, 0, 0, 0, 0, 0}; }

    uint32_t mAlgo = 0;
    uint32_t mRouting = 0;
};

TEST_F(XMLDataLoaderTest, SourceValuePicksTheFileOfItsItem)
{
    MakeLoader();
    struct SCase
    {
        float mValue;
        uint8_t mFirstByte;
    };
    // The value times the four items, cut to a whole number, is the zero-based file index. 1.0
    // gives 4, one past the end, and has to pick the last file. The third file routes source 3,
    // which is bit 2, hence 0x04. With 0.0 last, that step is a real change from 0.99.
    const SCase cases[] = {
        {1.0f, 0x08},  // fourth file
        {0.5f, 0x04},  // 0.5 * 4 = 2: third file
        {0.99f, 0x08}, // 3.96: fourth file
        {0.0f, 0x01},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mValue);
        mController->SetParamValue(WrapperLib::kFirstControllerSource, mAlgo, entry.mValue);
        EXPECT_EQ(Block(), FirstByte(entry.mFirstByte));
    }
}

TEST_F(XMLDataLoaderTest, RoutesBecomeBitsOfTheSixByteBlock)
{
    // Six bits belong to each destination. Sources 1 and 6 of destination 0 set bits 0 and 5
    // (0x21), and source 1 of destination 1 sets bit 6 (0x40), together 0x61. The ids " 1" and
    // "+1x" both have to read as 1, and the unknown elements are passed over.
    WriteAlgo("algo4.xml", "<dest id=\"0\"><src id=\"1\"/><src id=\"6\"/><other/></dest>"
                           "<dest id=\" 1\"><src id=\"+1x\"/></dest><ignored/>");
    MakeLoader();
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mAlgo, 1.0f);
    EXPECT_EQ(Block(), FirstByte(0x61));
    auto* loader = dynamic_cast<WrapperLib::XMLDataLoader*>(mKept.back().get());
    EXPECT_EQ(loader->GetDataBlock(), FirstByte(0x61));
}

TEST_F(XMLDataLoaderTest, RepeatedValueLoadsOnce)
{
    MakeLoader();
    // Drops the events gathered so far, so the count below covers just the two calls that follow.
    mController->TakeEvents();
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mAlgo, 0.5f);
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mAlgo, 0.5f);
    const std::vector<std::string> events = mController->TakeEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "set 2 " + std::to_string(mRouting) + " data:6"), 1);
}

TEST_F(XMLDataLoaderTest, FailuresAtRunTimeAreLoggedAndLeaveTheDestination)
{
    MakeLoader();
    const std::string path = mDir.File("algo4.xml");
    const std::string prefix = "XMLDataLoader:";
    struct SCase
    {
        std::string mFile; // the fourth file's text; empty: the file is deleted
        std::string mCategory;
        std::string mMessage;
    };
    // With six bits per destination, the 48 bits of the block hold ids 0 to 7, so 8 is refused
    // just like the non-numeric x. The empty entry stays last because it deletes the file.
    const SCase cases[] = {
        {"<rootnode><dest id=\"x\"><src id=\"1\"/></dest></rootnode>", "description",
         "101 [ ParamChangedNotification ] [XML] Error on parse XML data file " + path + " : "},
        {"<other/>", "midi", "67 [ ParamChangedNotification ]  Error on opening XML file : algorithm = " + path},
        {"<rootnode><dest id=\"8\"><src id=\"1\"/></dest></rootnode>", "description",
         "101 [ ParamChangedNotification ] [XML] Error on parse XML data file " + path + " : "},
        {"", "description", "57 [ ParamChangedNotification ] [XML] Error on parse algorithm file " + path},
    };
    float other = 0.0f;
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mFile);
        // Alternates between 0.3 (0.3 * 4 = 1.2, second file) and 0.0 (first file). The source
        // thereby leaves 1.0 in every round, and setting it to 1.0 again is a change that triggers
        // a load.
        other = other == 0.0f ? 0.3f : 0.0f;
        mController->SetParamValue(WrapperLib::kFirstControllerSource, mAlgo, other); // a good file first
        const std::vector<uint8_t> before = Block();
        if (entry.mFile.empty())
            std::filesystem::remove(path);
        else
            CoreTest::WriteFile(path, entry.mFile);
        // The loader already exists when the file is replaced, so this passes only if the file is
        // read at the time of the change.
        mController->SetParamValue(WrapperLib::kFirstControllerSource, mAlgo, 1.0f);
        EXPECT_EQ(Block(), before);
        EXPECT_THAT(Errors(entry.mCategory), Contains(StartsWith(prefix + entry.mMessage)));
    }
}

TEST_F(XMLDataLoaderTest, MissingIdEndsTheLoadSilently)
{
    WriteAlgo("algo4.xml", "<dest id=\"0\"><src/></dest>");
    MakeLoader();
    mController->TakeEvents();
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mAlgo, 1.0f);
    // The single event is the source's own change; storing a block in the destination would add a
    // second one.
    EXPECT_EQ(mController->TakeEvents().size(), 1u);
    EXPECT_TRUE(Errors("description").empty());
}

TEST_F(XMLDataLoaderTest, DescriptionErrors)
{
    struct SCase
    {
        std::string mXml;
        std::string mMessage;
    };
    // These mistakes surface while the loader is being created, before any value changes. A child
    // whose file is missing is not counted, which is why four children are reported as 3 against
    // the 4 values of the source.
    const SCase cases[] = {
        {"<xml_data_loader src=\"Routing\" dest=\"Routing\"/>", "[XMLDataLoader] SrcParam must be discrete: Routing"},
        {"<xml_data_loader src=\"Algo\" dest=\"Routing\"><item/></xml_data_loader>",
         "[XMLDataLoader] Unknown node item"},
        {"<xml_data_loader src=\"Algo\" dest=\"Routing\"><child/></xml_data_loader>",
         "[XMLDataLoader] child: Attribute (path) required not defined"},
        {"<xml_data_loader src=\"Algo\" dest=\"Routing\"><child path=\"algo1.xml\"/><child path=\"algo2.xml\"/>"
         "<child path=\"algo3.xml\"/><child path=\"missing.xml\"/></xml_data_loader>",
         "[XMLDataLoader] Number of child:  3 != Numbers of param values: 4"},
        {"<xml_data_loader dest=\"Routing\"/>", "[XMLDataLoader]: Attribute (src) required not defined"},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mXml);
        EXPECT_THAT(CreateError(&WrapperLib::XMLDataLoader::Create, entry.mXml), StartsWith(entry.mMessage));
    }
}
} // namespace
} // namespace ActionTest

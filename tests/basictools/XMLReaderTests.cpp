#include "basictools/XMLReader.h"

#include "CoreTestSupport.h"
#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using CoreTest::WriteFile;

class XMLReaderTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\n");
    }
};

TEST_F(XMLReaderTest, ReadsTheRootnodeElement)
{
    const std::string path = mDir.File("items.xml");
    WriteFile(path, "<rootnode>\n\t<item path=\"a\"/>\n\t<item path=\"b\"/>\n</rootnode>\n");
    Kelvora::XMLReader reader(path);
    ASSERT_TRUE(reader.IsLoaded());
    ASSERT_NE(reader.GetRootNode(), nullptr);
    EXPECT_EQ(std::string(reader.GetRootNode()->name()), "rootnode");
    EXPECT_EQ(std::string(reader.GetRootNode()->last_node("item")->first_attribute("path")->value()), "b");
    EXPECT_TRUE(SinkLines().empty());
}

TEST_F(XMLReaderTest, UnreadableFilesLeaveItNotLoadedWithOneGuiError)
{
    WriteFile(mDir.File("empty.xml"), "");
    WriteFile(mDir.File("other.xml"), "<root/>");
    struct Case
    {
        std::string name;
        std::string message;
    };
    const std::vector<Case> cases{{"none.xml", " File not found : "},
                                  {"empty.xml", " Error on opening XML file : "},
                                  {"other.xml", " Error on opening XML file : "}};
    const std::string columns = " | gui" + std::string(12, ' ') + " | error  | XMLReader.cpp:";
    size_t seen = 0;
    for (const Case& c : cases)
    {
        const std::string path = mDir.File(c.name);
        Kelvora::XMLReader reader(path);
        EXPECT_FALSE(reader.IsLoaded()) << c.name;
        EXPECT_EQ(reader.GetRootNode(), nullptr) << c.name;

        const auto lines = SinkLines();
        ASSERT_EQ(lines.size(), seen + 1) << c.name;
        const std::string& line = lines[seen++];
        EXPECT_NE(line.find(columns), std::string::npos) << line;
        const std::string ending = " [ XMLReader ] " + c.message + path + "\n";
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), ending.size())), ending);
    }
}

TEST_F(XMLReaderTest, MalformedFileThrowsTheParseError)
{
    const std::string path = mDir.File("bad.xml");
    WriteFile(path, "<rootnode><a b=\"1></rootnode>");
    try
    {
        Kelvora::XMLReader reader(path);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("Failed to parse file: " + path, 0), 0u);
    }
}
} // namespace

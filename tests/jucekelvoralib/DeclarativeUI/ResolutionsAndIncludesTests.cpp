#include "DeclarativeUITestSupport.h"

#include <filesystem>

using UITest::FixturesFolder;
using UITest::MessageOf;
using UITest::ThrownText;
using UITest::Xml;
using JuceKelvoraLib::DeclarativeUI::SResolution;
using JuceKelvoraLib::DeclarativeUI::UIBuilder;

namespace
{
std::vector<std::string> Describe(const std::vector<SResolution>& resolutions)
{
    std::vector<std::string> lines;
    for (const SResolution& each : resolutions)
        lines.push_back(each.mName + " " + each.mPath + " " + std::to_string(each.mWidth) + "x" +
                        std::to_string(each.mHeight));
    return lines;
}

using Lines = std::vector<std::string>;

class IncludesTest : public UITest::BuilderTest
{
protected:
    std::string Error(const std::function<void()>& call) { return MessageOf(ThrownText<CException>(call)); }
};
} // namespace

TEST_F(IncludesTest, ResolutionsAreReadInFileOrder)
{
    Shared().mConstants["W"] = 1000.0;
    const Xml xml(R"(<resolutions>
        <resolution name="70%" w="W*0.7" h="350.9"/>
        <any name="100%" path="full" w="W" h="-0.5"/>
      </resolutions>)");
    mBuilder.BuildResolutionsNode(xml.Root());
    mBuilder.BuildResolutionsNode(nullptr);
    EXPECT_EQ(Describe(mBuilder.GetResolutions()), (Lines{"70% 70% 700x350", "100% full 1000x0"}));
}

TEST_F(IncludesTest, ResolutionFailuresNameTheirCause)
{
    struct SCase
    {
        const char* mResolution;
        std::string mMessage;
    };
    const SCase cases[] = {
        {R"(<r w="1" h="1"/>)", "Attribute (name) required not defined"},
        {R"(<r name="abc%" w="1" h="1"/>)", "Resolution abc% Invalid name, should be of type 90% "},
        {R"(<r name="0%" w="1" h="1"/>)", "Resolution 0% Invalid name, should be of type 90% "},
        {R"(<r name="%" w="1" h="1"/>)", "Resolution % Invalid name, should be of type 90% "},
        {R"(<r name="99999999999%" w="1" h="1"/>)", "Resolution 99999999999% Invalid name, should be of type 90% "},
        {R"(<r name="90%" h="1"/>)", "Resolution 90%: Attribute (w) required not defined"},
        {R"(<r name="90%" w="1" h="30000*1000000"/>)", "Resolution 90%: attribute h too big: 30000000000.000000 (max 2147483647)"},
    };
    for (const SCase& each : cases)
    {
        UITest::TestBuilder builder(&mPresets);
        const Xml xml(std::string("<resolutions>") + each.mResolution + "</resolutions>");
        EXPECT_EQ(Error([&] { builder.BuildResolutionsNode(xml.Root()); }), each.mMessage) << each.mResolution;
        EXPECT_TRUE(builder.GetResolutions().empty());
    }
}

TEST_F(IncludesTest, AnIncludeInTheResolutionsEndsTheNode)
{
    const Xml xml(R"(<resolutions>
        <resolution name="90%" w="9" h="9"/>
        <xmlfile filename="constants-and-resolutions.xml"/>
        <resolution name="200%" w="2" h="2"/>
      </resolutions>)");
    mBuilder.BuildResolutionsNode(xml.Root());
    EXPECT_EQ(Describe(mBuilder.GetResolutions()), (Lines{"90% 90% 9x9", "100% big 1000x500"}));
    EXPECT_EQ(Shared().mConstants.at("INC_W"), 1000.0) << "the included constants come first";
    EXPECT_EQ(Shared().mStringConstants.at("INC_LABEL"), "included");
    EXPECT_TRUE(Logged("Read xmlfilecomponent " + FixturesFolder() + "constants-and-resolutions.xml"));
}

TEST_F(IncludesTest, IncludedConstantsFilesAddOnlyWhatTheyHold)
{
    const size_t before = Shared().mConstants.size();
    const Xml xml(R"(<constants><xmlfile filename="only-resolutions.xml"/><double name="AFTER" value="1"/></constants>)");
    EXPECT_TRUE(mBuilder.BuildConstantsAndMacrosNode(xml.Root(), false));
    EXPECT_EQ(Shared().mConstants.size(), before + 1) << "only AFTER";
    EXPECT_EQ(Describe(mBuilder.GetResolutions()), (Lines{"50% 50% 500x250"}));
}

TEST_F(IncludesTest, AnIncludedNodeStoppedByAnUnknownElementMakesTheAnswerFalse)
{
    const Xml xml(R"(<constants><xmlfile filename="unknown-constant.xml"/><double name="AFTER" value="1"/></constants>)");
    EXPECT_FALSE(mBuilder.BuildConstantsAndMacrosNode(xml.Root(), true));
    EXPECT_EQ(Shared().mConstants.count("INC_FIRST"), 1u);
    EXPECT_EQ(Shared().mConstants.count("INC_SECOND"), 0u);
    EXPECT_EQ(Shared().mConstants.count("AFTER"), 1u) << "the including node reads on";
    EXPECT_TRUE(Logged("[XML] Constants Node not existing integer title = INC_SECOND"));
}

TEST_F(IncludesTest, MissingAndMalformedIncludes)
{
    const Xml missing(R"(<xmlfile filename="missing.xml"/>)");
    EXPECT_TRUE(UIBuilder::ReadConstantsAndResolutionsFile(mBuilder, missing.Root()));
    const std::vector<std::string> lines = SinkLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](std::string line) {
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        const std::string tail = "| Read xmlfilecomponent ";
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    })) << "an info line with an empty path";

    const Xml noRoot(R"(<xmlfile filename="no-rootnode.xml"/>)");
    EXPECT_EQ(Error([&] { UIBuilder::ReadConstantsAndResolutionsFile(mBuilder, noRoot.Root()); }),
              "Node (rootnode in file " + FixturesFolder() + "no-rootnode.xml) required not defined ");
    const Xml noRootStyles(R"(<predef-xml-file filename="no-rootnode.xml"/>)");
    EXPECT_EQ(Error([&] { UIBuilder::ReadPredefinedStylesFile(mBuilder, noRootStyles.Root()); }),
              "Node (rootnode in file " + FixturesFolder() + "no-rootnode.xml) required not defined ");

    const Xml noName(R"(<xmlfile file="x.xml"/>)");
    EXPECT_EQ(Error([&] { UIBuilder::ReadConstantsAndResolutionsFile(mBuilder, noName.Root()); }),
              "Attribute (filename) required not defined");
}

TEST_F(IncludesTest, IncludeNamesStayInsideTheResourceFolders)
{
    // A resources folder inside a temporary folder that also holds a layout beside it.
    const std::string resources = mDir.File("resources") + "/";
    std::filesystem::create_directories(resources);
    CoreTest::WriteFile(mDir.File("outside.xml"),
                        "<rootnode><constants><double name=\"OUTSIDE\" value=\"1\"/></constants></rootnode>");
    CoreTest::WriteFile(resources + "inside.xml",
                        "<rootnode><constants><double name=\"INSIDE\" value=\"1\"/></constants></rootnode>");
    Resources::Instance()->SetResourcesFolder(resources);
    mBuilder.SetResourcesPath(resources);

    for (const std::string& name : {mDir.File("outside.xml"), std::string("../outside.xml"),
                                    std::string("sub/../../outside.xml"), std::string("~/outside.xml")})
    {
        const Xml xml("<xmlfile filename=\"" + name + "\"/>");
        EXPECT_TRUE(UIBuilder::ReadConstantsAndResolutionsFile(mBuilder, xml.Root())) << name;
        EXPECT_EQ(Shared().mConstants.count("OUTSIDE"), 0u) << name;
    }
    EXPECT_EQ(mBuilder.FindIncludedFile("../outside.xml"), "");
    const Xml inside(R"(<xmlfile filename="inside.xml"/>)");
    EXPECT_TRUE(UIBuilder::ReadConstantsAndResolutionsFile(mBuilder, inside.Root()));
    EXPECT_EQ(Shared().mConstants.count("INSIDE"), 1u);
}

TEST_F(IncludesTest, StylesOfAnIncludedFileStayValidUntilTheEndOfTheBuild)
{
    const Xml xml(R"(<predefined-styles>
        <predef-xml-file filename="styles.xml"/>
        <predef-xml-file filename="missing.xml"/>
        <predefined-style title="Local:FileKnob" h="5"/>
      </predefined-styles>)");
    mBuilder.BuildPredefinedStylesNode(xml.Root());
    // More documents of the same build do not move the earlier ones.
    const Xml again(R"(<predefined-styles><predef-xml-file filename="only-resolutions.xml"/></predefined-styles>)");
    for (int i = 0; i < 20; ++i)
        mBuilder.BuildPredefinedStylesNode(again.Root());

    const XmlTools::Node* fileKnob = Shared().mPredefinedStyles.at("FileKnob");
    const XmlTools::Node* local = Shared().mPredefinedStyles.at("Local");
    namespace Utils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;
    EXPECT_EQ(Utils::GetStringAttribute("image", fileKnob, nullptr, {}, ""), "file.png");
    EXPECT_EQ(Utils::GetStringAttribute("w", fileKnob, nullptr, {}, ""), "45");
    EXPECT_EQ(Utils::GetStringAttribute("w", local, nullptr, {}, ""), "45");
    EXPECT_EQ(Utils::GetStringAttribute("h", local, nullptr, {}, ""), "5");
    EXPECT_EQ(Utils::GetStringAttribute("w", Shared().mPredefinedStyles.at("FileBase"), nullptr, {}, ""), "30");
    EXPECT_GT(mBuilder.DocumentCount(), 20u);
    mBuilder.ReleaseBuildDocuments();
    EXPECT_EQ(mBuilder.DocumentCount(), 0u);
}

// Layout files that include one another: a file included inside itself, through any of the
// include elements, or a chain deeper than the limit, fails the build with its reason instead
// of recursing until the stack runs out; the same file included twice, and deep but bounded
// chains, still build.

#include "LayoutTestSupport.h"

#include <gmock/gmock.h>

#include <cctype>

#include <string>
#include <utility>
#include <vector>

using namespace LayoutSupport;
using ::testing::HasSubstr;

namespace
{
using JuceKelvoraLib::DeclarativeUI::LayoutIncludeChain;

const std::string kLayoutArea = R"(<components x="0" y="0" w="PW" h="PH">)";

struct SIncludeLoop
{
    const char* mName;
    std::string mMain;
    // Further files: name and text.
    std::vector<std::pair<std::string, std::string>> mFiles;
    const char* mRefused;
};

void PrintTo(const SIncludeLoop& loop, std::ostream* out) { *out << loop.mName; }

class LayoutIncludeLoopTest : public LayoutTestBase, public ::testing::WithParamInterface<SIncludeLoop>
{
};

// A file whose components list includes the next file of the chain, the last one none.
std::string ChainFile(int level, int last)
{
    std::string text = R"(<rootnode><components x="0" y="0" w="10" h="10">)";
    if (level < last)
        text += "<xmlfile_component title=\"Level " + std::to_string(level + 1) + "\" filename=\"level" +
                std::to_string(level + 1) + ".xml\"/>";
    return text + "</components></rootnode>";
}

class LayoutIncludeChainTest : public LayoutTestBase
{
protected:
    // The main layout includes level1.xml, which includes level2.xml, ... up to levelN.xml.
    bool BuildChain(int files)
    {
        for (int level = 1; level <= files; ++level)
            WriteLayout("level" + std::to_string(level) + ".xml", ChainFile(level, files));
        return Build(kLayoutArea + R"(<xmlfile_component title="Level 1" filename="level1.xml"/></components>)");
    }
};
} // namespace

TEST_P(LayoutIncludeLoopTest, FailsTheBuildWithItsReason)
{
    for (const auto& [name, text] : GetParam().mFiles)
        WriteLayout(name, text);
    EXPECT_FALSE(Build(GetParam().mMain));
    EXPECT_THAT(mLayout->GetLastError(), HasSubstr(GetParam().mRefused));
    EXPECT_THAT(mLayout->GetLastError(), HasSubstr("is included inside itself"));
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LayoutIncludeLoopTest,
    ::testing::Values(
        // The fuzzer's input, reduced: a constants file that includes itself.
        SIncludeLoop{"constants file including itself",
                     R"(<constants><xmlfile filename="included.xml"/></constants>)" + kLayoutArea + "</components>",
                     {{"included.xml", R"(<rootnode><constants><xmlfile filename="included.xml"/></constants></rootnode>)"}},
                     "included.xml"},
        SIncludeLoop{"resolutions through a second file, spelt another way",
                     R"(<resolutions><xmlfile filename="a.xml"/></resolutions>)" + kLayoutArea + "</components>",
                     {{"a.xml", R"(<rootnode><resolutions><xmlfile filename="./b.xml"/></resolutions></rootnode>)"},
                      {"b.xml", R"(<rootnode><constants><xmlfile filename="a.xml"/></constants></rootnode>)"}},
                     "a.xml"},
        SIncludeLoop{"styles file including itself",
                     R"(<sharedcomponents><predef-xml-file filename="styles.xml"/></sharedcomponents>)" + kLayoutArea +
                         "</components>",
                     {{"styles.xml", R"(<rootnode><predefined-styles><predef-xml-file filename="styles.xml"/>)"
                                     "</predefined-styles></rootnode>"}},
                     "styles.xml"},
        SIncludeLoop{"component file including the main layout",
                     kLayoutArea + R"(<xmlfile_component title="Panel" filename="panel.xml"/></components>)",
                     {{"panel.xml", R"(<rootnode><components x="0" y="0" w="10" h="10">)"
                                    R"(<xmlfile_component title="Again" filename="main_gui.xml"/></components></rootnode>)"}},
                     "main_gui.xml"}),
    [](const ::testing::TestParamInfo<SIncludeLoop>& info) {
        std::string name = info.param.mName;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(LayoutIncludeChainTest, AChainAsDeepAsTheLimitBuildsAndOneFileMoreFails)
{
    // The main layout counts as the first file of the chain.
    const int included = static_cast<int>(LayoutIncludeChain::kMaxDepth) - 1;
    ASSERT_TRUE(BuildChain(included)) << mLayout->GetLastError();
    EXPECT_NE(Find("Level " + std::to_string(included)), nullptr);

    mLayout.reset();
    mRoot = std::make_unique<SmartComponent>("root");
    mRoot->setSize(800, 600);
    EXPECT_FALSE(BuildChain(included + 1));
    EXPECT_THAT(mLayout->GetLastError(), HasSubstr("level16.xml is included more than 16 files deep"));
}

TEST_F(LayoutIncludeChainTest, TheSameFileIncludedTwiceBuildsBoth)
{
    WriteLayout("panel.xml", R"(<rootnode><components x="0" y="0" w="10" h="10"/></rootnode>)");
    ASSERT_TRUE(Build(kLayoutArea + R"(<xmlfile_component title="Panel A" filename="panel.xml"/>)"
                                    R"(<xmlfile_component title="Panel B" filename="panel.xml"/></components>)"))
        << mLayout->GetLastError();
    EXPECT_NE(Find("Panel A"), nullptr);
    EXPECT_NE(Find("Panel B"), nullptr);
}

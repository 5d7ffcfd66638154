/*
 * Tests constants, parameter counting and file inclusion, first on parsed snippets and then
 * through whole loads. The snippet tests call ContentLoader's static functions with a shared
 * mResult, which gathers constants and included documents, and a memo of counts per node. Counting
 * opens included files and takes in their constants, because a block count may depend on them. A
 * full load reserves its parameter lists from that count, so the later tests check ids and
 * capacity together.
 */
#include "LoaderTestSupport.h"

#include <rapidxml/rapidxml.hpp>

using namespace WrapperLib;
using LoaderTest::Params;
using LoaderTest::SDescription;

namespace
{
// One parsed snippet; the text lives as long as the document.
struct SSnippet
{
    explicit SSnippet(const std::string& xml) : mText(xml)
    {
        // rapidxml parses in place: it writes terminators into the text and its nodes point into
        // it. The document therefore needs a mutable, zero-terminated copy of its own.
        mDocument.parse<rapidxml::parse_default>(&mText[0]);
    }
    const XmlTools::Node* Root() const { return mDocument.first_node(); }

    std::string mText;
    XmlTools::Document mDocument;
};

// Returns the exception's text up to its last "(", or an empty string when nothing is thrown. The
// loader's messages end in a bracketed addition that the expectations leave out; cutting at the
// last bracket keeps earlier ones, as in "Attribute (name) required not defined".
std::string ErrorOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        const std::string text = error.what();
        return text.substr(0, text.rfind('('));
    }
    return "";
}

class ConstantsTest : public LoaderTest::ContentLoaderTest
{
protected:
    // Hands over the first child, <other/>, so ParseConstants has to find the constants element
    // among its siblings. mResult is kept between calls, so names from an earlier call still
    // count. read stays untouched when parsing throws.
    std::string Parse(const std::string& children, bool* read = nullptr)
    {
        SSnippet snippet("<root><other/><constants>" + children + "</constants></root>");
        return ErrorOf([&] {
            const bool result = ContentLoader::ParseConstants(snippet.Root()->first_node(), mResult);
            if (read != nullptr)
                *read = result;
        });
    }

    ContentLoader::Result mResult;
};

TEST_F(ConstantsTest, RefusedNames)
{
    struct SCase
    {
        std::string mChildren;
        std::string mMessage;
    };
    // A name conflicts when it contains an earlier one, is contained in it or equals it, and the
    // new name is printed first. The trailing space in these messages stood before the bracket
    // where ErrorOf cuts.
    const SCase cases[] = {
        {"<double name=\"N\" value=\"1\"/><double name=\"NB\" value=\"2\"/>",
         "Conflict in constant names (one is a substring of the other): NB vs N "},
        {"<double name=\"N\" value=\"1\"/><double name=\"N\" value=\"2\"/>",
         "Conflict in constant names (one is a substring of the other): N vs N "},
        {"<string name=\"LONG\" value=\"x\"/><string name=\"ON\" value=\"y\"/>",
         "Conflict in constant names (one is a substring of the other): ON vs LONG "},
        {"<double name=\"2X\" value=\"1\"/>", "Constants can't begin with a '-' or a number: 2X"},
        {"<double name=\"-X\" value=\"1\"/>", "Constants can't begin with a '-' or a number: -X"},
        {"<double name=\"\" value=\"1\"/>", "Constants can't begin with a '-' or a number: "},
        {"<double value=\"1\"/>", "Attribute (name) required not defined"},
        {"<double name=\"N\"/>", "Attribute (value) required not defined"},
    };
    for (const SCase& refused : cases)
    {
        // Without a fresh result, the N accepted in the first row would still be there when later
        // rows declare N again.
        mResult = ContentLoader::Result();
        EXPECT_EQ(Parse(refused.mChildren), refused.mMessage) << refused.mChildren;
    }
}

// N is 4 when TWICE is read, which gives 8. The second N is skipped because of ignore-if-exists
// and raises no conflict. NB contains N, but numeric and string names are not compared with each
// other, and the text of a string constant is not evaluated.
TEST_F(ConstantsTest, ValuesAreEvaluatedInOrderAndKindsKeptApart)
{
    bool read = false;
    EXPECT_EQ(Parse("<double name=\"N\" value=\"4\"/>"
                    "<double name=\"TWICE\" value=\"N*2\"/>"
                    "<double name=\"N\" value=\"9\" ignore-if-exists=\"1\"/>"
                    "<string name=\"NB\" value=\"N plus\"/>",
                    &read),
              "");
    EXPECT_TRUE(read);
    EXPECT_EQ(mResult.mNumericConstants.at("N"), 4.0);
    EXPECT_EQ(mResult.mNumericConstants.at("TWICE"), 8.0);
    EXPECT_EQ(mResult.mStringConstants.at("NB"), "N plus");
}

TEST_F(ConstantsTest, UnsupportedKindStopsTheReading)
{
    // Starts as true so that the false expected below must come from ParseConstants.
    bool read = true;
    EXPECT_EQ(Parse("<double name=\"A\" value=\"1\"/><int name=\"B\" value=\"2\"/>"
                    "<double name=\"C\" value=\"3\"/>",
                    &read),
              "");
    EXPECT_FALSE(read);
    EXPECT_EQ(mResult.mNumericConstants.count("A"), 1u);
    EXPECT_EQ(mResult.mNumericConstants.count("C"), 0u);
    bool found = false;
    for (const DescTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" &&
            line.mMessage.find(" [ ParseConstants ] [XML] Constants Node not supported in param "
                               "xml: int title = B") != std::string::npos)
            found = true;
    EXPECT_TRUE(found);
}

class CountTest : public ConstantsTest
{
protected:
    int64_t Count(const SSnippet& snippet)
    {
        return ContentLoader::CountParameters(snippet.Root(), mMemo, mResult);
    }

    // Keyed by node address, so an entry has meaning only while the snippet it came from is alive.
    ContentLoader::ParametersParsingHelper::ParamCountMemo mMemo;
};

TEST_F(CountTest, BlocksCountOnceAndMultiply)
{
    mResult.mNumericConstants["FOUR"] = 4;
    SSnippet section("<vst>" + Params("p", 3) + "<block name=\"B\" nbblock=\"FOUR\">" + Params("q", 5) +
                     "<block name=\"Inner\" nbblock=\"2.9\"><param name=\"r\"/></block>"
                     "<block name=\"None\" nbblock=\"0\"><param name=\"s\"/></block>"
                     "</block><other/></vst>");
    // nbblock 2.9 is cut to 2, so Inner adds 2 and None adds 0. One B holds 5 + 2 = 7 parameters,
    // and 3 + 4 * 7 = 31.
    EXPECT_EQ(Count(section), 3 + 4 * (5 + 2));
    const XmlTools::Node* block = section.Root()->first_node("block");
    // For a block the memo holds the count of one instance, before multiplying by nbblock; for the
    // section it holds the total.
    EXPECT_EQ(mMemo.at(block), 7);
    EXPECT_EQ(mMemo.at(block->first_node("block")), 1);
    EXPECT_EQ(mMemo.at(section.Root()), 31);
}

TEST_F(CountTest, BadBlockCounts)
{
    EXPECT_EQ(ErrorOf([&] { Count(SSnippet("<vst><block name=\"Osc\" nbblock=\"-1\"/></vst>")); }),
              "Bad nbblock in block Osc: -1");
    EXPECT_EQ(ErrorOf([&] { Count(SSnippet("<vst><block name=\"Osc\"/></vst>")); }),
              "Attribute (nbblock) required not defined");
}

class IncludeTest : public CountTest
{
};

TEST_F(IncludeTest, OneDocumentPerFileWhateverItsSpelling)
{
    Write("common.xml", "<params>" + Params("c", 2) + "</params>");
    std::filesystem::create_directory(mDir.File("sub"));
    SSnippet section("<vst><xmlfile_parameters filename=\"common.xml\"/>"
                     "<xmlfile_parameters filename=\"sub/../common.xml\"/></vst>");
    // Each inclusion counts the two parameters again, while both spellings share one parsed
    // document.
    EXPECT_EQ(Count(section), 4);
    EXPECT_EQ(mResult.mIncludedDocuments.size(), 1u);
}

TEST_F(IncludeTest, RefusedIncludes)
{
    // The outside file exists and is well formed, so its refusal comes from its location.
    CoreTest::TempDir outside;
    CoreTest::WriteFile(outside.File("outside.xml"), "<params/>");
    Write("self.xml", "<params><xmlfile_parameters filename=\"self.xml\"/></params>");
    Write("empty.xml", "");
    struct SCase
    {
        std::string mName;
        std::string mMessage;
    };
    // The third row climbs out of the folder by a relative name. Messages repeat the name as the
    // description writes it, except for the parse failure, which gives the full path.
    const SCase cases[] = {
        {"missing.xml", "xml file 'missing.xml' not found."},
        {outside.File("outside.xml"), "xml file '" + outside.File("outside.xml") +
                                          "' is outside the installation folders."},
        {"../" + std::filesystem::path(outside.Path()).filename().string() + "/outside.xml",
         "xml file '../" + std::filesystem::path(outside.Path()).filename().string() +
             "/outside.xml' is outside the installation folders."},
        {"self.xml", "xml file 'self.xml' includes itself."},
        {"empty.xml", "Failed to parse xml file '" + mDir.File("empty.xml") + "'"},
    };
    for (const SCase& refused : cases)
    {
        mResult = ContentLoader::Result();
        SSnippet section("<vst><xmlfile_parameters filename=\"" + refused.mName + "\"/></vst>");
        EXPECT_EQ(ErrorOf([&] { Count(section); }), refused.mMessage) << refused.mName;
    }
}

// The location decides and not the form of the name: the absolute name of a file outside is
// refused above.
TEST_F(IncludeTest, AbsoluteNameInsideTheInstallationIsAccepted)
{
    Write("common.xml", "<params>" + Params("c", 2) + "</params>");
    SSnippet section("<vst><xmlfile_parameters filename=\"" + mDir.File("common.xml") + "\"/></vst>");
    EXPECT_EQ(Count(section), 2);
}

TEST_F(IncludeTest, IncludedParametersAreSplicedInPlaceWithTheirConstants)
{
    Write("common.xml", "<params><constants><double name=\"SHARED\" value=\"3\" ignore-if-exists=\"1\"/>"
                        "</constants><block name=\"Env\" nbblock=\"SHARED\"><param name=\"Attack\"/>"
                        "</block></params>");
    SDescription description;
    description.mVst = "<param name=\"First\"/><xmlfile_parameters filename=\"common.xml\"/>"
                       "<param name=\"Last\"/>" + LoaderTest::kMandatoryControllers;
    ASSERT_EQ(LoadDescription(description), 1);
    // First takes 0, SHARED = 3 spreads Env over 1 to 3, and Last follows with 4.
    EXPECT_EQ(IdOf("First"), 0u);
    EXPECT_EQ(IdOf("Env1_Attack"), 1u);
    EXPECT_EQ(IdOf("Env3_Attack"), 3u);
    EXPECT_EQ(IdOf("Last"), 4u);
    // The seven are First, three Env instances, Last and the two mandatory controllers. The exact
    // capacity shows that the file's constant was known before the list was reserved.
    EXPECT_EQ(Table().GetVstParamDescriptors().capacity(), 7u + 2160u);
}

} // namespace

namespace
{
TEST_F(IncludeTest, DescriptionConstantsCountItsBlocks)
{
    SDescription description;
    description.mHead = "<constants><double name=\"Four\" value=\"4\"/></constants>";
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<block name=\"Osc\" nbblock=\"Four-2\"><param name=\"Cutoff\"/></block>";
    ASSERT_EQ(LoadDescription(description), 1) << ParseError();
    // The mandatory controllers take 0 and 1, then Four-2 gives two instances, so Osc2_Cutoff
    // lands on 3.
    EXPECT_EQ(IdOf("Osc2_Cutoff"), 3u);
}
} // namespace

namespace
{
// An included file used from both sections under two spellings: one document, so its
// constants and item list are taken once and the description reads.
TEST_F(IncludeTest, FileUsedFromBothSectionsIsTakenOnce)
{
    std::filesystem::create_directory(mDir.File("sub"));
    Write("lists.xml", "<params><constants><double name=\"VOICES\" value=\"2\" ignore-if-exists=\"1\"/>"
                       "</constants><item_list name=\"Waves\"><item text=\"Sine\"/><item text=\"Saw\"/>"
                       "</item_list></params>");
    SDescription description;
    description.mVst = "<xmlfile_parameters filename=\"lists.xml\"/>"
                       "<block name=\"Osc\" nbblock=\"2\"><param name=\"Wave\">"
                       "<item_list name=\"Waves\"/></param></block>" +
                       LoaderTest::kMandatoryControllers;
    description.mInternal = "<xmlfile_parameters filename=\"sub/../lists.xml\"/>";
    mPath = Write("instrument.xml", description.Text());

    ContentLoader loader(0, {});
    ASSERT_EQ(loader.Load(mPath, ""), 1) << ParseError();
    EXPECT_EQ(loader.GetResult().mItemListIndex.count("Waves"), 1u);
    EXPECT_EQ(Table().GetDescriptor(IdOf("Osc2_Wave")).mItemList->mTexts,
              (std::vector<std::string>{"Sine", "Saw"}));
    EXPECT_EQ(loader.GetResult().mNumericConstants.at("VOICES"), 2.0);
    // The parsed files are let go by the end of the load, so what is kept from them, such as the
    // item texts above, must not point into their text.
    EXPECT_TRUE(loader.GetResult().mIncludedDocuments.empty());
}
} // namespace

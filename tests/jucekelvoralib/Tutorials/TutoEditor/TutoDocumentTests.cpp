/*
 * Checks the round trip between a tutorial file and the editor's steps: what a load makes of the
 * XML, what a save writes back and what remains when either fails. The tests load through the
 * controller, edit the steps in some cases, and save. The file is then parsed again apart from the
 * controller and flattened into one string, so that a single comparison covers names, values and
 * order. A load that fails on the content empties the editor, while a missing path keeps the
 * steps; after both, a save is refused.
 */
#include "TutoEditorTestSupport.h"

#include "tests/support/CoreTestSupport.h"

#include <filesystem>

namespace TutoEditorTest
{
namespace
{
std::string NameAndValue(const XmlTools::Attribute* attribute)
{
    // Built from pointer and size, since rapidxml does not end its strings with a zero in every
    // parse mode.
    return std::string(attribute->name(), attribute->name_size()) + "=" +
           std::string(attribute->value(), attribute->value_size());
}

// The element's attributes in order, then its element children, each described the same way
// in parentheses.
std::string DescribeElement(const XmlTools::Node* element)
{
    std::string text = std::string(element->name(), element->name_size());
    for (const XmlTools::Attribute* attribute = element->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
        text += " " + NameAndValue(attribute);
    // Text, comments and other nodes that are not elements are passed over, so they cannot make a
    // comparison fail. For example <a b="1"><c/></a> gives "a b=1 (c)".
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            text += " (" + DescribeElement(child) + ")";
    return text;
}

// The step as the editor holds it.
std::string DescribeStep(const TutoStep& step)
{
    // The number before the colon is the style's id, so "2:first, 1:h" is a body followed by a
    // header.
    std::string texts;
    for (const TutoSubstep& substep : step.substeps)
        texts += (texts.empty() ? "" : ", ") + std::to_string(substep.style) + ":" + substep.text;
    // Each zone prints as x, y, width and height, and zones are parted by a space too, so two of
    // them read as eight numbers in a row.
    std::string zones;
    for (const Rect& zone : step.zones)
        zones += (zones.empty() ? "" : " ") + zone.toString().toStdString();
    return "components=" + Joined(step.components) + " listeners=" + Joined(step.listeners) + " texts=[" + texts +
           "] zones=[" + zones + "]";
}

class TutoDocumentTest : public EditorTest
{
protected:
    // The first "screen" element of the file as it is on disk.
    std::string WrittenScreen(const std::string& name) const
    {
        // The nodes point into this document and its text, so the description is made before it
        // goes out of scope.
        XmlTools::OwnedDocument read;
        const XmlTools::Node* root = XmlTools::LoadRootNode(TutorialPath(name), read.mDocument, read.mText, false);
        // A file that cannot be read and one without a screen both give "none", which no expected
        // text equals.
        return root == nullptr || root->first_node("screen") == nullptr ? "none"
                                                                         : DescribeElement(root->first_node("screen"));
    }
    std::string WrittenRoot(const std::string& path) const
    {
        XmlTools::OwnedDocument read;
        const XmlTools::Node* root = XmlTools::LoadRootNode(path, read.mDocument, read.mText, false);
        return root == nullptr ? "none" : DescribeElement(root);
    }
    // The state after a load that failed on its content. The path is emptied along with the steps,
    // so that a later save has no file to write to.
    void ExpectEmpty()
    {
        EXPECT_FALSE(mController->IsLoaded());
        EXPECT_TRUE(mController->GetSteps().empty());
        EXPECT_EQ(mController->GetCurrentStep(), nullptr);
        EXPECT_EQ(mController->GetFilePath(), "");
        EXPECT_EQ(mController->GetRootNode(), nullptr);
    }
};

struct SRow
{
    // Zone values are multiplied by this on load, and the result is the smallest whole rectangle
    // around the scaled one. At 1.25 a zone at 3 with width 3 runs from 3.75 to 7.5; that becomes
    // 3 to 8, so x 3 and width 5. The save has to give back the original 3 and 3.
    float mScale;
    std::string mScreen;
    // What DescribeStep gives after the load.
    std::string mLoaded;
    // What WrittenScreen gives after a save without edits; it differs from mScreen where the load
    // drops or converts something.
    std::string mWritten;
};

TEST_F(TutoDocumentTest, AScreenIsLoadedAndWrittenBackByASaveWithoutEdits)
{
    const std::string none = "listeners=[] texts=[] zones=[]";
    // A focus attribute replaces components; beside cond="next" it becomes a listener, and beside
    // an empty cond it is dropped. A text attribute turns into a first body element. A body
    // without a style and a zone without an area are lost in the save. An empty name between two
    // semicolons is loaded but not written, while an empty components attribute stays.
    const std::vector<SRow> rows = {
        {1.0f, Screen("t", R"(components="A;B")"), "components=[A, B] " + none, "screen title=t components=A;B"},
        {1.0f, Screen("t", R"(focus="C" components="X")"), "components=[C] " + none, "screen title=t components=C"},
        {1.0f, Screen("t", R"(focus="C" cond="next")"), "components=[] listeners=[C] texts=[] zones=[]",
         "screen title=t cond=next listeners=C"},
        {1.0f, Screen("t", R"(focus="C" cond="")"), "components=[] " + none, "screen title=t cond="},
        {1.0f, Screen("t", R"(text="first")", R"(<body style="header" text="h"/><body text="b" style="body"/>)"),
         "components=[] listeners=[] texts=[2:first, 1:h, 2:b] zones=[]",
         "screen title=t (body text=first style=body) (body text=h style=header) (body text=b style=body)"},
        {1.0f, Screen("t", "", R"(<body style="tips" text="x"/><body text="no style"/>)"),
         "components=[] listeners=[] texts=[7:x] zones=[]", "screen title=t (body text=x style=tips)"},
        {1.0f, Screen("t", "", R"(<zone x="10" y="20" w="30" h="40"/>)"),
         "components=[] listeners=[] texts=[] zones=[10 20 30 40]", "screen title=t (zone x=10 y=20 w=30 h=40)"},
        {1.5f, Screen("t", "", R"(<zone x="10" y="20" w="30" h="40"/>)"),
         "components=[] listeners=[] texts=[] zones=[15 30 45 60]", "screen title=t (zone x=10 y=20 w=30 h=40)"},
        {1.5f, Screen("t", "", R"(<zone x="7" y="7" w="7" h="7"/>)"),
         "components=[] listeners=[] texts=[] zones=[10 10 11 11]", "screen title=t (zone x=7 y=7 w=7 h=7)"},
        // Rounding each value to the nearest would write x 2 back here.
        {1.25f, Screen("t", "", R"(<zone x="3" y="3" w="3" h="3"/>)"),
         "components=[] listeners=[] texts=[] zones=[3 3 5 5]", "screen title=t (zone x=3 y=3 w=3 h=3)"},
        {1.0f, Screen("t", R"(components="A;;B")"), "components=[A, , B] " + none, "screen title=t components=A;B"},
        {1.0f, Screen("t"), "components=[] " + none, "screen title=t"},
        {1.0f, Screen("t", R"(components="")"), "components=[] " + none, "screen title=t components="},
        {1.0f, Screen("t", "", R"(<zone x="1" y="1" w="5" h="0"/><zone x="2" y="2" w="3" h="3"/><zone x="4"/>)"),
         "components=[] listeners=[] texts=[] zones=[2 2 3 3]", "screen title=t (zone x=2 y=2 w=3 h=3)"},
    };
    for (const SRow& row : rows)
    {
        // Each row starts from a new editor. The scale is set before BuildEditor, and the assert
        // below confirms that the zones component took it.
        mController.reset();
        mScale = row.mScale;
        BuildEditor({{"row", row.mScreen}});
        ASSERT_EQ(mZones->GetScale(), row.mScale);
        Load("row");
        // Has to stop the test, because the step is dereferenced next.
        ASSERT_NE(mController->GetCurrentStep(), nullptr) << row.mScreen;
        EXPECT_EQ(DescribeStep(*mController->GetCurrentStep()), row.mLoaded) << row.mScreen;
        EXPECT_TRUE(mController->SaveTutorial()) << row.mScreen;
        EXPECT_EQ(WrittenScreen("row"), row.mWritten) << row.mScreen;
    }
}

TEST_F(TutoDocumentTest, OverlappingZonesAreLoadedAsADisjointSetAndSavedAsThose)
{
    BuildEditor({{"overlap", Screen("t", "", R"(<zone x="0" y="0" w="20" h="20"/><zone x="10" y="10" w="20" h="20"/>)")}});
    Load("overlap");
    const juce::RectangleList<int>& zones = mController->GetCurrentStep()->zones;
    // Two squares of 400 share 10 by 10, so the disjoint set must cover 400 + 400 - 100 = 700.
    // With no two rectangles overlapping, the plain sum is the covered area.
    int area = 0;
    // How the area is cut up is left to juce::RectangleList, so the expected text is built from
    // the rectangles actually loaded.
    std::string expected = "screen title=t";
    for (int i = 0; i < zones.getNumRectangles(); ++i)
    {
        const Rect zone = zones.getRectangle(i);
        area += zone.getWidth() * zone.getHeight();
        for (int j = i + 1; j < zones.getNumRectangles(); ++j)
            EXPECT_FALSE(zone.intersects(zones.getRectangle(j))) << i << " " << j;
        expected += " (zone x=" + std::to_string(zone.getX()) + " y=" + std::to_string(zone.getY()) +
                    " w=" + std::to_string(zone.getWidth()) + " h=" + std::to_string(zone.getHeight()) + ")";
    }
    EXPECT_EQ(area, 700);
    // This point lies only in the second square, the next one only in the first.
    EXPECT_TRUE(zones.containsPoint(juce::Point<int>(25, 25)));
    EXPECT_TRUE(zones.containsPoint(juce::Point<int>(5, 5)));
    EXPECT_TRUE(mController->SaveTutorial());
    EXPECT_EQ(WrittenScreen("overlap"), expected);
}

TEST_F(TutoDocumentTest, EditsReachTheFileAndEverythingElsePassesThrough)
{
    // Elements and attributes the editor works with are mixed with others, such as extra, note and
    // foo, which have to come through in place.
    const std::string elements =
        R"(<category title="Basics"/><extra a="1"><inner b="2"/></extra>)"
        R"(<screen title="One" foo="bar" components="A" cond="next"><note n="1"/><body text="hi" style="body"/>)"
        R"(<zone x="1" y="2" w="3" h="4"/></screen><set><signal dest="A" slot="s"/></set>)"
        R"(<screen title="Two" listeners="L" preset="p.vxp"><img path="a.png"/></screen>)";
    BuildEditor({{"whole", elements}});
    // Descriptions are compared instead of bytes, so a save may change the white space.
    const std::string before = WrittenRoot(TutorialPath("whole"));
    Load("whole");
    EXPECT_TRUE(mController->SaveTutorial());
    EXPECT_EQ(WrittenRoot(TutorialPath("whole")), before);

    // A reference into the list of steps, so it is not used after RemoveStep below, which changes
    // that list.
    TutoStep& first = mController->GetSteps().front();
    // These characters have to be escaped in the file, and come back as typed when it is read.
    mController->SetStepTitle(first, "First & <best>");
    // Style 7 is written as tips. The new body goes after the existing one and before the zone,
    // not at the end of the screen.
    first.substeps.push_back({"more", 7});
    first.components.push_back("B");
    TutoStep& second = mController->GetSteps().back();
    EXPECT_EQ(second.preset, "p.vxp");
    // Takes out the second screen alone; the set element in front of it stays.
    mController->RemoveStep(second.index);
    EXPECT_TRUE(mController->SaveTutorial());
    EXPECT_EQ(WrittenRoot(TutorialPath("whole")),
              "rootnode (category title=Basics) (extra a=1 (inner b=2)) (screen title=First & <best> foo=bar "
              "components=A;B cond=next (note n=1) (body text=hi style=body) (body text=more style=tips) "
              "(zone x=1 y=2 w=3 h=4)) (set (signal dest=A slot=s))");
}

TEST_F(TutoDocumentTest, AFailedParseEmptiesTheEditorAndLeavesTheGoodFile)
{
    // The body element is never closed, so the parser stops at the end tag of screen.
    BuildEditor({{"good", Screen("One")}, {"bad", "<screen title=\"x\"><body></screen>"}});
    Load("good");
    const std::string goodBytes = CoreTest::ReadFile(TutorialPath("good"));
    EXPECT_FALSE(mController->LoadTutorialFile(TutorialPath("bad")));
    // rfind from position 0 tests the beginning only, as the parser's own message may follow the
    // path.
    EXPECT_EQ(mController->GetLastError().rfind("Failed to parse file: " + TutorialPath("bad"), 0), 0u)
        << mController->GetLastError();
    ExpectEmpty();
    // Emptying the editor is a change, so both observers hear of it although the load failed.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"first", "second"}));
    mController->AddStep();
    EXPECT_TRUE(mController->GetSteps().empty());
    // With the path gone the save is refused, and the good file keeps its bytes.
    EXPECT_FALSE(mController->SaveTutorial());
    EXPECT_EQ(CoreTest::ReadFile(TutorialPath("good")), goodBytes);
}

TEST_F(TutoDocumentTest, AValueTheEditorCannotReadFailsTheLoadWithItsText)
{
    struct SCase
    {
        std::string mScreen;
        std::string mError;
    };
    BuildEditor({{"good", Screen("One", R"(components="A")")}});
    // In the last case "<screen/>" is only a marker: the loop then writes a file whose root is not
    // rootnode.
    for (const SCase& each :
         {SCase{Screen("t", "", R"(<body style="big" text="x"/>)"), "Tutorial editor : unknown style big in "},
          SCase{Screen("t", "", R"(<zone x="1" y="px" w="1" h="1"/>)"),
                "Tutorial editor : zone value px is not a number in "},
          SCase{"<screen/>", "Tutorial editor : no rootnode element in "}})
    {
        const std::string path = TutorialPath("broken");
        CoreTest::WriteFile(path, each.mScreen == "<screen/>" ? "<other/>" : "<rootnode>" + each.mScreen + "</rootnode>");
        // Loaded anew in each round, so that there are steps and a highlight for the failed load
        // to clear.
        Load("good");
        ASSERT_TRUE(Find("A")->IsHighlighted());
        EXPECT_FALSE(mController->LoadTutorialFile(path));
        EXPECT_EQ(mController->GetLastError(), each.mError + path);
        ExpectEmpty();
        EXPECT_FALSE(Find("A")->IsHighlighted());
        // The three messages differ, so entries from earlier rounds are not counted.
        EXPECT_EQ(CountLogged("Tutorials", "error", each.mError + path), 1) << each.mError;
    }
}

TEST_F(TutoDocumentTest, ZoneValuesAreReadAsThePlayerReadsThem)
{
    // Reading skips leading blanks, takes a sign and stops at the first character that is no
    // digit: " 12px" is 12 and "7.9" is 7. Only a value without a leading number, such as "px",
    // fails the load.
    BuildEditor({{"lenient", Screen("t", "", R"(<zone x=" 12px" y="-3" w="+4" h="7.9"/>)"
                                              R"(<zone x="99999999999" y="-99999999999" w="99999999999" h="1"/>)")}});
    Load("lenient");
    const juce::RectangleList<int>& zones = mController->GetCurrentStep()->zones;
    ASSERT_EQ(zones.getNumRectangles(), 2);
    EXPECT_EQ(zones.getRectangle(0), Rect(12, -3, 4, 7));
    // Held where no edge overflows.
    EXPECT_EQ(zones.getRectangle(1), Rect(1 << 24, -(1 << 24), 1 << 24, 1));
}

TEST_F(TutoDocumentTest, AFileAboveFourMebibytesIsRefused)
{
    BuildEditor({});
    const std::string path = TutorialPath("huge");
    WriteTutorial("huge", std::string(4u * 1024u * 1024u, ' '));
    EXPECT_FALSE(mController->LoadTutorialFile(path));
    // The size is named, so the limit comes before any complaint about the blank content.
    EXPECT_EQ(mController->GetLastError(), "Tutorial editor : file too large " + path);
    ExpectEmpty();
}

TEST_F(TutoDocumentTest, OnlyTheFirst256ZonesOfAStepAreLoaded)
{
    std::string zones;
    // Zones 5 wide and 10 apart never touch, so the rectangle list neither joins nor splits them
    // and its count is the number loaded.
    for (int i = 0; i < 300; ++i)
        zones += R"(<zone x=")" + std::to_string(i * 10) + R"(" y="0" w="5" h="5"/>)";
    BuildEditor({{"many", Screen("t", "", zones)}});
    Load("many");
    EXPECT_EQ(mController->GetCurrentStep()->zones.getNumRectangles(), 256);
    EXPECT_EQ(CountLogged("Tutorials", "warning",
                          "Tutorial editor : only the first 256 zones of step 0 are loaded from " + TutorialPath("many") +
                              "; the others are kept as they are"),
              1);
    // Saved, the file keeps all 300, in their order.
    ASSERT_TRUE(mController->SaveTutorial());
    const std::string saved = CoreTest::ReadFile(TutorialPath("many"));
    size_t count = 0;
    // Searching on from at + 1 keeps the same tag from being found again.
    for (size_t at = saved.find("<zone "); at != std::string::npos; at = saved.find("<zone ", at + 1))
        ++count;
    EXPECT_EQ(count, 300u);
    EXPECT_NE(saved.find(R"(x="2990")"), std::string::npos) << "the last zone";
    // x 2550 is zone 255, the last one loaded, and 2560 the first one not loaded, so this is where
    // a save could mix up the order.
    EXPECT_LT(saved.find(R"(x="2550")"), saved.find(R"(x="2560")"));
}

TEST_F(TutoDocumentTest, AMissingPathKeepsTheStepsAndSavesNothing)
{
    BuildEditor({{"good", Screen("One") + Screen("Two")}});
    Load("good");
    const std::string missing = TutorialPath("missing");
    EXPECT_FALSE(mController->LoadTutorialFile(missing));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"One", "Two"}));
    // Nothing changed in the editor, so no observer is told.
    EXPECT_TRUE(mCalls.empty());
    // The steps are still shown, but the save must neither write them to the missing path nor
    // create it.
    EXPECT_FALSE(mController->SaveTutorial());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(TutoDocumentTest, TheTutorialIndexIsThePositionInTheActionsListOrMinusOne)
{
    BuildEditor({{"a", Screen("One")}, {"b", Screen("Two")}});
    Load("b");
    // The list has the order given to BuildEditor, counted from 0.
    EXPECT_EQ(mController->GetTutoIndex(), 1);
    // A file that loads normally but is not among the listed tutorials.
    const std::string outside = mDir.File("outside.xml");
    CoreTest::WriteFile(outside, "<rootnode>" + Screen("x") + "</rootnode>");
    ASSERT_TRUE(mController->LoadTutorialFile(outside));
    EXPECT_EQ(mController->GetTutoIndex(), -1);
}

TEST_F(TutoDocumentTest, AFailedWriteLeavesWhatIsThereAndIsLogged)
{
    BuildEditor({{"t", Screen("One", R"(components="A")")}});
    const std::string path = TutorialPath("t");
    Load("t");
    // Gives the save a change to write.
    mController->GetCurrentStep()->components.push_back("B");
    // Something the save cannot replace, whoever runs the test: a folder with a file in it.
    std::filesystem::remove(path);
    // File permissions would not stop a user with full rights, but a folder that is not empty
    // cannot be replaced by a file.
    std::filesystem::create_directories(path);
    CoreTest::WriteFile(path + "/kept", "kept");
    EXPECT_FALSE(mController->SaveTutorial());
    EXPECT_EQ(CoreTest::ReadFile(path + "/kept"), "kept");
    EXPECT_EQ(CountLogged("Tutorials", "error", "Tutorial editor : cannot save " + path), 1);
}
} // namespace
} // namespace TutoEditorTest

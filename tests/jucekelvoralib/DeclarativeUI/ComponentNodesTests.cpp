#include "LayoutTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBar.h"

#include "SmartComponentTestSupport.h"

using namespace LayoutSupport;

namespace
{
const std::string kComponents = R"(<components x="0" y="0" w="PW" h="PH">)";
const std::string kEnd = "</components>";
const std::string kAt = R"( x="0" y="0" w="10" h="10")";

std::string Label(const std::string& title, const std::string& children = "")
{
    return "<label title=\"" + title + "\"" + kAt + ">" + children + "</label>";
}

class NodesTest : public LayoutTestBase
{
protected:
    bool BuildComponents(const std::string& components, int32_t slot = 0, const std::string& after = "")
    {
        NewBuilder(slot);
        return Build(kComponents + components + kEnd + after);
    }

    // The error of a components list that must fail, without its location.
    std::string FailureOf(const std::string& components)
    {
        EXPECT_FALSE(BuildComponents(components)) << components;
        const std::string prefix = "[XML] Error on parse file " + mDir.File("main_gui.xml") + " : ";
        const std::string error = Error();
        return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
    }

    std::vector<std::string> ChildNames(juce::Component* parent) const
    {
        std::vector<std::string> names;
        for (juce::Component* child : parent->getChildren())
            names.push_back(child->getName().toStdString());
        return names;
    }
};
} // namespace

TEST_F(NodesTest, FailuresNameTheElementAndWhereItIs)
{
    WriteLayout("gui_xml/no-root.xml", "<other/>");
    struct SCase
    {
        std::string mComponents;
        std::string mError;
    };
    const SCase cases[] = {
        {"<label" + kAt + "/>", "label: Attribute (title) required not defined. Parent: root"},
        {Label("P", Label("Q", "<foo title=\"A\"/>")), "[XML]         (2) Node not existing foo title = A"},
        {"<foo title=\"A\"/>", "[XML] (0) Node not existing foo title = A"},
        {Label("Osc", Label("Inner")) + Label("Other", Label("Osc")), "Component Osc already found."},
        {R"(<xmlfile_component title="Inc" filename="gui_xml/x.xml"><label/></xmlfile_component>)",
         "XML File component Inc Should not have children"},
        {R"(<xmlfile_component filename="gui_xml/x.xml"/>)", "Attribute (title) required not defined"},
        {R"(<xmlfile_component title="Inc" filename="gui_xml/x.xml"/>)",
         "File \"gui_xml/x.xml\" not found. Absolute path : " + mDir.File("gui_xml/x.xml")},
        {R"(<xmlfile_component title="Inc" filename="gui_xml/no-root.xml"/>)",
         "Node (rootnode in file " + mDir.File("gui_xml/no-root.xml") + ") required not defined "},
    };
    for (const SCase& each : cases)
        EXPECT_EQ(FailureOf(each.mComponents), each.mError) << each.mComponents;
}

TEST_F(NodesTest, IncludedNamesStayInsideTheResourceFolders)
{
    WriteLayout("outside.xml", "<rootnode><components/></rootnode>");
    const std::string error =
        FailureOf(R"(<xmlfile_component title="Inc" filename="gui_xml/../outside.xml"/>)");
    EXPECT_EQ(error.rfind("File \"gui_xml/../outside.xml\" not found.", 0), 0u) << error;
    EXPECT_EQ(FailureOf(R"(<xmlfile_component title="Inc" filename=")" + mDir.File("outside.xml") + "\"/>")
                  .rfind("File \"" + mDir.File("outside.xml") + "\" not found.", 0),
              0u);
}

TEST_F(NodesTest, ReservedChildrenAreLeftToTheirWidgetAndNestedListsJoinTheirParent)
{
    const std::string signals(JuceKelvoraLib::DeclarativeUI::LayoutXml::kSignalsChild);
    ASSERT_TRUE(BuildComponents(Label("Panel", "<graphics/><" + signals + "/><point/><submenu/><params/>" +
                                                   std::string("<components>") + Label("Inner") + "</components>")))
        << mLayout->GetLastError();
    EXPECT_EQ(ChildNames(Find("Panel")), (std::vector<std::string>{"Inner"}));
    EXPECT_EQ(Find("Inner")->getParentComponent(), Find("Panel"));
}

TEST_F(NodesTest, AnIncludedFileBuildsInPlaceWithItsOwnStyles)
{
    WriteLayout("gui_xml/holder.xml", R"(<rootnode>
        <constants><double name="INC_W" value="40"/></constants>
        <predefined-styles><predefined-style title="IncStyle" w="INC_W" h="5"/></predefined-styles>
        <components x="5" y="5" w="100" h="100"><label title="Styled" predefined-style="IncStyle" x="0" y="0"/></components>
      </rootnode>)");
    WriteLayout("gui_xml/flat.xml", R"(<rootnode><components>
        <label title="FlatA" x="0" y="0" w="1" h="1"/><label title="FlatB" x="0" y="0" w="1" h="1"/>
      </components></rootnode>)");
    ASSERT_TRUE(BuildComponents(R"(<xmlfile_component title="Holder" filename="gui_xml/holder.xml"/>
        <xmlfile_component title="Flat" filename="gui_xml/flat.xml"/>)"))
        << mLayout->GetLastError();
    ASSERT_NE(Find("Holder"), nullptr);
    EXPECT_EQ(Find("Holder")->getBounds(), juce::Rectangle<int>(5, 5, 100, 100));
    EXPECT_EQ(Find("Styled")->getParentComponent(), Find("Holder"));
    EXPECT_EQ(Find("Styled")->getWidth(), 40) << "the file's constants and styles apply inside it";
    EXPECT_EQ(mLayout->GetShared().mPredefinedStyles.count("IncStyle"), 0u) << "and its styles end with it";
    EXPECT_EQ(mLayout->GetShared().mConstants.at("INC_W"), 40.0) << "its constants stay";
    EXPECT_EQ(Find("Flat"), nullptr) << "a components list without attributes adds no component";
    EXPECT_EQ(Find("FlatA")->getParentComponent(), mRoot.get());
}

TEST_F(NodesTest, PartSlotsReplaceSomeIncludedFilesAndTheirActions)
{
    WriteLayout("gui_xml/gui-toolbar-generated.xml", R"(<rootnode>
        <components><label title="Tool" x="0" y="0" w="1" h="1"/></components>
        <actions><signal_dispatcher title="ToolDispatch"/></actions></rootnode>)");
    const std::string layout = R"(<xmlfile_component title="Macros" filename="gui_xml/gui-macro-generated.xml"/>
        <xmlfile_component title="Toolbar" filename="gui_xml/gui-toolbar-generated.xml"/>)";
    ASSERT_TRUE(BuildComponents(layout, 1)) << mLayout->GetLastError();
    EXPECT_EQ(mRoot->GetRelativeChildCount(), 3u) << "two placeholders and the file's component";
    EXPECT_NE(mRoot->FindChild("Macros", false), nullptr);
    EXPECT_EQ(Find("Macros"), nullptr) << "a placeholder is not named";
    EXPECT_NE(Find("Tool"), nullptr);
    EXPECT_EQ(mLayout->GetShared().mActions.count("ToolDispatch"), 0u);

    mRoot = std::make_unique<SmartComponent>("root");
    mRoot->setSize(800, 600);
    const std::string error = FailureOf(layout);
    EXPECT_NE(error.find("gui-macro-generated.xml\" not found"), std::string::npos) << "the main slot reads it";
}

TEST_F(NodesTest, AnExactlyNamedFileWinsTheLetterCaseCheck)
{
    WriteLayout("gui_xml/Knob.xml", R"(<rootnode><components><label title="Upper" x="0" y="0" w="1" h="1"/>
        </components></rootnode>)");
    WriteLayout("gui_xml/knob.xml", R"(<rootnode><components><label title="Lower" x="0" y="0" w="1" h="1"/>
        </components></rootnode>)");
    JuceKelvoraLib::KelvoraImageManager::Instance()->SetCaseCheck(true);
    EXPECT_TRUE(BuildComponents(R"(<xmlfile_component title="K" filename="gui_xml/Knob.xml"/>)"))
        << mLayout->GetLastError();
    JuceKelvoraLib::KelvoraImageManager::Instance()->SetCaseCheck(false);
    EXPECT_NE(Find("Upper"), nullptr);
    EXPECT_EQ(Find("Lower"), nullptr);
}

TEST_F(NodesTest, TheAboutPanelAndTheSearchBarAreFoundByName)
{
    ASSERT_TRUE(BuildComponents(R"(<aboutpanel title="AboutPanel" hide="1")" + kAt + R"(/>
        <smartsearchbar title="searchbar" editable="1")" + kAt + "/>"))
        << mLayout->GetLastError();
    ASSERT_FALSE(Find("AboutPanel")->isVisible());
    auto* bar = dynamic_cast<JuceKelvoraLib::SmartSearchBar*>(Find("searchbar"));
    ASSERT_NE(bar, nullptr);
    bar->SetText("bass");
    mLayout->OpenAboutBox();
    mLayout->FocusSearchBar();
    EXPECT_TRUE(Find("AboutPanel")->isVisible());
    EXPECT_TRUE(bar->IsEditing());
    EXPECT_EQ(bar->mEditor.getHighlightedRegion(), juce::Range<int>(0, 4)) << "the whole text is selected";

    mRoot = std::make_unique<SmartComponent>("root");
    mRoot->setSize(800, 600);
    ASSERT_TRUE(BuildComponents(Label("AboutPanel")));
    mLayout->OpenAboutBox();
    mLayout->FocusSearchBar();
    EXPECT_TRUE(Logged("[ OpenAboutBox ] No component called AboutPanel"));
    EXPECT_TRUE(Logged("[ FocusSearchBar ] No component called searchbar"));
}

TEST_F(NodesTest, TheGlobalListenerIsOnEveryNamedComponentOnce)
{
    ASSERT_TRUE(BuildComponents(Label("A") + Label("B")));
    std::vector<std::string> events;
    SmartTest::RecordingListener first(events, "first");
    SmartTest::RecordingListener second(events, "second");
    mLayout->SetGlobalComponentListener(&first);
    mLayout->SetGlobalComponentListener(&first);
    EXPECT_TRUE(Find("A")->HasListener(&first));
    EXPECT_TRUE(mRoot->HasListener(&first));
    mLayout->SetViewComponentListener(&second);
    mLayout->SetGlobalComponentListener(nullptr);
    EXPECT_FALSE(Find("A")->HasListener(&first));
    EXPECT_FALSE(Find("B")->HasListener(&first));
    EXPECT_TRUE(Find("B")->HasListener(&second)) << "the view listener is its own";
}

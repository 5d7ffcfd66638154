/*
 * Builds small XML layouts with a real layout builder and checks four outcomes: the returned
 * success, the last error, the component tree and the log. Most tests assemble the text from a
 * root element, one-line widgets and the closing tag, then pass it to the fixture's Build, which
 * works on the current builder. A builder serves one build only, so a test that builds again first
 * calls NewBuilder. Hooks and flags such as mCustomWidget belong to a builder and must be set
 * between NewBuilder and the build.
 */
#include "LayoutTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <fstream>
#include <sstream>

using namespace LayoutSupport;

namespace
{
// The root "components" element keeps the root view's size.
const std::string kComponents = R"(<components x="0" y="0" w="PW" h="PH">)";
const std::string kEnd = "</components>";

// The element closes itself, so it can't hold children, and it covers 10 by 10 at the parent's
// corner. The extra text is pasted unescaped behind the size, which is how the tooltip test adds
// its attribute to a label.
std::string Component(const std::string& element, const std::string& title, const std::string& extra = "")
{
    return "<" + element + " title=\"" + title + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" " + extra + "/>";
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line endings as written. A file that can't be opened yields an empty
    // string, so a missing file shows up as a failed comparison in the test.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes what the build asks of it after the tree is built.
class PassRecorder : public SmartComponent
{
public:
    // The list is borrowed: it has to outlive both passes, and the recorders of one build share
    // it, so the order of its entries is the order of the calls across components.
    PassRecorder(const std::string& name, std::vector<std::string>& events) : SmartComponent(name), mEvents(events) {}
    void InitAfterAllGUILoaded(SmartComponent*) override { mEvents.push_back("init " + getName().toStdString()); }
    void InitAsynchronouslyAtTheEnd() override { mEvents.push_back("async " + getName().toStdString()); }

private:
    std::vector<std::string>& mEvents;
};

// Fails both passes after the tree, one with a library exception, one with a standard one.
class PassThrower : public PassRecorder
{
public:
    using PassRecorder::PassRecorder;
    // Throws before anything is recorded, so a thrower leaves no entry of its own in the shared
    // list.
    void InitAfterAllGUILoaded(SmartComponent*) override { throw std::runtime_error("no init today"); }
    void InitAsynchronouslyAtTheEnd() override { throw CException("no keys today", "Thrower", 1); }
};

class BuildTest : public LayoutTestBase
{
protected:
    // Unknown element names become plain components named by their title.
    void PlainCustomWidgets(LayoutBuilder& builder)
    {
        builder.mCustomWidget = [](const XmlTools::Node*, const std::string& name) { return new SmartComponent(name); };
    }

    // The index of the first logged line containing the text, or -1.
    int LineOf(const std::string& text) const
    {
        // Works on a copy of the lines taken now; anything logged later needs another call.
        const std::vector<std::string> lines = SinkLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
};
} // namespace

TEST_F(BuildTest, ALayoutWithOnlyItsComponentsBuilds)
{
    EXPECT_TRUE(Build(kComponents + Component("label", "Title") + kEnd)) << mLayout->GetLastError();
    EXPECT_EQ(mLayout->GetLastError(), "");
    ASSERT_NE(Find("Title"), nullptr);
    EXPECT_EQ(Find("Title")->getParentComponent(), mRoot.get());
    EXPECT_EQ(Find("View Component"), mRoot.get());
}

TEST_F(BuildTest, FailuresKeepTheirReasonAsTheLastError)
{
    const std::string path = mDir.File("main_gui.xml");
    EXPECT_FALSE(Build("<constants/>"));
    // rfind from position 0 compared with 0 is a prefix test: the text has to begin with the
    // message, while whatever follows it is left open.
    EXPECT_EQ(Error().rfind("[XML] Error on parse file " + path + " : Node (components) required not defined", 0), 0u)
        << Error();
    EXPECT_NE(mLayout->GetLastError().find("UIBuilderBuild.cpp:"), std::string::npos) << "with its location";
    EXPECT_TRUE(Logged("[ BuildUI ] [XML] Error on parse file " + path));

    NewBuilder();
    EXPECT_FALSE(mLayout->BuildUI(mDir.File("absent.xml"), "", false));
    // Compared whole, unlike the parse failure above: a missing file's error carries no source
    // location.
    EXPECT_EQ(mLayout->GetLastError(), "[XML] File not existing " + mDir.File("absent.xml"));
}

TEST_F(BuildTest, ASecondBuildOnTheSameBuilderIsRefused)
{
    ASSERT_TRUE(Build(R"(<constants><double name="A" value="1"/></constants>)" + kComponents +
                      Component("label", "Title") + kEnd))
        << mLayout->GetLastError();
    EXPECT_FALSE(Build(kComponents + Component("label", "Other") + kEnd));
    EXPECT_NE(mLayout->GetLastError().find("a rebuild needs a new builder"), std::string::npos);
    EXPECT_EQ(Find("Other"), nullptr);
    EXPECT_NE(Find("Title"), nullptr) << "the first build stays";
}

TEST_F(BuildTest, ThePartSlotsLeaveTheLookAndFeelAlone)
{
    // The unknown child is a probe. A build that reads the look and feel node fails on it, so
    // success with the same text on builder 1 shows that the node was skipped there.
    const std::string layout = "<lookandfeel><bogus/></lookandfeel>" + kComponents + kEnd;
    EXPECT_FALSE(Build(layout, 0));
    EXPECT_NE(Error().find("Invalid Node in LookAndFeel: bogus"), std::string::npos) << Error();
    NewBuilder(1);
    EXPECT_TRUE(Build(layout)) << mLayout->GetLastError();
}

TEST_F(BuildTest, TheRootViewsSizeIsThePlaceholderOfTheComponentsNode)
{
    ASSERT_TRUE(Build(kComponents + R"(<label title="Full" x="0" y="0" w="PW" h="PH"/>)" + kEnd));
    EXPECT_EQ(mRoot->getWidth(), 800);
    EXPECT_EQ(Find("Full")->getWidth(), 800);

    mRoot->setSize(0, 600);
    NewBuilder();
    // With a root width of 0 the placeholder PW counts as 0, so PW+5 gives 5, and the components
    // node then resizes the root view to that.
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="PW+5" h="PH"/>)")) << mLayout->GetLastError();
    EXPECT_EQ(mRoot->getWidth(), 5) << "a root 0 wide leaves the reset placeholder";
}

TEST_F(BuildTest, SharedComponentsRefuseTwoTooltipSources)
{
    const std::string both = "Can't have both \"text_tooltip\" and \"messagemanager\".";
    const std::string messages = R"(<messagemanager x="0" y="0" w="10" h="10"/>)";
    EXPECT_FALSE(Build("<sharedcomponents><text_tooltip/>" + messages + "</sharedcomponents>" + kComponents + kEnd));
    EXPECT_NE(Error().find(both), std::string::npos) << Error();
    NewBuilder();
    // Two message managers get the same message as the mixed pair, although no text_tooltip is
    // present.
    EXPECT_FALSE(Build("<sharedcomponents>" + messages + messages + "</sharedcomponents>" + kComponents + kEnd));
    EXPECT_NE(Error().find(both), std::string::npos) << Error();

    NewBuilder();
    // The order decides: a messagemanager after a text_tooltip is refused above, but a
    // text_tooltip after a messagemanager is accepted. The unknown element "whatever" doesn't fail
    // the build either.
    ASSERT_TRUE(Build("<sharedcomponents>" + messages + R"(<text_tooltip/><dialog_midi_assign/><whatever/>
        <debugtoolbar/></sharedcomponents>)" + kComponents + Component("label", "Tipped", R"(tooltip="hello")") + kEnd))
        << mLayout->GetLastError();
    ASSERT_NE(mLayout->GetMessageManager(), nullptr);
    EXPECT_EQ(mLayout->GetMessageManager()->getParentComponent(), mRoot.get());
    EXPECT_EQ(Find("Message Manager"), mLayout->GetMessageManager());
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::Tooltip*>(mLayout->GetTextTooltipManager()->GetDisplay()), nullptr)
        << "the later text_tooltip replaced the message manager with its bubble";
    EXPECT_TRUE(mLayout->GetTextTooltipManager()->IsRegistered(Find("Tipped")));
    EXPECT_EQ(mLayout->GetTextTooltipManager()->GetRegisteredCount(), 1u) << "only components with a tooltip text";
    EXPECT_TRUE(mLayout->GetShared().mDebugToolbar);
}

TEST_F(BuildTest, TheMessageManagerJoinsTheParentItNamesAfterTheTree)
{
    // Panel is declared after the shared components that name it, so the parent can only be found
    // once the tree exists.
    ASSERT_TRUE(Build(R"(<sharedcomponents><messagemanager parent="Panel" x="0" y="0" w="10" h="10"/></sharedcomponents>)" + kComponents +
                      Component("label", "Panel") + kEnd))
        << mLayout->GetLastError();
    EXPECT_EQ(mLayout->GetMessageManager()->getParentComponent(), Find("Panel"));

    NewBuilder();
    EXPECT_FALSE(Build(R"(<sharedcomponents><messagemanager parent="Nowhere" x="0" y="0" w="10" h="10"/></sharedcomponents>)" + kComponents +
                       Component("label", "Panel") + kEnd +
                       R"(<actions><signal_dispatcher title="Dispatch" slot_transfered="SignalAllVoid"/></actions>)"));
    EXPECT_NE(Error().find("Couldn't find component Nowhere (parent of messagemanager)"), std::string::npos)
        << Error();
    // The build returned false, yet what it made before the parent lookup stays in place.
    EXPECT_NE(Find("Panel"), nullptr);
    EXPECT_EQ(mLayout->GetShared().mActions.count("Dispatch"), 1u) << "components and actions were built first";
}

TEST_F(BuildTest, RecordingWritesTheUsedNamesSortedBesideTheLayout)
{
    LayoutBuilder& builder = NewBuilder();
    // The elements a, b and c are not known widgets, so the hook has to supply their components.
    PlainCustomWidgets(builder);
    builder.GetShared().mRecordUsedComponents = true;
    const std::string path = WriteLayout("gui/main_gui.xml", "<rootnode>" + kComponents + Component("b", "B") +
                                                                 Component("a", "A") + Component("c", "C") + kEnd +
                                                                 "</rootnode>");
    ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
    // The attribute reader records the two gradients it looks for on every component.
    EXPECT_EQ(ReadFile(mDir.File("gui/usedcomponents_main_gui.csv")), "a,b,bg-gradient,c,fg-gradient,");
    EXPECT_TRUE(Logged("Record all used components on file " + mDir.File("gui/usedcomponents_main_gui.csv")));
}

TEST_F(BuildTest, AfterTheTreeEveryComponentIsInitialisedInNameOrderThenAsynchronously)
{
    std::vector<std::string> events;
    LayoutBuilder& builder = NewBuilder();
    builder.mCustomWidget = [&](const XmlTools::Node*, const std::string& name) {
        return new PassRecorder(name, events);
    };
    // Declared as b, a, c so that name order differs from declaration order; a build that followed
    // the document would give "init b" first.
    ASSERT_TRUE(Build(kComponents + Component("pass", "b") + Component("pass", "a") + Component("pass", "c") + kEnd))
        << mLayout->GetLastError();
    // The two passes don't interleave: the last init comes before the first async.
    EXPECT_EQ(events, (std::vector<std::string>{"init a", "init b", "init c", "async a", "async b", "async c"}));
}

TEST_F(BuildTest, AComponentFailingAPassAfterTheTreeEndsTheBuildWithItsError)
{
    std::vector<std::string> events;
    LayoutBuilder& builder = NewBuilder();
    // The return type is spelled out because the two branches return different pointer types,
    // which a lambda can't deduce.
    builder.mCustomWidget = [&](const XmlTools::Node* element, const std::string& name) -> SmartComponent* {
        // Built from pointer and length, so the comparison doesn't depend on the parser ending the
        // name with a zero.
        if (std::string(element->name(), element->name_size()) == "thrower")
            return new PassThrower(name, events);
        return new PassRecorder(name, events);
    };
    EXPECT_FALSE(Build(kComponents + Component("thrower", "a") + Component("pass", "b") + kEnd));
    // "a" comes first in name order: nothing after it runs, the tree stays.
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_NE(mLayout->GetLastError().find("[XML] Error on parse file "), std::string::npos);
    EXPECT_NE(mLayout->GetLastError().find(" : no init today"), std::string::npos) << mLayout->GetLastError();
    EXPECT_NE(builder.FindComponent("b"), nullptr);
}

TEST_F(BuildTest, TheLogTellsTheParserFaultAndTheTimes)
{
    EXPECT_FALSE(Build(kComponents + kEnd + "</components>"));
    const int hint = LineOf("you might have too many closing brackets");
    const int error = LineOf("[XML] Error on parse file");
    // LineOf gives -1 for a missing line, which would pass the "less than" check below, so the
    // hint has to be proven present first. A missing error line needs no such guard: -1 is never
    // above a valid hint index.
    ASSERT_GE(hint, 0);
    EXPECT_LT(hint, error) << "the hint comes first";
    EXPECT_NE(Error().find("expected element name"), std::string::npos) << Error();

    NewBuilder();
    ASSERT_TRUE(Build(kComponents + Component("led", "Cutoff") + kEnd)) << mLayout->GetLastError();
    EXPECT_TRUE(Logged("[led] BuildUI Loading time : "));
    EXPECT_TRUE(Logged("[COMPONENTS+ACTIONS] BuildUI Loading time : "));
    // The count is 2 although the root element holds a single led.
    EXPECT_TRUE(Logged("[XML] Parse file OK. (2 Components)"));
    EXPECT_TRUE(Logged("BuildComponentsNode : "));
}

TEST_F(BuildTest, AMidiAssignmentShapeOtherThanSixteenBy130IsRefused)
{
    // The 16 channels are right and 129 is one short of 130, so only the second dimension can
    // cause the refusal. It's thrown while the builder is being made, before any layout is read.
    FakeMidiAssignments odd(16, 129);
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { NewBuilder(0, &odd); })),
              "MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side");
}

/*
 * Builds layouts with an actions section and checks how signals are wired to slots, how actions
 * are named and registered, and which error each faulty element gives. The fixture assembles the
 * XML, installs hooks for one custom widget and one custom action, and turns a source's
 * connections into readable strings, so expected wiring can be written as a set. Builder and root
 * are fixture state: the failure helper replaces both before each case, so components left by an
 * earlier build can't influence the next one.
 */
#include "LayoutTestSupport.h"
#include "../actions/TabbedGroupTestSupport.h"
#include "TutorialWidgetsElement.h"

#include "jucekelvoralib/src/actions/layout/Layout.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroupControlled.h"

#include <set>

using namespace LayoutSupport;
using JuceKelvoraLib::DeclarativeUI::Signals;
using JuceKelvoraLib::DeclarativeUI::SignalConnectionKey;
using JuceKelvoraLib::DeclarativeUI::SlotOf;
using JuceKelvoraLib::DeclarativeUI::e_void_void;
using JuceKelvoraLib::TabbedGroup;
using JuceKelvoraLib::TabbedGroupControlled;

namespace
{
const std::string kComponents = R"(<components x="0" y="0" w="PW" h="PH">)";
const std::string kEnd = "</components>";

std::string Label(const std::string& title)
{
    return "<label title=\"" + title + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
}

// A component that offers none of the disable slots.
class Undisableable : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    // Refuses just this one name and leaves every other to the base class. The base isn't asked at
    // all for the refused name, so the slot is not registered.
    bool RegisterSlotImpl(const std::string& name) override
    {
        return name != "SetDisabledVoid" && SmartComponent::RegisterSlotImpl(name);
    }
};

// An action with one void slot of the given name.
class SlotAction : public RecordingAction
{
public:
    // The base class needs the finished arguments in the initializer list, so a lambda called on
    // the spot fills them in.
    SlotAction(const std::string& title, const std::string& slot)
        : RecordingAction("SlotAction", [&] {
              JuceKelvoraLib::DeclarativeUI::SActionArgs args;
              args.mTitle = title;
              return args;
          }())
    {
        // The slot does nothing when called. The tests look only at whether it exists and whether
        // a connection ends at it.
        RegisterSlot(slot, e_void_void, SlotOf<e_void_void>([] {}));
    }
};

class WiringTest : public LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutTestBase::SetUp();
        LayoutBuilder& builder = NewBuilder();
        Hooks(builder);
    }

    // The hooks belong to one builder, so they must be installed again after each NewBuilder().
    // The widget hook answers elements that aren't built in, such as "plain".
    void Hooks(LayoutBuilder& builder)
    {
        builder.mCustomWidget = [](const XmlTools::Node*, const std::string& name) { return new Undisableable(name); };
        builder.mCustomAction = [](const XmlTools::Node* element, const std::string& title) -> ISmartComponentListener* {
            // An action without an "offers" attribute gets null, which the builder reports as an
            // unknown node. That is how the element "foo" reaches its error message in the naming
            // test.
            const XmlTools::Attribute* slot = element->first_attribute("offers");
            return slot == nullptr ? nullptr : new SlotAction(title, slot->value());
        };
    }

    bool BuildWith(const std::string& components, const std::string& actions, int32_t slot = 0)
    {
        // Slot 0 keeps the current builder, so a hook or a builder that the test has put in place
        // itself survives. Any other slot means a new builder, and the fixture's hooks are
        // installed on it.
        if (slot != 0)
            Hooks(NewBuilder(slot));
        return Build(kComponents + components + kEnd + "<actions>" + actions + "</actions>");
    }

    // Runs a build that must fail and returns its error without the leading file path, so cases
    // can compare the complete message.
    std::string Failure(const std::string& components, const std::string& actions)
    {
        Hooks(NewBuilder());
        // A new root drops the components of the previous case, and the builder made after it
        // works on that root.
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        Hooks(NewBuilder());
        EXPECT_FALSE(BuildWith(components, actions)) << actions;
        const std::string prefix = "[XML] Error on parse file " + mDir.File("main_gui.xml") + " : ";
        const std::string error = Error();
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test. An error without the prefix is returned whole and so shows up in the failed
        // comparison.
        return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
    }

    // "source.signal>destination.slot" for every connection the source's signals hold.
    std::set<std::string> ConnectionsOf(const std::string& source) const
    {
        std::set<std::string> names;
        // The source has to exist, because the result is used without a check. As the names go
        // into a set, their order doesn't matter and a connection made twice would appear once.
        Signals* signals = mLayout->FindSignalSource(source);
        for (const SignalConnectionKey& key : signals->GetConnectionKeys())
            names.insert(source + "." + key.mSignalName + ">" + NameOfSlots(key.mSlotOwner) + "." + key.mSlotName);
        return names;
    }

    std::string NameOfSlots(JuceKelvoraLib::DeclarativeUI::Slots* slots) const
    {
        // A connection key holds only a pointer to the slots' owner, so the name is found by
        // comparing addresses. Components are searched before actions. The actions need a dynamic
        // cast, which gives null for one that has no slots, and "?" marks an owner found in
        // neither.
        for (const auto& [name, component] : mLayout->GetShared().mComponents)
            if (component != nullptr && static_cast<JuceKelvoraLib::DeclarativeUI::Slots*>(component) == slots)
                return name;
        for (const auto& [name, action] : mLayout->GetShared().mActions)
            if (dynamic_cast<JuceKelvoraLib::DeclarativeUI::Slots*>(action) == slots)
                return name;
        return "?";
    }
};

using Set = std::set<std::string>;
} // namespace

TEST_F(WiringTest, ConnectReachesOneDestinationOrEveryMatchingOne)
{
    ASSERT_TRUE(BuildWith(Label("Osc") + Label("Osc1") + Label("Osc2") + Label("MainOscView") + Label("Filter"),
                          R"(<noop title="Act" offers="SetDisabledVoid"/>
        <connect title="c1" src="Filter" signal="MouseDownVoid" dest="Osc" slot="SetDisabledVoid" subname="0"/>
        <connect title="c2" src="Osc" signal="MouseUpVoid" dest="Osc" slot="SetDisabledVoid" subname="1"/>
        <connect title="c3" src="Osc1" signal="MouseDownVoid" dest="*" slot="SetDisabledVoid"/>)"))
        << mLayout->GetLastError();
    EXPECT_EQ(ConnectionsOf("Filter"), (Set{"Filter.MouseDownVoid>Osc.SetDisabledVoid"}));
    // With subname="1" the destination is a part of a name: "Osc" matches Osc, Osc1, Osc2 and
    // MainOscView, but not Filter. The match in the middle of MainOscView shows that it isn't
    // limited to the start of the name.
    EXPECT_EQ(ConnectionsOf("Osc"), (Set{"Osc.MouseUpVoid>MainOscView.SetDisabledVoid", "Osc.MouseUpVoid>Osc.SetDisabledVoid",
                                         "Osc.MouseUpVoid>Osc1.SetDisabledVoid", "Osc.MouseUpVoid>Osc2.SetDisabledVoid"}));
    const Set everyone = ConnectionsOf("Osc1");
    EXPECT_EQ(everyone.count("Osc1.MouseDownVoid>Osc1.SetDisabledVoid"), 1u) << "the source itself is included";
    EXPECT_EQ(everyone.count("Osc1.MouseDownVoid>View Component.SetDisabledVoid"), 1u);
    EXPECT_EQ(everyone.count("Osc1.MouseDownVoid>Act.SetDisabledVoid"), 1u) << "and the action holding the slot";
    // The seven are the five labels, the root's "View Component" and the action Act, which the
    // star reaches because it offers the slot.
    EXPECT_EQ(everyone.size(), 7u);
    EXPECT_EQ(mLayout->GetShared().mActions.count("c1"), 0u) << "connections register nothing";
}

TEST_F(WiringTest, ConnectionFailuresNameTheirEnds)
{
    struct SCase
    {
        std::string mComponents, mActions, mError;
    };
    // The second case also names a signal and a slot that no label has, yet the error is about the
    // source, so the source is looked up first. In the first case "B" comes from the widget hook
    // and refuses the slot, which makes even a star destination fail.
    const SCase cases[] = {
        {Label("A") + "<plain title=\"B\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>",
         R"(<connect title="c" src="A" signal="MouseDownVoid" dest="*" slot="SetDisabledVoid"/>)",
         "Cannot connect signal MouseDownVoid from component  (A) to slot SetDisabledVoid for component (B)"},
        {Label("A"), R"(<connect title="c" src="Z" signal="S" dest="A" slot="T"/>)",
         "Connector src (Z) not found on component or listener"},
        {Label("A"), R"(<connect title="c" src="A" signal="MouseDownVoid" dest="Z" slot="T"/>)",
         "Component dest (Z) not found on component or listener"},
        {Label("A"), R"(<connect title="c" src="A" signal="MouseDownVoid" slot="T"/>)",
         "Attribute (dest) required not defined"},
        {Label("A") + Label("B"), R"(<multi_connect title="m" signal="MouseDownVoid" slot="SetDisabledVoid">
            <src name="A"/><target name="B"/></multi_connect>)",
         "[multi_connect] Unknown node target, or missing name attribute"},
        {Label("A"), R"(<multi_connect title="m" signal="MouseDownVoid" slot="SetDisabledVoid"><src name="A"/>
            </multi_connect>)",
         "[multi_connect] Missing sources or destinations"},
        {Label("A"), R"(<discrete_signal_converter title="d" type="int" signal="MouseDownVoid"/>)",
         "[discrete converter] can't have attribute src without attribute signal."},
        {Label("A"), R"(<discrete_signal_converter title="d" type="int" src="A" signal="MouseDownVoid"
            slot="SetDisabledVoid"/>)",
         "[discrete converter] can't have attribute dest without attribute slot."},
    };
    for (const SCase& each : cases)
        EXPECT_EQ(Failure(each.mComponents, each.mActions), each.mError) << each.mActions;
}

TEST_F(WiringTest, MultiConnectJoinsEveryPairButItself)
{
    // Two sources and two destinations make four pairs. With self_connection="0" the pairs A to A
    // and B to B are left out, so each source keeps one connection.
    ASSERT_TRUE(BuildWith(Label("A") + Label("B"), R"(<multi_connect title="m" signal="MouseDownVoid"
        slot="SetDisabledVoid" self_connection="0"><src name="A"/><src name="B"/><dest name="A"/><dest name="B"/>
        </multi_connect>)"))
        << mLayout->GetLastError();
    EXPECT_EQ(ConnectionsOf("A"), (Set{"A.MouseDownVoid>B.SetDisabledVoid"}));
    EXPECT_EQ(ConnectionsOf("B"), (Set{"B.MouseDownVoid>A.SetDisabledVoid"}));
}

TEST_F(WiringTest, PartSlotsSkipTheMainSlotSourcesByExactName)
{
    // Neither end of this connection exists, yet the build succeeds, because in a part slot a
    // connection from this source is skipped before its destination is looked up. The lower-case
    // spelling below is not skipped and fails on its source.
    EXPECT_TRUE(BuildWith(Label("A"),
                          R"(<connect title="c" src="Toolbar_Preset_Lib" signal="S" dest="Nowhere" slot="T"/>)", 1))
        << mLayout->GetLastError();
    mRoot = std::make_unique<SmartComponent>("root");
    mRoot->setSize(800, 600);
    EXPECT_FALSE(BuildWith(Label("A"),
                           R"(<connect title="c" src="toolbar_preset_lib" signal="S" dest="Nowhere" slot="T"/>)", 1));
    EXPECT_NE(Error().find("Connector src (toolbar_preset_lib) not found"), std::string::npos) << Error();
}

TEST_F(WiringTest, AConverterIsWiredOnlyWhereItsElementSays)
{
    ASSERT_TRUE(BuildWith(Label("A"),
                          R"(<discrete_signal_converter title="Conv" type="int" src="A" signal="MouseDownVoid"/>)"))
        << mLayout->GetLastError();
    ASSERT_NE(mLayout->FindAction("Conv"), nullptr);
    // The element names a source but no destination, so the set must hold the incoming connection
    // alone. The converter's slot, ConvertVoid, is chosen by the converter and not by the XML.
    EXPECT_EQ(ConnectionsOf("A"), (Set{"A.MouseDownVoid>Conv.ConvertVoid"}));
}

TEST_F(WiringTest, ActionsAreNamedOnceBesideTheComponents)
{
    struct SCase
    {
        std::string mActions, mError;
    };
    // Element names are case-sensitive, so "Layout" is unknown while "layout" is an action. A
    // connect element registers nothing, but its title is still checked against the component
    // names, and two actions can't share a title either.
    const SCase cases[] = {
        {R"(<foo title="X"/>)", "Actions - Node not existing foo title = X"},
        {R"(<Layout title="X"/>)", "Actions - Node not existing Layout title = X"},
        {R"(<connect title="A" src="A" signal="MouseDownVoid" dest="A" slot="SetDisabledVoid"/>)",
         "Name already used for component A."},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllVoid"/><layout title="D"/>)", "ComponentListener D already found."},
        {R"(<animation title="An" component="Z"/>)", "Widget (Z) not found on node An"},
        {R"(<tabbed_group title="G"><controller control="A"/></tabbed_group>)",
         "Controller (A) on group G should be a toggle button"},
    };
    for (const SCase& each : cases)
        EXPECT_EQ(Failure(Label("A"), each.mActions), each.mError) << each.mActions;
}

TEST_F(WiringTest, TheActionsNodeKeepsLayoutsTutorialAndCustomActions)
{
    std::vector<std::string> asked;
    // Replaces the fixture's hook to record what it is asked for. Only the capitalised "Layout"
    // may arrive here, as the other elements are built in.
    mLayout->mCustomAction = [&](const XmlTools::Node* element, const std::string& title) -> ISmartComponentListener* {
        asked.push_back(JuceKelvoraLib::DeclarativeUI::LayoutXml::NameOf(element) + " " + title);
        return new SlotAction(title, "Any");
    };
    ASSERT_TRUE(BuildWith(Label("A") + TutorialWidgetsElement::Widgets("Tuto", 400), R"(<layout title="L1"/><tuto_action title="Tuto"/>
        <actions><layout title="L2"/><animated-layout title="L3"/></actions><Layout title="Custom"/>)"))
        << mLayout->GetLastError();
    // L1 is read first, then the nested element starts the list again and adds L2 and L3. L1 drops
    // out of the list but remains registered as an action, which the lookup further down confirms.
    ASSERT_EQ(mLayout->GetLayouts().size(), 2u) << "a nested actions element restarts the list";
    EXPECT_EQ(mLayout->GetLayouts()[0], mLayout->FindAction("L2"));
    ASSERT_NE(mLayout->GetTutorialAction(), nullptr);
    EXPECT_EQ(mLayout->GetTutorialAction(), mLayout->FindAction("Tuto")) << "the builder keeps its tutorial action";
    EXPECT_EQ(asked, (std::vector<std::string>{"Layout Custom"}));
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::Layout*>(mLayout->FindAction("L1")), nullptr);
    EXPECT_TRUE(Logged("[XML] Add actions layout (L1)"));
    EXPECT_TRUE(Logged("[layout] BuildUI Loading time : "));
}

TEST_F(WiringTest, TabbedGroupsGetTheirControllersAndDefault)
{
    ASSERT_TRUE(BuildWith(Label("Page1") + Label("Page2") +
                              R"(<button title="Toggle" x="0" y="0" w="1" h="1"/>)",
                          R"(<tabbed_group title="Plain"><controller control="Toggle" component="Page1"/>
            <default component="Page2"/></tabbed_group>)"))
        << mLayout->GetLastError();
    auto* plain = dynamic_cast<TabbedGroup*>(mLayout->FindAction("Plain"));
    ASSERT_NE(plain, nullptr);
    // The group has no parameter on its default, so it must be the plain class and not the
    // controlled one.
    EXPECT_EQ(dynamic_cast<TabbedGroupControlled*>(plain), nullptr);
    ASSERT_EQ(plain->GetConnections().size(), 1u);
    auto* toggle = dynamic_cast<JuceKelvoraLib::Button*>(Find("Toggle"));
    EXPECT_EQ(plain->GetConnections()[0].mButton, toggle);
    EXPECT_EQ(plain->GetConnections()[0].mPage, Find("Page1"));
    // One connection is a single toggle: a default page that is not the off page turns it on.
    EXPECT_TRUE(toggle->GetToggleState());
    EXPECT_TRUE(Find("Page1")->GetRequestedVisible());
    std::vector<std::string> signals;
    ActionTest::SignalLog log(signals);
    log.Listen(*plain, "ChangeFinished");
    // The mouse release and the SetActive call below are logged together, and exactly one
    // ChangeFinished may come out of the two.
    toggle->mouseUp(ActionTest::MouseWith(*toggle, 0));
    JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(plain->GetSlot("SetActive", entry));
    // The slot is stored in a boost::any, so the cast must name its exact type, a void function
    // taking an int, or it throws. Index 0 turns the single toggle off and hides its page.
    boost::any_cast<SlotOf<JuceKelvoraLib::DeclarativeUI::e_void_int>>(entry.object)(0);
    EXPECT_FALSE(toggle->GetToggleState());
    EXPECT_FALSE(Find("Page1")->GetRequestedVisible());
    EXPECT_EQ(signals, (std::vector<std::string>{"ChangeFinished"}));

    // A parameter on the first default binds the group, whose default then re-applies the
    // parameter's tab (0), which a group without tabs does not have; a plain group refuses
    // the -1 of a default without index. Only the first default is looked at.
    DispatchersTest::FakeParamModel model;
    const std::pair<const char*, const char*> failures[] = {
        {R"(<tabbed_group title="Bound"><default param="7"/></tabbed_group>)",
         "Idx 0 not valid for tabbed button group Bound"},
        {R"(<resizable_tabbed_group title="Unset"><default/><default param="1"/></resizable_tabbed_group>)",
         "Idx -1 not valid for tabbed button group Unset"},
    };
    for (const auto& [actions, error] : failures)
    {
        // The builder holds a pointer to the root, so it is released before the root is replaced.
        mLayout.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        // Made by hand because this builder needs the parameter model. It therefore has to be
        // given the resource path here, and BuildWith() keeps it since no slot is passed.
        mLayout = std::make_unique<TabbedGroupSupport::ModelBuilder>(&mPresets, &mMidi, mRoot.get(), model);
        mLayout->SetResourcesPath(mDir.Path() + "/");
        EXPECT_FALSE(BuildWith("", actions)) << actions;
        EXPECT_EQ(Cause(), error);
    }

    mRoot = std::make_unique<SmartComponent>("root");
    mRoot->setSize(800, 600);
    const std::string path = WriteLayout(
        "klavro.xml", "<rootnode>" + kComponents + kEnd + R"(<actions><sliding_tabbed_group title="S"/></actions>)" +
                          "</rootnode>");
    // Goes to BuildUI directly because the instrument name is an argument there. The sliding
    // element must still give a plain group in a part slot, and the log names it "tabbed_group".
    ASSERT_TRUE(NewBuilder(1).BuildUI(path, "Klavro", false)) << mLayout->GetLastError();
    auto* klavro = dynamic_cast<TabbedGroup*>(mLayout->FindAction("S"));
    ASSERT_NE(klavro, nullptr);
    EXPECT_EQ(dynamic_cast<TabbedGroupControlled*>(klavro), nullptr);
    EXPECT_TRUE(Logged("[XML] Add actions tabbed_group (S)"));
}

// Dispatchers and converters built from a layout's actions section: the builder's wiring of
// the converters and the teardown of an editor whose actions call its components.

#include "LayoutTestSupport.h"

#include <boost/any.hpp>

using namespace LayoutSupport;
using JuceKelvoraLib::DeclarativeUI::SignalOf;
using JuceKelvoraLib::DeclarativeUI::SignalSlotEntry;
using JuceKelvoraLib::DeclarativeUI::Slots;
using JuceKelvoraLib::DeclarativeUI::SlotOf;
using JuceKelvoraLib::DeclarativeUI::e_void_int;

namespace
{
// A "signalprobe" element: the int signal "Moved" and the int slot "Count", which records.
class SignalKnob : public SmartComponent
{
public:
    // The slot keeps a reference to the caller's vector but its own copy of the name, so the
    // vector must outlive every call of the slot. A knob "A" that receives 7 records "A.7".
    SignalKnob(const std::string& name, std::vector<std::string>& calls) : SmartComponent(name)
    {
        RegisterSignal("Moved", e_void_int, &mMoved);
        RegisterSlot("Count", e_void_int, SlotOf<e_void_int>([&calls, name](int value) {
                         calls.push_back(name + "." + std::to_string(value));
                     }));
    }
    SignalOf<e_void_int> mMoved;
};

class DispatchersInLayoutTest : public LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutTestBase::SetUp();
        Hooks(NewBuilder());
    }

    // The hook belongs to one builder, so each new builder needs it before it builds; SetUp and
    // Failure both do this.
    void Hooks(LayoutBuilder& builder)
    {
        builder.mCustomWidget = [this](const XmlTools::Node*, const std::string& name) -> SmartComponent* {
            return new SignalKnob(name, mCalls);
        };
    }

    bool BuildActions(const std::string& actions)
    {
        return Build(R"(<components x="0" y="0" w="PW" h="PH">
            <signalprobe title="A" x="0" y="0" w="10" h="10"/><signalprobe title="B" x="0" y="0" w="10" h="10"/></components>
            <actions>)" + actions + "</actions>");
    }

    // Builds actions that must fail, on a fresh root and builder so that no case sees another's
    // components. Returns the message after the first " : " that follows "main_gui.xml", which
    // drops the location in front. If either text is missing, the search ends in npos and the
    // whole error comes back.
    std::string Failure(const std::string& actions)
    {
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        Hooks(NewBuilder());
        EXPECT_FALSE(BuildActions(actions)) << actions;
        const std::string error = Error();
        const size_t cut = error.find(" : ", error.find("main_gui.xml"));
        return cut == std::string::npos ? error : error.substr(cut + 3);
    }

    // Dereferences the cast unchecked, so call it only after a successful build and with the title
    // of a signalprobe.
    SignalKnob& SignalKnobNamed(const std::string& name) { return *dynamic_cast<SignalKnob*>(Find(name)); }

    std::vector<std::string> mCalls;
};

// A's signal feeds both D, which passes the int on to A and B, and C, which takes the int as an
// index into its children and sends that child's value to B. K has the fixed index 0, so it sends
// 7 to A.
const std::string kEditorActions = R"(
    <signal_dispatcher title="D" slot_transfered="SignalAllInt">
      <target title="A" slot="Count"/><target title="B" slot="Count"/></signal_dispatcher>
    <connect title="c" src="A" signal="Moved" dest="D" slot="SignalAllInt"/>
    <discrete_signal_converter title="C" type="int" src="A" signal="Moved" dest="B" slot="Count">
      <child int="5"/><child int="6"/></discrete_signal_converter>
    <discrete_constant_converter title="K" type="int" constant="0" dest="A" slot="Count">
      <child int="7"/></discrete_constant_converter>)";
} // namespace

TEST_F(DispatchersInLayoutTest, ConvertersAreWiredFromTheirAttributes)
{
    ASSERT_TRUE(BuildActions(kEditorActions)) << mLayout->GetLastError();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"A.7"})) << "the constant converter sends once, when wired";
    mCalls.clear();
    SignalKnobNamed("A").mMoved(1);
    // Moved(1) goes through D unchanged as A.1 and B.1, then C sends its child at index 1, which
    // is 6. The comparison also fixes the order, with the dispatcher's calls first.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"A.1", "B.1", "B.6"}));
}

TEST_F(DispatchersInLayoutTest, ConverterWiringFailuresNameTheirEnds)
{
    // The texts are compared whole, so even the double space before "(A)" counts. A missing
    // component, an unregistered signal and a connection refused for its type each have their own
    // message.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<discrete_signal_converter title="t" type="int" src="Z" signal="Moved"/>)",
         "Connector src (Z) not found on component or listener"},
        {R"(<discrete_signal_converter title="t" type="int" dest="Z" slot="Count"/>)",
         "Connector dest (Z) not found on component or listener"},
        {R"(<discrete_signal_converter title="t" type="int" src="A" signal="TextChanged"/>)",
         "Cannot connect signal TextChanged from component  (A) to discrete converter (t)"},
        {R"(<discrete_signal_converter title="t" type="string" dest="A" slot="Count"/>)",
         "Cannot connect discrete converter (t) to slot Count for component (A)"},
        {R"(<discrete_signal_converter title="t" type="int" src="A" signal="Nope"/>)",
         "this signal is not registered: Nope"},
    };
    for (const auto& [actions, error] : cases)
        EXPECT_EQ(Failure(actions), error) << actions;
}

TEST_F(DispatchersInLayoutTest, TheBuilderDestroysItsActionsBeforeTheComponentsAreGone)
{
    ASSERT_TRUE(BuildActions(kEditorActions)) << mLayout->GetLastError();
    SignalKnob& a = SignalKnobNamed("A");
    // Only the builder goes here. The components belong to mRoot, so the reference to A stays
    // valid and its signal can still be fired.
    mLayout.reset();
    mCalls.clear();
    a.mMoved(2);
    EXPECT_TRUE(mCalls.empty()) << "the destroyed actions left every connection to their slots";
    mRoot.reset();
}

TEST_F(DispatchersInLayoutTest, ActionsThatOutliveTheirComponentsCallNothing)
{
    ASSERT_TRUE(BuildActions(kEditorActions)) << mLayout->GetLastError();
    auto* dispatcher = dynamic_cast<Slots*>(mLayout->FindAction("D"));
    ASSERT_NE(dispatcher, nullptr);
    // The reverse order: the components go first while the builder keeps D alive, so the
    // dispatcher pointer can still be used.
    mRoot.reset();
    mCalls.clear();
    SignalSlotEntry entry;
    ASSERT_TRUE(dispatcher->GetSlot("SignalAllInt", entry));
    // Calls D's slot directly, as the knob that used to fire it is gone. The cast needs the exact
    // slot type and throws on any other. With A and B alive, the 3 would be recorded as A.3 and
    // B.3.
    boost::any_cast<SlotOf<e_void_int>>(entry.object)(3);
    EXPECT_TRUE(mCalls.empty());
    mLayout.reset();
}

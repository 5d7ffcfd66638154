/*
 * Checks a converter that turns an index into the table entry at that place and sends it through
 * the signal of the table's type, without any parameter behind it. Convert sends one entry,
 * ConvertVoid sends them all in order, and ChangeChildValue replaces an entry for later
 * conversions. The signature of a connected source decides which of the first two it drives. The
 * constant variant has its index fixed in the XML and sends its entry while a slot is being
 * connected. Make wires the outputs first, so the target's record shows everything a test sets
 * off.
 */
#include "DispatchersTestSupport.h"

#include "jucekelvoralib/src/actions/dispatchers/DiscreteSignalConverter.h"

namespace DispatchersTest
{
namespace
{
class DiscreteSignalConverterTest : public ActionTest
{
protected:
    // A converter titled "t" from its element, its output wired to the recording target "out".
    std::unique_ptr<DiscreteSignalConverter> Make(const std::string& element)
    {
        UITest::Xml xml(element);
        std::unique_ptr<DiscreteSignalConverter> converter(DiscreteSignalConverter::Create(xml.Root(), "t", mShared));
        Wire(*converter);
        return converter;
    }

    // Every output signal of the converter into the slot of its signature on "out".
    void Wire(DiscreteSignalConverter& converter)
    {
        // ColorChanged goes to the "string" slot because a colour is sent as text, so colours and
        // strings look alike in the record.
        for (const auto& [signal, slot] : std::vector<std::pair<std::string, std::string>>{
                 {"IntIntChanged", "int_int"}, {"StringIntChanged", "string_int"}, {"StringChanged", "string"},
                 {"ColorChanged", "string"}, {"IntChanged", "int"}})
            EXPECT_TRUE(SignalConnector(&converter, &mOut).Connect(signal, slot)) << signal;
    }

    std::string Refusal(const std::string& element)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] {
            UITest::Xml xml(element);
            delete DiscreteSignalConverter::Create(xml.Root(), "t", mShared);
        }));
    }

    // Targets are held through pointers, so this reference stays valid when a test adds another
    // target and the list grows.
    RecordingTarget& mOut = Target("out");
};
} // namespace

TEST_F(DiscreteSignalConverterTest, ConvertEmitsTheEntryOfTheIndexAndSkipsIgnoredOnes)
{
    // An ignored child keeps its place in the table, so index 2 is still the third child. Its
    // value is an expression: 3*10 gives 30.
    auto converter = Make(R"(<discrete_signal_converter type="int">
        <child int="10"/><child ignore="1"/><child int="3*10"/></discrete_signal_converter>)");
    Invoke<e_void_int>(*converter, "Convert", 2);
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(30)"}));
    // An ignored entry, the index just past the table and a negative one: each sends nothing and
    // raises no error.
    for (int index : {1, 3, -1})
        Invoke<e_void_int>(*converter, "Convert", index);
    EXPECT_TRUE(TakeCalls().empty());
    // Goes through the whole table in order and leaves out the ignored entry.
    Invoke<e_void_void>(*converter, "ConvertVoid");
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(10)", "out.int(30)"}));
}

TEST_F(DiscreteSignalConverterTest, EachTypeEmitsItsOwnSignal)
{
    // A child whose string is the name of a constant gets the constant's value, here "Saw" for
    // NAME.
    mShared.mStringConstants["NAME"] = "Saw";
    struct SCase
    {
        std::string mElement;
        Calls mCalls;
    };
    // Every table is asked for index 7. A string table without children has no upper limit and
    // sends the index as text, a table of one entry sends nothing, and one of eight reaches its
    // last entry. The elements are called c because the name of the root is not checked.
    const SCase cases[] = {
        {R"(<c type="string"/>)", {"out.string(7)"}},
        {R"(<c type="string"><child string="NAME"/></c>)", {}},
        {R"(<c type="string"><child string="A"/><child string="NAME"/><child string="B"/>
            <child string="C"/><child string="D"/><child string="E"/><child string="F"/><child string="NAME"/></c>)",
         {"out.string(Saw)"}},
        {R"(<c type="int_int"><child int1="4" int2="9"/></c>)", {}},
        {R"(<c type="string_int"><child string="x" int="2"/></c>)", {}},
        {R"(<c type="color"><child color="red"/></c>)", {}},
    };
    for (const SCase& each : cases)
    {
        auto converter = Make(each.mElement);
        Invoke<e_void_int>(*converter, "Convert", 7);
        EXPECT_EQ(TakeCalls(), each.mCalls) << each.mElement;
    }
    // The same one-entry tables as above, now asked for index 0, which shows that their silence
    // came from the index. Red leaves as eight hex digits with the alpha first.
    auto pair = Make(R"(<c type="int_int"><child int1="4" int2="9"/></c>)");
    auto text = Make(R"(<c type="string_int"><child string="x" int="2"/></c>)");
    auto colour = Make(R"(<c type="color"><child color="red"/></c>)");
    Invoke<e_void_int>(*pair, "Convert", 0);
    Invoke<e_void_int>(*text, "Convert", 0);
    Invoke<e_void_int>(*colour, "Convert", 0);
    EXPECT_EQ(TakeCalls(), (Calls{"out.int_int(4,9)", "out.string_int(x,2)", "out.string(FFFF0000)"}));
}

TEST_F(DiscreteSignalConverterTest, ChangeChildValueEditsTheTableOnly)
{
    auto text = Make(R"(<c type="string"><child string="old"/></c>)");
    // The new value comes first and the index second. Changing an entry sends nothing by itself;
    // the value shows up at the next Convert.
    Invoke<e_void_string_int>(*text, "ChangeChildValue", std::string("abc"), 0);
    // Index 1 is past the single entry, so the call must neither extend the table nor touch entry
    // 0.
    Invoke<e_void_string_int>(*text, "ChangeChildValue", std::string("ignored"), 1);
    EXPECT_TRUE(TakeCalls().empty());
    Invoke<e_void_int>(*text, "Convert", 0);
    auto number = Make(R"(<c type="int"><child int="1"/></c>)");
    // The slot's signature follows the table: int_int here, string_int for strings and colours.
    // Invoke checks it before calling.
    Invoke<e_void_int_int>(*number, "ChangeChildValue", 42, 0);
    Invoke<e_void_int>(*number, "Convert", 0);
    auto colour = Make(R"(<c type="color"><child color="red"/></c>)");
    // Only the colours in the XML are parsed; a text set later is passed on as it stands.
    Invoke<e_void_string_int>(*colour, "ChangeChildValue", std::string("not parsed"), 0);
    Invoke<e_void_int>(*colour, "Convert", 0);
    EXPECT_EQ(TakeCalls(), (Calls{"out.string(abc)", "out.int(42)", "out.string(not parsed)"}));

    // A table of pairs offers no such slot at all, since one value could not fill an entry.
    auto pair = Make(R"(<c type="int_int"/>)");
    EXPECT_TRUE(SlotNames(*pair, {"ChangeChildValue"}).empty());
}

TEST_F(DiscreteSignalConverterTest, AVoidSourceIsWiredToConvertVoidAndOthersToConvert)
{
    auto converter = Make(R"(<c type="int"><child int="10"/><child int="20"/></c>)");
    RecordingTarget& source = Target("src");
    EXPECT_TRUE(converter->ConnectSignal(&source, "void"));
    EXPECT_TRUE(converter->ConnectSignal(&source, "int"));
    // A known signal with an unsuitable signature returns false, while an unknown name throws, as
    // checked at the end.
    EXPECT_FALSE(converter->ConnectSignal(&source, "string")) << "the connector refuses another signature";
    // The void signal carries no index and therefore sends both entries; the int signal then
    // selects entry 1, which is 20. That makes three calls, in this order.
    source.Emit<e_void_void>();
    source.Emit<e_void_int>(1);
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(10)", "out.int(20)", "out.int(20)"}));
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { converter->ConnectSignal(&source, "nope"); })),
              "this signal is not registered: nope");
}

TEST_F(DiscreteSignalConverterTest, AConstantConverterEmitsItsEntryOnceWhenWired)
{
    const std::string table = R"(<child int="1"/><child int="2"/><child int="3"/>)";
    auto make = [&](const std::string& constant) {
        UITest::Xml xml("<discrete_constant_converter type=\"int\" constant=\"" + constant + "\">" + table +
                        "</discrete_constant_converter>");
        return std::unique_ptr<DiscreteConstantConverter>(DiscreteConstantConverter::Create(xml.Root(), "t", mShared));
    };
    // The constant counts from zero, so "1" selects the second child, whose value is 2.
    auto second = make("1");
    EXPECT_TRUE(second->ConnectSlot(&mOut, "int"));
    // The entry is sent whether or not the connection is accepted, which accounts for the second
    // call.
    EXPECT_FALSE(second->ConnectSlot(&mOut, "int")) << "a second connection is refused";
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(2)", "out.int(2)"})) << "and the entry is still sent";

    // The limit includes the table size: with three entries 3 is still accepted, though no entry
    // stands there.
    auto past = make("3");
    EXPECT_TRUE(past->ConnectSlot(&mOut, "int"));
    EXPECT_TRUE(TakeCalls().empty()) << "the table size is accepted and selects nothing";

    // -1 is read as an unsigned 64-bit number and wraps to 2^64 - 1, so the upper limit catches it
    // as well. The lambda names constant in its capture because structured bindings cannot be
    // captured directly before C++20.
    for (const auto& [constant, error] : std::vector<std::pair<std::string, std::string>>{
             {"4", ": attribute constant too big: 4 (max 3)"},
             {"-1", ": attribute constant too big: 18446744073709551615 (max 3)"}})
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&, constant = constant] { make(constant); })), error) << constant;
    // Built by hand, because make always writes the constant attribute.
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] {
                  UITest::Xml xml(R"(<discrete_constant_converter type="int"/>)");
                  delete DiscreteConstantConverter::Create(xml.Root(), "t", mShared);
              })),
              "Attribute (constant) required not defined");
}

TEST_F(DiscreteSignalConverterTest, MalformedTablesFailTheBuild)
{
    // The type has no default, and each type requires its own attributes on every child that is
    // not ignored. Marking a child as ignored and giving it a value is a contradiction and
    // refused, with the title "t" at the end of the message. The ignore flag takes 0 or 1 only.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<c/>)", "Attribute (type) required not defined"},
        {R"(<c type="float"/>)", "[discrete_signal_converter] Unknown type float"},
        {R"(<c type="int"><item int="1"/></c>)", "[discrete_signal_converter] Unknown node item"},
        {R"(<c type="int"><child ignore="1" int="1"/></c>)",
         "[discrete_signal_converter] ignored child can't have a value.t"},
        {R"(<c type="int"><child/></c>)", "Attribute (int) required not defined"},
        {R"(<c type="int_int"><child int1="1"/></c>)", "Attribute (int2) required not defined"},
        {R"(<c type="string"><child int="1"/></c>)", "Attribute (string) required not defined"},
        {R"(<c type="color"><child/></c>)", "Attribute (color) required not defined"},
        {R"(<c type="int"><child ignore="2"/></c>)",
         "Invalid argument for attribute ignore in node child: required 0 or 1 instead of : 2"},
    };
    for (const auto& [element, error] : cases)
        EXPECT_EQ(Refusal(element), error) << element;
}
} // namespace DispatchersTest

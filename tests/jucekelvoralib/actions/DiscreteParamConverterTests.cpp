/*
 * Checks a converter that links a discrete parameter to a table of entries in both directions. A
 * parameter change selects the entry at the item's index and sends it out as a signal, while the
 * SetParamValue slots write the parameter, whose notification then leads to the same signal. Each
 * test therefore looks at two records: the writes the model received and the calls that reached
 * the target "out". Make wires the outputs before returning, so nothing sent afterwards is missed.
 * Both records are emptied when read.
 */
#include "FakeParamModel.h"

#include "jucekelvoralib/src/actions/dispatchers/DiscreteParamConverter.h"

namespace DispatchersTest
{
namespace ParamConverterFile
{
using Writes = std::vector<std::string>;

class DiscreteParamConverterTest : public ParamActionTest
{
protected:
    // A converter titled "p" from its element, its output signals wired to the recording "out".
    std::unique_ptr<DiscreteParamConverter> Make(const std::string& element)
    {
        UITest::Xml xml(element);
        std::unique_ptr<DiscreteParamConverter> converter(DiscreteParamConverter::Create(xml.Root(), "p", Shared()));
        // All three signals are wired whatever the table's type, so an entry sent through the
        // wrong one appears under another slot name instead of going unnoticed. It also requires
        // each signal to be registered for every type.
        for (const auto& [signal, slot] : std::vector<std::pair<std::string, std::string>>{
                 {"IntIntChanged", "int_int"}, {"StringChanged", "string"}, {"IntChanged", "int"}})
            EXPECT_TRUE(SignalConnector(converter.get(), &mOut).Connect(signal, slot)) << signal;
        return converter;
    }

    std::string Refusal(const std::string& element)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] {
            UITest::Xml xml(element);
            // Should Create succeed against expectation, the object is deleted at once instead of
            // leaking.
            delete DiscreteParamConverter::Create(xml.Root(), "p", Shared());
        }));
    }

    // The base class is complete when this initializer runs, so Target can already use its lists.
    // The target stays owned by the fixture and outlives the converters, which are locals of the
    // tests.
    RecordingTarget& mOut = Target("out");
};

TEST_F(DiscreteParamConverterTest, SelectingAnItemSetsTheParameterAndEmitsItsEntry)
{
    // Without children an int table sends the index itself. Index 3 of five items is written as 3
    // / 4 = 0.75.
    auto converter = Make(R"(<discrete_param_converter type="int" param="Five"/>)");
    Invoke<e_void_int>(*converter, "SetParamValue", 3);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 5 0.75 notify"}));
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(3)"})) << "through the parameter's notification";
    // 5 is one past the last index and -1 lies before the first; neither may reach the model.
    Invoke<e_void_int>(*converter, "SetParamValue", 5);
    Invoke<e_void_int>(*converter, "SetParamValue", -1);
    EXPECT_TRUE(mModel.TakeWrites().empty());
}

TEST_F(DiscreteParamConverterTest, AStringTableIsTheParametersItemNames)
{
    // With no children in the element the entries come from the parameter, so index 2 gives the
    // item name "v2".
    auto converter = Make(R"(<discrete_param_converter type="string" param="Five"/>)");
    mModel.ChangeItem(FakeParamModel::kFive, 2);
    mModel.ChangeItem(FakeParamModel::kFive, 4);
    EXPECT_EQ(TakeCalls(), (Calls{"out.string(v2)", "out.string(v4)"}));
}

TEST_F(DiscreteParamConverterTest, OneNumberedSlotPerItem)
{
    auto converter = Make(R"(<discrete_param_converter type="int" param="Three"/>)");
    // SetParamValue_3 is asked for on purpose: three items give the numbers 0 to 2, and the fourth
    // must be absent.
    EXPECT_EQ(SlotNames(*converter, {"SetParamValue_0", "SetParamValue_1", "SetParamValue_2", "SetParamValue_3"}),
              (std::set<std::string>{"SetParamValue_0", "SetParamValue_1", "SetParamValue_2"}));
    // Index 2 of three items becomes 2 / 2 = 1. The single-item parameter below cannot use that
    // division, as it would be 0 / 0, and has to write 0.
    Invoke<e_void_void>(*converter, "SetParamValue_2");
    auto single = Make(R"(<discrete_param_converter type="int" param="One"/>)");
    Invoke<e_void_int>(*single, "SetParamValue", 0);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 3 1 notify", "set 1 0 notify"}));
}

TEST_F(DiscreteParamConverterTest, WithoutSignalOnChangeOnlyAnExplicitRequestEmits)
{
    // The attribute silences the change and the message after loading alike. The converter still
    // follows the parameter: the explicit request sends the index 1 set in between.
    auto converter = Make(R"(<discrete_param_converter type="int" param="Three" signal_on_param_changed="0"/>)");
    mModel.ChangeItem(FakeParamModel::kThree, 1);
    converter->onAllGUILoaded();
    EXPECT_TRUE(TakeCalls().empty());
    Invoke<e_void_void>(*converter, "ConvertAndSignalParam");
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(1)"}));
}

TEST_F(DiscreteParamConverterTest, TheCompleteEditorHearsTheCurrentValueOncePerParameter)
{
    auto one = Make(R"(<discrete_param_converter type="int" param="Three"/>)");
    // Set directly, with no change reported, so the one call can only come from onAllGUILoaded.
    // 0.5 of three items is index 1.
    mModel.Param(FakeParamModel::kThree).mValue = 0.5f;
    one->onAllGUILoaded();
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(1)"}));

    // Each parameter picks its own column: Three at index 1 gives int1 = 20, Other3 at index 2
    // gives int2 = 31. The complete pair is sent once for each of the two parameters, hence twice
    // with the same numbers.
    auto two = Make(R"(<discrete_param_converter type="int_int" param="Three" param2="Other3">
        <child int1="10" int2="11"/><child int1="20" int2="21"/><child int1="30" int2="31"/>
        </discrete_param_converter>)");
    mModel.Param(FakeParamModel::kOther3).mValue = 1.0f;
    two->onAllGUILoaded();
    EXPECT_EQ(TakeCalls(), (Calls{"out.int_int(20,31)", "out.int_int(20,31)"}));
}

TEST_F(DiscreteParamConverterTest, TwoParametersEmitAPairOnlyForIntIntTables)
{
    auto pair = Make(R"(<discrete_param_converter type="int_int" param="Three" param2="Other3">
        <child int1="10" int2="11"/><child int1="20" int2="21"/><child ignore="1"/></discrete_param_converter>)");
    // Either parameter's change sends a pair made from both current indices. With Three at 1 and
    // Other3 still at 0 this is (20,11); Other3 moving to 1 gives (20,21).
    mModel.ChangeItem(FakeParamModel::kThree, 1);
    mModel.ChangeItem(FakeParamModel::kOther3, 1);
    mModel.ChangeItem(FakeParamModel::kOther3, 2);
    EXPECT_EQ(TakeCalls(), (Calls{"out.int_int(20,11)", "out.int_int(20,21)"})) << "entry 2 is ignored";
    // One index is written to both parameters, each with its own notification.
    Invoke<e_void_int>(*pair, "SetParamValue", 0);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 3 0 notify", "set 4 0 notify"}));
    pair.reset();
    // Those two notifications sent pairs of their own, which must not count against the empty
    // check below.
    TakeCalls();

    // A string has no second half for the second parameter, so neither a change nor an explicit
    // request sends anything.
    auto strings = Make(R"(<discrete_param_converter type="string" param="Three" param2="Other3"/>)");
    mModel.ChangeItem(FakeParamModel::kThree, 2);
    Invoke<e_void_void>(*strings, "ConvertAndSignalParam");
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(DiscreteParamConverterTest, TheParametersMustBeDiscreteWithAsManyItemsAsTheTable)
{
    // The item count must equal the table size. With no children the first parameter sets that
    // size, so in the third case Three gives 3 and the five items of param2 do not fit. A
    // continuous parameter such as Level is refused before any count matters.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<discrete_param_converter type="int" param="Three">
            <child int="1"/><child int="2"/><child int="3"/><child int="4"/></discrete_param_converter>)",
         "IViewControlled - The parameter Three(attached to None) have 3 discrete values but this not match to the "
         "component nb values (4)"},
        {R"(<discrete_param_converter type="int" param="Level"/>)",
         "IViewControlled - The parameter Level(attached to None) should be discrete but isn't, maybe you forgot to "
         "assign an item list for this parameter."},
        {R"(<discrete_param_converter type="int" param="Three" param2="Five"/>)",
         "IViewControlled - The parameter Five(attached to None) have 5 discrete values but this not match to the "
         "component nb values (3)"},
        {R"(<discrete_param_converter type="float" param="Three"/>)", "[discrete_param_converter] Unknown type float"},
    };
    for (const auto& [element, error] : cases)
        EXPECT_EQ(Refusal(element), error) << element;
}
} // namespace ParamConverterFile
} // namespace DispatchersTest

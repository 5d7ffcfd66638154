// Item lists: named lists, references, explicit processor values and generated items.

#include "ParamReadTestSupport.h"

#include <memory>

namespace
{
using ParamReadTest::ParamRefusalTest;
using WrapperLib::ItemList;

// Each test loads one description through LoadKeeping, then compares lists by address through
// Indexed and by content through Texts. Equal addresses prove that two names, or a name and a
// parameter, lead to one list object, which equal texts alone would not show.
class ItemListTest : public ParamReadTest::ParamReadTest
{
protected:
    // Reads the description and keeps the loader, whose index outlives the read.
    int LoadKeeping(const std::string &head, const std::string &vst = "")
    {
        LoaderTest::SDescription description;
        description.mHead = head;
        // Assigning mVst replaces its default, so the mandatory controllers are put back in front
        // of the caller's parameters.
        description.mVst = LoaderTest::kMandatoryControllers + vst;
        // mPath has to be set before the load, because ParseError builds the log prefix it
        // searches for from this path.
        mPath = Write("items.xml", description.Text());
        mLoader = std::make_unique<WrapperLib::ContentLoader>(0, std::vector<std::string>{});
        return mLoader->Load(mPath, "test host");
    }

    // Gives null for a name that is not indexed, so a test can also assert absence. It
    // dereferences mLoader and therefore needs a LoadKeeping call first.
    const ItemList *Indexed(const std::string &name)
    {
        const auto &index = mLoader->GetResult().mItemListIndex;
        const auto found = index.find(name);
        return found != index.end() ? found->second : nullptr;
    }

    static std::string Texts(const ItemList &list)
    {
        std::string joined;
        // The separator is left out while nothing has been joined yet, so an empty list gives ""
        // and a leading empty text leaves no "|" behind.
        for (const std::string &text : list.mTexts)
            joined += (joined.empty() ? "" : "|") + text;
        return joined;
    }

    std::unique_ptr<WrapperLib::ContentLoader> mLoader;
};

// Y contains nothing but a reference to X. Such a list is not copied: Y is indexed with X's own
// object, and P, which refers to Y, ends up at that same object.
TEST_F(ItemListTest, ReferencesShareTheNamedList)
{
    ASSERT_EQ(1, LoadKeeping("<item_list name=\"X\"><item text=\"a\"/><item text=\"b\"/></item_list>"
                             "<item_list name=\"Y\"><item_list name=\"X\"/></item_list>",
                             "<param name=\"P\"><item_list name=\"Y\"/></param>"))
        << ParseError();
    EXPECT_EQ(Indexed("X"), Indexed("Y"));
    EXPECT_EQ(Indexed("X"), Param("P").mItemList);
    EXPECT_EQ("a|b", Texts(*Param("P").mItemList));
}

TEST_F(ItemListTest, ContentJoinsItemsListsAndGeneratorsInOrder)
{
    ASSERT_EQ(1, LoadKeeping("<item_list name=\"AB\"><item text=\"a\"/><item text=\"b\"/></item_list>",
                             "<param name=\"P\"><item text=\"first\"/><item_list name=\"AB\"/>"
                             "<item from=\"1\" to=\"2\" text=\"n\"/><item text=\"last\"/></param>"))
        << ParseError();
    const ItemList &list = *Param("P").mItemList;
    EXPECT_EQ("first|a|b|n1|n2|last", Texts(list));
    // The counter runs on through the joined content. The items of AB, which stand first in their
    // own list, take 1 and 2 here because "first" already holds 0, and the generated items go on
    // with 3 and 4.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5}), list.mProcessorValues);
    EXPECT_TRUE(list.mAutomaticValues);
    // A generator inside a larger content indexes nothing.
    EXPECT_EQ(nullptr, Indexed("__From1_To2_n"));
}

TEST_F(ItemListTest, ExplicitValuesDoNotMoveTheCounter)
{
    // B carries its own value in the middle, so the value given to C shows whether the counter
    // follows explicit values or positions.
    const std::string items = "<item text=\"A\"/><item text=\"B\" processorvalue=\"5\"/><item text=\"C\"/>";
    // The parameter takes this mixture because it is not transmitted to the processor. The same
    // items in a parameter without that attribute are refused, see MissingValueOfTransmittedParam
    // below.
    ASSERT_EQ(
        1, LoadKeeping("<item_list name=\"L\">" + items +
                           "</item_list>"
                           "<item_list name=\"Whole\"><item text=\"A\" processorvalue=\"3.0\"/></item_list>",
                       "<param name=\"P\" transmittedtoprocessor=\"0\">" + items + "</param>"))
        << ParseError();
    // C gets 2, its position in the list, and not 6, the number after B's explicit 5.
    EXPECT_EQ((std::vector<int32_t>{0, 5, 2}), Indexed("L")->mProcessorValues);
    EXPECT_FALSE(Indexed("L")->mAutomaticValues);
    EXPECT_EQ((std::vector<int32_t>{0, 5, 2}), Param("P").GetItemProcessorValues());
    // For a named list the mixture is reported in the log while the load still succeeds.
    EXPECT_TRUE(WasLogged("L uses item without specifying the value for the processor\nIf you prefer to "
                          "have automatic values use just never set the processor value for any of the "
                          "items and values will be starting at zero like an enumeration "));
    // A value written with a decimal point is accepted when it is whole: "3.0" becomes 3, while
    // "2.5" is among the refusals below.
    EXPECT_EQ((std::vector<int32_t>{3}), Indexed("Whole")->mProcessorValues);
}

// One generator element and what it must yield: the index key, the texts joined by "|" and the
// processor values.
struct SGenerator
{
    const char *mCase;
    std::string mAttributes;
    std::string mKey;
    std::string mTexts;
    std::vector<int32_t> mValues;
};

class GeneratorTest : public ItemListTest, public ::testing::WithParamInterface<SGenerator>
{
};

// The same generator is written once as the only content of list G and once as the only content of
// parameter P. Both must lead to the one list indexed under the generated key.
TEST_P(GeneratorTest, GeneratedListIsIndexedUnderItsKey)
{
    const SGenerator &generator = GetParam();
    // The constant lets a row give a bound by name. In the Range row to="Four" is resolved before
    // the key is built, so the key ends in To4 and not in the constant's name.
    ASSERT_EQ(1, LoadKeeping("<constants><double name=\"Four\" value=\"4\"/></constants>"
                             "<item_list name=\"G\"><item " +
                                 generator.mAttributes + "/></item_list>",
                             "<param name=\"P\"><item " + generator.mAttributes + "/></param>"))
        << ParseError();
    const ItemList *list = Indexed(generator.mKey);
    ASSERT_NE(nullptr, list) << generator.mKey;
    EXPECT_EQ(list, Indexed("G"));
    EXPECT_EQ(list, Param("P").mItemList);
    EXPECT_EQ(generator.mTexts, Texts(*list));
    EXPECT_EQ(generator.mValues, list->mProcessorValues);
}

// A range with "to" counts up or down, so 3 to 1 gives 3, 2, 1, and its key holds both ends and
// the text. With "nb" the key holds start, step and count, the step being 1 when absent: from 0
// with step 0.5 and nb 3 gives 0, 0.5, 1. A fractional step puts six decimals on both start and
// step in the key. Item texts keep six significant digits, so 1000000 and 1000001 both read 1e+06.
// first-processor-value moves the values to 10, 11, 12 and does not enter the key.
const SGenerator kGenerators[] = {
    {"Range",
     "from=\"1\" to=\"Four\" text=\"Voice \"",
     "__From1_To4_Voice ",
     "Voice 1|Voice 2|Voice 3|Voice 4",
     {0, 1, 2, 3}},
    {"Descending", "from=\"3\" to=\"1\"", "__From3_To1", "3|2|1", {0, 1, 2}},
    {"WholeCount", "from=\"1\" nb=\"3\"", "__From1_Step1_Nb3", "1|2|3", {0, 1, 2}},
    {"FractionalCount",
     "from=\"0\" nb=\"3\" step=\"0.5\"",
     "__From0.000000_Step0.500000_Nb3",
     "0|0.5|1",
     {0, 1, 2}},
    {"LargeNumbers", "from=\"1000000\" nb=\"2\"", "__From1000000_Step1_Nb2", "1e+06|1e+06", {0, 1}},
    {"FirstValue",
     "from=\"-1\" to=\"1\" first-processor-value=\"10\"",
     "__From-1_To1",
     "-1|0|1",
     {10, 11, 12}},
    {"Empty", "from=\"0\" nb=\"0\"", "__From0_Step1_Nb0", "", {}},
};
// The case names become part of the test names, so they must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Generators, GeneratorTest, ::testing::ValuesIn(kGenerators),
                         [](const ::testing::TestParamInfo<SGenerator> &info) { return info.param.mCase; });

TEST_F(ItemListTest, CounterContinuesAfterGeneratorsAndSharedKeys)
{
    ASSERT_EQ(1, LoadKeeping("<item_list name=\"Before\"><item text=\"a\"/><item from=\"0\" nb=\"0\"/>"
                             "<item text=\"b\"/></item_list>"
                             "<item_list name=\"First\"><item text=\"a\"/><item from=\"0\" nb=\"0\" "
                             "first-processor-value=\"10\"/><item text=\"b\"/></item_list>"
                             "<item_list name=\"Gen\"><item from=\"1\" to=\"2\"/></item_list>"
                             "<item_list name=\"Again\"><item text=\"x\"/><item from=\"1\" to=\"2\"/>"
                             "<item text=\"y\"/></item_list>"))
        << ParseError();
    // An empty generator uses up no value: a takes 0 and b takes 1.
    EXPECT_EQ((std::vector<int32_t>{0, 1}), Indexed("Before")->mProcessorValues);
    // With first-processor-value even an empty generator sets the counter, so b takes 10 although
    // no item was generated.
    EXPECT_EQ((std::vector<int32_t>{0, 10}), Indexed("First")->mProcessorValues);
    // An identical generator inside a content appends the indexed list, shifted.
    EXPECT_EQ("x|1|2|y", Texts(*Indexed("Again")));
    // The list indexed for Gen holds 0 and 1. Appended after x its values are raised by one to 1
    // and 2, and y continues with 3.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), Indexed("Again")->mProcessorValues);
}

TEST_F(ItemListTest, ItemTextsUpTo256BytesAreAccepted)
{
    // This is the longest accepted text; ItemTooLong below uses 257 bytes, so the two cases fix
    // the limit from both sides.
    const std::string longest(256, 'x');
    ASSERT_EQ(1, LoadKeeping("<item_list name=\"L\"><item text=\"" + longest + "\"/></item_list>"))
        << ParseError();
    EXPECT_EQ(longest, Indexed("L")->mTexts.at(0));
}

// LaterList shows that a list must be defined before it is referred to. In ValueLostInFloat,
// 16777217 is 2^24 + 1, the first whole number a float cannot hold, so it does not survive as an
// exact value. In IndexedGeneratorAfterExplicitValue the generator was already indexed through G,
// so it is appended as an existing list, and that is refused after an explicit value.
const ParamReadTest::SRefusal kItemRefusals[] = {
    {"NamedListWithoutName", "", "", "<item_list><item text=\"a\"/></item_list>",
     "Attribute (name) required not defined"},
    {"DuplicatedName", "", "", "<item_list name=\"L\"/><item_list name=\"L\"/>",
     "Duplicated Item List name L"},
    {"LaterList", "", "", "<item_list name=\"A\"><item_list name=\"B\"/></item_list><item_list name=\"B\"/>",
     "Item List B not existing"},
    {"UnknownNestedList", "", "",
     "<item_list name=\"A\"><item text=\"a\"/><item_list name=\"B\"/></item_list>",
     "Item List B not existing"},
    {"VersionedNestedList", "", "",
     "<item_list name=\"B\"/><item_list name=\"A\"><item text=\"a\"/>"
     "<item_list name=\"B\" version=\"1.0.0\"/></item_list>",
     "A: can't have versionned item_list inside another item_list."},
    {"ItemWithoutText", "", "", "<item_list name=\"A\"><item processorvalue=\"1\"/></item_list>",
     "Attribute (text) required not defined"},
    {"ItemTooLong", "", "",
     "<item_list name=\"A\"><item text=\"" + std::string(257, 'x') + "\"/></item_list>",
     "Item too long " + std::string(257, 'x')},
    {"FractionalValue", "", "", "<item_list name=\"A\"><item text=\"a\" processorvalue=\"2.5\"/></item_list>",
     "A uses a non int discrete value, the items should be mapped to int values for the processor"},
    {"ValueLostInFloat", "", "",
     "<item_list name=\"A\"><item text=\"a\" processorvalue=\"16777217\"/></item_list>",
     "A uses a non int discrete value, the items should be mapped to int values for the processor"},
    {"MissingValueOfTransmittedParam",
     "<param name=\"P\"><item text=\"A\"/><item text=\"B\" processorvalue=\"5\"/><item text=\"C\"/></param>",
     "", "", "Attribute (processorvalue) required not defined"},
    {"AppendingExplicitValues", "", "",
     "<item_list name=\"E\"><item text=\"a\" processorvalue=\"4\"/></item_list>"
     "<item_list name=\"A\"><item text=\"x\"/><item_list name=\"E\"/></item_list>",
     "Can't use item_list with processor_value attributes when it's not the only node."},
    {"IndexedGeneratorAfterExplicitValue", "", "",
     "<item_list name=\"G\"><item from=\"1\" to=\"2\"/></item_list>"
     "<item_list name=\"A\"><item text=\"x\" processorvalue=\"7\"/><item from=\"1\" to=\"2\"/></item_list>",
     "Can't use item_list with processor_value attributes when it's not the only node."},
    {"ToAndNb", "", "", "<item_list name=\"A\"><item from=\"1\" to=\"2\" nb=\"2\"/></item_list>",
     "A: 'to' and 'nb' are mutually exclusive."},
    {"ToAndStep", "", "", "<item_list name=\"A\"><item from=\"1\" to=\"2\" step=\"2\"/></item_list>",
     "A: 'to' and 'step' can't be used together. Use 'step' and 'nb' instead."},
    {"FromAlone", "", "", "<item_list name=\"A\"><item from=\"1\"/></item_list>",
     "A: 'from' requires 'to' or 'nb'."},
    {"NegativeCount", "", "", "<item_list name=\"A\"><item from=\"1\" nb=\"-2\"/></item_list>",
     "A: 'nb' must be a count, not -2"},
};
// The prefix keeps these cases apart from the other tables run through ParamRefusalTest.
INSTANTIATE_TEST_SUITE_P(ItemLists, ParamRefusalTest, ::testing::ValuesIn(kItemRefusals),
                         ParamReadTest::RefusalCaseName);

// This is the counterpart of IndexedGeneratorAfterExplicitValue: here no earlier list holds the
// same generator, so the mixture loads. The explicit 7 counts as one position, and the generated
// items therefore take 1 and 2, not 8 and 9.
TEST_F(ItemListTest, NewGeneratorAfterExplicitValueTakesTheCounter)
{
    ASSERT_EQ(1, LoadKeeping("<item_list name=\"A\"><item text=\"x\" processorvalue=\"7\"/>"
                             "<item from=\"1\" to=\"2\"/></item_list>"))
        << ParseError();
    EXPECT_EQ((std::vector<int32_t>{7, 1, 2}), Indexed("A")->mProcessorValues);
}
} // namespace

/*
 * Builds signal dispatchers from XML text and checks which slots of recording targets they call,
 * with which values, and what they log. The slot_transfered attribute selects the kind, and the
 * kind decides which slots the dispatcher registers and how it passes a call on to its target
 * children. The tests invoke those slots by name and compare the result of TakeCalls, which also
 * empties the record, so the order of invocations and reads matters. Elements that must be refused
 * are compared by their exception message.
 */
#include "DispatchersTestSupport.h"

#include "jucekelvoralib/src/actions/dispatchers/SignalDispatcher.h"

namespace DispatchersTest
{
namespace
{
class SignalDispatcherTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        // Targets are looked up while a dispatcher is being created, so a test that needs another
        // one, such as c, has to add it before calling Make.
        Target("a");
        Target("b");
    }

    // A dispatcher titled "d" from its element.
    std::unique_ptr<SignalDispatcher> Make(const std::string& element)
    {
        // The parsed element is gone once this returns, so a dispatcher must not depend on its
        // nodes afterwards. The title is passed separately because the element carries none.
        UITest::Xml xml(element);
        return std::unique_ptr<SignalDispatcher>(SignalDispatcher::Create(xml.Root(), "d", mShared));
    }

    std::string Refusal(const std::string& element)
    {
        // Gives the message of the exception that creation throws. A dispatcher created against
        // expectation is destroyed at once, as nothing holds it.
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Make(element); }));
    }

    // Reads the log without clearing it, so errors add up within a test and a later check may look
    // at the last one only.
    std::vector<std::string> GuiErrors() const { return LoggedTexts("gui", "error"); }
};

// The attributes are pasted into the opening tag as they are, so the caller writes them complete
// with escaped quotes.
std::string Dispatcher(const std::string& kind, const std::string& body, const std::string& attributes = "")
{
    return "<signal_dispatcher slot_transfered=\"" + kind + "\" " + attributes + ">" + body + "</signal_dispatcher>";
}

std::string Child(const std::string& title, const std::string& slot)
{
    return "<target title=\"" + title + "\" slot=\"" + slot + "\"/>";
}
} // namespace

TEST_F(SignalDispatcherTest, IndexedForwardingCallsTheChildAtTheIndexOnly)
{
    auto dispatcher = Make(Dispatcher("TransfertIntToChildren", Child("a", "int") + Child("b", "int")));
    // The value comes first and the child index second: (5, 1) sends 5 to child 1, which is b.
    Invoke<e_void_int_int>(*dispatcher, "TransfertIntToChildren", 5, 1);
    EXPECT_EQ(TakeCalls(), (Calls{"b.int(5)"}));

    Invoke<e_void_int_int>(*dispatcher, "TransfertIntToChildren", 5, 2);
    // A negative index is reported like one past the end; with two children only 0 and 1 are
    // valid.
    Invoke<e_void_int_int>(*dispatcher, "TransfertIntToChildren", 5, -1);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(GuiErrors(), (std::vector<std::string>{"The SignalDispatcher d doesnt have children index 2",
                                                     "The SignalDispatcher d doesnt have children index -1"}));
}

TEST_F(SignalDispatcherTest, APlaceholderKeepsItsIndexAndDoesNothing)
{
    // The empty target takes index 1 and so pushes b to index 2. Leaving it out of the child list
    // would shift the indices after it.
    auto dispatcher = Make(Dispatcher("TransfertVoidToChildren", Child("a", "void") + "<target/>" + Child("b", "void")));
    Invoke<e_void_int>(*dispatcher, "TransfertVoidToChildren", 1);
    EXPECT_TRUE(TakeCalls().empty());
    // Reaching a placeholder is not an error, unlike an index without a child.
    EXPECT_TRUE(GuiErrors().empty());
    Invoke<e_void_int>(*dispatcher, "TransfertVoidToChildren", 2);
    EXPECT_EQ(TakeCalls(), (Calls{"b.void()"}));
}

TEST_F(SignalDispatcherTest, AddIdxGeneratesOneSlotPerIndex)
{
    // The count is an expression: 1+2 gives three slots, with suffixes 0 to 2. The name without a
    // suffix is not registered.
    auto dispatcher = Make(Dispatcher("Void_AddIdx", Child("a", "int"), "nb-generated-slots=\"1+2\""));
    EXPECT_EQ(SlotNames(*dispatcher, {"Void_AddIdx", "Void_AddIdx_0", "Void_AddIdx_1", "Void_AddIdx_2", "Void_AddIdx_3"}),
              (std::set<std::string>{"Void_AddIdx_0", "Void_AddIdx_1", "Void_AddIdx_2"}));
    Invoke<e_void_void>(*dispatcher, "Void_AddIdx_2");
    // The suffix of the invoked slot becomes the int argument, which is how a void signal gains an
    // index.
    EXPECT_EQ(TakeCalls(), (Calls{"a.int(2)"}));

    auto strings = Make(Dispatcher("String_AddIdx", Child("a", "string_int"), "nb-generated-slots=\"2\""));
    Invoke<e_void_string>(*strings, "String_AddIdx_1", std::string("x"));
    // The incoming value stays first and the index is added behind it, so the child needs a slot
    // taking both.
    EXPECT_EQ(TakeCalls(), (Calls{"a.string_int(x,1)"}));

    // A missing count is accepted for this kind and means no slots at all, whereas And requires
    // the attribute.
    auto none = Make(Dispatcher("Void_AddIdx", Child("a", "int")));
    EXPECT_TRUE(SlotNames(*none, {"Void_AddIdx", "Void_AddIdx_0"}).empty());
}

TEST_F(SignalDispatcherTest, AddIdxWithoutAChildCallsNothingAndLogs)
{
    auto dispatcher = Make(Dispatcher("Double_AddIdx", "", "nb-generated-slots=\"2\""));
    Invoke<e_void_double>(*dispatcher, "Double_AddIdx_1", 0.5);
    EXPECT_TRUE(TakeCalls().empty());
    // The index in the message is that of the missing child, always 0 for this kind, and not the
    // suffix 1 of the slot that was called.
    EXPECT_EQ(GuiErrors(), (std::vector<std::string>{"The SignalDispatcher d doesnt have children index 0"}));
}

TEST_F(SignalDispatcherTest, LogicKindsSendOnlyWhenTheirResultChanges)
{
    struct SStep
    {
        std::string mSlot;
        int mValue;
        Calls mCalls;
    };
    struct SCase
    {
        std::string mKind;
        std::vector<SStep> mSteps;
    };
    // The plain and the Not slot of one number set the same input, the second one inverted:
    // AndNot_0 with 1 clears what And_0 set. Int kinds send the first result even when it is 0,
    // then only changes. Void kinds send only when the result becomes true, so OrVoid stays silent
    // when its last input falls and fires again on the next rise. Any nonzero value counts as
    // true, as the 5 in AndVoid shows.
    const SCase cases[] = {
        {"And",
         {{"And_0", 1, {"a.int(0)", "b.int(0)"}},
          {"And_1", 1, {"a.int(1)", "b.int(1)"}},
          {"And_1", 1, {}},
          {"AndNot_0", 1, {"a.int(0)", "b.int(0)"}}}},
        {"OrVoid",
         {{"Or_0", 1, {"a.void()", "b.void()"}},
          {"Or_1", 1, {}},
          {"Or_0", 0, {}},
          {"Or_1", 0, {}},
          {"Or_0", 1, {"a.void()", "b.void()"}}}},
        {"Or", {{"OrNot_1", 0, {"a.int(1)", "b.int(1)"}}, {"Or_1", 0, {"a.int(0)", "b.int(0)"}}}},
        {"AndVoid", {{"And_0", 1, {}}, {"And_1", 5, {"a.void()", "b.void()"}}, {"AndNot_1", 0, {}}}},
    };
    for (const SCase& each : cases)
    {
        // Void kinds carry no value, so their children must offer a void slot, while the others
        // need an int slot for the result.
        const std::string slot = each.mKind.find("Void") == std::string::npos ? "int" : "void";
        // One dispatcher serves all steps of a case, because the steps depend on the inputs and
        // the last result it has kept.
        auto dispatcher =
            Make(Dispatcher(each.mKind, Child("a", slot) + Child("b", slot), "nb-generated-slots=\"2\""));
        for (const SStep& step : each.mSteps)
        {
            Invoke<e_void_int>(*dispatcher, step.mSlot, step.mValue);
            EXPECT_EQ(TakeCalls(), step.mCalls) << each.mKind << " " << step.mSlot << "(" << step.mValue << ")";
        }
    }
}

TEST_F(SignalDispatcherTest, ReindexMapsTheIncomingIndexThroughTheArguments)
{
    // The incoming index picks an entry of the list: 0 gives 3, 2 gives 7, and the underscore at 1
    // drops the call without logging. Indices 3 and -1 fall outside the three entries and are
    // logged.
    auto dispatcher = Make(Dispatcher("ReindexVoid", Child("a", "int"), "arguments=\"3,_,7\""));
    for (int index : {0, 1, 2, 3, -1})
        Invoke<e_void_int>(*dispatcher, "ReindexVoid", index);
    EXPECT_EQ(TakeCalls(), (Calls{"a.int(3)", "a.int(7)"}));
    EXPECT_EQ(GuiErrors(),
              (std::vector<std::string>{"Index 3 out of range for SignalDispatcher d in Reindex mode.",
                                        "Index -1 out of range for SignalDispatcher d in Reindex mode."}));

    auto first = Make(Dispatcher("ReindexInt1", Child("a", "int_int"), "arguments=\"4\""));
    // The kinds differ in which argument is the index. ReindexInt1 maps the first, so (0, 9)
    // becomes (4, 9); ReindexInt2 maps the second, so (9, 0) becomes (9, 4). The other argument
    // passes through.
    Invoke<e_void_int_int>(*first, "ReindexInt1", 0, 9);
    Invoke<e_void_int_int>(*first, "ReindexInt1", 1, 9);
    auto second = Make(Dispatcher("ReindexInt2", Child("a", "int_int"), "arguments=\"4\""));
    Invoke<e_void_int_int>(*second, "ReindexInt2", 9, 0);
    auto text = Make(Dispatcher("ReindexString", Child("a", "string_int"), "arguments=\"007\""));
    Invoke<e_void_string_int>(*text, "ReindexString", std::string("t"), 0);
    EXPECT_EQ(TakeCalls(), (Calls{"a.int_int(4,9)", "a.int_int(9,4)", "a.string_int(t,7)"}));
    // The two errors of the first dispatcher are still in the log, so only the newest is compared.
    // ReindexInt1 reports its own mode name.
    EXPECT_EQ(GuiErrors().back(), "Index 1 out of range for SignalDispatcher d in Reindex_IdxFirst mode.");
}

TEST_F(SignalDispatcherTest, ReindexWithoutAChildLogsEveryCallButTheSkippedOnes)
{
    auto dispatcher = Make(Dispatcher("ReindexVoid", "", "arguments=\"1,_\""));
    Invoke<e_void_int>(*dispatcher, "ReindexVoid", 0);
    Invoke<e_void_int>(*dispatcher, "ReindexVoid", 1);
    // Index 0 has an entry but no child to receive it, and this is reported with the out of range
    // message. The skip at index 1 is decided first and so stays silent.
    EXPECT_EQ(GuiErrors(), (std::vector<std::string>{"Index 0 out of range for SignalDispatcher d in Reindex mode."}));
}

TEST_F(SignalDispatcherTest, ReindexArgumentsAreDigitsOrASkipWithinTheIntRange)
{
    // Pieces are split at commas and not trimmed, so the blank in "1, 2" is refused, and a doubled
    // or trailing comma leaves an empty piece. 2147483648 is one above the largest int.
    const std::pair<std::string, std::string> refused[] = {
        {"1, 2", " 2"}, {"-1", "-1"}, {"1,,2", ""}, {"1,", ""}, {"99999999999", "99999999999"}, {"2147483648", "2147483648"}};
    for (const auto& [arguments, piece] : refused)
        EXPECT_EQ(Refusal(Dispatcher("ReindexVoid", Child("a", "int"), "arguments=\"" + arguments + "\"")),
                  "SignalDispatcher d: bad argument \"" + piece + "\"  for ReindexVoid. Expected integer or \"_\".")
            << arguments;

    // Leading zeros are read as decimal, so 007 is 7, and the largest int is still accepted.
    auto accepted = Make(Dispatcher("ReindexVoid", Child("a", "int"), "arguments=\"_,007,2147483647\""));
    Invoke<e_void_int>(*accepted, "ReindexVoid", 1);
    Invoke<e_void_int>(*accepted, "ReindexVoid", 2);
    EXPECT_EQ(TakeCalls(), (Calls{"a.int(7)", "a.int(2147483647)"}));
}

TEST_F(SignalDispatcherTest, SignalAllForwardsToEveryChildAndReemitRepeatsTheLastValue)
{
    auto dispatcher = Make(Dispatcher("SignalAllInt", Child("a", "int") + Child("b", "int")));
    // Reemit is a slot of its own beside the forwarding one. Before the first value it has nothing
    // to send and must not invent a default.
    Invoke<e_void_void>(*dispatcher, "Reemit");
    EXPECT_TRUE(TakeCalls().empty()) << "nothing to repeat yet";
    Invoke<e_void_int>(*dispatcher, "SignalAllInt", 4);
    Invoke<e_void_void>(*dispatcher, "Reemit");
    // Children are called in the order in which they are declared, for the original value and for
    // its repetition.
    EXPECT_EQ(TakeCalls(), (Calls{"a.int(4)", "b.int(4)", "a.int(4)", "b.int(4)"}));

    auto pairs = Make(Dispatcher("SignalAllDoubleDouble", Child("a", "double_double")));
    Invoke<e_void_double_double>(*pairs, "SignalAllDoubleDouble", 0.5, 2.0);
    Invoke<e_void_void>(*pairs, "Reemit");
    EXPECT_EQ(TakeCalls(), (Calls{"a.double_double(0.5,2)", "a.double_double(0.5,2)"}));

    auto texts = Make(Dispatcher("SignalAllString", Child("a", "string") + Child("b", "string")));
    // This calls the transfer method directly instead of going through the registered slot, and
    // only the slot stores the value for Reemit.
    texts->TransfertStringToChildren("direct");
    EXPECT_EQ(TakeCalls(), (Calls{"a.string(direct)", "b.string(direct)"}));
    Invoke<e_void_void>(*texts, "Reemit");
    EXPECT_TRUE(TakeCalls().empty()) << "a direct transfer is not remembered";
}

TEST_F(SignalDispatcherTest, DropKindsCallTheVoidSlotOfTheirChild)
{
    // The arguments are discarded, so the child is connected through its void slot even though the
    // incoming signal carries two ints.
    auto dispatcher = Make(Dispatcher("DropIntInt", Child("a", "void")));
    Invoke<e_void_int_int>(*dispatcher, "DropIntInt", 1, 2);
    EXPECT_EQ(TakeCalls(), (Calls{"a.void()"}));
}

TEST_F(SignalDispatcherTest, DropStringIntKeepsTheFirstChildsSlotAndWarnsForTheOthers)
{
    Target("c");
    // Several children are accepted here, unlike for DropString, which demands exactly one. The
    // slot is registered once per child: the first registration stays, and b and c each cause a
    // warning.
    auto dispatcher = Make(Dispatcher("DropStringInt", Child("a", "void") + Child("b", "void") + Child("c", "void")));
    Invoke<e_void_string_int>(*dispatcher, "DropStringInt", std::string("x"), 3);
    EXPECT_EQ(TakeCalls(), (Calls{"a.void()"}));
    EXPECT_EQ(CountLogged("internal", "warning", "[RegisterSlot] slot is registered for the second time : DropStringInt"),
              2);
}

TEST_F(SignalDispatcherTest, ConfigurationErrorsAreRaisedInTheirOrder)
{
    Target("c");
    // A null entry and an action without slots are different states of the map, but both must end
    // in the "has no slots" message.
    mShared.mActions["bare"] = nullptr;
    BareAction bare("plain");
    mShared.mActions["plain"] = &bare;
    // Some cases break two rules at once to fix which check comes first. ReindexVoid with two
    // children and the argument x reports the number of children, not the bad argument. Slot
    // c/void exists with the wrong signature, while c/nope does not exist, and the messages tell
    // these apart.
    const std::pair<std::string, std::string> cases[] = {
        {"<signal_dispatcher/>", "Attribute (slot_transfered) required not defined"},
        {Dispatcher("DropString", Child("a", "void") + Child("b", "void")),
         "The SignalDispatcher d must have exactly one child for slot DropString"},
        {Dispatcher("DropString", Child("a", "void"), "nb-generated-slots=\"2\""),
         "SignalDispatcher d: slot DropString doesn't use 'nb-generated-slots' attribute."},
        {Dispatcher("SignalAllInt", Child("c", "void")),
         "The SignalDispatcher d should connect to a slot void(int) for component c"},
        {Dispatcher("SignalAllInt", Child("c", "nope")),
         "The SignalDispatcher d cannot connect to unknown slot nope for component c"},
        {Dispatcher("Reemit", ""), "The SignalDispatcher d cannot handle slot Reemit"},
        {Dispatcher("SignalAllInt", "<x/>"), "[SIGNAL DISPATCHER] Unknown node x"},
        {Dispatcher("SignalAllInt", "<target slot=\"int\"/>"),
         "SignalDispatcher : a child with no title can't have any attributes"},
        {Dispatcher("SignalAllInt", Child("zz", "int")), "The SignalDispatcher target component zz has not been found."},
        {Dispatcher("SignalAllInt", Child("plain", "int")), "The SignalDispatcher target component plain has no slots."},
        {Dispatcher("SignalAllInt", Child("bare", "int")), "The SignalDispatcher target component bare has no slots."},
        {Dispatcher("SignalAllInt", "<target title=\"a\"/>"), "Attribute (slot) required not defined"},
        {Dispatcher("SignalAllInt", "", "arguments=\"1\""),
         "SignalDispatcher d: \"arguments\" are useless for slot SignalAllInt"},
        {Dispatcher("ReindexVoid", Child("a", "int")),
         "SignalDispatcher d: must have an \"arguments\" attribute for slot ReindexVoid"},
        {Dispatcher("ReindexVoid", Child("a", "int") + Child("b", "int"), "arguments=\"x\""),
         "The SignalDispatcher d cannot have more than one child for slot ReindexVoid"},
        {Dispatcher("And", Child("a", "int")), "SignalDispatcher d: slot And requires a 'nb-generated-slots' attribute"},
        {Dispatcher("Or", "", "nb-generated-slots=\"2\""), "The SignalDispatcher d must have at least one child for slot Or"},
        {Dispatcher("And", Child("a", "int"), "nb-generated-slots=\"2x\""), "Unknown character in expression 2x"},
    };
    for (const auto& [element, error] : cases)
        EXPECT_EQ(Refusal(element), error) << element;
}

TEST_F(SignalDispatcherTest, GeneratedSlotCountsOutsideZeroTo4096AreRefused)
{
    // The message repeats the expression as written, not its value, so 5000*5000 is shown
    // unevaluated.
    for (const std::string count : {"-1", "4097", "5000*5000"})
        EXPECT_EQ(Refusal(Dispatcher("And", Child("a", "int"), "nb-generated-slots=\"" + count + "\"")),
                  "SignalDispatcher d: \"nb-generated-slots\" " + count + " is outside 0 .. 4096")
            << count;
    // The upper limit is inclusive: 4096 gives the suffixes 0 to 4095, each as an Or and an OrNot
    // slot.
    auto largest = Make(Dispatcher("Or", Child("a", "int"), "nb-generated-slots=\"4096\""));
    EXPECT_EQ(SlotNames(*largest, {"Or_4095", "OrNot_4095", "Or_4096"}),
              (std::set<std::string>{"Or_4095", "OrNot_4095"}));
}

TEST_F(SignalDispatcherTest, ComponentTargetsAndConstantsAreResolved)
{
    Component("knob");
    // The title is looked up among the string constants before the target is searched, so TARGET
    // leads to the component knob.
    mShared.mStringConstants["TARGET"] = "knob";
    auto dispatcher = Make(Dispatcher("SignalAllDouble", "<target title=\"TARGET\" slot=\"double\"/>"));
    Invoke<e_void_double>(*dispatcher, "SignalAllDouble", 0.25);
    EXPECT_EQ(TakeCalls(), (Calls{"knob.double(0.25)"}));
}

TEST_F(SignalDispatcherTest, ATargetComponentDestroyedFirstIsNeverCalledAgain)
{
    Component("knob");
    auto dispatcher = Make(Dispatcher("SignalAllInt", Child("knob", "int") + Child("a", "int")));
    // Destroys the component while the dispatcher still lists it as its first child. The
    // dispatcher must skip it and still reach a.
    mComponents.clear();
    Invoke<e_void_int>(*dispatcher, "SignalAllInt", 3);
    EXPECT_EQ(TakeCalls(), (Calls{"a.int(3)"}));
}

TEST_F(SignalDispatcherTest, ACreateThatFailsOnItsLastChildLeavesNoListenerBehind)
{
    RecordingComponent& knob = Component("knob");
    // The failing child comes second on purpose of order: knob has already been accepted when zz
    // is not found, so creation has to undo its listening before the exception leaves.
    EXPECT_EQ(Refusal(Dispatcher("SignalAllInt", Child("knob", "int") + Child("zz", "int"))),
              "The SignalDispatcher target component zz has not been found.");
    auto dispatcher = Make(Dispatcher("SignalAllInt", Child("knob", "int")));
    EXPECT_TRUE(knob.HasListener(dispatcher.get()));
    // After the only surviving dispatcher is gone, knob must still work alone; a listener left on
    // it would point to a destroyed object.
    dispatcher.reset();
    Invoke<e_void_int>(knob, "int", 1);
    EXPECT_EQ(TakeCalls(), (Calls{"knob.int(1)"}));
}
} // namespace DispatchersTest

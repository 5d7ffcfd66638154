// The parameter-bound view: its entries and their active and current states, the
// operations that act on them, its signals and slots in the owner's tables, and its faults.
#include "ViewControlledTestSupport.h"


#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace ViewTest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// One model stands behind the generator and the widget, so a test can read through mModel what the
// view wrote. The members rely on their order: the generator is built from the model, and the
// widget is given the address of the one and the journal of the other.
class ViewControlledTest : public WidgetTest
{
protected:
    // The third field of each parameter is its default and the fourth its value. The defaults
    // differ (0.2, 0.8, 0.6), so a reset shows whose default was used, and the values start at 0,
    // so a write shows up.
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The tests count "gui" lines in the log, so this has to run before a view is made.
        Configure("LogInRelease 1\ngui debug\n");
        mModel.Param(7) = {"Cutoff", {}, 0.2f, 0.0f, "The cutoff"};
        mModel.Param(9) = {"Resonance", {}, 0.8f, 0.0f, ""};
        mModel.Param(11) = {"Drive", {}, 0.6f, 0.0f, ""};
    }

    void TearDown() override
    {
        // The widget goes while the base fixture is still set up, and before the generator and
        // journal it was given, which are members of this class.
        mWidget.reset();
        WidgetTest::TearDown();
    }

    // A second call destroys the earlier widget, so references returned before it dangle. When the
    // constructor throws, the assignment is not reached and mWidget keeps what it held.
    BoundWidget& Make(const std::vector<uint32_t>& ids)
    {
        mWidget = std::make_unique<BoundWidget>(&mGenerator, ids, mModel.mJournal);
        return *mWidget;
    }

    // Counts instead of only finding, since the view logs again at later uses. The text after the
    // number keeps index 2 from matching index 20, and the size is part of the match.
    int CountCannotFindIndex(int index, int size) const
    {
        int count = 0;
        const std::string text = "Cannot find index " + std::to_string(index) +
                                 " on the parameter controller list (size:" + std::to_string(size) + ")";
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == "gui" && line.mLevel == "error" && line.mText.find(text) != std::string::npos)
                ++count;
        return count;
    }

    SFakeModel mModel;
    FakeGenerator mGenerator{mModel};
    std::unique_ptr<BoundWidget> mWidget;
};

TEST_F(ViewControlledTest, OnlyTheFirstEntryIsActiveUntilNotifyAll)
{
    BoundWidget& view = Make({7, 9});
    EXPECT_TRUE(view.IsParamActive(0));
    EXPECT_FALSE(view.IsParamActive(1));
    // A negative index is answered with false and does not throw.
    EXPECT_FALSE(view.IsParamActive(-1));
    // With nothing selected the current index is -1, although entry 0 is already active: the two
    // states are separate.
    EXPECT_EQ(view.GetCurrentParamIdx(), -1);

    view.SetActiveParamsValue(false, 0.25f);
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.25f);
    EXPECT_FLOAT_EQ(mModel.Value(9), 0.0f);

    view.CallSlot<void()>("Parameter_NotifyAll");
    view.SetActiveParamsValue(true, 0.5f);
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.5f);
    EXPECT_FLOAT_EQ(mModel.Value(9), 0.5f);
    // Parameter_NotifyAll leaves no line of its own here. The first write reached only 7 and
    // carries no "notify" because its flag was false.
    EXPECT_THAT(mModel.mJournal, ElementsAre("set 7 0.25", "set 7 0.5 notify", "set 9 0.5 notify"));
}

TEST_F(ViewControlledTest, TheCurrentEntryOverridesTheIdAndUnknownIdsFallBackOnTheFirst)
{
    BoundWidget& view = Make({7, 9});
    // Nothing is current yet, so the id decides: 9 finds its own entry, while 12345 and
    // kCurrentParamId give entry 0.
    EXPECT_EQ(view.GetParamController(9)->mParamId, 9u);
    EXPECT_EQ(view.GetParamController(12345)->mParamId, 7u);
    EXPECT_EQ(view.GetParamController(UI::kCurrentParamId)->mParamId, 7u);
    // With no current entry, falling back on the first is a normal answer and must not log an
    // error.
    for (const UiTest::SLogLine& line : Logged())
        EXPECT_EQ(line.mText.find("Cannot find"), std::string::npos) << line.mText;

    view.SelectParamIdx(0);
    EXPECT_EQ(view.GetCurrentParamIdx(), 0);
    // From here the id passed in no longer counts: asking for 9 gives the controller and the name
    // of 7.
    EXPECT_EQ(view.GetParamController(9)->mParamId, 7u);
    EXPECT_EQ(view.GetParamName(9), "Cutoff");
    EXPECT_THAT(mModel.mJournal, ElementsAre("changed 7"));
}

TEST_F(ViewControlledTest, TheLookupByIdKeepsItsEntryWhateverIsSelectedAndThrowsWithoutAController)
{
    BoundWidget& view = Make({7, 9});
    view.SelectParamIdx(0);
    // Entry 0 is selected, and GetParamController(9) would answer 7 in this state. The lookup by
    // id matches the entry first and turns to the current one only when no entry has that id.
    EXPECT_EQ(view.GetParamControllerById(9)->mParamId, 9u);
    EXPECT_EQ(view.GetParamControllerById(7)->mParamId, 7u);
    // No entry of that id: the way of the current entry.
    view.SelectParamIdx(1);
    EXPECT_EQ(view.GetParamControllerById(UI::kCurrentParamId)->mParamId, 9u);
    EXPECT_EQ(view.GetParamControllerById(12345)->mParamId, 9u);

    // An entry that has lost its controller is not stood in for by the selected one.
    auto& entry = const_cast<UI::SControlledParam&>(view.GetControlledParams().at(0));
    JuceKelvoraLib::IParameterController* controller = entry.mController;
    entry.mController = nullptr;
    try
    {
        // Entry 1 (id 9) is the current one here, so a fallback would return its controller
        // without an exception. The throw shows that a matching entry ends the search even when it
        // is empty.
        view.GetParamControllerById(7);
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("An IViewControlled does not have its IParameterController param_id 7"),
                  std::string::npos)
            << e.what();
    }
    // Put back so that the entry is whole again when the widget is destroyed in TearDown.
    entry.mController = controller;
}

TEST_F(ViewControlledTest, SelectingPastTheEndLeavesNoEntryActiveAndLogsAtEveryUse)
{
    BoundWidget& view = Make({7, 9});
    view.SelectParamIdx(5);
    EXPECT_FALSE(view.IsParamActive(0));
    EXPECT_FALSE(view.IsParamActive(1));
    // The request for 5 is held at the list size: with two entries the current index becomes 2,
    // one past the last valid index.
    EXPECT_EQ(view.GetCurrentParamIdx(), 2);
    // There is no entry to take an id from, so the hook gets 0xFFFFFFFF, the largest uint32_t.
    EXPECT_THAT(mModel.mJournal, ElementsAre("changed 4294967295"));
    EXPECT_EQ(CountCannotFindIndex(2, 2), 1);

    // Later operations act on the first entry, each logging again.
    EXPECT_EQ(view.GetParamController(9)->mParamId, 7u);
    view.SetParamValueById(9, false, 0.75f);
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.75f);
    // One line came from the selection, one from GetParamController and one from
    // SetParamValueById: 1 + 1 + 1 = 3.
    EXPECT_EQ(CountCannotFindIndex(2, 2), 3);
}

TEST_F(ViewControlledTest, SelectingANegativeIndexMakesTheFirstCurrentButNoneActive)
{
    BoundWidget& view = Make({7, 9});
    view.SelectParamIdx(-3);
    // The current index is raised from -3 to 0, yet entry 0 is not made active. Code that needs an
    // active entry cannot conclude it from the current index.
    EXPECT_EQ(view.GetCurrentParamIdx(), 0);
    EXPECT_FALSE(view.IsParamActive(0));
    EXPECT_FALSE(view.IsParamActive(1));
    EXPECT_THAT(mModel.mJournal, ElementsAre("changed 7"));
    // A write to the active entries finds none, so both values stay at the 0 they had from SetUp.
    view.SetActiveParamsValue(false, 0.9f);
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.0f);
    EXPECT_FLOAT_EQ(mModel.Value(9), 0.0f);
}

TEST_F(ViewControlledTest, ActivatingWhileAnEntryIsCurrentMovesTheCurrentToTheFirstActive)
{
    BoundWidget& view = Make({7, 9, 11});
    view.SelectParamIdx(2);
    // Drops the line that the selection of entry 2 left, so the journal below holds only what
    // SetParamActive causes.
    mModel.mJournal.clear();
    // Entries 1 and 2 are now both active. The lowest active index becomes the current one, so it
    // moves from 2 to 1.
    view.SetParamActive(1, true);
    EXPECT_EQ(view.GetCurrentParamIdx(), 1);
    EXPECT_THAT(mModel.mJournal, ElementsAre("changed 9"));
    // With no entry active the current one stays.
    view.SetParamActive(2, false);
    view.SetParamActive(1, false);
    EXPECT_EQ(view.GetCurrentParamIdx(), 1);
    // Three calls of SetParamActive leave two reports, so one of the two deactivations told the
    // hook nothing.
    EXPECT_THAT(mModel.mJournal, ElementsAre("changed 9", "changed 9"));
}

TEST_F(ViewControlledTest, DiscreteValuesDivideByTheStepsAndNeverGoBelowZero)
{
    // The expected value is index / (items - 1): item 2 of 5 gives 2 / 4 = 0.5, and item 4 of 5
    // gives 4 / 4 = 1. With one item the divisor would be 0, and with none it would be -1, turning
    // item 2 into -2.
    struct SCase
    {
        size_t mItems;
        int32_t mIndex;
        float mValue;
    };
    // Without items (or with one) there is no step: the value is 0, never -index.
    const SCase cases[] = {{5, 2, 0.5f}, {5, 4, 1.0f}, {2, 1, 1.0f}, {1, 0, 0.0f}, {1, 3, 0.0f}, {0, 2, 0.0f}};
    // One view serves all the cases: the items are changed in the model afterwards, and the view
    // has to work with the list as it is at each call.
    BoundWidget& view = Make({7});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mItems) + " items, item " + std::to_string(c.mIndex));
        mModel.Param(7).mItems.assign(c.mItems, "item");
        // A start value that no case expects, so a result of 0 must have been written by the call
        // and cannot be left over.
        mModel.Param(7).mValue = 0.3f;
        view.SetParamDiscreteValue(7, c.mIndex, false);
        EXPECT_FLOAT_EQ(mModel.Value(7), c.mValue);
    }
}

TEST_F(ViewControlledTest, ResetParamUsesTheCurrentDefaultAndResetAllEachOwn)
{
    BoundWidget& view = Make({7, 9, 11});
    view.CallSlot<void()>("Parameter_NotifyAll");
    // Index 2 with flag 0 switches entry 2 off and leaves 7 and 9 active. Entry 0 is then the
    // current one, as the default used below shows.
    view.CallSlot<void(int, int)>("Parameter_NotifyIdx", 2, 0);
    for (uint32_t id : {7u, 9u, 11u})
        mModel.Param(id).mValue = 0.5f;

    // The text has no influence on the result. Both active entries get 0.2, the default of the
    // current entry 7, even though the default of 9 is 0.8; the inactive 11 keeps 0.5.
    view.CallSlot<void(const std::string&)>("ResetParam", std::string("ignored"));
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.2f);
    EXPECT_FLOAT_EQ(mModel.Value(9), 0.2f);
    EXPECT_FLOAT_EQ(mModel.Value(11), 0.5f);

    // Goes by entry and not by active state: 11 is still inactive and is reset too, each parameter
    // to its own default.
    view.ResetAllParams(false);
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.2f);
    EXPECT_FLOAT_EQ(mModel.Value(9), 0.8f);
    EXPECT_FLOAT_EQ(mModel.Value(11), 0.6f);
}

TEST_F(ViewControlledTest, UpdateViewForAllParamsCallsTheIndexHooksThenRefreshesInIdOrder)
{
    // The same id may be bound twice. The ids are also out of order, so that list order and id
    // order can be told apart.
    BoundWidget& view = Make({12, 3, 12});
    view.UpdateViewForAllParams();
    // The index hooks run in list order and all come before the first refresh. The refreshes are
    // sorted by id, and the duplicate 12 is refreshed once per entry, not merged.
    EXPECT_THAT(mModel.mJournal,
                ElementsAre("index 0 12", "index 1 3", "index 2 12", "changed 3", "changed 12", "changed 12"));
}

TEST_F(ViewControlledTest, RebindingKeepsTheControllerAndTellsTheHooks)
{
    BoundWidget& view = Make({10, 20});
    JuceKelvoraLib::IParameterController* second = view.GetParamController(20);
    view.CallSlot<void(int, int)>("SetParamIdForIndex", 1, 42);
    EXPECT_EQ(view.GetParamIdFromIdx(1), 42u);
    // Only the id changes. The controller object stays the same, so pointers to it held elsewhere,
    // such as the one in mMidiAssignable checked next, remain valid.
    EXPECT_EQ(view.GetParamController(42), second);
    EXPECT_EQ(view.GetControlledParams()[1].mMidiAssignable.GetController(), second);
    EXPECT_THAT(mModel.mJournal, ElementsAre("rebind 20 42", "index 1 42", "changed 42"));

    mModel.mJournal.clear();
    view.OffsetParamIds(5);
    // All entries are re-bound before any hook runs, so a hook sees no list that is half old and
    // half new. The ids move from 10 to 15 and from 42 to 47.
    EXPECT_THAT(mModel.mJournal, ElementsAre("rebind 10 15", "rebind 42 47", "index 0 15", "index 1 47",
                                             "changed 15", "changed 47"));

    mModel.mJournal.clear();
    // The function is given the index and returns the amount to add: entry 0 stays at 15 + 0, and
    // entry 1 becomes 47 + 100 = 147.
    view.ShiftParamIds([](size_t index) { return static_cast<int32_t>(index) * 100; });
    EXPECT_EQ(view.GetParamIdFromIdx(0), 15u);
    EXPECT_EQ(view.GetParamIdFromIdx(1), 147u);
    // An empty std::function throws when it is called, and the exception passes through to the
    // caller.
    EXPECT_THROW(view.ShiftParamIds({}), std::bad_function_call);

    // An index outside the list re-binds nothing but still tells the hooks.
    mModel.mJournal.clear();
    view.SetParamIdForIndex(2, 99);
    EXPECT_THAT(mModel.mJournal, ElementsAre("index 2 99", "changed 99"));
}

TEST_F(ViewControlledTest, SlotsSwitchNotifyAndSelectForAssignment)
{
    BoundWidget& view = Make({7, 9});
    // Switching makes entry 1 current and at the same time the only active one, unlike
    // SetParamActive, which leaves other entries active.
    view.CallSlot<void(int)>("SwitchParam", 1);
    EXPECT_EQ(view.GetCurrentParamIdx(), 1);
    EXPECT_TRUE(view.IsParamActive(1));
    EXPECT_FALSE(view.IsParamActive(0));

    view.CallSlot<void()>("Parameter_NotifyFirst");
    EXPECT_TRUE(view.IsParamActive(0));
    EXPECT_FALSE(view.IsParamActive(1));

    // The slot takes a double while the model holds a float; 0.125 is exact in both, so no
    // rounding enters the comparison.
    view.CallSlot<void(double)>("SetParamValue", 0.125);
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.125f);

    // Every entry, active or not.
    mModel.mJournal.clear();
    view.CallSlot<void()>("SelectControllerForAssignment");
    view.CallSlot<void()>("UnselectControllerForAssignment");
    EXPECT_THAT(mModel.mJournal, ElementsAre("select 7 1", "select 9 1", "unselect 7 1", "unselect 9 1"));
}

TEST_F(ViewControlledTest, TheHooksPublishOnlyTheirOwnNames)
{
    BoundWidget& view = Make({7});
    struct SSignalCase
    {
        const char* mName;
        UI::FunctionType mType;
    };
    for (const SSignalCase& c : {SSignalCase{"ParameterValueChanged", UI::e_void_double},
                                 SSignalCase{"ParameterValueChangedWithParamId", UI::e_void_int_float},
                                 SSignalCase{"DiscreteParameterValueChanged", UI::e_void_int}})
    {
        UI::SignalSlotEntry entry;
        // ASSERT and not EXPECT, because the type read next means nothing if the lookup did not
        // fill the entry.
        ASSERT_TRUE(view.GetSignal(c.mName, entry)) << c.mName;
        EXPECT_EQ(entry.type, c.mType) << c.mName;
    }
    // Names are compared exactly: another case, a trailing space or the name of a slot is refused.
    for (const char* name : {"parametervaluechanged", "ParameterValueChanged ", "SwitchParam", ""})
        EXPECT_FALSE(view.onSmartComponentSignalRegistered(&view, name)) << name;

    const std::pair<const char*, UI::FunctionType> slots[] = {
        {"SwitchParam", UI::e_void_int},           {"ResetParam", UI::e_void_string},
        {"SetParamValue", UI::e_void_double},      {"Parameter_NotifyAll", UI::e_void_void},
        {"Parameter_NotifyFirst", UI::e_void_void}, {"Parameter_NotifyIdx", UI::e_void_int_int},
        {"SetParamIdForIndex", UI::e_void_int_int}, {"UnselectControllerForAssignment", UI::e_void_void},
        {"SelectControllerForAssignment", UI::e_void_void}};
    for (const auto& [name, type] : slots)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(view.GetSlot(name, entry)) << name;
        EXPECT_EQ(entry.type, type) << name;
    }
    // Signals and slots are separate sets, so the name of a signal is no slot. A common beginning
    // such as "Parameter_Notify" does not match either.
    for (const char* name : {"switchparam", "ParameterValueChanged", "Parameter_Notify"})
        EXPECT_FALSE(view.onSmartComponentSlotRegistered(&view, name)) << name;
}

TEST_F(ViewControlledTest, APublishedSignalReachesItsConsumers)
{
    BoundWidget& view = Make({7});
    // Declared before the consumer, whose lambda refers to it, so it is destroyed after the
    // consumer.
    std::vector<std::string> events;
    UI::Slots consumer;
    consumer.RegisterSlot<void(double)>("Show", UI::e_void_double,
                                        [&events](double value) { events.push_back(std::to_string(value)); });
    ASSERT_TRUE(UI::SignalConnector(&view, &consumer).Connect("ParameterValueChanged", "Show"));
    (*view.mParameterValueChangedSignal)(0.5);
    EXPECT_THAT(events, ElementsAre("0.500000"));
}

// Reports, while the owner is being deleted, whether the view's signal is still in its table.
class SignalProbe : public UI::ISmartComponentListener
{
public:
    SignalProbe() : ISmartComponentListener("probe") {}
    void onSmartComponentClicked(UI::SmartComponent*, const juce::MouseEvent&) override {}
    // The lookup goes through the owner's table, which still answers at this point of the
    // destruction.
    void onSmartComponentDeleted(UI::SmartComponent* component) override
    {
        UI::SignalSlotEntry entry;
        mFoundAtDeletion = component->GetSignal("ParameterValueChanged", entry);
    }
    // Starts as true, so the test also fails if the deletion callback never comes.
    bool mFoundAtDeletion = true;
};

TEST_F(ViewControlledTest, TheOwnerForgetsTheViewsSignalsBeforeTheyAreDeleted)
{
    BoundWidget& view = Make({7});
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(view.GetSignal("ParameterValueChanged", entry));
    UI::Slots consumer;
    consumer.RegisterSlot<void(double)>("Show", UI::e_void_double, [](double) {});
    // The connection is still in place when the widget is destroyed, so the signal goes away with
    // a consumer attached.
    ASSERT_TRUE(UI::SignalConnector(&view, &consumer).Connect("ParameterValueChanged", "Show"));

    // Registered by address, so it has to outlive the widget, which is why the widget is reset
    // explicitly inside the test.
    SignalProbe probe;
    view.AddListener(&probe);
    mWidget.reset();
    EXPECT_FALSE(probe.mFoundAtDeletion);
}

TEST_F(ViewControlledTest, InitFailuresNameTheOwnerAndLeaveNoController)
{
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Make({}); })),
              "Init failed, no param id defined for componentK");
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>(
                  [&] { BoundWidget widget(nullptr, {7}, mModel.mJournal, "Knob"); })),
              "Init failed, ParameterController Generator is null for component Knob");

    // The controllers for 7 and 8 exist by the time 9 fails. The live count of 0 shows that a
    // constructor which throws halfway gives them back, and the generator's message arrives
    // unchanged.
    mGenerator.mFailAt = 9;
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Make({7, 8, 9}); })), "no controller for 9");
    EXPECT_EQ(mModel.mLiveControllers, 0);
}

TEST_F(ViewControlledTest, InfoRecordsDescribeTheCurrentEntry)
{
    BoundWidget& view = Make({7, 9});
    mModel.Param(7).mValue = 0.5f;
    // Three records go in and one comes out: the call replaces what the vector held and does not
    // append.
    std::vector<UI::SParamInfo> infos(3);
    view.GetParamInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mParamId, 7);
    EXPECT_EQ(infos[0].mName, "Cutoff shown");
    EXPECT_EQ(infos[0].mValueText, "0.5 units") << "the controller's text, with its unit";
    // White with an alpha of 0, so fully transparent.
    EXPECT_EQ(infos[0].mColour.getARGB(), 0x00FFFFFFu);
    EXPECT_FALSE(infos[0].mHighlighted);
    EXPECT_EQ(infos[0].mValueString, "0.500000");
    EXPECT_EQ(infos[0].mParamName, "Cutoff");
    {
        const UiTest::ScopedCommaLocale comma(mDir.Path());
        // The comma locale may not be available on the machine; the check is then skipped and does
        // not fail. The inner block ends the locale change before the rest of the test.
        if (comma.Active())
        {
            view.GetParamInfos(infos);
            EXPECT_EQ(infos[0].mValueString, "0.500000") << "a point in any locale";
        }
    }

    view.SetDisplayName("Filter");
    // Reuses the filled vector, so the values below also show that nothing of the full record
    // remains: the id is -1 and the value string is empty.
    view.GetParamShortInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mParamId, -1);
    EXPECT_EQ(infos[0].mName, "Filter");
    EXPECT_EQ(infos[0].mValueText, "The cutoff");
    EXPECT_THAT(infos[0].mValueString, IsEmpty());
}

TEST_F(ViewControlledTest, IdAndIndexTranslationLogsWhatItCannotFind)
{
    BoundWidget& view = Make({7, 9});
    EXPECT_EQ(view.GetParamIdxFromId(9), 1);
    EXPECT_EQ(view.GetParamIdxFromId(8), -1);
    // The way back from a bad index is kCurrentParamId, an id that lookups accept, whereas a bad
    // id gives -1.
    EXPECT_EQ(view.GetParamIdFromIdx(-1), UI::kCurrentParamId);
    EXPECT_EQ(CountCannotFindIndex(-1, 2), 1);
    // Gathered over all lines, since the log also holds the index error from above and the order
    // is not what is tested.
    bool found = false;
    for (const UiTest::SLogLine& line : Logged())
        found = found || line.mText.find("Cannot find param id 8 on the parameter controller list (size:2)") !=
                             std::string::npos;
    EXPECT_TRUE(found);
}
} // namespace

/*
 * Checks how a parameter stores values and tells its listeners: double registration, what a
 * notification carries, which store modes notify, when the changed flag is set, and removal of a
 * listener in the middle of a notification. The tests drive TestInternalParam, then read what
 * RecordingListener collected and what was logged under the internal category. The last test
 * covers the counter that hands out controller source numbers.
 */
#include "FakeParamManager.h"
#include "ParamTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace WrapperLib;
using ParamTest::RecordingListener;
using ParamTest::TestInternalParam;

namespace
{
class BaseParameterTest : public ParamTest::ParamLogTest
{
protected:
    TestInternalParam mParam{0x80000007u, "Cutoff", 0.25f};
};

TEST_F(BaseParameterTest, ListenerAddedTwiceIsRemovedByOneRemoval)
{
    RecordingListener listener;
    mParam.AddListener(&listener);
    mParam.AddListener(&listener);
    mParam.NotifyListeners(kSourceProgrammatic);
    EXPECT_EQ(listener.mNotifications.size(), 1u);

    // The second AddListener added no second entry, so this one removal is enough to silence the
    // listener and the count stays at 1.
    EXPECT_TRUE(mParam.RemoveListener(&listener));
    mParam.NotifyListeners(kSourceProgrammatic);
    EXPECT_EQ(listener.mNotifications.size(), 1u);
    EXPECT_TRUE(Messages("internal").empty());

    // The listener is already gone, so this returns false and logs one warning. The pattern below
    // leaves the line number open, so edits to BaseParameter.cpp do not break the test.
    EXPECT_FALSE(mParam.DetachListener(&listener));
    const std::vector<std::string> warnings = Messages("internal");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0],
                testing::MatchesRegex("could not find listener to remove "
                                      "BaseParameter\\.cpp:[0-9]+ \\[ RemoveListener \\] "));
}

TEST_F(BaseParameterTest, NotificationCarriesIdValueAndSource)
{
    RecordingListener listener;
    mParam.AttachListener(&listener);
    mParam.NotifyListeners(kFirstControllerSource + 4);
    // 6 is the plain number of kSourceShowOnly; comparing with the constant below pins that number
    // too.
    mParam.NotifyListenersWithValue(0.75f, 6);

    ASSERT_EQ(listener.mNotifications.size(), 2u);
    EXPECT_EQ(listener.mNotifications[0].mId, 0x80000007u);
    EXPECT_EQ(listener.mNotifications[0].mValue, 0.25f);
    EXPECT_EQ(listener.mNotifications[0].mSource, kFirstControllerSource + 4);
    EXPECT_EQ(listener.mNotifications[1].mValue, 0.75f);
    EXPECT_EQ(listener.mNotifications[1].mSource, kSourceShowOnly);
    // A value told is not a value stored.
    EXPECT_EQ(mParam.GetValue(), 0.25f);
}

TEST_F(BaseParameterTest, StoreNotifiesAsTheModeSays)
{
    // Being told and being changed are independent: 0.25 over 0.25 with kNotifyAlways notifies
    // without a change, while 0.5 with kNoNotify changes silently. Mode 7 is none of the modes
    // used above it and still stores the value, without notifying.
    struct SCase
    {
        const char* mName;
        ParamValue mStored;
        uint8_t mMode;
        bool mNotified;
        bool mChanged;
    };
    const std::vector<SCase> cases = {
        {"same float, notify always", 0.25f, BaseParameter::kNotifyAlways, true, false},
        {"same float, notify if changed", 0.25f, BaseParameter::kNotifyIfChanged, false, false},
        {"other float, notify if changed", 0.5f, BaseParameter::kNotifyIfChanged, true, true},
        {"other float, no notify", 0.5f, BaseParameter::kNoNotify, false, true},
        {"data counts as a change", ParamValue("ab", 2), BaseParameter::kNotifyIfChanged, true, true},
        {"unknown mode", 0.5f, 7, false, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // A new parameter for each case, because the changed flag stays set once a store has
        // raised it and would leak into the next case.
        TestInternalParam param(0x80000001u, "p", 0.25f);
        RecordingListener listener;
        param.AddListener(&listener);
        param.StoreValueAndNotify(c.mStored, kSourceProcessor, c.mMode);
        EXPECT_EQ(listener.mNotifications.size(), c.mNotified ? 1u : 0u);
        EXPECT_EQ(param.HasChanged(), c.mChanged);
        EXPECT_EQ(param.GetValue(), c.mStored);
        if (c.mNotified)
        {
            EXPECT_EQ(listener.mNotifications[0].mSource, kSourceProcessor);
        }
    }
}

TEST_F(BaseParameterTest, ChangedFlagStaysSetAfterStoringTheOldValueBack)
{
    mParam.StoreValueAndNotify(0.5f, kSourceProgrammatic, BaseParameter::kNoNotify);
    // The value goes 0.25, 0.5, 0.25. The flag records that a store changed something, not that
    // the value differs from the initial one.
    mParam.StoreValueAndNotify(0.25f, kSourceProgrammatic, BaseParameter::kNoNotify);
    EXPECT_TRUE(mParam.HasChanged());
    // Data stored over data also counts, even when the bytes are the same.
    TestInternalParam data(0x80000002u, "d", ParamValue("xy", 2));
    data.StoreValueAndNotify(ParamValue("xy", 2), 2, BaseParameter::kNoNotify);
    EXPECT_TRUE(data.HasChanged());
    EXPECT_TRUE(Messages("internal").empty()) << "no float was read from data";
}

TEST_F(BaseParameterTest, ListenerRemovedDuringTheLoopIsNotCalledAfterwards)
{
    // Either listener may come first; whichever runs first removes the other.
    RecordingListener first;
    RecordingListener second;
    first.mOnNotify = [&] { mParam.RemoveListener(&second); };
    second.mOnNotify = [&] { mParam.RemoveListener(&first); };
    mParam.AddListener(&first);
    mParam.AddListener(&second);

    mParam.NotifyListeners(kSourceProgrammatic);
    // Only the sum is checked, because the order of the calls is left open: whichever listener
    // runs first gets 1 and the other 0.
    EXPECT_EQ(first.mNotifications.size() + second.mNotifications.size(), 1u);

    // A listener that removes itself is still told once.
    RecordingListener self;
    TestInternalParam other(0x80000003u, "o", 0.0f);
    self.mOnNotify = [&] { other.RemoveListener(&self); };
    other.AddListener(&self);
    other.NotifyListeners(kSourceProgrammatic);
    // The first round removed the listener, so this one finds nobody to tell and the count stays
    // at 1.
    other.NotifyListeners(kSourceProgrammatic);
    EXPECT_EQ(self.mNotifications.size(), 1u);
}

TEST(ControllerSourceCounterTest, HandsOutEvenNumbersFromTenAndSkipsBelowEleven)
{
    ControllerSourceCounter counter;
    EXPECT_EQ(counter.Next(), 10);
    EXPECT_EQ(counter.Next(), 12);
    EXPECT_EQ(counter.Next(), 14);

    ControllerSourceCounter low(-1);
    // The start value is handed out unchanged, but the step after it lands on 12 instead of 1.
    EXPECT_EQ(low.Next(), -1);
    EXPECT_EQ(low.Next(), 12);
}
} // namespace

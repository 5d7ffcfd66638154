#include "SignalsTestSupport.h"

#include "../UiTestSupport.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

namespace
{
using namespace SignalsTest;

class SignalsRegistryTest : public UiTest::UiLogTest
{
};

TEST_F(SignalsRegistryTest, SecondSignalRegistrationKeepsTheFirstAndWarns)
{
    Owner owner;
    SignalOf<e_void_int> first;
    SignalOf<e_void_int> second;
    owner.RegisterSignal("level", e_void_int, &first);
    owner.RegisterSignal("level", e_void_int, &second);

    SignalSlotEntry entry;
    ASSERT_TRUE(owner.GetSignal("level", entry));
    EXPECT_EQ(boost::any_cast<SignalOf<e_void_int>*>(entry.object), &first);
    EXPECT_EQ(CountLogged("internal", "warning", "[RegisterSignal] signal is registered for the second time : level"),
              1);
}

TEST_F(SignalsRegistryTest, SecondSlotRegistrationKeepsTheFirstAndWarns)
{
    Owner owner;
    std::vector<int> calls;
    owner.RegisterSlot("set", e_void_int, SlotOf<e_void_int>([&](int v) { calls.push_back(v); }));
    owner.RegisterSlot("set", e_void_double, SlotOf<e_void_double>([&](double) { calls.push_back(-1); }));

    SignalSlotEntry entry;
    ASSERT_TRUE(owner.GetSlot("set", entry));
    EXPECT_EQ(entry.type, e_void_int);
    boost::any_cast<SlotOf<e_void_int>>(entry.object)(3);
    EXPECT_EQ(calls, std::vector<int>{3});
    EXPECT_EQ(CountLogged("internal", "warning", "[RegisterSlot] slot is registered for the second time : set"), 1);
}

struct SHookCase
{
    const char* mName;
    bool mSignal;
    EHook mHook;
    const char* mLevel;
    const char* mText;
};

class SignalsHookTest : public SignalsRegistryTest, public ::testing::WithParamInterface<SHookCase>
{
};

TEST_P(SignalsHookTest, AnUnregisteredNameAsksTheHookEveryTime)
{
    const SHookCase& c = GetParam();
    Owner owner(c.mHook);
    SignalSlotEntry entry;
    entry.name = "untouched";
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(c.mSignal ? owner.GetSignal("X", entry) : owner.GetSlot("X", entry));

    EXPECT_EQ(entry.name, "untouched");
    EXPECT_EQ(c.mSignal ? owner.mSignalRequests : owner.mSlotRequests, 2);
    EXPECT_EQ(CountLogged("internal", c.mLevel, c.mText), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignalsHookTest,
    ::testing::Values(
        SHookCase{"SlotDeclined", false, EHook::kDecline, "warning",
                  "Signals:32 [ GetSlot ] this slot has not been created: X"},
        SHookCase{"SlotLie", false, EHook::kLie, "error",
                  "Signals:38 [ GetSlot ] SHOULD NEVER HAPPEN - this slot is not registered: X"},
        SHookCase{"SignalDeclined", true, EHook::kDecline, "warning",
                  "Signals:91 [ GetSignal ] this signal has not been created: X"},
        SHookCase{"SignalLie", true, EHook::kLie, "error",
                  "Signals:97 [ GetSignal ] SHOULD NEVER HAPPEN - this signal is not registered: X"}),
    [](const auto& info) { return std::string(info.param.mName); });

TEST_F(SignalsRegistryTest, ACreatingHookRegistersOnceOnDemand)
{
    Owner owner(EHook::kCreate);
    SignalSlotEntry entry;
    ASSERT_TRUE(owner.GetSlot("made", entry));
    ASSERT_TRUE(owner.GetSlot("made", entry));
    EXPECT_EQ(owner.mSlotRequests, 1);
    boost::any_cast<SlotOf<e_void_int>>(entry.object)(5);
    EXPECT_EQ(owner.mMadeValues, std::vector<int>{5});

    ASSERT_TRUE(owner.GetSignal("made", entry));
    EXPECT_EQ(entry.name, "made");
    EXPECT_EQ(boost::any_cast<SignalOf<e_void_int>*>(entry.object), &owner.mMadeSignal);
    EXPECT_EQ(owner.GetSignalType("made"), e_void_int);
}

TEST_F(SignalsRegistryTest, TypeOfAMissingSlotRaisesAfterTheLookupLogs)
{
    Owner owner;
    try
    {
        owner.GetSlotType("X");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_STREQ(error.what(), "this slot is not registered: X(jucekelvoralib/src/DeclarativeUI/Signals:60)");
        EXPECT_EQ(CountLogged("internal", "warning", "Signals:32 [ GetSlot ] this slot has not been created: X"), 1);
    }
}

TEST_F(SignalsRegistryTest, TypeOfAMissingSignalRaisesAfterTheLookupLogs)
{
    Owner owner;
    try
    {
        owner.GetSignalType("X");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_STREQ(error.what(), "this signal is not registered: X(jucekelvoralib/src/DeclarativeUI/Signals:80)");
        EXPECT_EQ(CountLogged("internal", "warning", "Signals:91 [ GetSignal ] this signal has not been created: X"),
                  1);
    }
}

TEST_F(SignalsRegistryTest, SignalsAndSlotsOfOneNameAndCaseVariantsAreSeparate)
{
    Owner owner;
    SignalOf<e_void_string> signal;
    owner.RegisterSignal("Value", e_void_string, &signal);
    owner.RegisterSlot("Value", e_void_double, SlotOf<e_void_double>([](double) {}));
    owner.RegisterSlot("", e_void_void, SlotOf<e_void_void>([] {}));
    owner.RegisterSlot("value", e_void_int_float, SlotOf<e_void_int_float>([](int, float) {}));

    EXPECT_EQ(owner.GetSignalType("Value"), e_void_string);
    EXPECT_EQ(owner.GetSlotType("Value"), e_void_double);
    EXPECT_EQ(owner.GetSlotType(""), e_void_void);
    EXPECT_EQ(owner.GetSlotType("value"), e_void_int_float);
    SignalSlotEntry entry;
    EXPECT_FALSE(owner.GetSignal("value", entry));
    EXPECT_FALSE(owner.GetSlot("VALUE", entry));
}

TEST(FunctionTypeNames, NameEverySignatureByItsEnumerator)
{
    ASSERT_EQ(kFunctionTypeNames.size(), 11u);
    EXPECT_STREQ(kFunctionTypeNames[e_void_void], "e_void_void");
    EXPECT_STREQ(kFunctionTypeNames[e_void_string_int_int], "e_void_string_int_int");
    EXPECT_STREQ(kFunctionTypeNames[e_void_double_int], "e_void_double_int");
}
} // namespace

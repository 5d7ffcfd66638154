// The modulation manager as a hub: its slots reach the widgets of chosen groups in the order
// sources, destinations, misc components; its signals combine a signal of those widgets.

#include "ModulationManagerTestSupport.h"

namespace
{
using namespace ModulationTest;
using DispatchersTest::Invoke;

// Fixture for the transfer tests. They share one fixed set of members and vary the slot and signal
// elements, so an expected call list can be read off the group table at BuildHub.
class ModulationTransferTest : public ModulationManagerTest
{
protected:
    // Sources in groups 1, 2, 3; destinations D0 in 1 and 2, D1 in 2, D2 in 4, D3 in none; two
    // misc knobs M1 (group 1) and M2 (group 4).
    bool BuildHub(const std::string& transfers)
    {
        std::string body = Params() + Sources() + R"(<dest title="D0" group="1,2"/><dest title="D1" group="2"/>)" +
                           R"(<dest title="D2" group="4"/><dest title="D3"/>)" +
                           R"(<misc title="M1" group="1"/><misc title="M2" group="4"/>)" + transfers;
        // The misc elements in the body refer to widgets by title, so the two knobs have to be
        // supplied here under the same titles, M1 and M2. The result tells whether the layout was
        // accepted.
        return BuildMatrix(Manager("", body), R"(<testknob title="M1" param="20" x="300" y="0" w="10" h="10"/>)"
                                              R"(<testknob title="M2" param="21" x="320" y="0" w="10" h="10"/>)");
    }
    // The result of the cast is dereferenced directly, so call this after BuildHub has succeeded
    // and with 1 or 2.
    Knob& Misc(int i) const { return *dynamic_cast<Knob*>(Find("M" + std::to_string(i))); }
};

TEST_F(ModulationTransferTest, ASlotReachesSourcesThenDestinationsThenMiscsOfItsGroups)
{
    ASSERT_TRUE(BuildHub(R"(<slot title="Blink" transfer-to-group="1,2" slot="Flash" type="void"/>)"
                         R"(<slot title="BlinkInt" transfer-to-group="2" slot="FlashInt" type="int"/>)"
                         R"(<slot title="BlinkText" transfer-to-group="4" slot="FlashText" type="string"/>)"
                         R"(<slot title="BlinkNone" transfer-to-group="0" slot="Flash" type="void"/>)"))
        << Error();
    // Empties the log of whatever was recorded during the build, so that the next list holds the
    // calls of the invoked slot alone.
    TakeCalls();
    Invoke<UI::e_void_void>(*Manager(), "Blink");
    // S0, D0 and M1 are in group 1; S1, D0 and D1 are in group 2. D0 matches both listed groups
    // and is still called once, between the sources and the misc knob.
    EXPECT_EQ(TakeCalls(), (Events{"S0.Flash()", "S1.Flash()", "D0.Flash()", "D1.Flash()", "M1.Flash()"}));
    Invoke<UI::e_void_int>(*Manager(), "BlinkInt", -7);
    // M1 drops out because it belongs to group 1 only, and the negative argument arrives
    // unchanged.
    EXPECT_EQ(TakeCalls(), (Events{"S1.FlashInt(-7)", "D0.FlashInt(-7)", "D1.FlashInt(-7)"}));
    Invoke<UI::e_void_string>(*Manager(), "BlinkText", std::string("on air"));
    EXPECT_EQ(TakeCalls(), (Events{"D2.FlashText(on air)", "M2.FlashText(on air)"}));
    // A destination's missing groups are 0: group 0 reaches every one with fewer than three.
    Invoke<UI::e_void_void>(*Manager(), "BlinkNone");
    // D0 has one missing group and D3 has three, yet both are called once. The sources and misc
    // knobs stay silent although they too are in a single group: the filling with 0 shows for
    // destinations alone.
    EXPECT_EQ(TakeCalls(), (Events{"D0.Flash()", "D1.Flash()", "D2.Flash()", "D3.Flash()"}));
}

TEST_F(ModulationTransferTest, ASignalCombinesItsGroupsWidgets)
{
    for (const char* combine : {"Or", "And"})
    {
        // The group is written as an expression: 8/2 gives 4, the group of D2 and M2.
        ASSERT_TRUE(BuildHub(std::string(R"(<signal title="AnyActive" from-group="8/2" signal="Active" type="int" )") +
                             "combine=\"" + combine + "\"/>"))
            << Error();
        // Group 4: D2, then M2.
        mLog.Listen(*Manager(), "AnyActive");
        const bool isOr = std::string(combine) == "Or";
        TakeEvents();
        // D2 and M2 go through (1,0), (1,1), (0,1), (0,0). Or rises with D2 and falls once M2 is
        // down as well. And reports 0 at first, 1 while both are up and 0 when D2 drops. Steps
        // that leave the result as it was emit nothing, hence two or three events from five
        // changes.
        Dest(2).mActive(1);
        Misc(2).mActive(0);
        Misc(2).mActive(1);
        Dest(2).mActive(0);
        Misc(2).mActive(0);
        const Events expected = isOr ? Events{"AnyActive 1", "AnyActive 0"}
                                     : Events{"AnyActive 0", "AnyActive 1", "AnyActive 0"};
        EXPECT_EQ(TakeEvents(), expected) << combine;

        // A value sent straight to the combined signal is passed on as it is: 5 comes out as 5,
        // not reduced to 0 or 1 and not combined with the members.
        Invoke<UI::e_void_int>(*Manager(), "AnyActive", 5);
        EXPECT_EQ(TakeEvents(), (Events{"AnyActive 5"}));
    }
}

TEST_F(ModulationTransferTest, LayoutErrorsOfTheTransfers)
{
    // One attribute is wrong or absent in each case. The last one has a valid first group followed
    // by a number of 64 digits, so it is the conversion of the second item that fails, not the
    // length of the list.
    const struct
    {
        std::string mTransfer;
        std::string mError;
    } cases[] = {
        {R"(<signal title="X" from-group="1" signal="Active" type="void" combine="Or"/>)",
         "M: signal \"type\" only supports \"int\"."},
        {R"(<signal title="X" from-group="1" signal="Active" type="int" combine="Xor"/>)",
         "M: signal \"combine\" method must be \"Or\" or \"And\"."},
        {R"(<slot title="X" transfer-to-group="1" slot="Flash" type="float"/>)",
         "M: slot \"type\" must be \"string\", \"int\" or \"void\"."},
        {R"(<slot title="X" slot="Flash" type="void"/>)", "Attribute (transfer-to-group) required not defined"},
        {R"(<slot title="X" transfer-to-group="1,)" + std::string(64, '1') + R"(" slot="Flash" type="void"/>)",
         "is not an int"},
    };
    for (const auto& test : cases)
    {
        EXPECT_FALSE(BuildHub(test.mTransfer)) << test.mError;
        // Looks for the text anywhere in the cause, so wording around it may change without
        // breaking the test.
        EXPECT_NE(Cause().find(test.mError), std::string::npos) << test.mError << "\n  got: " << Cause();
    }
    // One entry plus 64 more makes 65, one above the limit. They all name group 1, so repeated
    // groups count towards the limit.
    std::string many = "1";
    for (int i = 0; i < 64; ++i)
        many += ",1";
    EXPECT_FALSE(BuildHub(R"(<slot title="X" transfer-to-group=")" + many + R"(" slot="Flash" type="void"/>)"));
    EXPECT_NE(Cause().find("attribute transfer-to-group too big: 65 (max 64)"), std::string::npos) << Cause();
}

TEST_F(ModulationTransferTest, MembershipCases)
{
    // An empty mCalls means that the slot exists and can be invoked but reaches nobody.
    const struct
    {
        const char* mName;
        std::string mTransfers;
        std::string mExtraMisc;
        std::function<void(ModulationManager&)> mRun;
        Events mCalls;
    } cases[] = {
        {"groups without members", R"(<slot title="Blink" transfer-to-group="9" slot="FlashInt" type="int"/>)", "",
         [](ModulationManager& m) { Invoke<UI::e_void_int>(m, "Blink", 3); }, {}},
        // Kept as layouts may rely on it: a widget named twice is reached twice.
        {"a source also named as misc", R"(<slot title="Blink" transfer-to-group="1" slot="Flash" type="void"/>)",
         R"(<misc title="S0" group="1"/>)", [](ModulationManager& m) { Invoke<UI::e_void_void>(m, "Blink"); },
         {"S0.Flash()", "D0.Flash()", "M1.Flash()", "S0.Flash()"}},
        {"a member of another signature", R"(<slot title="Blink" transfer-to-group="1" slot="Mixed" type="int"/>)", "",
         [](ModulationManager& m) { Invoke<UI::e_void_int>(m, "Blink", 4); }, {"D0.Mixed(4)", "M1.Mixed(4)"}},
    };
    for (const auto& test : cases)
    {
        // The extra misc lands behind M1 and M2 in the layout. That is why S0 is called first as a
        // source and a second time after M1.
        ASSERT_TRUE(BuildHub(test.mExtraMisc + test.mTransfers)) << test.mName << ": " << Error();
        TakeCalls();
        test.mRun(*Manager());
        // In the signature case S0 is in group 1 too, but gets no call for the int slot Mixed. It
        // is passed over without failing the build.
        EXPECT_EQ(TakeCalls(), test.mCalls) << test.mName;
    }
}

// If D0 and D1 drove the same input, D0 going down would already emit 0. The test therefore lowers
// them one after the other.
TEST_F(ModulationTransferTest, EachMemberFeedsItsOwnInputOfTheCombination)
{
    // Group 2: S1, D0, D1.
    ASSERT_TRUE(BuildHub(R"(<signal title="Any" from-group="2" signal="Active" type="int" combine="Or"/>)"))
        << Error();
    mLog.Listen(*Manager(), "Any");
    TakeEvents();
    // S1 has no int signal "Active"; the destinations are inputs 1 and 2.
    Dest(0).mActive(1);
    // The inputs become (1,1) here and (0,1) on the next line. Or yields 1 both times, so neither
    // step emits.
    Dest(1).mActive(1);
    Dest(0).mActive(0);
    EXPECT_EQ(TakeEvents(), (Events{"Any 1"})) << "D1 still holds the combination up";
    Dest(1).mActive(0);
    EXPECT_EQ(TakeEvents(), (Events{"Any 0"}));
}
} // namespace

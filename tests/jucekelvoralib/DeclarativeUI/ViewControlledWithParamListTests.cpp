// Views whose parameters fill the roles of their widget: the role tables, the failures and
// the re-binding that keeps the tables in step.
#include "ViewControlledTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ViewTest;
using testing::ElementsAre;

namespace
{
// Marks a role that no parameter fills in the table of role ids.
constexpr uint32_t kNoRole = 0xFFFFFFFFu;
constexpr uint32_t kP1 = 101;
constexpr uint32_t kP2 = 102;

// SmartComponent comes first in the list of bases, so it is fully built when its address is passed
// on as the owner, and it is destroyed after the view part.
class RoleWidget : public UI::SmartComponent, public UI::IViewControlledWithParamList
{
public:
    RoleWidget(UI::IParameterControllerGenerator* generator, const JuceKelvoraLib::ParamAttributesWithExpectedNames& a,
               const std::string& name = "E")
        : SmartComponent(name), IViewControlledWithParamList(generator, this, a)
    {
    }
    // Keeps the ids in order of arrival, so a test sees which id the view reported after a
    // re-binding.
    void OnParamValueChanged(uint32_t id) override { mChanged.push_back(id); }
    std::vector<uint32_t> mChanged;
};

// Three roles declared, two names given, no owner.
class OwnerlessView : public UI::IViewControlledWithParamList
{
public:
    // The number of roles and their names are separate arguments here, so they can disagree; the
    // other constructor takes both from one list.
    explicit OwnerlessView(UI::IParameterControllerGenerator* generator)
        : IViewControlledWithParamList(generator, nullptr, 3, {"A", "B"}, {1}, {})
    {
    }
    void OnParamValueChanged(uint32_t) override {}
};

class ParamListTest : public WidgetTest
{
protected:
    void TearDown() override
    {
        mWidget.reset();
        WidgetTest::TearDown();
    }

    // The order of arguments differs from that of the struct: ids come before titles here, titles
    // before ids there. Both title and role lists are string vectors, so swapping those two would
    // still compile.
    RoleWidget& Make(std::vector<std::string> roles, std::vector<uint32_t> ids, std::vector<std::string> titles)
    {
        mWidget = std::make_unique<RoleWidget>(&mGenerator, JuceKelvoraLib::ParamAttributesWithExpectedNames{
                                                                std::move(roles), std::move(titles), std::move(ids)});
        return *mWidget;
    }

    // Runs Make for its exception and returns only the message, for comparison as a whole.
    std::string Failure(std::vector<std::string> roles, std::vector<uint32_t> ids, std::vector<std::string> titles)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Make(roles, ids, titles); }));
    }

    SFakeModel mModel;
    FakeGenerator mGenerator{mModel};
    std::unique_ptr<RoleWidget> mWidget;
};

const std::vector<std::string> kAdsr = {"Attack", "Decay", "Sustain", "Release"};

TEST_F(ParamListTest, ListedParametersFillTheRolesTheyAreTitledWith)
{
    RoleWidget& widget = Make(kAdsr, {kP1, kP2}, {"Decay", "Attack"});
    EXPECT_EQ(widget.GetParamIdFromIdx(0), kP1);
    EXPECT_EQ(widget.GetParamIdFromIdx(1), kP2);
    // The table is ordered by role and not by list position. Entry 0 (101) is titled "Decay" and
    // so lands at role 1, while entry 1 (102) lands at role 0.
    EXPECT_THAT(widget.GetRoleParamIds(), ElementsAre(kP2, kP1, kNoRole, kNoRole));
    // An unfilled role also holds index 0, so this table alone cannot tell it from a role filled
    // by entry 0; the id table can.
    EXPECT_THAT(widget.GetRoleParamIndices(), ElementsAre(1u, 0u, 0u, 0u));

    // Role 0 is filled, so the call returns quietly; role 2, "Sustain", has no parameter and
    // throws.
    EXPECT_NO_THROW(widget.ThrowMissingParameter("E", 0));
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { widget.ThrowMissingParameter("E", 2); })),
              "E: Missing required parameter .");

    // Re-binding entry 1 gives the role it fills the new id.
    widget.SetParamIdForIndex(1, 42);
    EXPECT_THAT(widget.GetRoleParamIds(), ElementsAre(42u, kP1, kNoRole, kNoRole));
    EXPECT_THAT(widget.mChanged, ElementsAre(42u));
}

TEST_F(ParamListTest, AnUnfilledRoleTakesPartInTheSearchWithIndexZero)
{
    RoleWidget& widget = Make({"Attack", "Decay"}, {kP1}, {"Decay"});
    EXPECT_THAT(widget.GetRoleParamIds(), ElementsAre(kNoRole, kP1));
    EXPECT_THAT(widget.GetRoleParamIndices(), ElementsAre(0u, 0u));
    // The search goes by entry index. Role 0 is unfilled but holds index 0, so it is met first and
    // takes 43, while role 1 keeps 101.
    widget.SetParamIdForIndex(0, 43);
    EXPECT_THAT(widget.GetRoleParamIds(), ElementsAre(43u, kP1));
    EXPECT_EQ(widget.GetParamIdFromIdx(0), 43u);
}

TEST_F(ParamListTest, ALaterParameterOfTheSameRoleWins)
{
    RoleWidget& widget = Make(kAdsr, {kP1, kP2}, {"Attack", "Attack"});
    // Both entries claim role 0 and are taken in list order, so 102 replaces 101. The index moves
    // along with it, from 0 to 1.
    EXPECT_THAT(widget.GetRoleParamIds(), ElementsAre(kP2, kNoRole, kNoRole, kNoRole));
    EXPECT_THAT(widget.GetRoleParamIndices(), ElementsAre(1u, 0u, 0u, 0u));
}

TEST_F(ParamListTest, RoleTablesFollowOffsetsOfTheWholeList)
{
    RoleWidget& widget = Make(kAdsr, {kP1, kP2}, {"Decay", "Attack"});
    widget.OffsetParamIds(1000);
    // Filled roles move with their entries, 102 to 1102 and 101 to 1101. The mark of an unfilled
    // role is not offset, so it can still be recognised.
    EXPECT_THAT(widget.GetRoleParamIds(), ElementsAre(kP2 + 1000, kP1 + 1000, kNoRole, kNoRole));
}

TEST_F(ParamListTest, NamesPastTheLastIdFillNoRole)
{
    // Names pair with ids by position, and one id uses up only "Decay". "Unknown" is never looked
    // at, so it does not cause the failure for unsupported names.
    RoleWidget& widget = Make(kAdsr, {kP1}, {"Decay", "Attack", "Unknown"});
    EXPECT_THAT(widget.GetRoleParamIds(), ElementsAre(kNoRole, kP1, kNoRole, kNoRole));
    EXPECT_EQ(widget.GetControlledParams().size(), 1u);
    // Ids past the last name are bound and fill no role.
    RoleWidget& more = Make(kAdsr, {kP1, kP2}, {"Sustain"});
    EXPECT_EQ(more.GetControlledParams().size(), 2u);
    EXPECT_THAT(more.GetRoleParamIds(), ElementsAre(kNoRole, kNoRole, kP1, kNoRole));
}

TEST_F(ParamListTest, FailuresNameTheWidgetAndLeaveNoController)
{
    // The wrong title is the second one. The live count checked next shows that no controller
    // outlasts the failure.
    EXPECT_EQ(Failure(kAdsr, {kP1, kP2}, {"Decay", "Foo"}), "E : unsupported parameter Foo");
    EXPECT_EQ(mModel.mLiveControllers, 0);
    // Three roles against two names. Without an owner the message starts with the name of the view
    // class instead of a widget's.
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { OwnerlessView view(&mGenerator); })),
              "IViewControlledWithParamList : param count and param name incompatible");
    EXPECT_EQ(mModel.mLiveControllers, 0);
    // Without roles the view is a plain one, which still needs an id.
    EXPECT_THAT(Make({}, {kP1}, {}).GetRoleParamIds(), testing::IsEmpty());
    // With neither roles nor ids, the failure is that of the plain view, with the owner's name at
    // the end.
    EXPECT_EQ(Failure({}, {}, {}), "Init failed, no param id defined for componentE");
}
} // namespace

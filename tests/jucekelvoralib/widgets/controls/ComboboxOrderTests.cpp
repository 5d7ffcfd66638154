/*
 * Runs combo boxes built from layout snippets, and then the ComboboxOrder model alone, through
 * display orders, exclusions and submenus. The table test compares either the rows handed to the
 * recording presenter or the text of the exception thrown while the box is built. The later tests
 * leave an item out of the order and step through the rest, then check that a rejected order does
 * not disturb the one already set.
 */
#include "ComboboxTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/ComboboxOrder.h"

using namespace ComboTest;
using JuceKelvoraLib::ComboboxOrder;

namespace
{
struct SOrderCase
{
    // Attributes of the combobox element and the XML placed inside it; an empty mChildren means no
    // child elements.
    const char* mLayout;
    const char* mChildren;
    // Either the menu the box offers or the text of the layout error.
    std::vector<std::string> mRows;
    // A non-null text selects the error branch, and mRows is then not looked at.
    const char* mError;
};

class ComboboxOrderTest : public ComboboxFixture
{
};
} // namespace

TEST_F(ComboboxOrderTest, LayoutOrdersAndTheirErrors)
{
    // Row numbers are display positions plus one. Osc holds Saw, Square, Triangle, so 2_0 lists
    // Triangle as row 1 and Saw as row 2, ticked because the parameter starts at 0. In the last
    // case the submenu with an empty title is not shown and its item uses up no number: Noise
    // follows Square as row 3.
    const std::vector<SOrderCase> cases{
        {R"(param="Osc" header="0" display-order="2_0")", "", {"1 Triangle", "2 Saw ticked"}, nullptr},
        {R"(param="Osc" display-order="0_1_2_3")", "", {},
         "display-order 0_1_2_3 attribute on component c not well formed (idxVstX_idxVstY_...)"},
        {R"(param="Osc" display-order="0_5")", "", {},
         "display-order attribute on component c out of order for indexParam 5"},
        {R"(param="Osc" display-order="0_x")", "", {},
         "display-order 0_x attribute on component c not well formed (idxVstX_idxVstY_...)"},
        {R"(param="Osc" display-order="2a")", "", {},
         "display-order 2a attribute on component c not well formed (idxVstX_idxVstY_...)"},
        {R"(param="Osc" header="0" exclude-elements="Square")", "", {"1 Saw ticked", "2 Triangle"}, nullptr},
        {R"(param="Osc" display-order="0" exclude-elements="Square")", "", {},
         "c: display-order and exclude-elements are not compatible"},
        {R"(param="Osc" exclude-elements="Sine")", "", {}, "c: exclude-elements: 'Sine' not found in text array."},
        {R"(param="Osc" disable-elements="Sine")", "", {}, "c: disable-elements: 'Sine' not found in text array."},
        {R"(param="Osc")", R"(<submenu title="More" display-order="1"/>)", {},
         "display-order 1 attribute on component c out of order for indexParam 3"},
        {R"(param="Five" header="0" display-order="0_1_2")", R"(<submenu title="More" display-order="3_4"/>)",
         {"1 Saw ticked", "2 Square", "3 Triangle", "sub More", "  4 Additive", "  5 Noise"}, nullptr},
        {R"(param="Five" display-order="0_1_2")", R"(<submenu title="More" display-order="3_9"/>)", {},
         "display-order attribute on component c out of order for indexParam 9"},
        {R"(param="Five" header="0" display-order="0_1")",
         R"(<submenu title="" display-order="2"/><submenu title="Rest" display-order="4"/>)",
         {"1 Saw ticked", "2 Square", "sub Rest", "  3 Noise"}, nullptr},
    };
    for (const SOrderCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.mLayout) + row.mChildren);
        if (row.mError != nullptr)
        {
            EXPECT_EQ(Failure(row.mLayout, row.mChildren), row.mError);
            continue;
        }
        auto box = *row.mChildren == '\0' ? Box(row.mLayout) : BoxWithChildren(row.mLayout, row.mChildren);
        box->OpenDropDown();
        EXPECT_EQ(mPresenter->Rows(), row.mRows);
    }
}

TEST_F(ComboboxOrderTest, AnItemLeftOutOfTheOrderShowsNothingAndTheCycleSkipsIt)
{
    auto box = Box(R"(param="Osc" header="0" display-order="2_0")");
    // With three items 0.5 means Square, index 1, which the order 2_0 does not contain.
    HostSets(*box, 3, 0.5f);
    EXPECT_EQ(box->GetDisplayValue(), ComboboxOrder::kNoPosition);
    EXPECT_EQ(box->GetParamIdxDisplayed(), -1);
    box->OpenDropDown();
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"1 Triangle", "2 Saw"})) << "nothing is ticked";

    // Triangle sits at position 0, so the next position is 1, which holds Saw, value 0.
    HostSets(*box, 3, 1.0f);
    ButtonTest::CallSlot<void()>(*box, "SetNextItem");
    EXPECT_FLOAT_EQ(mModel.Value(3), 0.0f) << "from Triangle to Saw";
    box->OnParamValueChanged(3);
    ButtonTest::CallSlot<void()>(*box, "SetNextItem");
    EXPECT_FLOAT_EQ(mModel.Value(3), 1.0f) << "and round to Triangle";
    box->OnParamValueChanged(3);
    // Stepping back from position 0 wraps to the last position, Saw again.
    ButtonTest::CallSlot<void()>(*box, "SetPreviousItem");
    EXPECT_FLOAT_EQ(mModel.Value(3), 0.0f);
}

TEST(ComboboxOrderModel, AFailedOrderLeavesThePreviousOneAndCyclesWrap)
{
    ComboboxOrder order;
    order.ResetIdentity(3);
    order.SetDisplayOrder({2, 0}, "c");
    // Both bad orders must throw before anything is stored; the checks below still expect the
    // order 2, 0.
    EXPECT_THROW(order.SetDisplayOrder({0, 1, 2, 0}, "c"), CException) << "longer than the items";
    EXPECT_THROW(order.SetDisplayOrder({0, -1}, "c"), CException);
    // The two tables are inverses: positions 0 and 1 hold items 2 and 0, and unused entries on
    // either side are -1.
    EXPECT_EQ(order.DisplayToParam(), (std::vector<int>{2, 0, -1}));
    EXPECT_EQ(order.ParamToDisplay(), (std::vector<int>{1, -1, 0}));
    EXPECT_EQ(order.MainCount(), 2u);

    EXPECT_EQ(order.Next(ComboboxOrder::kNoPosition), 0u);
    EXPECT_EQ(order.Previous(0), 1u);
    order.ResetIdentity(3);
    EXPECT_EQ(order.Previous(ComboboxOrder::kNoPosition), 1u) << "-1 goes to count - 2";
    order.SetDisplayOrder({1, 1}, "c");
    EXPECT_EQ(order.DisplayOf(1), 1) << "a repeated item keeps its last position";
    // Index 3 is one past the last of three items: it is refused and reads as not disabled.
    EXPECT_FALSE(order.SetDisabled(3, true));
    EXPECT_FALSE(order.IsDisabled(3));
}

/*
 * Checks that an item chosen by one of three discrete parameters is disabled in the menus of all
 * attached comboboxes. The fixture registers the parameters in the fake model and the boxes in the
 * shared component map, then builds the action from XML. A test changes a parameter through the
 * model, which calls the bound views back, and reads the result from the boxes as a string with
 * one digit per item, 1 for disabled. The action has to stay alive while the model changes, so
 * each test keeps it in a local variable.
 */
#include "FakeParamModel.h"
#include "RecordingCombobox.h"

#include "jucekelvoralib/src/actions/links/ExclusiveComboboxValue.h"

namespace DispatchersTest
{
namespace ExclusiveFile
{
// These ids are repeated as text in the XML of Make, so both places have to change together.
constexpr uint32_t kFirst = 40, kSecond = 41, kThird = 42;

class ExclusiveComboboxTest : public ParamActionTest
{
protected:
    ExclusiveComboboxTest()
    {
        // All three get four items, as the action refuses parameters whose item counts differ.
        // They start at value 0, so each holds item A until a test moves it.
        for (uint32_t id : {kFirst, kSecond, kThird})
            mModel.mParams[id] = {"L" + std::to_string(id), {"A", "B", "C", "D"}, 0.0f, false, {}};
        for (RecordingCombobox* box : {&mBox1, &mBox2, &mBox3})
            Shared().mComponents[box->GetName()] = box;
        Shared().mComponents["Plain"] = &mPlain;
    }

    // The attributes go into the opening tag and the extra elements after the three boxes, so a
    // test can add to the standard layout but not remove from it.
    std::unique_ptr<ExclusiveComboboxValue> Make(const std::string& attributes = "",
                                                 const std::string& extra = "")
    {
        UITest::Xml xml(R"(<exclusive_combobox param="40" )" + attributes + R"(>
            <multiple_params param="41"/><multiple_params param="42"/>
            <combobox title="Box1"/><combobox title="Box2"/><combobox title="Box3"/>)" +
                        extra + "</exclusive_combobox>");
        return std::unique_ptr<ExclusiveComboboxValue>(ExclusiveComboboxValue::Create(xml.Root(), "ex", Shared()));
    }

    std::string Refusal(const std::string& element)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] {
            UITest::Xml xml(element);
            // The delete only frees an action that was built against expectation; normally Create
            // throws first.
            delete ExclusiveComboboxValue::Create(xml.Root(), "ex", Shared());
        }));
    }

    // The disabled bits of the three menus, which always agree here.
    std::string Menus() const
    {
        // The comparison is made on every read, so a test that checks the one returned string has
        // checked all three menus.
        EXPECT_EQ(mBox1.Disabled(), mBox2.Disabled());
        EXPECT_EQ(mBox1.Disabled(), mBox3.Disabled());
        return mBox1.Disabled();
    }

    RecordingCombobox mBox1{"Box1", 4}, mBox2{"Box2", 4}, mBox3{"Box3", 4};
    SmartComponent mPlain{"Plain"};
};

TEST_F(ExclusiveComboboxTest, AnItemHeldByOneParameterIsDisabledInEveryMenu)
{
    auto action = Make();
    mModel.ChangeItem(kFirst, 1);
    EXPECT_EQ(Menus(), "1100") << "B taken by the first, A by the other two";
    mModel.ChangeItem(kFirst, 2);
    // The first parameter left B for C, so B is free again, while A is still held by the other
    // two.
    EXPECT_EQ(Menus(), "1010");
}

TEST_F(ExclusiveComboboxTest, AnItemStaysTakenUntilItsLastHolderLeavesIt)
{
    auto action = Make();
    mModel.ChangeItem(kFirst, 1);
    mModel.ChangeItem(kSecond, 1);
    mModel.ChangeItem(kFirst, 2);
    // B remains disabled because the second parameter still holds it: the first is on C, the
    // second on B and the third on A.
    EXPECT_EQ(Menus(), "1110");
    mModel.ChangeItem(kSecond, 3);
    // With its last holder gone to D, B is free; A, C and D are held by one parameter each.
    EXPECT_EQ(Menus(), "1011");
}

TEST_F(ExclusiveComboboxTest, NonExclusiveItemsAreNeverDisabled)
{
    // The list holds item indexes, so A and D stay selectable even though the third parameter is
    // on A and the first on D. Only C, taken by the second, is disabled.
    auto action = Make(R"(non-excl-values="0,3")");
    mModel.ChangeItem(kFirst, 3);
    mModel.ChangeItem(kSecond, 2);
    EXPECT_EQ(Menus(), "0010");
}

TEST_F(ExclusiveComboboxTest, AComboboxDestroyedFirstIsForgotten)
{
    auto gone = std::make_unique<RecordingCombobox>("Gone", 4);
    Shared().mComponents["Gone"] = gone.get();
    // "Plain" is no combobox, yet the action accepts it as a target and the other menus are still
    // updated.
    auto action = Make("", R"(<combobox title="Gone"/><combobox title="Plain"/>)");
    gone.reset();
    Shared().mComponents.erase("Gone");
    mModel.ChangeItem(kFirst, 1);
    EXPECT_EQ(Menus(), "1100");
}

TEST_F(ExclusiveComboboxTest, BuildErrors)
{
    EXPECT_EQ(Refusal(R"(<exclusive_combobox param="40"><button title="Box1"/></exclusive_combobox>)"),
              "[ExclusiveComboboxValue] Unknown node button");
    // Parameter 5 has five items and parameter 40 has four.
    EXPECT_EQ(Refusal(R"(<exclusive_combobox param="40"><multiple_params param="5"/></exclusive_combobox>)"),
              "[ExclusiveComboboxValue] Not all the parameters have the same number of items");
    EXPECT_EQ(Refusal(R"(<exclusive_combobox param="40"><combobox title="Nowhere"/></exclusive_combobox>)"),
              "The ExclusiveComboboxValue target component Nowhere has not been found.");
    EXPECT_EQ(Refusal(R"(<exclusive_combobox param="40"><combobox/></exclusive_combobox>)"),
              "Attribute (title) required not defined");
}
} // namespace ExclusiveFile
} // namespace DispatchersTest

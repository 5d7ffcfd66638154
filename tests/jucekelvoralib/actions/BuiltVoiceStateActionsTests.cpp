// The builder's actions node makes the voice and state actions themselves, no placeholders.

#include "LinkedParamsTestSupport.h"

#include "jucekelvoralib/src/actions/links/ExclusiveComboboxValue.h"
#include "jucekelvoralib/src/actions/links/GroupVoiceManager.h"
#include "jucekelvoralib/src/actions/links/UnisonPolyConstrainer.h"
#include "jucekelvoralib/src/widgets/controls/Combobox.h"
#include "RecordingMenuPresenter.h"

#include <gtest/gtest.h>

namespace LinkedParamsTest
{
namespace
{
class BuiltVoiceStateActionsTest : public LinkedParamsTestBase
{
};

// Each built action does its work: no placeholder stands in for it.
TEST_F(BuiltVoiceStateActionsTest, TheActionsNodeMakesTheVoiceActions)
{
    Discrete(40, 4, 0);
    Discrete(41, 4, 0);
    for (uint32_t id = 50; id <= 54; ++id)
        Continuous(id, 0.0f);
    mModel.mParams[51].mItems = {"1", "2", "4"};
    mModel.mParams[52].mItems = {"1", "2", "4", "8", "16", "32"};
    Discrete(60, 4, 0);
    Discrete(61, 4, 2);
    ASSERT_TRUE(BuildActions(R"(
        <exclusive_combobox title="X" param="40"><multiple_params param="41"/><combobox title="C0"/>
            <combobox title="C1"/></exclusive_combobox>
        <unisonpolyconstrainer title="U" param="50" poly-voices="1,2,4,8,16,32"><multiple_params param="51"/><multiple_params param="52"/>
            <multiple_params param="53"/><multiple_params param="54"/></unisonpolyconstrainer>
        <groupvoicemanager title="G" nb-voices="4" param="60">
            <children group_component="C2" edit_component="B0"/></groupvoicemanager>)",
                             "",
                             R"(<combobox title="C0" param="40" x="0" y="20" w="60" h="20"/>)"
                             R"(<combobox title="C1" param="41" x="70" y="20" w="60" h="20"/>)"
                             R"(<combobox title="C2" param="61" x="140" y="20" w="60" h="20"/>)"
                             R"(<button title="B0" x="210" y="20" w="20" h="20"/>)"))
        << mLayout->GetLastError();
    EXPECT_EQ(Warnings("Placeholder"), 0);

    // Unison 4 lowers polyphony 16 to 8: four times eight voices.
    mModel.Change(50, 1.0f);
    mModel.Change(54, 1.0f);
    mModel.ChangeItem(52, 4);
    mModel.ChangeItem(51, 2);
    EXPECT_EQ(Values({52}), "0.6") << "polyphony 8";

    // An item held by the first box is disabled in the other's menu.
    mModel.ChangeItem(40, 1);
    auto presenter = std::make_shared<MenuTest::RecordingPresenter>();
    auto& other = *dynamic_cast<JuceKelvoraLib::Combobox*>(Find("C1"));
    other.SetMenuPresenter(presenter);
    other.OpenDropDown();
    const auto row = [&presenter](const std::string& item) {
        for (const std::string& text : presenter->Rows())
            if (text.find(" " + item) != std::string::npos)
                return text;
        return std::string("no row ") + item;
    };
    EXPECT_NE(row("i1").find("disabled"), std::string::npos) << row("i1");
    EXPECT_EQ(row("i2").find("disabled"), std::string::npos) << row("i2");

    // "EditGroup1" edits the group of the first voice and says so.
    DispatchersTest::Calls calls;
    DispatchersTest::RecordingTarget out("out", calls);
    auto& groups = Action<JuceKelvoraLib::GroupVoiceManager>("G");
    ASSERT_TRUE(JuceKelvoraLib::DeclarativeUI::SignalConnector(&groups, &out).Connect("CurrentEditedGroupChanged", "int"));
    DispatchersTest::Invoke<JuceKelvoraLib::DeclarativeUI::e_void_void>(groups, "EditGroup1");
    EXPECT_EQ(calls, (DispatchersTest::Calls{"out.int(2)"}));
}

TEST_F(BuiltVoiceStateActionsTest, TheirBuildErrorsReachTheLayout)
{
    for (uint32_t id = 50; id <= 53; ++id)
        Continuous(id, 0.0f);
    EXPECT_FALSE(BuildActions(R"(<unisonpolyconstrainer title="U" param="50" poly-voices="1,2,4,8,16,32"><multiple_params param="51"/>
        <multiple_params param="52"/><multiple_params param="53"/></unisonpolyconstrainer>)"));
    EXPECT_NE(mLayout->GetLastError().find("[UnisonPolyConstrainer] five parameters expected, got 4"), std::string::npos)
        << mLayout->GetLastError();
}
} // namespace
} // namespace LinkedParamsTest

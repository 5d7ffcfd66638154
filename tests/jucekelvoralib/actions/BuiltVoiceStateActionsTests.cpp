// The builder's actions node makes the voice and state actions themselves, no placeholders.

#include "LinkedParamsTestSupport.h"

#include "jucekelvoralib/src/actions/links/ExclusiveComboboxValue.h"
#include "jucekelvoralib/src/actions/links/GroupVoiceManager.h"
#include "jucekelvoralib/src/actions/links/UnisonPolyConstrainer.h"

#include <gtest/gtest.h>

namespace LinkedParamsTest
{
namespace
{
class BuiltVoiceStateActionsTest : public LinkedParamsTestBase
{
};

TEST_F(BuiltVoiceStateActionsTest, TheActionsNodeMakesTheVoiceActions)
{
    Discrete(40, 4, 0);
    Discrete(41, 4, 0);
    for (uint32_t id = 50; id <= 54; ++id)
        Continuous(id, 0.0f);
    mModel.mParams[51].mItems = {"1", "2", "4"};
    mModel.mParams[52].mItems = {"1", "2", "4", "8", "16", "32"};
    Discrete(60, 4, 0);
    ASSERT_TRUE(BuildActions(R"(
        <exclusive_combobox title="X" param="40"><multiple_params param="41"/><combobox title="E0"/></exclusive_combobox>
        <unisonpolyconstrainer title="U" param="50"><multiple_params param="51"/><multiple_params param="52"/>
            <multiple_params param="53"/><multiple_params param="54"/></unisonpolyconstrainer>
        <groupvoicemanager title="G" nb-voices="4" param="60"/>)"))
        << mLayout->GetLastError();
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::ExclusiveComboboxValue*>(mLayout->FindAction("X")), nullptr);
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::UnisonPolyConstrainer*>(mLayout->FindAction("U")), nullptr);
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::GroupVoiceManager*>(mLayout->FindAction("G")), nullptr);
    EXPECT_EQ(Warnings("Placeholder"), 0);
}

TEST_F(BuiltVoiceStateActionsTest, TheirBuildErrorsReachTheLayout)
{
    for (uint32_t id = 50; id <= 53; ++id)
        Continuous(id, 0.0f);
    EXPECT_FALSE(BuildActions(R"(<unisonpolyconstrainer title="U" param="50"><multiple_params param="51"/>
        <multiple_params param="52"/><multiple_params param="53"/></unisonpolyconstrainer>)"));
    EXPECT_NE(mLayout->GetLastError().find("[UnisonPolyConstrainer] five parameters expected, got 4"), std::string::npos)
        << mLayout->GetLastError();
}
} // namespace
} // namespace LinkedParamsTest

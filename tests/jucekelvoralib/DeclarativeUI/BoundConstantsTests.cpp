// Constants that follow a parameter's step, the skin and size parameters, and the check of
// the resolutions against the size parameter's items.
#include "FakeParameterController.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include <gmock/gmock.h>

using JuceKelvoraLib::KelvoraImageManager;
using UITest::MessageOf;
using UITest::ThrownText;
using UITest::Xml;

namespace
{
constexpr uint32_t kStepsId = 21;
constexpr uint32_t kSizeId = 30;

class BoundConstantsTest : public UITest::BuilderTest
{
protected:
    void SetUp() override
    {
        UITest::BuilderTest::SetUp();
        mParams.Add(kStepsId, "Steps", {"a", "b", "c"});
        mParams.Add(kSizeId, "Size", {"70%", "85%", "100%"}, 0.5f);
    }

    bool ReadConstants(const std::string& children)
    {
        const Xml xml("<constants>" + children + "</constants>");
        return mParams.BuildConstantsAndMacrosNode(xml.Root(), true);
    }

    std::string Error(const std::function<void()>& call) { return MessageOf(ThrownText<CException>(call)); }

    UITest::ParamBuilder mParams{&mPresets};
};

TEST_F(BoundConstantsTest, ADoubleTakesTheValueOfItsParametersCurrentStep)
{
    const std::string element = R"(<double name="LEVEL" param="Steps"><v val="10"/><v val="20"/><v val="30*2"/></double>)";
    struct SCase
    {
        float mValue;
        double mExpected;
    };
    for (const SCase& each : {SCase{0.0f, 10.0}, SCase{0.4f, 20.0}, SCase{1.0f, 60.0}})
    {
        UITest::ParamBuilder builder(&mPresets);
        builder.Add(kStepsId, "Steps", {"a", "b", "c"}, each.mValue);
        const Xml xml("<constants>" + element + "</constants>");
        ASSERT_TRUE(builder.BuildConstantsAndMacrosNode(xml.Root(), true));
        EXPECT_EQ(builder.GetShared().mConstants.at("LEVEL"), each.mExpected) << each.mValue;
        EXPECT_EQ(builder.mCreated, (std::vector<uint32_t>{kStepsId}));
    }
}

TEST_F(BoundConstantsTest, TheValueCountMustMatchTheParametersSteps)
{
    EXPECT_EQ(Error([&] {
                  ReadConstants(R"(<double name="LEVEL" param="Steps"><v val="1"/><v val="2"/><v val="3"/><v val="4"/></double>)");
              }),
              "Number of values node of constant LEVEL doesn't match with nb of discrete values of param Steps : 4 vs 3 ");
    EXPECT_EQ(Error([&] { ReadConstants(R"(<string name="LABEL" param="Steps"><v val="x"/></string>)"); }),
              "Number of values node of constant LABEL doesn't match with nb of discrete values of param Steps : 1 vs 3 ");
    EXPECT_EQ(Error([&] { ReadConstants(R"(<double name="LEVEL" param="Steps"><v val="1"/><v/><v val="3"/></double>)"); }),
              "Attribute (val) required not defined");
    EXPECT_EQ(mParams.GetShared().mConstants.count("LEVEL"), 0u);
}

TEST_F(BoundConstantsTest, AStringTakesItsStepsTextUnevaluated)
{
    mParams.mParams.at(kStepsId).mValue = 1.0f;
    ASSERT_TRUE(ReadConstants(R"(<string name="WORD" value="three"/>
        <string name="LABEL" param="Steps"><v val="1+1"/><v val="x"/><v val="30*2 WORD"/></string>)"));
    EXPECT_EQ(mParams.GetShared().mStringConstants.at("LABEL"), "30*2 three");
}

TEST_F(BoundConstantsTest, TheParameterIsNamedOrGivenAsANumber)
{
    mParams.Add(57, "Fifty-seven", {"x"});
    ASSERT_TRUE(ReadConstants(R"(<string name="FIFTY" param="57abc"><v val="fifty-seven"/></string>)"));
    EXPECT_EQ(mParams.GetShared().mStringConstants.at("FIFTY"), "fifty-seven");
    mParams.GetShared().mStrictParamIds = true;
    EXPECT_EQ(Error([&] { ReadConstants(R"(<string name="STRICT" param="Nope"><v val="x"/></string>)"); }),
              "Param id not found Nope");
}

TEST_F(BoundConstantsTest, SkinAndSizeComeFromTheirParameters)
{
    mParams.Add(40, "Skin", {}, 0.0f).mValueText = "dark";
    ASSERT_TRUE(ReadConstants(R"(<string name="__SKIN__" param="Skin"/><string name="__SIZE__" param="Size"/>)"));
    EXPECT_EQ(mParams.GetShared().mSkin, "dark");
    EXPECT_EQ(KelvoraImageManager::Instance()->GetSkin(), "dark");
    EXPECT_EQ(mParams.GetShared().mSizeParamId, static_cast<int32_t>(kSizeId));
    EXPECT_EQ(mParams.GetShared().mSize, "85%");
    EXPECT_EQ(mParams.GetShared().mStringConstants.count("__SIZE__"), 0u);
    EXPECT_EQ(mParams.GetShared().mStringConstants.count("__SKIN__"), 0u);
    EXPECT_EQ(Error([&] { ReadConstants(R"(<string name="__SIZE__"/>)"); }),
              "No parameter attribute for node __SIZE__");
}

TEST_F(BoundConstantsTest, TheResolutionsMustBeTheSizeParametersItemsInOrder)
{
    struct SCase
    {
        const char* mResolutions;
        std::string mMessage;
    };
    const SCase cases[] = {
        {R"(<r name="70%" w="7" h="7"/><r name="85%" w="8" h="8"/><r name="100%" path="big" w="9" h="9"/>)",
         "no exception"},
        {R"(<r name="85%" w="8" h="8"/><r name="70%" w="7" h="7"/><r name="100%" path="big" w="9" h="9"/>)",
         "The resolutions node doesn't match the size parameter: Got \"70%\" in param, \"85%\" in resolution node."},
        {R"(<r name="70%" w="7" h="7"/><r name="100%" path="big" w="9" h="9"/>)",
         "The resolutions node doesn't match the size parameter: The number of resolutions is not the same."},
    };
    for (const SCase& each : cases)
    {
        UITest::ParamBuilder builder(&mPresets);
        builder.Add(kSizeId, "Size", {"70%", "85%", "100%"});
        builder.GetShared().mSizeParamId = static_cast<int32_t>(kSizeId);
        KelvoraImageManager::Instance()->SetSize("");
        const Xml xml(std::string("<resolutions>") + each.mResolutions + "</resolutions>");
        EXPECT_EQ(Error([&] { builder.BuildResolutionsNode(xml.Root()); }), each.mMessage) << each.mResolutions;
        EXPECT_EQ(KelvoraImageManager::Instance()->GetSize(), "big") << "the last resolution's image set";
        EXPECT_EQ(builder.mCreated, (std::vector<uint32_t>{kSizeId}));
    }
}
} // namespace

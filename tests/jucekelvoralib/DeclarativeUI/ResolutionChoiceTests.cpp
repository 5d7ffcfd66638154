// Applying a resolution: the scale, the root's size, the size parameter and the image set,
// fitting the editor to a display and stepping through the list.
#include "FakeParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include <gmock/gmock.h>

#include <memory>

using JuceKelvoraLib::KelvoraImageManager;
using JuceKelvoraLib::DeclarativeUI::FindDisplayForPoint;
using JuceKelvoraLib::DeclarativeUI::IDisplayList;
using JuceKelvoraLib::DeclarativeUI::SDisplay;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::DeclarativeUI::SResolution;
using testing::ElementsAre;

namespace
{
constexpr uint32_t kSizeParamId = 30;

class FixedDisplays : public IDisplayList
{
public:
    std::vector<SDisplay> GetDisplays() const override { return mDisplays; }
    std::vector<SDisplay> mDisplays;
};

SDisplay Display(int x, int y, int w, int h, double scale)
{
    return {juce::Rectangle<int>(x, y, w, h), juce::Rectangle<int>(x, y + 20, w, h - 20), scale};
}

class ResolutionChoiceTest : public UITest::BuilderTest
{
protected:
    void SetUp() override
    {
        UITest::BuilderTest::SetUp();
        mRoot.setBounds(5, 6, 100, 100);
    }

    void TearDown() override
    {
        JuceKelvoraLib::KLookAndFeel::DeleteInstance();
        UITest::BuilderTest::TearDown();
    }

    // A builder for the slot with the three sizes 70%, 85% and 100% of a 1000 x 500 editor and
    // a size parameter of the given items, when there are items.
    UITest::ParamBuilder& Builder(std::vector<std::string> items = {"70%", "85%", "100%"}, int32_t slot = 0,
                                  bool withSizeParam = true)
    {
        mBuilders.push_back(std::make_unique<UITest::ParamBuilder>(&mPresets, slot, &mRoot));
        UITest::ParamBuilder& builder = *mBuilders.back();
        builder.GetShared().mResolutions = {{"70%", "70%", 700, 350}, {"85%", "85%", 850, 425},
                                            {"100%", "100%", 1000, 500}};
        if (withSizeParam)
        {
            builder.Add(kSizeParamId, "Size", std::move(items), 0.9f);
            builder.GetShared().mSizeParamId = static_cast<int32_t>(kSizeParamId);
        }
        builder.SetDisplayList(&mDisplays);
        return builder;
    }

    std::vector<float>& SizeWrites(UITest::ParamBuilder& builder) { return builder.mParams.at(kSizeParamId).mWrites; }

    SmartComponent mRoot{"root"};
    FixedDisplays mDisplays;
    std::vector<std::unique_ptr<UITest::ParamBuilder>> mBuilders;
};

TEST_F(ResolutionChoiceTest, AResolutionScalesAgainstTheLastAndSizesTheRoot)
{
    UITest::ParamBuilder& builder = Builder();
    builder.SetResolution("85%");
    EXPECT_FLOAT_EQ(builder.GetShared().mScale, 0.85f);
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(5, 6, 850, 425));
    EXPECT_EQ(builder.GetCurrentResolution(), "85%");
    EXPECT_THAT(SizeWrites(builder), ElementsAre(0.5f));
    const float base = JuceKelvoraLib::KLookAndFeel::Instance()->GetPopupMenuItemFont().getHeight();
    EXPECT_FLOAT_EQ(JuceKelvoraLib::KLookAndFeel::Instance()->getPopupMenuFont().getHeight(), base * 0.85f);

    // The parameter already there is not written again.
    builder.SetResolution("85%");
    EXPECT_THAT(SizeWrites(builder), ElementsAre(0.5f));
}

TEST_F(ResolutionChoiceTest, ASizeParameterBelowTwoItemsIsSetToZero)
{
    struct SCase
    {
        std::vector<std::string> mItems;
        float mExpected;
    };
    for (const SCase& each : {SCase{{"a", "b", "c"}, 0.5f}, SCase{{"only"}, 0.0f}, SCase{{}, 0.0f}})
    {
        UITest::ParamBuilder& builder = Builder(each.mItems);
        builder.SetResolution("85%");
        EXPECT_THAT(SizeWrites(builder), ElementsAre(each.mExpected)) << each.mItems.size() << " items";
    }
}

TEST_F(ResolutionChoiceTest, AnUnknownNameLogsAndGivesTheRootTheLastSize)
{
    UITest::ParamBuilder& builder = Builder();
    builder.SetResolution("85%");
    builder.SetResolution("123%");
    EXPECT_TRUE(Logged("[SetResolution] Resolution 123% not found in UIBuilder"));
    EXPECT_FLOAT_EQ(builder.GetShared().mScale, 0.85f);
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(5, 6, 1000, 500));
    EXPECT_EQ(builder.GetCurrentResolution(), "123%");

    // An empty name is not reported.
    const size_t lines = SinkLines().size();
    builder.SetResolution("");
    EXPECT_EQ(SinkLines().size(), lines);
}

TEST_F(ResolutionChoiceTest, StepsStopAtTheEndsOfTheList)
{
    UITest::ParamBuilder& builder = Builder();
    builder.SetResolution("100%");
    EXPECT_FALSE(builder.SelectNextResolution());
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
    EXPECT_TRUE(builder.SelectPreviousResolution());
    EXPECT_EQ(builder.GetCurrentResolution(), "85%");
    builder.SetResolution("70%");
    EXPECT_FALSE(builder.SelectPreviousResolution());
    EXPECT_TRUE(builder.SelectNextResolution());
    EXPECT_EQ(builder.GetCurrentResolution(), "85%");
    // From an unknown name, back is the last one.
    builder.SetResolution("12%");
    EXPECT_TRUE(builder.SelectPreviousResolution());
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
}

TEST_F(ResolutionChoiceTest, APartSlotNeverScalesNorResizesTheRoot)
{
    UITest::ParamBuilder& builder = Builder({"70%", "85%", "100%"}, 1);
    builder.SetResolution("70%");
    EXPECT_FLOAT_EQ(builder.GetShared().mScale, 1.0f);
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(5, 6, 100, 100));
    EXPECT_THAT(SizeWrites(builder), ElementsAre(0.0f));
}

TEST_F(ResolutionChoiceTest, ASizeListenerSettingAnotherResolutionReturnsAtOnce)
{
    UITest::ParamBuilder& builder = Builder();
    builder.mParams.at(kSizeParamId).mOnWrite = [&](float) { builder.SetResolution("70%"); };
    builder.SetResolution("85%");
    EXPECT_EQ(builder.GetCurrentResolution(), "85%");
    EXPECT_THAT(SizeWrites(builder), ElementsAre(0.5f));
    EXPECT_EQ(mRoot.getWidth(), 850);
    // The guard is down again afterwards.
    builder.mParams.at(kSizeParamId).mOnWrite = nullptr;
    builder.SetResolution("100%");
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
}

TEST_F(ResolutionChoiceTest, NamesWithoutAPercentageResizeNothing)
{
    UITest::ParamBuilder& builder = Builder({}, 0, false);
    // Read layouts refuse such names; a list filled otherwise must not divide by them.
    builder.GetShared().mResolutions.push_back({"full", "full", 2000, 1000});
    EXPECT_NO_THROW(builder.SetResolution("85%"));
    EXPECT_TRUE(Logged("[UpdateRootCompSize] Resolution full Invalid name, should be of type 90% "));
    EXPECT_FLOAT_EQ(builder.GetShared().mScale, 1.0f);
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(5, 6, 100, 100));
    builder.SetResolution("full");
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(5, 6, 100, 100));
}

TEST_F(ResolutionChoiceTest, TheImageSetIsTheFirstSharpEnoughForTheRootsDisplay)
{
    UITest::ParamBuilder& builder = Builder({}, 0, false);
    builder.GetShared().mResolutions = {{"90%", "100%", 900, 450}, {"100%", "100%", 1000, 500},
                                        {"200%", "200%", 2000, 1000}};
    mDisplays.mDisplays = {Display(0, 0, 1920, 1080, 2.0)};
    builder.SetResolution("100%");
    EXPECT_EQ(KelvoraImageManager::Instance()->GetSize(), "200%");
    mDisplays.mDisplays = {Display(0, 0, 1920, 1080, 1.0)};
    builder.SetResolution("90%");
    EXPECT_EQ(KelvoraImageManager::Instance()->GetSize(), "100%");

    // The root's desktop corner sits on the second display.
    SmartComponent parent("parent");
    parent.setBounds(1920, 0, 500, 500);
    parent.addAndMakeVisible(mRoot);
    mDisplays.mDisplays = {Display(0, 0, 1920, 1080, 1.0), Display(1920, 0, 1920, 1080, 2.0)};
    builder.SetResolution("100%");
    EXPECT_EQ(KelvoraImageManager::Instance()->GetSize(), "200%");
    parent.removeChildComponent(&mRoot);
}

TEST_F(ResolutionChoiceTest, TheDisplayOfAPointIsTheLastHoldingItElseTheNearest)
{
    const std::vector<SDisplay> displays = {Display(0, 0, 100, 100, 1.0), Display(50, 0, 100, 100, 2.0),
                                            Display(1000, 0, 100, 100, 3.0)};
    EXPECT_EQ(FindDisplayForPoint(displays, {60, 10})->mScale, 2.0);
    EXPECT_EQ(FindDisplayForPoint(displays, {10, 10})->mScale, 1.0);
    EXPECT_EQ(FindDisplayForPoint(displays, {900, 500})->mScale, 3.0);
    EXPECT_EQ(FindDisplayForPoint(displays, {-500, 50})->mScale, 1.0);
    EXPECT_EQ(FindDisplayForPoint({}, {0, 0}), nullptr);
}

TEST_F(ResolutionChoiceTest, FittingMultipliesOnlyTheWidthByTheDisplayScale)
{
    struct SCase
    {
        int mWidth;
        int mHeight;
        float mScale;
        std::string mExpected;
    };
    const SCase cases[] = {
        {600, 1000, 1.0f, "70%"},    // nothing fits: the first
        {600, 1000, 1.5f, "85%"},    // 900 logical > 850
        {2000, 450, 1.0f, "85%"},    // the height is not scaled
        {2000, 450, 0.1f, "70%"},    // 200 fits nothing
        {1100, 600, 1.0f, "100%"},
    };
    for (const SCase& each : cases)
    {
        UITest::ParamBuilder& builder = Builder({}, 0, false);
        builder.FitToDisplayArea(each.mWidth, each.mHeight, each.mScale);
        EXPECT_EQ(builder.GetCurrentResolution(), each.mExpected) << each.mWidth << "x" << each.mHeight;
    }
}

TEST_F(ResolutionChoiceTest, FittingKeepsTheSizeParametersChoiceWhenItFits)
{
    UITest::ParamBuilder& builder = Builder();
    builder.mParams.at(kSizeParamId).mValue = 1.0f;
    builder.FitToDisplayArea(1100, 600, 1.0f);
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
    builder.FitToDisplayArea(900, 600, 1.0f);
    EXPECT_EQ(builder.GetCurrentResolution(), "85%");

    // The display under the root gives the area.
    mDisplays.mDisplays = {Display(0, 0, 800, 480, 1.0)};
    builder.FitToDisplay();
    EXPECT_EQ(builder.GetCurrentResolution(), "70%");
}
} // namespace

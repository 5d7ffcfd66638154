// Steps of a modulated slider: a drag snaps on the grid of the painted (current) parameter,
// whichever parameter it moves, on every knob and bar view.

#include "SliderTestSupport.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <cmath>

namespace SliderTest
{
namespace AmountStepsCases
{
constexpr uint32_t kMain = 1;
constexpr uint32_t kAmount = 4;
constexpr const char* kFourViews[] = {"slider", "softbar", "softknob", "softimageknob"};

MappingTools::PotardMapping LinearRange(float min, float max)
{
    MappingTools::PotardMapping mapping;
    MappingTools::GetPotardMapping(mapping, "linear", -1, min, max);
    return mapping;
}

class AmountSteps : public SliderFixture
{
protected:
    void SetUp() override
    {
        SliderFixture::SetUp();
        Param(kMain, "P", 0.2f).mMapping = LinearRange(1.0f, 10.0f);
        Param(kAmount, "M", 0.5f).mMapping = LinearRange(0.0f, 1.0f);
    }
    std::unique_ptr<ISlider> Stepped(const std::string& view, const std::string& attributes)
    {
        return Build("<" + view + " param=\"P\" type=\"modulationdiscretized\" steps=\"4\" mod-assign-always-on=\"1\" " +
                         attributes + "><multiple_params param=\"M\" title=\"mod-amount\"/></" + view + ">",
                     40, 150);
    }
};

TEST_F(AmountSteps, EachDragSnapsOnTheGridOfThePaintedParameter)
{
    struct SCase
    {
        const char* mName;
        const char* mAttributes;
        float mAmountMin;
        float mAmountMax;
        uint32_t mParamId;
        float mBase;
        float mDelta;
        float mResult;
        bool mReanchor;
    };
    const SCase cases[] = {
        // The main's multiples of 3 on 1 ... 10 (0.8 is 8.2 there, 9 is 8/9), not the amount's
        // own 0, 1/3, 2/3 and 1; an amount of one value snaps the same.
        {"amount, no dead zone", "mod-dead-zone=\"0\"", 0.0f, 1.0f, kAmount, 0.5f, 0.3f, 8.0f / 9.0f, true},
        {"amount of one value", "mod-dead-zone=\"0\"", 2.0f, 2.0f, kAmount, 0.5f, 0.3f, 8.0f / 9.0f, true},
        {"amount with the dead zone: the display answers", "", 0.0f, 1.0f, kAmount, 0.5f, 0.3f, 0.8f, true},
        // The main's 3 on 1 ... 10.
        {"main", "mod-dead-zone=\"0\"", 0.0f, 1.0f, kMain, 0.2f, 0.1f, 2.0f / 9.0f, true},
    };
    for (const char* view : kFourViews)
        for (const SCase& each : cases)
        {
            mModel.mParams[kAmount].mMapping = LinearRange(each.mAmountMin, each.mAmountMax);
            auto slider = Stepped(view, each.mAttributes);
            const std::pair<float, bool> answer = slider->ApplyDragDelta(each.mParamId, each.mBase, each.mDelta);
            EXPECT_NEAR(answer.first, each.mResult, 1e-5f) << view << ", " << each.mName;
            EXPECT_EQ(answer.second, each.mReanchor) << view << ", " << each.mName;
        }
}

TEST_F(AmountSteps, AnAmountDragWritesThePaintedParametersSteps)
{
    for (const char* view : kFourViews)
    {
        mModel.mJournal.clear();
        mModel.mParams[kAmount].mValue = 0.5f;
        auto slider = Stepped(view, "mod-dead-zone=\"0\"");
        // 75 px at the amount's rate: 0.2 up to 0.7, 7.3 on the main's 1 ... 10: its step 6, 5/9.
        DragVertically(*slider, 300, {225});
        const std::vector<float> writes = mModel.Writes(kAmount);
        ASSERT_EQ(writes.size(), 1u) << view;
        EXPECT_NEAR(writes[0], 5.0f / 9.0f, 1e-5f) << view;
        EXPECT_TRUE(mModel.Writes(kMain).empty()) << view;
    }
}
} // namespace AmountStepsCases
} // namespace SliderTest

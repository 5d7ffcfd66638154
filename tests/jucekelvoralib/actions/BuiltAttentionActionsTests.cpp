// The flasher, the animation, the function generator and the auto-zoom as the builder's
// actions node makes them from a layout: their own classes, wired to the built components and
// parameters, with no placeholder left for them.

#include "LayoutActionsTestSupport.h"

#include "jucekelvoralib/src/actions/animation/Animation.h"
#include "jucekelvoralib/src/widgets/effects/ComponentFlasher.h"
#include "jucekelvoralib/src/actions/dispatchers/FunctionGenerator.h"
#include "jucekelvoralib/src/actions/dispatchers/MultiEnvAutoZoom.h"

namespace
{
using namespace LayoutActionsTest;
using DispatchersTest::FakeParamModel;

class BuiltAttentionActionsTest : public LayoutActionsTestBase
{
};

TEST_F(BuiltAttentionActionsTest, TheBuilderMakesTheRealActionsFromTheLayout)
{
    ASSERT_TRUE(BuildWith(Box("A", 0, 0, 50, 20, R"(bg-color="0xFF000000")") + Box("B", 0, 30, 50, 20),
                          R"(<component-flasher title="F" fade-out="500"><smartcomponent title="A" flash-type="bg-color"/></component-flasher>
                             <animation title="Anim" component="B" time-ms="100" nb-step="3" type="hide" alpha-fading="1"/>
                             <function-generator title="G" param="20" increment-time="10" function-time="100" function-type="square"/>
                             <multienvautozoom title="Z"/>)"))
        << Error();
    EXPECT_EQ(Logged("warning", "Placeholder"), 0);

    auto* flasher = dynamic_cast<JuceKelvoraLib::ComponentFlasher*>(mLayout->FindAction("F"));
    ASSERT_NE(flasher, nullptr);
    EXPECT_EQ(flasher->mFadeOutSteps, 10u);
    flasher->FlashAll();
    EXPECT_EQ(Find("A")->GetBgColour().getARGB(), 0xFFFFFFFFu);
    flasher->StopFlashing();

    auto* animation = dynamic_cast<JuceKelvoraLib::Animation*>(mLayout->FindAction("Anim"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getTimerInterval(), 0);
    Find("B")->setVisible(false);
    Find("B")->setVisible(true);
    Find("B")->setVisible(false);
    EXPECT_TRUE(Find("B")->isVisible()) << "the hide runs first";
    EXPECT_EQ(animation->getTimerInterval(), 50);

    auto* generator = dynamic_cast<JuceKelvoraLib::FunctionGenerator*>(mLayout->FindAction("G"));
    ASSERT_NE(generator, nullptr);
    EXPECT_TRUE(generator->isTimerRunning());
    generator->timerCallback();
    EXPECT_EQ(mModel.Param(FakeParamModel::kLevel).mValue, 1.0f);
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::MultiEnvAutoZoom*>(mLayout->FindAction("Z")), nullptr);
}
} // namespace

// The filter screen of the product's editor as the editor's OpenGL pass draws it, the editor in
// a test-made X parent window: above the curve the screen shows the scope's colour, not the
// unpainted place the editor leaves for it.

#include "PixelChecks.h"

#include "src/widgets/MultiModeBiquadScreen.h"

#include <gtest/gtest.h>

#include <cmath>

// Last: Xlib's macros would break the headers above.
#include "ProductEditorParentFixture.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::ViewComp;

class ProductFilterScreenFrameTest : public ProductLayoutSupport::ProductEditorParentTest
{
protected:
    juce::Colour LayoutColour(const std::string& name)
    {
        const auto& colours = mController->GetEditor().GetUIBuilder(0)->GetShared().mColourConstants;
        const auto found = colours.find(name);
        EXPECT_NE(found, colours.end()) << name;
        return found == colours.end() ? juce::Colour() : found->second;
    }
};

TEST_F(ProductFilterScreenFrameTest, AboveTheCurveTheScreenShowsTheScopesColourNeedsDisplay)
{
    WrapperLib::JucedBaseView* view = Attach();
    ASSERT_NE(view, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ViewComp* root = view->GetRootView();
    const bool drawn = ServeUntilFirstFrame(*root);
    if (!drawn && root->GetOpenGLContext() == nullptr)
        GTEST_SKIP() << "this display makes no OpenGL context";
    ASSERT_TRUE(drawn) << "no OpenGL frame was drawn";
    auto* screen = dynamic_cast<JuceKelvoraLib::Vexo::MultiModeBiquadScreen*>(Find("FilterScreen"));
    ASSERT_NE(screen, nullptr);
    // A low cutoff: the curve lies low in the middle of the screen.
    mController->SetParamValue(WrapperLib::kSourceHost, IdOf("Cutoff"), WrapperLib::ParamValue(0.2f));
    ASSERT_TRUE(mFrame.ServeUntil([&] { return screen->GetCutoff() < 100.0f; }));

    const juce::Image image = screen->RenderToImage();
    ASSERT_TRUE(image.isValid());
    // Half way across, under the top's shading (30 units) and far above the curve.
    const int x = image.getWidth() / 2;
    const int y = static_cast<int>(std::ceil(35.0f * screen->GetScale()));
    const float curveTop = static_cast<float>(screen->getHeight()) - screen->GetCurvePoints().at(2 * static_cast<size_t>(x)).y;
    ASSERT_GT(curveTop, static_cast<float>(y) + 40.0f) << "the curve lies higher than this test expects";
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(x, y), LayoutColour("KNOB_TRACK"), 4));
}
} // namespace
#endif

// The modulation curve on the real controller: a press below the unit square asks for a value
// below 0, and the host sees 0.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/curves/ModulationCurve.h"

#include "../../jucekelvoralib/DeclarativeUI/DeclarativeUITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::ModulationCurve;

// Presses a modulation curve with synthetic mouse events and reads back the calls the host
// recorded. The fixture supplies the controller, builder and host, and the curve is built from
// inline XML naming four parameters. One press and release must produce one begin, perform, end
// gesture on the first of them, with the value held at 0.
class ModulationCurveControllerTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }
};

TEST_F(ModulationCurveControllerTest, APressBelowTheSquareReachesTheHostAsZero)
{
    const uint32_t start = IdOf("Cutoff");
    // The parameter already holds 0, so the limited press changes nothing, yet a perform call is
    // still expected.
    mController->SetParamValue(WrapperLib::kSourceHost, start, WrapperLib::ParamValue(0.0f));
    const UITest::Xml element(R"(<modulation-curve x="0" y="0" w="220" h="120">)"
                              R"(<multiple_params param="Cutoff"/><multiple_params param="Resonance"/>)"
                              R"(<multiple_params param="Detune"/><multiple_params param="Volume"/>)"
                              "</modulation-curve>");
    std::unique_ptr<ModulationCurve> curve(ModulationCurve::Create(element.Root(), "Curve", mBuilder->GetShared()));
    curve->setBounds(0, 0, 220, 120);
    // x 0 and value -0.05 of the view box.
    const juce::Point<float> at(11.0f, 115.0f);
    // Drops whatever the setup and the SetParamValue call recorded, so the count of three covers
    // the gesture alone.
    mHost.mCalls.clear();
    curve->mouseDown(ProductLayoutSupport::PressEvent(*curve, at, at));
    EXPECT_EQ(curve->GetDraggedHandle(), ModulationCurve::kStart);
    curve->mouseUp(ProductLayoutSupport::PressEvent(*curve, at, at));
    ASSERT_EQ(mHost.mCalls.size(), 3u);
    EXPECT_EQ(mHost.mCalls[0], "begin " + std::to_string(start));
    // Compared as text, a value of -0.05 or a zero printed with a minus sign fails here.
    EXPECT_EQ(mHost.mCalls[1], "perform " + std::to_string(start) + " 0.000000");
    EXPECT_EQ(mHost.mCalls[2], "end " + std::to_string(start));
    EXPECT_EQ(curve->GetStartValue(), 0.0f);
}
} // namespace
#endif

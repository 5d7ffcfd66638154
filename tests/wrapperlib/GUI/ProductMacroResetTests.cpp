// A knob that a macro drives, put back to its default by the product's actions: the macro's next move adds
// its effect to the default, as it would to any value the user set, instead of bringing back
// the value from before the reset.
#include "ProductEditorFixture.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
// With the product's macros: Timbre (the second macro) drives Detune.
class ProductMacroResetTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        ProductEditorTest::PrepareResources(resources);
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    double Detune() const { return mController->getParamNormalized(IdOf("Detune")); }
    // The user turns Timbre's knob: the controller moves its targets.
    void MoveTimbreTo(double position)
    {
        mController->SetParamValue(WrapperLib::kFirstControllerSource, IdOf("Macro 2"), static_cast<float>(position));
    }
};

// A single voice has nothing to detune: the user choosing it, the product's actions put Detune
// back to its default.
TEST_F(ProductMacroResetTest, AfterOneVoiceResetsDetuneTheMacrosMoveAddsItsEffectToTheDefault)
{
    uint32_t target = WrapperLib::kInvalidParamId;
    ASSERT_TRUE(mController->GetParamMappingMgr().GetNthMappedParamId(IdOf("Macro 2"), target, 0));
    ASSERT_EQ(target, IdOf("Detune"));
    // Two voices, whose Detune the user then sets.
    mController->setParamNormalized(IdOf("Unison"), 1.0 / 3.0);
    mController->setParamNormalized(IdOf("Detune"), 0.6);
    const double at = mController->getParamNormalized(IdOf("Macro 2"));
    const double to = at > 0.5 ? at - 0.2 : at + 0.2;
    // What the macro's move does to Detune.
    MoveTimbreTo(to);
    const double effect = Detune() - 0.6;
    ASSERT_GT(std::abs(effect), 0.01) << "Timbre moves Detune";
    MoveTimbreTo(at);
    ASSERT_NEAR(Detune(), 0.6, 1e-6);

    // The user's choice (a host's own resets nothing).
    mController->SetParamValue(WrapperLib::kFirstControllerSource, IdOf("Unison"), 0.0f);
    const double reset = mController->GetDescProxy().GetDescriptorFromParamId(IdOf("Detune")).mResetValueNorm;
    ASSERT_NEAR(Detune(), reset, 1e-6) << "one voice resets Detune";

    MoveTimbreTo(to);
    EXPECT_NEAR(Detune(), reset + effect, 1e-5) << "not " << 0.6 + effect << ", the value before the reset";
    MoveTimbreTo(at);
    EXPECT_NEAR(Detune(), reset, 1e-5);
}
} // namespace
#endif

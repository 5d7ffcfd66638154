// A macro's span on the knobs it drives, in the product's editor with the shipped macros: the
// Volume knob that "Movement" drives shows, in a band inside its ring, the stretch from its
// base over the mapping's amount, and nothing outside it; the band follows the amount and the
// mapping (a cleared target no longer shows it, a new one does).
#include "ProductMacroFixture.h"

#include "wrapperlib/src/GUI/MacroRangeDisplay.h"
#include "wrapperlib/src/GUI/ParamSelector.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "jucekelvoralib/src/Preset/Records/MappedParameterBytes.h"

#include "PixelChecks.h"
#include "RecordingMenuPresenter.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::ISlider;
using WrapperLib::ParamSelector;

class ProductMacroRangeTest : public ProductLayoutSupport::ProductMacroFixture
{
protected:
    ISlider& Knob(const std::string& parameter)
    {
        auto* knob = dynamic_cast<ISlider*>(mBuilder->FindComponent("Knob_" + parameter));
        if (knob == nullptr)
            throw std::runtime_error("no knob for " + parameter);
        return *knob;
    }
    // The knob's picture at the middle of its 56-pixel ring, where the band runs, at position v.
    juce::Colour RingAt(ISlider& knob, float v)
    {
        const float theta = (-153.0f + 306.0f * v) * 3.14159265f / 180.0f;
        const float c = static_cast<float>(knob.getWidth()) / 2.0f;
        const float r = 0.4f * static_cast<float>(knob.getWidth());
        return knob.createComponentSnapshot(knob.getLocalBounds(), true, 1.0f)
            .getPixelAt(static_cast<int>(std::lround(c + r * std::sin(theta))),
                        static_cast<int>(std::lround(c - r * std::cos(theta))));
    }
    bool BandAt(ISlider& knob, float v) { return PixelChecks::NearColour(RingAt(knob, v), Colour("MACRO_RANGE"), 24); }
    // Where the mapping of that macro starts and how far it reaches.
    float Base(int macro) { return Value("Macro" + std::to_string(macro) + "_Base1"); }
    float Reach(int macro) { return 2.0f * Value("Macro" + std::to_string(macro) + "_Amount1") - 1.0f; }

    void Choose(const std::string& selector, int id)
    {
        auto* target = dynamic_cast<ParamSelector*>(mBuilder->FindComponent(selector));
        ASSERT_NE(target, nullptr) << selector;
        auto presenter = std::make_shared<MenuTest::RecordingPresenter>();
        target->SetMenuPresenter(presenter);
        const juce::Point<float> middle = target->getLocalBounds().getCentre().toFloat();
        target->mouseDown(ProductLayoutSupport::PressEvent(*target, middle, middle));
        presenter->Choose(id);
    }
};

TEST_F(ProductMacroRangeTest, MovementOnVolumeShowsItsSpanFromTheBaseAndNothingBeyond)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    auto* ranges = dynamic_cast<WrapperLib::MacroRangeDisplay*>(mBuilder->FindComponent("MacroRanges"));
    ASSERT_NE(ranges, nullptr);
    // The eight knobs a macro may drive.
    EXPECT_EQ(ranges->GetKnobCount(), 8u);
    ASSERT_EQ(TargetOf("Macro 4"), IdOf("Volume"));
    ISlider& volume = Knob("Volume");
    const float base = Base(4);
    const float reach = Reach(4);
    ASSERT_GT(reach, 0.2f) << "Movement turns Volume up";
    ASSERT_LT(base + reach, 1.001f);
    // On the band along the span, not before its start (the value's own ring there).
    for (const float along : {0.15f, 0.5f, 0.85f})
        EXPECT_TRUE(BandAt(volume, base + along * reach)) << "at " << along << " of the span";
    EXPECT_FALSE(BandAt(volume, base - 0.12f)) << "before the span";
    EXPECT_TRUE(PixelChecks::NearColour(RingAt(volume, base - 0.12f), Colour("ACCENT"), 24))
        << "the value's ring stays shown under the span's start";
    // The Unison knob no macro may drive shows no band.
    for (const float v : {0.1f, 0.5f, 0.9f})
        EXPECT_FALSE(BandAt(Knob("Unison"), v)) << v;
}

TEST_F(ProductMacroRangeTest, TheSpanFollowsTheAmountAndTheMapping)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    ISlider& volume = Knob("Volume");
    const float base = Base(4);
    // Half the amount: the far half of the old span is bare.
    SetValue("Macro4_Amount1", 0.5f + Reach(4) / 4.0f);
    const float reach = Reach(4);
    EXPECT_TRUE(BandAt(volume, base + 0.5f * reach));
    EXPECT_FALSE(BandAt(volume, base + 1.6f * reach)) << "past the shortened span";

    // Movement's target cleared: Volume shows no band any more.
    Choose("Target_Macro 4", ParamSelector::kClearId);
    ASSERT_EQ(TargetOf("Macro 4"), WrapperLib::kInvalidParamId);
    for (const float v : {base + 0.5f * reach, 0.9f})
        EXPECT_FALSE(BandAt(volume, v)) << v;

    // Cutoff let go by Brightness and given to Movement: its band is now Movement's span.
    ISlider& cutoff = Knob("Cutoff");
    ASSERT_EQ(TargetOf("Macro 1"), IdOf("Cutoff"));
    Choose("Target_Macro 1", ParamSelector::kClearId);
    ASSERT_NE(TargetOf("Macro 1"), IdOf("Cutoff"));
    Choose("Target_Macro 4", 2);
    ASSERT_EQ(TargetOf("Macro 4"), IdOf("Cutoff"));
    const float cutoffBase = Base(4);
    const float cutoffReach = Reach(4);
    ASSERT_GT(std::abs(cutoffReach), 0.05f);
    EXPECT_TRUE(BandAt(cutoff, cutoffBase + 0.5f * cutoffReach)) << "base " << cutoffBase << " reach " << cutoffReach;
    for (const float v : {base + 0.5f * reach, 0.9f})
        EXPECT_FALSE(BandAt(volume, v)) << v;
}
// A preset's own mappings, once loaded: its one target shows the span of the preset's amount,
// the knobs no macro drives in it none.
TEST_F(ProductMacroRangeTest, ALoadedPresetsMappingsSetTheSpans)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = "One Target";
    preset.mId.mPack = "User Pack";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mInstrumentVersion = "1.0.0";
    preset.mValues = {{"Resonance", 0.2f}, {"Volume", 0.7f}, {"Macro1_Amount1", 0.8f}};
    for (int macro = 1; macro <= 4; ++macro)
        for (int k = 1; k <= 4; ++k)
            preset.mStringValues["Macro" + std::to_string(macro) + "_Mapped" + std::to_string(k)] =
                JuceKelvoraLib::WriteMappedBytes(macro == 1 && k == 1 ? IdOf("Resonance") : WrapperLib::kInvalidParamId);
    ASSERT_TRUE(mController->GetPresetManager()->Load(preset, 0));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    ASSERT_EQ(TargetOf("Macro 1"), IdOf("Resonance"));
    ISlider& resonance = Knob("Resonance");
    EXPECT_NEAR(Reach(1), 0.6f, 1e-5f);
    for (const float along : {0.2f, 0.8f})
        EXPECT_TRUE(BandAt(resonance, Base(1) + along * Reach(1))) << along << " base " << Base(1);
    for (const char* bare : {"Cutoff", "Volume", "Attack"})
        for (const float v : {0.3f, 0.6f, 0.9f})
            EXPECT_FALSE(BandAt(Knob(bare), v)) << bare << " at " << v;
}
} // namespace
#endif

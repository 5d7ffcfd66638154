// The Output panel's step pattern, built from "Vexo V_gui.xml" against the real
// controller: where it sits, how the editor shows it, and a click that places a note in the
// pattern's data parameter.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/sequencers/PianoRoll.h"

#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::PianoRoll;
using ProductLayoutSupport::PressEvent;

// Builds the product layout once per test, then checks the roll from two sides: the raw floats
// held by its data parameter, and the pixels of a snapshot of the whole editor. Roll() gives null
// when the component is absent or of another type, and Pattern() dereferences it unchecked, so a
// test asserts the roll before it reads the pattern.
class ProductPianoRollTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }

    PianoRoll* Roll() { return dynamic_cast<PianoRoll*>(mBuilder->FindComponent("Pattern")); }
    // The pattern as the parameter holds it.
    std::vector<float> Pattern()
    {
        const void* bytes = nullptr;
        uint64_t size = 0;
        Roll()->GetParamController(IdOf("SequencerState"))->GetData(bytes, size);
        // The size arrives in bytes. Null data with a nonzero size leaves the values at zero.
        std::vector<float> values(static_cast<size_t>(size) / sizeof(float));
        if (bytes != nullptr)
            std::memcpy(values.data(), bytes, values.size() * sizeof(float));
        return values;
    }
    juce::Image Editor() { return mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f); }
};

TEST_F(ProductPianoRollTest, ThePatternSitsUnderTheScopeEmptyAndAtRest)
{
    PianoRoll* roll = Roll();
    ASSERT_NE(roll, nullptr);
    const juce::Rectangle<int> bounds = mRoot->getLocalArea(roll, roll->getLocalBounds());
    EXPECT_EQ(bounds, juce::Rectangle<int>(Pixels("OUT_LEFT") + Pixels("SCOPE_LEFT"),
                                           Pixels("PANEL_TOP") + Pixels("PATTERN_TOP"), Pixels("SCOPE_W"), 96));
    EXPECT_EQ(bounds.getPosition(), juce::Point<int>(691, 380));
    EXPECT_EQ(roll->GetRowCount(), 4u);
    EXPECT_EQ(roll->GetStepCount(), 16u);
    EXPECT_EQ(Pattern(), std::vector<float>(64, 0.0f));
    EXPECT_FALSE(roll->IsRunning());

    // The first group of four steps dark, the second light, and the row lines between.
    const juce::Image editor = Editor();
    const juce::Point<int> origin = bounds.getPosition();
    // Kept as a float so that step centres don't drift when the width is no multiple of 16; 5.5 *
    // w is the middle of step 5, counted from 0.
    const float w = static_cast<float>(bounds.getWidth()) / 16.0f;
    const auto at = [&](float x, int y) { return editor.getPixelAt(origin.x + static_cast<int>(x), origin.y + y); };
    // Four rows in 96 pixels are 24 each: y 12 is the middle of row 0, y 24 the first pixel of row
    // 1.
    EXPECT_EQ(at(1.5f * w, 12).getARGB(), 0xFF4C4C4Cu);
    EXPECT_EQ(at(5.5f * w, 12).getARGB(), 0xFF545454u);
    EXPECT_EQ(at(5.5f * w, 24).getARGB(), 0xFF404040u);
}

TEST_F(ProductPianoRollTest, AClickPlacesANoteInThePatternAndTheEditorShowsIt)
{
    PianoRoll* roll = Roll();
    ASSERT_NE(roll, nullptr);
    const float w = static_cast<float>(roll->getWidth()) / 16.0f;
    // Step 5 of row 1: y is 24 + 12 = 36.
    const juce::Point<float> cell(5.5f * w, 36.0f);
    roll->mouseMove(PressEvent(*roll, cell, cell));
    roll->mouseDown(PressEvent(*roll, cell, cell));
    roll->mouseUp(PressEvent(*roll, cell, cell));

    std::vector<float> expected(64, 0.0f);
    // Values run row by row, 16 steps each, so this note is index 21 of 64.
    expected[1 * 16 + 5] = 1.0f;
    EXPECT_EQ(Pattern(), expected);
    const juce::Point<int> origin = mRoot->getLocalPoint(roll, juce::Point<int>());
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        // Each try takes a new snapshot, so a later repaint is seen.
        return Editor().getPixelAt(origin.x + static_cast<int>(cell.x), origin.y + 36).getARGB() == 0xFF202020u;
    })) << "the note's body in the editor";
}
} // namespace
#endif

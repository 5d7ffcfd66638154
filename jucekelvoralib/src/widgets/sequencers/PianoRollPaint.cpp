/*
 * Paints the piano roll in layers, where later layers cover earlier ones: row backgrounds, grid
 * lines, notes, the outline of the note being edited, then per-row length markers and playheads. A
 * final overlay dims the whole widget when it is inactive. The background pass works out one cell
 * size from the widget's size and uses it to place the notes. For a cell that holds a note,
 * StepText decides whether the note is drawn and with what label, and DrawStep paints it. Painting
 * reads the stored patterns and parameters without changing them.
 */
#include "jucekelvoralib/src/widgets/sequencers/PianoRoll.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Rows stand for pitches from B down to C, repeating; these fall on black keys.
bool IsBlackKeyRow(uint32_t row)
{
    // Row 0 gives 11, the B at the top, and row 1 gives 10, a black key. Row 12 gives 11 again, so
    // the pattern repeats every octave.
    const uint32_t pitchClass = 11 - row % 12;
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

juce::Colour DarkerRow(juce::Colour colour)
{
    // The byte is widened to int before the multiplication, so 255 * 5 does not overflow; it
    // becomes 212. Alpha is passed through unscaled.
    const auto scale = [](juce::uint8 byte) { return static_cast<juce::uint8>(byte * 5 / 6); };
    return juce::Colour(scale(colour.getRed()), scale(colour.getGreen()), scale(colour.getBlue()), colour.getAlpha());
}

juce::uint8 VelocityAlpha(float opacity)
{
    // Written as a negated comparison so that NaN also ends here as 0 and does not reach the cast
    // below.
    if (!(opacity > 0.0f))
        return 0;
    if (opacity >= 1.0f)
        return 255;
    // The factor just under 256 gives the 256 results nearly equal shares without reaching 256:
    // 0.5 becomes 127.
    return static_cast<juce::uint8>(opacity * 255.996f);
}
} // namespace

// A false result means the note is not drawn at all. True with empty text means it is drawn
// without a label. Both outputs are reset first because the caller reuses the same variables from
// cell to cell.
bool PianoRoll::StepText(int row, int step, std::string& text, juce::Justification& justification)
{
    text.clear();
    justification = juce::Justification::centred;
    if (!mAttributes.mShowParamInStep || !IsBound(kParam1Role))
        return true;
    const float value = mParam1.At(row, step);
    if (mAttributes.mShowParam1AsNote)
    {
        // Halves away from zero; beyond the note range the name stops at its ends.
        const float index = std::round(std::clamp(value, 0.0f, 1.0f) * 127.0f);
        // A value of 0.5 scales to 63.5 and rounds to note 64. The clamp keeps the index within
        // 0..127.
        text = NoteName(static_cast<int>(index));
        justification = juce::Justification::topLeft;
        return true;
    }
    IParameterController* controller = ControllerOf(kParam1Role);
    if (controller == nullptr)
        return true;
    const float shown = std::round(controller->GetMapping().ToPlain(value));
    // Tested before the cast to long: NaN, infinities and values too large for a 32-bit long leave
    // the label empty, yet the note is still drawn.
    if (!(std::abs(shown) < 1e9f))
        return true;
    const auto rounded = static_cast<long>(shown);
    // A plain value that rounds to zero hides the note: 0.4 gives false, while 0.6 is drawn with
    // the label 1.
    if (rounded == 0)
        return false;
    text = std::to_string(rounded);
    return true;
}

void PianoRoll::DrawStep(juce::Graphics& graphics, const std::string& text, juce::Justification justification, float x,
                         float y, float length, float w, float h, float opacity)
{
    juce::Colour colour = mAttributes.mSteps;
    if (mAttributes.mShowParam2AsVelocity)
        colour = colour.withAlpha(VelocityAlpha(opacity));
    graphics.setColour(colour);
    // The bar stops 0.05 of a step short, so neighbouring notes stay apart: a length of 2 is 1.95
    // steps wide.
    graphics.fillRect(juce::Rectangle<float>(x, y + 0.025f * h, (length - 0.05f) * w, 0.95f * h));
    if (mAttributes.mShowParamInStep && IsBound(kParam1Role) && !text.empty())
    {
        graphics.setColour(GetTextColour());
        graphics.setFont(GetFont());
        const juce::Rectangle<int> area(static_cast<int>(x + 0.1f * w), static_cast<int>(y + 0.025f * h),
                                        static_cast<int>(0.8f * (length - 0.05f) * w), static_cast<int>(0.95f * h));
        graphics.drawText(text, area, justification, true);
    }
    graphics.setColour(mAttributes.mSteps);
}

void PianoRoll::PaintBackground(juce::Graphics& graphics)
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    const float h = H / static_cast<float>(mRows);
    const float w = W / static_cast<float>(mSteps);

    // Groups of four steps, alternating.
    const uint32_t groups = mSteps / 4;
    if (groups >= 1)
    {
        const float groupWidth = W / static_cast<float>(groups);
        for (uint32_t k = 0; k < groups; ++k)
        {
            const juce::Colour colour = k % 2 == 0 ? mAttributes.mBgDark : mAttributes.mBgLight;
            for (uint32_t row = 0; row < mRows; ++row)
            {
                graphics.setColour(mAttributes.mColorKeyRows && IsBlackKeyRow(row) ? DarkerRow(colour) : colour);
                graphics.fillRect(juce::Rectangle<float>(groupWidth * static_cast<float>(k),
                                                         h * static_cast<float>(row), groupWidth, h));
            }
        }
    }

    graphics.setColour(mAttributes.mLines);
    if (H > 0.0f)
        for (uint32_t step = 0; step < mSteps; ++step)
            graphics.fillRect(static_cast<int>(W / static_cast<float>(mSteps) * static_cast<float>(step) + 0.5f), 0, 1,
                              getHeight());
    if (W > 0.0f)
        for (uint32_t row = 0; row < mRows; ++row)
            graphics.fillRect(0, static_cast<int>(H / static_cast<float>(mRows) * static_cast<float>(row) + 0.5f),
                              getWidth(), 1);

    graphics.setColour(mAttributes.mSteps);
    std::string text;
    juce::Justification justification = juce::Justification::centred;
    for (int row = 0; row < static_cast<int>(mRows); ++row)
        for (int step = 0; step < static_cast<int>(mSteps); ++step)
        {
            // The stored number is the note's length in steps, and zero or less means no note
            // starts in this cell.
            const float value = mNotes.At(row, step);
            if (!(value > 0.0f))
                continue;
            if (!StepText(row, step, text, justification))
                continue;
            const bool values = mAttributes.mShowParamInStep && IsBound(kParam1Role) && IsBound(kParam2Role);
            const float opacity = values ? mParam2.At(row, step) : 1.0f;
            // A stored length past the row paints to the row's end.
            const float length = std::min(value, static_cast<float>(static_cast<int>(mSteps) - step));
            DrawStep(graphics, text, justification, w * static_cast<float>(step), h * static_cast<float>(row), length,
                     w, h, opacity);
        }

    if (mAttributes.mEnableStepEdit && mCurrentLength > 0.0f)
    {
        const int step = std::clamp(mEditedStep + mStepOffset, 0, static_cast<int>(mSteps) - 1);
        const int row = std::clamp(mEditedRow + mRowOffset, 0, static_cast<int>(mRows) - 1);
        const float length = std::min(mCurrentLength, static_cast<float>(mSteps));
        graphics.setColour(mAttributes.mEditedNote);
        graphics.drawRect(juce::Rectangle<float>(w * static_cast<float>(step),
                                                 h * static_cast<float>(row) + 0.025f * h,
                                                 (length - 0.05f) * w, 0.95f * h),
                          1.0f);
    }

    for (uint32_t row = 0; row < mRows; ++row)
    {
        const float top = h * static_cast<float>(row);
        // The track length is counted in steps. At 400 pixels for 16 steps, a length of 16 lands
        // on x = 400 and is pulled back to 399, so the marker stays visible and the shaded part
        // after it has zero width.
        int x = static_cast<int>(mTrackLengths[row] * w);
        if (x >= getWidth())
            x = getWidth() - 1;
        graphics.setColour(mAttributes.mTrackLength);
        graphics.fillRect(juce::Rectangle<float>(static_cast<float>(x), top, 1.0f, h));
        graphics.setColour(mAttributes.mInactive);
        graphics.fillRect(juce::Rectangle<float>(static_cast<float>(x + 1), top, W - 1.0f - static_cast<float>(x), h));
        if (mRunning)
        {
            // The step's left edge is rounded the same way as the grid lines, so the playhead
            // starts a step exactly on its line. At 400 pixels, 16 steps, step 3 and halfway
            // through, this is 75 + 12 = 87.
            const int playhead =
                static_cast<int>(W / static_cast<float>(mSteps) * mCurrentSteps[row] + 0.5f) +
                static_cast<int>(mPositionsInStep[row] * w);
            graphics.setColour(mAttributes.mPlayback);
            graphics.fillRect(juce::Rectangle<float>(static_cast<float>(playhead), top, 1.0f, h));
        }
    }

    if (!mActive)
    {
        graphics.setColour(mAttributes.mInactive);
        graphics.fillRect(getLocalBounds());
    }
}
} // namespace JuceKelvoraLib

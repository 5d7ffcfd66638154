// The step sequencer's picture: step backgrounds in groups of four, then over the steps the
// middle line, the trail up to the playing step and the inactive steps' veil.

#include "jucekelvoralib/src/widgets/sequencers/StepSequencer.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

namespace JuceKelvoraLib
{
// Backgrounds alternate by the child's index: children 0 to 3 take the plain colour, 4 to 7 the
// 60% alpha one, 8 to 11 the plain one again. Child 5 gives 5 / 4 = 1, an odd group. With uniform
// steps both colours are equal, so the groups vanish.
void StepSequencer::PaintBackground(juce::Graphics& graphics)
{
    const juce::Colour odd = mUniformStepsColour ? mStepBackgroundColour : mStepBackgroundColour.withMultipliedAlpha(0.6f);
    const int n = getNumChildComponents();
    for (int i = 0; i < n; ++i)
    {
        graphics.setColour((i / 4) % 2 == 0 ? mStepBackgroundColour : odd);
        graphics.fillRect(getChildComponent(i)->getBounds());
    }
}

void StepSequencer::PaintOverlay(juce::Graphics& graphics)
{
    // The smaller of the two counts bounds every child index below, so no lookup passes the last
    // child.
    const int n = std::min(static_cast<int>(mNbSteps), getNumChildComponents());
    if (n == 0)
    {
        SmartComponent::PaintOverlay(graphics);
        return;
    }
    const juce::Graphics::ScopedSaveState saved(graphics);
    const int left = getChildComponent(0)->getX();
    const int right = getChildComponent(n - 1)->getRight();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // The axis is drawn across the whole width; this clip trims it to the span from the first step
    // to the last. It holds until the saved state is restored on return.
    graphics.reduceClipRegion(left, 0, right - left, getHeight());

    if (mGlowOnAxis)
    {
        juce::Path axis;
        axis.startNewSubPath(0.0f, h / 2.0f);
        axis.lineTo(w, h / 2.0f);
        CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, axis, mAxisColour, 2.0f, 16.0f);
    }
    else
    {
        graphics.setColour(mAxisColour);
        graphics.drawLine(0.0f, h / 2.0f, w, h / 2.0f, 2.0f);
    }

    if (mDrawGradient && mCurrentStep < static_cast<size_t>(n))
    {
        const juce::Rectangle<int> current = getChildComponent(static_cast<int>(mCurrentStep))->getBounds();
        const auto end = static_cast<float>(current.getRight());
        const float start = end - 5.0f * static_cast<float>(current.getWidth());
        // The trail spans five step widths, ending at the playing step's right edge. With 20 pixel
        // steps from x = 0, step 5 ends at 120 and starts at 20. Step 2 ends at 60 and its
        // gradient starts at -40, so the fill begins at 0 with the fade already under way.
        const float x0 = mCurrentStep < 5 ? 0.0f : start;
        graphics.setGradientFill(juce::ColourGradient(juce::Colours::transparentWhite, start, 0.0f,
                                                      mAxisColour.withAlpha(mGradientAlpha), end, 0.0f, false));
        graphics.fillRect(juce::Rectangle<float>(x0, 0.0f, end - x0, h));
    }

    // The active length is also the index of the first inactive step, so a length equal to the
    // step count draws no veil.
    if (mActiveLength < static_cast<size_t>(n))
    {
        const juce::Point<int> topLeft = getChildComponent(static_cast<int>(mActiveLength))->getPosition();
        const juce::Point<int> bottomRight = getChildComponent(n - 1)->getBounds().getBottomRight();
        graphics.setColour(mInactiveColour);
        graphics.fillRect(juce::Rectangle<int>(topLeft, bottomRight));
    }

    SmartComponent::PaintOverlay(graphics);
    if (!isEnabled())
    {
        graphics.setColour(GetDisabledOverlayColour());
        graphics.fillRect(getLocalBounds());
    }
}
} // namespace JuceKelvoraLib

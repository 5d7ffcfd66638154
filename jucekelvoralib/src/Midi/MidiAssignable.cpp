/*
 * Turns the learn and mapping flags of one parameter into an overlay colour and, for the chosen
 * one, a black outline. Both need an enabled parent chain and a mode switched on.
 */
#include "jucekelvoralib/src/Midi/MidiAssignable.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include <juce_graphics/juce_graphics.h>

namespace JuceKelvoraLib
{
namespace
{
constexpr uint32_t kLearnRed = 0x7FFF0000u;
constexpr uint32_t kLearnViolet = 0x7F8A2BE2u;
constexpr uint32_t kNotSet = 0x00FFFFFFu;
} // namespace

bool MidiAssignable::IsParentEnabled() const
{
    if (mParent == nullptr)
        return false;
    for (const juce::Component* c = mParent; c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
            return false;
    return true;
}

juce::Colour MidiAssignable::GetLearnOverlayColour() const
{
    juce::Colour colour(kNotSet);
    if (!IsParentEnabled() || !IsAnyLearnModeOn())
        return colour;
    if (mIsMappable && (mMappingMode || mMapTargetMode))
        colour = juce::Colour(mIsMapped || mIsCurrentMapTarget ? kLearnRed : kLearnViolet);
    // The MIDI-learn state wins over the mapping state.
    if (mMidiLearnMode && mIsMidiAssignable)
        colour = juce::Colour(mAssignedController < 0 ? kLearnViolet : kLearnRed);
    return colour;
}

bool MidiAssignable::PaintOverlay(juce::Graphics& g) const
{
    if (mManager == nullptr || mParent == nullptr || !IsParentEnabled() || !IsAnyLearnModeOn())
        return false;
    if (mSelectedForAssignment || mIsCurrentMapTarget)
    {
        // The inset keeps the 2-pixel stroke inside: a width of 40 puts the outline at 1 and 39.
        g.setColour(juce::Colours::black);
        g.drawRoundedRectangle(1.0f, 1.0f, static_cast<float>(mParent->getWidth() - 2),
                               static_cast<float>(mParent->getHeight() - 2), 1.0f, 2.0f);
    }
    // A parameter the active mode doesn't allow gets the transparent colour, yet the answer is
    // still true.
    g.setColour(GetLearnOverlayColour());
    return true;
}
} // namespace JuceKelvoraLib

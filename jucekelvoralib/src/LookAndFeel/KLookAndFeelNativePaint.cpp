/*
 * Wraps the context the toolkit makes for painting into an image in a NativePaintContext, so
 * painting passes through that wrapper.
 */
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "jucekelvoralib/src/LookAndFeel/NativePaintContext.h"

namespace JuceKelvoraLib
{
std::unique_ptr<juce::LowLevelGraphicsContext> KLookAndFeel::createGraphicsContext(const juce::Image& image,
                                                                                   juce::Point<int> origin,
                                                                                   const juce::RectangleList<int>& region)
{
    // Naming the base class matters: an unqualified call would recurse without end.
    return std::make_unique<NativePaintContext>(juce::LookAndFeel_V3::createGraphicsContext(image, origin, region));
}
} // namespace JuceKelvoraLib

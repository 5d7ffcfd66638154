#pragma once

// The product widgets under test: the JUCE fixture, the parameters (ProductWidgetParams.h)
// and synthetic mouse events.

#include "../../jucekelvoralib/UiTestSupport.h"

#include "ProductWidgetParams.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ProductWidgetTest
{
// A mouse event at (x, y) of the component, pressed at the given point.
inline juce::MouseEvent Mouse(juce::Component& component, float x, float y, float downX, float downY)
{
    const juce::ModifierKeys mods(juce::ModifierKeys::leftButtonModifier);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, juce::Time::getCurrentTime(),
                            {downX, downY}, juce::Time::getCurrentTime(), 1, false);
}
} // namespace ProductWidgetTest

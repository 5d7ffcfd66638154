#pragma once

// The system pointer as a dragging widget moves it: unbounded movement during a drag and the
// place it is put at the end. Tests replace it; the default drives JUCE's mouse sources.

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
class IPointerPort
{
public:
    virtual ~IPointerPort() = default;
    // A real mouse, not a touch source.
    virtual bool CanMoveUnbounded(const juce::MouseEvent& event) = 0;
    // Hides the pointer and lifts the screen limits, or gives them back.
    virtual void SetUnbounded(const juce::MouseEvent& event, bool unbounded) = 0;
    // Screen coordinates.
    virtual void MovePointerTo(juce::Point<float> screenPosition) = 0;

    // JUCE's own: the event's input source and the desktop's pointer.
    static IPointerPort& System();
};
} // namespace JuceKelvoraLib

#pragma once

namespace JuceKelvoraLib
{
// A widget that keeps its own copy of its MIDI-learn and mapping state (for a render pass
// that must not read the overlay state itself) hears of every change before its repaint.
class IMidiAssignableWatcher
{
public:
    // On the message thread, after the overlay state of one of its parameters changed.
    virtual void OnMidiAssignableChanged() = 0;

protected:
    ~IMidiAssignableWatcher() = default;
};
} // namespace JuceKelvoraLib

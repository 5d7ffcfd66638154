#pragma once

// The text editors' caret, which blinks only while its editor has the keyboard focus. The
// toolkit's caret starts its 380 ms blink timer at every placing and never stops it, focused or
// not: each text editor whose caret was ever placed woke the process about three times a second.

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
class RestingCaret : public juce::CaretComponent
{
public:
    explicit RestingCaret(juce::Component* keyFocusOwner);
    // The editor places the caret at every change of its focus too.
    void setCaretPosition(const juce::Rectangle<int>& characterArea) override;
    bool IsBlinking() const;

private:
    juce::Component* mOwner;
};
} // namespace JuceKelvoraLib

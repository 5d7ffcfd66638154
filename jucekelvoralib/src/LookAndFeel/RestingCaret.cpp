#include "jucekelvoralib/src/LookAndFeel/RestingCaret.h"

namespace JuceKelvoraLib
{
namespace
{
// The blink is the caret's private timer base, which only a C-style cast names.
juce::Timer& Blink(juce::CaretComponent& caret)
{
    return *(juce::Timer*)&caret;
}
} // namespace

RestingCaret::RestingCaret(juce::Component* keyFocusOwner) : juce::CaretComponent(keyFocusOwner), mOwner(keyFocusOwner)
{
}

void RestingCaret::setCaretPosition(const juce::Rectangle<int>& characterArea)
{
    // Shown and blinking as the toolkit's caret while focused; hidden and still otherwise.
    if (mOwner == nullptr || mOwner->hasKeyboardFocus(false))
    {
        juce::CaretComponent::setCaretPosition(characterArea);
        return;
    }
    Blink(*this).stopTimer();
    setVisible(false);
    setBounds(characterArea.withWidth(2));
}

bool RestingCaret::IsBlinking() const
{
    return Blink(const_cast<RestingCaret&>(*this)).isTimerRunning();
}
} // namespace JuceKelvoraLib

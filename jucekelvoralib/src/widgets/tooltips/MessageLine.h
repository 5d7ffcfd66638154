#pragma once

// The message manager's one-line notification. It keeps the whole message as its text and
// draws as much of it as its text area holds: the message whole where it fits, else its
// longest start that fits, ended on a word where it can, followed by an ellipsis. The line
// lists a control's "Name: value" first, so its head stays whole in a line of usual width.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <string>

namespace JuceKelvoraLib
{
class MessageLine : public DeclarativeUI::SmartComponent
{
public:
    explicit MessageLine(const std::string& name);

    // What a line of that font and width draws of the text.
    static juce::String Fitted(const juce::Font& font, const juce::String& text, float width);
    // The text as drawn now.
    juce::String GetShownText() const;

    void paint(juce::Graphics& graphics) override;
};
} // namespace JuceKelvoraLib

#include "jucekelvoralib/src/widgets/tooltips/MessageLine.h"

namespace JuceKelvoraLib
{
namespace
{
// Left out before the ellipsis: the end of a word's separator.
bool IsTrailingSeparator(juce::juce_wchar character)
{
    return juce::CharacterFunctions::isWhitespace(character) || character == ',' || character == ';' ||
           character == ':' || character == '-';
}
} // namespace

MessageLine::MessageLine(const std::string& name) : SmartComponent(name)
{
    // The base draws everything but the text, which paint draws fitted.
    SetTextDisplay(false);
}

juce::String MessageLine::Fitted(const juce::Font& font, const juce::String& text, float width)
{
    if (font.getStringWidthFloat(text) <= width)
        return text;
    const juce::String ellipsis = juce::String::charToString(static_cast<juce::juce_wchar>(0x2026));
    const auto withEllipsis = [&](int length) {
        juce::String start = text.substring(0, length);
        while (start.isNotEmpty() && IsTrailingSeparator(start.getLastCharacter()))
            start = start.dropLastCharacters(1);
        return start + ellipsis;
    };
    // The longest start that fits with the ellipsis: the widths grow with the length.
    int fits = 0;
    int tooLong = text.length();
    while (tooLong - fits > 1)
    {
        const int middle = fits + (tooLong - fits) / 2;
        if (font.getStringWidthFloat(withEllipsis(middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    // Ended on a word: back to the last space, unless the cut falls between words already or
    // the start is a single word.
    if (fits > 0 && !juce::CharacterFunctions::isWhitespace(text[fits]))
    {
        const int space = text.substring(0, fits).lastIndexOfChar(' ');
        if (space > 0)
            fits = space;
    }
    return fits > 0 ? withEllipsis(fits) : ellipsis;
}

juce::String MessageLine::GetShownText() const
{
    return Fitted(GetFont(), juce::String::fromUTF8(GetText().c_str()), static_cast<float>(GetTextArea().getWidth()));
}

void MessageLine::paint(juce::Graphics& graphics)
{
    SmartComponent::paint(graphics);
    if (GetText().empty())
        return;
    graphics.setColour(GetTextColour());
    graphics.setFont(GetFont());
    graphics.drawText(GetShownText(), GetTextArea().toFloat(), juce::Justification(GetJustification()), false);
}
} // namespace JuceKelvoraLib

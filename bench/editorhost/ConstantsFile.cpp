/*
 * Turns a layout's constants into text lines and back. Numbers are written first, then colours,
 * and the reader tells them apart by the leading "#" alone, so both functions must keep that mark.
 * Lines lacking a name or a value are skipped.
 */
#include "ConstantsFile.h"

namespace EditorHostBench
{
bool WriteConstantsFile(const DemoHost::SLayoutConstants& constants, const juce::File& file)
{
    juce::String text;
    // Six decimals survive: 0.12345678 comes back as 0.123457.
    for (const auto& [name, value] : constants.mNumbers)
        text << juce::String(name) << "=" << juce::String(value, 6) << "\n";
    for (const auto& [name, colour] : constants.mColours)
        text << juce::String(name) << "=#" << colour.toDisplayString(true) << "\n";
    return file.replaceWithText(text);
}

std::optional<DemoHost::SLayoutConstants> ReadConstantsFile(const juce::File& file)
{
    juce::StringArray lines;
    file.readLines(lines);
    DemoHost::SLayoutConstants constants;
    for (const juce::String& line : lines)
    {
        const juce::String name = line.upToFirstOccurrenceOf("=", false, false);
        const juce::String value = line.fromFirstOccurrenceOf("=", false, false);
        if (name.isEmpty() || value.isEmpty())
            continue;
        // "#FF102030" is parsed as "FF102030", alpha first, as the writer put it.
        if (value.startsWithChar('#'))
            constants.mColours[name.toStdString()] = juce::Colour::fromString(value.substring(1));
        else
            constants.mNumbers[name.toStdString()] = value.getDoubleValue();
    }
    if (constants.mNumbers.empty() && constants.mColours.empty())
        return std::nullopt;
    return constants;
}
} // namespace EditorHostBench

#pragma once

// The process-wide colour service: named colours, skins (style name to colour per skin) and
// the colour-value syntax of layout attributes.

#include "basictools/Singleton.h"
#include "basictools/XmlTools.h"
#include "jucekelvoralib/src/LookAndFeel/NamedConstants.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>

namespace JuceKelvoraLib
{
class KColour : public CSingleton<KColour>
{
    friend class CSingleton<KColour>;

public:
    ~KColour() override;

    // Opaque red, logged, for a name not in the table.
    juce::Colour GetColour(const std::string& name) const;
    // Only existing names: the table's names are fixed.
    void SetColour(const std::string& name, const juce::Colour& colour);
    const std::map<std::string, juce::Colour>& GetColours() const { return mColours; }

    juce::Colour GetSkinColour(const std::string& skin, const std::string& style) const;
    void LoadSkin(const XmlTools::Node* skin, const SNamedConstants& shared);

    juce::Colour GetColourFromAttribute(const XmlTools::Attribute* attribute,
                                        const SNamedConstants& shared) const;
    juce::Colour GetRequiredColourAttribute(const std::string& name, const XmlTools::Node* node,
                                            const XmlTools::Node* style,
                                            const SNamedConstants& shared,
                                            const std::string& context) const;
    juce::Colour GetColourAttributeOr(const std::string& name, const XmlTools::Node* node,
                                      const XmlTools::Node* style, const juce::Colour& fallback,
                                      const SNamedConstants& shared) const;

    // A colour constant, a string constant leading to one, or a colour value.
    juce::Colour ResolveColour(const SNamedConstants& shared, const std::string& text) const;
    // A toolkit colour name, "white", or 6 / 8 hexadecimal digits with an optional 0x.
    static juce::Colour ParseColourValue(const std::string& text);
    static juce::Colour ParseHexARGB(const std::string& text);
    // Red, green and blue each multiplied by the factor and truncated, with the given alpha.
    static juce::Colour ScaledRgb(const juce::Colour& colour, float factor, juce::uint8 alpha);

private:
    KColour();

    std::map<std::string, juce::Colour> mColours;
    std::map<std::string, std::map<std::string, juce::Colour>> mSkins;
};
} // namespace JuceKelvoraLib

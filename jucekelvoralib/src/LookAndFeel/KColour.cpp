#include "jucekelvoralib/src/LookAndFeel/KColour.h"


#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cstdint>

namespace JuceKelvoraLib
{
namespace
{
const char* const kUnitPath = "jucekelvoralib/src/KColour";

// The fixed source positions that the unit's messages name.
constexpr int kLineSetColour = 76;
constexpr int kLineGetColour = 86;
constexpr int kLineNoSkin = 93;
constexpr int kLineNoStyle = 97;
constexpr int kLineMalformed = 134;
constexpr int kLineNullAttribute = 179;
constexpr int kLineRequired = 189;

const juce::Colour kOpaqueWhite(0xFFFFFFFFu);
const juce::Colour kOpaqueRed(0xFFFF0000u);

std::string ValueOf(const XmlTools::Attribute& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}
} // namespace

KColour::KColour()
{
    // Built in; the look-and-feel description may change their values, never add names.
    static const std::pair<const char*, uint32_t> kBuiltIn[] = {
        {"combobox-text", 0xFFFFFFFF},
        {"combobox-bg", 0xFF050505},
        {"popupmenu-bg", 0xFF2E3033},
        {"popupmenu-active-bg", 0xFF2E3033},
        {"popupmenu-text", 0xFFBCBCD1},
        {"popupmenu-active-text", 0xFFF7F5FF},
        {"scrollbar-bg", 0x00FFFFFF},
        {"scrollbar-thumb", 0xFF6B6B6F},
        {"label-passive", 0xFF7AACDE},
        {"label-active-blue", 0xFFBFDFFF},
        {"label-active-orange", 0xFFFF9900},
        {"bg-darkblue", 0xFF0F1D2A},
        {"flare-darkgrey", 0xFF1A1A1A},
        {"flare-grey", 0xFFD1D1D1},
        {"flare-blue", 0xFF008FF7},
        {"sc-default-text", 0xFF000000},
        {"sc-hover", 0x00FFFFFF},
        {"window-bg", 0xFF27272D},
        {"window-title-text", 0xFFB3B3B3},
        {"window-title-text-inactive", 0xFFB3B3B3},
        {"window-title-bg", 0xFF111015},
    };
    for (const auto& [name, argb] : kBuiltIn)
        mColours.emplace(name, juce::Colour(argb));
}

KColour::~KColour() = default;

juce::Colour KColour::GetColour(const std::string& name) const
{
    const auto found = mColours.find(name);
    if (found != mColours.end())
        return found->second;
    CLog::Instance()->Log("gui", CLog::kError, "KColour:", kLineGetColour, " [ GetColour ] Colour ", name,
                          " not found.");
    return kOpaqueRed;
}

void KColour::SetColour(const std::string& name, const juce::Colour& colour)
{
    const auto found = mColours.find(name);
    if (found == mColours.end())
        throw CException("Colour " + name + " not defined.", "SetColour", kLineSetColour);
    found->second = colour;
}

juce::Colour KColour::GetSkinColour(const std::string& skin, const std::string& style) const
{
    const auto styles = mSkins.find(skin);
    if (styles == mSkins.end() || styles->second.empty())
        throw CException("This skin doesn't exist", kUnitPath, kLineNoSkin);
    const auto colour = styles->second.find(style);
    if (colour == styles->second.end())
        throw CException("This font style doesn't exist", kUnitPath, kLineNoStyle);
    return colour->second;
}

void KColour::LoadSkin(const XmlTools::Node* skin, const SNamedConstants& shared)
{
    const XmlTools::Attribute* skinName = skin->first_attribute("name");
    XmlTools::RequireAttribute(skinName, kUnitPath, __LINE__, "name", "");
    // Every sibling from the first "style" on is a style, whatever its element name.
    for (const XmlTools::Node* style = skin->first_node("style"); style != nullptr;
         style = style->next_sibling())
    {
        if (style->type() != rapidxml::node_element)
            continue;
        const XmlTools::Attribute* styleName = style->first_attribute("name");
        // A style needs a name to be stored under.
        XmlTools::RequireAttribute(styleName, kUnitPath, __LINE__, "name", "");
        const juce::Colour colour = GetColourFromAttribute(style->first_attribute("color"), shared);
        mSkins[ValueOf(*skinName)][ValueOf(*styleName)] = colour;
    }
}

juce::Colour KColour::GetColourFromAttribute(const XmlTools::Attribute* attribute,
                                             const SNamedConstants& shared) const
{
    if (attribute == nullptr)
        throw CException("Attribute color empty - should be tested before calling function", kUnitPath,
                         kLineNullAttribute);
    return ResolveColour(shared, ValueOf(*attribute));
}

juce::Colour KColour::GetRequiredColourAttribute(const std::string& name, const XmlTools::Node* node,
                                                 const XmlTools::Node* style,
                                                 const SNamedConstants& shared,
                                                 const std::string& context) const
{
    const XmlTools::Attribute* attribute = XmlTools::FindAttribute(name, node, style);
    XmlTools::RequireAttribute(attribute, kUnitPath, kLineRequired, name, context);
    return GetColourFromAttribute(attribute, shared);
}

juce::Colour KColour::GetColourAttributeOr(const std::string& name, const XmlTools::Node* node,
                                           const XmlTools::Node* style, const juce::Colour& fallback,
                                           const SNamedConstants& shared) const
{
    const XmlTools::Attribute* attribute = XmlTools::FindAttribute(name, node, style);
    return attribute == nullptr ? fallback : GetColourFromAttribute(attribute, shared);
}

juce::Colour KColour::ResolveColour(const SNamedConstants& shared, const std::string& text) const
{
    const auto& colours = shared.mColourConstants;
    if (const auto found = colours.find(text); found != colours.end())
        return found->second;
    const std::string expanded = ResolveConstant(text, shared.mStringConstants);
    if (const auto found = colours.find(expanded); found != colours.end())
        return found->second;
    try
    {
        return ParseColourValue(text);
    }
    catch (...)
    {
        return ParseColourValue(expanded);
    }
}

juce::Colour KColour::ParseColourValue(const std::string& text)
{
    // A text that is not valid UTF-8 names no colour (the toolkit's string would read past
    // its end); it is then malformed below.
    if (juce::CharPointer_UTF8::isValidString(text.c_str(), static_cast<int>(text.size())))
    {
        const juce::Colour named =
            juce::Colours::findColourForName(juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size())),
                                             kOpaqueWhite);
        if (named != kOpaqueWhite)
            return named;
    }
    if (text == "white")
        return kOpaqueWhite;

    const bool prefixed = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const size_t withAlpha = prefixed ? 10 : 8;
    const size_t opaque = prefixed ? 8 : 6;
    if (text.size() != withAlpha && text.size() != opaque)
        throw CException("Attribute color malformed " + text, kUnitPath, kLineMalformed);
    // std::stoul raises std::invalid_argument for a text that does not start with a number.
    const auto value = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    if (text.size() == withAlpha)
        return juce::Colour(value);
    return juce::Colour(0xFF000000u | (value & 0x00FFFFFFu));
}

juce::Colour KColour::ParseHexARGB(const std::string& text)
{
    return juce::Colour(static_cast<uint32_t>(std::stoul(text, nullptr, 16)));
}
juce::Colour KColour::ScaledRgb(const juce::Colour& colour, float factor, juce::uint8 alpha)
{
    auto scale = [factor](juce::uint8 channel) {
        return static_cast<juce::uint8>(static_cast<float>(channel) * factor);
    };
    return juce::Colour(scale(colour.getRed()), scale(colour.getGreen()), scale(colour.getBlue()), alpha);
}
} // namespace JuceKelvoraLib

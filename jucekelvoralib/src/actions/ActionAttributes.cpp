/*
 * Reads attributes of action elements strictly: a missing one, or a number with anything before or
 * after it, ends in an exception that names the attribute. Required finds the attribute,
 * RequiredText adds its text, and ReadInt and ReadFloat convert an attribute the caller has
 * already found.
 */
#include "jucekelvoralib/src/actions/ActionAttributes.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"

#include "basictools/Exception.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace JuceKelvoraLib::ActionAttributes
{
const XmlTools::Attribute* Required(const XmlTools::Node* element, const char* attribute)
{
    const XmlTools::Attribute* found = DeclarativeUI::LayoutXml::Own(element, attribute);
    XmlTools::RequireAttribute(found, __FILE__, __LINE__, attribute, "");
    return found;
}

std::string RequiredText(const XmlTools::Node* element, const char* attribute)
{
    return DeclarativeUI::LayoutXml::ValueOf(Required(element, attribute));
}

// The attribute must not be null. "5px", " 5" and "+5" are all refused, since from_chars skips
// neither blanks nor a plus sign.
int ReadInt(const XmlTools::Attribute* attribute, const std::string& name, int maximum)
{
    const std::string text = DeclarativeUI::LayoutXml::ValueOf(attribute);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // With a maximum of 100, "101" is reported as too big, while "101x" falls through to the
    // invalid-integer message.
    if (error == std::errc::result_out_of_range || (error == std::errc() && stop == end && value > maximum))
        throw CException("attribute " + name + " too big: " + text + " (max " + std::to_string(maximum) + ")",
                         __FILE__, __LINE__);
    if (error != std::errc() || stop != end || value < INT32_MIN)
        throw CException("Invalid integer for attribute " + name + ": " + text, __FILE__, __LINE__);
    return static_cast<int>(value);
}

float ReadFloat(const XmlTools::Attribute* attribute, const std::string& name)
{
    const std::string text = DeclarativeUI::LayoutXml::ValueOf(attribute);
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", hence the separate test for a finite value.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        throw CException("Invalid number for attribute " + name + ": " + text, __FILE__, __LINE__);
    return value;
}
} // namespace JuceKelvoraLib::ActionAttributes

/*
 * Turns the attribute text of the parametric EQ editors into ints, flags, capped counts and an
 * image path. Integers and flags all pass through LeadingInt, so malformed text reads as 0, while
 * a missing attribute yields the caller's fallback. Only the count and image readers raise
 * exceptions of their own.
 */
#include "jucekelvoralib/src/widgets/eq/ParamEQAttributes.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Exception.h"

#include <charconv>
#include <system_error>

namespace JuceKelvoraLib::ParamEQAttributes
{
namespace Utils = DeclarativeUI::UIBuilderUtils;

namespace
{
// The leading decimal number of the text, 0 without one; false when it has no int.
bool LeadingInt(const char* text, int& value)
{
    // from_chars leaves the value alone on failure, so text such as "px" ends as 0, while "12px"
    // gives 12.
    value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    const std::from_chars_result read = std::from_chars(text, end, value);
    if (read.ec == std::errc::result_out_of_range)
        return false;
    if (read.ec != std::errc())
        value = 0;
    return true;
}
} // namespace

// Only the upper side is limited: a count of 0 or below is returned as read, and the caller must
// handle it.
int ReadCount(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, int fallback, int maximum)
{
    const XmlTools::Attribute* found = Utils::FindAttribute(name, node, style);
    if (found == nullptr)
        return fallback;
    int value = 0;
    const bool fits = LeadingInt(found->value(), value);
    // A number that does not fit an int has no value to print, so the message quotes the text
    // itself.
    if (!fits || value > maximum)
        THROW_EXCEPTION(std::string("attribute ") + name + " too big: " +
                        (fits ? std::to_string(value) : std::string(found->value())) + " (max " +
                        std::to_string(maximum) + ")");
    return value;
}

int ReadInt(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, int fallback)
{
    const XmlTools::Attribute* found = Utils::FindAttribute(name, node, style);
    if (found == nullptr)
        return fallback;
    int value = 0;
    // The result is ignored on purpose of the fallback rule: a number beyond int leaves 0 here,
    // not the fallback.
    LeadingInt(found->value(), value);
    return value;
}

bool ReadFlag(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, bool fallback)
{
    const XmlTools::Attribute* found = Utils::FindAttribute(name, node, style);
    // The attribute exists at this point, so the 0 passed on is never used. "1" gives true; "2"
    // and "true" give false.
    return found == nullptr ? fallback : ReadInt(name, node, style, 0) == 1;
}

std::string ReadPinImage(const XmlTools::Node* node, const XmlTools::Node* style, DeclarativeUI::SShared& shared,
                         int line)
{
    if (Utils::FindAttribute("pin-image", node, style) == nullptr)
        return {};
    const std::string path = Utils::GetStringAttribute("pin-image", node, style, shared.mStringConstants, "");
    // Looked up among the skin's folders only, like every other picture of a layout.
    std::string resolved;
    // The resolved path only proves that the image exists; the caller gets the unresolved one.
    if (!KelvoraImageManager::Instance()->FindImagePath(path, resolved, false, false))
        throw CException("Can't find image " + path + " for param-eq ", "GetParamEQAttribute", line);
    return path;
}
} // namespace JuceKelvoraLib::ParamEQAttributes

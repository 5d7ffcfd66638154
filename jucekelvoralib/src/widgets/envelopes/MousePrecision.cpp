/*
 * Reads one integer attribute from an element or its style and returns it as a divisor, raising an
 * exception when the text yields no usable one.
 */
#include "jucekelvoralib/src/widgets/envelopes/MousePrecision.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace JuceKelvoraLib
{
int ReadMousePrecision(const std::string& attribute, const XmlTools::Node* node, const XmlTools::Node* style,
                       int fallback, const std::string& componentName)
{
    const XmlTools::Attribute* found = DeclarativeUI::UIBuilderUtils::FindAttribute(attribute, node, style);
    if (found == nullptr)
        return fallback;
    // The attribute value comes with its own length, so the string is built from both instead of
    // relying on a terminator.
    const std::string text(found->value(), found->value_size());
    size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])) != 0)
        ++first;
    // As the C readers do, a leading plus sign is part of the number.
    if (first < text.size() && text[first] == '+')
        ++first;
    int value = 0;
    const char* begin = text.data() + first;
    // from_chars skips neither blanks nor a plus sign, hence the steps above. It stops at the
    // first character that is not a digit, so " 12px" gives 12.
    const std::from_chars_result read = std::from_chars(begin, text.data() + text.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        THROW_EXCEPTION(componentName + ": " + attribute + " " + text + " is outside the integer range");
    if (value == 0)
        THROW_EXCEPTION(componentName + ": " + attribute + " must not be 0 (\"" + text + "\")");
    return value;
}
} // namespace JuceKelvoraLib

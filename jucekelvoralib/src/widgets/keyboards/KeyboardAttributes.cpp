/*
 * Turns attribute text into bounded whole numbers, or throws a CException that names the
 * attribute. ReadPlainInt finds the attribute, ParseWholeDecimal judges its text without throwing,
 * and ThrowNotWellFormed reports a refusal. CheckKeyCount is a separate step for a number already
 * read.
 */
#include "jucekelvoralib/src/widgets/keyboards/KeyboardAttributes.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"

#include "basictools/Exception.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace JuceKelvoraLib::KeyboardAttributes
{
namespace
{
constexpr int kMaxMidiNotes = 128;
constexpr const char* kPlace = "jucekelvoralib/src/widgets/KeyboardAttributes";
} // namespace

std::optional<int> ParseWholeDecimal(const std::string& text)
{
    // The sign is optional but at least one digit must follow: "-12" passes, while "-", " 12" and
    // "12.5" give nullopt.
    const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() == digits)
        return std::nullopt;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number. The range test then catches what fits long long but not int, such as
    // 2147483648.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

void ThrowNotWellFormed(const std::string& kind, const std::string& name, const std::string& attribute,
                        const std::string& text)
{
    throw CException(kind + " " + name + ": attribute " + attribute + " not well formed: " + text +
                         " (a whole decimal number)",
                     kPlace, __LINE__);
}

int ReadPlainInt(const XmlTools::Node* node, const std::string& attribute, const std::string& kind,
                 const std::string& name, std::optional<int> defaultValue)
{
    const XmlTools::Attribute* found = node->first_attribute(attribute.c_str(), attribute.size());
    // The default stands in for a missing attribute, not for a bad one: malformed text still
    // throws.
    if (found == nullptr && defaultValue)
        return *defaultValue;
    XmlTools::RequireAttribute(found, kPlace, __LINE__, attribute, "");
    const std::string text = DeclarativeUI::LayoutXml::ValueOf(found);
    const std::optional<int> value = ParseWholeDecimal(text);
    if (!value)
        ThrowNotWellFormed(kind, name, attribute, text);
    return *value;
}

void CheckKeyCount(const std::string& attribute, int count)
{
    // Only the upper end is tested: 128 passes, 129 throws.
    if (count > kMaxMidiNotes)
        throw CException("attribute " + attribute + " too big: " + std::to_string(count) + " (max " +
                             std::to_string(kMaxMidiNotes) + ")",
                         kPlace, __LINE__);
}
} // namespace JuceKelvoraLib::KeyboardAttributes

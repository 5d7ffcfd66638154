/*
 * Turns layout attributes into strings, numbers, bytes, booleans and style nodes. Each attribute
 * is looked up on the element together with its predefined style; when absent, the optional
 * readers give back a default and the required ones report an error. Numeric text is evaluated as
 * an expression over the numeric constants, then usually goes through Checked, which converts it
 * to the target type and applies the maximum. That maximum is an upper limit only, so negative
 * values pass wherever the type can hold them. The byte reader differs: it keeps the low eight
 * bits before comparing.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
{
namespace
{
using namespace LayoutXml;

// Callers use the result without a null test, so they depend on RequireAttribute to fail for a
// missing attribute.
const XmlTools::Attribute* Required(const std::string& name, const XmlTools::Node* node,
                                    const XmlTools::Node* style, const std::string& context)
{
    const XmlTools::Attribute* attribute = FindAttribute(name, node, style);
    XmlTools::RequireAttribute(attribute, __FILE__, __LINE__, name, context);
    return attribute;
}

// std::to_string writes floating values with six decimals, so 12.5 appears in messages as
// 12.500000.
template <class T>
std::string NumberText(T value)
{
    return std::to_string(value);
}

// Also used when a value cannot be converted, so NaN, or -1 read as a size_t, is reported with
// this wording as well.
std::string TooBig(const std::string& name, const std::string& value, const std::string& maximum)
{
    return "attribute " + name + " too big: " + value + " (max " + maximum + ")";
}

// The evaluated value as T, or false when T cannot hold it (integers only; floats and
// doubles always convert).
template <class T>
bool Convert(double value, T& out)
{
    if constexpr (std::is_same_v<T, double>)
        out = value;
    else if constexpr (std::is_same_v<T, float>)
        out = static_cast<float>(value);
    else
    {
        // Truncation toward zero; non-finite and out-of-range values have no integer.
        if (!std::isfinite(value))
            return false;
        // Truncating before the range test lets -0.5 through as 0 for an unsigned type, while -1
        // is refused.
        const double truncated = std::trunc(value);
        // The upper test uses 2 to the power of digits, which a double holds exactly; the maximum
        // of a 64-bit type would be rounded. For a 32-bit int the limit is 2147483648, so
        // 2147483647.9 still fits.
        if (truncated < static_cast<double>(std::numeric_limits<T>::min()) ||
            truncated >= std::ldexp(1.0, std::numeric_limits<T>::digits))
            return false;
        out = static_cast<T>(truncated);
    }
    return true;
}

// The value read, checked against the maximum; prefix is "" for the optional readers and
// context + ": " for the required ones.
template <class T>
T Checked(const std::string& name, const XmlTools::Attribute* attribute, const NumericConstants& constants,
          T maximum, const std::string& prefix)
{
    const double evaluated = evaluate(ValueOf(attribute), constants);
    T value{};
    // The message shows the evaluated double, because no value of type T exists at this point.
    if (!Convert(evaluated, value))
        THROW_EXCEPTION(prefix + TooBig(name, NumberText(evaluated), NumberText(maximum)));
    // NaN compares false and passes, as a value at the maximum does.
    if (value > maximum)
        THROW_EXCEPTION(prefix + TooBig(name, NumberText(value), NumberText(maximum)));
    return value;
}
} // namespace

// A null attribute means that no style was asked for and gives null. A name that matches no style
// throws instead.
XmlTools::Node* GetPredefinedStyleNode(const XmlTools::Attribute* styleAttribute, const PredefinedStyles& styles,
                                       const StringConstants& constants)
{
    if (styleAttribute == nullptr)
        return nullptr;
    const std::string written = ValueOf(styleAttribute);
    // The name as written is tried first, so a style whose own name would be altered by
    // ResolveConstant can still be found.
    const auto asWritten = styles.find(written);
    if (asWritten != styles.end())
        return asWritten->second;
    const auto resolved = styles.find(ResolveConstant(written, constants));
    if (resolved != styles.end())
        return resolved->second;
    THROW_EXCEPTION("Style " + written + " not existing");
}

// Constants are resolved in the attribute's text only; the default is returned as given.
std::string GetStringAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                               const StringConstants& constants, const std::string& defaultValue)
{
    const XmlTools::Attribute* attribute = FindAttribute(name, node, style);
    return attribute == nullptr ? defaultValue : ResolveConstant(ValueOf(attribute), constants);
}

std::string GetRequiredStringAttribute(const std::string& name, const XmlTools::Node* node,
                                       const XmlTools::Node* style, const StringConstants& constants,
                                       const std::string& context)
{
    return ResolveConstant(ValueOf(Required(name, node, style, context)), constants);
}

// The first member tells whether the attribute was present, which separates a written 0 from a
// missing one. No maximum applies.
std::pair<bool, double> EvaluateNumericAttribute(const std::string& name, const XmlTools::Node* node,
                                                 const XmlTools::Node* style, const NumericConstants& constants)
{
    const XmlTools::Attribute* attribute = FindAttribute(name, node, style);
    if (attribute == nullptr)
        return {false, 0.0};
    return {true, evaluate(ValueOf(attribute), constants)};
}

// The default is not compared with the maximum. Conversion cannot fail for a double, so the
// maximum is the only limit.
double GetDoubleAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                          const NumericConstants& constants, double defaultValue, double maximum)
{
    const XmlTools::Attribute* attribute = FindAttribute(name, node, style);
    return attribute == nullptr ? defaultValue : Checked(name, attribute, constants, maximum, "");
}

double GetRequiredDoubleAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                                  const NumericConstants& constants, const std::string& context, double maximum)
{
    return Checked(name, Required(name, node, style, context), constants, maximum, context + ": ");
}

// The default is returned unchecked, even above the maximum. For an int with maximum 100, "100.9"
// truncates to 100 and passes, while "150" throws.
template <class T>
T CheckAttributeRange(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                      T defaultValue, const NumericConstants& constants, T maximum)
{
    const XmlTools::Attribute* attribute = FindAttribute(name, node, style);
    return attribute == nullptr ? defaultValue : Checked(name, attribute, constants, maximum, "");
}

// The template body is in this source file, so other files can link only against the types
// instantiated here; a further type needs its own line.
template int CheckAttributeRange<int>(const std::string&, const XmlTools::Node*, const XmlTools::Node*, int,
                                      const NumericConstants&, int);
template size_t CheckAttributeRange<size_t>(const std::string&, const XmlTools::Node*, const XmlTools::Node*,
                                            size_t, const NumericConstants&, size_t);
template float CheckAttributeRange<float>(const std::string&, const XmlTools::Node*, const XmlTools::Node*,
                                          float, const NumericConstants&, float);

float GetFloatAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                        float defaultValue, const NumericConstants& constants, float maximum)
{
    return CheckAttributeRange<float>(name, node, style, defaultValue, constants, maximum);
}

// Wraps modulo 256 instead of refusing large values, and the maximum is compared with the wrapped
// result: 300 becomes 44, and -1 becomes 255.
uint8_t GetByteAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                         uint8_t defaultValue, const NumericConstants& constants, uint8_t maximum)
{
    const XmlTools::Attribute* attribute = FindAttribute(name, node, style);
    if (attribute == nullptr)
        return defaultValue;
    const double evaluated = evaluate(ValueOf(attribute), constants);
    // Values with no 64-bit integer (NaN, infinities, huge numbers) keep no low bits: 0.
    const bool representable = std::isfinite(evaluated) && std::fabs(evaluated) < std::ldexp(1.0, 62);
    // The limit of 2 to the power of 62 lies well inside the int64_t range, so the cast is always
    // defined.
    const int64_t whole = representable ? static_cast<int64_t>(std::trunc(evaluated)) : 0;
    // Going through uint64_t gives a negative number its two's complement bits, from which the
    // mask keeps the lowest eight.
    const auto value = static_cast<uint8_t>(static_cast<uint64_t>(whole) & 0xFFu);
    if (value > maximum)
        THROW_EXCEPTION(TooBig(name, NumberText(static_cast<int>(value)), NumberText(static_cast<int>(maximum))));
    return value;
}

// Has no default to fall back on; the context starts each range message, to tell which element was
// being read.
template <class T>
T GetRequiredAttributeWithMax(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                              const NumericConstants& constants, const std::string& context, T maximum)
{
    return Checked(name, Required(name, node, style, context), constants, maximum, context + ": ");
}

// Only int and float are available to other source files.
template int GetRequiredAttributeWithMax<int>(const std::string&, const XmlTools::Node*, const XmlTools::Node*,
                                              const NumericConstants&, const std::string&, int);
template float GetRequiredAttributeWithMax<float>(const std::string&, const XmlTools::Node*, const XmlTools::Node*,
                                                  const NumericConstants&, const std::string&, float);

// The element's name is built from pointer and length, as rapidxml names need not end in a zero.
bool GetBoolAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                      bool defaultValue, const NumericConstants& constants)
{
    const XmlTools::Attribute* attribute = FindAttribute(name, node, style);
    if (attribute == nullptr)
        return defaultValue;
    return XmlTools::GetBoolAttributeWithConstants(attribute, std::string(node->name(), node->name_size()), constants);
}
} // namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils

/*
 * Converts a stored attribute value to the C++ type a caller asks for, or throws with the
 * offending value in the message. Each conversion switches on the variant's index. The int,
 * unsigned and float conversions go through the 64-bit or double one first and then narrow, so
 * kind errors come from the wider step and the narrower range is tested last. Both string forms
 * are read through one helper, which equality also uses.
 */
#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributeValue.h"

#include <cfloat>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
// 2^63 and 2^64 as doubles: exact, so the range tests on doubles are exact too.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

// Null means the value is a number or a colour. The pointer leads into the variant itself for an
// owned string, and to the outside string for a reference.
const std::string* StringOf(const AttributeValue::Variant& value)
{
    if (const std::string* owned = std::get_if<std::string>(&value))
        return owned;
    if (const auto* reference = std::get_if<std::reference_wrapper<const std::string>>(&value))
        return &reference->get();
    return nullptr;
}

// The true argument includes alpha, so two colours differing only in transparency read differently
// in messages.
std::string ColourText(juce::Colour colour)
{
    return colour.toDisplayString(true).toStdString();
}

// Numbers as std::to_string writes them (a boolean as 1 or 0).
std::string NumberText(const AttributeValue::Variant& value)
{
    switch (value.index())
    {
        case AttributeValue::kBool: return std::to_string(std::get<bool>(value) ? 1 : 0);
        case AttributeValue::kSigned: return std::to_string(std::get<int64_t>(value));
        case AttributeValue::kUnsigned: return std::to_string(std::get<uint64_t>(value));
        // Callers must have ruled out strings and colours, since std::get<double> throws
        // std::bad_variant_access on them. A double prints with six decimals: 0.5 becomes
        // "0.500000".
        default: return std::to_string(std::get<double>(value));
    }
}

// Being noreturn lets the switch cases below end in this call without a return or a break.
[[noreturn]] void Refuse(const std::string& message)
{
    throw std::invalid_argument(message);
}

[[noreturn]] void OutOfRange(const std::string& value, const char* ending)
{
    throw std::out_of_range("Attribute value '" + value + ending);
}

bool IsNumber(size_t index)
{
    // Relies on the four number kinds holding the lowest indices of the variant.
    return index <= AttributeValue::kDouble;
}
} // namespace

AttributeValue::operator bool() const
{
    switch (mValue.index())
    {
        case kBool: return std::get<bool>(mValue);
        case kSigned: return std::get<int64_t>(mValue) != 0;
        case kUnsigned: return std::get<uint64_t>(mValue) != 0;
        // NaN compares unequal to zero, so it converts to true.
        case kDouble: return std::get<double>(mValue) != 0.0;
        case kColour: Refuse("Colour attribute '" + ColourText(std::get<juce::Colour>(mValue)) + "' can't convert to bool");
        // Only the two string kinds reach the default, so StringOf can't be null here.
        default: Refuse("std::string attribute '" + *StringOf(mValue) + "' can't convert to bool.");
    }
}

AttributeValue::operator int64_t() const
{
    switch (mValue.index())
    {
        case kBool: return std::get<bool>(mValue) ? 1 : 0;
        case kSigned: return std::get<int64_t>(mValue);
        case kUnsigned:
        {
            const uint64_t value = std::get<uint64_t>(mValue);
            // 9223372036854775807 still fits; one more throws instead of wrapping to a negative
            // number.
            if (value >= (uint64_t(1) << 63))
                OutOfRange(std::to_string(value), "' doesn't fit in an int64.");
            return static_cast<int64_t>(value);
        }
        case kDouble:
        {
            const double value = std::get<double>(mValue);
            // NaN fails both comparisons and is refused with the infinities.
            if (!(value >= -kTwoPow63 && value < kTwoPow63))
                OutOfRange(std::to_string(value), "' doesn't fit in an int64.");
            // Drops the fraction toward zero, so -2.7 gives -2. The range test must come first,
            // because casting a double outside the target's range is undefined.
            return static_cast<int64_t>(value);
        }
        case kColour: Refuse("Colour attribute '" + ColourText(std::get<juce::Colour>(mValue)) + "' can't convert to int");
        default:
            Refuse("std::string attribute '" + *StringOf(mValue) + "' can't implicitly convert to int. Use ToInt()");
    }
}

AttributeValue::operator uint64_t() const
{
    switch (mValue.index())
    {
        case kBool: return std::get<bool>(mValue) ? 1 : 0;
        case kSigned:
        {
            const int64_t value = std::get<int64_t>(mValue);
            if (value < 0)
                OutOfRange(std::to_string(value), "' doesn't fit in an uint64.");
            return static_cast<uint64_t>(value);
        }
        case kUnsigned: return std::get<uint64_t>(mValue);
        case kDouble:
        {
            const double value = std::get<double>(mValue);
            // The sign is tested before truncation: -0.5 is refused although it would truncate to
            // 0, while 1.9 passes and gives 1. NaN is refused too.
            if (!(value >= 0.0 && value < kTwoPow64))
                OutOfRange(std::to_string(value), "' doesn't fit in an uint64.");
            return static_cast<uint64_t>(value);
        }
        case kColour: Refuse("Colour attribute '" + ColourText(std::get<juce::Colour>(mValue)) + "' can't convert to int");
        default:
            Refuse("std::string attribute '" + *StringOf(mValue) +
                   "' can't implicitly convert to unsigned. Use ToUnsigned()");
    }
}

AttributeValue::operator int() const
{
    const int64_t value = static_cast<int64_t>(*this);
    // For doubles this tests the already truncated number, so 2147483647.5 passes as 2147483647,
    // while an unsigned 3000000000 throws.
    if (value < INT32_MIN || value > INT32_MAX)
        OutOfRange(std::to_string(value), "' doesn't fit in an int.");
    return static_cast<int>(value);
}

AttributeValue::operator unsigned() const
{
    // Negative numbers are already refused in this step, leaving only the upper bound to test.
    const uint64_t value = static_cast<uint64_t>(*this);
    if (value > UINT32_MAX)
        OutOfRange(std::to_string(value), "' doesn't fit in an unsigned.");
    return static_cast<unsigned>(value);
}

AttributeValue::operator double() const
{
    switch (mValue.index())
    {
        case kBool: return std::get<bool>(mValue) ? 1.0 : 0.0;
        // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
        case kSigned: return static_cast<double>(std::get<int64_t>(mValue));
        case kUnsigned: return static_cast<double>(std::get<uint64_t>(mValue));
        case kDouble: return std::get<double>(mValue);
        case kColour: Refuse("Colour attribute '" + ColourText(std::get<juce::Colour>(mValue)) + "' can't convert to double");
        default:
            Refuse("std::string attribute '" + *StringOf(mValue) +
                   "' can't implicitly convert to double. Use ToDouble()");
    }
}

AttributeValue::operator float() const
{
    const double value = static_cast<double>(*this);
    // NaN fails both comparisons and is refused with the infinities.
    if (!(value >= -static_cast<double>(FLT_MAX) && value <= static_cast<double>(FLT_MAX)))
        OutOfRange(std::to_string(value), "' doesn't fit in a float.");
    // Precision can still be lost silently; 1e-50 becomes 0.
    return static_cast<float>(value);
}

// For an owned string the result refers into this value and dies with it or with its next
// assignment; for a reference it is the outside string.
AttributeValue::operator const std::string&() const
{
    if (const std::string* text = StringOf(mValue))
        return *text;
    if (mValue.index() == kColour)
        Refuse("Colour attribute '" + ColourText(std::get<juce::Colour>(mValue)) +
               "' can't implicitly convert to string. Use ToString().");
    Refuse("Number attribute '" + NumberText(mValue) + "' can't implicitly convert to string. Use ToString().");
}

AttributeValue::operator std::string_view() const
{
    return std::string_view(static_cast<const std::string&>(*this));
}

AttributeValue::operator juce::Colour() const
{
    if (const juce::Colour* colour = std::get_if<juce::Colour>(&mValue))
        return *colour;
    // Numbers must be turned away before the last line, which dereferences StringOf and needs a
    // string there.
    if (IsNumber(mValue.index()))
        Refuse("Number attribute '" + NumberText(mValue) + "' can't convert to juce::Colour.");
    Refuse("std::string attribute '" + *StringOf(mValue) + "' can't implicitly convert to Colour. Use ToColour()");
}

bool AttributeValue::operator==(const AttributeValue& other) const
{
    const std::string* text = StringOf(mValue);
    const std::string* otherText = StringOf(other.mValue);
    // Text is settled before the indices are compared, because an owned "a" and a referenced "a"
    // have different indices yet must be equal. Text against a number or a colour is unequal.
    if (text != nullptr || otherText != nullptr)
        return text != nullptr && otherText != nullptr && *text == *otherText;
    if (mValue.index() != other.mValue.index())
        return false;
    switch (mValue.index())
    {
        case kBool: return std::get<bool>(mValue) == std::get<bool>(other.mValue);
        case kSigned: return std::get<int64_t>(mValue) == std::get<int64_t>(other.mValue);
        case kUnsigned: return std::get<uint64_t>(mValue) == std::get<uint64_t>(other.mValue);
        // Exact comparison without tolerance: NaN differs even from itself, and -0.0 equals 0.0.
        case kDouble: return std::get<double>(mValue) == std::get<double>(other.mValue);
        default: return std::get<juce::Colour>(mValue).getARGB() == std::get<juce::Colour>(other.mValue).getARGB();
    }
}
} // namespace JuceKelvoraLib

#pragma once

// One attribute value of a widget's attribute table: a boolean, a signed or unsigned 64-bit
// integer, a double, an owned string, a reference to a string kept elsewhere, or a colour.
// Conversions are explicit about meaning: numbers convert among numbers and the two string
// forms among themselves; text is never parsed and a number never becomes text or a colour.
// A refused conversion throws std::invalid_argument, a range failure std::out_of_range.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace JuceKelvoraLib
{
class AttributeValue
{
public:
    // Index order matters: the attribute tables map it to their entry types.
    using Variant = std::variant<bool, int64_t, uint64_t, double, std::string,
                                 std::reference_wrapper<const std::string>, juce::Colour>;

    enum EIndex : size_t
    {
        kBool = 0,
        kSigned = 1,
        kUnsigned = 2,
        kDouble = 3,
        kOwnedString = 4,
        kStringReference = 5,
        kColour = 6
    };

    AttributeValue() : mValue(false) {}
    AttributeValue(bool value) : mValue(value) {}
    AttributeValue(int value) : mValue(static_cast<int64_t>(value)) {}
    AttributeValue(long value) : mValue(static_cast<int64_t>(value)) {}
    AttributeValue(long long value) : mValue(static_cast<int64_t>(value)) {}
    AttributeValue(unsigned value) : mValue(static_cast<uint64_t>(value)) {}
    AttributeValue(unsigned long value) : mValue(static_cast<uint64_t>(value)) {}
    AttributeValue(unsigned long long value) : mValue(static_cast<uint64_t>(value)) {}
    AttributeValue(float value) : mValue(static_cast<double>(value)) {}
    AttributeValue(double value) : mValue(value) {}
    AttributeValue(const std::string& value) : mValue(value) {}
    AttributeValue(std::string&& value) : mValue(std::move(value)) {}
    AttributeValue(const char* value) : mValue(std::string(value)) {}
    AttributeValue(juce::Colour value) : mValue(value) {}

    // A value that reads the string without copying it; the string must outlive the value
    // and all its copies.
    static AttributeValue Reference(const std::string& text)
    {
        AttributeValue value;
        value.mValue.emplace<kStringReference>(std::cref(text));
        return value;
    }

    size_t Index() const { return mValue.index(); }
    const Variant& Get() const { return mValue; }

    operator bool() const;
    operator int64_t() const;
    operator uint64_t() const;
    operator int() const;
    operator unsigned() const;
    operator double() const;
    operator float() const;
    operator const std::string&() const;
    operator std::string_view() const;
    operator juce::Colour() const;

    // The same conversions by name, for call sites where an implicit conversion is ambiguous.
    bool ToBool() const { return static_cast<bool>(*this); }
    int64_t ToInt64() const { return static_cast<int64_t>(*this); }
    uint64_t ToUInt64() const { return static_cast<uint64_t>(*this); }
    int ToIntValue() const { return static_cast<int>(*this); }
    unsigned ToUnsignedValue() const { return static_cast<unsigned>(*this); }
    double ToDoubleValue() const { return static_cast<double>(*this); }
    float ToFloatValue() const { return static_cast<float>(*this); }
    const std::string& ToStringRef() const { return static_cast<const std::string&>(*this); }
    juce::Colour ToColourValue() const { return static_cast<juce::Colour>(*this); }

    // Values of different kinds are unequal (true != signed 1 != unsigned 1); the two string
    // forms are one kind and compare by text.
    bool operator==(const AttributeValue& other) const;
    bool operator!=(const AttributeValue& other) const { return !(*this == other); }

private:
    Variant mValue;
};
} // namespace JuceKelvoraLib

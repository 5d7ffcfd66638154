#pragma once

// How a member's C++ type maps onto an attribute entry: its entry type, the value a getter
// returns for it, and the conversion a setter applies to reach it.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributeValue.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesHolder.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace JuceKelvoraLib
{
enum EAttributeType : int32_t
{
    e_bool = 0,
    e_int = 1,
    e_unsigned = 2,
    e_double = 3,
    e_string = 4,
    e_colour = 5
};

constexpr int32_t kAttributeConstant = 1;
constexpr int32_t kAttributeNonCopyable = 2;
constexpr int32_t kAttributeImage = 4;

// The entry type of a value's alternative (both string forms are e_string).
EAttributeType AttributeTypeOf(const AttributeValue& value);

namespace AttributeTraits
{
template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
constexpr EAttributeType TypeOf()
{
    using U = Bare<T>;
    if constexpr (std::is_same_v<U, bool>)
        return e_bool;
    else if constexpr (std::is_enum_v<U>)
        return TypeOf<std::underlying_type_t<U>>();
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
        return e_int;
    else if constexpr (std::is_integral_v<U>)
        return e_unsigned;
    else if constexpr (std::is_floating_point_v<U>)
        return e_double;
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
        return e_string;
    else
    {
        static_assert(std::is_same_v<U, juce::Colour>, "no attribute type for this member type");
        return e_colour;
    }
}

// What a getter returns: strings by reference (no copy), numbers in their 64-bit form.
template <class T>
AttributeValue ToValue(const T& value)
{
    using U = Bare<T>;
    if constexpr (std::is_enum_v<U>)
        return ToValue(static_cast<std::underlying_type_t<U>>(value));
    else if constexpr (std::is_same_v<U, bool>)
        return AttributeValue(value);
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
        return AttributeValue(static_cast<int64_t>(value));
    else if constexpr (std::is_integral_v<U>)
        return AttributeValue(static_cast<uint64_t>(value));
    else if constexpr (std::is_floating_point_v<U>)
        return AttributeValue(static_cast<double>(value));
    else if constexpr (std::is_same_v<U, std::string>)
        return AttributeValue::Reference(value);
    else
        return AttributeValue(value);
}

// The same for a value that no object keeps (a default, a parser's or getter's result by
// value): strings are owned.
template <class T>
AttributeValue ToOwnedValue(const T& value)
{
    if constexpr (std::is_same_v<Bare<T>, std::string>)
        return AttributeValue(std::string(value));
    else
        return ToValue(value);
}

// The setter's conversion, with the messages of the value's conversions.
template <class T>
Bare<T> FromValue(const AttributeValue& value)
{
    using U = Bare<T>;
    if constexpr (std::is_enum_v<U>)
        return static_cast<U>(FromValue<std::underlying_type_t<U>>(value));
    else if constexpr (std::is_same_v<U, bool>)
        return value.ToBool();
    else if constexpr (std::is_same_v<U, int>)
        return value.ToIntValue();
    else if constexpr (std::is_same_v<U, unsigned>)
        return value.ToUnsignedValue();
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
        return static_cast<U>(value.ToInt64());
    else if constexpr (std::is_integral_v<U>)
        return static_cast<U>(value.ToUInt64());
    else if constexpr (std::is_same_v<U, float>)
        return value.ToFloatValue();
    else if constexpr (std::is_floating_point_v<U>)
        return static_cast<U>(value.ToDoubleValue());
    else if constexpr (std::is_same_v<U, std::string>)
        return value.ToStringRef();
    else if constexpr (std::is_same_v<U, std::string_view>)
        return static_cast<std::string_view>(value);
    else
        return value.ToColourValue();
}

// The holder as the class that declares the member: a plain downcast for a class derived
// from the holder, a checked cross-cast (std::bad_cast) for a sibling base.
template <class C>
const C& OwnerOf(const AttributesHolder& holder)
{
    if constexpr (std::is_base_of_v<AttributesHolder, C>)
        return static_cast<const C&>(holder);
    else
        return dynamic_cast<const C&>(holder);
}

template <class C>
C& OwnerOf(AttributesHolder& holder)
{
    if constexpr (std::is_base_of_v<AttributesHolder, C>)
        return static_cast<C&>(holder);
    else
        return dynamic_cast<C&>(holder);
}
} // namespace AttributeTraits
} // namespace JuceKelvoraLib

#pragma once

// The attribute table of a class: for each property name its type, default, getter, setter,
// optional parser and flags. One table per class, built once in a function-local static of
// the class's GetAttributesMap and never modified afterwards; a derived class's table starts
// as a copy of its base's and adds or replaces entries by name.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributeTraits.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
struct member_function_pointer_tag
{
};
struct classic_function_tag
{
};

// A parsing function that takes the text and the owner's name.
template <class F, class = void>
struct use_two_strings : std::false_type
{
};
template <class F>
struct use_two_strings<F, std::void_t<decltype(std::declval<F>()(std::declval<const std::string&>(),
                                                                   std::declval<const std::string&>()))>>
    : std::true_type
{
};

class AttributesMap
{
public:
    using Getter = std::function<AttributeValue(const AttributesHolder&)>;
    using Setter = std::function<void(AttributesHolder&, const AttributeValue&)>;
    using Parser = std::function<AttributeValue(const std::string& text, const std::string& owner)>;

    struct Entry
    {
        EAttributeType mType = e_bool;
        AttributeValue mDefault;
        Getter mGetter;
        Setter mSetter;
        Parser mParser;
        int32_t mFlags = 0;
    };

    using Entries = std::map<std::string, Entry, std::less<>>;

    explicit AttributesMap(std::string name) : mName(std::move(name)) {}
    // A derived class's table: the base's entries under the derived class's name.
    AttributesMap(std::string name, const AttributesMap& base)
        : mName(std::move(name)), mEntries(base.mEntries), mOrder(base.mOrder)
    {
    }

    const std::string& GetName() const { return mName; }
    const Entries& GetEntries() const { return mEntries; }
    // The names in the order they were first added: copies set them in this order, so that
    // an entry that depends on another (a font's style on its face) comes after it.
    const std::vector<std::string>& GetNames() const { return mOrder; }

    // Throws std::out_of_range "attribute " + name + " not found.".
    const Entry& GetEntry(std::string_view name) const;
    // Null when absent.
    const Entry* FindEntry(std::string_view name) const;

    // Copies every copyable attribute whose value differs from the source to the destination;
    // between tables of different classes only names of the same type in both.
    static void CopyAttributes(AttributesHolder& destination, const AttributesHolder& source);

    // Replaces a whole entry (or adds it).
    AttributesMap& SetEntry(std::string_view name, Entry entry);

    template <class C, class M, class D>
    AttributesMap& DefReadWrite(std::string_view name, M C::*member, const D& defaultValue)
    {
        return SetEntry(name, MemberEntry(member, defaultValue, 0));
    }

    template <class C, class M, class D, class F>
    AttributesMap& DefReadWrite(std::string_view name, M C::*member, const D& defaultValue, F parse)
    {
        Entry entry = MemberEntry(member, defaultValue, 0);
        entry.mParser = WrapParser(std::move(parse));
        return SetEntry(name, std::move(entry));
    }

    template <class C, class M, class D>
    AttributesMap& DefNonCopyable(std::string_view name, M C::*member, const D& defaultValue)
    {
        return SetEntry(name, MemberEntry(member, defaultValue, kAttributeNonCopyable));
    }

    // The value for every holder; setting it changes nothing.
    AttributesMap& DefConstant(std::string_view name, const AttributeValue& value);

    // Through a const member function returning R and a member function taking A.
    template <class C, class R, class C2, class A, class D>
    AttributesMap& DefAccessors(std::string_view name, R (C::*getter)() const, void (C2::*setter)(A),
                                const D& defaultValue)
    {
        Entry entry;
        entry.mType = AttributeTypeOf(AttributeValue(defaultValue));
        entry.mDefault = AttributeValue(defaultValue);
        entry.mGetter = WrapGetter(getter, member_function_pointer_tag{});
        entry.mSetter = WrapSetter(setter, member_function_pointer_tag{});
        return SetEntry(name, std::move(entry));
    }

    // The image of a role of a smart component class C: its path, read through the
    // component's image table and set through its image manager.
    template <class C>
    AttributesMap& DefImage(std::string_view role)
    {
        const std::string name(role);
        Entry entry;
        entry.mDefault = AttributeValue(std::string());
        entry.mType = AttributeTypeOf(entry.mDefault);
        entry.mGetter = WrapGetter<C>([name](const C& c) { return c.GetImagePath(name); }, classic_function_tag{});
        entry.mSetter = WrapSetter<C>([name](C& c, const AttributeValue& v) { c.SetImage(name, v.ToStringRef(), true); },
                                      classic_function_tag{});
        entry.mFlags = kAttributeImage;
        return SetEntry(role, std::move(entry));
    }

    template <class C, class R>
    static Getter WrapGetter(R (C::*function)() const, member_function_pointer_tag)
    {
        return [function](const AttributesHolder& holder) -> AttributeValue {
            if constexpr (std::is_reference_v<R>)
                return AttributeTraits::ToValue((AttributeTraits::OwnerOf<C>(holder).*function)());
            else
                return AttributeTraits::ToOwnedValue((AttributeTraits::OwnerOf<C>(holder).*function)());
        };
    }

    // The callable receives the holder's C object.
    template <class C, class F>
    static Getter WrapGetter(F function, classic_function_tag)
    {
        return [function](const AttributesHolder& holder) -> AttributeValue {
            using R = decltype(function(AttributeTraits::OwnerOf<C>(holder)));
            if constexpr (std::is_reference_v<R>)
                return AttributeTraits::ToValue(function(AttributeTraits::OwnerOf<C>(holder)));
            else
                return AttributeTraits::ToOwnedValue(function(AttributeTraits::OwnerOf<C>(holder)));
        };
    }

    template <class C, class A>
    static Setter WrapSetter(void (C::*function)(A), member_function_pointer_tag)
    {
        return [function](AttributesHolder& holder, const AttributeValue& value) {
            using U = AttributeTraits::Bare<A>;
            if constexpr (std::is_same_v<U, std::string>)
                (AttributeTraits::OwnerOf<C>(holder).*function)(value.ToStringRef());
            else
                (AttributeTraits::OwnerOf<C>(holder).*function)(AttributeTraits::FromValue<U>(value));
        };
    }

    // The callable receives the holder's C object and the value.
    template <class C, class F>
    static Setter WrapSetter(F function, classic_function_tag)
    {
        return [function](AttributesHolder& holder, const AttributeValue& value) {
            function(AttributeTraits::OwnerOf<C>(holder), value);
        };
    }

    // A one-string parser ignores the owner's name; a two-string one receives it.
    template <class F>
    static Parser WrapParser(F function)
    {
        return [function](const std::string& text, const std::string& owner) -> AttributeValue {
            if constexpr (use_two_strings<F>::value)
                return AttributeTraits::ToOwnedValue(function(text, owner));
            else
                return AttributeTraits::ToOwnedValue(function(text));
        };
    }

private:
    template <class C, class M, class D>
    static Entry MemberEntry(M C::*member, const D& defaultValue, int32_t flags)
    {
        Entry entry;
        entry.mType = AttributeTraits::TypeOf<M>();
        // Stored as the member's own type: an int 3 for an unsigned member is unsigned 3.
        entry.mDefault = AttributeTraits::ToOwnedValue(AttributeTraits::FromValue<M>(AttributeValue(defaultValue)));
        entry.mGetter = [member](const AttributesHolder& holder) -> AttributeValue {
            return AttributeTraits::ToValue(AttributeTraits::OwnerOf<C>(holder).*member);
        };
        entry.mSetter = [member](AttributesHolder& holder, const AttributeValue& value) {
            M& target = AttributeTraits::OwnerOf<C>(holder).*member;
            if constexpr (std::is_same_v<M, std::string>)
                target = value.ToStringRef();
            else
                target = AttributeTraits::FromValue<M>(value);
        };
        entry.mFlags = flags;
        return entry;
    }

    std::string mName;
    Entries mEntries;
    std::vector<std::string> mOrder;
};
} // namespace JuceKelvoraLib

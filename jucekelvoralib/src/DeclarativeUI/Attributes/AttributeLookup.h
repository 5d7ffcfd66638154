#pragma once

// The attributes of one layout element and of its predefined style, found by name as
// UIBuilderUtils::FindAttribute finds them (the element's own first, then its style's), behind
// a filter of the names the two hold. A component's readers ask for some eighty names, most of
// which the element and its style lack; a name the filter rules out is answered without
// walking both lists of attributes.

#include "basictools/XmlTools.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace JuceKelvoraLib::DeclarativeUI
{
class AttributeLookup
{
public:
    // The element may be null: every lookup then throws, as FindAttribute does.
    AttributeLookup(const XmlTools::Node* node, const XmlTools::Node* style);

    const XmlTools::Attribute* Find(std::string_view name) const
    {
        if (mNode != nullptr && !MayHold(name))
            return nullptr;
        return FindHeld(name);
    }

    const XmlTools::Node* GetNode() const { return mNode; }
    const XmlTools::Node* GetStyle() const { return mStyle; }

private:
    static constexpr size_t kWords = 4;
    // A hash of the name's size and three of its letters: names of one element differ in these.
    static unsigned BitOf(const char* name, size_t size)
    {
        if (size == 0)
            return 0;
        const auto at = [name](size_t i) { return static_cast<unsigned char>(name[i]); };
        const uint32_t hash = ((static_cast<uint32_t>(size) * 31u + at(0)) * 31u + at(size / 2)) * 31u + at(size - 1);
        return (hash ^ (hash >> 7)) % (kWords * 64);
    }
    bool MayHold(std::string_view name) const
    {
        const unsigned bit = BitOf(name.data(), name.size());
        return (mNames[bit / 64] & (uint64_t{1} << (bit % 64))) != 0;
    }
    const XmlTools::Attribute* FindHeld(std::string_view name) const;
    void AddNames(const XmlTools::Node* node);

    const XmlTools::Node* mNode;
    const XmlTools::Node* mStyle;
    // One bit per hash of each name held; a clear bit means no attribute of that name.
    uint64_t mNames[kWords] = {};
};
} // namespace JuceKelvoraLib::DeclarativeUI

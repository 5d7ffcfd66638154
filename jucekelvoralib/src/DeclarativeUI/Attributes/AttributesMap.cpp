#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
EAttributeType AttributeTypeOf(const AttributeValue& value)
{
    switch (value.Index())
    {
        case AttributeValue::kBool: return e_bool;
        case AttributeValue::kSigned: return e_int;
        case AttributeValue::kUnsigned: return e_unsigned;
        case AttributeValue::kDouble: return e_double;
        case AttributeValue::kColour: return e_colour;
        default: return e_string;
    }
}

const AttributesMap::Entry& AttributesMap::GetEntry(std::string_view name) const
{
    if (const Entry* entry = FindEntry(name))
        return *entry;
    throw std::out_of_range("attribute " + std::string(name) + " not found.");
}

const AttributesMap::Entry* AttributesMap::FindEntry(std::string_view name) const
{
    const auto found = mEntries.find(name);
    return found == mEntries.end() ? nullptr : &found->second;
}

AttributesMap& AttributesMap::SetEntry(std::string_view name, Entry entry)
{
    const auto found = mEntries.find(name);
    if (found != mEntries.end())
        found->second = std::move(entry);
    else
    {
        mEntries.emplace(std::string(name), std::move(entry));
        mOrder.emplace_back(name);
    }
    return *this;
}

AttributesMap& AttributesMap::DefConstant(std::string_view name, const AttributeValue& value)
{
    Entry entry;
    entry.mType = AttributeTypeOf(value);
    entry.mDefault = value;
    entry.mGetter = [value](const AttributesHolder&) { return value; };
    entry.mSetter = [](AttributesHolder&, const AttributeValue&) {};
    entry.mFlags = kAttributeConstant | kAttributeNonCopyable;
    return SetEntry(name, std::move(entry));
}

void AttributesMap::CopyAttributes(AttributesHolder& destination, const AttributesHolder& source)
{
    const AttributesMap& destinationTable = destination.GetAttributesMap();
    const AttributesMap& sourceTable = source.GetAttributesMap();
    const bool sameTable = &destinationTable == &sourceTable;
    for (const std::string& name : destinationTable.mOrder)
    {
        const Entry& entry = destinationTable.mEntries.find(name)->second;
        if ((entry.mFlags & kAttributeNonCopyable) != 0)
            continue;
        const Entry* from = &entry;
        if (!sameTable)
        {
            from = sourceTable.FindEntry(name);
            if (from == nullptr || from->mType != entry.mType)
                continue;
        }
        // An empty function throws std::bad_function_call here.
        const AttributeValue value = from->mGetter(source);
        if (entry.mGetter(destination) != value)
            entry.mSetter(destination, value);
    }
}
} // namespace JuceKelvoraLib

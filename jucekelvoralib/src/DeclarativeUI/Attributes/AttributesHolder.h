#pragma once

namespace JuceKelvoraLib
{
class AttributesMap;

// An object whose properties are read and written by name through its class's table.
// Classes with several bases that see the holder return the same table from each.
class AttributesHolder
{
public:
    virtual ~AttributesHolder() = default;
    virtual const AttributesMap& GetAttributesMap() const = 0;
};
} // namespace JuceKelvoraLib

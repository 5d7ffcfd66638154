/*
 * Builds a PotardMapping from the mapping attributes of an XML node and registers the table curves
 * listed in a description. A curve comes either from a registered table, looked up by name, or
 * from a tag handed to GetPotardMapping; one node cannot use both. Precision and flip are read
 * last in both cases. ReadMappingTables has to run before ReadMapping meets a node that names a
 * table, because an unregistered name throws.
 */
#include "basictools/math/mapping/MappingReader.h"

#include "basictools/Exception.h"
#include "basictools/math/mapping/MappingNumbers.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include <vector>

namespace Kelvora::MappingTools
{
namespace
{
// A null node counts as a node without attributes, so ReadMapping returns nothing for it.
const XmlTools::Attribute* AttributeOf(const XmlTools::Node* node, const char* name)
{
    return node != nullptr ? node->first_attribute(name) : nullptr;
}

// The size is passed along, so the copy does not depend on a terminator after the value.
std::string ValueOf(const XmlTools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

float RequiredFloat(const XmlTools::Node* node, const char* name, const std::string& context)
{
    const XmlTools::Attribute* attribute = AttributeOf(node, name);
    XmlTools::RequireAttribute(attribute, __FILE__, __LINE__, name, context);
    const std::string text = ValueOf(attribute);
    size_t position = 0;
    float value = 0.0f;
    // Text after the number is accepted, since the final position is not looked at: "20 Hz" gives
    // 20.
    if (!ReadLeadingFloat(text, position, value))
        THROW_EXCEPTION(context + ": Attribute (" + name + ") is not a number: " + text);
    return value;
}

int32_t IntegerOf(const XmlTools::Attribute* attribute, const std::string& context)
{
    const std::string text = ValueOf(attribute);
    size_t position = 0;
    int32_t value = 0;
    // Reading stops at the first character that cannot belong to an integer, so "2.5" gives 2.
    if (!ReadLeadingInt(text, position, value))
        THROW_EXCEPTION(context + ": Attribute (" + attribute->name() +
                        ") is not an integer: " + text);
    return value;
}

// With precision 2, a fine-tune of 4 gives 2 and 4, while a missing one gives 2 and 2. A fine-tune
// without mapping-precision is not read, and both fields stay -1.
void ReadPrecisionAndFlip(const XmlTools::Node* node, const std::string& context,
                          PotardMapping& mapping)
{
    mapping.precision = -1;
    mapping.precisionFineTune = -1;
    if (const XmlTools::Attribute* precision = AttributeOf(node, "mapping-precision"))
    {
        mapping.precision = IntegerOf(precision, context);
        mapping.precisionFineTune = mapping.precision;
        if (const XmlTools::Attribute* fine = AttributeOf(node, "mapping-precision-finetune"))
        {
            const int32_t fineValue = IntegerOf(fine, context);
            // Here -1 means "same as the precision", which is already in place.
            if (fineValue != -1)
                mapping.precisionFineTune = fineValue;
        }
    }
    const XmlTools::Attribute* flipped = AttributeOf(node, "mapping-flipped");
    mapping.flipped = flipped != nullptr && XmlTools::GetBoolAttribute(flipped, "mapping-flipped");
}

std::vector<float> ReadTableValues(const std::string& name, const std::string& text)
{
    std::vector<float> values;
    size_t position = 0;
    for (;;)
    {
        // The letter f is a separator so that float literals can be listed: in "0.5f, 2" the first
        // read stops at the f, and the skip then lands on the 2.
        position = text.find_first_not_of(", \tf", position);
        if (position == std::string::npos)
            break;
        float value = 0.0f;
        // A failed read leaves the position alone, so the message quotes the text from the bad
        // value onwards.
        if (!ReadLeadingFloat(text, position, value))
            THROW_EXCEPTION("mapping-table '" + name +
                            "': Can't convert value to float: " + text.substr(position));
        values.push_back(value);
    }
    return values;
}
} // namespace

std::optional<PotardMapping> ReadMapping(const XmlTools::Node* node, const std::string& context)
{
    const XmlTools::Attribute* tag = AttributeOf(node, "mapping");
    const XmlTools::Attribute* min = AttributeOf(node, "mapping-min");
    const XmlTools::Attribute* max = AttributeOf(node, "mapping-max");
    const XmlTools::Attribute* table = AttributeOf(node, "mapping-table");
    // Precision or flip alone do not make a mapping.
    if (tag == nullptr && min == nullptr && max == nullptr && table == nullptr)
        return std::nullopt;

    PotardMapping mapping;
    if (table != nullptr)
    {
        if (tag != nullptr || min != nullptr || max != nullptr)
            THROW_EXCEPTION(
                "mapping-table is not compatible with mapping, mapping-min, and mapping-max.");
        const std::string name = ValueOf(table);
        const TablePotardMapping* curve = FindMappingTable(name);
        if (curve == nullptr)
            THROW_EXCEPTION("mapping-table '" + name + "' not found.");
        mapping.curve = curve;
        // The range is taken from the ends of the table: 20, 100, 1000 gives 20 and 1000.
        mapping.min = curve->First();
        mapping.max = curve->Last();
    }
    else
    {
        // A node with only a range is linear. The zeros are replaced below when the curve needs a
        // range; an absolute curve yields plain values itself, so its range attributes are not
        // read.
        GetPotardMapping(mapping, tag != nullptr ? ValueOf(tag) : "linear", -1, 0.0f, 0.0f);
        if (!mapping.curve->IsAbsolute())
        {
            mapping.min = RequiredFloat(node, "mapping-min", context);
            mapping.max = RequiredFloat(node, "mapping-max", context);
        }
    }
    // This must follow GetPotardMapping, which resets both precisions and the flip.
    ReadPrecisionAndFlip(node, context, mapping);
    return mapping;
}

void ReadMappingTables(const XmlTools::Node* descriptionNode)
{
    const XmlTools::NamedChildIterator end;
    for (XmlTools::NamedChildIterator it(descriptionNode, "mapping-table"); it != end; ++it)
    {
        const XmlTools::Attribute* name = it->first_attribute("name");
        XmlTools::RequireAttribute(name, __FILE__, __LINE__, "name", "mapping-table");
        const std::string tableName = ValueOf(name);
        const XmlTools::Attribute* values = it->first_attribute("values");
        XmlTools::RequireAttribute(values, __FILE__, __LINE__, "values",
                                   "mapping-table '" + tableName + "'");
        // A taken name or a refused list throws out of the loop; tables registered before it stay.
        RegisterMappingTable(tableName, ReadTableValues(tableName, ValueOf(values)));
    }
}
} // namespace Kelvora::MappingTools

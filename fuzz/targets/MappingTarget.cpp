// The mapping readers of the descriptions: "mapping-table" children of a root, then the
// mapping attributes of every other element, each mapping used over its whole range.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "basictools/XmlTools.h"
#include "basictools/math/mapping/MappingReader.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>

namespace VexoFuzz
{
namespace
{
// The table store keeps every name for the process: a few names keep it small over a run,
// while the tables' values still go through the reader.
const char* const kTableNames[] = {"table-a", "table-b", "table-c", "table-d"};
} // namespace

int Mapping(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    std::string text(reinterpret_cast<const char*>(data), size);
    auto document = std::make_unique<XmlTools::Document>();
    try
    {
        document->parse<rapidxml::parse_default>(&text[0]);
    }
    catch (const std::exception&)
    {
        return 0;
    }
    XmlTools::Node* root = document->first_node();
    if (root == nullptr)
        return 0;
    size_t index = 0;
    for (XmlTools::Node* table = root->first_node("mapping-table"); table != nullptr;
         table = table->next_sibling("mapping-table"))
        if (XmlTools::Attribute* name = table->first_attribute("name"))
            name->value(kTableNames[index++ % 4]);
    try
    {
        Kelvora::MappingTools::ReadMappingTables(root);
    }
    catch (const std::exception&)
    {
    }
    for (const XmlTools::Node* node = root->first_node(); node != nullptr; node = node->next_sibling())
    {
        if (node->type() != rapidxml::node_element)
            continue;
        try
        {
            const auto mapping = Kelvora::MappingTools::ReadMapping(node, "fuzz");
            if (!mapping)
                continue;
            for (float position = 0.0f; position <= 1.0f; position += 0.125f)
            {
                const float plain = mapping->ToPlain(position);
                if (std::isfinite(plain))
                    (void)mapping->ToNormalized(plain);
            }
        }
        catch (const std::exception&)
        {
        }
    }
    return 0;
}
} // namespace VexoFuzz

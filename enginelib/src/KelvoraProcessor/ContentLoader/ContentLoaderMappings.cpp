/*
 * Forwards the loader's mapping calls to MappingTools unchanged; ReadMapping returns an optional,
 * so its callers must handle an empty result.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include "basictools/math/mapping/MappingReader.h"

namespace WrapperLib
{
void ContentLoader::ReadMappingTables(const XmlTools::Node* root)
{
    Kelvora::MappingTools::ReadMappingTables(root);
}

std::optional<Kelvora::MappingTools::PotardMapping> ContentLoader::ReadMapping(
    const XmlTools::Node* node, const std::string& ownerName)
{
    return Kelvora::MappingTools::ReadMapping(node, ownerName);
}
} // namespace WrapperLib

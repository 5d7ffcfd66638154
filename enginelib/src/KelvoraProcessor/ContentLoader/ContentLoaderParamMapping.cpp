/*
 * Reads how a parameter's value is scaled, then the values it starts at and resets to.
 * ReadValueMapping must run before ReadDefaultAndReset, because a default given in mapped units is
 * turned into a normalised one through the mapping just stored in the descriptor. Contradictory or
 * missing attributes throw with the parameter's name.
 */
#include "basictools/Exception.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamTagSteps.h"

#include <algorithm>

namespace WrapperLib
{
namespace Text = ParamAttributeText;
using ParamTagSteps::SParamTagContext;

namespace
{
// The normalised position of a value in the units of the mapping.
float NormalizedFromMapped(const Kelvora::MappingTools::PotardMapping& mapping, float value)
{
    float x = value;
    // An absolute curve takes the value in its own units, so only other curves get it rescaled
    // first.
    if (!mapping.curve->IsAbsolute())
    {
        // min may be the larger end, and std::clamp needs ordered bounds. The division below keeps
        // the direction: for a mapping from 10 to 0, the value 7.5 gives (7.5 - 10) / (0 - 10) =
        // 0.25.
        const float low = std::min(mapping.min, mapping.max);
        const float high = std::max(mapping.min, mapping.max);
        const float clamped = std::clamp(value, low, high);
        x = mapping.max == mapping.min ? 0.0f : (clamped - mapping.min) / (mapping.max - mapping.min);
    }
    float y = mapping.curve->InverseMap(x);
    // The flip applies to the curve's result, not to its input, so 0.25 becomes 0.75.
    if (mapping.flipped)
        y = 1.0f - y;
    return std::clamp(y, 0.0f, 1.0f);
}

float NumberOf(const XmlTools::Attribute* attribute)
{
    return Text::LeadingNumber(Text::Text(attribute));
}
} // namespace

void ParamTagSteps::ReadValueMapping(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    const XmlTools::Node* element = context.mElement;
    if (const auto mapping = ContentLoader::ReadMapping(element, context.mName))
    {
        descriptor.mMapping = *mapping;
        if (element->first_node("mapping") != nullptr)
            THROW_EXCEPTION(context.mName +
                            ": can't have <mapping> child node if the param already has mapping "
                            "attributes");
        return;
    }
    for (const XmlTools::Node* child = element->first_node("mapping"); child != nullptr;
         child = child->next_sibling("mapping"))
    {
        const Version version = Text::ReadVersion(Text::RequiredText(child, "version", context.mName),
                                                  context.mResult.mStringConstants);
        const auto mapping = ContentLoader::ReadMapping(child, context.mName);
        if (!mapping)
            THROW_EXCEPTION(context.mName + ": missing mapping info in <mapping> child node.");
        // Equal versions are accepted; only a step back, such as 1.1.0 after 1.2.0, throws.
        if (!descriptor.mVersionedItemLists.empty() &&
            version < descriptor.mVersionedItemLists.back().mVersion)
            THROW_EXCEPTION("Versionned mappings must be ordered by version number");
        VersionedItemList record;
        record.mVersion = version;
        record.mMapping = *mapping;
        descriptor.mVersionedItemLists.push_back(record);
        // Overwritten on each pass, so the last child's mapping stays as the current one, and
        // ReadDefaultAndReset converts with it.
        descriptor.mMapping = *mapping;
    }
}

void ParamTagSteps::ReadDefaultAndReset(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    const XmlTools::Attribute* normalized = Text::Find(context.mElement, "defaultvalnorm");
    const XmlTools::Attribute* mapped = Text::Find(context.mElement, "defaultvalmapped");
    if (normalized != nullptr && mapped != nullptr)
        THROW_EXCEPTION("Param " + context.mName +
                        ": can't have both defaultvalnorm and defaultvalmapped.");
    if (normalized != nullptr || mapped != nullptr)
    {
        const float value = normalized != nullptr
                                ? NumberOf(normalized)
                                : NormalizedFromMapped(descriptor.mMapping, NumberOf(mapped));
        descriptor.mDefaultValue = ParamValue(value);
        // The default also serves as the reset value until resetvalnorm says otherwise.
        descriptor.mResetValueNorm = value;
    }
    if (const XmlTools::Attribute* resetable = Text::Find(context.mElement, "resetable"))
        descriptor.mResetable = ReadBool(context, resetable);
    // Read last so that an explicit reset value replaces the one copied from the default.
    if (const XmlTools::Attribute* reset = Text::Find(context.mElement, "resetvalnorm"))
        descriptor.mResetValueNorm = NumberOf(reset);
}
} // namespace WrapperLib

/*
 * Reads the attributes that tie parameters together for modulation: which one can be mapped, which
 * one holds a mapping, and which ones carry its amounts, limits or macro name. ReadMappingRoles
 * runs the helpers in a fixed order, because later ones test role flags set by earlier ones. Each
 * helper returns at once when its attribute is absent, leaving the descriptor as it was. Once the
 * attribute is there, even with a false value, the names that go with it are required.
 */
#include "basictools/Exception.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamTagSteps.h"

#include <cstdint>
#include <utility>

namespace WrapperLib
{
namespace Text = ParamAttributeText;
using ParamTagSteps::SParamTagContext;

namespace
{
std::string RequiredIdxText(const SParamTagContext& context, const char* name)
{
    // Partner names may hold block tokens, filled from this parameter's own name with no offset:
    // for "Macro3_Amt", the text "Slot_IDX_Macro_Amt" becomes "Slot_3_Amt".
    return Text::ReplaceBlockIndexes(Text::RequiredText(context.mElement, name, ""), context.mName, 0);
}

void ReadMappable(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    const XmlTools::Attribute* mappable = Text::Find(context.mElement, "mappable");
    if (mappable == nullptr)
        return;
    descriptor.mMappable = ParamTagSteps::ReadBool(context, mappable);
    descriptor.mMappingParamName = RequiredIdxText(context, "mapping_param");
    if (const XmlTools::Attribute* count = Text::Find(context.mElement, "nb_mapping"))
        descriptor.mNbMapping = Text::EvaluateInteger(
            Text::Text(count), context.mResult.mNumericConstants, "nb_mapping", context.mName);
    // Unlike nb_mapping, the slot is a plain number and not an expression; std::stoi throws its
    // own exception when the text has no leading number.
    if (const XmlTools::Attribute* slot = Text::Find(context.mElement, "mapped_slot"))
        descriptor.mMappedSlot =
            std::stoi(Text::ReplaceBlockIndexes(Text::Text(slot), context.mName, 0));
    const XmlTools::Attribute* assignable = Text::Find(context.mElement, "map_assignable");
    // A missing map_assignable counts as true, but only for elements that have the mappable
    // attribute.
    descriptor.mMapAssignable = assignable == nullptr || ParamTagSteps::ReadBool(context, assignable);
}

void ReadMappingParam(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    const XmlTools::Attribute* isMapping = Text::Find(context.mElement, "is_mapping_param");
    if (isMapping == nullptr)
        return;
    descriptor.mIsMappingParam = ParamTagSteps::ReadBool(context, isMapping);
    if (descriptor.mIsMappingParam)
    {
        // A mapping assignment has to survive saving, so both flags are added to those already
        // set.
        descriptor.mFlags |= kSavedInState | kSavedInPreset;
        // No mapping assigned: the 32-bit value -1.
        const int32_t none = -1;
        // Stored as raw bytes, not as a float. ReadDefaultAndReset runs later and replaces it if
        // the element gives a default of its own.
        descriptor.mDefaultValue = ParamValue(&none, sizeof(none));
    }
    descriptor.mMappableParamName = RequiredIdxText(context, "mappable_param");
}

void ReadMappingRoleAttribute(ParamDescriptor& descriptor, const SParamTagContext& context,
                              const char* attributeName, bool& roleFlag)
{
    const XmlTools::Attribute* role = Text::Find(context.mElement, attributeName);
    if (role == nullptr)
        return;
    roleFlag = ParamTagSteps::ReadBool(context, role);
    // Relies on ReadMappingParam having set mIsMappingParam already.
    if (roleFlag && descriptor.mIsMappingParam)
        THROW_EXCEPTION("Param " + context.mName + " can't have is_mapping_param and " +
                        attributeName + " at the same time.");
    descriptor.mMappableParamName = RequiredIdxText(context, "mappable_param");
    // Tokens are replaced before the expression is evaluated. For "Slot4_Amt", "IDX_Slot - 1" is
    // evaluated as "4 - 1". The blank matters: "IDX_Slot-1" would look for a block called
    // "Slot-1".
    descriptor.mMappingIndex = Text::EvaluateInteger(RequiredIdxText(context, "mapping_index"),
                                                     context.mResult.mNumericConstants,
                                                     "mapping_index", context.mName);
}

void ReadMacroName(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    const XmlTools::Attribute* macroName = Text::Find(context.mElement, "is_macro_name_param");
    if (macroName == nullptr)
        return;
    descriptor.mIsMacroNameParam = ParamTagSteps::ReadBool(context, macroName);
    // Tests flags that the earlier helpers set, which is why this one runs last.
    if (descriptor.mIsMacroNameParam &&
        (descriptor.mIsMappingAmountParam || descriptor.mIsMappingParam))
        THROW_EXCEPTION("Param " + context.mName +
                        " can't have is_macro_name_param and is_mapping_param or "
                        "is_mapping_amount_param at the same time.");
    if (descriptor.mDefaultValue.IsFloat())
        THROW_EXCEPTION("Parameter with is_macro_name_param must be a data parameter. "
                        "(requires attribute datasize)");
}
} // namespace

void ParamTagSteps::ReadMappingRoles(ParamDescriptor& descriptor, const SParamTagContext& context)
{
    ReadMappable(descriptor, context);
    ReadMappingParam(descriptor, context);
    // Member pointers let one helper serve every role here. An element with several roles reads
    // the same mappable_param and mapping_index each time, so the order of the rows does not
    // change the result.
    static const std::pair<const char*, bool ParamDescriptor::*> kRoles[] = {
        {"is_mapping_amount_param", &ParamDescriptor::mIsMappingAmountParam},
        {"is_mapping_amount_env_param", &ParamDescriptor::mIsMappingAmountEnvParam},
        {"is_mapping_basevalue_param", &ParamDescriptor::mIsMappingBaseValueParam},
        {"is_mapping_totalvalue_param", &ParamDescriptor::mIsMappingTotalValueParam},
        {"is_mapping_minvalue_param", &ParamDescriptor::mIsMappingMinValueParam},
        {"is_mapping_maxvalue_param", &ParamDescriptor::mIsMappingMaxValueParam},
    };
    for (const auto& [attributeName, flag] : kRoles)
        ReadMappingRoleAttribute(descriptor, context, attributeName, descriptor.*flag);
    ReadMacroName(descriptor, context);
}
} // namespace WrapperLib

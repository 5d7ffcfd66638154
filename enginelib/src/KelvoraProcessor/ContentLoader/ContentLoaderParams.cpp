/*
 * Builds one parameter descriptor from its XML element. ReadParamTag settles the full name first,
 * since error messages and block indexes depend on it, then finds the processor and the name the
 * parameter has there. The remaining attributes are read by the ParamTagSteps functions, which
 * share one context and write into the same descriptor. Their order counts: roles come before the
 * mapping, the mapping before the default, and the flags last. Errors in the description are
 * thrown, so a descriptor is complete only when the call returns normally.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include "basictools/Exception.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamTagSteps.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "basictools/Log.h"

namespace WrapperLib
{
namespace Text = ParamAttributeText;
using ParamTagSteps::SParamTagContext;

namespace
{
const std::string kSameAsVstName = "SAME_AS_VST_NAME";
const std::string kDontTransmitToEngine = "DONT_TRANSMIT_TO_ENGINE";

std::string Joined(const std::string& prefix, const std::string& separator,
                   const std::string& text)
{
    // An empty text leaves no dangling separator: "Osc1" with "_" and "Pitch" gives "Osc1_Pitch",
    // while "Osc1" with "" stays "Osc1".
    return text.empty() ? prefix : prefix + separator + text;
}

void ReadProcessor(ParamDescriptor& descriptor, const XmlTools::Node* element,
                   const std::string& defaultInstanceName)
{
    const XmlTools::Attribute* instance = Text::Find(element, "processor_instance");
    // The attribute is required only when the caller gives no default instance; otherwise it
    // overrides that default.
    if (defaultInstanceName.empty())
        XmlTools::RequireAttribute(instance, __FILE__, __LINE__, "processor_instance", "");
    const std::string instanceName = instance != nullptr ? Text::Text(instance) : defaultInstanceName;
    const ProcessorDescriptor& processor =
        ProcessorDescriptors::Instance()->FindByInstanceName(instanceName);
    // An unknown instance is recognised by the empty name in the descriptor that the lookup hands
    // back.
    if (processor.mProcessorInstanceName.empty())
        THROW_EXCEPTION("Processor name not defined " + instanceName);
    descriptor.mProcessorId = processor.mProcessorId;
}

void ReadProcessorBinding(ParamDescriptor& descriptor, const SParamTagContext& context,
                          const std::string& namePrefix, const std::string& processorPrefix,
                          const std::string& separator, bool noPrefix)
{
    if (const XmlTools::Attribute* transmitted = Text::Find(context.mElement, "transmittedtoprocessor"))
    {
        // Returning here leaves the processor parameter name as the fresh descriptor had it, and
        // processor_paramname is not looked at.
        if (!ParamTagSteps::ReadBool(context, transmitted))
        {
            descriptor.mTransmittedToProcessor = false;
            return;
        }
    }
    const XmlTools::Attribute* paramName = Text::Find(context.mElement, "processor_paramname");
    const std::string name = paramName != nullptr ? Text::Text(paramName) : kSameAsVstName;
    // context.mName already carries namePrefix, so no prefix is added here, not even
    // processorPrefix.
    if (name == kSameAsVstName)
        descriptor.mProcessorParamName = context.mName;
    else if (name == kDontTransmitToEngine)
    {
        LogWarning("description", "DONT_TRANSMIT_TO_ENGINE doesn't exist anymore - set "
                                  "transmittedtoprocessor to 0 for param " + context.mName);
        descriptor.mTransmittedToProcessor = false;
        // Kept as a plain marker: the parameter is not transmitted, so no prefix is applied.
        descriptor.mProcessorParamName = name;
    }
    else if (!processorPrefix.empty())
        descriptor.mProcessorParamName = Joined(processorPrefix, separator, name);
    else if (noPrefix || namePrefix.empty())
        descriptor.mProcessorParamName = name;
    else
        descriptor.mProcessorParamName = Joined(namePrefix, separator, name);
}
} // namespace

bool ParamTagSteps::ReadBool(const SParamTagContext& context, const XmlTools::Attribute* attribute)
{
    return XmlTools::GetBoolAttribute(attribute, context.mName);
}

void ContentLoader::ReadParamTag(ParamDescriptor& descriptor, const XmlTools::Node* element,
                                 Result& result, bool vst, const std::string& namePrefix,
                                 const std::string& displayPrefix,
                                 const std::string& processorPrefix, bool underscore,
                                 bool noPrefix, const std::string& defaultProcessorInstanceName)
{
    // Clears whatever a reused descriptor held, so that absent attributes mean the defaults and
    // not values from an earlier element.
    descriptor = ParamDescriptor();
    const std::string separator = underscore ? "_" : "";

    const std::string rawName = Text::RequiredText(element, "name", "");
    descriptor.mName = namePrefix.empty() ? rawName : Joined(namePrefix, separator, rawName);
    // Built only now because the later steps use the full name in messages and to look up block
    // numbers.
    const SParamTagContext context{element, descriptor.mName, result, vst};

    const XmlTools::Attribute* displayName = Text::Find(element, "display_name");
    // The fallback is the name without namePrefix, so a display prefix does not end up next to the
    // name prefix.
    const std::string displayText =
        displayName != nullptr ? Text::ReplaceBlockIndexes(Text::Text(displayName), descriptor.mName, 0)
                               : rawName;
    // The display prefix is joined by a blank whatever the underscore setting is.
    descriptor.mDisplayName =
        displayPrefix.empty() ? displayText : Joined(displayPrefix, " ", displayText);

    if (const XmlTools::Attribute* description = Text::Find(element, "text_desc"))
        descriptor.mTextDesc = Text::Text(description);

    ReadProcessor(descriptor, element, defaultProcessorInstanceName);
    ReadProcessorBinding(descriptor, context, namePrefix, processorPrefix, separator, noPrefix);

    // Items are read only when ReadDataValue returns true.
    if (ParamTagSteps::ReadDataValue(descriptor, context))
        ParamTagSteps::ReadDiscreteItems(descriptor, context, *this);

    if (const XmlTools::Attribute* singleId = Text::Find(element, "singleid"))
        descriptor.mSingleId =
            std::stoi(Text::ReplaceBlockIndexes(Text::Text(singleId), descriptor.mName, -1));

    const XmlTools::Attribute* midiAssignable = Text::Find(element, "midiassignable");
    if (!vst)
    {
        // The mere presence of the attribute is an error for an internal parameter, even with a
        // false value.
        if (midiAssignable != nullptr)
            THROW_EXCEPTION("An internal parameter cannot be midiassignable : " + descriptor.mName);
        descriptor.mFlags &= ~kMidiAssignable;
    }
    else if (midiAssignable != nullptr)
    {
        if (ParamTagSteps::ReadBool(context, midiAssignable))
            descriptor.mFlags |= kMidiAssignable;
        else
            descriptor.mFlags &= ~kMidiAssignable;
    }

    if (const XmlTools::Attribute* midiPrefix = Text::Find(element, "midiprefixname"))
        descriptor.mMidiPrefixName = Text::Text(midiPrefix);

    ParamTagSteps::ReadMappingRoles(descriptor, context);

    if (const XmlTools::Attribute* unitId = Text::Find(element, "vstunitid"))
        descriptor.mVstUnitId = Text::LeadingInteger(Text::Text(unitId));

    ParamTagSteps::ReadValueMapping(descriptor, context);
    ParamTagSteps::ReadDefaultAndReset(descriptor, context);
    ParamTagSteps::ReadParamFlags(descriptor, context, GetHostInfo());
}
} // namespace WrapperLib

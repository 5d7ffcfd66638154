#pragma once

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/IHostInfo.h"

#include <string>

namespace WrapperLib::ParamTagSteps
{
// What every step of reading one "param" element sees.
struct SParamTagContext
{
    const XmlTools::Node* mElement;
    // The generated name, which every message shows.
    const std::string& mName;
    ContentLoader::Result& mResult;
    bool mVst;
};

// A boolean attribute, "0" or "1", with the generated name in the reader's error.
bool ReadBool(const SParamTagContext& context, const XmlTools::Attribute* attribute);

// "datainittype", "datasize", "datainitval" and "variablesize"; true when the parameter
// takes its values from "item" or "item_list" children instead.
bool ReadDataValue(ParamDescriptor& descriptor, const SParamTagContext& context);
// The items of a discrete parameter, versioned or not, and its "default_item".
void ReadDiscreteItems(ParamDescriptor& descriptor, const SParamTagContext& context,
                       ContentLoader& loader);
// "mappable", "is_mapping_param", the mapping-role attributes and "is_macro_name_param".
void ReadMappingRoles(ParamDescriptor& descriptor, const SParamTagContext& context);
// The mapping attributes, or the versioned "mapping" children.
void ReadValueMapping(ParamDescriptor& descriptor, const SParamTagContext& context);
// "defaultvalnorm", "defaultvalmapped", "resetable" and "resetvalnorm".
void ReadDefaultAndReset(ParamDescriptor& descriptor, const SParamTagContext& context);
// The host flags, unit, storage, history and optimisation flags, stream, the special data
// parameters and "rpnscalefactor".
void ReadParamFlags(ParamDescriptor& descriptor, const SParamTagContext& context,
                    const IHostInfo& hostInfo);
} // namespace WrapperLib::ParamTagSteps

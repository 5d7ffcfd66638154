#pragma once

// The two parameters an XY widget binds, X first and Y second, as its element names them.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"

#include "basictools/Exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// The ids the element names: its list, else its single parameter.
inline std::vector<uint32_t> BoundIdsOf(const SParameterAttribute& params)
{
    if (!params.mParamIds.empty())
        return params.mParamIds;
    if (params.mParamId != 0xFFFFFFFFu)
        return {params.mParamId};
    return {};
}

// Both ids are read unconditionally later: fewer than two fails here, with the element and
// the widget's name.
inline std::vector<uint32_t> RequireTwoParamIds(const SParameterAttribute& params, const std::string& element,
                                                const std::string& name, const char* unit)
{
    std::vector<uint32_t> ids = BoundIdsOf(params);
    if (ids.size() < 2)
        throw CException(element + " " + name + ": 2 parameters expected, got " + std::to_string(ids.size()), unit,
                         __LINE__);
    return ids;
}
} // namespace JuceKelvoraLib

/*
 * Keeps a parameter whose value is fixed at construction: both constructors store and publish the
 * default, and SetValue ignores whatever it is given.
 */
#include "wrapperlib/src/Params/InternalParam.h"

namespace WrapperLib
{
InternalParam::InternalParam(uint32_t id, const std::string& displayName, bool hasItems,
                             const std::vector<std::string>& items, const std::string& unit,
                             const ParamValue& defaultValue)
    : BaseParameter(id, displayName, hasItems, items, unit,
                    defaultValue.IsFloat() ? defaultValue.GetFloat() : 0.0f)
{
    // The base received only a float, 0.0 for a default of another type, so the full value is
    // stored before publishing.
    mValue = defaultValue;
    PublishValue(mValue);
}

InternalParam::InternalParam(uint32_t id, bool hasItems, const SParamTexts& texts, const ParamValue& defaultValue)
    : BaseParameter(id, hasItems, texts, defaultValue.IsFloat() ? defaultValue.GetFloat() : 0.0f)
{
    mValue = defaultValue;
    PublishValue(mValue);
}

void InternalParam::SetValue(const ParamValue& /*value*/, int32_t /*source*/)
{
}
} // namespace WrapperLib

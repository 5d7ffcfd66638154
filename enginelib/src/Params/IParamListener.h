#pragma once

#include "enginelib/src/Params/ParamValue.h"

#include <cstdint>

namespace WrapperLib
{
// Anything that reacts to parameter changes. Notifications arrive on the message thread,
// synchronously inside the change; source is the number the changer gave.
class IParamListener
{
public:
    virtual ~IParamListener() = default;
    virtual void ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                          int32_t source) = 0;
};
} // namespace WrapperLib

#pragma once

#include "enginelib/src/Params/BaseParameter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
// A parameter the host never sees. Its value record is its value: there is no SDK parameter
// behind it, so the step that copies a stored value into one does nothing.
class InternalParam : public BaseParameter
{
public:
    // The current value starts as a copy of the default, float or data; the float default
    // of the base is 0 for a data default.
    InternalParam(uint32_t id, const std::string& displayName, bool hasItems,
                  const std::vector<std::string>& items, const std::string& unit,
                  const ParamValue& defaultValue);
    // The same, referring to the texts that last instead of copying them.
    InternalParam(uint32_t id, bool hasItems, const SParamTexts& texts, const ParamValue& defaultValue);

    const ParamValue& GetValue() override { return mValue; }
    void SetValue(const ParamValue& value, int32_t source) override;

    // An instance makes about a thousand at its start: they come from a pool of blocks of
    // their size (a derived class of another size from the heap).
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;
};
} // namespace WrapperLib

#pragma once

#include <cstdint>

namespace WrapperLib
{
// The reserved internal parameters of slot 0 the mapping manager uses, by their index in the
// controller's two tables: the one that answers null when a parameter is absent...
namespace MappingOptionalParam
{
constexpr int32_t kControllerTabSelect1 = 3;
constexpr int32_t kMapAssignModeOn = 13;
constexpr int32_t kMapControllerTab = 14;
constexpr int32_t kMacroEdited = 15;
constexpr int32_t kMacroMinMaxMode = 16;
constexpr int32_t kCurrentMapAssignTargetParamId = 17;
constexpr int32_t kMacroAssignedParamIdChanged = 18;
} // namespace MappingOptionalParam
// ...and the one that throws.
namespace MappingRequiredParam
{
constexpr int32_t kMidiAssign = 2;
constexpr int32_t kSelectedForMidiCCAssignment = 3;
constexpr int32_t kMidiController = 7;
constexpr int32_t kMidiControllerName = 8;
} // namespace MappingRequiredParam
} // namespace WrapperLib

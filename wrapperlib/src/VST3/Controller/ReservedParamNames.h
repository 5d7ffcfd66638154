#pragma once

// The names of the three reserved-id tables every instrument's description must provide,
// by table entry; the tables are filled by looking these names up in each slot.

#include "wrapperlib/src/VST3/Controller/ParametersModifierData.h"

namespace WrapperLib
{
namespace ReservedParamNames
{
// Entry 6 has no parameter of its own (null).
extern const char* const kMandatory[ParametersModifierData::kMandatoryCount];
// The reserved host parameters: MPE, program change, browsing and octave keys.
extern const char* const kHost[ParametersModifierData::kMidiAndBrowseCount];
// The reserved internal parameters the controller itself owns.
extern const char* const kInternal[ParametersModifierData::kControllerInternalCount];
} // namespace ReservedParamNames
} // namespace WrapperLib

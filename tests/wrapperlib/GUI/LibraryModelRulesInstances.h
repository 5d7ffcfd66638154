// What the steps of two instances living side by side do to the model: the library and the
// MIDI configurations' file are shared, what is loaded stays each instance's own.
#pragma once

#include "LibraryModelState.h"
#include "LibraryModelSteps.h"

namespace LibraryModel
{
// The step a "Beside" kind does in the second instance, as the first would do it.
SStep BesideBaseStep(const SStep& step);
bool IsBesideStep(EStepKind kind);
// Whether the first instance's step may run while a second lives beside it (no restart, no
// change behind the instances' backs).
bool RunsBesideAnInstance(EStepKind kind);
bool AppliesInstancesStep(const SState& model, const SStep& step);
void ApplyInstancesStep(SState& model, const SStep& step);
} // namespace LibraryModel

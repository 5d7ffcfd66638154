// One run of the stateful library test: a fresh library, then each step that applies done in
// the product and in the model, and the invariants checked after it.
#pragma once

#include "LibraryModelProduct.h"
#include "LibraryModelShrink.h"
#include "LibraryModelState.h"
#include "LibraryModelSteps.h"

#include <optional>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
// The library a first start installs: the shipped presets, the featured ones first.
SState ShippedLibrary();

// The first broken invariant of the sequence; none when every step kept them all.
std::optional<SBroken> RunSequence(LibraryModelProduct& product, const std::vector<SStep>& steps);
} // namespace LibraryModel
#endif

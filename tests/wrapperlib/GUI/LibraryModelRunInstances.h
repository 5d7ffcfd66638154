// The check of two instances side by side: each one's result list and playlists follow what
// the other changed in the library, by the library's own notice between instances.
#pragma once

#include "LibraryModelProduct.h"
#include "LibraryModelShrink.h"
#include "LibraryModelState.h"

#include <optional>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
// Both instances' lists and playlists awaited, with a deadline of seconds, until they show the
// model; the first broken.
std::optional<SBroken> AwaitBothInstancesFollow(LibraryModelProduct& product, const SState& model, size_t step);
} // namespace LibraryModel
#endif

// The MIDI assignments' part of the invariant I6: what the MIDI list and toolbar show, each
// configuration of the instance's list and of the file it is kept in.
#pragma once

#include "LibraryModelObserve.h"
#include "LibraryModelShrink.h"
#include "LibraryModelState.h"

#include <optional>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
std::optional<SBroken> CheckMidiAssignments(const SState& model, const SFound& found);
// "20→Volume, 21→Attack(relative)".
std::string Describe(const SMidiAssignments& assignments);
} // namespace LibraryModel
#endif

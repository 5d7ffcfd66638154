// The invariants the stateful library test holds the product to after every step and
// restart, each compared between the model and what the product holds: the first broken one,
// with what was expected and what was found.
#pragma once

#include "LibraryModelObserve.h"
#include "LibraryModelShrink.h"
#include "LibraryModelState.h"

#include <optional>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
// "[a, b]": names as a broken invariant shows them.
template <typename Names>
std::string Joined(const Names& names)
{
    std::string text = "[";
    for (const std::string& name : names)
        text += (text.size() > 1 ? ", " : "") + name;
    return text + "]";
}
// I1 files = rows, I2 the list, I3 playlists, I4 current entry, I5 projects, I6 MIDI; the
// product's refusals are steps of their own (I7), and a restart is a
// step, so I8 is each of them after it. I9, a failure told and nothing lost, is the run's: it
// holds these against the model before a step that ran with a fault (LibraryModelRun.cpp).
// Each preset's type and tags in its file and row, and the filters the browser shows chosen.
std::optional<SBroken> CheckInfoAndFilters(const SState& model, const SFound& found);
// The project files exported outside the library: those the model wrote, no other.
std::optional<SBroken> CheckProjectFiles(const SState& model, const SFound& found);
// The playlists each stored project holds (ObserveStoredProjects), against the model's.
std::optional<SBroken> CheckStoredProjects(const SState& model, const SFound& found);
std::optional<SBroken> CheckInvariants(const SState& model, const SFound& found, const std::string& presetsRoot);
} // namespace LibraryModel
#endif

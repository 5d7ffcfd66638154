// The result list's drags onto the playlist view and the filter panels' command-clicks in the
// model: the presets a drag carries, where they go, what the step's clicks leave before the
// drop writes, and the value a command-click adds to its panel's choice.
#pragma once

#include "LibraryModelState.h"
#include "LibraryModelSteps.h"

#include <optional>
#include <vector>

namespace LibraryModel
{
// The rows a drag step clicks, in the order it clicks them: the first (it loads), then, for
// two, the one command-clicked into the selection; empty when the step names none.
std::vector<const SPreset*> ClickedForDrag(const SState& model, const SStep& step);
// The playlist the drop lands on (the first, made by the drop, when there is none).
size_t DropPlaylistOf(const SState& model, const SStep& step);
// The value a command-click adds: one its panel offers that is not chosen yet.
std::string FurtherFilterValueOf(const SState& model, const SStep& step);

bool AppliesGestureStep(const SState& model, const SStep& step);
void ApplyGestureStep(SState& model, const SStep& step);
// The model once the drag's clicks loaded its first row and, where there was no playlist, the
// drop made one; none for other steps.
std::optional<SState> GestureBeforeTheWrite(const SState& model, const SStep& step);
} // namespace LibraryModel

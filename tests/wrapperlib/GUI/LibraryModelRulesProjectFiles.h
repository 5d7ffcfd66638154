// The projects' export to a file and import from one in the model: the file a step writes or
// reads and the playlists it holds.
#pragma once

#include "LibraryModelState.h"
#include "LibraryModelSteps.h"

#include <optional>
#include <string>

namespace LibraryModel
{
// The exported project an import takes ("" when none was exported).
std::string ExportedProjectOf(const SState& model, const SStep& step);

bool AppliesProjectFileStep(const SState& model, const SStep& step);
void ApplyProjectFileStep(SState& model, const SStep& step);
// The export whose "Yes" saved the current project before its write failed; none otherwise.
std::optional<SState> ProjectFileBeforeTheWrite(const SState& model, const SStep& step);
} // namespace LibraryModel

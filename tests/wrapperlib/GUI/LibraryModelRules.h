// What each step does to the model: whether it applies to the model as it stands, which of
// its items it names, and the model after it. Pure: the draw runs it ahead of the product.
#pragma once

#include "LibraryModelState.h"
#include "LibraryModelSteps.h"

#include <optional>
#include <string>
#include <vector>

namespace LibraryModel
{
// The playlist AddToPlaylist makes when there is none, and the one a new project starts with.
extern const char* const kFirstPlaylistName;
extern const char* const kNewProjectPlaylistName;
// The designer typed for two presets at once.
extern const char* const kTwoPresetsDesigner;

// The result list's presets in its order (every preset of the library: no filter is set).
std::vector<const SPreset*> ListOrder(const SState& model);
// The preset an index names in the list's order; null for an empty list.
const SPreset* PresetAt(const SState& model, uint32_t index);
// The user preset an index names; null when there is none.
const SPreset* UserPresetAt(const SState& model, uint32_t index);
const SPreset* FactoryPresetAt(const SState& model, uint32_t index);
// (playlist, entry) of the index counted across the playlists; false when there is none.
bool EntryAt(const SState& model, uint32_t index, size_t& playlist, size_t& entry);
// The projects' names in the order the steps count them.
std::vector<std::string> ProjectNames(const SState& model);

// The bank a move names.
const std::string& BankOf(const SStep& step);
// The entry a step on an entry names (LoadEntry, RemoveEntry, RemoveLoadedEntry, SaveEntry).
bool StepEntry(const SState& model, const SStep& step, size_t& playlist, size_t& entry);

// The name a playlist's rename gives; whether no playlist or project has the name in any case.
const std::string& RenamedPlaylistNameOf(uint32_t index);
const std::string& RenamedEntryNameOf(uint32_t index);
bool PlaylistNameFree(const SState& model, const std::string& name);
bool ProjectNameFree(const SState& model, const std::string& name);
// The name an archive of that file name is imported under: numbered when taken.
std::string ImportedProjectName(const SState& model, const std::string& name);
// A stored project other than the current one, counted by the index; "" when there is none.
std::string OtherProject(const SState& model, uint32_t index);

// The model as a step leaves it before its write, where that differs from before the step:
// the row it clicks loaded, the first playlist made for an add; none for other steps.
std::optional<SState> BeforeTheWrite(const SState& model, const SStep& step);

// A new project or a load asks first whether to save the modified current project (stored,
// beside another); the step's second argument draws the answer: even "Yes", odd "No".
bool AsksToSaveFirst(const SState& model, const SStep& step);
size_t SaveQuestionAnswer(const SStep& step);
// The current project saved, as a "Yes" to that question does.
void SaveCurrentProject(SState& model);

// The steps the product must refuse, changing nothing.
bool IsRefusal(EStepKind kind);
bool Applies(const SState& model, const SStep& step);
void Apply(SState& model, const SStep& step);
} // namespace LibraryModel

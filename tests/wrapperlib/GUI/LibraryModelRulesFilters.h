// What the browser's filters and search, the info panel's type edits and a full
// playlist do to the model: which presets the list shows, the values a filter panel offers,
// and the information a saved preset or a playlist copy takes from what the editor holds.
#pragma once

#include "LibraryModelState.h"
#include "LibraryModelSteps.h"

#include <string>
#include <vector>

namespace LibraryModel
{
// The most entries a playlist holds.
constexpr size_t kPlaylistCapacity = 128;

// Whether the filters let the preset through; banks/types: whether those categories count
// (a panel offers the values that the other categories and the search let through).
bool PassesFilters(const SState& model, const SPreset& preset, bool banks = true, bool types = true);
// The search's rank of the preset: 1 its name holds the text, 2 its comment, 3 one of its
// tags (blanks left out, letters of either case); 0 none; 1 for every preset without a search.
int SearchRank(const SState& model, const SPreset& preset);
// The values the banks and the types panels list, and whether one is offered (not obscured).
std::vector<std::string> FilterBankNames(const SState& model);
std::vector<std::string> FilterTypeNames(const SState& model);
bool BankOffered(const SState& model, const std::string& bank);
bool TypeOffered(const SState& model, const std::string& type);
// The value a filter step clicks.
std::string FilterValueOf(const SState& model, const SStep& step);
// The information the shipped "Default" holds, which every start loads.
SEditedInfo DefaultInfo(const SState& model);
SEditedInfo InfoOf(const SPreset& preset);
SEditedInfo InfoOf(const SEntry& entry);
void SetInfo(SPreset& preset, const SEditedInfo& info);
void SetInfo(SEntry& entry, const SEditedInfo& info);

bool AppliesFilterStep(const SState& model, const SStep& step);
void ApplyFilterStep(SState& model, const SStep& step);
// After any step: what was saved or copied took the editor's information, and the editor's
// follows what it loaded. before: the model before the step.
void FollowEditedInfo(SState& model, const SState& before, const SStep& step);
} // namespace LibraryModel

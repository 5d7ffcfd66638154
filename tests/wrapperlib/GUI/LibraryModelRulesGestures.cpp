// The result list's drags onto the playlist view and the filter panels' command-clicks in the model.

#include "LibraryModelRulesGestures.h"

#include "LibraryModelRules.h"
#include "LibraryModelRulesFilters.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace LibraryModel
{
namespace
{
bool SameNameInAnyCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool IsDrag(EStepKind kind)
{
    return kind == EStepKind::kDragToPlaylist || kind == EStepKind::kDragTwoToPlaylist;
}

bool IsBankKind(EStepKind kind)
{
    return kind == EStepKind::kFilterBankAlso;
}

bool IsFurtherFilter(EStepKind kind)
{
    return kind == EStepKind::kFilterBankAlso || kind == EStepKind::kFilterTypeAlso;
}

// The dragged presets in the list's order, which the drop keeps.
std::vector<const SPreset*> DraggedInListOrder(const SState& model, const SStep& step)
{
    std::vector<const SPreset*> dragged;
    for (const SPreset* preset : ListOrder(model))
    {
        const std::vector<const SPreset*> clicked = ClickedForDrag(model, step);
        if (std::find(clicked.begin(), clicked.end(), preset) != clicked.end())
            dragged.push_back(preset);
    }
    return dragged;
}

void LoadFirstClicked(SState& model, const SStep& step)
{
    const SPreset* first = ClickedForDrag(model, step).front();
    model.mLoaded = {SLoaded::EKind::kPreset, first->mPack, first->mName, first->mFactory, 0, 0};
}
} // namespace

std::vector<const SPreset*> ClickedForDrag(const SState& model, const SStep& step)
{
    const SPreset* first = PresetAt(model, step.mA);
    if (first == nullptr)
        return {};
    if (step.mKind != EStepKind::kDragTwoToPlaylist)
        return {first};
    const SPreset* second = PresetAt(model, step.mC);
    // Presets of one name follow a further column the model does not keep: their order in the
    // list, which the drop keeps, cannot be told beforehand.
    if (second == first || SameNameInAnyCase(first->mName, second->mName))
        return {};
    return {first, second};
}

size_t DropPlaylistOf(const SState& model, const SStep& step)
{
    return model.mPlaylists.empty() ? 0 : step.mB % model.mPlaylists.size();
}

std::string FurtherFilterValueOf(const SState& model, const SStep& step)
{
    const bool bank = IsBankKind(step.mKind);
    const std::set<std::string>& chosen = bank ? model.mBankFilter : model.mTypeFilter;
    std::vector<std::string> further;
    for (const std::string& value : bank ? FilterBankNames(model) : FilterTypeNames(model))
        if (!chosen.count(value) && (bank ? BankOffered(model, value) : TypeOffered(model, value)))
            further.push_back(value);
    return further.empty() ? std::string() : further[step.mA % further.size()];
}

bool AppliesGestureStep(const SState& model, const SStep& step)
{
    if (IsFurtherFilter(step.mKind))
    {
        // A second value: one is chosen already.
        const std::set<std::string>& chosen = IsBankKind(step.mKind) ? model.mBankFilter : model.mTypeFilter;
        return !chosen.empty() && !FurtherFilterValueOf(model, step).empty();
    }
    if (!IsDrag(step.mKind))
        return false;
    const size_t count = ClickedForDrag(model, step).size();
    if (count == 0)
        return false;
    // A drop the playlist cannot take is refused whole, as the full playlist's step shows.
    return model.mPlaylists.empty() ||
           model.mPlaylists[DropPlaylistOf(model, step)].mEntries.size() + count <= kPlaylistCapacity;
}

void ApplyGestureStep(SState& model, const SStep& step)
{
    if (IsFurtherFilter(step.mKind))
    {
        // The command key adds the value: the list shows the presets of any value chosen.
        const std::string value = FurtherFilterValueOf(model, step);
        (IsBankKind(step.mKind) ? model.mBankFilter : model.mTypeFilter).insert(value);
        return;
    }
    if (!IsDrag(step.mKind))
        return;
    std::vector<SEntry> entries;
    for (const SPreset* preset : DraggedInListOrder(model, step))
    {
        SEntry entry;
        entry.mName = preset->mName;
        entry.mValue = preset->mValue;
        SetInfo(entry, InfoOf(*preset));
        entries.push_back(entry);
    }
    const size_t playlist = DropPlaylistOf(model, step);
    LoadFirstClicked(model, step);
    // Dropped where there is no playlist, the presets make the first one, untitled.
    if (model.mPlaylists.empty())
        model.mPlaylists.push_back({kNewProjectPlaylistName, {}});
    std::vector<SEntry>& into = model.mPlaylists[playlist].mEntries;
    into.insert(into.end(), entries.begin(), entries.end());
    model.mCopiesMade = true;
}

std::optional<SState> GestureBeforeTheWrite(const SState& model, const SStep& step)
{
    if (!IsDrag(step.mKind) || ClickedForDrag(model, step).empty())
        return std::nullopt;
    SState before = model;
    LoadFirstClicked(before, step);
    if (before.mPlaylists.empty())
        before.mPlaylists.push_back({kNewProjectPlaylistName, {}});
    return before;
}
} // namespace LibraryModel

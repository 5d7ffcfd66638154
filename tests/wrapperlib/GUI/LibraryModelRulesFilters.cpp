// The browser's filters and search, the info panel's type edits and a full playlist in the model.

#include "LibraryModelRulesFilters.h"

#include "LibraryModelRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace LibraryModel
{
namespace
{
// Lower case, blanks left out: how the search compares.
std::string SearchFolded(const std::string& text)
{
    std::string folded;
    for (unsigned char c : text)
        if (c != ' ')
            folded.push_back(static_cast<char>(std::tolower(c)));
    return folded;
}

bool SearchHolds(const std::optional<std::string>& text, const std::string& folded)
{
    return text && SearchFolded(*text).find(folded) != std::string::npos;
}

// A bank name that a user bank and a shipped bank share is one panel value for two banks:
// the steps leave such names alone.
bool SharedBankName(const SState& model, const std::string& bank)
{
    bool user = false, factory = false;
    for (const SPreset& preset : model.mPresets)
        if (preset.mPack == bank)
            (preset.mFactory ? factory : user) = true;
    return user && factory;
}
} // namespace

const std::string& SearchTextOf(uint32_t index)
{
    // A name's part in another case, a comment's word, one across a blank typed with none and
    // one with a blank that names hold without, and one that nothing holds.
    static const std::array<std::string, 6> texts = {"BASS", "warm", "slowbl", "am ber", "pad", "qqq"};
    return texts[index % texts.size()];
}

const std::string& TypeNameOf(uint32_t index)
{
    static const std::array<std::string, 4> types = {"Bass", "Pad", "Keys", "Synth Lead"};
    return types[index % types.size()];
}

bool PassesFilters(const SState& model, const SPreset& preset, bool banks, bool types)
{
    if (banks && !model.mBankFilter.empty() && !model.mBankFilter.count(preset.mPack))
        return false;
    if (types && !model.mTypeFilter.empty() && (!preset.mType || !model.mTypeFilter.count(*preset.mType)))
        return false;
    return SearchRank(model, preset) > 0;
}

int SearchRank(const SState& model, const SPreset& preset)
{
    const std::string text = SearchFolded(model.mSearch);
    if (text.empty())
        return 1;
    if (SearchHolds(preset.mName, text))
        return 1;
    if (SearchHolds(preset.mComment, text))
        return 2;
    if (preset.mTags)
        for (const std::string& tag : *preset.mTags)
            if (SearchHolds(tag, text))
                return 3;
    return 0;
}

std::vector<std::string> FilterBankNames(const SState& model)
{
    std::set<std::string> names;
    for (const SPreset& preset : model.mPresets)
        if (!SharedBankName(model, preset.mPack))
            names.insert(preset.mPack);
    return {names.begin(), names.end()};
}

std::vector<std::string> FilterTypeNames(const SState& model)
{
    std::set<std::string> names;
    for (const SPreset& preset : model.mPresets)
        if (preset.mType && !preset.mType->empty())
            names.insert(*preset.mType);
    return {names.begin(), names.end()};
}

bool BankOffered(const SState& model, const std::string& bank)
{
    return std::any_of(model.mPresets.begin(), model.mPresets.end(), [&](const SPreset& preset) {
        return preset.mPack == bank && PassesFilters(model, preset, false, true);
    });
}

bool TypeOffered(const SState& model, const std::string& type)
{
    return std::any_of(model.mPresets.begin(), model.mPresets.end(), [&](const SPreset& preset) {
        return preset.mType == type && PassesFilters(model, preset, true, false);
    });
}

std::string FilterValueOf(const SState& model, const SStep& step)
{
    const std::vector<std::string> names =
        step.mKind == EStepKind::kFilterBank ? FilterBankNames(model) : FilterTypeNames(model);
    return names.empty() ? std::string() : names[step.mA % names.size()];
}

SEditedInfo DefaultInfo(const SState& model)
{
    const SPreset* shipped = model.Find("Factory", "Default", true);
    return shipped != nullptr ? InfoOf(*shipped) : SEditedInfo();
}

SEditedInfo InfoOf(const SPreset& preset)
{
    return {preset.mComment, preset.mType, preset.mTags};
}

SEditedInfo InfoOf(const SEntry& entry)
{
    return {entry.mComment, entry.mType, entry.mTags};
}

void SetInfo(SPreset& preset, const SEditedInfo& info)
{
    preset.mComment = info.mComment;
    preset.mType = info.mType;
    preset.mTags = info.mTags;
}

void SetInfo(SEntry& entry, const SEditedInfo& info)
{
    entry.mComment = info.mComment;
    entry.mType = info.mType;
    entry.mTags = info.mTags;
}

bool AppliesFilterStep(const SState& model, const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kFilterBank:
    {
        const std::string bank = FilterValueOf(model, step);
        return !bank.empty() && BankOffered(model, bank);
    }
    case EStepKind::kFilterType:
    {
        const std::string type = FilterValueOf(model, step);
        return !type.empty() && TypeOffered(model, type);
    }
    case EStepKind::kSearch:
        return SearchTextOf(step.mA) != model.mSearch;
    case EStepKind::kClearFilters:
        return !model.mSearch.empty();
    case EStepKind::kEditType:
    {
        const SPreset* target = UserPresetAt(model, step.mA);
        return target != nullptr && target->mType && *target->mType != TypeNameOf(step.mB);
    }
    case EStepKind::kEditTypeOfTwo:
    {
        const SPreset* first = UserPresetAt(model, step.mA);
        const SPreset* second = UserPresetAt(model, step.mB);
        return first != nullptr && first != second;
    }
    case EStepKind::kFavoritesFirst:
    case EStepKind::kFeaturedFirst:
        return true;
    case EStepKind::kAddToFullPlaylist:
        // The info panel's menu offers the add while a stored project is open.
        return !model.mPlaylists.empty() && PresetAt(model, step.mA) != nullptr &&
               model.mProjects.count(model.mCurrentProject) != 0;
    default:
        return false;
    }
}

void ApplyFilterStep(SState& model, const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kFilterBank:
    case EStepKind::kFilterType:
    {
        // A click chooses the value alone, or, on a value chosen, takes it out of the choice
        // (the others chosen with the command key stay).
        std::set<std::string>& chosen = step.mKind == EStepKind::kFilterBank ? model.mBankFilter : model.mTypeFilter;
        const std::string value = FilterValueOf(model, step);
        if (chosen.count(value) != 0)
            chosen.erase(value);
        else
            chosen = {value};
        return;
    }
    case EStepKind::kSearch:
        model.mSearch = SearchTextOf(step.mA);
        return;
    case EStepKind::kClearFilters:
        // The cross clears the search and the active filters' chips; the panels keep their
        // values chosen, and the list its filter by them.
        model.mSearch.clear();
        return;
    case EStepKind::kEditType:
    {
        // Its row clicked (it loads), a type chosen in the info panel.
        SPreset* target = model.Find(*UserPresetAt(model, step.mA));
        target->mType = TypeNameOf(step.mB);
        model.mLoaded = {SLoaded::EKind::kPreset, target->mPack, target->mName, false, 0, 0};
        return;
    }
    case EStepKind::kEditTypeOfTwo:
    {
        SPreset* first = model.Find(*UserPresetAt(model, step.mA));
        SPreset* second = model.Find(*UserPresetAt(model, step.mB));
        first->mType = TypeNameOf(step.mC);
        second->mType = TypeNameOf(step.mC);
        model.mLoaded = {SLoaded::EKind::kPreset, first->mPack, first->mName, false, 0, 0};
        return;
    }
    case EStepKind::kFavoritesFirst:
        model.mFavoritesFirst = !model.mFavoritesFirst;
        return;
    case EStepKind::kFeaturedFirst:
        model.mFeaturedFirst = !model.mFeaturedFirst;
        return;
    case EStepKind::kAddToFullPlaylist:
    {
        // The last playlist filled with copies of the preset, then the edited preset's add refused.
        const SPreset* source = PresetAt(model, step.mA);
        SEntry entry{source->mName, source->mValue};
        SetInfo(entry, InfoOf(*source));
        std::vector<SEntry>& entries = model.mPlaylists.back().mEntries;
        while (entries.size() < kPlaylistCapacity)
            entries.push_back(entry);
        model.mCopiesMade = true;
        return;
    }
    default:
        return;
    }
}

void FollowEditedInfo(SState& model, const SState& before, const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kSaveAs:
        if (SPreset* saved = model.Find(PackNameOf(step.mB), PresetNameOf(step.mA), false))
            SetInfo(*saved, before.mEdited);
        break;
    case EStepKind::kSecondInstance:
    case EStepKind::kSecondInstanceInFirstSession:
        // The second instance starts on "Default" and saves it under the new name.
        if (SPreset* saved = model.Find(PackNameOf(step.mB), PresetNameOf(step.mA), false))
            SetInfo(*saved, DefaultInfo(model));
        break;
    case EStepKind::kLinkedPack:
        // Written from the shipped "Default".
        if (SPreset* linked = model.Find(kLinkedPackName, PresetNameOf(step.mA), false))
            SetInfo(*linked, DefaultInfo(model));
        break;
    case EStepKind::kAddToPlaylist:
    {
        // The copy of the preset's file.
        const SPreset* source = PresetAt(before, step.mA);
        if (source != nullptr && !model.mPlaylists.empty())
            SetInfo(model.mPlaylists[before.mPlaylists.empty() ? 0 : step.mB % before.mPlaylists.size()].mEntries.back(),
                    InfoOf(*source));
        break;
    }
    default:
        break;
    }
    // A chosen value that no preset has any more leaves its panel, and the choice with it.
    const auto held = [&](const std::string& value, bool bank) {
        return std::any_of(model.mPresets.begin(), model.mPresets.end(), [&](const SPreset& preset) {
            return bank ? preset.mPack == value : preset.mType == value;
        });
    };
    for (bool bank : {true, false})
    {
        std::set<std::string>& chosen = bank ? model.mBankFilter : model.mTypeFilter;
        for (auto it = chosen.begin(); it != chosen.end();)
            it = held(*it, bank) ? std::next(it) : chosen.erase(it);
    }
    if (model.mLoaded.mGone)
        return;
    if (const SPreset* loaded = model.LoadedPreset())
        model.mEdited = InfoOf(*loaded);
    else if (const SPreset* gone = before.Find(model.mLoaded.mPack, model.mLoaded.mName, model.mLoaded.mFactory);
             gone != nullptr && model.mLoaded.mKind == SLoaded::EKind::kPreset)
    {
        // Loaded by the step's click, then deleted: the editor keeps what it loaded.
        model.mEdited = InfoOf(*gone);
        model.mLoaded.mGone = true;
    }
    else if (model.mLoaded.mKind == SLoaded::EKind::kEntry && model.mLoaded.mPlaylist < model.mPlaylists.size() &&
             model.mLoaded.mEntry < model.mPlaylists[model.mLoaded.mPlaylist].mEntries.size())
        model.mEdited = InfoOf(model.mPlaylists[model.mLoaded.mPlaylist].mEntries[model.mLoaded.mEntry]);
}
} // namespace LibraryModel

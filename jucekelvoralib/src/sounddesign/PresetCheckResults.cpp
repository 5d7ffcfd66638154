/*
 * Files findings by kind and keeps them in step with their presets while fixes are saved. Adding a
 * finding copies the record and makes its paths from the record's names; the source path can then
 * be replaced by that of the file really read. The preset index ties findings of different kinds
 * to one preset, so it must refer to the same list throughout.
 */
#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include <algorithm>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
PresetCheckResultContainer::PresetCheckResultContainer() : PresetCheckResultContainer(GetUserPresetsFolder()) {}

PresetCheckResultContainer::PresetCheckResultContainer(std::string presetRoot) : mPresetRoot(std::move(presetRoot)) {}

std::string PresetCheckResultContainer::FullPathOf(const PresetDataId& id) const
{
    const std::string instrument = GetInstrumentFullName(static_cast<InstrumentId>(id.mInstrumentIndex));
    // An empty root counts as separated, so the path stays relative instead of starting with "/".
    // The roots "p" and "p/" both lead to "p/" before the instrument's name.
    const bool separated = mPresetRoot.empty() || mPresetRoot.back() == '/';
    const std::string base = mPresetRoot + (separated ? "" : "/") + instrument;
    if (!id.mPack.empty())
        return GetPresetPackFolderName(id, base);
    // The preset tree's folder name refuses an empty pack; a finding about a preset without
    // one still names its place.
    return JoinPresetPath(base, {id.mFactory ? kFactoryBankWord : kUserBankWord, id.mName});
}

void PresetCheckResultContainer::AddResult(int32_t kind, const std::string& message, const PresetData& preset,
                                           int32_t presetIndex)
{
    PresetCheckResult result;
    result.mSourcePath = FullPathOf(preset.mId);
    result.mTargetPath = result.mSourcePath;
    result.mMessage = message;
    result.mPreset = preset;
    result.mKind = kind;
    result.mPresetIndex = presetIndex;
    // The first finding of a kind creates its list here, so a list never exists without an entry.
    mResults[kind].push_back(std::move(result));
}

void PresetCheckResultContainer::AddFileResult(int32_t kind, const std::string& message, int32_t presetIndex)
{
    PresetCheckResult result;
    result.mMessage = message;
    result.mKind = kind;
    result.mPresetIndex = presetIndex;
    mResults[kind].push_back(std::move(result));
}

// The fixed result must not be an element of this container: the erase below moves or destroys
// list elements, and the argument is still read afterwards.
void PresetCheckResultContainer::RemoveFixedResult(const PresetCheckResult& fixed)
{
    const auto fixedKind = mResults.find(fixed.mKind);
    if (fixedKind != mResults.end())
    {
        auto& results = fixedKind->second;
        const auto found = std::find_if(results.begin(), results.end(), [&](const PresetCheckResult& result) {
            return result.mPresetIndex == fixed.mPresetIndex;
        });
        if (found != results.end())
            results.erase(found);
    }
    // ValidatePack takes an empty map to mean no findings, so an emptied list must not stay
    // behind. erase returns the next position, as the erased iterator can't be advanced.
    for (auto kind = mResults.begin(); kind != mResults.end();)
        kind = kind->second.empty() ? mResults.erase(kind) : std::next(kind);

    for (auto& [kind, results] : mResults)
    {
        if (kind == fixed.mKind)
            continue;
        for (PresetCheckResult& result : results)
        {
            if (result.mPresetIndex != fixed.mPresetIndex)
                continue;
            // Each finding keeps its own words: a spelling finding names words, a type
            // finding the value it refused; only the preset and its place are taken over.
            result.mPreset = fixed.mPreset;
            result.mTargetPath = fixed.mTargetPath;
            // The file now stands at the target, so the preset's next fix has to start there and
            // not at the old place.
            result.mSourcePath = fixed.mTargetPath;
        }
    }
}

void PresetCheckResultContainer::SetSourcePath(int32_t presetIndex, const std::string& path)
{
    // Reaches only findings filed already; one added later for this index has its path made from
    // the names again. CheckOne therefore calls this after its checks.
    for (auto& [kind, results] : mResults)
        for (PresetCheckResult& result : results)
            if (result.mPresetIndex == presetIndex)
                result.mSourcePath = path;
}

void PresetCheckResultContainer::Clear()
{
    mResults.clear();
}
} // namespace JuceKelvoraLib::SoundDesignManager

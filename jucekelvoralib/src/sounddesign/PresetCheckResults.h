#pragma once

// The findings of the sound-design checks: one record per finding, each with a copy of its
// preset so that a fix can start from it, filed by kind into a container of errors or of
// warnings. The container has no lock: a run fills it on the worker while it holds the mode
// controller's mutex, the views read it on the message thread after the run.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
struct PresetCheckResult
{
    // Where a fix writes the preset; the source path when the result is made.
    std::string mTargetPath;
    // The preset file as found.
    std::string mSourcePath;
    // The finding's detail, composed by the check that reports it.
    std::string mMessage;
    // A default record for a file that could not be read as a preset.
    PresetData mPreset;
    int32_t mKind = 0;
    // The preset's place in the list being checked.
    int32_t mPresetIndex = 0;
};

class PresetCheckResultContainer
{
public:
    // The root is the user presets folder.
    PresetCheckResultContainer();
    explicit PresetCheckResultContainer(std::string presetRoot);

    void AddResult(int32_t kind, const std::string& message, const PresetData& preset, int32_t presetIndex);
    // A finding about a file that is no preset: no paths, a default record.
    void AddFileResult(int32_t kind, const std::string& message, int32_t presetIndex);
    // After a fix was saved: the fixed finding goes, and the preset's other findings take
    // over the repaired record and its place, each keeping its own message.
    void RemoveFixedResult(const PresetCheckResult& fixed);
    // The file the run read for the preset: a fix rewrites that one, whatever its names say.
    void SetSourcePath(int32_t presetIndex, const std::string& path);
    // Every result goes; the root stays.
    void Clear();

    // root / instrument's full name / "Factory" or "User" / pack / name; an empty pack is
    // left out, and "" when a name cannot be part of a path.
    std::string FullPathOf(const PresetDataId& id) const;

    // Kinds in ascending order; inside a kind, the order of adding. No kind is left empty.
    std::map<int32_t, std::vector<PresetCheckResult>> mResults;
    std::string mPresetRoot;
};
} // namespace JuceKelvoraLib::SoundDesignManager

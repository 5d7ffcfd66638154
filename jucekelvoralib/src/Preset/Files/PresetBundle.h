#pragma once

// Preset bundles: zip archives with one entry per preset, each entry holding the preset's text
// archive and, when the preset needs them, its additional files (samples). The whole bundle
// lives in memory during one call.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// Appends the additional files of one preset on export.
using BundleExportHook = std::function<void(PresetData&, std::vector<FileToExport>&)>;
// May change one imported preset and its file list before the files are written; gives the
// folder that preset's files belong below ("": the import's filesRoot).
using BundleImportHook = std::function<std::string(PresetData&, std::vector<FileToImport>&)>;

namespace PresetBundle
{
// Writes the presets into a new bundle at bundlePath. The presets are changed in place: a
// single-mode preset-host preset becomes the single of its slot 1, a factory preset becomes a
// user preset that remembers its original pack and name (after the hook, which still sees
// it as a factory preset). Destinations of additional files are
// stored only when they are relative paths that do not climb. The previous file at bundlePath
// is replaced only once the new bundle has been written and read back; false when the bundle
// cannot be written (the previous file then stays). Presets of the same entry name travel
// under numbered entries; one the archive refuses (a name beyond its fields) fails the
// export, its name in refused when given, and nothing is written.
bool Export(const std::string& bundlePath, std::vector<PresetData>& presets,
            const BundleExportHook& hook, std::string* refused = nullptr);

// Appends the bundle's presets to the list (only at the end, so a failure leaves the list
// as it was) and writes their additional files. Every file lands inside filesRoot, or the
// folder the hook gives for its preset: a
// relative path is taken below it, an absolute one must already lie inside it; paths that
// climb, links that lead out and files that would replace different content are refused.
// True when every step succeeded. A malformed archive throws the zip tool's exception.
bool Import(const std::string& bundlePath, std::vector<PresetData>& presets,
            const BundleImportHook& hook, const std::string& filesRoot);
} // namespace PresetBundle

// The bundle entry of a preset: instrument name / bank folder / pack / name.
std::string GetBundleEntryName(const PresetDataId& id);

// The name without a trailing "_" + number ("Bank_12" -> "Bank"); unchanged when the text
// after the last "_" is not a number that fits 32 bits.
std::string RemoveNumericSuffix(const std::string& name);
} // namespace JuceKelvoraLib

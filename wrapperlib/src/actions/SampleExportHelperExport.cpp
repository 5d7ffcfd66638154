// A preset's samples leaving in a bundle.

#include "wrapperlib/src/actions/SampleExportHelper.h"

#include "wrapperlib/src/actions/SampleFileContents.h"
#include "wrapperlib/src/actions/SampleIndexes.h"
#include "wrapperlib/src/actions/SamplePaths.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace WrapperLib
{
namespace
{
namespace fs = std::filesystem;
namespace Paths = SamplePaths;
using JuceKelvoraLib::FileToExport;
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::SampleExportInfo;
using AudioSample = JuceKelvoraLib::ISamplesManager::AudioSample;

AudioSample ReadReference(const std::string& bytes)
{
    // The size is capped before the cast, which would otherwise wrap for a string of 4 GB or more.
    return AudioSample::FromString(bytes.data(), static_cast<uint32_t>(std::min<std::size_t>(bytes.size(), UINT32_MAX)));
}

// The preset's indexes as its indexer values store them; node 0 of index 0 is this
// machine's samples folder, whatever the preset stored there.
SampleIndexes::Indexes PresetIndexes(const PresetData& preset, const SampleExportInfo& info, const std::string& prefix)
{
    SampleIndexes::Indexes indexes;
    const int32_t count = static_cast<int32_t>(info.mIndexerParamNames.size());
    for (int32_t position = 0; position < count; ++position)
    {
        // A value the preset lacks is rebuilt from zero bytes instead of being skipped, so that
        // each index keeps the position of its parameter name.
        const auto value = preset.mStringValues.find(prefix + info.mIndexerParamNames[static_cast<std::size_t>(position)]);
        const std::string bytes = value == preset.mStringValues.end() ? std::string() : value->second;
        bool damaged = false;
        bool hadNodes = false;
        // The two flags are required by the call but not looked at: a damaged index does not stop
        // the export.
        indexes.push_back(SampleIndexes::Rebuild(position, count, bytes.data(), bytes.size(),
                                                 FilePathIndexer::kDefaultMaxPathsCount, damaged, hadNodes));
    }
    // Guarantees a first index for the code below, and a result that is never empty, which
    // ExportSamples uses to tell that the indexes were built.
    if (indexes.empty())
        indexes.push_back(std::make_unique<FilePathIndexer>(0, -1, FilePathIndexer::kDefaultMaxPathsCount));
    FilePathIndexer& first = *indexes.front();
    if (first.mNodes.empty())
        return indexes;
    FilePathIndexer::PathNode& root = first.mNodes.front();
    // Cleared in full, so nothing of a longer stored name stays behind the new one. The size test
    // is strict, which leaves at least one zero at the end.
    std::memset(root.mName, 0, sizeof(root.mName));
    // A folder whose name does not fit resolves nothing.
    if (info.mSamplesFolder.size() < FilePathIndexer::kNameSize)
        std::memcpy(root.mName, info.mSamplesFolder.data(), info.mSamplesFolder.size());
    root.mParentIndex = -1;
    // The root was just written, so the count must cover it even if the stored index was empty.
    first.mPathsCount = std::max(first.mPathsCount, 1);
    return indexes;
}

// The folder a relative reference is relative to; false when its index does not lead to one.
bool ReferenceFolder(const SampleIndexes::Indexes& indexes, const SampleExportInfo& info, const AudioSample& sample,
                     std::string& folder)
{
    folder.clear();
    // Node -1 means directly below the samples folder and needs no index. Otherwise an unknown
    // indexer id or an unresolved path leaves the folder empty, which is the failure the result
    // reports.
    if (sample.mNodeIndex == -1)
        folder = info.mSamplesFolder;
    else if (const FilePathIndexer* index = SampleIndexes::Find(indexes, sample.mIndexerId))
        SampleIndexes::FullPath(indexes, *index, sample.mNodeIndex, folder);
    return !folder.empty();
}

bool HasExtension(const SampleExportInfo& info, const std::string& path)
{
    // The listed extensions are compared exactly as they stand, with no change of case on their
    // side.
    return std::find(info.mExtensions.begin(), info.mExtensions.end(), Paths::LowerExtension(path)) !=
           info.mExtensions.end();
}

// A sample file of the instrument, judged by what a link leads to. A missing file passes:
// the bundle writer reports it.
bool MayTravel(const SampleExportInfo& info, const std::string& name, const std::string& source)
{
    if (!HasExtension(info, name))
        return false;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing. It then fails
    // in canonical and is refused, whereas a path with nothing at all is let through.
    if (!fs::exists(fs::symlink_status(source, error)))
        return true;
    const fs::path target = fs::canonical(source, error);
    // The extension is tested again on the target: with only ".wav" listed, a link "kick.wav" that
    // leads to "notes.txt" stays out.
    return !error && fs::is_regular_file(target, error) && !error && HasExtension(info, target.string());
}

bool Ignored(const std::vector<std::string>& list, const std::string& text, bool asExtension)
{
    return std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
        // An extension must match whole, but a folder entry matches anywhere in the path: "Tmp"
        // also excludes "MyTmpKit/kick.wav".
        return asExtension ? fs::path(text).extension() == fs::path(entry) : text.find(entry) != std::string::npos;
    });
}

// The bundle path for the source: a path another source of this preset holds already gets
// a number; the same source keeps one entry. Sets known when the source is listed already.
bool FreeBundlePath(const std::vector<FileToExport>& files, const std::string& source, std::string& bundle, bool& known)
{
    const std::string canonical = Paths::MakeCanonicalPath(source);
    const std::string wanted = bundle;
    // Round 0 tries the wanted path itself, later rounds its numbered forms. If all are taken,
    // bundle and known stay untouched and the caller skips the sample.
    for (int n = 0; n <= SampleFileContents::kMaxNumberedNames; ++n)
    {
        const std::string candidate = n == 0 ? wanted : SampleFileContents::NumberedPath(wanted, n);
        const auto holder = std::find_if(files.begin(), files.end(),
                                         [&](const FileToExport& file) { return file.mDestinationPath == candidate; });
        // Sources are compared in canonical form, so two spellings of one file share an entry
        // instead of getting a second number.
        if (holder == files.end() || Paths::MakeCanonicalPath(holder->mSourcePath) == canonical)
        {
            bundle = candidate;
            known = holder != files.end();
            return true;
        }
    }
    return false;
}

void LogNotExported(const std::string& path)
{
    CLog::Instance()->Log("internal", CLog::kError, "Sample file ", path,
                          " not exported: not a sample file of this instrument.");
}
} // namespace

// Handles each sample parameter on its own: finds the file, checks it, picks a bundle path and
// rewrites the reference. A sample that is skipped on the way keeps its old reference and does not
// stop the others.
void SampleExportService::ExportSamples(PresetData& preset, std::vector<FileToExport>& files,
                                        const SampleExportInfo& info, const std::string& keyPrefix, bool inApp)
{
    // A full in-app export lifts both ignore lists, but not the checks in MayTravel.
    const bool exportAll = inApp && info.mFullInAppExport;
    SampleIndexes::Indexes indexes;
    for (std::size_t position = 0; position < info.mSampleParamNames.size(); ++position)
    {
        const auto value = preset.mStringValues.find(keyPrefix + info.mSampleParamNames[position]);
        if (value == preset.mStringValues.end())
            continue;
        const AudioSample sample = ReadReference(value->second);
        const std::string path = SamplesManager::GetSampleFileName(sample);
        if ((!exportAll && Ignored(info.mIgnoredExportExtensions, path, true)) || path.empty())
            continue;
        std::string source = path;
        std::string base;
        // An absolute path is its own source and leaves base empty; the ignored folders are tested
        // only for relative ones.
        if (!Paths::IsAbsolute(path))
        {
            if (!exportAll && Ignored(info.mIgnoredExportFolders, path, false))
                continue;
            // Built at the first relative reference and reused for the rest, so a preset without
            // any never pays for it.
            if (indexes.empty())
                indexes = PresetIndexes(preset, info, keyPrefix);
            if (!ReferenceFolder(indexes, info, sample, base))
            {
                LogNotExported(path);
                continue;
            }
            source = Paths::Join(base, path);
        }
        if (!MayTravel(info, path, source))
        {
            LogNotExported(path);
            continue;
        }
        // Only the file name is handed on, so "Drums/kick.wav" and "Bass/kick.wav" can ask for the
        // same bundle path; FreeBundlePath settles that.
        std::string bundle = SampleFileContents::BundlePath(preset, info, position, fs::path(path).filename().string());
        bool known = false;
        if (!FreeBundlePath(files, source, bundle, known))
        {
            CLog::Instance()->Log("internal", CLog::kError, "Couldn't find a free name for sample file ", path);
            continue;
        }
        // Written only once the path is final. It is done for a known source as well, so that
        // every parameter using the file points to its one entry in the bundle.
        value->second = AudioSample(bundle, 0, 0).SaveToString();
        if (!known)
            files.push_back({source, bundle, base});
    }
}
} // namespace WrapperLib

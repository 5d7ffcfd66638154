// A preset's samples arriving from a bundle: each named entry gets one final place below the
// samples folder, decided once for every reference that names it.

#include "wrapperlib/src/actions/SampleExportHelper.h"

#include "wrapperlib/src/actions/SampleFileContents.h"
#include "wrapperlib/src/actions/SamplePaths.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include "basictools/Log.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace WrapperLib
{
namespace
{
namespace fs = std::filesystem;
namespace Paths = SamplePaths;
using JuceKelvoraLib::FileToImport;
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::SampleExportInfo;
using AudioSample = JuceKelvoraLib::ISamplesManager::AudioSample;

// A normalised relative path that stays below the folder it is joined to.
bool StaysInside(const std::string& normalized)
{
    return !Paths::IsAbsolute(normalized) && normalized != ".." && normalized.rfind("../", 0) != 0;
}

// What became of one entry: the reference name that now finds it (empty: unchanged).
struct SDecision
{
    std::string mName;
};

class PresetImport
{
public:
    PresetImport(PresetData& preset, std::vector<FileToImport>& files, const SampleExportInfo& info)
        : mPreset(preset), mFiles(files), mInfo(info)
    {
        for (const FileToImport& file : files)
            mOriginals.push_back(Paths::NormalizePath(file.mPath));
    }

    void Import(std::size_t position, std::string& value)
    {
        const AudioSample sample = AudioSample::FromString(
            value.data(), static_cast<uint32_t>(std::min<std::size_t>(value.size(), UINT32_MAX)));
        const std::string wanted = Paths::NormalizePath(SamplesManager::GetSampleFileName(sample));
        if (wanted.empty())
            return;
        if (!StaysInside(wanted))
        {
            CLog::Instance()->Log("internal", CLog::kError, "Sample file ", wanted,
                                  " in imported archive is outside the samples folder.");
            return;
        }
        const auto entry = std::find(mOriginals.begin(), mOriginals.end(), wanted);
        if (entry == mOriginals.end())
        {
            CLog::Instance()->Log("internal", CLog::kError, "Couldn't find sample file ", wanted,
                                  " in imported archive.", LOG_SOURCE);
            return;
        }
        const std::size_t index = static_cast<std::size_t>(entry - mOriginals.begin());
        auto decided = mDecisions.find(index);
        if (decided == mDecisions.end())
            decided = mDecisions.emplace(index, Decide(position, index)).first;
        if (!decided->second.mName.empty())
            value = AudioSample(decided->second.mName, 0, sample.mNodeIndex).SaveToString();
    }

    // The entries that need no writing leave the list.
    void DropRemoved()
    {
        std::vector<FileToImport> kept;
        for (std::size_t index = 0; index < mFiles.size(); ++index)
            if (mRemoved.count(index) == 0)
                kept.push_back(std::move(mFiles[index]));
        mFiles = std::move(kept);
    }

private:
    // An entry of this preset that is to be written there counts as a file there.
    bool Exists(const std::string& target) const
    {
        return mClaimed.count(target) != 0 || Paths::Examine(target) != Paths::EEntry::kMissing;
    }

    bool Same(const std::string& target, const std::string& bytes) const
    {
        const auto claimed = mClaimed.find(target);
        if (claimed != mClaimed.end())
            return mFiles[claimed->second].mContent == bytes;
        return Paths::Examine(target) == Paths::EEntry::kFile && SampleFileContents::SameContents(target, bytes);
    }

    SDecision Write(std::size_t index, const std::string& target, const std::string& name)
    {
        mFiles[index].mPath = target;
        mClaimed.emplace(target, index);
        return {name};
    }

    SDecision Reuse(std::size_t index, const std::string& name)
    {
        mRemoved.insert(index);
        return {name};
    }

    SDecision Decide(std::size_t position, std::size_t index)
    {
        const std::string& folder = mInfo.mSamplesFolder;
        const std::string& content = mFiles[index].mContent;
        std::string relative = mOriginals[index];
        std::string target = Paths::Join(folder, relative);
        std::string name;
        if (!Exists(target))
        {
            const std::string canonical =
                SampleFileContents::BundlePath(mPreset, mInfo, position, fs::path(relative).filename().string());
            if (fs::path(canonical) == fs::path(relative))
                return Write(index, target, "");
            target = Paths::Join(folder, canonical);
            name = canonical;
            if (!Exists(target))
                return Write(index, target, name);
            relative = canonical;
        }
        if (Same(target, content))
            return Reuse(index, name);
        for (int n = 1; n <= SampleFileContents::kMaxNumberedNames; ++n)
        {
            const std::string candidate = SampleFileContents::NumberedPath(target, n);
            const std::string numbered = SampleFileContents::NumberedPath(relative, n);
            if (!Exists(candidate))
                return Write(index, candidate, numbered);
            if (Same(candidate, content))
                return Reuse(index, numbered);
        }
        // The entry stays as it came: the writer refuses to replace the different file.
        CLog::Instance()->Log("internal", CLog::kError, "Couldn't find a free name for sample file ", relative);
        return {};
    }

    PresetData& mPreset;
    std::vector<FileToImport>& mFiles;
    const SampleExportInfo& mInfo;
    std::vector<std::string> mOriginals;
    std::map<std::size_t, SDecision> mDecisions;
    std::map<std::string, std::size_t> mClaimed;
    std::set<std::size_t> mRemoved;
};
} // namespace

void SampleExportService::ImportSamples(PresetData& preset, std::vector<FileToImport>& files,
                                        const SampleExportInfo& info, const std::string& keyPrefix)
{
    // Without a samples folder no place is known: the files stay for the caller's folder.
    if (info.mSamplesFolder.empty())
        return;
    PresetImport import(preset, files, info);
    for (std::size_t position = 0; position < info.mSampleParamNames.size(); ++position)
    {
        const auto value = preset.mStringValues.find(keyPrefix + info.mSampleParamNames[position]);
        if (value != preset.mStringValues.end())
            import.Import(position, value->second);
    }
    import.DropRemoved();
}
} // namespace WrapperLib

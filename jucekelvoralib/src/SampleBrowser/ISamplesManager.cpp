/*
 * Chooses the folder an instrument's samples are read from, and turns a sample reference into its
 * stored bytes and back. The folder lookup tries the shared data folder first and the
 * installation's second, and logs the outcome. The layout of the stored record is left to
 * WrapperLib::AudioSampleForm, which cuts the name and reads and saves the fields.
 */
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "enginelib/src/KelvoraProcessor/AudioSampleForm.h"

#include "basictools/PathTools.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// A file-system error (a folder closed to this user) rejects a candidate as a missing one
// does: the lookup goes on to the next.
// Usable: it exists, some permission bit is set and it is not empty. exists tells the first.
bool IsUsable(const std::string& path, bool& exists)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    exists = !error && fs::exists(status);
    if (!exists || (status.permissions() & fs::perms::all) == fs::perms::none)
        return false;
    // Listing needs access that the status check does not prove: a folder this user cannot open
    // fails here, with exists already true.
    const bool empty = fs::is_empty(path, error);
    return !error && !empty;
}
} // namespace

ISamplesManager::AudioSample::AudioSample(const std::string& name, int32_t indexerId, int32_t nodeIndex)
    : mName(WrapperLib::AudioSampleForm::CutName(name)), mIndexerId(indexerId), mNodeIndex(nodeIndex)
{
}

ISamplesManager::AudioSample ISamplesManager::AudioSample::FromString(const void* bytes, uint32_t size)
{
    AudioSample sample;
    WrapperLib::AudioSampleForm::Read(bytes, size, sample.mName, sample.mIndexerId, sample.mNodeIndex);
    return sample;
}

std::string ISamplesManager::AudioSample::SaveToString() const
{
    return WrapperLib::AudioSampleForm::Save(mName, mIndexerId, mNodeIndex);
}

std::string ISamplesManager::FindSamplesFolder(const std::string& instrumentFolder)
{
    const Resources* resources = Resources::Instance();
    return FindSamplesFolder(instrumentFolder, resources->GetProgramDataRoot(), resources->GetBinaryBaseFolder());
}

std::string ISamplesManager::FindSamplesFolder(const std::string& instrumentFolder, const std::string& dataRoot,
                                               const std::string& binaryBaseFolder)
{
    // "Piano" gives "<dataRoot>/Kelvora/Samples/Piano"; an empty name adds no trailing slash.
    const std::string folder = instrumentFolder.empty() ? std::string() : "/" + instrumentFolder;
    std::string path = dataRoot + "/Kelvora/Samples" + folder;
    bool exists = false;
    // exists stays true for a shared folder that is there but empty or without permission bits. If
    // the installation has no folder either, path still names that shared folder; the empty result
    // is left for the case where neither was found.
    if (!IsUsable(path, exists))
    {
        std::string installed = binaryBaseFolder + "/data/sample" + folder;
        if (PathTools::PathExists(installed))
        {
            path = std::move(installed);
            exists = true;
        }
    }
    CLog* log = CSingleton<CLog>::Instance();
    if (!exists)
    {
        log->Log("description", CLog::kInfo, "[CONF] No samples folder defined.");
        return std::string();
    }
    log->Log("description", CLog::kInfo, "[CONF] Samples located on ", path);
    return path;
}
} // namespace JuceKelvoraLib

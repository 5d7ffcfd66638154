/*
 * Hides a file by renaming it within its folder, then either restores or deletes it. A non-empty
 * mPath means a hidden file is still to be dealt with; PutBack and Remove both clear it, so the
 * destructor's PutBack acts only if neither ran.
 */
#include "jucekelvoralib/src/PresetBrowser/Presets/SetAsideFile.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

SetAsideFile::SetAsideFile(const std::string& path)
{
    std::error_code error;
    // The link itself is looked at, not its target, so a dangling link is still renamed.
    if (path.empty() || !fs::exists(fs::symlink_status(path, error)))
    {
        mSetAside = !error;
        mError = error.message();
        return;
    }
    const fs::path file(path);
    const fs::path aside = file.parent_path() / ("." + file.filename().string() + ".deleting");
    fs::rename(file, aside, error);
    mSetAside = !error;
    mError = error.message();
    if (mSetAside)
    {
        mPath = file;
        mAside = aside;
    }
}

SetAsideFile::~SetAsideFile()
{
    PutBack();
}

bool SetAsideFile::PutBack()
{
    std::error_code error;
    if (!mPath.empty())
        fs::rename(mAside, mPath, error);
    // Cleared even after a failed rename: there is no second try.
    mPath.clear();
    return !error;
}

void SetAsideFile::Remove()
{
    std::error_code error;
    if (!mPath.empty() && !fs::remove(mAside, error) && error)
        CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning, LOG_SOURCE, "[DeletePreset] ",
                                          "The deleted preset's file stays hidden at " + mAside.string() + ": " +
                                              error.message());
    mPath.clear();
}
} // namespace JuceKelvoraLib

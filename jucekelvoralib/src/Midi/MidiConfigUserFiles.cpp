// The user's own configurations on disk. The user file is read at the start and written by
// every save; one that is there and does not load holds the user's configurations all the
// same and is never written over: the saves then go to a file beside it, which the next start
// reads after it. Every read-merge-write holds the user file's lock file, so that two
// processes saving at the same time each merge the other's work.

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"

#include "jucekelvoralib/src/Midi/MidiLogPosition.h"

#include "basictools/FileLock.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace JuceKelvoraLib
{
namespace
{
void UserFileError(const char* operation, const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("midi", CLog::kError, MIDI_LOG_POSITION(operation), text);
}

// Anything but a plain absence (a status that cannot be read included) counts as a file.
bool IsThere(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}
} // namespace

bool MidiConfigManager::LoadUserFileIfThere(const std::string& path)
{
    if (!IsThere(path))
        return true;
    return std::ifstream(path).good() && LoadPluginConfigs(path);
}

void MidiConfigManager::OpenUserFiles(const std::string& userFile, const std::string& besideFile)
{
    mUserFile = userFile;
    mBesideFile = besideFile;
    mToldSavedBeside = false;
    const bool userLoaded = LoadUserFileIfThere(userFile);
    if (!userLoaded)
        UserFileError("OpenUserFiles", " The midi config file " + userFile +
                                           " did not load: it is left as it is, saves go to " + besideFile);
    // What another instance saves meanwhile is merged in, against this start's list.
    KeepLoadedConfigs();
    const bool besideThere = IsThere(besideFile);
    const bool besideLoaded = LoadUserFileIfThere(besideFile);
    if (!besideLoaded)
        UserFileError("OpenUserFiles", " The midi config file " + besideFile + " did not load: it is left as it is");
    mBesideFileToFold = false;
    if (userLoaded)
    {
        // The beside file's configurations count as made here: the user file takes them.
        mSaveTarget = userFile;
        mBesideFileToFold = besideThere && besideLoaded;
    }
    else if (besideLoaded)
    {
        mSaveTarget = besideFile;
        KeepLoadedConfigs();
    }
    else
        mSaveTarget.clear();
}

MidiConfigManager::EUserSave MidiConfigManager::SaveUserConfigs(bool storeWorkingCopy)
{
    if (mUserFile.empty())
        return EUserSave::kSaved;
    if (mSaveTarget.empty())
    {
        UserFileError("SaveUserConfigs", " Not saved: neither " + mUserFile + " nor " + mBesideFile + " could be read");
        return EUserSave::kUnreadable;
    }
    const ScopedFileLock lock(mUserFile + ".lock");
    if (!lock.IsHeld())
    {
        UserFileError("SaveUserConfigs", " Not saved: the lock file " + mUserFile + ".lock could not be opened");
        return EUserSave::kFailed;
    }
    if (!SaveMergedMIDIConfigs(mSaveTarget, storeWorkingCopy))
        return EUserSave::kFailed;
    if (mSaveTarget == mBesideFile)
        return std::exchange(mToldSavedBeside, true) ? EUserSave::kSaved : EUserSave::kSavedBeside;
    if (mBesideFileToFold)
    {
        std::error_code error;
        std::filesystem::remove(mBesideFile, error);
        mBesideFileToFold = static_cast<bool>(error);
        if (error)
            UserFileError("SaveUserConfigs", " The midi config file " + mBesideFile +
                                                 " could not be removed after " + mUserFile + " took its configurations");
    }
    return EUserSave::kSaved;
}

MidiConfigManager::EUserSave MidiConfigManager::CloseUserFiles()
{
    const EUserSave result = SaveUserConfigs(true);
    mUserFile.clear();
    mBesideFile.clear();
    mSaveTarget.clear();
    mBesideFileToFold = false;
    return result;
}
} // namespace JuceKelvoraLib

/*
 * Replaces a preset file only after its new content has been shown to read back correctly. The
 * data goes to a temporary file in the same folder, is synced, loaded again and compared with the
 * record, and is then renamed over the target. An optional callback can still call off that last
 * step. A failed step skips those after it and the temporary file is removed, so the old preset
 * remains until the rename.
 */
#include "jucekelvoralib/src/Preset/Files/PresetFileWrite.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"
#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"

#include "basictools/PathTools.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

constexpr float kValueTolerance = 0.00001f;

// A hidden name beside the target, so that folder scans skip it and the rename stays
// within one file system.
std::string CreateTemporaryFile(const std::string& path)
{
    // The process id separates running processes and the shared atomic counter separates threads
    // and successive saves. For "/p/Pads/Warm" in process 4711 the first candidate is
    // "/p/Pads/.Warm.saving-4711-0".
    static std::atomic<unsigned> counter{0};
    const std::string folder = PathTools::GetParentPath(path);
    const std::string prefix = (folder.empty() ? std::string() : folder + "/") + "." +
                               PathTools::GetFileName(path) + ".saving-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string candidate = prefix + std::to_string(counter++);
        // O_EXCL makes the check and the creation one step, so a name is never shared with a file
        // that already exists. Mode 0666 is narrowed by the umask, and the rename carries the
        // resulting permissions over to the preset.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            ::close(fd);
            return candidate;
        }
        // Only a name collision is worth another number; a missing folder or a denied permission
        // would fail the same way each time. The empty result makes WriteTemporary fail.
        if (errno != EEXIST)
            break;
    }
    return {};
}

void SyncFile(const std::string& path)
{
    // The output stream offers no descriptor to sync, so the file is opened again by its path.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(std::string("cannot reopen for sync: ") + std::strerror(errno));
    const int result = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (result != 0)
        throw std::runtime_error(std::string("fsync failed: ") + std::strerror(error));
}

void RemoveQuietly(const std::string& path)
{
    // Used for clean-up after a failure that has its own log line, so an error here is dropped.
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Runs a step of the write; an exception ends it with false, logged as message + the quoted
// path, with the exception's text when it has one.
bool RunLogged(const std::string& path, const char* message, const std::function<bool()>& step)
{
    try
    {
        // A step that returns false without throwing gets no log line from here; it has to write
        // its own, as ProveTemporary does on a mismatch.
        return step();
    }
    catch (const std::exception& error)
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("WritePresetFile"), message, QuotePresetPath(path),
                  " with error : ", error.what());
    }
    catch (...)
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("WritePresetFile"), message, QuotePresetPath(path));
    }
    return false;
}

bool WriteTemporary(const std::string& path, const std::string& temporary, PresetData& preset,
                    const PresetStreamWriter& writer)
{
    return RunLogged(path, "Failed to write data to ", [&] {
        std::ofstream file;
        // The data goes to temporary; path serves only for the messages. With an empty temporary
        // the stream stays closed and the check below ends the step.
        if (!temporary.empty())
            file.open(temporary, std::ios::binary | std::ios::trunc);
        if (!file.is_open())
        {
            LogPreset(CLog::kError, PRESET_LOG_HEADER("WritePresetFile"),
                      "could not reopen preset for save for error checking permissions: ", path);
            throw std::runtime_error("the file could not be opened for writing");
        }
        LogPreset(CLog::kNotice, "save preset to file : ", path);
        // The stream's state is read after the writer, not thrown from it: an archive flushes
        // in its destructor, and a throw there (a full disk) would end the process.
        writer(file, preset);
        // Buffered data may meet a full disk only now, so the state is tested after the flush and
        // once more after the close.
        file.flush();
        if (!file)
            throw std::runtime_error("the data could not be written (the disk may be full)");
        file.close();
        if (file.fail())
            throw std::runtime_error("the file could not be closed (the disk may be full)");
        // Synced before the rename, so that the preset's name is not moved onto data that the
        // system still holds only in memory.
        SyncFile(temporary);
        return true;
    });
}

bool ProveTemporary(const std::string& path, const std::string& temporary, const PresetData& preset)
{
    return RunLogged(path, "Failed to check for errors in file ", [&] {
        std::ifstream file(temporary, std::ios::binary);
        if (!file.is_open())
            LogPreset(CLog::kError, PRESET_LOG_HEADER("WritePresetFile"),
                      "could not reopen preset after save for error checking: ", path);
        // Loaded into a fresh record and compared with preset as the writer left it: the writer
        // gets a non-const reference, so any adjustment it makes is part of what is proved.
        PresetData read;
        LoadPresetDataFromStream(read, file);
        if (ArePresetsEqualAfterReadBack(read, preset))
            return true;
        LogPreset(CLog::kError, PRESET_LOG_HEADER("WritePresetFile"), "error while writing preset ",
                  ToLogString(preset.mId));
        return false;
    });
}
} // namespace

bool ArePresetsEqualAfterReadBack(const PresetData& read, const PresetData& written)
{
    // Equal sizes are a precondition of the loop below, which tests only r against its end.
    if (read.mId != written.mId || read.mValues.size() != written.mValues.size())
        return false;
    for (auto r = read.mValues.begin(), w = written.mValues.begin(); r != read.mValues.end(); ++r, ++w)
    {
        // The negated comparison also rejects NaN, for which "less than" is false. A stored 0.5
        // read as 0.500001 passes, while 0.5001 fails.
        if (r->first != w->first || !(std::fabs(r->second - w->second) < kValueTolerance))
        {
            LogPreset(CLog::kInfo, "Preset are different ", r->first, " : ", r->second, " =/= ", w->first,
                      " : ", w->second);
            return false;
        }
    }
    return read.mStringValues == written.mStringValues && read.mSlotIds == written.mSlotIds &&
           read.mSlotChildren == written.mSlotChildren;
}

bool WritePresetFileIf(const std::string& path, PresetData& preset, const PresetStreamWriter& writer,
                       const std::function<bool()>& stillCurrent)
{
    std::error_code error;
    // Only a log entry: an existing file does not stop the write, and the rename replaces it.
    if (fs::exists(path, error))
        LogPreset(CLog::kInfo, PRESET_LOG_HEADER("WritePresetFile"),
                  "Writing preset to a file that already exists.", QuotePresetPath(path));
    const std::string folder = PathTools::GetParentPath(path);
    if (!folder.empty() && !fs::exists(folder, error) && !fs::create_directories(folder, error))
    {
        // A folder that cannot be made fails the write, as a file that cannot be: the callers
        // answer a false, not an exception.
        LogPreset(CLog::kError, PRESET_LOG_HEADER("WritePresetFile"), "the folder could not be made: ",
                  QuotePresetPath(folder), " with error : ", error.message());
        return false;
    }

    const std::string temporary = CreateTemporaryFile(path);
    // The proof runs only if the write succeeded. Both steps turn their exceptions into false, so
    // control still reaches the clean-up at the end.
    bool written = WriteTemporary(path, temporary, preset, writer) && ProveTemporary(path, temporary, preset);
    // Asked as late as possible, after the slow write and proof, to keep the gap before the rename
    // short. An empty function means there is no condition.
    if (written && stillCurrent && !stillCurrent())
    {
        LogPreset(CLog::kNotice, PRESET_LOG_HEADER("WritePresetFile"),
                  "the file changed while it was rewritten, kept as it is: ", path);
        written = false;
    }
    if (written)
    {
        // Source and target share a folder, so POSIX rename swaps the file in one step and a
        // reader sees either the old preset or the new one.
        fs::rename(temporary, path, error);
        if (error)
        {
            LogPreset(CLog::kError, PRESET_LOG_HEADER("WritePresetFile"), "Failed to write data to ",
                      QuotePresetPath(path), " with error : ", error.message());
            written = false;
        }
    }
    // After a successful rename the temporary name no longer exists, so only the failed paths have
    // something to remove.
    if (!written && !temporary.empty())
        RemoveQuietly(temporary);
    return written;
}

bool WritePresetFile(const std::string& path, PresetData& preset, const PresetStreamWriter& writer)
{
    // The empty function makes the rename depend on the write and the proof alone.
    return WritePresetFileIf(path, preset, writer, {});
}

bool WritePresetFile(const std::string& path, PresetData& preset)
{
    return WritePresetFile(path, preset, [](std::ostream& file, PresetData& record) {
        SavePresetDataToStream(file, record);
    });
}
} // namespace JuceKelvoraLib

#pragma once

// A folder whose entries cannot be removed or renamed while the object lives, as a read-only
// folder is to its user: its permissions for an ordinary user; for the super-user, whom
// permissions do not bind, the file system's immutable flag. IsSet() is false where neither
// took (a file system without the flag); the folder is as it was again afterwards.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace CoreTest
{
// Sets or clears the file system's immutable flag of the file or folder; false where it did not take.
inline bool SetImmutableFlag(const std::string& path, bool on)
{
    const int descriptor = open(path.c_str(), O_RDONLY);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    close(descriptor);
    return done;
}

class UnremovableFolder
{
public:
    explicit UnremovableFolder(const std::string& folder) : mFolder(folder)
    {
        std::error_code error;
        if (geteuid() != 0)
        {
            mPermissions = std::filesystem::status(folder, error).permissions();
            std::filesystem::permissions(folder, std::filesystem::perms(0555), std::filesystem::perm_options::replace,
                                         error);
            mSet = !error;
            return;
        }
        mSet = SetImmutable(true);
    }
    ~UnremovableFolder()
    {
        if (!mSet)
            return;
        std::error_code error;
        if (geteuid() != 0)
            std::filesystem::permissions(mFolder, mPermissions, std::filesystem::perm_options::replace, error);
        else
            SetImmutable(false);
    }
    UnremovableFolder(const UnremovableFolder&) = delete;
    UnremovableFolder& operator=(const UnremovableFolder&) = delete;

    bool IsSet() const { return mSet; }

private:
    bool SetImmutable(bool on) const { return SetImmutableFlag(mFolder, on); }

    std::string mFolder;
    std::filesystem::perms mPermissions = std::filesystem::perms::none;
    bool mSet = false;
};

// A file that cannot be removed or renamed while the object lives, its folder staying open to
// new files: the immutable flag, which binds the super-user only (the tests run as root).
// IsSet() is false for an ordinary user or where the flag did not take.
class UnremovableFile
{
public:
    explicit UnremovableFile(const std::string& file) : mFile(file) { mSet = geteuid() == 0 && SetImmutable(true); }
    ~UnremovableFile()
    {
        if (mSet)
            SetImmutable(false);
    }
    UnremovableFile(const UnremovableFile&) = delete;
    UnremovableFile& operator=(const UnremovableFile&) = delete;

    bool IsSet() const { return mSet; }

private:
    bool SetImmutable(bool on) const { return SetImmutableFlag(mFile, on); }

    std::string mFile;
    bool mSet = false;
};
} // namespace CoreTest

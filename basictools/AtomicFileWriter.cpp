/*
 * Writes a new file beside the target and renames it into place, from one string in
 * WriteFileAtomically or from a stream in AtomicFileStream. Both resolve links first, create the
 * temporary file exclusively, copy the old permissions, flush to disk and only then rename. The
 * temporary file sits in the target's folder because rename cannot cross file systems. In the
 * stream class, a non-empty mTemporary names a file that still awaits renaming or removal.
 */
#include "basictools/AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// realpath fails for a target that does not exist yet; the path is then used as given.
std::string ResolvedTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

// Unique within the process through the counter, across processes through the pid;
// O_EXCL refuses a leftover of the same name.
std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    return target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

bool WriteAll(int fd, const std::string& contents)
{
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than asked: with 4 of 10 written, the loop goes on with the 6
        // left.
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}
} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents)
{
    const std::string target = ResolvedTarget(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return false;

    const std::string temporary = TemporaryName(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;

    // The replacement keeps the permissions of the file it replaces.
    bool ok = !exists || ::fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, contents) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed step, and its own failure counts too.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

AtomicFileStream::AtomicFileStream(const std::string& path) : mTarget(ResolvedTarget(path))
{
    struct stat existing {};
    mReplaces = ::stat(mTarget.c_str(), &existing) == 0;
    if (mReplaces && !S_ISREG(existing.st_mode))
        return;
    const std::string temporary = TemporaryName(mTarget);
    // Created here, so that a leftover of the same name is refused as WriteFileAtomically does.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    const bool kept = !mReplaces || ::fchmod(fd, existing.st_mode & 07777) == 0;
    ::close(fd);
    // Set only once the file was created here, so Discard never removes a leftover that made open
    // fail.
    mTemporary = temporary;
    if (kept)
        mFile.open(mTemporary, std::ios::binary | std::ios::trunc);
    if (!mFile.is_open())
        Discard();
}

AtomicFileStream::~AtomicFileStream()
{
    Discard();
}

bool AtomicFileStream::Commit()
{
    if (!mFile.is_open())
        return false;
    mFile.close();
    bool ok = !mFile.fail();
    // std::ofstream offers no descriptor for fsync, so the closed file is opened again for it.
    const int fd = ::open(mTemporary.c_str(), O_RDONLY | O_CLOEXEC);
    ok = ok && fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    ok = ok && ::rename(mTemporary.c_str(), mTarget.c_str()) == 0;
    // The temporary name no longer exists after the rename, so Discard must not unlink it.
    if (ok)
        mTemporary.clear();
    Discard();
    return ok;
}

void AtomicFileStream::Discard()
{
    if (mFile.is_open())
        mFile.close();
    if (!mTemporary.empty())
        ::unlink(mTemporary.c_str());
    mTemporary.clear();
}

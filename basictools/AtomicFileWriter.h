#pragma once

#include <fstream>
#include <string>

// Replaces a file's contents so that a reader sees either the old file or the whole new
// one: the data goes to a temporary file in the same folder, which is flushed to disk and
// renamed over the target. On any failure the old file is left as it was and the
// temporary file is removed. A symbolic link is followed, so the link itself survives.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

// The same for a file written as a stream (lines as they come, a zip): the bytes go to a
// temporary file beside the target, which replaces it only at Commit. Until then, and for
// good when the writing fails or the object goes without Commit, the old file stays as it was.
class AtomicFileStream
{
public:
    // Not open when the target is something else than a file or the folder refuses the
    // temporary file.
    explicit AtomicFileStream(const std::string& path);
    ~AtomicFileStream();
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    bool IsOpen() const { return mFile.is_open(); }
    std::ostream& Stream() { return mFile; }
    // True when a file stood at the target before this one was opened.
    bool Replaces() const { return mReplaces; }
    // Closes and flushes to disk, then renames over the target; false when any write failed,
    // the temporary file then removed and the old file kept.
    bool Commit();
    // Closes and removes the temporary file: the old file stays.
    void Discard();

private:
    std::string mTarget;
    std::string mTemporary;
    std::ofstream mFile;
    bool mReplaces = false;
};

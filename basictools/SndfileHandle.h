#pragma once

#include "basictools/SndfileApi.h"

#include <string>

// One sound file opened through the run-time loaded sound-file library. Used by one
// thread at a time; destroying the handle closes its file.
class SndfileHandle
{
public:
    SndfileHandle() = default;
    ~SndfileHandle();
    SndfileHandle(const SndfileHandle&) = delete;
    SndfileHandle& operator=(const SndfileHandle&) = delete;

    // Closes the previous file first. An empty path leaves the handle closed and succeeds.
    // Without info the handle's own record, zeroed, receives the file's description.
    // Throws std::runtime_error when the library cannot be loaded.
    bool Open(const char* path, int mode, SF_INFO* info = nullptr);

    // Needs the library only when a file is open.
    void Close();

    // The library's text for its last error of an open, asked without a handle. Throws
    // std::runtime_error when the library cannot be loaded.
    static std::string LastErrorText();

    bool IsOpen() const { return mFile != nullptr; }
    SNDFILE* GetFile() const { return mFile; }
    const SF_INFO& GetInfo() const { return mInfo; }

private:
    SNDFILE* mFile = nullptr;
    SF_INFO mInfo{};
};

/*
 * Opens and closes one sound file through the function objects of SndfileLibrary. Open() first
 * closes the file held before, so a handle owns at most one, and an open the library refuses
 * leaves it closed.
 */
#include "basictools/SndfileHandle.h"

#include "basictools/Log.h"
#include "basictools/SndfileLibrary.h"

namespace
{
const char* const kCategory = "audio_engine";
} // namespace

SndfileHandle::~SndfileHandle()
{
    try
    {
        Close();
    }
    catch (...)
    {
        // A library without "sf_close" cannot close the file; the handle is let go anyway.
    }
}

bool SndfileHandle::Open(const char* path, int mode, SF_INFO* info)
{
    // Fetched before Close(): if loading throws, the file already open stays open.
    SndfileLibrary& library = SndfileLibrary::Instance();
    Close();
    if (path == nullptr || *path == '\0')
        return true;
    if (info == nullptr)
    {
        mInfo = SF_INFO{};
        info = &mInfo;
    }
    SNDFILE* file = library.mSfOpen(path, mode, info);
    if (file == nullptr)
        return false;
    mFile = file;
    CLog::Instance()->Log(kCategory, CLog::kNotice, "libsndfile: Opened sample file ", path);
    return true;
}

void SndfileHandle::Close()
{
    if (mFile == nullptr)
        return;
    SNDFILE* file = mFile;
    // Cleared before the call, so a throw from a missing sf_close cannot lead to a second close.
    mFile = nullptr;
    if (SndfileLibrary::Instance().mSfClose(file) != 0)
        CLog::Instance()->Log(kCategory, CLog::kError, "libsndfile: error while closing sample file");
}

std::string SndfileHandle::LastErrorText()
{
    SndfileLibrary& library = SndfileLibrary::Instance();
    if (!library.mSfStrerror)
        return {};
    const char* text = library.mSfStrerror(nullptr);
    return text != nullptr ? text : "";
}

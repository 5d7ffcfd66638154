#pragma once

// What the process writes to its standard error (file descriptor 2, as a C library below the
// code writes it) between Start and Stop: the descriptor is pointed at a file meanwhile.

#include <cstdio>
#include <string>

#include <unistd.h>

namespace TestSupport
{
class StandardErrorCapture
{
public:
    ~StandardErrorCapture() { Stop(); }

    bool Start()
    {
        std::fflush(stderr);
        mFile = std::tmpfile();
        if (mFile == nullptr)
            return false;
        mSaved = ::dup(STDERR_FILENO);
        return mSaved >= 0 && ::dup2(::fileno(mFile), STDERR_FILENO) >= 0;
    }
    // What was written; the descriptor is the process's own again.
    std::string Stop()
    {
        if (mSaved < 0)
            return mText;
        std::fflush(stderr);
        ::dup2(mSaved, STDERR_FILENO);
        ::close(mSaved);
        mSaved = -1;
        std::rewind(mFile);
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), mFile)) > 0)
            mText.append(buffer, read);
        std::fclose(mFile);
        mFile = nullptr;
        return mText;
    }

private:
    std::FILE* mFile = nullptr;
    int mSaved = -1;
    std::string mText;
};
} // namespace TestSupport

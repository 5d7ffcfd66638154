#pragma once

// Hermetic surroundings for the logger, path and singleton tests: a temporary folder,
// environment variables and std::cout restored afterwards, a recording log sink.

#include "basictools/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace CoreTest
{
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-core-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return mPath; }
    std::string File(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Sets (or, with nullopt, unsets) one environment variable for the scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName.c_str(), mOld->c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

// Takes over std::cout for the scope and restores its buffer and format flags.
class CoutCapture
{
public:
    CoutCapture() : mOldBuffer(std::cout.rdbuf(mCaptured.rdbuf())), mOldFlags(std::cout.flags()) {}
    ~CoutCapture()
    {
        std::cout.rdbuf(mOldBuffer);
        std::cout.flags(mOldFlags);
        std::cout.clear();
    }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;

    std::string Text() const { return mCaptured.str(); }
    std::streambuf* Buffer() { return mCaptured.rdbuf(); }

private:
    std::ostringstream mCaptured;
    std::streambuf* mOldBuffer;
    std::ios::fmtflags mOldFlags;
};

class RecordingOutput : public CLog::Output
{
public:
    void WriteLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }
    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A fresh logger per test with HOME in a temporary folder, std::cout captured and a
// recording sink; everything is put back in TearDown and the member destructors.
class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSingleton<CLog>::DeleteInstance();
        CSingleton<CLog>::Instance()->SetOutput(&mSink);
    }

    void TearDown() override
    {
        if (CSingleton<CLog>::HasInstance())
            CSingleton<CLog>::Instance()->SetOutput(nullptr);
        CSingleton<CLog>::DeleteInstance();
    }

    // Writes "log.conf" into the temporary folder and configures the logger with it.
    CLog* Configure(const std::string& conf, bool verbose = false)
    {
        const std::string path = mDir.File("log.conf");
        WriteFile(path, conf);
        CLog* log = CSingleton<CLog>::Instance();
        log->Configure(path, verbose, true);
        return log;
    }

    // The sink's lines, which carry the whole formatted line.
    std::vector<std::string> SinkLines() const { return mSink.Lines(); }

    TempDir mDir;
    ScopedEnv mHome{"HOME", mDir.Path()};
    CoutCapture mCout;
    RecordingOutput mSink;
};
} // namespace CoreTest

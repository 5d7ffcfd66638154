#pragma once

#include "basictools/Singleton.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

// The base name of a source path: constexpr, so __FILE__ costs nothing at run time.
constexpr const char* SourceFileName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

// The first values of a log call in the usual source-header form: "File.cpp:123".
#define LOG_SOURCE SourceFileName(__FILE__), ':', __LINE__

// One variable of a dump: a newline, "[LOG] ## ", its name, " = " and its value.
#define LOG_VAR(variable) '\n', "[LOG] ## ", #variable, " = ", (variable)

// The process-wide logger. Categories are free texts; a line is written when its level
// reaches the category's threshold (3 "warning" when "log.conf" does not name it) and
// output is on (a log file is open or "LogInRelease" is set).
class CLog : public CSingleton<CLog>
{
    friend class CSingleton<CLog>;

public:
    // Receives every written line, newline included, on the logging thread.
    class Output
    {
    public:
        virtual void WriteLine(const std::string& line) = 0;
        virtual ~Output();
    };

    static constexpr int kDebug = 0;
    static constexpr int kInfo = 1;
    static constexpr int kNotice = 2;
    static constexpr int kWarning = 3;
    static constexpr int kError = 4;
    static constexpr int kExcept = 5;
    static constexpr int kAssert = 6;

    ~CLog() override;

    // Reads the configuration file and opens the log file, to which std::cout is then bound.
    void Configure(const std::string& path, const std::string& outputFileOverride, bool verbose,
                   bool reportMissing);
    void Configure(const std::string& path, bool verbose, bool reportMissing);

    // Off: two boolean tests, no lock, no allocation.
    bool IsEnabled(const char* category, size_t length, int level)
    {
        if (!IsOutputOn())
            return false;
        return IsCategoryEnabled(std::string_view(category, length), level);
    }
    bool IsEnabled(const std::string& category, int level)
    {
        return IsEnabled(category.data(), category.size(), level);
    }
    // For literal categories: no temporary string on the disabled path.
    bool IsEnabled(const char* category, int level)
    {
        if (!IsOutputOn())
            return false;
        return IsCategoryEnabled(std::string_view(category), level);
    }

    // Formats and emits one line; does not test IsEnabled itself.
    void Write(const char* category, size_t length, int level, std::ostringstream& message);
    void Write(const std::string& category, int level, std::ostringstream& message);

    std::string FormatLine(const char* category, size_t length, int level,
                           const std::ostringstream& message) const;
    std::string FormatLine(const std::string& category, int level,
                           const std::ostringstream& message) const;

    // Throws std::logic_error (the condition text) when the category is enabled at
    // "except"; otherwise tells whether it is enabled at "assert".
    bool CheckAssert(const char* category, size_t length, const char* condition,
                     size_t conditionLength);

    // Formats the values only when the category and level are enabled.
    template <class... Args>
    void Log(const std::string& category, int level, const Args&... values)
    {
        if (IsEnabled(category.data(), category.size(), level))
            Emit(category.data(), category.size(), level, values...);
    }

    template <class... Args>
    void Log(const char* category, int level, const Args&... values)
    {
        if (!IsOutputOn())
            return;
        const size_t length = std::strlen(category);
        if (IsCategoryEnabled(std::string_view(category, length), level))
            Emit(category, length, level, values...);
    }

    // The sink is not owned; its owner clears it before destroying it. Once SetOutput (or
    // ClearOutput) has returned, no thread is inside the sink it replaced, so the owner may
    // destroy it. The sink is called with the sink lock held: it must not log, and it must not
    // wait for another thread (the message thread least of all).
    void SetOutput(Output* output);
    // Clears the sink only when it is this one: a view going away leaves a newer view in place.
    void ClearOutput(const Output* output);
    Output* GetOutput() const { return mOutput.load(std::memory_order_acquire); }

    // "debug" .. "assert"; the number as text for any other level.
    static std::string LevelName(int level);

    // The log file's name as the last configuration left it (empty when none).
    std::string GetOutputFile() const;

private:
    CLog();

    bool IsOutputOn() const
    {
        return mLogInRelease.load(std::memory_order_acquire) ||
               mRedirected.load(std::memory_order_acquire);
    }

    bool IsCategoryEnabled(std::string_view category, int level);

    template <class... Args>
    void Emit(const char* category, size_t length, int level, const Args&... values)
    {
        std::ostringstream message;
        ((message << values), ...);
        Write(category, length, level, message);
    }

    void ParseLine(const std::string& line, bool verbose, int& debugAll);
    void ParseCategoryLine(const std::string& category, const std::string& value, bool verbose,
                           int debugAll);
    std::string StartTimeStamp() const;
    void BindStandardOutput();
    void RestoreStandardOutput();

    std::atomic<Output*> mOutput{nullptr};
    // Held while a line is handed to the sink and while the sink is replaced.
    std::mutex mSinkMutex;
    std::map<std::string, int, std::less<>> mCategoryLevels;
    std::string mOutputFile;
    bool mExtendedFilename = true;
    std::atomic<bool> mLogInRelease{false};
    std::atomic<bool> mRedirected{false};
    std::ofstream mLogFile;
    std::chrono::system_clock::time_point mStartTime;

    // What std::cout wrote to before it was bound to the log file.
    std::streambuf* mPreviousCoutBuffer = nullptr;
    // Guards the category table and keeps whole lines together on std::cout.
    mutable std::mutex mMutex;
};

template <class Category, class Message>
void LogInfo(const Category& category, const Message& message)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kInfo, message);
}

template <class Category, class Message>
void LogNotice(const Category& category, const Message& message)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kNotice, message);
}

template <class Category, class Message>
void LogWarning(const Category& category, const Message& message)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kWarning, message);
}

template <class Category, class Message>
void LogError(const Category& category, const Message& message)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kError, message);
}

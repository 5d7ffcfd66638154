/*
 * Reads a configuration file into one threshold per category, then formats log lines and sends
 * them to a file, the console or a registered sink. Configure parses the file, opens the output
 * file and points std::cout at it, so ordinary prints land there as well. Callers test the
 * category before Write, which does not check the level itself. mMutex guards the thresholds, the
 * file and the binding of std::cout, while mSinkMutex guards the sink. Write takes the two one
 * after the other, never nested. The binding must be undone before the log file closes.
 */
#include "basictools/Log.h"

#include "basictools/PathTools.h"
#include "basictools/StringUtils.h"

#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace
{
// A name's index is the threshold that ParseCategoryLine stores for it, so the order matters:
// "warning" gives 3. kLevelCount must match the number of names.
const char* const kLevelNames[] = {"debug", "info", "notice", "warning", "error", "except", "assert"};
constexpr int kLevelCount = 7;
constexpr int kDefaultThreshold = CLog::kWarning;
constexpr int kUnknownLevelThreshold = CLog::kError;
const char* const kOffName = "off";
// Longer lines of "log.conf" are cut to this length.
constexpr size_t kMaxConfLineLength = 255;
const char* const kBanner = "###################### ";

// The C library's text-to-integer reading: leading blanks and a sign, trailing text ignored.
long LeadingInteger(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // Starting rfind at 0 allows a match only at the front, so the rest of the text is not
    // searched.
    return text.rfind(prefix, 0) == 0;
}
} // namespace

CLog::Output::~Output() = default;

CLog::CLog() : mStartTime(std::chrono::system_clock::now())
{
    std::cout.clear();
}

CLog::~CLog()
{
    // std::cout outlives this object's file buffer, so it gets its earlier buffer back before the
    // file is closed.
    std::lock_guard<std::mutex> lock(mMutex);
    RestoreStandardOutput();
    mLogFile.close();
}

// A level outside the table is shown as its number: 9 gives "9".
std::string CLog::LevelName(int level)
{
    if (level >= 0 && level < kLevelCount)
        return kLevelNames[level];
    return std::to_string(level);
}

std::string CLog::GetOutputFile() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mOutputFile;
}

void CLog::Configure(const std::string& path, bool verbose, bool reportMissing)
{
    Configure(path, std::string(), verbose, reportMissing);
}

void CLog::Configure(const std::string& path, const std::string& outputFileOverride, bool verbose,
                     bool reportMissing)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Each call starts the categories afresh, including those that IsCategoryEnabled added with
    // the default threshold.
    mCategoryLevels.clear();
    mLogInRelease.store(false, std::memory_order_release);
    mRedirected.store(false, std::memory_order_release);

    if (path.empty())
    {
        std::cout << "#### Log conf file empty." << std::endl;
    }
    else
    {
        std::cout << std::left;
        if (verbose)
            std::cout << "## Config File : " << path << std::endl;
        std::ifstream file(path);
        if (!file.is_open())
        {
            if (reportMissing)
                std::cout << "Conf file " << path << " not found." << std::endl;
        }
        else
        {
            if (verbose)
                std::cout << kBanner << std::endl
                          << "## Log Conf parsing ## " << std::endl
                          << kBanner << std::endl;
            // Lives for one parse and is changed by ParseLine, so DebugAllFlag acts only on the
            // category lines below it.
            int debugAll = 0;
            std::string line;
            while (std::getline(file, line))
            {
                if (line.size() > kMaxConfLineLength)
                    line.resize(kMaxConfLineLength);
                ParseLine(line, verbose, debugAll);
            }
            if (verbose)
                std::cout << kBanner << std::endl;
        }
    }

    // Applied after parsing, so the override beats an OutputFile line, and it works even when the
    // configuration file is missing.
    if (!outputFileOverride.empty())
        mOutputFile = outputFileOverride;
    if (!mOutputFile.empty())
    {
        // A bare name such as "run.log" is placed in the folder obtained here; a name with a slash
        // or backslash is used as it stands.
        if (mOutputFile.find_first_of("/\\") == std::string::npos)
        {
            std::string desktop;
            PathTools::GetSpecialFolder(3, desktop);
            if (desktop.empty() || desktop.back() != '/')
                desktop += '/';
            mOutputFile = desktop + mOutputFile;
        }
        if (mExtendedFilename)
            mOutputFile += "_" + StartTimeStamp();
    }
    if (verbose)
        std::cout << "## Final Output File : " << mOutputFile << std::endl;

    // A logger whose file is already open keeps that file.
    if (!mLogFile.is_open() && !mOutputFile.empty())
        mLogFile.open(mOutputFile, std::ios::out | std::ios::trunc);
    // Also true when an earlier call opened the file. The message below is printed after the
    // binding, so it goes into the log file and not to the console.
    if (mLogFile.is_open())
    {
        BindStandardOutput();
        mRedirected.store(true, std::memory_order_release);
        std::cout << "#### Stdout redirected to file " << mOutputFile << std::endl;
    }
    else if (verbose)
    {
        std::cout << "#### Output file not open (" << mOutputFile << ")" << std::endl;
    }
}

void CLog::ParseLine(const std::string& rawLine, bool verbose, int& debugAll)
{
    std::string line;
    line.reserve(rawLine.size());
    for (char c : rawLine)
        if (c != '\n' && c != '\r')
            line += c;

    // Past this test the line has at least one character, which the look at line[0] below relies
    // on.
    if (line.find_first_not_of(" \t") == std::string::npos)
        return;
    if (StartsWith(line, "//") || line[0] == '#')
        return;

    std::vector<std::string> words;
    StringUtils::Split(line, words, "\t ", false);
    // Exactly a key and a value are accepted, so a value cannot contain a blank or be followed by
    // a remark. Lines starting with "PERF_" are skipped without a warning, whether well-formed or
    // not.
    if (words.size() != 2)
    {
        if (!StartsWith(words[0], "PERF_"))
            std::cout << "## WARNING : this line is ignored as not well-formed " << line
                      << std::endl;
        return;
    }

    const std::string& key = words[0];
    const std::string& value = words[1];
    if (StartsWith(key, "PERF_"))
        return;
    if (key == "OutputFile")
    {
        mOutputFile = value;
        std::cout << "## OutputFile : " << value << std::endl;
    }
    else if (key == "ExtendedFilename")
    {
        // Only a number above zero switches the flag on: "1" does, while "true" reads as 0 and
        // leaves it off. The other two flags are read the same way.
        mExtendedFilename = LeadingInteger(value) > 0;
        std::cout << "## ExtendedFilename : " << value << std::endl;
    }
    else if (key == "LogInRelease")
    {
        mLogInRelease.store(LeadingInteger(value) > 0, std::memory_order_release);
        std::cout << "## LogInRelease : " << value << std::endl;
    }
    else if (key == "DebugAllFlag")
    {
        debugAll = LeadingInteger(value) > 0 ? 1 : 0;
        std::cout << "## DebugAllFlag : " << value << std::endl;
    }
    else
    {
        ParseCategoryLine(key, value, verbose, debugAll);
    }
}

void CLog::ParseCategoryLine(const std::string& category, const std::string& value, bool verbose,
                             int debugAll)
{
    if (verbose)
        std::cout << "## Category : " << std::left << std::setw(12) << category
                  << " level : " << value << std::endl;
    int threshold = kUnknownLevelThreshold;
    // With the flag on, the line's own value is not looked at, so even "off" yields kDebug.
    if (debugAll > 0)
    {
        threshold = kDebug;
    }
    else
    {
        int level = 0;
        // The comparison is exact and case-sensitive: "error" gives 4, "off" matches no name and
        // gives 7, and "Error" is reported and falls back to kUnknownLevelThreshold.
        while (level < kLevelCount && value != kLevelNames[level])
            ++level;
        if (level < kLevelCount)
            threshold = level;
        else if (value == kOffName)
            // Above every level: the category writes nothing, errors included.
            threshold = kLevelCount;
        else
            std::cout << "Log level " << value << " not existing." << '\n';
    }
    // The first line for a category wins.
    mCategoryLevels.emplace(category, threshold);
}

std::string CLog::StartTimeStamp() const
{
    const std::time_t start = std::chrono::system_clock::to_time_t(mStartTime);
    char buffer[64] = {};
    if (ctime_r(&start, buffer) == nullptr)
        return {};
    // "Www Mmm dd hh:mm:ss yyyy\n" becomes "yyyy_Mmm_dd_hh-mm-ss".
    std::string text = buffer;
    StringUtils::ReplaceAll(text, " ", "_");
    StringUtils::ReplaceAll(text, ":", "-");
    StringUtils::ReplaceAll(text, "\n", "");
    const size_t lastUnderscore = text.rfind('_');
    const size_t firstUnderscore = text.find('_');
    if (lastUnderscore == std::string::npos || text.size() < 5)
        return text;
    const std::string year = text.substr(lastUnderscore + 1);
    // The 5 characters cut are the underscore and the four-digit year. What follows starts at the
    // first underscore, which drops the weekday and leaves that underscore as the separator after
    // the year.
    const std::string withoutYear = text.substr(0, text.size() - 5);
    return year + withoutYear.substr(std::min(firstUnderscore, withoutYear.size()));
}

void CLog::BindStandardOutput()
{
    // On a second Configure std::cout already writes to the log file. Storing that buffer as the
    // previous one would lose the original, and RestoreStandardOutput could not bring it back.
    std::streambuf* previous = std::cout.rdbuf(mLogFile.rdbuf());
    if (previous != mLogFile.rdbuf())
        mPreviousCoutBuffer = previous;
    std::cout.clear();
}

void CLog::RestoreStandardOutput()
{
    // Only undo our own binding: std::cout must never keep writing to a closed file.
    if (mPreviousCoutBuffer != nullptr && std::cout.rdbuf() == mLogFile.rdbuf())
    {
        // Flushed while the log buffer is still attached, so that pending text reaches the log
        // file.
        std::cout.flush();
        std::cout.rdbuf(mPreviousCoutBuffer);
        std::cout.clear();
    }
    mPreviousCoutBuffer = nullptr;
}

// A level passes when it is at or above the category's threshold: at kWarning, an error passes and
// an info line does not. A category seen for the first time is stored with the default, so the
// lookup can change the map and needs the lock. mMutex is not recursive, so this must not be
// called while it is held.
bool CLog::IsCategoryEnabled(std::string_view category, int level)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mCategoryLevels.find(category);
    if (it == mCategoryLevels.end())
        it = mCategoryLevels.emplace(std::string(category), kDefaultThreshold).first;
    return level >= it->second;
}

std::string CLog::FormatLine(const char* category, size_t length, int level,
                             const std::ostringstream& message) const
{
    // Microseconds since construction are printed as whole milliseconds: 1234567 becomes 1234. The
    // widths below are minimums, so a longer category shifts the columns but is not cut.
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now() - mStartTime)
                             .count();
    // The cast to a pointer makes the stream print the thread's identifier as an address.
    const void* thread = reinterpret_cast<const void*>(static_cast<uintptr_t>(pthread_self()));
    std::ostringstream line;
    line << std::left << std::setfill(' ') << "[LOG] " << std::setw(6) << elapsed / 1000 << " | "
         << std::setw(5) << thread << " | " << std::setw(15) << std::string_view(category, length)
         << " | " << std::setw(6) << LevelName(level) << " | " << message.str() << '\n';
    return line.str();
}

std::string CLog::FormatLine(const std::string& category, int level,
                             const std::ostringstream& message) const
{
    return FormatLine(category.data(), category.size(), level, message);
}

void CLog::Write(const char* category, size_t length, int level, std::ostringstream& message)
{
    // Formatted before any lock is taken, so threads wait only for the output itself.
    const std::string line = FormatLine(category, length, level, message);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mLogFile.is_open())
        {
            // std::cout is bound to the log file here, so this writes to the file and flushes line
            // by line.
            std::cout << line << std::flush;
        }
        else if (mLogInRelease.load(std::memory_order_acquire))
        {
            // Console output colours warnings yellow and errors red; the reset code ends each
            // line, coloured or not.
            if (level == kWarning)
                std::cout << "\x1b[1;33m";
            else if (level == kError)
                std::cout << "\x1b[1;31m";
            std::cout << line << "\x1b[0m" << std::flush;
        }
    }
    // Without a sink no lock is taken; with one, the sink lock keeps it alive for the call.
    if (mOutput.load(std::memory_order_acquire) == nullptr)
        return;
    // The pointer is read again under the lock because the sink may have been cleared since the
    // first test. WriteLine runs with mSinkMutex held, so a sink must not log through this object
    // or call SetOutput or ClearOutput from there.
    std::lock_guard<std::mutex> lock(mSinkMutex);
    if (Output* output = mOutput.load(std::memory_order_acquire))
        output->WriteLine(line);
}

void CLog::SetOutput(Output* output)
{
    // Waits for a WriteLine in progress, so once this returns the former sink is no longer called
    // and may be destroyed.
    std::lock_guard<std::mutex> lock(mSinkMutex);
    mOutput.store(output, std::memory_order_release);
}

void CLog::ClearOutput(const Output* output)
{
    std::lock_guard<std::mutex> lock(mSinkMutex);
    // Clears only the caller's own sink: if A was replaced by B, a late ClearOutput(A) leaves B in
    // place.
    if (mOutput.load(std::memory_order_acquire) == output)
        mOutput.store(nullptr, std::memory_order_release);
}

void CLog::Write(const std::string& category, int level, std::ostringstream& message)
{
    Write(category.data(), category.size(), level, message);
}

bool CLog::CheckAssert(const char* category, size_t length, const char* condition,
                       size_t conditionLength)
{
    // kExcept is tested first, so a category enabled at both levels throws. The result therefore
    // speaks only for categories not enabled at kExcept. The condition is copied by length and
    // needs no terminating null.
    if (IsEnabled(category, length, kExcept))
        throw std::logic_error(std::string(condition, conditionLength));
    return IsEnabled(category, length, kAssert);
}

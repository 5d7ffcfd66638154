#pragma once

#include "basictools/Log.h"

#include <string>
#include <string_view>

namespace AssertDetail
{
inline std::string_view CategoryText(const char* category) { return category; }
inline std::string_view CategoryText(const std::string& category) { return category; }
inline std::string_view CategoryText(std::string_view category) { return category; }

// Writes "assert fail  => <condition>\nat file : <file><separator><line>\n<values>" at
// level "error" when the category is enabled there.
template <class... Args>
void Report(std::string_view category, std::string_view condition, const char* file,
            const char* separator, int line, const Args&... values)
{
    CLog* log = CSingleton<CLog>::Instance();
    if (!log->IsEnabled(category.data(), category.size(), CLog::kError))
        return;
    std::ostringstream message;
    message << "assert fail  => " << condition << '\n'
            << "at file : " << file << separator << line << '\n';
    ((message << values), ...);
    log->Write(category.data(), category.size(), CLog::kError, message);
}

// The strict form: reports, then throws std::logic_error when the category is enabled
// at "except".
template <class... Args>
void StrictFailed(std::string_view category, std::string_view condition, const char* file,
                  int line, const Args&... values)
{
    Report(category, condition, file, ":", line, values...);
    CSingleton<CLog>::Instance()->CheckAssert(category.data(), category.size(), condition.data(),
                                              condition.size());
}

// The log-only form: reports and never throws.
template <class... Args>
void SoftFailed(std::string_view category, std::string_view condition, const char* file, int line,
                const Args&... values)
{
    Report(category, condition, file, " +", line, values...);
}
} // namespace AssertDetail

// The condition's text is taken by the public macros, before any macro in it is expanded.
#define VEXO_ASSERT_CHECK(failed, category, condition, conditionText, ...)                          \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
            AssertDetail::failed(AssertDetail::CategoryText(category), conditionText,              \
                                 SourceFileName(__FILE__), __LINE__, ##__VA_ARGS__);               \
    } while (false)

// Optional values after the condition: a message, or LOG_VAR(variable) dumps.
#define StrictAssert(category, condition, ...)                                                     \
    VEXO_ASSERT_CHECK(StrictFailed, category, condition, #condition, ##__VA_ARGS__)

#define SoftAssert(category, condition, ...)                                                       \
    VEXO_ASSERT_CHECK(SoftFailed, category, condition, #condition, ##__VA_ARGS__)

// A strict failure whose condition text is known only at run time, such as a caught
// exception's text in an exception handler.
#define StrictAssertFail(category, conditionText, ...)                                             \
    AssertDetail::StrictFailed(AssertDetail::CategoryText(category), (conditionText),              \
                               SourceFileName(__FILE__), __LINE__, ##__VA_ARGS__)

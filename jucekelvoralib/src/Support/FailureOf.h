#pragma once

// Runs a call at a boundary that nothing may leave (a toolkit callback, a timer): the text of
// what it threw, or nothing when it returned.

#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/Log.h"

#include <exception>
#include <optional>
#include <string>

namespace JuceKelvoraLib
{
inline std::optional<std::string> FailureOf(FunctionRef call)
{
    try
    {
        call();
        return std::nullopt;
    }
    catch (const std::exception& error)
    {
        return std::string(error.what());
    }
    catch (...)
    {
        return std::string("unknown exception");
    }
}

// FailureOf, with the failure logged under "gui" as "<owner> <where>: <text>"; true when the
// call failed.
inline bool LoggedFailureOf(const std::string& owner, const char* where, FunctionRef call)
{
    const std::optional<std::string> failure = FailureOf(call);
    if (failure)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, owner + " " + where + ": " + *failure);
    return failure.has_value();
}
} // namespace JuceKelvoraLib

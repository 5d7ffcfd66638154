#pragma once

// Runs a call at a boundary that nothing may leave (a toolkit callback, a timer): the text of
// what it threw, or nothing when it returned.

#include "jucekelvoralib/src/widgets/FunctionRef.h"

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
} // namespace JuceKelvoraLib

#pragma once

// The keyboards' mouse handlers, slots and destructors end here: what a write throws is
// logged under "gui" with the keyboard's name, and the editor goes on.

#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"

#include <string>

namespace JuceKelvoraLib
{
inline void RunAtKeyboardBoundary(const char* kind, const std::string& name, const char* function, FunctionRef call)
{
    if (const std::optional<std::string> failure = FailureOf(call))
        CLog::Instance()->Log("gui", CLog::kError, kind, " ", name, " [ ", function, " ] ", *failure);
}
} // namespace JuceKelvoraLib

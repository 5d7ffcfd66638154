#pragma once

// Which host application the plug-in runs in, recognised from the executable path of the
// process. Several host-specific workarounds ask for it.

#include "basictools/PathTools.h"

#include <cstdint>
#include <functional>
#include <string>

namespace WrapperLib
{
// 0: an unrecognised host.
using HostApplication = uint32_t;

// Gives the full path of the process's executable ("" when the system cannot tell).
using ExecutablePathProvider = std::function<std::string()>;

// The code of the first known host whose text occurs (case-insensitively) in the path or in
// its file name; 0 when none does. Keeps no state.
HostApplication DetectHostApplicationFromPath(const std::string& path);
} // namespace WrapperLib

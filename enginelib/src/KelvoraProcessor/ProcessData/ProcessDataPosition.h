#pragma once

#include "basictools/Log.h"

// The positioned prefix of the process-data manager's log lines.
#define PROCESS_DATA_POSITION(operation) "ProcessDataManager.cpp", ':', __LINE__, " [ ", operation, " ] "

namespace WrapperLib
{
// A positioned log line written out of line: the audio path's error reports would otherwise
// widen the call frame of every parameter change. `line` is the caller's __LINE__.
template <class... Args>
[[gnu::cold, gnu::noinline]] void LogProcessDataError(const char* category, const char* operation, int line,
                                                      const Args&... values)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kError, "ProcessDataManager.cpp", ':', line, " [ ", operation,
                                      " ] ", values...);
}
} // namespace WrapperLib

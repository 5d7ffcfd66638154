#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"
#include "basictools/PathTools.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace WrapperLib
{
namespace
{
constexpr const char* kCategory = "external";

// The local time in the C library's ctime form without blanks and line breaks.
std::string TimeName()
{
    const std::time_t now = std::time(nullptr);
    char text[64] = {};
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
    std::string name(text);
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](char c) { return c == ' ' || c == '\n' || c == '\r'; }),
               name.end());
    return name;
}

// The folder the log file is written to; the logger's own default folder when it writes
// to no file. Never the host's working folder.
std::string DumpFolder()
{
    const std::string logFile = CSingleton<CLog>::Instance()->GetOutputFile();
    std::string folder = logFile.find('/') != std::string::npos ? PathTools::GetParentPath(logFile) : "";
    if (folder.empty() && !PathTools::GetSpecialFolder(3, folder))
        folder.clear();
    return PathTools::RemoveTrailingSeparators(folder);
}

// Creates a new file exclusively: an existing file (or a link planted there) is never
// opened. The name gets a counter when the time-based one is taken.
int CreateUnique(const std::string& folder, std::string& path)
{
    const std::string base = folder + "/" + TimeName();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        path = base + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".dumplog";
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}
} // namespace

void PlugInHandler::Log(const char* text, int severity)
{
    const int level = severity == Processor::kLogError     ? CLog::kError
                      : severity == Processor::kLogWarning ? CLog::kWarning
                                                           : CLog::kNotice;
    CSingleton<CLog>::Instance()->Log(kCategory, level, text != nullptr ? text : "");
}

void PlugInHandler::DumpData(const void* data, uint64_t size)
{
    CLog* log = CSingleton<CLog>::Instance();
    const std::string folder = DumpFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string path;
    const int descriptor = CreateUnique(folder, path);
    log->Log(kCategory, CLog::kNotice, "Dump data in file ", path);
    if (descriptor < 0)
    {
        log->Log(kCategory, CLog::kError, "File failed to open", path);
        return;
    }
    const char* bytes = static_cast<const char*>(data);
    const uint64_t limit = std::min(size, kMaxDumpSize);
    const uint64_t length = bytes != nullptr ? strnlen(bytes, limit) : 0;
    uint64_t written = 0;
    while (written < length)
    {
        const ssize_t step = ::write(descriptor, bytes + written, length - written);
        if (step <= 0)
            break;
        written += static_cast<uint64_t>(step);
    }
    ::close(descriptor);
}
} // namespace WrapperLib

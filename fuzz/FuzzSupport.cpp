#include "FuzzSupport.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace VexoFuzz
{
namespace
{
namespace fs = std::filesystem;

// The HOME of the process, kept by ClearScratch.
const char* const kHomeName = "home";
// The scratch folder lies two folders deep in folders of the process's own, each holding only
// the next: a reader's write that climbs one or two levels out of the scratch folder lands in
// one of them, where AbortUnlessScratchHoldsOnly sees it.
const char* const kOuterName = "outer";
const char* const kScratchName = "scratch";

fs::path ScratchPath()
{
    return fs::path(ScratchFolder()).parent_path();
}

void AbortUnlessFolderHolds(const fs::path& folder, const std::vector<std::string>& names)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (std::find(names.begin(), names.end(), name) == names.end())
            std::abort();
    }
}
} // namespace

const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path own = base / ("vexo-fuzz-" + std::to_string(getpid()));
        fs::remove_all(own, error);
        const fs::path path = own / kOuterName / kScratchName;
        fs::create_directories(path);
        // Not left behind when the run ends normally.
        static struct SRemover
        {
            fs::path mPath;
            ~SRemover()
            {
                std::error_code ignored;
                fs::remove_all(mPath, ignored);
            }
        } remover{own};
        return path.string() + "/";
    }();
    return folder;
}

void ClearScratch()
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder(), error))
        if (entry.path().filename() != kHomeName)
            fs::remove_all(entry.path(), error);
}

void AbortUnlessScratchHoldsOnly(const std::vector<std::string>& names)
{
    std::vector<std::string> allowed = names;
    allowed.push_back(kHomeName);
    const fs::path scratch = ScratchPath();
    AbortUnlessFolderHolds(scratch, allowed);
    AbortUnlessFolderHolds(scratch.parent_path(), {kScratchName});
    AbortUnlessFolderHolds(scratch.parent_path().parent_path(), {kOuterName});
}

std::string WriteScratchFile(const std::string& relative, const std::string& bytes)
{
    const std::string path = ScratchFolder() + relative;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t maxParts)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string separator(kPartSeparator);
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < maxParts)
    {
        const size_t found = input.find(separator, start);
        if (found == std::string::npos)
            break;
        parts.push_back(input.substr(start, found - start));
        start = found + separator.size();
    }
    parts.push_back(input.substr(start));
    return parts;
}

void QuietEnvironment()
{
    static const bool done = [] {
        const std::string home = ScratchFolder() + kHomeName;
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        // No log.conf is read: every category stays at its default and nothing is written.
        CSingleton<CLog>::Instance();
        return true;
    }();
    (void)done;
}
} // namespace VexoFuzz

#include "wrapperlib/src/actions/SamplePaths.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace WrapperLib::SamplePaths
{
namespace fs = std::filesystem;

std::string NormalizePath(const std::string& path)
{
    if (path.empty())
        return path;
    const bool absolute = path.front() == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            parts.emplace_back(path, start, end - start);
        start = end + 1;
    }
    // From the last component to the first, as ".." cancels what lies before it.
    std::vector<std::string> kept;
    std::size_t pendingParents = 0;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
    {
        if (*part == ".")
            continue;
        if (*part == "..")
            ++pendingParents;
        else if (pendingParents > 0)
            --pendingParents;
        else
            kept.push_back(*part);
    }
    std::string result = absolute ? "/" : "";
    if (!absolute)
        for (; pendingParents > 0; --pendingParents)
            kept.emplace_back("..");
    for (auto part = kept.rbegin(); part != kept.rend(); ++part)
    {
        if (!result.empty() && result.back() != '/')
            result += '/';
        result += *part;
    }
    return result.empty() ? "." : result;
}

std::string MakeCanonicalPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    std::string canonical = fs::weakly_canonical(fs::path(path), error).string();
    if (error)
        canonical = NormalizePath(path);
    while (canonical.size() > 1 && canonical.back() == '/')
        canonical.pop_back();
    return canonical;
}

std::string LowerExtension(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last == "." || last == "..")
        return {};
    const std::size_t dot = last.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = last.substr(dot);
    for (char& character : extension)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return extension;
}

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

EEntry Examine(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
        return EEntry::kMissing;
    return fs::is_regular_file(status) ? EEntry::kFile : EEntry::kOther;
}

std::string Join(const std::string& prefix, const std::string& path)
{
    if (prefix.empty())
        return path;
    if (path.empty())
        return prefix;
    return prefix.back() == '/' ? prefix + path : prefix + "/" + path;
}

bool Below(const std::string& path, const std::string& folder, std::string& rest)
{
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0)
        return false;
    if (path.size() == folder.size())
    {
        rest.clear();
        return true;
    }
    // A prefix ends at a separator: /S/Inst does not hold /S/Inst2.
    if (folder.back() == '/')
    {
        rest = path.substr(folder.size());
        return true;
    }
    if (path[folder.size()] != '/')
        return false;
    rest = path.substr(folder.size() + 1);
    return true;
}
} // namespace WrapperLib::SamplePaths

/*
 * Takes paths apart and joins them as plain text, and asks the system where the running code lies,
 * what exists and which folders the environment names. Nothing is kept between calls, so their
 * order does not matter. RemoveExtension and GetExtension cut at the same dot, so their results
 * joined give back the path. The home-based special folders start as text with a leading "~",
 * which is expanded last.
 */
#include "basictools/PathTools.h"

#include "basictools/StringUtils.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <cstdio>
#include <cstdlib>

namespace PathTools
{
std::string GetCurrentBinaryPath()
{
    Dl_info info{};
    // The address passed is this function's own, so the answer is the image this code is linked
    // into, whichever program loaded it.
    if (dladdr(reinterpret_cast<void*>(&GetCurrentBinaryPath), &info) == 0 ||
        info.dli_fname == nullptr)
    {
        std::fputs("dladdr failed\n", stderr);
        return {};
    }
    std::string path = info.dli_fname;
    // The image's own place, with every link resolved: a VST2 host loads the plug-in through
    // a link in its plug-in folder, and the installation around it is where the link points.
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved) != nullptr)
        path = resolved;
    StringUtils::ReplaceAll(path, "/./", "/");
    return path;
}

std::string GetHostExecutablePath()
{
    char buffer[8192];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length < 0)
    {
        std::fputs("GetHostFullPath failed\n", stderr);
        return {};
    }
    return std::string(buffer, static_cast<size_t>(length));
}

std::string RemoveTrailingSeparators(const std::string& path)
{
    // An empty path or one made of separators alone gives "". In "a/b//" the last other character
    // is at 2, so three characters are kept.
    const size_t last = path.find_last_not_of("/\\");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

bool PathExists(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status);
}

std::string GetParentPath(const std::string& path)
{
    const std::string trimmed = RemoveTrailingSeparators(path);
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? std::string() : trimmed.substr(0, slash);
}

std::string JoinPath(const std::string& left, const std::string& right)
{
    if (right.empty())
        return left;
    // right is not empty here, so front() is valid; left is tested for empty before back() is
    // read.
    if (left.empty() || left.back() == '/' || right.front() == '/')
        return left + right;
    return left + "/" + right;
}

std::string GetFileName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace
{
// The position of the last component's extension dot, or npos.
size_t ExtensionDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return dot;
    const size_t slash = path.rfind('/');
    // In "a.b/c" the dot at 1 lies before the slash at 3, so there is no extension; in "a/.b" the
    // whole ".b" counts as one.
    return (slash == std::string::npos || dot > slash) ? dot : std::string::npos;
}

std::string ExpandHome(std::string folder)
{
    if (!folder.empty() && folder[0] == '~')
    {
        if (const char* home = std::getenv("HOME"))
            folder.replace(0, 1, home);
    }
    return folder;
}

// The shared-data root: the XDG data home.
std::string DataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset. Both results end with "/", like the other folders of
    // GetSpecialFolder.
    if (xdg != nullptr && *xdg != '\0')
        return std::string(xdg) + "/";
    return "~/.local/share/";
}
} // namespace

std::string RemoveExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string GetExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string RemoveLibPrefix(const std::string& name)
{
    // compare stops at the end of a shorter name, so "li" is merely unequal and comes back whole.
    return name.compare(0, 3, "lib") == 0 ? name.substr(3) : name;
}

std::string GetLibraryFileName(const std::string& name)
{
    return "lib" + name + ".so";
}

std::string GetSeparator()
{
    return "/";
}

bool GetSpecialFolder(unsigned index, std::string& out)
{
    switch (index)
    {
    case 0: out = ExpandHome(DataHome()); return true;
    case 1:
    case 2: out.clear(); return true;
    case 3: out = ExpandHome("~/Desktop/"); return true;
    case 4: out = ExpandHome("~/Downloads/"); return true;
    case 5: out = ExpandHome("~/"); return true;
    case 6: out = "/"; return true;
    default: return false;
    }
}
} // namespace PathTools

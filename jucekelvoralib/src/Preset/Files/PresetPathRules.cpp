/*
 * Decides whether names and paths may be used in the preset tree. A joined path is built from
 * checked components and then has to pass the containment test, which compares path elements first
 * as text and then with links resolved.
 */
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// Strictly below: root itself is not inside.
bool IsBelow(const fs::path& root, const fs::path& path)
{
    // Whole elements are compared, not characters, so "/a/bc" is not below "/a/b".
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p)
    {
        if (r->empty() && std::next(r) == root.end())
            break; // a trailing separator of root
        if (p == path.end() || *r != *p)
            return false;
    }
    // A trailing separator yields an empty element, so "/a/" does not count as below "/a".
    for (; p != path.end(); ++p)
        if (!p->empty())
            return true;
    return false;
}
} // namespace

bool IsSafePresetPathComponent(const std::string& component)
{
    if (component.empty() || component == "." || component == "..")
        return false;
    // The length 3 is needed: without it the string would end at the NUL and the NUL would not be
    // searched for.
    return component.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool IsPathInsideRoot(const std::string& root, const std::string& path)
{
    if (root.empty())
        return false;
    const fs::path lexicalRoot = fs::path(root).lexically_normal();
    const fs::path lexicalPath = fs::path(path).lexically_normal();
    if (!IsBelow(lexicalRoot, lexicalPath))
        return false;
    std::error_code error;
    const fs::path realRoot = fs::weakly_canonical(lexicalRoot, error);
    if (error)
        return true; // nothing resolvable: the lexical answer stands
    // Catches a link inside root that leads out of it. The weak form accepts a file that does not
    // exist yet, as before a first save.
    const fs::path realPath = fs::weakly_canonical(lexicalPath, error);
    return !error && IsBelow(realRoot, realPath);
}

std::string JoinPresetPath(const std::string& root, const std::vector<std::string>& components)
{
    std::string path = root;
    for (const std::string& component : components)
    {
        if (!IsSafePresetPathComponent(component))
            return {};
        path += "/";
        path += component;
    }
    return IsPathInsideRoot(root, path) ? path : std::string();
}
} // namespace JuceKelvoraLib

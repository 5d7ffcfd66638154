/*
 * Keeps a stack of canonical paths, one for each living Entry: the constructor checks and pushes,
 * the destructor pops.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutIncludeChain.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// One name per file, whichever way the layout spelt its path.
std::string CanonicalPath(const std::string& path)
{
    // The weak form also accepts a path whose last parts do not exist; on an error the path is
    // compared as spelt.
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}
} // namespace

LayoutIncludeChain::Entry::Entry(LayoutIncludeChain& chain, const std::string& path) : mChain(chain)
{
    const std::string canonical = CanonicalPath(path);
    std::vector<std::string>& paths = mChain.mPaths;
    if (std::find(paths.begin(), paths.end(), canonical) != paths.end())
        throw CException("[XML] The layout file " + path + " is included inside itself", __FILE__, __LINE__);
    // With 16 files open, a seventeenth throws.
    if (paths.size() >= kMaxDepth)
        throw CException("[XML] The layout file " + path + " is included more than " + std::to_string(kMaxDepth) +
                             " files deep",
                         __FILE__, __LINE__);
    // Pushed only after both checks: a throwing constructor runs no destructor, so nothing would
    // pop the path.
    paths.push_back(canonical);
}

LayoutIncludeChain::Entry::~Entry()
{
    // Removes the last path, whichever it is, so entries must end in reverse order of their
    // making, as nested locals do.
    mChain.mPaths.pop_back();
}
} // namespace JuceKelvoraLib::DeclarativeUI

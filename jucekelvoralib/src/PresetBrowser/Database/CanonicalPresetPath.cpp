/*
 * Uses the error-code form of canonical, so a path that cannot be resolved comes back unchanged
 * instead of raising a filesystem_error.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/CanonicalPresetPath.h"

#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
std::string CanonicalPresetPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical.string();
}
} // namespace JuceKelvoraLib

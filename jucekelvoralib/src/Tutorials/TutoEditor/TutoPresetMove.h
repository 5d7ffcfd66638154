#pragma once

// Moving a captured preset from its temporary file to the step's destination without losing
// the preset already there: the destination is replaced only by a complete file.

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace JuceKelvoraLib::TutoEditor
{
// The file-system rename; tests put a failing one in its place.
using FileRenamer =
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error)>;

void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error);

// Creates the destination's folder, then renames over the destination; across file systems the
// file is copied beside the destination under a temporary name and renamed from there. The
// temporary file is gone afterwards. Returns "" or the error's text; on failure the
// destination is as it was.
std::string MovePresetFile(const std::filesystem::path& from, const std::filesystem::path& to,
                           const FileRenamer& rename = RenameFile);
} // namespace JuceKelvoraLib::TutoEditor

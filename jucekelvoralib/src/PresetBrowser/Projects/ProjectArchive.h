#pragma once

// Project archives are zip files written beside their place and renamed over it, so that a
// write that fails half-way leaves the stored copy as it was.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
// Opens the file at path for binary writing, truncating it; null when it cannot be opened.
using ProjectArchiveStreamFactory = std::function<std::unique_ptr<std::ostream>(const std::string& path)>;

std::unique_ptr<std::ostream> OpenArchiveFileStream(const std::string& path);

// Zips the folder's tree into archivePath, deflated at the maximum level. With a root name the
// folder itself is the archive's one top entry under that name; without, its contents are the
// top entries. Written to archivePath + ".tmp", flushed, closed and renamed over archivePath;
// on any failure the temporary file is removed and std::runtime_error (or the zip writer's
// error) reaches the caller, and archivePath is untouched.
void WriteProjectArchive(const std::string& folder, const std::string& archivePath, const std::string& rootName,
                         const ProjectArchiveStreamFactory& open = OpenArchiveFileStream);
} // namespace JuceKelvoraLib

#pragma once

// Where the playlist file's preset paths lead. Paths in a playlist file are relative to their
// playlist's folder; the copies the product makes are four levels down (unique folder,
// factory-or-user folder, pack folder, file), a file put together by hand may name shallower
// ones.

#include <string>

namespace JuceKelvoraLib
{
// The file a preset path of a playlist names, below folder/playlist: "" when the path is
// absolute, has more than four parts or a part that is no plain name, leads out of the
// playlist's folder or is not a regular file (a link included).
std::string ResolvePlaylistPresetPath(const std::string& folder, const std::string& playlist, const std::string& path);

// The stored path as the file names it: relative to folder/playlist when it lies below it
// (as written, or with links resolved), which is what the reader joins it to again; else the
// last four parts of an absolute path (fewer when it has fewer, without the leading "/"); a
// relative one unchanged. The last four parts alone would misname a copy that is not at the
// depth of the copy layout, and the next start would drop it.
std::string WrittenPlaylistPresetPath(const std::string& folder, const std::string& playlist,
                                      const std::string& stored);

// True when nothing is at the path (links are followed) or its status cannot be read.
bool IsMissingPath(const std::string& path);

// root + path as the legacy file joins them, when the result lies inside root without
// climbing and is a regular file; "" otherwise.
std::string ResolveLegacyItemPath(const std::string& root, const std::string& path);
} // namespace JuceKelvoraLib

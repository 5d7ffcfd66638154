#pragma once

#include <string>

// String work on file paths. "/" is the separator; trailing "\" are stripped too.
// Failures are reported on the standard error stream, never through the logger.
namespace PathTools
{
// Absolute path of the binary image that contains this code (the plug-in, not the host),
// links resolved: the file itself, not the link a host loaded it through.
std::string GetCurrentBinaryPath();

// Path of the running process's executable.
std::string GetHostExecutablePath();

// The folder part without a trailing separator: "a/b/c/" gives "a/b", "/a" and "a" give "".
std::string GetParentPath(const std::string& path);

// Whether something is at the path; false, never an exception, when it cannot be told
// (an empty path, no permission to look).
bool PathExists(const std::string& path);

// left and right with one "/" between them: none is added when left is empty or ends with
// "/", or right begins with "/"; an empty right adds nothing. (A right side beginning with
// "/" is appended, not taken as a new root.)
std::string JoinPath(const std::string& left, const std::string& right);

// The part after the last "/" (the whole text when there is none).
std::string GetFileName(const std::string& path);

// The path without the extension of its last component.
std::string RemoveExtension(const std::string& path);

// The extension of the last component with its dot, or "".
std::string GetExtension(const std::string& path);

// Strips trailing "/" and "\" characters.
std::string RemoveTrailingSeparators(const std::string& path);

// The name without a leading "lib".
std::string RemoveLibPrefix(const std::string& name);

// "lib" + name + ".so".
std::string GetLibraryFileName(const std::string& name);

std::string GetSeparator();

// 0 the shared-data root (the XDG data home), 1 and 2 empty, 3 "~/Desktop/",
// 4 "~/Downloads/", 5 "~/", 6 "/"; "~" expands to $HOME when it is set.
// Returns false, leaving `out` untouched, for an index above 6.
bool GetSpecialFolder(unsigned index, std::string& out);
} // namespace PathTools

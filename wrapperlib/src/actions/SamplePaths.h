#pragma once

// Path operations of the samples manager, on "/"-separated texts. Only NormalizePath is
// free of the file system; the others examine it and never open, create or remove anything.

#include <string>

namespace WrapperLib::SamplePaths
{
// Lexical normalisation: "." goes, ".." cancels the ordinary component before it; leading
// ".." of a relative path stay (an absolute path drops them: the root has no parent).
// Repeated and trailing separators go. A non-empty path that cancels out is ".".
std::string NormalizePath(const std::string& path);

// The longest existing leading part made canonical, the rest normalised onto it; no
// trailing separator (but for the root itself).
std::string MakeCanonicalPath(const std::string& path);

// The last component's text from its last "." on, lower-cased; empty for "." and "..".
std::string LowerExtension(const std::string& path);

bool IsAbsolute(const std::string& path);

// What lies at a path; a failed check counts as nothing there.
enum class EEntry
{
    kMissing,
    kFile,
    kOther,
};
EEntry Examine(const std::string& path);

// prefix + "/" + path, with one separator.
std::string Join(const std::string& prefix, const std::string& path);

// When path lies at or below folder (a whole-component prefix), the rest after folder and
// its separator; folder must be canonical.
bool Below(const std::string& path, const std::string& folder, std::string& rest);
} // namespace WrapperLib::SamplePaths

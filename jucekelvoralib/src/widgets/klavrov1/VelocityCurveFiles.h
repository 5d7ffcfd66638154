#pragma once

// The ".vel" files of the velocity curve browser: where factory and user curves lie, their
// listing, and the reading, writing and deleting of one file. No component is involved, and
// everything read is bounded: files come from folders a user may have written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::VelocityCurveFiles
{
// (x, y): the input velocity from 0 (softest) and the output velocity from 0 (bottom).
using Points = std::vector<std::pair<float, float>>;

constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
constexpr size_t kMaxPoints = 1024;
constexpr size_t kMaxNameLength = 32;

struct SFolders
{
    // Read only; in the installation.
    std::string mFactory;
    // Made at the first save; below the user's data folder.
    std::string mUser;
};

struct SCurveEntry
{
    std::string mName;
    bool mIsUser = false;
    // The file the listing found.
    std::string mPath;
};

// The installation's "vel_profiles/Factory" beside its descriptions and the user data
// folder's "resources/vel_profiles/User"; a folder is empty when its root is unknown.
SFolders DefaultFolders();

// Factory curves then user curves, each folder by name in byte order. No factory folder hides
// the user curves too.
std::vector<SCurveEntry> ListCurves(const SFolders& folders);

// A value as written by FormatValue, read in the classic locale: the longest numeric prefix
// after blanks. CException for text without one, or for a value beyond a finite float.
float ParseValue(const std::string& text);
// Six decimals and a point, whatever the process's locale is.
std::string FormatValue(float value);

enum class EReadResult
{
    // Missing, unreadable, too large or without "rootnode": logged under "midi".
    kFailed,
    // No such file, or a point lacks "x" or "y": silently nothing.
    kNothing,
    kRead,
};
// CException for a value that is no number and for more than kMaxPoints points.
EReadResult ReadCurve(const std::string& path, Points& points);

// The file a user curve of that name would have; empty for a name the check refuses (the
// check's text then in problem).
std::string UserCurvePath(const SFolders& folders, const std::string& name, std::string& problem);
// Writes the curve under the user folder (made first); false with a "midi" or "description"
// line otherwise. A link at the target is refused.
bool WriteCurve(const SFolders& folders, const std::string& name, const Points& points);

// Removes exactly that user file (a link itself, never what it points to); a failure is
// logged under "midi". False when nothing was removed.
bool DeleteCurve(const SFolders& folders, const std::string& path);
} // namespace JuceKelvoraLib::VelocityCurveFiles

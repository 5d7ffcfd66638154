#pragma once

// The image folders of the bitmap keyboards, read by name only: entries sorted by name so that
// every scan sees them in the same order whatever the file system lists first, symbolic links
// and entries that are neither folders nor regular files left out, at most a fixed number of
// entries looked at.

#include <string>
#include <vector>

namespace JuceKelvoraLib::KeyFolder
{
constexpr int kMaxEntries = 1024;

struct SEntry
{
    std::string mName;
    bool mIsFolder = false;
};

// CException "<kind> <name>: cannot list <folder>: <reason>" when the folder cannot be read;
// past kMaxEntries a "gui" error is logged and the rest is not read.
std::vector<SEntry> List(const std::string& folder, const std::string& kind, const std::string& name);
} // namespace JuceKelvoraLib::KeyFolder

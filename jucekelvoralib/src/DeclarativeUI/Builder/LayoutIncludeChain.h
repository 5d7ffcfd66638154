#pragma once

// The layout files a build is reading, one inside another: the main layout, then the files
// its "xmlfile", "predef-xml-file" and "xmlfile_component" elements include. A file may be
// included any number of times, but never inside itself, and the chain is at most
// kMaxDepth files deep: a layout that includes itself would otherwise recurse until the
// stack runs out.

#include <cstddef>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class LayoutIncludeChain
{
public:
    static constexpr std::size_t kMaxDepth = 16;

    // While it lives, the file counts as being read. Throws CException when the file (by its
    // canonical path) is already being read or the chain is full.
    class Entry
    {
    public:
        Entry(LayoutIncludeChain& chain, const std::string& path);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        LayoutIncludeChain& mChain;
    };

private:
    std::vector<std::string> mPaths;
};
} // namespace JuceKelvoraLib::DeclarativeUI

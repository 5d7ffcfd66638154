#pragma once

// What the GUI layout's <database> node says, read once per process and layout file: the
// layout is large and does not change while a host runs, yet every instance needs this one
// node at its initialize.

#include <cstddef>
#include <string>

namespace WrapperLib
{
struct SGuiDatabaseNode
{
    // The file was read and has its root node.
    bool mRootFound = false;
    bool mHasDatabase = false;
    bool mHasInstruments = false;
    // The "instruments" attribute as written.
    std::string mInstruments;
};

// The node of the layout at path, as the file is now: a file written again (another size
// or time) is read again. A file that cannot be read is never remembered.
SGuiDatabaseNode ReadGuiDatabaseNode(const std::string& path);

// Layout files remembered at most: one entry per path (its newest version), the path read
// least recently going first.
inline constexpr size_t kMaxGuiDatabaseNodes = 64;
size_t GuiDatabaseNodeCacheSize();
} // namespace WrapperLib

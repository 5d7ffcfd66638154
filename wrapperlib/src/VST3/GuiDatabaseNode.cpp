/*
 * Reads the "instruments" attribute of the "database" node under an XML file's root and remembers
 * the answer per path for the whole process. A remembered answer is given again only while the
 * file's size and write time are unchanged. Otherwise the file is parsed anew, and the result is
 * kept if the file held still meanwhile.
 */
#include "wrapperlib/src/VST3/GuiDatabaseNode.h"

#include "basictools/XmlTools.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace WrapperLib
{
namespace
{
struct SFileStamp
{
    std::uintmax_t mSize = 0;
    std::filesystem::file_time_type mWritten;

    bool operator==(const SFileStamp& other) const { return mSize == other.mSize && mWritten == other.mWritten; }
};

// The error_code overloads make a missing file a false return instead of an exception; the stamp
// is then not to be used.
bool ReadStamp(const std::string& path, SFileStamp& stamp)
{
    std::error_code error;
    stamp.mSize = std::filesystem::file_size(path, error);
    if (error)
        return false;
    stamp.mWritten = std::filesystem::last_write_time(path, error);
    return !error;
}

SGuiDatabaseNode ParseNode(const std::string& path)
{
    SGuiDatabaseNode node;
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
    if (root == nullptr)
        return node;
    node.mRootFound = true;
    const XmlTools::Node* database = root->first_node("database");
    node.mHasDatabase = database != nullptr;
    const XmlTools::Attribute* instruments = database != nullptr ? database->first_attribute("instruments") : nullptr;
    if (instruments != nullptr)
    {
        node.mHasInstruments = true;
        node.mInstruments.assign(instruments->value(), instruments->value_size());
    }
    return node;
}

struct SCachedNode
{
    SFileStamp mStamp;
    SGuiDatabaseNode mNode;
};
} // namespace

SGuiDatabaseNode ReadGuiDatabaseNode(const std::string& path)
{
    // Instances of one process may initialize on different threads.
    static std::mutex mutex;
    // Entries are never erased: a changed file overwrites the one under its path.
    static std::map<std::string, SCachedNode> cache;

    SFileStamp before;
    if (path.empty() || !ReadStamp(path, before))
        return path.empty() ? SGuiDatabaseNode() : ParseNode(path);
    {
        // The lock covers the lookup and the copy of the node, not the parse. Two threads may
        // therefore parse the same file at once; the later store wins.
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = cache.find(path);
        if (found != cache.end() && found->second.mStamp == before)
            return found->second.mNode;
    }
    const SGuiDatabaseNode node = ParseNode(path);
    // Written while it was read: the answer may belong to neither version.
    SFileStamp after;
    if (node.mRootFound && ReadStamp(path, after) && after == before)
    {
        std::lock_guard<std::mutex> lock(mutex);
        cache[path] = SCachedNode{before, node};
    }
    return node;
}
} // namespace WrapperLib

/*
 * Reads the layout's database node through a process-wide cache keyed by path. A file stamp taken
 * before the lookup decides whether a remembered node still holds; otherwise the file is parsed,
 * and the result is stored only if the stamp is unchanged afterwards. One mutex guards the cache
 * but is not held during parsing.
 */
#include "wrapperlib/src/VST3/Presets/GuiDatabaseNode.h"

#include "basictools/BoundedCache.h"
#include "basictools/FileStamp.h"
#include "basictools/XmlTools.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace WrapperLib
{
namespace
{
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
        // Set apart from the text, so an attribute that is present but empty differs from a
        // missing one.
        node.mHasInstruments = true;
        // Copied, so the returned node does not depend on the local document.
        node.mInstruments.assign(instruments->value(), instruments->value_size());
    }
    return node;
}

struct SCachedNode
{
    SFileStamp mStamp;
    SGuiDatabaseNode mNode;
};

// Instances of one process may initialize on different threads.
std::mutex& CacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

BoundedCache<SCachedNode>& Cache()
{
    static BoundedCache<SCachedNode> cache(kMaxGuiDatabaseNodes);
    return cache;
}
} // namespace

size_t GuiDatabaseNodeCacheSize()
{
    std::lock_guard<std::mutex> lock(CacheMutex());
    return Cache().Size();
}

SGuiDatabaseNode ReadGuiDatabaseNode(const std::string& path)
{
    SFileStamp before;
    // Without a stamp a later change could not be noticed, so the file is parsed and the result
    // not stored.
    if (path.empty() || !ReadFileStamp(path, before))
        return path.empty() ? SGuiDatabaseNode() : ParseNode(path);
    {
        std::lock_guard<std::mutex> lock(CacheMutex());
        const SCachedNode* found = Cache().Find(path);
        // The node is copied out while the lock is held; afterwards another thread's insert could
        // replace or evict the entry.
        if (found != nullptr && found->mStamp == before)
            return found->mNode;
    }
    // Two threads that miss together may both parse the file; the later insert then stores its own
    // result.
    const SGuiDatabaseNode node = ParseNode(path);
    // Written while it was read: the answer may belong to neither version.
    SFileStamp after;
    if (node.mRootFound && ReadFileStamp(path, after) && after == before)
    {
        std::lock_guard<std::mutex> lock(CacheMutex());
        Cache().Insert(path, SCachedNode{before, node});
    }
    return node;
}
} // namespace WrapperLib

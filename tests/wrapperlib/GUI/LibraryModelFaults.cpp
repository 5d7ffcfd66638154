// The faults the stateful library test injects into a step.

#include "LibraryModelFaults.h"

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include "tests/support/FailingNextCommit.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/UnremovableFolder.h"

#include <filesystem>
#include <optional>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
namespace fs = std::filesystem;

// The product's connections give up after a short wait under the lock rather than their
// seconds: the lock stays held throughout, so the answer is the same, sooner.
constexpr unsigned kLockedBusyTimeout = 20;

// Lists the root first, then each real folder beneath it, a parent always ahead of its children.
// The root is listed without being looked at, so a missing one still comes back. Links to folders
// are left out, which keeps the faults inside the tree. An error while stepping ends the walk, and
// the folders gathered so far are returned.
std::vector<std::string> FoldersBelow(const std::string& root)
{
    std::vector<std::string> folders{root};
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            folders.push_back(it->path().string());
    return folders;
}
} // namespace

struct InjectedFault::SParts
{
    // Starts true, so a fault with nothing to verify counts as set; the other cases can only lower
    // it.
    bool mSet = true;
    std::optional<TestSupport::ScopedFileSizeLimit> mSizeLimit;
    std::vector<std::unique_ptr<CoreTest::UnremovableFolder>> mFolders;
    std::vector<std::unique_ptr<CoreTest::FailingNextCommit>> mCommits;
    std::optional<JuceKelvoraLib::Database> mOther;
    // Declared after mOther because the transaction runs on that connection and has to end before
    // it closes.
    std::optional<JuceKelvoraLib::Database::Transaction> mHeld;
    // Each connection with the timeout it had before the fault. The pointers belong to the
    // product, which therefore has to outlive this object.
    std::vector<std::pair<JuceKelvoraLib::Database*, unsigned>> mTimeouts;
};

InjectedFault::InjectedFault(LibraryModelProduct& product, EFault fault) : mParts(std::make_unique<SParts>())
{
    std::vector<JuceKelvoraLib::Database*> connections{&product.Browser().GetModel().mDatabase};
    if (product.Playlists().HasDatabase())
        connections.push_back(&product.Playlists().GetDatabase());
    switch (fault)
    {
    case EFault::kNone:
        return;
    case EFault::kSizeLimit:
        mParts->mSizeLimit.emplace(16);
        return;
    case EFault::kUnremovableFolders:
        // The whole list is gathered before the first flag is set, parents ahead of children.
        for (const std::string& folder : FoldersBelow(product.DataFolder()))
        {
            mParts->mFolders.push_back(std::make_unique<CoreTest::UnremovableFolder>(folder));
            // One folder that refuses the flag makes the whole fault unset, yet the remaining
            // folders are still tried.
            mParts->mSet = mParts->mSet && mParts->mFolders.back()->IsSet();
        }
        return;
    case EFault::kFailingCommit:
        for (JuceKelvoraLib::Database* connection : connections)
        {
            mParts->mCommits.push_back(std::make_unique<CoreTest::FailingNextCommit>(*connection));
            mParts->mSet = mParts->mSet && mParts->mCommits.back()->IsSet();
        }
        return;
    case EFault::kLock:
    {
        JuceKelvoraLib::SDatabaseOptions options;
        options.mCheckIntegrity = false;
        mParts->mOther.emplace(product.Browser().GetDatabaseFilePath(), options);
        // What another instance's write holds.
        mParts->mHeld.emplace(*mParts->mOther);
        mParts->mSet = mParts->mHeld->IsOpen();
        for (JuceKelvoraLib::Database* connection : connections)
        {
            // The old timeout is saved before it is replaced, since the destructor restores from
            // this list.
            mParts->mTimeouts.emplace_back(connection, connection->GetBusyTimeout());
            connection->SetBusyTimeout(kLockedBusyTimeout);
        }
        return;
    }
    }
}

InjectedFault::~InjectedFault()
{
    // The transaction goes before its connection, and the lock is released before the product's
    // connections get their usual timeouts back.
    mParts->mHeld.reset();
    mParts->mOther.reset();
    for (const auto& [connection, timeout] : mParts->mTimeouts)
        connection->SetBusyTimeout(timeout);
    mParts->mCommits.clear();
    // The deepest folders first, as they were set.
    while (!mParts->mFolders.empty())
        mParts->mFolders.pop_back();
    mParts->mSizeLimit.reset();
}

bool InjectedFault::IsSet() const
{
    return mParts->mSet;
}

void ClearUnremovableFolders(const std::string& folder)
{
    std::error_code error;
    // Needed because FoldersBelow returns its root even when nothing is there. The folder itself
    // is cleared as well as those below it.
    if (!fs::exists(folder, error))
        return;
    for (const std::string& below : FoldersBelow(folder))
        CoreTest::SetImmutableFlag(below, false);
}
} // namespace LibraryModel
#endif

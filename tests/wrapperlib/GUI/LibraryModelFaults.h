// A fault injected into one step of the stateful library test: for the object's life every
// write of the process fails past a few bytes, or every folder of the user's data lets no entry
// be made, removed or renamed, or the next commit of each of the library's connections fails,
// or another connection holds the library's write lock. Afterwards all is as it was.
#pragma once

#include "LibraryModelSteps.h"

#include <memory>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
class LibraryModelProduct;

class InjectedFault
{
public:
    InjectedFault(LibraryModelProduct& product, EFault fault);
    ~InjectedFault();
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    // False where the fault could not be made here (a file system without the immutable flag).
    bool IsSet() const;

private:
    struct SParts;
    std::unique_ptr<SParts> mParts;
};

// Clears the immutable flag of every folder below the folder (a run cut short leaves none set).
void ClearUnremovableFolders(const std::string& folder);
} // namespace LibraryModel
#endif

// The scratch folder's watch, checked before any target runs (scripts/fuzz): a file written
// into the scratch folder, or one or two levels above it, where a reader's climbing path would
// land, aborts the check of what it holds; a scratch folder holding only what is allowed does
// not. Exit status 1 when the watch misses one.

#include "FuzzSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Whether the check aborts with that file written beside an allowed entry (none for ""), in a
// child; what the child wrote goes with the process's own folders.
bool Aborts(const std::string& relative)
{
    std::error_code ignored;
    const fs::path scratch = fs::path(VexoFuzz::ScratchFolder()).parent_path();
    for (const fs::path& folder : {scratch, scratch.parent_path(), scratch.parent_path().parent_path()})
        fs::remove(folder / "stray", ignored);
    const pid_t child = fork();
    if (child == 0)
    {
        VexoFuzz::ClearScratch();
        VexoFuzz::WriteScratchFile("in/allowed", "x");
        if (!relative.empty())
            std::ofstream((scratch / relative).lexically_normal()) << "x";
        VexoFuzz::AbortUnlessScratchHoldsOnly({"in"});
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
}
} // namespace

int main()
{
    struct SCase
    {
        const char* mWritten;
        bool mAborts;
    };
    const SCase cases[] = {{"", false}, {"stray", true}, {"../stray", true}, {"../../stray", true}};
    // Made before the children, which share it.
    VexoFuzz::ScratchFolder();
    int failed = 0;
    for (const SCase& item : cases)
    {
        const bool aborted = Aborts(item.mWritten);
        std::printf("fuzz support: %-12s %s\n", *item.mWritten == '\0' ? "(nothing)" : item.mWritten,
                    aborted == item.mAborts ? (aborted ? "aborts" : "passes") : "MISSED");
        failed |= aborted != item.mAborts ? 1 : 0;
    }
    return failed;
}

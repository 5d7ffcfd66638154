#pragma once

// Runs a test's checks as a user whom file permissions bind. Permissions do not bind the
// super-user (CI runs the tests as root), so there the checks run in a child process that
// first becomes the unprivileged user "nobody"; the folders they touch are handed to that user
// first. The child's failures are printed by the child and fail the test in the parent.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace CoreTest
{
constexpr uid_t kUnprivilegedId = 65534; // nobody, nogroup

inline bool HandOver(const std::string& folder, uid_t user, gid_t group)
{
    std::error_code error;
    bool handed = lchown(folder.c_str(), user, group) == 0;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
        handed = lchown(entry->path().c_str(), user, group) == 0 && handed;
    return handed && !error;
}

// The folders' ancestors must let any user through (a temporary folder does).
inline void AsUnprivilegedUser(const std::vector<std::string>& folders, const std::function<void()>& checks)
{
    if (geteuid() != 0)
    {
        checks();
        return;
    }
    for (const std::string& folder : folders)
        ASSERT_TRUE(HandOver(folder, kUnprivilegedId, kUnprivilegedId)) << folder;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0)
            _exit(98);
        checks();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    const bool waited = waitpid(child, &status, 0) == child;
    // Back to the super-user, whose fixture removes them.
    for (const std::string& folder : folders)
        HandOver(folder, 0, 0);
    ASSERT_TRUE(waited);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run ended by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), 98) << "could not become the unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed: its failures are printed above";
}
} // namespace CoreTest

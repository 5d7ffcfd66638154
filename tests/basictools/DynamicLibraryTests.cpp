/*
 * Checks loading, lookup, unloading and error text of DynamicLibrary against a small real library
 * built for the tests. Each test uses its own object, so no loaded state or error text passes from
 * one to the next. The failure tests check the returned value and the stored reason separately.
 */
#include "basictools/DynamicLibrary.h"
#include "basictools/PathTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace
{
using AddFunction = int (*)(int, int);

// The directory comes from a macro the build must define as a string; PathTools supplies the file
// name.
std::string TestLibraryPath()
{
    return std::string(VEXO_TEST_DYNLIB_DIR) + "/" + PathTools::GetLibraryFileName("vexo_test_dynlib");
}

TEST(DynamicLibrary, LoadsALibraryAndCallsItsFunction)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(TestLibraryPath().c_str(), false)) << library.GetLastError();
    EXPECT_TRUE(library.IsLoaded());
    auto add = reinterpret_cast<AddFunction>(library.GetFunction("VexoTestAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 40), 42);
    EXPECT_THAT(library.GetLastError(), IsEmpty());
}

// A failed lookup leaves the library loaded and usable. Since its error text outlives later
// successes, callers must judge a lookup by the returned pointer and not by the text.
TEST(DynamicLibrary, UnknownNameGivesNullAndTheLoaderError)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(TestLibraryPath().c_str(), false));
    EXPECT_EQ(library.GetFunction("VexoNoSuchFunction"), nullptr);
    EXPECT_THAT(library.GetLastError(), HasSubstr("VexoNoSuchFunction"));

    // A later successful lookup keeps the last error.
    EXPECT_NE(library.GetFunction("VexoTestAdd"), nullptr);
    EXPECT_THAT(library.GetLastError(), HasSubstr("VexoNoSuchFunction"));
}

TEST(DynamicLibrary, MissingFileGivesFalseAndTheLoaderError)
{
    const std::string missing = std::string(VEXO_TEST_DYNLIB_DIR) + "/libvexo_missing.so";
    DynamicLibrary library;
    EXPECT_FALSE(library.Load(missing.c_str(), false));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_THAT(library.GetLastError(), HasSubstr(missing));
    // This wording comes from the system's loader, so the check depends on the platform.
    EXPECT_THAT(library.GetLastError(), HasSubstr("No such file"));
}

TEST(DynamicLibrary, BundleModeIsRefusedWithAReason)
{
    DynamicLibrary library;
    // The path is the one that loads in the other tests, so only the bundle flag can cause the
    // refusal.
    EXPECT_FALSE(library.Load(TestLibraryPath().c_str(), true));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_THAT(library.GetLastError(), HasSubstr("bundle is not supported"));
    EXPECT_EQ(library.GetFunction("VexoTestAdd", true), nullptr);
}

TEST(DynamicLibrary, NothingLoadedResolvesNothing)
{
    // Not even names the process itself exports.
    DynamicLibrary library;
    // malloc exists in the process, so a lookup that fell through to a process-wide search would
    // find it. Null shows that the loaded state is checked first.
    EXPECT_EQ(library.GetFunction("malloc"), nullptr);
    EXPECT_THAT(library.GetLastError(), HasSubstr("No library loaded"));

    ASSERT_TRUE(library.Load(TestLibraryPath().c_str(), false));
    library.Unload();
    // The second call checks that unloading with nothing loaded does no harm.
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetFunction("VexoTestAdd"), nullptr);
}

// A failed Load does not fall back to the earlier library: the object ends up empty, and names
// that could be resolved before now give null.
TEST(DynamicLibrary, LoadingAgainReleasesTheEarlierLibrary)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(TestLibraryPath().c_str(), false));
    EXPECT_FALSE(library.Load("/nonexistent/libvexo_missing.so", false));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetFunction("VexoTestAdd"), nullptr);
}
} // namespace

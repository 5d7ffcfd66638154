/*
 * Checks the PathTools functions as plain text operations first, through tables of inputs and
 * expected results, and then the ones that ask the environment or the running process. Nothing on
 * disk has to exist for the text tables. The expected values are those of Linux, with "/" as
 * separator and ".so" libraries, though a backslash in a path counts as a separator too.
 */
#include "CoreTestSupport.h"

#include "basictools/PathTools.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

using CoreTest::ScopedEnv;
using CoreTest::TempDir;

namespace
{
struct SPathCase
{
    const char* mInput;
    const char* mExpected;
};

// Takes the function by pointer, so one loop serves any mapping from string to string; the name is
// there only to tell the tables apart in a failure message.
void CheckTable(const char* name, std::string (*function)(const std::string&),
                const std::vector<SPathCase>& cases)
{
    for (const SPathCase& c : cases)
        EXPECT_EQ(function(c.mInput), c.mExpected) << name << "(\"" << c.mInput << "\")";
}
} // namespace

TEST(PathToolsTest, PathPieces)
{
    // Separators at the end are dropped before the last piece is cut off, so "a/b/c/" and "a/b/c"
    // both give "a/b". The parent of "/a" is an empty text, not "/".
    CheckTable("GetParentPath", PathTools::GetParentPath,
               {{"a/b/c/", "a/b"}, {"a/b/c", "a/b"}, {"/a", ""}, {"a", ""}, {"dir\\\\", ""},
                {"a\\b/c", "a\\b"}, {"", ""}});
    CheckTable("GetFileName", PathTools::GetFileName,
               {{"x/y.png", "y.png"}, {"y", "y"}, {"x/", ""}});
    // Only a dot in the last piece counts, so the folder "x.d" gives "y" no extension. The last
    // dot decides, hence ".gz" for "a.tar.gz", and a final dot is an extension by itself.
    CheckTable("GetExtension", PathTools::GetExtension,
               {{"x/y.png", ".png"}, {"x.d/y", ""}, {"y", ""}, {"a.tar.gz", ".gz"}, {"y.", "."}});
    CheckTable("RemoveExtension", PathTools::RemoveExtension,
               {{"x/y.png", "x/y"}, {"x.d/y", "x.d/y"}, {"y", "y"}, {"a.b", "a"}});
    CheckTable("RemoveTrailingSeparators", PathTools::RemoveTrailingSeparators,
               {{"a/b//", "a/b"}, {"a\\/", "a"}, {"///", ""}, {"a", "a"}});
    CheckTable("RemoveLibPrefix", PathTools::RemoveLibPrefix,
               {{"libfoo", "foo"}, {"mylib", "mylib"}, {"lib", ""}, {"li", "li"}});
    CheckTable("GetLibraryFileName", PathTools::GetLibraryFileName,
               {{"sndfile", "libsndfile.so"}});
    EXPECT_EQ(PathTools::GetSeparator(), "/");
}

TEST(PathToolsTest, JoinPathAddsOneSeparatorAndKeepsARootedRightSide)
{
    // A separator is put in only when neither side brings one, and none is removed, so "a/" and
    // "/b" give "a//b". With one side empty the other is returned as it is.
    const std::vector<std::vector<const char*>> cases = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"a/", "/b", "a//b"},
        {"", "b", "b"},    {"", "/b", "/b"},   {"a", "", "a"},    {"/", "b", "/b"}};
    for (const auto& c : cases)
        EXPECT_EQ(PathTools::JoinPath(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

TEST(PathToolsTest, SpecialFolders)
{
    TempDir home;
    // Declared after the folder, so HOME gets its old value back before the folder is destroyed.
    ScopedEnv homeVariable("HOME", home.Path());
    const std::string h = home.Path();
    struct SCase
    {
        unsigned mIndex;
        std::optional<std::string> mXdg;
        std::string mExpected;
    };
    // For index 0 an empty XDG_DATA_HOME counts like an unset one. Indexes 1 and 2 are accepted
    // but have no folder, so the call succeeds with an empty text. Other results end in a
    // separator.
    const std::vector<SCase> cases = {
        {0, std::nullopt, h + "/.local/share/"},
        {0, std::string(""), h + "/.local/share/"},
        {0, h + "/data", h + "/data/"},
        {1, std::nullopt, ""},
        {2, std::nullopt, ""},
        {3, std::nullopt, h + "/Desktop/"},
        {4, std::nullopt, h + "/Downloads/"},
        {5, std::nullopt, h + "/"},
        {6, std::nullopt, "/"},
    };
    for (const SCase& c : cases)
    {
        ScopedEnv xdg("XDG_DATA_HOME", c.mXdg);
        // A leftover value shows whether the function really assigns its result, which matters for
        // the rows that expect an empty text.
        std::string out = "previous";
        EXPECT_TRUE(PathTools::GetSpecialFolder(c.mIndex, out)) << c.mIndex;
        EXPECT_EQ(out, c.mExpected) << c.mIndex;
    }
    std::string untouched = "previous";
    // 7 is the first index past the known ones: the call reports failure and leaves the output as
    // it was.
    EXPECT_FALSE(PathTools::GetSpecialFolder(7, untouched));
    EXPECT_EQ(untouched, "previous");

    // Hides the HOME set above for the rest of the test. Without it the function still succeeds
    // and puts a literal "~" in place of the home folder.
    ScopedEnv noHome("HOME", std::nullopt);
    std::string desktop;
    EXPECT_TRUE(PathTools::GetSpecialFolder(3, desktop));
    EXPECT_EQ(desktop, "~/Desktop/");
}

TEST(PathToolsTest, BinaryAndHostPaths)
{
    // The tests link the code statically, so the image is the test program itself.
    const std::string host = PathTools::GetHostExecutablePath();
    const std::string binary = PathTools::GetCurrentBinaryPath();
    EXPECT_EQ(PathTools::GetFileName(host), "basictools_tests");
    EXPECT_EQ(access(host.c_str(), X_OK), 0);
    // An ASSERT, because the next check reads the first character, which an empty path does not
    // have.
    ASSERT_FALSE(binary.empty());
    EXPECT_EQ(binary[0], '/');
    EXPECT_EQ(binary.find("/./"), std::string::npos);
    // realpath writes up to PATH_MAX bytes into the caller's buffer. Resolving links first allows
    // the binary path to be a link to the same program the host path names.
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(binary.c_str(), resolved), nullptr);
    EXPECT_EQ(std::string(resolved), host);
}

/*
 * Checks how Resources derives its search folders from the path of a binary, and in which order a
 * file name is looked up in them. The fixture lays out a plug-in bundle in a temporary folder,
 * points the shared data root there and captures the log, since several results show only as log
 * lines. Most tests build a local Resources, fill its list with InitPaths and compare GetFolders
 * or the outcome of FindFile with a list written out by hand. Where a developer build would add
 * folders, the test skips itself. The last tests cover filling the list from several threads and
 * the static folder helpers.
 */
#include "CoreTestSupport.h"
#include "ScopedWorkingFolder.h"
#include "basictools/PathTools.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <thread>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

namespace
{
// Creates the missing parent folders first, so a test can name a file deep in a tree that does not
// exist yet.
void WriteTextFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    CoreTest::WriteFile(path, text);
}

// A plug-in installed in <temp>/Plug-Ins, the logger writing "description" lines to the sink.
class ResourcesTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        // Drops a shared instance an earlier test may have left, so its folders and product name
        // cannot leak into this one.
        CSingleton<Resources>::DeleteInstance();
        LogTest::SetUp();
        Configure("LogInRelease 1\ndescription debug\n");
        // An empty file is enough: the binary is never loaded, but the full path test needs it to
        // exist.
        WriteTextFile(mBinary, "");
    }

    void TearDown() override
    {
        CSingleton<Resources>::DeleteInstance();
        LogTest::TearDown();
    }

    std::string TempPath(const std::string& relative) const { return mDir.File(relative); }

    // The sink's lines that contain text.
    std::vector<std::string> Logged(const std::string& text) const
    {
        // Sink lines keep their line end, so a text ending in "\n" also pins where the message
        // stops. A report that lists several folders is still one entry with line ends inside it.
        std::vector<std::string> found;
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    // The fixed list for mBinary, in search order, as an installed build has it.
    std::vector<std::string> FixedFolders() const
    {
        // Counted from the image file, its own folder is one level up, the bundle three and this
        // holder four. The order of the entries below is part of what the tests check.
        const std::string holder = mPlugIns + "/";
        const std::string bundle = holder + "Vexo V.vst3/";
        const std::string product = TempPath("xdg/Kelvora/Vexo V/");
        std::vector<std::string> folders = {bundle + "Contents/x86_64-linux/",
                                            bundle + "Contents/x86_64-linux/resources/",
                                            holder,
                                            holder + "resources/",
                                            bundle + "Contents/Resources/",
                                            bundle + "Contents/Resources/resources/"};
        // Six levels above the image: a binary deep inside a working copy.
        folders.push_back(PathTools::GetParentPath(PathTools::GetParentPath(mPlugIns)) + "/data/resources/");
        // Three levels above the image, which is the bundle itself when the binary sits in
        // Contents/x86_64-linux.
        folders.push_back(bundle + "data/resources/");
        // The shared data folders come last, so a file inside the bundle wins over one of the same
        // name here.
        folders.push_back(product);
        folders.push_back(product + "resources/");
        return folders;
    }

    // The order of these members matters: mBinary is built from mPlugIns, and both need the
    // temporary folder of the base class.
    const std::string mPlugIns = TempPath("Plug-Ins");
    const std::string mBinary = mPlugIns + "/Vexo V.vst3/Contents/x86_64-linux/Vexo V.so";
    // Set while the fixture is constructed, before a test builds its Resources, so the data root
    // is the temporary folder and not the user's own.
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", TempPath("xdg")};
};

// Builds the folder part of a miss report: one line per folder, in list order. The folders must
// already end with a separator, as nothing is put between folder and name.
std::string Joined(const std::vector<std::string>& folders, const std::string& name)
{
    std::string text;
    for (const std::string& folder : folders)
        text += folder + name + "\n";
    return text;
}

TEST_F(ResourcesTest, ConstructionTakesTheProductNameAndDataRootFromTheImage)
{
    Resources resources(mBinary);
    EXPECT_EQ(resources.GetProductName(), "Vexo V");
    EXPECT_EQ(resources.GetProgramDataRoot(), TempPath("xdg"));
    EXPECT_THAT(Logged("[CONF] ProgramData Path : " + TempPath("xdg/") + "\n"), SizeIs(1));
    EXPECT_THAT(Logged("[CONF] productname:Vexo V\n"), SizeIs(1));

    // The product name is not simply the file name without its extension: an image named with a 3
    // gives a product named with a 4.
    EXPECT_EQ(Resources(TempPath("Quodeck 3.so")).GetProductName(), "Quodeck 4");
}

TEST_F(ResourcesTest, SearchOrderIsResourcesFolderThenAddedFoldersThenFixedFolders)
{
    if (Resources::SearchesDevelopmentFolders())
        GTEST_SKIP() << "a developer build adds the working-copy folders";
    Resources resources(mBinary);
    // The path is passed explicitly because InitPaths without an argument works from the running
    // image, here the test program.
    resources.InitPaths(mBinary);
    EXPECT_THAT(resources.GetFolders(), ElementsAreArray(FixedFolders()));

    resources.AddNewResourcesPath(TempPath("A"));
    resources.AddNewResourcesPath(TempPath("B/"));
    std::vector<std::string> expected = FixedFolders();
    // The folder added last is searched first, hence B before A. Adding a folder also makes it the
    // resources folder and gives it a closing separator if it had none.
    expected.insert(expected.begin(), {TempPath("B/"), TempPath("A/")});
    EXPECT_THAT(resources.GetFolders(), ElementsAreArray(expected));
    EXPECT_EQ(resources.GetResourcesFolder(), TempPath("B/"));

    // Adding a folder again moves it to the front instead of listing it twice.
    resources.AddNewResourcesPath(TempPath("A/"));
    // The list keeps its length and only the first two entries trade places: B, A becomes A, B.
    std::swap(expected[0], expected[1]);
    EXPECT_THAT(resources.GetFolders(), ElementsAreArray(expected));
    EXPECT_EQ(resources.GetResourcesFolder(), TempPath("A/"));

    // A miss reports every list folder in order; the resources folder is tried first
    // but is not part of the report.
    resources.SetResourcesFolder(TempPath("current"));
    // A sentinel: when a relative name is not found, the caller's string must stay as it was.
    std::string folder = "unchanged";
    EXPECT_FALSE(resources.FindFile("none.xml", folder, true));
    EXPECT_EQ(folder, "unchanged");
    // The whole search gives one report, not one for each folder tried. The true passed to
    // FindFile makes it a warning.
    const auto misses = Logged("[CONF] File not found on ");
    ASSERT_THAT(misses, SizeIs(1));
    EXPECT_THAT(misses[0], HasSubstr(" | warning | [CONF] File not found on " + Joined(expected, "none.xml")));
}

TEST_F(ResourcesTest, FindFileTakesTheFirstFolderThatHoldsTheName)
{
    Resources resources(mBinary);
    resources.InitPaths(mBinary);
    // Fifth in the fixed list, while the product's shared folder is ninth, so this copy of the
    // file is the one to be found.
    const std::string bundleResources = mPlugIns + "/Vexo V.vst3/Contents/Resources/";
    WriteTextFile(bundleResources + "skin/knob.png", "");
    WriteTextFile(TempPath("xdg/Kelvora/Vexo V/skin/knob.png"), "");

    std::string folder;
    ASSERT_TRUE(resources.FindFile("skin/knob.png", folder, true));
    // The result is the folder from the list, without the "skin/" that belongs to the name asked
    // for.
    EXPECT_EQ(folder, bundleResources);
    EXPECT_THAT(Logged(" | info   | [CONF] File found on " + bundleResources + "skin/knob.png\n"), SizeIs(1));

    // The resources folder comes before the whole list.
    WriteTextFile(TempPath("instrument/skin/knob.png"), "");
    resources.SetResourcesFolder(TempPath("instrument"));
    std::string path;
    // FindFilePath returns folder and name joined, where FindFile returns the folder alone.
    ASSERT_TRUE(resources.FindFilePath("skin/knob.png", path, true));
    EXPECT_EQ(path, TempPath("instrument/skin/knob.png"));
}

TEST_F(ResourcesTest, MissWithoutWarningIsLoggedAtInfo)
{
    Resources resources(mBinary);
    std::string folder;
    // The member form fills the list from the running image first.
    EXPECT_FALSE(resources.FindFile("vexo-nowhere.conf", folder, false));
    EXPECT_THAT(resources.GetFolders(), Not(IsEmpty()));
    EXPECT_THAT(Logged(" | info   | [CONF] File not found on "), SizeIs(1));
}

TEST_F(ResourcesTest, FullPathsAreCheckedAsGiven)
{
    Resources resources(mBinary);
    resources.InitPaths(mBinary);
    std::string folder = "unchanged";
    EXPECT_TRUE(resources.FindFile(mBinary, folder, true));
    // For a full path the folder is cleared, so that folder plus name still gives the path. This
    // happens on a miss as well, unlike with relative names.
    EXPECT_EQ(folder, "");
    EXPECT_THAT(Logged("[CONF] File found on "), IsEmpty());

    folder = "unchanged";
    const std::string missing = TempPath("none");
    EXPECT_FALSE(resources.FindFile(missing, folder, true));
    EXPECT_EQ(folder, "");
    EXPECT_THAT(Logged(" | warning | [CONF] File not found: " + missing + "\n"), SizeIs(1));
}

using TestSupport::ScopedWorkingFolder;

// Where the host was started does not pick the installation: a name only the working folder
// holds is not found, with or without a resources folder.
TEST_F(ResourcesTest, TheWorkingFolderIsNeverSearched)
{
    if (Resources::SearchesDevelopmentFolders())
        GTEST_SKIP() << "a developer build also takes names relative to the working folder";
    WriteTextFile(TempPath("cwd/log.conf"), "LogInRelease 1\n");
    WriteTextFile(TempPath("cwd/skin/knob.png"), "");
    const std::string bundleResources = mPlugIns + "/Vexo V.vst3/Contents/Resources/";
    WriteTextFile(bundleResources + "skin/knob.png", "");
    // The writes above created this folder, so it exists when it becomes the working folder.
    const ScopedWorkingFolder cwd(TempPath("cwd"));

    Resources resources(mBinary);
    resources.InitPaths(mBinary);
    // An empty entry joined with a name would give a relative path, which the system resolves
    // against the working folder.
    EXPECT_THAT(resources.GetFolders(), Not(Contains(std::string())));
    // The second folder is never created, so both passes must fall through to the copy in the
    // bundle.
    for (const std::string& resourcesFolder : {std::string(), TempPath("instrument/")})
    {
        SCOPED_TRACE(resourcesFolder.empty() ? "no resources folder" : "a resources folder");
        resources.SetResourcesFolder(resourcesFolder);
        std::string folder = "unchanged";
        EXPECT_FALSE(resources.FindFile("log.conf", folder, false));
        EXPECT_EQ(folder, "unchanged");
        // The same relative name exists in the working folder too, so the returned folder shows
        // which copy was taken.
        ASSERT_TRUE(resources.FindFile("skin/knob.png", folder, false));
        EXPECT_EQ(folder, bundleResources);
    }
    EXPECT_THAT(Logged("[CONF] File found on skin/knob.png"), IsEmpty());
    EXPECT_THAT(Logged("[CONF] File found on log.conf"), IsEmpty());
}

// A binary n folders below the root lists only what its path names: no empty entry (the
// working folder) and no folder derived from the root or beyond it.
TEST_F(ResourcesTest, ABinaryListsOnlyTheFoldersItsPathNames)
{
    if (Resources::SearchesDevelopmentFolders())
        GTEST_SKIP() << "a developer build adds the working-copy folders";
    // Derived from the data root and the product name, not from the binary's depth, so it is
    // appended to the expected list of each case.
    const std::string product = TempPath("xdg/Kelvora/Vexo V/");
    struct SCase
    {
        const char* mBinary;
        std::vector<std::string> mFolders;
    };
    // For /a/b/c the own folder is /a/b/c/, the second level gives /a/b/Resources/ and the third
    // /a/data/resources/. The fourth level would be the root and adds nothing. The entry from the
    // sixth level first appears with six folders, in the /a/b/c/d/e/f case.
    const SCase cases[] = {
        {"/Vexo V.so", {}},
        {"/a/Vexo V.so", {"/a/", "/a/resources/"}},
        {"/a/b/Vexo V.so", {"/a/b/", "/a/b/resources/", "/a/Resources/", "/a/Resources/resources/"}},
        {"/a/b/c/Vexo V.so",
         {"/a/b/c/", "/a/b/c/resources/", "/a/b/Resources/", "/a/b/Resources/resources/", "/a/data/resources/"}},
        {"/a/b/c/d/Vexo V.so",
         {"/a/b/c/d/", "/a/b/c/d/resources/", "/a/", "/a/resources/", "/a/b/c/Resources/",
          "/a/b/c/Resources/resources/", "/a/b/data/resources/"}},
        {"/a/b/c/d/e/Vexo V.so",
         {"/a/b/c/d/e/", "/a/b/c/d/e/resources/", "/a/b/", "/a/b/resources/", "/a/b/c/d/Resources/",
          "/a/b/c/d/Resources/resources/", "/a/b/c/data/resources/"}},
        {"/a/b/c/d/e/f/Vexo V.so",
         {"/a/b/c/d/e/f/", "/a/b/c/d/e/f/resources/", "/a/b/c/", "/a/b/c/resources/", "/a/b/c/d/e/Resources/",
          "/a/b/c/d/e/Resources/resources/", "/a/data/resources/", "/a/b/c/d/data/resources/"}},
        {"/a/b/c/d/e/f/g/Vexo V.so",
         {"/a/b/c/d/e/f/g/", "/a/b/c/d/e/f/g/resources/", "/a/b/c/d/", "/a/b/c/d/resources/",
          "/a/b/c/d/e/f/Resources/", "/a/b/c/d/e/f/Resources/resources/", "/a/b/data/resources/",
          "/a/b/c/d/e/data/resources/"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mBinary);
        Resources resources(c.mBinary);
        resources.InitPaths(c.mBinary);
        std::vector<std::string> expected = c.mFolders;
        expected.push_back(product);
        expected.push_back(product + "resources/");
        EXPECT_THAT(resources.GetFolders(), ElementsAreArray(expected));
    }
}

TEST_F(ResourcesTest, UnknownImageLocationDerivesNoFolders)
{
    if (Resources::SearchesDevelopmentFolders())
        GTEST_SKIP() << "a developer build adds the working-copy folders";
    Resources resources(mBinary);
    // An empty path stands for an image that could not be located; the product name is still known
    // from the constructor.
    resources.InitPaths(std::string());
    // Only the shared-data folders: none at the root, not the working folder.
    EXPECT_THAT(resources.GetFolders(),
                ElementsAre(TempPath("xdg/Kelvora/Vexo V/"), TempPath("xdg/Kelvora/Vexo V/resources/")));
}

TEST_F(ResourcesTest, EmptyAddedFolderOnlyFillsTheList)
{
    Resources resources(mBinary);
    // An empty name neither becomes an entry nor sets the resources folder, yet the call still
    // fills the list and logs itself.
    resources.AddNewResourcesPath("");
    EXPECT_THAT(resources.GetFolders(), Not(IsEmpty()));
    EXPECT_EQ(resources.GetResourcesFolder(), "");
    EXPECT_THAT(Logged("AddNewResourcesPath : \n"), SizeIs(1));
}

// The first look-ups of several threads at once: each found the list empty and appended it.
TEST_F(ResourcesTest, ThreadsThatArriveFirstAtOnceFillTheListOnce)
{
    // The reference list comes from one thread. The second InitPaths must leave it unchanged,
    // which the threaded rounds below rely on.
    Resources single(mBinary);
    single.InitPaths();
    const std::vector<std::string> once = single.GetFolders();
    ASSERT_THAT(once, Not(IsEmpty()));
    single.InitPaths();
    EXPECT_EQ(single.GetFolders(), once);

    constexpr int kRounds = 8;
    constexpr int kThreads = 6;
    for (int round = 0; round < kRounds; ++round)
    {
        // A new object each round, because threads can only race to fill the list while it is
        // still empty.
        Resources resources(mBinary);
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kThreads; ++thread)
            threads.emplace_back([&resources, &go, thread] {
                // Threads are started one after another; waiting for the flag makes their first
                // calls overlap.
                while (!go.load())
                    std::this_thread::yield();
                std::string folder;
                // Three threads enter through FindFile and three through AddNewResourcesPath. Both
                // fill the list on first use, and neither adds an entry of its own with these
                // arguments.
                if (thread % 2 == 0)
                    resources.FindFile("absent.txt", folder, false);
                else
                    resources.AddNewResourcesPath("");
            });
        go.store(true);
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(resources.GetFolders(), once) << "round " << round;
    }
}

TEST_F(ResourcesTest, ResourcesFolderEndsWithSeparatorAndIsReportedWhenUnset)
{
    Resources resources(mBinary);
    // Reading the path before it is set gives an empty string and logs an error rather than
    // failing.
    EXPECT_EQ(resources.GetProgramDataPath(), "");
    EXPECT_THAT(Logged(" | error  | Resources Folder not yet defined"), SizeIs(1));

    resources.SetResourcesFolder(TempPath("instrument"));
    EXPECT_EQ(resources.GetProgramDataPath(), TempPath("instrument/"));
    // An empty folder stays empty: a separator added to it would turn it into the root.
    resources.SetResourcesFolder("");
    EXPECT_EQ(resources.GetResourcesFolder(), "");
}

TEST(ResourcesFolders, BinaryBaseFolder)
{
    // A data folder on the path decides the base, which is the folder above it. The third path has
    // none and gives /a, six levels above the file.
    const struct
    {
        const char* binary;
        const char* base;
    } cases[] = {
        {"/w/data/bin/tool", "/w"},
        {"/w/data/tool", "/w"},
        {"/a/b/c/Vexo V.vst3/Contents/x86_64-linux/Vexo V.so", "/a"},
        {"/a/data/Vexo V.vst3/Contents/x86_64-linux/Vexo V.so", "/a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resources::GetBinaryBaseFolder(c.binary), c.base) << c.binary;
}

TEST(ResourcesFolders, FolderAboveData)
{
    std::string folder;
    EXPECT_TRUE(Resources::GetFolderAboveData("/w/data/file.xml", folder));
    EXPECT_EQ(folder, "/w");
    // Even when no data folder is found the output is written: it receives the file's own folder.
    EXPECT_FALSE(Resources::GetFolderAboveData("/w/x/file.xml", folder));
    EXPECT_EQ(folder, "/w/x");
}
} // namespace

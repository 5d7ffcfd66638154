// The tutorials folder: what its listing names and in which order, and how the strict and the
// lenient reading go on past a file that fails.
#include "TutorialTestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace
{
using namespace TutorialTest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
namespace fs = std::filesystem;

using TutorialFolder = TutorialFilesTest;

// Joins the name with the path relative to the folder, so that two files of the same name stay
// distinct: "x one/x.xml" and "x two/x.xml".
std::vector<std::string> Listed(const std::string& folder)
{
    std::vector<std::string> listed;
    for (const auto& [name, path] : TutorialAction::ListTutorialFiles(folder))
        listed.push_back(name + " " + fs::relative(path, folder).string());
    return listed;
}

std::vector<std::string> Names(const std::vector<Tutorial>& tutorials)
{
    std::vector<std::string> names;
    for (const Tutorial& tutorial : tutorials)
        names.push_back(tutorial.name);
    return names;
}

// The loadpreset keeps the message about a missing preset out of the log for files that are meant
// to read without complaint.
const char* const kValid = R"(<rootnode><loadpreset path="P"/><screen title="T"/></rootnode>)";

// An empty folder name, a missing folder, a path that is a file and an empty folder all count as
// nothing to list. None of them throws or adds a line to the log.
TEST_F(TutorialFolder, NothingToListGivesNothingAndLogsNothing)
{
    const std::string file = Write("lone.xml", kValid);
    const size_t logged = SinkLines().size();
    EXPECT_THAT(TutorialAction::ListTutorialFiles(""), IsEmpty());
    EXPECT_THAT(TutorialAction::ListTutorialFiles(mDir.File("missing")), IsEmpty());
    EXPECT_THAT(TutorialAction::ListTutorialFiles(file), IsEmpty());
    fs::create_directories(mDir.File("empty"));
    EXPECT_THAT(TutorialAction::ListTutorialFiles(mDir.File("empty")), IsEmpty());
    EXPECT_EQ(SinkLines().size(), logged);
}

// The extension is matched by case, so a.XML is left out, and notes.txt is too. The order is that
// of the whole relative path, which places sub/b.xml after one/x.xml although its name comes
// first.
TEST_F(TutorialFolder, ListsXmlFilesBelowTheFolderByPathFollowingNoLink)
{
    // Made out of order: the listing's order is the paths' bytes, capitals first.
    Write("z.xml", kValid);
    Write("sub/b.xml", kValid);
    Write("a.XML", kValid);
    Write("a.xml", kValid);
    Write("B.xml", kValid);
    Write("one/x.xml", kValid);
    Write("two/x.xml", kValid);
    Write("notes.txt", "");
    // The target lies outside the tutorials folder and is reached by a linked directory and by a
    // linked file. If either link were followed, o or l would appear in the list.
    const std::string outside = mDir.File("outside");
    fs::create_directories(outside);
    CoreTest::WriteFile(outside + "/o.xml", kValid);
    fs::create_directory_symlink(outside, Folder() + "/linked");
    fs::create_symlink(outside + "/o.xml", Folder() + "/l.xml");

    EXPECT_THAT(Listed(Folder()),
                ElementsAre("B B.xml", "a a.xml", "x one/x.xml", "b sub/b.xml", "x two/x.xml", "z z.xml"));
}

TEST_F(TutorialFolder, ASyntaxErrorStopsTheStrictReadingAndIsSkippedByTheLenient)
{
    Write("a.xml", kValid);
    const std::string broken = Write("b.xml", R"(<rootnode><screen title="B"/></screen></rootnode>)");
    Write("c.xml", kValid);

    std::vector<Tutorial> tutorials;
    mParams.clear();
    try
    {
        // The listing is sorted, so a.xml is read first, b.xml throws and c.xml is never reached.
        TutorialAction::GetTutosAndParams(TutorialAction::ListTutorialFiles(Folder()), tutorials, mParams, mShared,
                                          TutorialAction::ReadMode::kStrict);
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("Failed to parse file: " + broken + "\nwith message: \"expected element name\""));
    }
    // The exception does not undo what was read before it: the caller's vector still holds the
    // first tutorial.
    EXPECT_THAT(Names(tutorials), ElementsAre("a"));
    EXPECT_EQ(LinesWith("gui", "error", "Error parsing the XML document, you might have too many closing brackets " + broken),
              1u);

    EXPECT_THAT(Names(ReadFolder(TutorialAction::ReadMode::kLenient)), ElementsAre("a", "c"));
    EXPECT_EQ(LinesWith("Tutorials", "error", " Tutorial file " + broken + " skipped: Failed to parse file: " + broken), 1u);
    // Counts skip messages of any file, which proves that b.xml was the only one left out.
    EXPECT_EQ(LinesWith("Tutorials", "error", " skipped: "), 1u);
}

// In b.xml the Volume parameter is read before the incomplete zone fails. Its id must not reach
// the caller's list, or a tutorial that was never loaded would leave its parameter behind.
TEST_F(TutorialFolder, ALenientSkipLeavesOutTheFilesParameters)
{
    Write("a.xml", R"(<rootnode><loadpreset path="P"/><screen param="Cutoff"/></rootnode>)");
    const std::string failing =
        Write("b.xml", R"(<rootnode><screen param="Volume"/><screen><zone x="1"/></screen></rootnode>)");
    EXPECT_THAT(Names(ReadFolder(TutorialAction::ReadMode::kLenient)), ElementsAre("a"));
    EXPECT_THAT(mParams, ElementsAre(99u, kCutoff));
    EXPECT_EQ(LinesWith("Tutorials", "error",
                        " Tutorial file " + failing + " skipped: [Tutorial] Mandatory Attribute y not found in zone node."),
              1u);
}

// The padding is 5 << 20 = 5242880 blanks, above the limit of 4194304 bytes. The document is
// otherwise well formed, so its size alone is the reason for the skip.
TEST_F(TutorialFolder, AFileAboveFourMebibytesIsNotLoaded)
{
    Write("a.xml", kValid);
    const std::string large = Write("big.xml", "<rootnode><screen title=\"Big\"/>" + std::string(5u << 20, ' ') +
                                                   "</rootnode>");
    EXPECT_THAT(Names(ReadFolder(TutorialAction::ReadMode::kLenient)), ElementsAre("a"));
    EXPECT_EQ(LinesWith("Tutorials", "error", " Tutorial file " + large + " skipped: [Tutorial] File " + large), 1u);
    // The same file is an error in the strict mode, not a silent omission.
    EXPECT_THROW(ReadFolder(TutorialAction::ReadMode::kStrict), CException);
}
} // namespace

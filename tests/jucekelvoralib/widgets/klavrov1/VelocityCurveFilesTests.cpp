// The ".vel" files: which files are listed and in which order, what a file reads as, the
// bytes a save writes whatever the locale, the name check and what a deletion may remove.
#include "../../UiTestSupport.h"

#include "jucekelvoralib/src/widgets/klavrov1/VelocityCurveFiles.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace Files = JuceKelvoraLib::VelocityCurveFiles;
namespace fs = std::filesystem;

// Runs the file functions on real files in a temporary tree. mFolders is passed to nearly every
// call, so nothing depends on the machine's own folders; the helpers write and read raw text,
// independent of the functions under test, and the inherited log shows which failures were
// reported.
class VelocityCurveFilesTest : public UiTest::UiLogTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the paths are built on mDir. The folders are only
        // named here: a test makes the ones it needs, and some rely on their absence.
        UiTest::UiLogTest::SetUp();
        Configure("LogInRelease 1\nmidi debug\ndescription debug\n");
        mFolders.mFactory = mDir.Path() + "/bundle/Contents/Resources/vel_profiles/Factory";
        mFolders.mUser = mDir.Path() + "/data/Kelvora/Vexo V/resources/vel_profiles/User";
    }
    void TearDown() override
    {
        // The factory tree is made read-only by some tests.
        std::error_code error;
        // A folder's entries cannot be removed without write permission on it, so this precedes
        // the base clean-up. The error_code form keeps a folder that was never made from throwing.
        for (const fs::path& folder : {fs::path(mFolders.mFactory), fs::path(mFolders.mFactory).parent_path()})
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        UiTest::UiLogTest::TearDown();
    }
    // Makes the parent folders too, so writing any factory file also brings the factory folder
    // into being. The stream is a temporary and closes at the end of its statement, before the
    // next call reads the file.
    static void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Binary mode keeps the bytes as they are, which the comparison between locales needs. A file
    // that cannot be opened gives an empty string.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string Curve(const std::string& points)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" + points + "</rootnode>\n";
    }
    // Takes text rather than numbers so that tests can write values that are malformed or out of
    // range.
    static std::string Point(const std::string& x, const std::string& y)
    {
        return "<velocity-curve-point x=\"" + x + "\" y=\"" + y + "\"/>";
    }
    std::string Factory(const std::string& file) const { return mFolders.mFactory + "/" + file; }
    std::string User(const std::string& file) const { return mFolders.mUser + "/" + file; }
    // Joins names and origins in list order, so one string comparison covers content, order and
    // the user flag: "a:factory c:user".
    static std::string Listed(const std::vector<Files::SCurveEntry>& entries)
    {
        std::string text;
        for (const Files::SCurveEntry& entry : entries)
            text += (text.empty() ? "" : " ") + entry.mName + (entry.mIsUser ? ":user" : ":factory");
        return text;
    }

    Files::SFolders mFolders;
};

TEST_F(VelocityCurveFilesTest, ListsCurveFilesOfExactlyTheirExtensionFactoryFirstEachByName)
{
    struct SCase
    {
        const char* mWhat;
        bool mFactoryFolder;
        std::vector<std::string> mFactoryFiles;
        std::vector<std::string> mUserFiles;
        const char* mExpected;
    };
    // Without a factory folder the list is empty even though a user curve exists. "Soft.VEL" and
    // "notes.vel.bak" show that the extension must match in case and stand at the end.
    const SCase cases[] = {
        {"empty factory folder", true, {}, {"A.vel"}, "A:user"},
        {"no factory folder hides the user's", false, {}, {"A.vel"}, ""},
        {"one curve per .vel file", true, {"Soft.vel", "Soft.txt", "Soft.VEL", "notes.vel.bak"}, {}, "Soft:factory"},
        {"by name, not by age", true, {"b.vel", "a.vel"}, {"c.vel"}, "a:factory b:factory c:user"},
    };
    for (const SCase& each : cases)
    {
        // Both trees go before each case, or files from the last one would be listed again.
        fs::remove_all(mDir.Path() + "/bundle");
        fs::remove_all(mDir.Path() + "/data");
        if (each.mFactoryFolder)
            fs::create_directories(mFolders.mFactory);
        // "b.vel" is written before "a.vel", so a list in order of creation would differ from the
        // expected one.
        for (const std::string& file : each.mFactoryFiles)
            Write(Factory(file), Curve(Point("0", "0") + Point("1", "1")));
        for (const std::string& file : each.mUserFiles)
            Write(User(file), Curve(Point("0", "0") + Point("1", "1")));
        const std::vector<Files::SCurveEntry> listed = Files::ListCurves(mFolders);
        EXPECT_EQ(Listed(listed), each.mExpected) << each.mWhat;
        if (std::string(each.mWhat) == "one curve per .vel file")
            EXPECT_EQ(listed.at(0).mPath, Factory("Soft.vel"));
    }
}

TEST_F(VelocityCurveFilesTest, ReadsTheNumericPrefixOfEachValueAndIgnoresOtherChildren)
{
    // " 0.25abc" reads as 0.25 and "0.5 " as 0.5: leading blanks and whatever follows the number
    // are skipped. The second point shows that attribute order and an extra attribute do not
    // matter.
    Write(Factory("a.vel"), Curve("<other x=\"9\" y=\"9\"/>" + Point(" 0.25abc", "0.5 ") + "text" +
                                  "<velocity-curve-point y=\"1\" x=\"1\" z=\"3\"/>"));
    Files::Points points;
    ASSERT_EQ(Files::ReadCurve(Factory("a.vel"), points), Files::EReadResult::kRead);
    EXPECT_EQ(points, (Files::Points{{0.25f, 0.5f}, {1.0f, 1.0f}}));
}

TEST_F(VelocityCurveFilesTest, APointWithoutYAbandonsTheFileSilently)
{
    Write(Factory("a.vel"), Curve(Point("0", "0") + Point("0.5", "0.5") + "<velocity-curve-point x=\"1\"/>"));
    // Starts filled to show that the output is emptied. The two complete points before the faulty
    // one are dropped as well, and the result is kNothing, not kFailed.
    Files::Points points{{0.3f, 0.3f}};
    EXPECT_EQ(Files::ReadCurve(Factory("a.vel"), points), Files::EReadResult::kNothing);
    EXPECT_TRUE(points.empty());
    for (const UiTest::SLogLine& line : Logged())
        EXPECT_NE(line.mLevel, "error") << line.mText;
}

TEST_F(VelocityCurveFilesTest, ValuesThatAreNoFiniteFloatAreRefused)
{
    // "1e39" is a valid number but exceeds the largest float, about 3.4e38, so it counts as not
    // finite. Unlike a missing attribute, a bad value throws.
    for (const char* value : {"abc", "nan", "inf", "-inf", "1e39", ""})
    {
        Write(Factory("a.vel"), Curve(Point("0", "0") + Point(value, "1")));
        Files::Points points;
        EXPECT_THROW(Files::ReadCurve(Factory("a.vel"), points), CException) << value;
    }
    EXPECT_FLOAT_EQ(Files::ParseValue("1e-3"), 0.001f);
}

TEST_F(VelocityCurveFilesTest, UnreadableFilesAreLoggedAndReadAsNothing)
{
    Write(Factory("broken.vel"), "<rootnode><velocity-curve-point");
    Write(Factory("other.vel"), "<?xml version=\"1.0\"?>\n<curve/>\n");
    // The blanks alone fill kMaxFileBytes, so the tags around them push the file over the limit.
    // It is otherwise well formed, and only its size can refuse it.
    Write(Factory("big.vel"), Curve(std::string(Files::kMaxFileBytes, ' ')));
    for (const char* file : {"broken.vel", "other.vel", "big.vel"})
    {
        Files::Points points;
        EXPECT_EQ(Files::ReadCurve(Factory(file), points), Files::EReadResult::kFailed) << file;
        // The log gathers lines from the whole test, so the search is for this file's full path.
        bool named = false;
        for (const UiTest::SLogLine& line : Logged())
            named = named || (line.mCategory == "midi" && line.mLevel == "error" &&
                              line.mText.find(Factory(file)) != std::string::npos);
        EXPECT_TRUE(named) << file;
    }
    Files::Points none;
    // A missing file is no error: it gives kNothing, where an unreadable one gives kFailed.
    EXPECT_EQ(Files::ReadCurve(Factory("missing.vel"), none), Files::EReadResult::kNothing);
}

TEST_F(VelocityCurveFilesTest, ReadingStopsBeyondTheLargestCurve)
{
    std::string points;
    // The <= makes kMaxPoints + 1 points, one too many. The throw also shows that this file stays
    // below the size limit, which would have returned kFailed instead.
    for (size_t i = 0; i <= Files::kMaxPoints; ++i)
        points += Point("0.5", "0.5");
    Write(Factory("many.vel"), Curve(points));
    Files::Points read;
    EXPECT_THROW(Files::ReadCurve(Factory("many.vel"), read), CException);
    EXPECT_TRUE(read.empty());
}

TEST_F(VelocityCurveFilesTest, SavesSixDecimalsWithAPointUnderACommaLocale)
{
    const Files::Points curve{{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}};
    // The C locale's output is checked first and then serves as the reference, so this half still
    // runs where no comma locale is installed and the rest is skipped.
    ASSERT_TRUE(Files::WriteCurve(mFolders, "Mine", curve));
    const std::string underC = Read(User("Mine.vel"));
    EXPECT_NE(underC.find("<velocity-curve-point x=\"0.500000\" y=\"0.750000\"/>"), std::string::npos) << underC;
    {
        UiTest::ScopedCommaLocale comma(mDir.Path());
        if (!comma.Active())
            GTEST_SKIP() << "no locale with a decimal comma";
        ASSERT_TRUE(Files::WriteCurve(mFolders, "Mine", curve));
        // The second save replaces the file of the same name and must give the same bytes.
        EXPECT_EQ(Read(User("Mine.vel")), underC);
        Files::Points read;
        // Parsing by locale would stop at the point here and read "0.750000" as 0.
        ASSERT_EQ(Files::ReadCurve(User("Mine.vel"), read), Files::EReadResult::kRead);
        EXPECT_EQ(read, curve);
    }
}

TEST_F(VelocityCurveFilesTest, NamesAreCheckedBeforeAnyPathIsFormed)
{
    struct SCase
    {
        std::string mName;
        const char* mProblem;
    };
    const SCase cases[] = {
        {"", "Please enter a name for this config"},
        {"a/b", "Please use alphanumeric characters or any of ' _-.&(){}[]'"},
        {"../up", "Please use alphanumeric characters or any of ' _-.&(){}[]'"},
        {std::string(33, 'a'), "The name's length cannot exceed 32 characters"},
    };
    // A refused name gives an empty path and a text for the user. WriteCurve applies the same
    // check, so it fails before making a folder.
    for (const SCase& each : cases)
    {
        std::string problem;
        EXPECT_EQ(Files::UserCurvePath(mFolders, each.mName, problem), "") << each.mName;
        EXPECT_EQ(problem, each.mProblem) << each.mName;
        EXPECT_FALSE(Files::WriteCurve(mFolders, each.mName, {{0.0f, 0.0f}, {1.0f, 1.0f}})) << each.mName;
    }
    EXPECT_FALSE(fs::exists(mFolders.mUser)) << "nothing written, no folder made";
    std::string problem;
    // 32 characters are still accepted, the last length before the refused 33; the extension is
    // not counted.
    EXPECT_EQ(Files::UserCurvePath(mFolders, std::string(32, 'a'), problem), User(std::string(32, 'a') + ".vel"));
}

TEST_F(VelocityCurveFilesTest, AUserFolderThatCannotBeMadeFailsTheSave)
{
    // A plain file in place of the parent folder stops the creation for every user, where
    // permission bits would not stop root.
    Write(mDir.Path() + "/blocked", "a file where a folder should be");
    mFolders.mUser = mDir.Path() + "/blocked/User";
    EXPECT_FALSE(Files::WriteCurve(mFolders, "Mine", {{0.0f, 0.0f}, {1.0f, 1.0f}}));
    bool logged = false;
    for (const UiTest::SLogLine& line : Logged())
        logged = logged || (line.mCategory == "midi" && line.mText.find("SaveVelocityCurveFile") != std::string::npos);
    EXPECT_TRUE(logged);
    // An empty user folder must fail too, rather than give a path that starts at the root.
    mFolders.mUser.clear();
    EXPECT_FALSE(Files::WriteCurve(mFolders, "Mine", {{0.0f, 0.0f}, {1.0f, 1.0f}}));
}

TEST_F(VelocityCurveFilesTest, ASaveNeverWritesThroughALink)
{
    const std::string outside = mDir.Path() + "/outside.txt";
    Write(outside, "keep");
    fs::create_directories(mFolders.mUser);
    fs::create_symlink(outside, User("Link.vel"));
    // The link's target exists and could be written, so it is the link itself that makes the save
    // fail.
    EXPECT_FALSE(Files::WriteCurve(mFolders, "Link", {{0.0f, 0.0f}, {1.0f, 1.0f}}));
    EXPECT_EQ(Read(outside), "keep");
}

TEST_F(VelocityCurveFilesTest, DeletingRemovesExactlyTheListedUserFile)
{
    fs::create_directories(mFolders.mFactory);
    Write(User("Mine.vel"), Curve(Point("0", "0") + Point("1", "1")));
    // The same file name in another folder must survive, so the deletion has to go by the path and
    // not by the name.
    const std::string elsewhere = mResources + "vel_profiles/User/Mine.vel";
    Write(elsewhere, "another product's");
    const std::string outside = mDir.Path() + "/target.vel";
    Write(outside, "target");
    fs::create_symlink(outside, User("Link.vel"));
    Write(Factory("F.vel"), "factory");
    ::chmod(mFolders.mFactory.c_str(), 0555);

    const std::vector<Files::SCurveEntry> listed = Files::ListCurves(mFolders);
    // An ASSERT, because the deletions below pick entries by index: 0 is the factory file, 1 the
    // link and 2 the plain user file. The list is a snapshot and does not shrink as files go.
    ASSERT_EQ(Listed(listed), "F:factory Link:user Mine:user");
    EXPECT_TRUE(Files::DeleteCurve(mFolders, listed[2].mPath));
    EXPECT_FALSE(fs::exists(User("Mine.vel")));
    EXPECT_TRUE(fs::exists(elsewhere));
    EXPECT_TRUE(Files::DeleteCurve(mFolders, listed[1].mPath));
    // symlink_status looks at the link itself, where a plain exists() would follow it to the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(User("Link.vel"))));
    EXPECT_EQ(Read(outside), "target");
    EXPECT_FALSE(Files::DeleteCurve(mFolders, listed[0].mPath)) << "never a factory file";
    EXPECT_TRUE(fs::exists(Factory("F.vel")));
    EXPECT_FALSE(Files::DeleteCurve(mFolders, User("Gone.vel")));
    bool logged = false;
    for (const UiTest::SLogLine& line : Logged())
        logged = logged || (line.mCategory == "midi" && line.mLevel == "error" &&
                            line.mText.find(User("Gone.vel")) != std::string::npos);
    EXPECT_TRUE(logged) << "a failed removal is logged";
}

TEST_F(VelocityCurveFilesTest, FactoryCurvesLieInTheInstallationUserCurvesInTheDataHome)
{
    // Set before DefaultFolders is called, so that the user folder is formed under the temporary
    // data home.
    const CoreTest::ScopedEnv data("XDG_DATA_HOME", mDir.Path() + "/xdg");
    Kelvora::Resources::Instance()->SetResourcesFolder(mDir.Path() + "/bundle/Contents/Resources");
    const Files::SFolders folders = Files::DefaultFolders();
    EXPECT_EQ(folders.mFactory, mDir.Path() + "/bundle/Contents/Resources/vel_profiles/Factory");
    // rfind with start 0 can match only at the beginning, so this tests the prefix. The folder
    // between it and "resources" is left open.
    EXPECT_EQ(folders.mUser.rfind(mDir.Path() + "/xdg/Kelvora/", 0), 0u) << folders.mUser;
    EXPECT_EQ(fs::path(folders.mUser).filename(), "User");
    EXPECT_EQ(fs::path(folders.mUser).parent_path().parent_path().filename(), "resources");
}
} // namespace

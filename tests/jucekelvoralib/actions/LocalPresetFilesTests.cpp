/*
 * Covers presets as files: which ones the factory and user folders list and in what order, the
 * exact text a save writes, and how a load checks and converts what it reads. Tests write files
 * below a temporary directory, create a manager with Make() and then work through it; the reader
 * cases call the LocalPresets functions directly through ReadBack(). A preset's index is its
 * position in the combined list, so the file names chosen decide which index a test loads.
 */
#include "LocalPresetTestSupport.h"

#include <sys/stat.h>

namespace LocalPresetTest
{
namespace
{
namespace Files = JuceKelvoraLib::LocalPresets;

class LocalPresetFilesTest : public LocalPresetTestBase
{
protected:
    // Writes presets without parameters, named with their extension. The method shares its name
    // with the namespace alias above; that works because lookup in front of "::" ignores
    // functions, so Files::ParsePresetText still finds the namespace.
    void Files(const std::string& folder, const std::vector<std::string>& relatives)
    {
        for (const std::string& relative : relatives)
            Write(folder + relative, PresetText({}));
    }
    // The combined list's display names.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < mManager->GetPresetCount(); ++i)
            names.push_back(mManager->GetPresetNameFromIdx(i));
        return names;
    }
    // The values a file of that text gives, "entry=text" each, or "code N".
    std::string ReadBack(const std::string& text)
    {
        // Declared before the document, the copy is destroyed after it and stays alive while the
        // nodes are read.
        std::string copy = text;
        XmlTools::Document document;
        const XmlTools::Node* root = Files::ParsePresetText("p.env", document, copy);
        if (root == nullptr)
            return "no root";
        std::vector<Files::SStoredValue> values;
        int code = 0;
        if (!Files::ReadPresetValues(root, "p.env", values, code))
            return "code " + std::to_string(code);
        std::string listed;
        for (const Files::SStoredValue& value : values)
            listed += (listed.empty() ? "" : " ") + std::to_string(value.mEntry) + "=" + value.mText;
        return listed;
    }
};

TEST_F(LocalPresetFilesTest, FoldersListInByteOrderWithDefaultFirstAndTheSubfoldersAfter)
{
    // Byte order puts capitals before small letters, so A precedes b. Default is moved to the
    // front at the top level only: Pads/Default stays behind Pads/Air. The extension is matched by
    // case, which leaves out x.ENV.
    Files(FactoryFolder(), {"b.env", "Default.env", "A.env", "Pads/Default.env", "Pads/Air.env", "x.ENV", "x"});
    Files(UserFolder(), {"Mine.env", "Pads/Warm.env"});
    Make(Params({40}), R"(show-subfolders="1")");
    EXPECT_EQ(mManager->GetFactoryPresets(), (std::vector<std::string>{"Default", "A", "b", "Pads/Air", "Pads/Default"}));
    EXPECT_EQ(mManager->GetUserPresets(), (std::vector<std::string>{"Mine", "Pads/Warm"}));
    // Display names drop the folder, so "Default" appears twice here. A name therefore does not
    // identify a preset, whereas its index does.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Default", "A", "b", "Air", "Default", "Mine", "Warm"}));

    Make(Params({40}));
    EXPECT_EQ(mManager->GetFactoryPresets(), (std::vector<std::string>{"Default", "A", "b"})) << "x.ENV and x are no presets";
    EXPECT_EQ(mManager->GetUserPresets(), (std::vector<std::string>{"Mine"})) << "subfolders are not visited";
}

TEST_F(LocalPresetFilesTest, WithoutAFactoryFolderIndexZeroIsTheFirstUserPreset)
{
    Files(UserFolder(), {"Mine.env"});
    Make(Params({40}));
    EXPECT_TRUE(mManager->GetFactoryPresets().empty());
    // User indices start where the factory list ends. With an empty factory list that is 0, so
    // index 0 must not be taken for a factory preset as such.
    EXPECT_EQ(mManager->GetPresetNameFromIdx(0), "Mine");
    EXPECT_EQ(mManager->GetPresetPathFromIdx(0), UserFolder() + "Mine.env");
}

TEST_F(LocalPresetFilesTest, ASymlinkedFolderIsNotEntered)
{
    Files(mDir.Path() + "/elsewhere/", {"Secret.env"});
    fs::create_directories(FactoryFolder());
    // Links one folder and one single file into the factory folder. Both have to be skipped even
    // with subfolders shown, or presets from outside the folder would be listed.
    fs::create_directory_symlink(mDir.Path() + "/elsewhere", FactoryFolder() + "Linked");
    fs::create_symlink(mDir.Path() + "/elsewhere/Secret.env", FactoryFolder() + "Link.env");
    Make(Params({40}), R"(show-subfolders="1")");
    EXPECT_TRUE(mManager->GetFactoryPresets().empty());
}

TEST_F(LocalPresetFilesTest, TheWrittenFileIsByteExactInAnyLocale)
{
    Model().mParams[40].mValue = 0.5f;
    Model().mParams[41].mValue = 1.0f;
    Model().mParams[42].mValue = 0.0f;
    // The ids are places in the block, 0 to 3, and not the parameter ids 40, 41, 42 and kData. The
    // size node has to match the number of param nodes, which the reader checks.
    const std::string golden = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<rootnode>\n"
                               "\t<protection flag=\"User\"/>\n"
                               "\t<size nb-params=\"4\"/>\n"
                               "\t<param id=\"0\" value=\"0.500000\"/>\n"
                               "\t<param id=\"1\" value=\"1.000000\"/>\n"
                               "\t<param id=\"2\" value=\"0.000000\"/>\n"
                               "\t<param id=\"3\" value=\"AQIDBA==\"/>\n"
                               "</rootnode>\n\n";
    Make(Params({40, 41, 42, kData}));
    ASSERT_TRUE(mManager->SavePreset("Golden", 0, false)) << mManager->GetErrorString();
    EXPECT_EQ(Read(UserFolder() + "Golden.env"), golden);

    // This locale writes a decimal comma. Formatting that followed it would give 0,500000, so the
    // second file is compared with the same text as the first.
    UiTest::ScopedCommaLocale comma(mDir.Path());
    // Without this check the test would pass on a machine that lacks the locale, having compared
    // nothing new.
    ASSERT_TRUE(comma.Active()) << "scripts/setup generates de_DE.UTF-8";
    ASSERT_TRUE(mManager->SavePreset("Comma", 0, false));
    EXPECT_EQ(Read(UserFolder() + "Comma.env"), golden);
}

TEST_F(LocalPresetFilesTest, ANumberKeepsSixDecimals)
{
    Model().mParams[40].mValue = 0.3333333f;
    Make(Params({40}));
    ASSERT_TRUE(mManager->SavePreset("Third", 0, false));
    EXPECT_NE(Read(UserFolder() + "Third.env").find("value=\"0.333333\""), std::string::npos);
    // Overwrites the value so that the load has something to restore. The saved file is the only
    // preset, which makes it index 0 right after the save.
    Model().mParams[40].mValue = 0.9f;
    ASSERT_TRUE(Load(0));
    EXPECT_FLOAT_EQ(Model().mParams[40].mValue, 0.333333f);
}

TEST_F(LocalPresetFilesTest, TheReaderChecksTheCountAndTakesEachParamsPlace)
{
    struct SCase
    {
        std::string mText;
        std::string mExpected;
    };
    const std::vector<SCase> cases = {
        {PresetText({{"0", "0.1"}, {"1", "0.2"}}, "User", 3), "code 4"},
        {PresetText({}, "User", 0), ""},
        {PresetText({{"4", "0.1"}, {"", "0.2"}, {"0", "0.3"}}), "4=0.1 1=0.2 0=0.3"},
        {"<rootnode><param id=\"0\" value=\"1\"/></rootnode>", "code 4"},
        {"<rootnode><size/></rootnode>", "code 4"},
        {"<rootnode><size nb-params=\"1\"/><param id=\"0\"/></rootnode>", "code 5"},
        {"<notroot/>", "no root"},
        {"<rootnode><size", "no root"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ReadBack(c.mText), c.mExpected) << c.mText;
    const std::vector<std::string> lines = ManagerErrors();
    ASSERT_FALSE(lines.empty());
    // The pattern leaves the source line number open, so edits to the manager's source do not
    // break the test.
    EXPECT_TRUE(std::regex_match(lines.front(), std::regex("LocalPresetManager:[0-9]+ \\[ IsPresetValid \\]  Invalid preset : "
                                                           "inconsistent nb of param between size node and param nodes\\.")))
        << lines.front();
}

TEST_F(LocalPresetFilesTest, AnInconsistentOrUnreadableFileChangesNothing)
{
    // Default.env becomes index 0 and NoValue.env index 1. Each is broken in its own way, and both
    // must be refused before a single parameter is written.
    Write(FactoryFolder() + "Default.env", PresetText({{"0", "0.1"}, {"1", "0.2"}}, "User", 3));
    Write(FactoryFolder() + "NoValue.env", "<rootnode><size nb-params=\"1\"/><param id=\"0\"/></rootnode>");
    Make(Params({40, 41}));
    EXPECT_FALSE(Load(0));
    EXPECT_EQ(mManager->GetErrorCode(), 4);
    EXPECT_FALSE(Load(1));
    EXPECT_EQ(mManager->GetErrorCode(), 5);
    EXPECT_EQ(mManager->GetErrorString(), "Could not read file.");
    EXPECT_TRUE(Model().TakeWrites().empty());
    EXPECT_EQ(ManagerErrorsWithoutLines(),
              (std::vector<std::string>{
                  "[ IsPresetValid ]  Invalid preset : inconsistent nb of param between size node and param nodes.",
                  "[ LoadPreset ]  Error while reading preset " + FactoryFolder() + "NoValue.env"}));
}

TEST_F(LocalPresetFilesTest, StoredNumbersAreClampedAndDataFitsItsParameter)
{
    // Eight bytes of 9 make the padding visible: bytes the load does not reach would still read
    // 09.
    Model().mParams[kData].mData.assign(8, 9);
    // Out of range numbers are held at the ends, so 7.5 becomes 1 and -1 becomes 0. The data value
    // holds five bytes for a parameter of eight, and the remaining three are filled with zeros.
    Write(FactoryFolder() + "Default.env", PresetText({{"0", "nan"}, {"1", "inf"}, {"2", "7.5"}, {"3", "-1"}, {"4", "AQIDBAU="}}));
    Write(FactoryFolder() + "Long.env", PresetText({{"4", "AQIDBAUGBwgJCgsM"}}));
    Write(FactoryFolder() + "Bad.env", PresetText({{"4", "AQ*D"}}));
    Make(Params({40, 41, 42, 43, kData}));
    ASSERT_TRUE(Load(0));
    EXPECT_EQ(Values({40, 41, 42, 43}), "0.1 0.2 1 0") << "nan and inf take the default";
    EXPECT_EQ(Hex(Model().mParams[kData].mData), "0102030405000000");
    // Sorting gives Default, Bad, Long, which is why Long is index 2 and is loaded before Bad. Its
    // value is longer than the parameter and is cut to eight bytes.
    ASSERT_TRUE(Load(2)) << "Long";
    EXPECT_EQ(Hex(Model().mParams[kData].mData), "0102030405060708");
    ASSERT_TRUE(Load(1)) << "a bad value does not stop the load";
    // Unreadable data sets the parameter to zeros and is logged, yet the load as a whole still
    // reports success.
    EXPECT_EQ(Hex(Model().mParams[kData].mData), "0000000000000000");
    EXPECT_EQ(ManagerErrorsWithoutLines(),
              (std::vector<std::string>{"[ LoadPreset ]  Error while reading preset (bad data for param index 0 - name Data)"}));
}

TEST_F(LocalPresetFilesTest, OnlyTheFlagOfAUserFileIsRead)
{
    Write(UserFolder() + "Flagged.env", PresetText({}, "Factory"));
    // The flag is compared by case. "factory" is not recognised, counts as User and is logged, so
    // this file can be removed while Flagged.env cannot.
    Write(UserFolder() + "Lower.env", PresetText({}, "factory"));
    Make(Params({40}));
    EXPECT_FALSE(mManager->RemovePreset(0));
    EXPECT_EQ(mManager->GetErrorCode(), 9);
    EXPECT_EQ(mManager->GetErrorString(), "Removing factory presets is not allowed.");
    EXPECT_TRUE(fs::exists(UserFolder() + "Flagged.env"));
    EXPECT_TRUE(mManager->RemovePreset(1));
    EXPECT_FALSE(fs::exists(UserFolder() + "Lower.env"));
    EXPECT_EQ(ManagerErrorsWithoutLines(),
              (std::vector<std::string>{"[ IsFactory ]  Unkonwn protection flag. Set to User by default"}));
}

TEST_F(LocalPresetFilesTest, AReadOnlyBundleIsOnlyRead)
{
    Write(FactoryFolder() + "Default.env", PresetText({{"0", "0.5"}}));
    // Without write permission on its folders, the bundle refuses new files to an ordinary user.
    // Read and execute stay set, as listing and entering the folders need them.
    fs::permissions(mDir.Path() + "/bundle", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    for (const auto& entry : fs::recursive_directory_iterator(mDir.Path() + "/bundle"))
        if (entry.is_directory())
            fs::permissions(entry.path(), static_cast<fs::perms>(0555), fs::perm_options::replace);
    Make(Params({40}), R"(path="env")");
    ASSERT_TRUE(Load(0));
    EXPECT_EQ(Values({40}), "0.5");
    EXPECT_FALSE(fs::exists(UserFolder())) << "the user's folder waits for the first save";
    EXPECT_FALSE(fs::exists(FactoryFolder() + "../User"));
    // Gives the owner write access back, which deleting the entries of these folders needs.
    for (const auto& entry : fs::recursive_directory_iterator(mDir.Path() + "/bundle"))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(mDir.Path() + "/bundle", fs::perms::owner_all, fs::perm_options::add);

    ASSERT_TRUE(mManager->SavePreset("First", 0, true));
    // The first save creates the user's folder, with access for the owner alone: the comparison
    // covers all permission bits, so any right for group or others fails it.
    EXPECT_EQ(fs::status(UserFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(LocalPresetFilesTest, ALayoutPathMustStayBelowItsFolders)
{
    // Covers a step upwards, an absolute path, an empty component, a "." component and an empty
    // path. Each must be refused while the layout is read, before a folder is touched.
    for (const char* path : {"../x", "/abs", "a//b", "a/./b", ""})
        EXPECT_NE(Refusal(Params({40}), std::string("path=\"") + path + "\"").find("Local Preset Manager : "),
                  std::string::npos)
            << path;
    EXPECT_EQ(Refusal(Params({40}), R"(path="../x")"), "Local Preset Manager : invalid preset path ../x");
    EXPECT_EQ(Refusal(Params({40}), R"(path="")"), "Local Preset Manager : The preset path is empty.");
    // A path of 201 characters is refused for its length alone, since each character in it is
    // acceptable.
    EXPECT_EQ(Refusal(Params({40}), std::string("path=\"") + std::string(201, 'a') + "\""),
              "Local Preset Manager : invalid preset path " + std::string(201, 'a'));
}
} // namespace
} // namespace LocalPresetTest

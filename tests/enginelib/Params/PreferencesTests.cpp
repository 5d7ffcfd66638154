/*
 * Checks the preferences store: floats, byte blocks, GUI floats and GUI strings, kept under names
 * and saved as one XML file. SetFilePath turns a given folder into the file's location, the
 * setters fill the object, and Save and Load move it to and from disk. The fixture gives each test
 * its own folders and log, and most tests compare the exact file text or count exact log messages.
 * Much of the rest is about failure: what a bad file leaves in the object, and what a failed save
 * leaves on disk.
 */
#include "enginelib/src/Params/Preferences.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
using CoreTest::ReadFile;
using CoreTest::WriteFile;
using WrapperLib::Preferences;
using Bytes = std::vector<uint8_t>;

// Saved files are compared byte for byte, so this must match the first line that Save writes,
// newline included.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Pads with spaces on the right, as the log does with its columns. Longer text is returned whole;
// without the test the unsigned subtraction would wrap to a huge count.
std::string Padded(const std::string& text, size_t width)
{
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A resources folder "res/" with the "tmp" folder beside it, as an installed plug-in has.
class PreferencesTest : public CoreTest::LogTest
{
protected:
    // Both folders are made here because Save does not create "tmp" itself. The path ends in a
    // slash, as the resources folder is given, and resolves to the "tmp" folder next to it.
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ngui debug\n");
        std::filesystem::create_directories(mDir.File("res"));
        std::filesystem::create_directories(mDir.File("tmp"));
        mPrefs.SetFilePath(mDir.File("res/"));
    }

    // Spelled out by hand and not taken from GetFilePath, so a wrong path in the object cannot
    // hide itself.
    std::string PrefFile() const { return mDir.File("tmp/plugin.pref.xml"); }

    // Wraps the entries in the declaration and root that Load expects, so that a test states only
    // the entries it is about.
    void WriteEntries(const std::string& entries) const
    {
        WriteFile(PrefFile(),
                  std::string(kDeclaration) + "<rootnode>\n" + entries + "</rootnode>\n");
    }

    // Lines of that category and level whose message ends with the text.
    size_t CountLogged(const std::string& category, const std::string& level,
                       const std::string& ending) const
    {
        // For "gui" and "error" this gives " | gui             | error  | ". The separators on
        // both sides stop a category or level from matching inside a longer word.
        const std::string columns = " | " + Padded(category, 15) + " | " + Padded(level, 6) + " | ";
        const std::string tail = ending + "\n";
        size_t count = 0;
        // The size is tested before the subtraction, as a line shorter than the tail would wrap
        // the unsigned start position. The match is anchored at the end because the text before
        // the message varies.
        for (const std::string& line : SinkLines())
            if (line.find(columns) != std::string::npos && line.size() >= tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                ++count;
        return count;
    }

    // Something in every container, to see a load replace it all.
    void Fill()
    {
        // These names are the ones ExpectEmpty looks up, so the two must be changed together.
        mPrefs.SetFloat("Old", 1.f);
        const uint8_t byte = 7;
        mPrefs.SetData("OldData", &byte, 1);
        mPrefs.SetGuiFloat("OldGui", 2.f);
        mPrefs.SetString("OldText", "x");
    }

    // The lookups start from marker values, so this also checks that a failed lookup leaves the
    // caller's variable as it was.
    void ExpectEmpty() const
    {
        float number = -5.f;
        std::string text = "kept";
        EXPECT_TRUE(mPrefs.GetParams().empty());
        EXPECT_TRUE(mPrefs.GetDataParams().empty());
        EXPECT_FALSE(mPrefs.GetGuiFloat("OldGui", number));
        EXPECT_FALSE(mPrefs.GetString("OldText", text));
        EXPECT_EQ(number, -5.f);
        EXPECT_EQ(text, "kept");
    }

    Preferences mPrefs;
};

TEST(PreferencesPath, FileLiesInTmpBesideTheGivenFolder)
{
    struct Case
    {
        std::string given;
        std::string file;
    };
    // The last path component is dropped, with or without a trailing slash, and
    // "tmp/plugin.pref.xml" is added to what remains. "X/res/" leaves "X/" and "X/inst/desc.xml"
    // leaves "X/inst/". It makes no difference whether that component is a folder or a file, or is
    // itself called "tmp".
    const std::vector<Case> cases{
        {"X/res/", "X/tmp/plugin.pref.xml"},
        {"/opt/Vexo V/Contents/Resources/", "/opt/Vexo V/Contents/tmp/plugin.pref.xml"},
        {"X/inst/desc.xml", "X/inst/tmp/plugin.pref.xml"},
        {"X/inst/tmp", "X/inst/tmp/plugin.pref.xml"},
        // No folder above: no file at all, never the shared "/tmp/plugin.pref.xml".
        {"file.xml", ""},
        {"res/", ""},
        {"/res/", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        Preferences prefs;
        prefs.SetFilePath(c.given);
        EXPECT_EQ(prefs.GetFilePath(), c.file) << c.given;
    }
}

TEST_F(PreferencesTest, SavesIntoTmpBesideTheResourcesFolder)
{
    mPrefs.SetFloat("A", 0.5f);
    ASSERT_TRUE(mPrefs.Save());
    EXPECT_EQ(ReadFile(PrefFile()), std::string(kDeclaration) +
                                        "<rootnode>\n\t<param name=\"A\" value=\"0.500000\"/>\n"
                                        "</rootnode>\n\n");
    // Guards against treating "res/" as the parent, which would put the folder inside the
    // resources.
    EXPECT_FALSE(std::filesystem::exists(mDir.File("res/tmp")));
}

TEST_F(PreferencesTest, GoldenFileRoundTripsByteForByte)
{
    // The test needs this environment variable to find its data and fails, rather than skips, when
    // it is not set.
    const char* data = std::getenv("VEXO_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::string golden =
        ReadFile(std::string(data) + "/enginelib/Params/data/Preferences/golden.pref.xml");
    ASSERT_FALSE(golden.empty());
    WriteFile(PrefFile(), golden);

    ASSERT_TRUE(mPrefs.Load());
    ASSERT_EQ(mPrefs.GetParams().size(), 3u);
    EXPECT_EQ(mPrefs.GetParams()[1].mName, "Tune");
    EXPECT_EQ(mPrefs.GetParams()[1].mValue, -1.25f);
    ASSERT_EQ(mPrefs.GetDataParams().size(), 3u);
    // The block holds both a zero byte and 0xff, so a decoder that stops at a terminator or
    // mangles high bytes would be caught.
    EXPECT_EQ(mPrefs.GetDataParams()[0].mBytes, (Bytes{0x00, 0x01, 0x02, 0xff}));
    // An entry with empty data is kept as an entry, not dropped.
    EXPECT_TRUE(mPrefs.GetDataParams()[1].mBytes.empty());
    EXPECT_EQ(mPrefs.GetDataParams()[2].mBytes, BytesOf("ABC"));
    std::string text;
    ASSERT_TRUE(mPrefs.GetString("Folder & Co", text));
    // The name and the text come back with their XML escapes resolved, and the save below has to
    // escape them again in the same way to match the file.
    EXPECT_EQ(text, "/home/u/<exports>");
    ASSERT_TRUE(mPrefs.GetString("SoundDesign_export_folder_path", text));
    EXPECT_EQ(text, "/home/u/Caf\xc3\xa9");
    float number = 0.f;
    ASSERT_TRUE(mPrefs.GetGuiFloat("Pref_presetbrowserresultlist_column2_type", number));
    EXPECT_EQ(number, 2.f);

    // Removed first, so that the comparison can only succeed on a file that Save has written, not
    // on the one copied in above.
    std::filesystem::remove(PrefFile());
    ASSERT_TRUE(mPrefs.Save());
    EXPECT_EQ(ReadFile(PrefFile()), golden);
    // Neither a good load nor a good save leaves a line in the log.
    EXPECT_TRUE(SinkLines().empty());
}

TEST_F(PreferencesTest, WritesNumbersInFixedSixDecimalsAndEntriesInFileOrder)
{
    // Added out of file order: data first, GUI keys backwards.
    const uint8_t bytes[] = {'h', 'i'};
    // Save writes the plain floats in the order they were added, then GUI floats and GUI strings
    // each sorted by name, and data blocks last. The calls here run against that order on purpose.
    mPrefs.SetData("Blob", bytes, sizeof bytes);
    mPrefs.SetData("None", nullptr, 0);
    mPrefs.SetGuiFloat("b", 3.f);
    mPrefs.SetGuiFloat("a", -1.25f);
    // The line break must be written as a character reference, since an XML reader turns a literal
    // one inside an attribute into a space.
    mPrefs.SetString("z", "line\nbreak");
    mPrefs.SetString("y", "plain");
    mPrefs.SetFloat("Tenth", 0.1f);
    // Six fixed decimals cannot hold this value, so it is written as 0.000000 and would come back
    // as zero.
    mPrefs.SetFloat("Tiny", 1e-7f);
    mPrefs.SetFloat("Three", 3.f);
    ASSERT_TRUE(mPrefs.Save());
    EXPECT_EQ(ReadFile(PrefFile()), std::string(kDeclaration) +
                                        "<rootnode>\n"
                                        "\t<param name=\"Tenth\" value=\"0.100000\"/>\n"
                                        "\t<param name=\"Tiny\" value=\"0.000000\"/>\n"
                                        "\t<param name=\"Three\" value=\"3.000000\"/>\n"
                                        "\t<gui name=\"a\" value=\"-1.250000\"/>\n"
                                        "\t<gui name=\"b\" value=\"3.000000\"/>\n"
                                        "\t<guiStr name=\"y\" value=\"plain\"/>\n"
                                        "\t<guiStr name=\"z\" value=\"line&#10;break\"/>\n"
                                        "\t<param name=\"Blob\" data=\"aGk=\"/>\n"
                                        "\t<param name=\"None\" data=\"\"/>\n"
                                        "</rootnode>\n\n");
}

TEST_F(PreferencesTest, EmptyObjectWritesAnEmptyRoot)
{
    ASSERT_TRUE(mPrefs.Save());
    // With no entries the root collapses to a single tag. Loading that counts as success and
    // yields an empty object, unlike a file with no content at all.
    EXPECT_EQ(ReadFile(PrefFile()), std::string(kDeclaration) + "<rootnode/>\n\n");
    ASSERT_TRUE(mPrefs.Load());
    ExpectEmpty();
}

TEST_F(PreferencesTest, SettersReplaceTheFirstEntryOfTheirName)
{
    const uint8_t first[] = {1, 2, 3};
    const uint8_t second[] = {9};
    mPrefs.SetFloat("A", 0.25f);
    mPrefs.SetFloat("B", 0.5f);
    mPrefs.SetFloat("A", 0.75f);
    mPrefs.SetData("D", first, sizeof first);
    // Shorter than the first block, to show that the old bytes are replaced and none of the tail
    // remains.
    mPrefs.SetData("D", second, sizeof second);
    mPrefs.SetGuiFloat("G", 1.f);
    mPrefs.SetGuiFloat("G", 2.f);
    mPrefs.SetString("S", "one");
    mPrefs.SetString("S", "two");

    ASSERT_EQ(mPrefs.GetParams().size(), 2u);
    // Setting "A" again changes it in place, so it stays ahead of "B" and the order in the saved
    // file does not move.
    EXPECT_EQ(mPrefs.GetParams()[0].mName, "A");
    EXPECT_EQ(mPrefs.GetParams()[0].mValue, 0.75f);
    ASSERT_EQ(mPrefs.GetDataParams().size(), 1u);
    EXPECT_EQ(mPrefs.GetDataParams()[0].mBytes, Bytes{9});
    float number = 0.f;
    std::string text;
    EXPECT_TRUE(mPrefs.GetGuiFloat("G", number));
    EXPECT_EQ(number, 2.f);
    EXPECT_TRUE(mPrefs.GetString("S", text));
    EXPECT_EQ(text, "two");

    // Keys compare byte for byte; an absent key leaves the caller's default.
    number = 42.f;
    text = "default";
    EXPECT_FALSE(mPrefs.GetGuiFloat("g", number));
    EXPECT_FALSE(mPrefs.GetString("s", text));
    EXPECT_EQ(number, 42.f);
    EXPECT_EQ(text, "default");
}

TEST_F(PreferencesTest, ReadsEntriesByElementAndAttribute)
{
    // Which container an entry lands in depends on both its element and its attributes. A "data"
    // attribute makes a data block under any element name, and the "value" beside it is then
    // ignored. An entry with only a "value" counts just under "param", "gui" or "guiStr", spelled
    // in that exact case, and other elements are passed over without failing the load.
    WriteEntries("\t<param name=\"A\" value=\"0.25\"/>\n"
                 "\t<gui name=\"Z\" value=\"1\"/>\n"
                 "\t<param name=\"A\" value=\"0.75\"/>\n"
                 "\t<gui name=\"Z\" value=\"2\"/>\n"
                 "\t<guiStr name=\"P\" value=\"abc\"/>\n"
                 "\t<other name=\"O\" value=\"5\"/>\n"
                 "\t<whatever name=\"Both\" value=\"1\" data=\"QUJD\"/>\n"
                 "\t<gui name=\"Letters\" value=\"abc\"/>\n"
                 "\t<gui name=\"Prefix\" value=\" 1.5x\"/>\n"
                 "\t<gui name=\"Hex\" value=\"0x1p-2\"/>\n"
                 "\t<Param name=\"Case\" value=\"1\"/>\n");
    ASSERT_TRUE(mPrefs.Load());

    // A repeated "param" name is read twice; the setter then changes the first only.
    ASSERT_EQ(mPrefs.GetParams().size(), 2u);
    EXPECT_EQ(mPrefs.GetParams()[0].mValue, 0.25f);
    EXPECT_EQ(mPrefs.GetParams()[1].mValue, 0.75f);
    ASSERT_EQ(mPrefs.GetDataParams().size(), 1u);
    EXPECT_EQ(mPrefs.GetDataParams()[0].mName, "Both");
    EXPECT_EQ(mPrefs.GetDataParams()[0].mBytes, BytesOf("ABC"));

    struct GuiCase
    {
        std::string name;
        std::optional<float> value;
    };
    // For a repeated GUI name the later entry wins, so "Z" is 2. Numbers are read from the front
    // as far as they go: " 1.5x" gives 1.5, "abc" gives 0, and the hexadecimal 0x1p-2 is 1 * 2^-2
    // = 0.25. An empty optional means that the lookup must fail and leave -9 in place.
    const std::vector<GuiCase> gui{
        {"Z", 2.f},          {"Letters", 0.f},    {"Prefix", 1.5f},       {"Hex", 0.25f},
        {"P", std::nullopt}, {"O", std::nullopt}, {"Case", std::nullopt}, {"Both", std::nullopt}};
    for (const GuiCase& c : gui)
    {
        float number = -9.f;
        EXPECT_EQ(mPrefs.GetGuiFloat(c.name, number), c.value.has_value()) << c.name;
        EXPECT_EQ(number, c.value.value_or(-9.f)) << c.name;
    }
    std::string text;
    ASSERT_TRUE(mPrefs.GetString("P", text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(mPrefs.GetString("O", text));

    mPrefs.SetFloat("A", 1.f);
    ASSERT_TRUE(mPrefs.Save());
    const std::string saved = ReadFile(PrefFile());
    // Both entries named "A" survive the save, the first with the new value and the second as it
    // was read.
    EXPECT_NE(saved.find("\t<param name=\"A\" value=\"1.000000\"/>\n"
                         "\t<param name=\"A\" value=\"0.750000\"/>\n"),
              std::string::npos)
        << saved;
}

TEST_F(PreferencesTest, BadBase64KeepsWhatDecodedAndLogsTheEntry)
{
    struct Case
    {
        std::string name;
        std::string data;
        std::string bytes;
        bool bad;
    };
    // Decoding goes in groups of four characters and stops at the first bad group, keeping what
    // came before. "QUJDR" gives ABC from its first group, and the single R left over cannot form
    // a byte. In "QUJD*QUJD" the second good group is not picked up again after the foreign
    // character. Padding is accepted only at the end, so "QUJDQ=JD" also ends at ABC.
    const std::vector<Case> cases{
        {"Five", "QUJDR", "ABC", true},
        {"Foreign", "QUJD*QUJD", "ABC", true},
        {"NonAscii", "QUJD&#xe9;QUJD", "ABC", true},
        {"EarlyPad", "QUJDQ=JD", "ABC", true},
        {"OnePad", "QUI=", "AB", false},
        {"TwoPads", "QQ==", "A", false},
        {"Empty", "", "", false},
    };
    std::string entries;
    for (const Case& c : cases)
        entries += "\t<param name=\"" + c.name + "\" data=\"" + c.data + "\"/>\n";
    // Placed after all the bad blocks, to show that later entries are still read.
    entries += "\t<param name=\"After\" value=\"0.5\"/>\n";
    WriteEntries(entries);

    // A bad block is logged but does not make the load fail.
    ASSERT_TRUE(mPrefs.Load());
    const auto& data = mPrefs.GetDataParams();
    ASSERT_EQ(data.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(data[i].mName, cases[i].name);
        EXPECT_EQ(data[i].mBytes, BytesOf(cases[i].bytes)) << cases[i].name;
        const std::string message =
            " [ Load ]  Error while reading preference (bad data for data pref " + cases[i].name +
            ")";
        // Each bad entry must be logged exactly once under its own name, and a good one not at
        // all. The category itself ends in a space, which the search text has to include.
        EXPECT_EQ(CountLogged("Preferences ", "error", message), cases[i].bad ? 1u : 0u)
            << cases[i].name;
    }
    // The load goes on after a bad block.
    ASSERT_EQ(mPrefs.GetParams().size(), 1u);
    EXPECT_EQ(mPrefs.GetParams()[0].mValue, 0.5f);
}

// The fuzzer's case: a character reference to character 0 read as a NUL in a name, which the
// next save wrote as it stood, leaving a file that no longer read.
TEST_F(PreferencesTest, ANulCharacterSkipsItsEntryAndTheSavedFileReadsBack)
{
    // The NUL appears in names and in a value, written in decimal, in hexadecimal and as a
    // reference without digits, and each of these entries is to be skipped whole.
    WriteEntries("\t<param name=\"Kept\" value=\"0.25\"/>\n"
                 "\t<param name=\"Routing&#0;\" value=\"0.5\"/>\n"
                 "\t<a name=\"&#;\" data=\"\"/>\n"
                 "\t<gui name=\"Zoom&#x0;\" value=\"1.25\"/>\n"
                 "\t<guiStr name=\"Skin\" value=\"Da&#0;rk\"/>\n"
                 "\t<guiStr name=\"Theme\" value=\"Dark\"/>\n");
    // The first round reads the text above and saves it; the second reads that saved file, which
    // must give the same contents.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "read" : "saved and read again");
        ASSERT_TRUE(mPrefs.Load());
        ASSERT_EQ(mPrefs.GetParams().size(), 1u);
        EXPECT_EQ(mPrefs.GetParams()[0].mName, "Kept");
        EXPECT_TRUE(mPrefs.GetDataParams().empty());
        float zoom = -1.f;
        EXPECT_FALSE(mPrefs.GetGuiFloat("Zoom", zoom));
        std::string text;
        EXPECT_FALSE(mPrefs.GetString("Skin", text));
        ASSERT_TRUE(mPrefs.GetString("Theme", text));
        EXPECT_EQ(text, "Dark");
        ASSERT_TRUE(mPrefs.Save());
    }
    // One message per skipped entry over both rounds shows that the saved file no longer contains
    // them. Where the NUL is in the name, the log shows the part before it; for "Skin" it is in
    // the value, so the name is complete.
    for (const char* name : {"Routing", "", "Zoom", "Skin"})
        EXPECT_EQ(CountLogged("Preferences ", "error",
                              std::string(" [ Load ]  Error while reading preference (NUL character in pref ") +
                                  name + ")"),
                  1u)
            << name;
}

TEST_F(PreferencesTest, UnreadableFilesEmptyTheObjectAndLog)
{
    struct Case
    {
        std::string label;
        std::optional<std::string> contents;
        std::string level;
        std::string message;
    };
    // A missing file is normal on a first start and is only a notice, while a file that is there
    // but has no usable root is an error.
    const std::vector<Case> cases{
        {"missing", std::nullopt, "notice", " [ Load ]  xml pref file not found : " + PrefFile()},
        {"empty", "", "error", " [ Load ]  Error on opening preferences XML file : " + PrefFile()},
        {"other root", std::string(kDeclaration) + "<root><param name=\"A\" value=\"1\"/></root>\n",
         "error", " [ Load ]  Error on opening preferences XML file : " + PrefFile()},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(PrefFile());
        if (c.contents)
            WriteFile(PrefFile(), *c.contents);
        // Filled again for each case, so an empty object afterwards proves that even a failed load
        // clears the old entries.
        Fill();
        // Two of the cases log the same message and the log is not reset between them, so the
        // increase is checked and not the total.
        const size_t before = CountLogged("gui", c.level, c.message);
        EXPECT_FALSE(mPrefs.Load()) << c.label;
        EXPECT_EQ(CountLogged("gui", c.level, c.message), before + 1) << c.label;
        ExpectEmpty();
    }
}

TEST_F(PreferencesTest, AFaultyChildStopsTheLoadAndKeepsTheEntriesBefore)
{
    struct Case
    {
        std::string label;
        std::string faulty;
        std::string reason;
    };
    // The first two files are well-formed XML and fail at one entry, when its attribute is asked
    // for. The third is rejected by the parser before any entry is looked at.
    const std::vector<Case> cases{
        {"gui without value", "\t<gui name=\"G\"/>\n", "Attribute (value) required not defined("},
        {"param without name", "\t<param value=\"1\"/>\n",
         "Attribute (name) required not defined("},
        {"broken markup", "\t<param name=\"G\" value=\"1/>\n", "Failed to parse file: "},
    };
    for (const Case& c : cases)
    {
        // The faulty entry sits between good ones: those before it must be kept, and "Lost" after
        // it must not be read.
        WriteEntries(
            "\t<param name=\"Kept\" value=\"0.5\"/>\n\t<gui name=\"KeptGui\" value=\"1\"/>\n" +
            c.faulty + "\t<param name=\"Lost\" value=\"1\"/>\n");
        EXPECT_FALSE(mPrefs.Load()) << c.label;

        const auto lines = SinkLines();
        ASSERT_FALSE(lines.empty());
        const std::string expected =
            "[XML] Error on parse preferences file " + PrefFile() + " : " + c.reason;
        EXPECT_NE(lines.back().find(" | error  | " + expected), std::string::npos) << lines.back();

        // The parser rejects the document as a whole, so the entries before the fault are not
        // there to check.
        if (c.label == "broken markup")
            continue; // nothing was read
        ASSERT_EQ(mPrefs.GetParams().size(), 1u) << c.label;
        EXPECT_EQ(mPrefs.GetParams()[0].mName, "Kept");
        float number = 0.f;
        EXPECT_TRUE(mPrefs.GetGuiFloat("KeptGui", number)) << c.label;
    }
}

TEST_F(PreferencesTest, SaveWithoutTheTmpFolderFailsAndCreatesNothing)
{
    std::filesystem::remove_all(mDir.File("tmp"));
    mPrefs.SetFloat("A", 1.f);
    EXPECT_FALSE(mPrefs.Save());
    EXPECT_EQ(
        CountLogged("gui", "error", " [ Save ]  Failed to save preferences on file " + PrefFile()),
        1u);
    // Save must not create the folder as a side effect of failing.
    EXPECT_FALSE(std::filesystem::exists(mDir.File("tmp")));
    // The contents stay for a later save.
    ASSERT_EQ(mPrefs.GetParams().size(), 1u);
}

TEST_F(PreferencesTest, AFailedSaveLeavesThePreviousFile)
{
    const std::string previous =
        std::string(kDeclaration) +
        "<rootnode>\n\t<gui name=\"Old\" value=\"1.000000\"/>\n</rootnode>\n";
    WriteFile(PrefFile(), previous);
    mPrefs.SetFloat("A", 1.f);
    // These two bytes are not valid UTF-8, so the XML writer refuses the text and the save fails
    // partway.
    mPrefs.SetString("Broken", "\xff\xfe");
    EXPECT_FALSE(mPrefs.Save());

    const auto lines = SinkLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(" | error  | [XML] Error on write preferences file " + PrefFile() +
                                " : "),
              std::string::npos)
        << lines.back();
    // The old file can survive only if the new text is not written straight over it. The listing
    // below adds that no half-written helper file is left in the folder either.
    EXPECT_EQ(ReadFile(PrefFile()), previous);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mDir.File("tmp")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"plugin.pref.xml"});
}

// Without a folder above the given path, nothing is read or written anywhere, and the
// shared "/tmp/plugin.pref.xml" in particular is left alone.
TEST_F(PreferencesTest, WithoutAFolderLoadAndSaveLogAndTouchNothing)
{
    const std::filesystem::path shared = "/tmp/plugin.pref.xml";
    std::error_code error;
    // symlink_status looks at the link itself, so even a link with no target counts as existing.
    // The state is noted beforehand because the file may be there already on the machine running
    // the test.
    const auto status = std::filesystem::symlink_status(shared, error);
    const bool existed = std::filesystem::exists(status);
    const auto stamp = existed ? std::filesystem::last_write_time(shared, error)
                               : std::filesystem::file_time_type{};
    const std::string cwd = std::filesystem::current_path().string();
    // A relative path such as "file.xml" would resolve against the working directory. Moving it
    // into the test folder makes a stray file appear in the listing below.
    std::filesystem::current_path(mDir.Path());

    // The empty string stands for an object on which SetFilePath is never called; it must behave
    // like one whose path has no folder above it.
    for (const std::string& given : {std::string("file.xml"), std::string()})
    {
        Preferences prefs;
        if (!given.empty())
            prefs.SetFilePath(given);
        prefs.SetFloat("A", 1.f);
        prefs.SetString("S", "text");
        EXPECT_FALSE(prefs.Save()) << given;
        // The log is shared by both turns of the loop, so the count is one after the first and two
        // after the second.
        EXPECT_EQ(CountLogged("gui", "error",
                              " [ Save ]  No folder for the preferences file, nothing saved."),
                  given.empty() ? 2u : 1u);
        EXPECT_FALSE(prefs.Load()) << given;
        EXPECT_EQ(CountLogged("gui", "error",
                              " [ Load ]  No folder for the preferences file, nothing loaded."),
                  given.empty() ? 2u : 1u);
        // A load that fails for want of a folder still empties the object, like other failed
        // loads.
        EXPECT_TRUE(prefs.GetParams().empty());
    }
    // The checks since the change of directory are all EXPECT ones, which go on after a failure.
    // An ASSERT would return early and leave later tests in the wrong directory.
    std::filesystem::current_path(cwd);

    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(shared, error)), existed);
    if (existed)
    {
        EXPECT_EQ(std::filesystem::last_write_time(shared, error), stamp);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // "log.conf" comes from the fixture's log setup and the two folders from SetUp, so any further
    // name is a file that Save or Load put there.
    EXPECT_EQ(names, (std::vector<std::string>{"log.conf", "res", "tmp"}));
    EXPECT_TRUE(std::filesystem::is_empty(mDir.File("tmp")));
}

// Puts the process locale back at the end of the scope.
class LocaleRestorer
{
public:
    // With a null name setlocale only reports the current locale. The result is copied into a
    // string because later setlocale calls may overwrite the buffer it points to.
    LocaleRestorer() : mPrevious(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleRestorer() { std::setlocale(LC_ALL, mPrevious.c_str()); }
    // A copy would restore the locale a second time, possibly in the middle of the scope it is
    // meant to cover.
    LocaleRestorer(const LocaleRestorer&) = delete;
    LocaleRestorer& operator=(const LocaleRestorer&) = delete;

private:
    std::string mPrevious;
};

// A host may switch the process to a locale with a decimal comma; files must not change.
TEST_F(PreferencesTest, NumbersIgnoreTheProcessLocale)
{
    // Declared first so that it is destroyed last, after LOCPATH has been put back. It also covers
    // the early return taken by the skip.
    const LocaleRestorer restorer;
    bool comma = false;
    // setlocale returns null and changes nothing when a locale is not installed, so the loop stops
    // at the first name that takes effect.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, name) != nullptr)
        {
            comma = true;
            break;
        }
    // Most build machines have no such locale compiled: build one into the test folder.
    // LOCPATH is set only now, as the C library remembers the places it failed to find.
    std::optional<CoreTest::ScopedEnv> locales;
    if (!comma)
    {
        locales.emplace("LOCPATH", mDir.File("locales"));
        std::filesystem::create_directories(mDir.File("locales"));
        const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                    mDir.File("locales/de_DE.UTF-8") + "' >/dev/null 2>&1";
        // The locale is switched only if localedef succeeded. When either step fails the test is
        // skipped, since it could show nothing without a decimal comma.
        comma =
            std::system(command.c_str()) == 0 && std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma available";
    // Makes sure the comma is really in force; otherwise the checks below would pass without
    // testing anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    // In this locale strtof would stop at the point and read 0.5 as 0, and printf would write
    // 0,100000. The load and the save below must show neither.
    WriteEntries("\t<param name=\"A\" value=\"0.5\"/>\n");
    ASSERT_TRUE(mPrefs.Load());
    mPrefs.SetFloat("B", 0.1f);
    ASSERT_TRUE(mPrefs.Save());
    EXPECT_EQ(mPrefs.GetParams()[0].mValue, 0.5f);
    EXPECT_NE(ReadFile(PrefFile()).find("\t<param name=\"B\" value=\"0.100000\"/>\n"),
              std::string::npos);
}
} // namespace

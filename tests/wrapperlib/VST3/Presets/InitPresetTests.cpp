/*
 * Checks how the initial preset is chosen and loaded from a preset tree built afresh by each test.
 * FindInitPresetPath answers with a path relative to the root, or an empty string when nothing
 * fits: a matching item of the featured list comes first, then the smallest visible file in the
 * bank's folder. LoadInitPreset reads the chosen file into the caller's record, which keeps its
 * old content when that fails. An empty bank name takes the product's first usable item, or else
 * the folder Factory/Factory.
 */
#include "../../jucekelvoralib/Preset/PresetFileTestSupport.h"

#include "wrapperlib/src/VST3/Presets/InitPreset.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace JuceKelvoraLib;
using namespace PresetFileTest;
using WrapperLib::FindInitPresetPath;
using WrapperLib::LoadInitPreset;
namespace fs = std::filesystem;

namespace
{
class InitPresetTest : public PresetFileFixture
{
protected:
    std::string Root() const { return DataHome() + "/Kelvora/Presets"; }

    // A preset file at root / relative whose stored name tells which one was read.
    void Place(const std::string& relative)
    {
        // The stored name repeats the relative path, so a loaded record shows which file it came
        // from.
        WriteArchive(Root() + "/" + relative, MakePreset("Pack", "from " + relative, true));
    }

    // Replaces the product's featured list, keeping the given order. The paths go into the XML
    // unescaped, so they must not contain quotes, ampersands or angle brackets.
    void Featured(const std::vector<std::string>& paths)
    {
        std::string xml = "<rootnode>\n";
        for (const std::string& path : paths)
            xml += "  <item path=\"" + path + "\"/>\n";
        fs::create_directories(Root() + "/Vexo V");
        CoreTest::WriteFile(Root() + "/Vexo V/presets.featured.xml", xml + "</rootnode>\n");
    }
};
} // namespace

TEST_F(InitPresetTest, WithoutFeaturedListTheSmallestVisibleFileOfTheBankFolderIsTaken)
{
    // Zeta is written first, so the order of creation cannot pass for the sorted order.
    Place("Vexo V/Factory/Factory/Zeta");
    Place("Vexo V/Factory/Factory/Alpha");
    Place("Vexo V/Factory/Factory/Middle");
    // Both this file and the folder below sort before Alpha, but a name with a leading dot is
    // hidden and a folder is no preset.
    Place("Vexo V/Factory/Factory/.Aaa");
    fs::create_directories(Root() + "/Vexo V/Factory/Factory/A folder");

    PresetData preset;
    ASSERT_TRUE(LoadInitPreset(Root(), "", preset));
    EXPECT_EQ(preset.mId.mName, "from Vexo V/Factory/Factory/Alpha");
    EXPECT_FLOAT_EQ(preset.mValues.at("Cutoff"), 0.5f);
}

TEST_F(InitPresetTest, FeaturedItemsMatchProductAndBank)
{
    // The first item belongs to another product and the second has no bank or file part, so the
    // search has to pass over both to reach B.
    Featured({"Other Synth/Factory/Mono/A", "Vexo V", "Vexo V/Factory/Mono/B", "Vexo V/Factory/Stereo/C"});
    Place("Other Synth/Factory/Mono/A");
    Place("Vexo V/Factory/Mono/B");
    Place("Vexo V/Factory/Stereo/C");
    Place("Vexo V/Factory/Wide/D");

    // The bank is compared with the folder right above the file: for "Vexo V/Factory/Mono/B" that
    // is Mono. Wide has a file but no item, Narrow has neither.
    const struct
    {
        std::string bank, expected;
    } cases[] = {
        {"", "Vexo V/Factory/Mono/B"},      // the first item of the product
        {"Mono", "Vexo V/Factory/Mono/B"},
        {"Factory", ""}, // the word before the bank is no bank; nor is there a folder Factory/Factory
        {"Stereo", "Vexo V/Factory/Stereo/C"},
        {"Wide", "Vexo V/Factory/Wide/D"},   // no item: the bank folder
        {"Narrow", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindInitPresetPath(Root(), c.bank), c.expected) << c.bank;
}

// The browser reads the same list with each path from a leading "/" below the preset root:
// the init search takes that form too, rather than refusing the product's own list.
TEST_F(InitPresetTest, AFeaturedPathFromALeadingSlashLiesBelowTheRoot)
{
    Featured({"/Vexo V/Factory/Factory/Default", "/Vexo V/Factory/Mono/B"});
    Place("Vexo V/Factory/Factory/Default");
    Place("Vexo V/Factory/Mono/B");
    // The answer comes back without the leading slash, in the same form as for a plain item.
    EXPECT_EQ(FindInitPresetPath(Root(), ""), "Vexo V/Factory/Factory/Default");
    EXPECT_EQ(FindInitPresetPath(Root(), "Mono"), "Vexo V/Factory/Mono/B");
}

TEST_F(InitPresetTest, FeaturedFileThatIsMissingFailsWithoutFallingBack)
{
    // Gone is listed but never written, while Present would be found by a search of the folder. A
    // listed item therefore decides the choice even when its file is missing.
    Featured({"Vexo V/Factory/Mono/Gone"});
    Place("Vexo V/Factory/Mono/Present");
    PresetData preset = MakePreset("Kept", "Kept");

    EXPECT_FALSE(LoadInitPreset(Root(), "Mono", preset));
    EXPECT_EQ(preset.mId.mName, "Kept");
    const std::string line = "Load preset failed [File not found] \n[LOG] ## initPresetPath = Vexo V/Factory/Mono/Gone"
                             "\n[LOG] ## path = " + Root() + "/Vexo V/Factory/Mono/Gone";
    EXPECT_TRUE(Logged(line));
}

TEST_F(InitPresetTest, FeaturedPathsOrBanksLeavingTheTreeAreNeverOpened)
{
    // A file outside the preset root that a hostile list points at.
    WriteArchive(mDir.Path() + "/secret", MakePreset("Pack", "secret"));
    // The items cover parent steps inside the path, a file name of "..", an empty part between two
    // slashes, parent steps after a leading slash, and a second leading slash that remains once
    // one is dropped.
    Featured({"Vexo V/Factory/../../../../secret", "Vexo V/Factory/Mono/..", "Vexo V//Mono/x",
              "/Vexo V/../../secret", "//Vexo V/Mono/x"});
    Place("Vexo V/Factory/Factory/Safe");

    // Refused items count as no items, so the bank folder is searched, unlike for a well-formed
    // item whose file is missing.
    EXPECT_EQ(FindInitPresetPath(Root(), ""), "Vexo V/Factory/Factory/Safe");
    // A bank has to be a single folder name; parent steps or a slash in it give no path at all.
    EXPECT_EQ(FindInitPresetPath(Root(), "../../../.."), "");
    EXPECT_EQ(FindInitPresetPath(Root(), "a/b"), "");
}

TEST_F(InitPresetTest, UnreadablePresetIsLoggedAndKeepsTheRecord)
{
    fs::create_directories(Root() + "/Vexo V/Factory/Factory");
    // The search succeeds because the file exists; only reading it as an archive fails, so the log
    // names the path that was chosen.
    CoreTest::WriteFile(Root() + "/Vexo V/Factory/Factory/Broken", "not an archive");
    PresetData preset = MakePreset("Kept", "Kept");

    EXPECT_FALSE(LoadInitPreset(Root(), "", preset));
    EXPECT_EQ(preset.mId.mName, "Kept");
    EXPECT_TRUE(Logged("Read preset failed : "));
    EXPECT_TRUE(Logged("\n[LOG] ## initPresetPath = Vexo V/Factory/Factory/Broken\n[LOG] ## path = "));
}

TEST_F(InitPresetTest, MalformedFeaturedListFallsBackToTheBankFolder)
{
    fs::create_directories(Root() + "/Vexo V");
    // The XML breaks off inside an attribute and yields no items, so the choice is the same as
    // without a list.
    CoreTest::WriteFile(Root() + "/Vexo V/presets.featured.xml", "<rootnode><item path=");
    Place("Vexo V/Factory/Factory/Only");
    EXPECT_EQ(FindInitPresetPath(Root(), ""), "Vexo V/Factory/Factory/Only");
}

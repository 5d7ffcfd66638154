/*
 * Checks the rules that keep a preset's path below its root folder: which strings may be one path
 * component, how components are joined, and whether a path lies inside a root once dots and
 * symbolic links are resolved. A refused join gives an empty string.
 */
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace JuceKelvoraLib;

TEST(PresetPathRules, ComponentsThatCannotBeOneFileNameAreRefused)
{
    // Dots are refused only as the whole names "." and "..". The text with a NUL needs its
    // explicit length, or it would end at "a".
    const struct
    {
        std::string component;
        bool safe;
    } cases[] = {
        {"Bass 01", true},      {"..hidden", true},  {"a.b", true},   {"...", true},
        {"", false},            {".", false},        {"..", false},   {"a/b", false},
        {"../etc", false},      {"a\\b", false},     {"/", false},    {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafePresetPathComponent(c.component), c.safe) << '"' << c.component << '"';
}

TEST(PresetPathRules, JoinedPathStaysInsideRoot)
{
    EXPECT_EQ(JoinPresetPath("/r/Presets", {"Vexo V", "User", "Pack", "Name"}), "/r/Presets/Vexo V/User/Pack/Name");
    EXPECT_EQ(JoinPresetPath("/r/Presets", {"Vexo V", "..", "x"}), "");
    EXPECT_EQ(JoinPresetPath("/r/Presets", {"Pack", "a/../../b"}), "");
    EXPECT_EQ(JoinPresetPath("/r/Presets", {}), ""); // the root itself is no preset
    EXPECT_EQ(JoinPresetPath("", {"Pack"}), "");

    EXPECT_TRUE(IsPathInsideRoot("/r/Presets/", "/r/Presets/a"));
    // "/r/PresetsX/a" begins with the root's text, so a plain prefix test would accept it; the
    // next path resolves to "/r/b".
    EXPECT_FALSE(IsPathInsideRoot("/r/Presets", "/r/PresetsX/a"));
    EXPECT_FALSE(IsPathInsideRoot("/r/Presets", "/r/Presets/a/../../b"));
}

TEST(PresetPathRules, SymbolicLinkOutOfTheRootIsRefused)
{
    CoreTest::TempDir dir;
    std::filesystem::create_directories(dir.File("root"));
    std::filesystem::create_directories(dir.File("outside"));
    // "root/Pack" reads as inside the root but leads to its sibling "outside".
    std::filesystem::create_directory_symlink(dir.File("outside"), dir.File("root/Pack"));

    EXPECT_FALSE(IsPathInsideRoot(dir.File("root"), dir.File("root/Pack/Name")));
    EXPECT_EQ(JoinPresetPath(dir.File("root"), {"Pack", "Name"}), "");
    // "Other" does not exist, and the join still succeeds: folders need not be there yet.
    EXPECT_EQ(JoinPresetPath(dir.File("root"), {"Other", "Name"}), dir.File("root/Other/Name"));
}

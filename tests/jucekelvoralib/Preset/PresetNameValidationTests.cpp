/*
 * Checks two name rules by lists of names: one for preset file names, and a stricter one for
 * single path components.
 */
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"

#include <gtest/gtest.h>

namespace
{
using JuceKelvoraLib::IsSafeNameComponent;
using JuceKelvoraLib::IsValidPresetFileName;

TEST(PresetNameValidationTest, PresetFileNames)
{
    // Device names are refused in any case and with a trailing dot, but "aux.txt", "COM0" and
    // "LPT10" below pass.
    for (const char* name : {"", "con", "Con", "Nul", "lpt9", "con.", " x", "x ", ".x", "x.", " ", "."})
        EXPECT_FALSE(IsValidPresetFileName(name)) << '"' << name << '"';
    for (const char* name : {"COM0", "LPT10", "CONS", "Pad.2", "A B", "\xc3\xa9", "a/b", "x", "aux.txt"})
        EXPECT_TRUE(IsValidPresetFileName(name)) << '"' << name << '"';
}

TEST(PresetNameValidationTest, SafeNameComponents)
{
    // The length limit lies between 255 and 256. "a/b" fails here though it passes as a file name
    // above.
    for (const std::string& name : {std::string("a/b"), std::string(".."), std::string("a\tb"), std::string(256, 'n'),
                                    std::string("a\\b"), std::string("why?"), std::string("con")})
        EXPECT_FALSE(IsSafeNameComponent(name)) << '"' << name << '"';
    for (const std::string& name : {std::string("Pad.2"), std::string(255, 'n'), std::string("Bob's (old) [1]")})
        EXPECT_TRUE(IsSafeNameComponent(name)) << '"' << name << '"';
}
} // namespace

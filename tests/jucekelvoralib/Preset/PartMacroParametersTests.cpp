/*
 * Checks that RemoveMacroParametersForSlot deletes the macro, mapping and hardware entries of one
 * part and nothing else. A part is told apart by its name prefix: none for part 0, "_Slot2_" for
 * part 2. The tests compare the complete maps afterwards and call the function a second time to
 * check its result.
 */
#include "jucekelvoralib/src/Preset/Conversions/PartMacroParameters.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <gtest/gtest.h>

using namespace JuceKelvoraLib;

namespace
{
// Each prefix gets the same set of names, so a removal that reaches into another part shows up as
// a missing entry.
PresetData HostMultiWithMacros()
{
    PresetData preset;
    preset.mId.mInstrumentIndex = 60;
    for (const char* prefix : {"", "_Slot1_", "_Slot2_"})
    {
        const std::string p(prefix);
        preset.mValues[p + "__Macro1"] = 0.5f;
        preset.mValues[p + "Macro4_Env36_PointY32"] = 0.1f;
        preset.mValues[p + "Macro1_Amount3"] = 0.2f;
        preset.mStringValues[p + "__Macro2_Name"] = "Wobble";
        preset.mStringValues[p + "Macro3_Mapped36"] = "Cutoff";
        preset.mStringValues[p + "__HW_Mapped__19"] = std::string(4, '\0');
        preset.mStringValues[p + "__Mapped__0"] = std::string(4, '\0');
        // Beyond the macro, mapping and hardware ranges: never removed.
        preset.mValues[p + "Macro5_Amount1"] = 0.3f;
        // Amounts end at 36, so "Macro1_Amount3" goes while this one stays, although it begins
        // with the same text.
        preset.mValues[p + "Macro1_Amount37"] = 0.3f;
        preset.mStringValues[p + "__HW_Mapped__20"] = "x";
        preset.mValues[p + "Cutoff"] = 0.7f;
    }
    return preset;
}
} // namespace

TEST(PartParameterPrefix, RemovesOnlyTheMacrosOfThePart)
{
    PresetData preset = HostMultiWithMacros();
    const PresetData before = preset;
    ASSERT_TRUE(RemoveMacroParametersForSlot(preset, 2));

    std::map<std::string, float> expectedValues = before.mValues;
    std::map<std::string, std::string> expectedTexts = before.mStringValues;
    for (const char* name : {"_Slot2___Macro1", "_Slot2_Macro4_Env36_PointY32", "_Slot2_Macro1_Amount3"})
        expectedValues.erase(name);
    for (const char* name : {"_Slot2___Macro2_Name", "_Slot2_Macro3_Mapped36",
                             "_Slot2___HW_Mapped__19", "_Slot2___Mapped__0"})
        expectedTexts.erase(name);
    EXPECT_EQ(preset.mValues, expectedValues);
    EXPECT_EQ(preset.mStringValues, expectedTexts);

    // Nothing is left to remove, so the second call returns false.
    EXPECT_FALSE(RemoveMacroParametersForSlot(preset, 2));
}

TEST(PartParameterPrefix, PartZeroRemovesTheUnprefixedMacrosWhateverTheInstrument)
{
    PresetData preset;
    preset.mId.mInstrumentIndex = 4; // its part 0 has a prefix of its own
    // The entry with the "Patch0_" prefix must survive, because part 0 is matched by the bare
    // names only.
    preset.mValues = {{"__Macro1", 1.0f}, {"Macro1_Amount3", 0.5f}, {"Patch0___Macro1", 1.0f}};
    EXPECT_TRUE(RemoveMacroParametersForSlot(preset, 0));
    EXPECT_EQ(preset.mValues, (std::map<std::string, float>{{"Patch0___Macro1", 1.0f}}));
    EXPECT_FALSE(RemoveMacroParametersForSlot(preset, 0));
}

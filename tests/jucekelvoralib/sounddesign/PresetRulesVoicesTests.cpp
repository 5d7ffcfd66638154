// The part slots of instrument 26, the macro names of 25 and 60, and this instrument's mod
// wheel, effect slots and voices.

#include "RuleTestSupport.h"

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace RuleTest
{
namespace
{
using Values = std::map<std::string, float>;

// The check logs this text itself and files it in neither container, so the tests find it through
// RepairLines() and not through Messages(). It stays the same whichever of the first slots is
// empty and however many there are.
const std::string kSlotLine =
    "[Falstro] Pad (failed). There is an empty slot on the 4 first slot, but more than 4 slot defined.";
// Unframed text: Framed() puts the instrument and preset names before it and the closing full stop
// after it.
const std::string kVoices = "More than 8 Voices defined, cannot access all voices level in Quodeck (8 faders available)";

// One row of the slot table: mEntries slots are built, those listed in mEmpty are named "Empty",
// and the two flags say whether the logged line or the guideline is expected. A false flag demands
// that there is none.
struct SSlotCase
{
    const char* mSlots;
    // Counts the empty slots too: 10 entries with one of them empty leave nine defined.
    size_t mEntries;
    // Indices from zero, so 1 is the second slot and 9 the last of ten.
    std::set<size_t> mEmpty;
    bool mLine;
    bool mGuideline;
};

// One row of the voice table: mChanges is laid over a set of values that passes, then both lists
// must match exactly. An empty list therefore means no message of that sort.
struct SVoiceCase
{
    const char* mInput;
    // Can replace or add a value but not remove one, so a missing effect is written as a module
    // type of 0.
    Values mChanges;
    // Bare texts in filing order; FramedAll() adds the names, "(failed)" and the full stop.
    std::vector<std::string> mFailures;
    std::vector<std::string> mGuidelines;
};

} // namespace

// An empty slot among the first four gives the logged line and no guideline, even with nine slots
// defined. Without such a gap the ten-entry lists give the guideline, while a list of only nine
// entries gives nothing.
TEST_F(CheckerTest, PartSlots)
{
    const std::vector<SSlotCase> cases = {
        {"slot 1 empty, 4 defined", 10, {1}, true, false},
        {"slots 1 and 4 empty, 5 defined", 10, {1, 4}, true, false},
        {"all ten defined", 10, {}, false, true},
        {"nine defined, 9 empty", 10, {9}, false, true},
        {"nine defined, 2 empty", 10, {2}, true, false},
        {"nine entries in all", 9, {}, false, false},
    };
    for (const SSlotCase& slots : cases)
    {
        SCOPED_TRACE(slots.mSlots);
        PresetData preset = MakePreset(26);
        for (size_t slot = 0; slot < slots.mEntries; ++slot)
        {
            PresetDataId id;
            id.mName = slots.mEmpty.count(slot) != 0 ? "Empty" : "Voice " + std::to_string(slot);
            preset.mSlotIds.push_back(id);
        }
        Check(preset);
        // Compared as a whole list: slots 1 and 4 both empty must still log one line, not two.
        EXPECT_EQ(RepairLines(), slots.mLine ? std::vector<std::string>{kSlotLine} : std::vector<std::string>{});
        EXPECT_EQ(Messages(mWarnings),
                  slots.mGuideline ? std::vector<std::string>{Framed(26, kVoices)} : std::vector<std::string>{});
        // The logged line says "(failed)", yet no failure is filed for it.
        EXPECT_TRUE(mErrors.mResults.empty());
    }
}

TEST_F(CheckerTest, DefaultMacroNamesGiveOneGuideline)
{
    PresetData preset = MakePreset(25);
    preset.mId.mMetadata = {{"Macro 3 Name", "Carr Env RM"}, {"Macro 4 Name", "Mods Env RM"}};
    Check(preset);
    EXPECT_EQ(Messages(mWarnings),
              std::vector<std::string>{Framed(25, "Default Macro. Probably no real effect => please make sure the "
                                                  "macros are well connected and update the name to what the macro do")});
    // A name cut at its NUL is still the default one.
    preset.mId.mMetadata = {{"Macro 4 Name", std::string("Mods Env RM\0x", 13)}};
    // The length 13 covers the eleven letters and spaces, the NUL and the x. Without it the string
    // would end at the NUL and this would only repeat the plain name.
    Check(preset);
    // Check() clears both containers first, so the one guideline comes from this second pass
    // alone.
    EXPECT_EQ(mWarnings.mResults.size(), 1u);
    EXPECT_TRUE(preset.mValues.empty());
}

TEST_F(CheckerTest, MacroNamesAgainstAssignments)
{
    PresetData preset = MakePreset(60);
    // Macro 1 has a name and an assignment, macro 2 an empty name with an assignment, macro 3 a
    // name alone and macro 4 an assignment alone. Macro 2's assignment has an empty value and
    // still counts; macro 4, with no name entry at all, draws no guideline.
    preset.mId.mMetadata = {{"__Macro1_Name", "Cutoff"}, {"Macro1_Mapped1", "x"},  {"__Macro2_Name", ""},
                            {"Macro2_Mapped3", ""},      {"__Macro3_Name", "Drive"}, {"Macro4_Mapped5", "x"}};
    Check(preset);
    // The outer parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma between the two list entries.
    EXPECT_EQ(Messages(mWarnings),
              (std::vector<std::string>{Framed(60, "Macro 2 has an empty name but has defined assigned paramaters"),
                                        Framed(60, "Macro 3 has a defined name but no assigned paramaters")}));
    EXPECT_EQ(preset.mId.mMetadata.size(), 6u);
}

TEST_F(CheckerTest, ThisInstrumentsWheelEffectsAndVoices)
{
    // Wheel routed, both effects selected and on, nine voices: nothing to say.
    const Values clean = {{"ModMatrixAmount_Src8_Dest5", 0.8f}, {"ModMatrixDest5", 0.3f}, {"FX1_ModuleType", 0.5f},
                          {"FX1_Bypass", 1.0f},  {"FX2_ModuleType", 0.5f}, {"FX2_Bypass", 1.0f},
                          {"Polyphony", 0.85f},  {"UnisonNb", 1.0f}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With the frame around it the message reads "Pad (failed). : Modwheel is not assigned.", so
    // the leading colon belongs to the text.
    const std::string wheel = ": Modwheel is not assigned";
    // An amount of 0.5 counts as no modulation: with all six amounts there the wheel fails
    // although ModMatrixDest7 is 0.9. The advised polyphony is the product of the two counts, 5 x
    // 4 = 20, and 5 x 1 = 5 when a NaN polyphony counts as 1. Equal counts of 4 draw their
    // guideline with UnisonOn at 0 but not at 1.
    const std::vector<SVoiceCase> cases = {
        {"clean", {}, {}, {}},
        {"Src8_Dest7 0.8 with ModMatrixDest7 0.3",
         {{"ModMatrixAmount_Src8_Dest5", 0.5f}, {"ModMatrixAmount_Src8_Dest7", 0.8f}, {"ModMatrixDest7", 0.3f}},
         {},
         {}},
        {"every amount 0.5",
         {{"ModMatrixAmount_Src8_Dest5", 0.5f}, {"ModMatrixAmount_Src8_Dest6", 0.5f},
          {"ModMatrixAmount_Src8_Dest7", 0.5f}, {"ModMatrixAmount_Src8_Dest8", 0.5f},
          {"ModMatrixAmount_Src8_Dest9", 0.5f}, {"ModMatrixAmount_Src8_Dest10", 0.5f}, {"ModMatrixDest7", 0.9f}},
         {wheel},
         {}},
        {"FX1_Bypass 0", {{"FX1_Bypass", 0.0f}}, {": FX 1 is bypassed"}, {}},
        {"no second effect", {{"FX2_ModuleType", 0.0f}}, {": No FX is selected on slot 2"}, {}},
        {"poly 4, uni 5",
         {{"Polyphony", 0.35f}, {"UnisonNb", 0.5f}},
         {},
         {"Uni = 5 and poly = 4. You should consider changing the poly to 20"}},
        {"poly 4, uni 4, unison on", {{"Polyphony", 0.35f}, {"UnisonNb", 0.4f}, {"UnisonOn", 1.0f}}, {}, {}},
        {"poly 4, uni 4, unison off",
         {{"Polyphony", 0.35f}, {"UnisonNb", 0.4f}, {"UnisonOn", 0.0f}},
         {},
         {"Poly and unison are equal to 4. Maybe switch to 8/8 configuration"}},
        {"poly 9", {{"Polyphony", 0.85f}, {"UnisonNb", 1.0f}}, {}, {}},
        {"NaN polyphony counts 1",
         {{"Polyphony", nan}, {"UnisonNb", 0.5f}},
         {},
         {"Uni = 5 and poly = 1. You should consider changing the poly to 5"}},
        {"huge polyphony counts 10", {{"Polyphony", 1e30f}, {"UnisonNb", 1e30f}}, {}, {}},
        {"negative unison counts 1", {{"Polyphony", 0.0f}, {"UnisonNb", -1e30f}}, {}, {}},
    };
    for (const SVoiceCase& voice : cases)
    {
        SCOPED_TRACE(voice.mInput);
        PresetData preset = MakePreset(51);
        // A new copy for each row, so that one row's changes do not reach the next.
        preset.mValues = clean;
        // UnisonOn is not among the passing values, so it exists only in the rows that name it.
        for (const auto& [name, value] : voice.mChanges)
            preset.mValues[name] = value;
        Check(preset);
        EXPECT_EQ(Messages(mErrors), FramedAll(51, voice.mFailures, true));
        EXPECT_EQ(Messages(mWarnings), FramedAll(51, voice.mGuidelines, false));
    }
}

TEST_F(CheckerTest, ThisInstrumentsDefaultPresetIsLeftAlone)
{
    PresetData preset = MakePreset(51, "Default");
    Check(preset);
    EXPECT_TRUE(mErrors.mResults.empty());
    EXPECT_TRUE(mWarnings.mResults.empty());
    EXPECT_TRUE(preset.mValues.empty());
}

TEST_F(CheckerTest, ThisInstrumentReadsStopAtTheDecidingTerm)
{
    PresetData preset = MakePreset(51);
    // Dest5 has an amount but no setting, so a lookup that inserts missing keys would leave
    // ModMatrixDest5 behind in the map. Dest6, with 0.9 and 0.2, routes the wheel and should end
    // the search.
    preset.mValues = {{"ModMatrixAmount_Src8_Dest5", 0.5f}, {"ModMatrixAmount_Src8_Dest6", 0.9f},
                      {"ModMatrixDest6", 0.2f}};
    Check(preset);
    // Dest5's setting is not read after its amount 0.5, nor anything after the routed Dest6.
    EXPECT_EQ(preset.mValues.count("ModMatrixDest5"), 0u);
    EXPECT_EQ(preset.mValues.count("ModMatrixAmount_Src8_Dest7"), 0u);
    // The effect and voice rules need parameters this preset lacks: they do not apply and add none.
    for (const char* name : {"FX1_ModuleType", "FX1_Bypass", "FX2_ModuleType", "FX2_Bypass", "UnisonNb", "Polyphony",
                             "UnisonOn"})
        EXPECT_EQ(preset.mValues.count(name), 0u) << name;
    EXPECT_TRUE(mErrors.mResults.empty());
}

TEST_F(CheckerTest, ARuleOnParametersTheInstrumentLacksDoesNotApply)
{
    // A preset of the instrument with none of the parameters the rules read.
    PresetData preset = MakePreset(51);
    // Two unrelated values keep the map from being empty; the size of 2 at the end shows that the
    // check added nothing to it.
    preset.mValues = {{"Cutoff", 0.5f}, {"Volume", 0.7f}};
    Check(preset);
    EXPECT_EQ(Messages(mErrors), std::vector<std::string>{});
    EXPECT_EQ(Messages(mWarnings), std::vector<std::string>{});
    EXPECT_EQ(preset.mValues.size(), 2u);
}
} // namespace RuleTest

/*
 * Runs factory presets through ConvertPresetFromOldVersion and checks which values the block for
 * their instrument sets or adds. A case lists the input and the expected changes; the changes are
 * laid over the input and the result must equal the converted map as a whole. An entry that
 * appears unexpectedly therefore fails a case just as a wrong value does. This also pins which
 * parameters a block reads, since reading a missing one leaves it in the map as 0.
 */
#include "ConversionTestSupport.h"

#include "jucekelvoralib/src/Preset/Conversions/FactoryPresetFixups.h"
#include "jucekelvoralib/src/Preset/Conversions/OldPresetConversion.h"

#include <gtest/gtest.h>

using namespace JuceKelvoraLib;
using namespace ConversionTest;

namespace
{
// The value maps are compared with exact float equality, so these constants must name the very
// floats the conversion writes. Dropping digits could select a neighbouring float and fail the
// cases.
constexpr float kFilterInput = 0.5974843f;
constexpr float kModInput = 0.53333336f;
constexpr float kModOutput = 0.31428573f;
constexpr float kModDestination = 0.30769232f;
constexpr float kTransposeDest = 0.08695652f;

// One preset before conversion and what the conversion does to it. An empty mChanged means the
// preset must come out exactly as it went in.
struct SCase
{
    const char* mWhat;
    int32_t mInstrument;
    Values mIn;
    Values mChanged; // values set or added by the block, over mIn
};

// Works on its own copy of the first map. A name in both maps takes the value from changed, and a
// name found just there is added.
Values Overlay(Values values, const Values& changed)
{
    for (const auto& [name, value] : changed)
        values[name] = value;
    return values;
}

// Both ends are included: "MODULATION0", "_INPUT", 1, 8 gives MODULATION01_INPUT to
// MODULATION08_INPUT. The number is not padded, so a leading zero has to be part of head.
Values Numbered(const std::string& head, const std::string& tail, int from, int to, float value)
{
    Values values;
    for (int i = from; i <= to; ++i)
        values[head + std::to_string(i) + tail] = value;
    return values;
}

void ExpectFixups(const SCase& c)
{
    SCOPED_TRACE(c.mWhat);
    // The factory flag is set because user presets get no fixups, as the last test shows.
    PresetData preset = Record(c.mInstrument, "9.9", true, c.mIn);
    ConvertPresetFromOldVersion(preset, 0);
    EXPECT_EQ(preset.mValues, Overlay(c.mIn, c.mChanged));
}

// Slots 1 to 8 are all in use at 0.3, so there is no room for a new routing until a test sets one
// of them to 0.
const Values kModSources = Overlay({{"VCF Modulation Source", 0.2f},
                                    {"VCO1 Modulation Source", 0.0f},
                                    {"VCO2 Modulation Source", 0.0f}},
                                   Numbered("Modulation ", " Source", 1, 8, 0.3f));
// All 32 steps at the same 0.5, which counts as a sequencer left flat.
const Values kSteps = Numbered("GroupModulations_StepSeq_StepVal", "", 1, 32, 0.5f);
const std::string kPedal = std::string(kFixupPedalWord) + "_Pedal";
// Meets the conditions for adding the stereo pan: model at 0, vibrato on, and pedal 3 the one free
// slot, its module type being 0. The tests below break one condition at a time.
const Values kPedals = {{"Keyboard Model", 0.0f},      {"Preamp Vibrato On", 1.0f},
                        {kPedal + "4_ModuleType", 0.3f}, {kPedal + "3_ModuleType", 0.0f},
                        {kPedal + "2_ModuleType", 0.3f}, {kPedal + "1_ModuleType", 0.3f}};
} // namespace

TEST(FactoryPresetFixups, FilterAndSliceRules)
{
    // The slices are missing from the first two inputs, so reading them adds four zeros. In the
    // last case slice 1 is already 0.5, which ends the reads: slices 2 and 3 are not added and
    // slice 4 keeps its 1.0.
    const Values slicesAdded = Numbered("TRANCHE2U_", "", 1, 4, 0.0f);
    const SCase cases[] = {
        {"second free input is patched", 2, {{"IN_FM2_FILTRE1", 0.3f}, {"IN_FM3_FILTRE1", 0.0f}},
         Overlay(slicesAdded, {{"IN_FM3_FILTRE1", kFilterInput}, {"AMOUNT_FM3_FILTRE1", 0.5f}})},
        {"FM1 needs a mixed filter", 2,
         {{"IN_FM2_FILTRE1", 0.3f}, {"IN_FM3_FILTRE1", 0.3f}, {"IN_FM1_FILTRE1", 0.0f},
          {"SELECT_FILTRE1", 0.5f}},
         Overlay(slicesAdded, {{"IN_FM1_FILTRE1", kFilterInput}, {"AMOUNT_FM1_FILTRE1", 0.5f}})},
        {"RM1 on a pure filter, slice 4 lowered", 2,
         {{"IN_FM2_FILTRE1", 0.3f}, {"IN_FM3_FILTRE1", 0.3f}, {"IN_FM1_FILTRE1", 0.0f},
          {"SELECT_FILTRE1", 1.0f}, {"TRANCHE2U_4", 1.0f}},
         {{"IN_RM1_FILTRE1", kFilterInput}, {"AMOUNT_RES_FILTRE1", 0.5f}, {"TRANCHE2U_1", 0.0f},
          {"TRANCHE2U_2", 0.0f}, {"TRANCHE2U_3", 0.0f}, {"TRANCHE2U_4", 0.5f}}},
        {"all inputs used, mixed filter: nothing", 2,
         {{"IN_FM2_FILTRE1", 0.3f}, {"IN_FM3_FILTRE1", 0.3f}, {"IN_FM1_FILTRE1", 0.3f},
          {"SELECT_FILTRE1", 0.5f}, {"IN_RM1_FILTRE1", 0.0f}, {"TRANCHE2U_1", 0.5f},
          {"TRANCHE2U_4", 1.0f}},
         {}},
    };
    for (const SCase& c : cases)
        ExpectFixups(c);
}

TEST(FactoryPresetFixups, ModulationRoutings)
{
    // An input at 0.8 marks a free slot here, 0.1 a used one. With slots 2 and 5 free, the route
    // must land in 5.
    Values twoFree = Numbered("MODULATION0", "_INPUT", 1, 8, 0.1f);
    twoFree["MODULATION02_INPUT"] = 0.8f;
    twoFree["MODULATION05_INPUT"] = 0.8f;
    // Slot 7 already has both the input and the output of the route, so nothing is added although
    // slots 2 and 5 are still free.
    Values routed = twoFree;
    routed["MODULATION07_INPUT"] = kModInput;
    routed["MODULATION07_OUTPUT"] = kModOutput;

    Values slot2Free = kModSources;
    slot2Free["Modulation 1 Source"] = 0.4f;
    slot2Free["Modulation 2 Source"] = 0.0f;
    Values sourceAtOne = kModSources;
    sourceAtOne["Modulation 3 Source"] = 1.0f;
    // Slot 2 is still silent, yet slot 4 already feeds the destination. Its source of 0.875 counts
    // as present even though the fixup itself would write 1.0.
    Values routingExists = slot2Free;
    routingExists["Modulation 4 Source"] = 0.875f;
    routingExists["Modulation 4 Destination"] = kModDestination;

    const SCase cases[] = {
        {"route goes into the highest free slot", 3, twoFree,
         {{"MODULATION05_INPUT", kModInput}, {"MODULATION05_AMOUNT", 0.5f},
          {"MODULATION05_OUTPUT", kModOutput}}},
        {"route already present", 3, routed, {}},
        {"no free slot", 3, Numbered("MODULATION0", "_INPUT", 1, 8, 0.1f), {}},
        {"first silent slot gets the route", 8, slot2Free,
         {{"Modulation 2 Source", 1.0f}, {"Modulation 2 Amount", 0.5f},
          {"Modulation 2 Destination", kModDestination}}},
        {"a source at 1 already", 8, sourceAtOne, {}},
        {"routing already present", 8, routingExists, {}},
    };
    for (const SCase& c : cases)
        ExpectFixups(c);
}

TEST(FactoryPresetFixups, SwitchedOffSectionsAndVibratos)
{
    const std::string voice3 = "Voice3_" + std::string(kFixupVoiceWord) + "_Voice_";
    // Voices 1 to 10 send vibrato to the filter, except voice 3, whose entries are missing and so
    // count as 0. For the other voices a nonzero filter amount settles the question, so no
    // VibratoToLevel entry appears for them.
    Values voices;
    for (int v = 1; v <= 10; ++v)
        if (v != 3)
            voices["Voice" + std::to_string(v) + "_" + std::string(kFixupVoiceWord) + "_Voice_VibratoToFilter"] = 0.1f;

    // The order of reads shows in the added zeros. With Voice1_Osc2_Vibrato at 0.4, Vibrato_Amp
    // and Voice1_Osc1_Vibrato are read and added, while Voice1_Filter_Vibrato comes later and
    // stays absent. The tremolo and shelf cases keep the second switch on, so its values must not
    // change.
    const SCase cases[] = {
        {"tremolo off", 11, {{"Tremolo On/Off", 0.0f}, {"Vibrato On/Off", 1.0f}, {"Tremolo Depth", 0.7f}},
         {{"Tremolo Depth", 0.0f}, {"Tremolo Rate", 0.0f}}},
        {"resonator mode missing counts as 0", 12, {},
         {{"Resonator Mode", 0.0f}, {"Resonator Cutoff 1", 0.83f}, {"Resonator Cutoff 2", 0.83f},
          {"Resonator Cutoff 3", 0.83f}, {"Resonator Gain 1", 1.0f}, {"Resonator Gain 2", 0.0f},
          {"Resonator Gain 3", 0.0f}}},
        {"a vibrato in use stops the reads", 13, {{"Voice1_Osc2_Vibrato", 0.4f}},
         {{"Vibrato_Amp", 0.0f}, {"Voice1_Osc1_Vibrato", 0.0f}}},
        {"no vibrato at all", 13, {{"Vibrato_Amp", 0.0f}},
         {{"Voice1_Osc1_Vibrato", 1.0f}, {"Voice1_Osc2_Vibrato", 1.0f}, {"Voice1_Filter_Vibrato", 1.0f}}},
        {"envelope off", 14, {{"Tremolo On/Off", 1.0f}, {"AR Env On/Off", 0.0f}},
         {{"AR Env Attack", 0.0f}, {"AR Env Release", 0.0f}}},
        {"sustain of an unmodulated partial", 15,
         {{"Partial Modulation 1", 0.0f}, {"Partial Modulation 2", 0.5f}},
         {{"Index Envelope Sustain 1", 1.0f}}},
        {"silent voice gets a vibrato speed", 26, voices,
         {{voice3 + "VibratoToFilter", 0.0f}, {voice3 + "VibratoToLevel", 0.0f},
          {voice3 + "VibratoSpeed", 0.62f}}},
        {"shelves switched on", 28,
         {{"Equalizer Low Shelf Active", 0.0f}, {"Equalizer High Shelf Active", 1.0f}},
         {{"Equalizer Low Shelf Active", 1.0f}, {"Equalizer Low Shelf Gain", 0.5f}}},
        {"chorus", 38, {{"Chorus Upper", 0.0f}, {"Organ Chorus Type", 0.7f}}, {{"Organ Chorus Type", 0.0f}}},
    };
    for (const SCase& c : cases)
        ExpectFixups(c);
}

TEST(FactoryPresetFixups, FunctionGeneratorEnvelope)
{
    const std::string env = "ModEnvelope_5_FunctionGenerator_";
    // The points draw one cycle: from 0.5 up to 1 at a quarter, down to 0 at three quarters and
    // back to 0.5 at the end.
    const Values table = {{env + "Destination", 0.35714287f}, {env + "Amount", 0.5f},
                          {env + "RateSynced", 0.4f},         {env + "RateUnSynced", 0.4f},
                          {env + "Mode", 1.0f},               {env + "PointX1", 0.0f},
                          {env + "PointY1", 0.5f},            {env + "PointX2", 0.25f},
                          {env + "PointY2", 1.0f},            {env + "PointX3", 0.75f},
                          {env + "PointY3", 0.0f},            {env + "PointX4", 1.0f},
                          {env + "PointY4", 0.5f},            {env + "LastActivePointIndex", 0.2f}};
    const Values silent = Numbered("ModEnvelope_", "_FunctionGenerator_Destination", 1, 5, 0.0f);
    // Envelope 2 in use leaves envelope 5 free for the table, but the on/off switch is then not
    // written.
    Values envelope2 = silent;
    envelope2["ModEnvelope_2_FunctionGenerator_Destination"] = 0.3f;
    // Envelope 5 is where the table would go, so a destination already set there must stop the
    // block before it writes anything.
    Values envelope5 = silent;
    envelope5[env + "Destination"] = 0.3f;

    const SCase cases[] = {
        {"all silent: table and switch", 27, silent,
         Overlay(table, {{std::string(kFixupEnvelopeWord) + "_ModEnvelopes_OnOff", 1.0f}})},
        {"another envelope in use: table only", 27, envelope2, table},
        {"envelope 5 in use", 27, envelope5, {}},
    };
    for (const SCase& c : cases)
        ExpectFixups(c);
}

TEST(FactoryPresetFixups, StepSequencerStages)
{
    const std::string src1Out2 = "GroupModulations_Src1_Out2_Amount";
    // Step 7 differs from the rest, so the sequencer counts as used: the 0.7 amount stays. The
    // transpose is still read, hence its added 0, but no destination is touched.
    Values stepOff = Overlay(kSteps, {{src1Out2, 0.7f}});
    stepOff["GroupModulations_StepSeq_StepVal7"] = 0.6f;

    // Outputs count from 0 and parameters from 1: Param1 goes with Out0, and the transpose found
    // in Param3 sets the amount of Out2. The missing destinations read on the way are added as 0.
    const SCase cases[] = {
        {"flat steps reset the source amounts", 36,
         Overlay(kSteps, {{src1Out2, 0.7f}, {"Sequencer_KeyboardTranspose", 1.0f}}),
         {{src1Out2, 0.5f}}},
        {"a used step ends the block", 36, stepOff, {{"Sequencer_KeyboardTranspose", 0.0f}}},
        {"free output receives the transpose", 36, {{"Sequencer_KeyboardTranspose", 0.5f}},
         {{"Param1_ModDest", kTransposeDest}, {"Param2_ModDest", 0.0f}, {"Param3_ModDest", 0.0f},
          {"Param4_ModDest", 0.0f}, {"GroupModulations_Src2_Out0_Amount", 0.501f}}},
        {"existing transpose destination gets its amount", 36, {{"Param3_ModDest", kTransposeDest}},
         {{"Sequencer_KeyboardTranspose", 0.0f}, {"Param1_ModDest", 0.0f}, {"Param2_ModDest", 0.0f},
          {"Param4_ModDest", 0.0f}, {"GroupModulations_Src2_Out2_Amount", 0.501f}}},
    };
    for (const SCase& c : cases)
        ExpectFixups(c);
}

TEST(FactoryPresetFixups, StereoPanPedal)
{
    Values modelSet = kPedals;
    modelSet["Keyboard Model"] = 0.5f;
    // Pedal 1 holds 0.6, the module type the fixup writes for a stereo pan, so the free pedal 3 is
    // left alone.
    Values panPresent = kPedals;
    panPresent[kPedal + "1_ModuleType"] = 0.6f;
    Values noneFree = kPedals;
    noneFree[kPedal + "3_ModuleType"] = 0.2f;
    // Built on the set without a free pedal, so the two vibrato values are the sole change to
    // expect.
    Values vibratoOff = noneFree;
    vibratoOff["Preamp Vibrato On"] = 0.0f;

    const SCase cases[] = {
        {"first free pedal from the top", 59, kPedals,
         {{kPedal + "3_ModuleType", 0.6f}, {kPedal + "3_StereoPan_LFO_MidiSync", 1.0f},
          {kPedal + "3_StereoPan_RateSync", 0.625f}, {kPedal + "3_Wet", 0.0f}}},
        {"other keyboard model", 59, modelSet, {}},
        {"stereo pan already there", 59, panPresent, {}},
        {"no free pedal", 59, noneFree, {}},
        {"vibrato off", 59, vibratoOff,
         {{"Preamp Vibrato Intensity", 0.0f}, {"Preamp Vibrato Speed", 0.5f}}},
    };
    for (const SCase& c : cases)
        ExpectFixups(c);
}

TEST(FactoryPresetFixups, OnlyFactoryPresetsOfListedInstruments)
{
    // Instrument 12 would gain resonator entries from an empty map if this were a factory preset,
    // so a map that stays empty proves the flag is checked.
    PresetData user = Record(12, "9.9", false, {});
    ConvertPresetFromOldVersion(user, 0);
    EXPECT_TRUE(user.mValues.empty());

    PresetData noBlock = Record(4, "3.5.1.B", true, {{"Resonator Mode", 0.0f}},
                                {{"__Mapped__0", Bytes(1004)}});
    // The conversion changes the record in place, so the comparison needs a copy taken first.
    // Instrument 4 has no block, and even a value name that another instrument's block uses must
    // pass unchanged.
    const PresetData before = noBlock;
    ConvertPresetFromOldVersion(noBlock, 0);
    EXPECT_EQ(noBlock.mValues, before.mValues);
    EXPECT_EQ(noBlock.mStringValues, before.mStringValues);

    for (InstrumentId id : {2u, 3u, 8u, 11u, 12u, 13u, 14u, 15u, 26u, 27u, 28u, 36u, 38u, 59u})
        EXPECT_TRUE(HasFactoryPresetFixups(id)) << id;
    EXPECT_FALSE(HasFactoryPresetFixups(51));
}

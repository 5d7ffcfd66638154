// The rule checker: which sets run for which preset, the shared reads, and the modulation
// and controller rules of the instruments 3 to 8.

#include "jucekelvoralib/src/sounddesign/PresetRules.h"

#include "RuleTestSupport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace RuleTest
{
namespace
{
using Values = std::map<std::string, float>;

// This must be the float nearest to 8/15, because the rule compares without a tolerance;
// LfoSourceIsComparedExactly computes the quotient and relies on it being equal.
const float kLfo = 0.53333336f;
const float kCutoff = 0.31428573f;

// Keeps only the names. As a read adds a missing parameter at zero, this set shows which
// parameters a rule asked for.
std::set<std::string> Names(const Values& values)
{
    std::set<std::string> names;
    for (const auto& [name, value] : values)
        names.insert(name);
    return names;
}
} // namespace

TEST(PresetReads, MissingParameterIsAddedMetadataIsNot)
{
    PresetData preset;
    // A read leaves its mark: the name is in the map afterwards at 0.0. Many tests here rely on
    // that to see how far a rule went, whereas HasParam must leave the map alone.
    EXPECT_EQ(ReadParam(preset, "A"), 0.0f);
    EXPECT_EQ(preset.mValues.count("A"), 1u);
    EXPECT_FALSE(HasParam(preset, "B"));
    EXPECT_TRUE(preset.mValues.count("B") == 0);
    // The explicit length 5 keeps the zero character inside the string. The read is expected to
    // end there and return "ab", not all five characters.
    preset.mId.mMetadata["Cut"] = std::string("ab\0cd", 5);
    EXPECT_EQ(ReadMetadata(preset, "Cut"), "ab");
    EXPECT_EQ(ReadMetadata(preset, "None"), "");
    EXPECT_EQ(preset.mId.mMetadata.count("None"), 0u);
}

TEST(PresetReads, FormatValueIsFixedSixDecimalsInAnyLocale)
{
    // 1e-7 is below the sixth decimal and prints as zero, and 0.41269842 is cut back to 0.412698.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.25f, "0.250000"}, {0.5f, "0.500000"}, {64.0f, "64.000000"}, {-0.3f, "-0.300000"}, {1e-7f, "0.000000"},
        {0.41269842f, "0.412698"}};
    for (const bool comma : {false, true})
    {
        // Made anew in each pass and filled only for the comma, so the plain pass runs first in
        // the unchanged locale.
        std::optional<ScopedCommaLocale> locale;
        if (comma)
        {
            locale.emplace();
            ASSERT_TRUE(locale->Active());
        }
        for (const auto& [value, text] : cases)
            EXPECT_EQ(FormatValue(value), text) << value << (comma ? " under de_DE" : "");
    }
}

TEST_F(CheckerTest, MissingParameterStaysInTheRecordAtZero)
{
    PresetData preset = MakePreset(3);
    Check(preset);
    // Stops the test if the name is missing, because at() on the next line would throw.
    ASSERT_EQ(preset.mValues.count("MODULATION01_INPUT"), 1u);
    EXPECT_EQ(preset.mValues.at("MODULATION01_INPUT"), 0.0f);
}

TEST_F(CheckerTest, LfoSourceIsComparedExactly)
{
    PresetData preset = MakePreset(3);
    // The cutoff output and the enabled matrix satisfy the other conditions, so the outcome
    // depends on the LFO value alone.
    preset.mValues = {{"MODULATION01_INPUT", 8.0f / 15.0f}, {"MODULATION01_OUTPUT", kCutoff}, {"TRAPPE_MODUL", 1.0f}};
    Check(preset);
    EXPECT_TRUE(mWarnings.mResults.empty());
    // One step up to the next float is enough to lose the match. The guideline names no slot, so
    // none was available for a repair.
    preset.mValues["MODULATION01_INPUT"] = std::nextafter(kLfo, 1.0f);
    Check(preset);
    EXPECT_EQ(Messages(mWarnings), std::vector<std::string>{Framed(3, "LFO must be connected on CUTOFF on modulation matrix")});
}

TEST_F(CheckerTest, TemplatesSkipOnlyTheSetsThatSaySo)
{
    // Between them these values set off at least one guideline for each of the five instruments,
    // so silence can only come from the template type.
    const Values triggers = {{"VST3_CtrlModWheel", 0.25f}, {"SYNTH_MODE", 1.0f}};
    for (const int32_t instrument : {3, 7, 8, 6, 4})
    {
        SCOPED_TRACE(instrument);
        PresetData preset = MakePreset(instrument);
        preset.mId.mType = "Template";
        preset.mValues = triggers;
        // Needed in every round: the second check below repairs some presets, for example
        // instrument 6 with SYNTH_MODE at 1, and the raised flag would spoil the next instrument.
        mRepaired = false;
        Check(preset);
        // The rules of instrument 4 run for templates too, so it expects a finding and skips the
        // rest of the round.
        if (instrument == 4)
        {
            EXPECT_FALSE(mWarnings.mResults.empty());
            continue;
        }
        EXPECT_TRUE(mWarnings.mResults.empty());
        EXPECT_TRUE(mErrors.mResults.empty());
        // Equality of the whole map also rules out reads, since these would have added names at
        // zero.
        EXPECT_EQ(preset.mValues, triggers);
        EXPECT_FALSE(mRepaired);
        // Only the exact type is a template.
        preset.mId.mType = "template";
        Check(preset);
        EXPECT_FALSE(mWarnings.mResults.empty());
    }
}

TEST_F(CheckerTest, InstrumentsWithoutRulesGetNothing)
{
    // Names that rules of other instruments react to, with values that would cause findings there.
    // A preset sent to the wrong set would show a finding or an added name.
    const Values values = {{"VST3_CtrlModWheel", 0.25f}, {"FX 1", 0.3f}, {"Voice1_ModSlot1_src", 0.1f}};
    // 51 is named "Default", for which its set does nothing.
    for (const int32_t instrument : {0, 1, 2, 51, 61, 62})
    {
        SCOPED_TRACE(instrument);
        PresetData preset = MakePreset(instrument, "Default");
        preset.mValues = values;
        Check(preset);
        EXPECT_TRUE(mWarnings.mResults.empty());
        EXPECT_TRUE(mErrors.mResults.empty());
        EXPECT_EQ(preset.mValues, values);
    }
    EXPECT_FALSE(mRepaired);
}

TEST_F(CheckerTest, EveryPresetPassesTheInstrumentRulesOf13And48)
{
    PresetData quorrel = MakePreset(13);
    // The records are as MakePreset gives them, with nothing prepared, and the failures are still
    // expected.
    Check(quorrel);
    EXPECT_EQ(Messages(mErrors), std::vector<std::string>{FramedFailure(13, "No Env mapped on VCA2")});
    EXPECT_TRUE(mRepaired);
    PresetData dunmarch = MakePreset(48);
    Check(dunmarch);
    // Only the failure of 48 is expected, so the results of the first check must not carry over
    // into the second.
    EXPECT_EQ(Messages(mErrors), std::vector<std::string>{FramedFailure(48, "No selected style")});
}

TEST_F(CheckerTest, ModWheelRuleOfFiveInstruments)
{
    for (const bool comma : {false, true})
    {
        std::optional<ScopedCommaLocale> locale;
        if (comma)
        {
            locale.emplace();
            ASSERT_TRUE(locale->Active());
        }
        for (const int32_t instrument : {3, 7, 6, 4, 5})
        {
            SCOPED_TRACE(instrument);
            PresetData preset = MakePreset(instrument);
            preset.mValues["VST3_CtrlModWheel"] = 0.25f;
            Check(preset);
            const std::vector<std::string> found = Messages(mWarnings);
            // back() on an empty vector is undefined, so the test has to stop here when there are
            // no findings.
            ASSERT_FALSE(found.empty());
            // An almost empty record sets off other guidelines as well. The wheel guideline is
            // expected last, and its number keeps the decimal point under the comma locale too.
            EXPECT_EQ(found.back(), Framed(instrument, "Mod Wheel activated 0.250000"));
        }
    }
}

TEST_F(CheckerTest, ModulationAndControllerRules)
{
    // One preset with its complete starting record and everything expected of it. Texts are
    // unframed, and the flag can be raised in advance to see how a rule behaves after an earlier
    // repair.
    struct SCase
    {
        const char* mName;
        int32_t mInstrument;
        Values mValues;
        bool mRepairedBefore;
        std::vector<std::string> mWarnings;
        std::vector<std::string> mErrors;
        // Only the listed names are compared, so a row can leave other additions unmentioned;
        // mNames is the strict form.
        Values mAfter;                          // values the record holds afterwards
        std::vector<std::string> mRepairLines;  // logged besides the findings
        // nullopt means that the names are not compared, which differs from an empty set, as that
        // would demand an empty record.
        std::optional<std::set<std::string>> mNames; // every name afterwards
    };
    const std::string dralm = "LFO not connected on modulation matrix / filter / vco1 / vco2";
    // Every slot is taken by a source that is not the LFO, so there is no place for a repair and
    // the row expects an error besides the guideline.
    Values eightSources;
    for (int n = 1; n <= 8; ++n)
        eightSources["Modulation " + std::to_string(n) + " Source"] = 0.5f;
    // Slots 1 and 2 are taken and the rest are missing. A missing source reads as 0.0, which
    // counts as free, so slot 3 receives the LFO.
    Values twoSources = {{"Modulation 1 Source", 0.5f}, {"Modulation 2 Source", 0.25f}};
    // The two matrix repairs search in opposite directions. Instrument 3 treats 0.8 as an
    // available slot and takes the last one: with slots 3 and 6 at 0.8, slot 6 is rewritten and
    // slot 3 stays. Instrument 8 takes the first slot at 0.0, but only while the flag is down;
    // with the flag already raised it gives the guideline and writes nothing. Its neutral mix of
    // 0.5 on VCO1 does not settle the rule, so the search goes on to VCO2, where 0.2 does.
    const std::vector<SCase> cases = {
        {"tovik connected", 3,
         {{"MODULATION02_INPUT", kLfo}, {"MODULATION02_OUTPUT", kCutoff}, {"MODULATION05_INPUT", 0.8f}, {"TRAPPE_MODUL", 1.0f}},
         false, {}, {}, {{"MODULATION05_INPUT", 0.8f}}, {}, std::nullopt},
        {"tovik repairs the last available slot", 3,
         {{"MODULATION03_INPUT", 0.8f}, {"MODULATION06_INPUT", 0.8f}, {"TRAPPE_MODUL", 1.0f}},
         false, {"LFO must be connected on CUTOFF on modulation matrix (Slot 6 Available)"}, {},
         {{"MODULATION06_INPUT", kLfo}, {"MODULATION06_AMOUNT", 0.5f}, {"MODULATION06_OUTPUT", kCutoff},
          {"MODULATION03_INPUT", 0.8f}},
         {"[Tovik] Pad (modified)"}, std::nullopt},
        {"tovik lfo elsewhere, nothing available", 3,
         {{"MODULATION01_INPUT", kLfo}, {"MODULATION01_OUTPUT", 0.2f}, {"TRAPPE_MODUL", 1.0f}},
         false, {"LFO must be connected on CUTOFF on modulation matrix"}, {},
         {{"MODULATION01_INPUT", kLfo}, {"MODULATION01_OUTPUT", 0.2f}}, {}, std::nullopt},
        {"tovik matrix off", 3, {{"MODULATION01_INPUT", kLfo}, {"MODULATION01_OUTPUT", kCutoff}},
         false, {"Modulation Matrix OFF"}, {}, {}, {}, std::nullopt},
        {"dralm filter modulated", 8, {{"VCF Modulation Source", 0.1f}},
         false, {}, {}, {}, {}, std::set<std::string>{"VCF Modulation Source"}},
        {"dralm neutral mix goes on", 8, {{"VCO1 Modulation Source", 0.3f}, {"VCO1 Mix", 0.5f}, {"VCO2 Modulation Source", 0.3f}, {"VCO2 Mix", 0.2f}},
         false, {}, {}, {}, {},
         std::set<std::string>{"VCF Modulation Source", "VCO1 Modulation Source", "VCO1 Mix", "VCO2 Modulation Source", "VCO2 Mix"}},
        {"dralm lfo 1.0 in slot 8", 8, {{"Modulation 8 Source", 1.0f}}, false, {}, {}, {}, {}, std::nullopt},
        {"dralm no empty slot", 8, eightSources, false, {dralm}, {"LFO not connected - no empty slot"}, eightSources, {}, std::nullopt},
        {"dralm already repaired", 8, {}, true, {dralm}, {}, {{"Modulation 1 Source", 0.0f}}, {}, std::nullopt},
        {"dralm repairs the first free slot", 8, twoSources, false, {dralm}, {},
         {{"Modulation 3 Source", 0.875f}, {"Modulation 3 Amount", 0.5f}, {"Modulation 3 Destination", 0.30769232f},
          {"Modulation 1 Source", 0.5f}},
         {"[Dralm] Pad (modified)"}, std::nullopt},
        {"vantrel mode 0", 6, {{"SYNTH_MODE", 0.0f}}, false, {}, {}, {}, {},
         std::set<std::string>{"SYNTH_MODE", "VST3_CtrlModWheel"}},
        {"vantrel line missing", 6, {{"SYNTH_MODE", 1.0f}}, false, {"LFO not connected"}, {},
         {{"MATRIX_LINE_1", 64.0f}, {"MATRIX_AMOUNT1", 0.0f}}, {"[Vantrel] Pad (modified)"}, std::nullopt},
        {"norvex no sustain time", 4, {{"ON_CHORUS", 1.0f}}, false, {"Sustain Time = 0, No Sustain Effect"}, {},
         {{"SUSTAIN_TIME", 1.0f}, {"PEDALE_SUSTAIN_ON", 1.0f}}, {"[Norvex] Pad (modified)"}, std::nullopt},
        {"norvex pedal off", 4, {{"SUSTAIN_TIME", 0.5f}, {"ON_CHORUS", 1.0f}}, false,
         {"Sustain Time defined but Pedal not activated"}, {}, {{"PEDALE_SUSTAIN_ON", 0.0f}}, {}, std::nullopt},
        {"norvex chorus idle", 4, {{"SUSTAIN_TIME", 0.5f}, {"PEDALE_SUSTAIN_ON", 1.0f}}, false,
         {"Chorus Off / Tremolo Off / Depth = 0. Set the depth to a value > 0 to improve efficiency into Quodeck"}, {}, {}, {},
         std::nullopt},
        {"amounts empty", 5, {}, false, {"Amount ADSR empty"}, {}, {}, {}, std::nullopt},
        {"first amount stops the reads", 5, {{"AMOUNT_FM3_OSC2", 0.5f}}, false, {}, {}, {}, {},
         std::set<std::string>{"AMOUNT_FM3_OSC1", "AMOUNT_FM3_OSC2", "VST3_CtrlModWheel"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        PresetData preset = MakePreset(c.mInstrument);
        preset.mValues = c.mValues;
        // Set for every row, which also clears what the previous row left behind.
        mRepaired = c.mRepairedBefore;
        Check(preset);
        std::vector<std::string> warnings, errors;
        for (const std::string& text : c.mWarnings)
            warnings.push_back(Framed(c.mInstrument, text));
        for (const std::string& text : c.mErrors)
            errors.push_back(FramedFailure(c.mInstrument, text));
        EXPECT_EQ(Messages(mWarnings), warnings);
        EXPECT_EQ(Messages(mErrors), errors);
        for (const auto& [name, value] : c.mAfter)
        {
            ASSERT_EQ(preset.mValues.count(name), 1u) << name;
            EXPECT_EQ(preset.mValues.at(name), value) << name;
        }
        // Also proves the opposite: rows with an empty list must log no repair line even when they
        // give a guideline.
        EXPECT_EQ(RepairLines(), c.mRepairLines);
        // The flag is expected up if it was raised before or if the row lists a repair line, so a
        // rule that changes values without logging, or logs without raising the flag, fails here.
        EXPECT_EQ(mRepaired, c.mRepairedBefore || !c.mRepairLines.empty());
        if (c.mNames)
            EXPECT_EQ(Names(preset.mValues), *c.mNames);
    }
}
} // namespace RuleTest

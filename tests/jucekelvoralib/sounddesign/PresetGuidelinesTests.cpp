// The guideline reporters and the rules of the instruments 13, 48 and 14: texts, filing,
// log lines, repairs and what the rules read.

#include "jucekelvoralib/src/sounddesign/PresetGuidelines.h"

#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include "RuleTestSupport.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace RuleTest
{
namespace
{
// The number under which the catalogue holds "Quorrel". CheckQuorrelModulation acts on presets of
// this instrument, and the last entry of QuorrelCases shows it leaving another one alone.
constexpr int32_t kQuorrel = 13;
constexpr int32_t kDunmarch = 48;

// Normalised value of entry k in the list of modulation sources: Source(11) is 11 / 27 =
// 0.4074074. In these tests 11 to 15 are the envelopes and 16 and 17 the first two LFOs. The
// results are compared with EXPECT_EQ, so the float must match the stored one to the last bit.
float Source(int k) { return static_cast<float>(k) / 27.0f; }
// The same for the destinations: 7 is the filter frequency, 8 the resonance and 10 the target that
// the log lines call VCA2. Destination(7) is 7 / 47 = 0.14893617.
float Destination(int k) { return static_cast<float>(k) / 47.0f; }
// Slot numbers start at 1: Slot(3, "_src") gives "Voice1_ModSlot3_src".
std::string Slot(int n, const char* suffix) { return "Voice1_ModSlot" + std::to_string(n) + suffix; }
} // namespace

TEST_F(RulesTest, GuidelineIsFramedFiledAndLogged)
{
    PresetData preset = MakePreset(kQuorrel);
    preset.mValues["Level"] = 0.5f;
    AddGuideline(mWarnings, preset, "No Envelope assigned to filter", 7);
    const std::string expected = "[" + GetInstrumentName(kQuorrel) + "] Pad - No Envelope assigned to filter.";
    // An ASSERT, because the at() calls below would throw if nothing had been filed under this
    // kind.
    ASSERT_EQ(mWarnings.mResults.count(kGuideline), 1u);
    const PresetCheckResult& result = mWarnings.mResults.at(kGuideline).at(0);
    EXPECT_EQ(result.mMessage, expected);
    EXPECT_EQ(result.mPresetIndex, 7);
    // The finding carries the preset's values, so a reader of the results can see the state that
    // caused it.
    EXPECT_EQ(result.mPreset.mValues.at("Level"), 0.5f);
    EXPECT_EQ(CommonWarnings(), std::vector<std::string>{expected});
}

TEST_F(RulesTest, FailedGuidelineAndInstrumentOutsideTheCatalogue)
{
    // The failed form differs in its frame, "(failed). " in place of " - ", and here goes to the
    // error container.
    AddFailedGuideline(mErrors, MakePreset(kQuorrel), "No Env mapped on VCA2", 0);
    // Number 62 has no name in the catalogue. The brackets stay empty, but the finding is still
    // filed and logged.
    AddGuideline(mWarnings, MakePreset(62), "x", 0);
    EXPECT_EQ(Messages(mErrors),
              std::vector<std::string>{"[" + GetInstrumentName(kQuorrel) + "] Pad (failed). No Env mapped on VCA2."});
    EXPECT_EQ(Messages(mWarnings), std::vector<std::string>{"[] Pad - x."});
    // Both reporters write to the common warnings log, even though one of them filed its finding
    // as an error.
    EXPECT_EQ(CommonWarnings().size(), 2u);
}

// With no values at all, each parameter reads 0, so the envelope, VCA2 and LFO rules find nothing
// routed. The first and the last repair the preset, and the second only reports. The log shows the
// order: guideline, its repair, the VCA2 failure, guideline, its repair.
TEST_F(RulesTest, QuorrelEmptyPresetIsRepairedTwiceInOrder)
{
    PresetData preset = MakePreset(kQuorrel);
    CheckQuorrelModulation(mErrors, mWarnings, preset, 3, mRepaired);

    const std::string envelope = Framed(kQuorrel, "No Envelope assigned to filter");
    const std::string vca = FramedFailure(kQuorrel, "No Env mapped on VCA2");
    const std::string lfo = Framed(kQuorrel, "No LFO as input of CUTOFF on modulation");
    EXPECT_EQ(Messages(mWarnings), (std::vector<std::string>{envelope, lfo}));
    EXPECT_EQ(Messages(mErrors), std::vector<std::string>{vca});
    // The repairs appear in the log alone; the two containers above hold only the findings of the
    // rules.
    EXPECT_EQ(CommonWarnings(),
              (std::vector<std::string>{envelope,
                                        "[Quorrel] Pad (failed). Assign unused Env 1 to Filter Freq on modulation slot 1",
                                        vca, lfo,
                                        "[Quorrel] Pad (failed). Assign unused Lfo 1 to VCA2 Freq on modulation slot 2"}));
    EXPECT_TRUE(mRepaired);

    const auto& v = preset.mValues;
    // Written as literals and not through the helpers, so a mistake in Source or Destination
    // cannot hide a wrong value. They are 11 / 27 (envelope 1) and 7 / 47 (filter frequency).
    EXPECT_EQ(v.at(Slot(1, "_src")), 0.4074074f);
    EXPECT_EQ(v.at(Slot(1, "_dest")), 0.14893617f);
    EXPECT_EQ(v.at(Slot(1, "_amount")), 0.5f);
    EXPECT_EQ(v.at("Voice1_Env1_Decay"), 0.41269842f);
    EXPECT_EQ(v.at("Voice1_Env1_Amp"), 1.0f);
    // at() throws on a missing key, so these lines also prove that the parameters were put into
    // the record.
    for (const char* zero : {"Voice1_Env1_Delay", "Voice1_Env1_Attack", "Voice1_Env1_Sustain", "Voice1_Env1_Release"})
        EXPECT_EQ(v.at(zero), 0.0f) << zero;
    // Slot 1 was taken by the envelope repair, so the LFO goes to slot 2: source 16 to destination
    // 10, not to the cutoff at 7.
    EXPECT_EQ(v.at(Slot(2, "_src")), Source(16));
    EXPECT_EQ(v.at(Slot(2, "_dest")), Destination(10));
    EXPECT_EQ(v.at(Slot(2, "_amount")), 1.0f);
    EXPECT_EQ(v.at("Voice1_LFO1_Amp"), 0.0f);
    // The rules read every slot and consumer, so the record now holds them.
    EXPECT_EQ(v.count(Slot(40, "_dest")), 1u);
    EXPECT_EQ(v.count("Voice1_LFO4_Input"), 1u);

    // The guideline keeps the record from before its repair; later findings carry the repair.
    const std::vector<PresetCheckResult>& guidelines = mWarnings.mResults.at(kGuideline);
    // The rules do not read a slot's amount; the repair writes it. Its absence therefore shows
    // that this copy was taken before the repair, where a "_dest" key might be there from reading
    // alone.
    EXPECT_EQ(guidelines[0].mPreset.mValues.count(Slot(1, "_amount")), 0u);
    // The LFO guideline was filed after the envelope repair and before its own: slot 1 is routed,
    // slot 2 has no amount yet.
    EXPECT_EQ(guidelines[1].mPreset.mValues.at(Slot(1, "_dest")), Destination(7));
    EXPECT_EQ(guidelines[1].mPreset.mValues.count(Slot(2, "_amount")), 0u);
    EXPECT_EQ(mErrors.mResults.at(kGuideline)[0].mPreset.mValues.at(Slot(1, "_src")), Source(11));

    // The LFO repair routes to VCA2, so a second run asks again and takes the next ones.
    mErrors.Clear();
    mWarnings.Clear();
    // The envelope rule is now met by slot 1 and stays silent. Slots 1 and 2 and LFO 1 are in use,
    // so the repair takes slot 3 and LFO 2, which is source 17.
    CheckQuorrelModulation(mErrors, mWarnings, preset, 3, mRepaired);
    EXPECT_EQ(Messages(mWarnings), std::vector<std::string>{lfo});
    // The common log was not cleared and still holds the lines of the first run, hence back().
    EXPECT_EQ(CommonWarnings().back(), "[Quorrel] Pad (failed). Assign unused Lfo 2 to VCA2 Freq on modulation slot 3");
    EXPECT_EQ(preset.mValues.at(Slot(3, "_src")), Source(17));
}

TEST_F(RulesTest, QuorrelCases)
{
    struct SCase
    {
        const char* mName;
        int32_t mInstrument;
        std::map<std::string, float> mValues;
        std::vector<std::string> mWarnings;
        std::vector<std::string> mErrors;
        // True when no repair may happen: the flag must stay false and the given values must
        // survive.
        bool mUnchanged;
    };
    // About 0.000001 above the cutoff's value, far more than one float step there. The envelope
    // rule compares exactly and misses this route; the LFO rule allows a tolerance and accepts it.
    const float nearCutoff = Destination(7) + 0.000001f;
    // Sources 11 to 14 sit in slots and 15 feeds the lag input, so a use outside the slots counts
    // too and no envelope is free for a repair. Slot 1 reaches destination 10 and meets the VCA2
    // rule; slot 5 brings an LFO to the cutoff and meets the LFO rule.
    std::map<std::string, float> allEnvelopes = {
        {Slot(1, "_src"), Source(11)}, {Slot(1, "_dest"), Destination(10)}, {Slot(2, "_src"), Source(12)},
        {Slot(3, "_src"), Source(13)}, {Slot(4, "_src"), Source(14)},       {"Voice1_Lag_In", Source(15)},
        {Slot(5, "_src"), Source(16)}, {Slot(5, "_dest"), Destination(7)}};
    // Source 1 is neither an envelope nor an LFO, but it occupies all 40 slots. Both repairs then
    // fail for want of a slot, and the envelope failure has the same text as when the envelopes
    // run out.
    std::map<std::string, float> fullSlots;
    for (int n = 1; n <= 40; ++n)
        fullSlots[Slot(n, "_src")] = Source(1);
    const std::string noEnv = "No Envelope assigned to filter";
    const std::string noLfo = "No LFO as input of CUTOFF on modulation";
    const std::string envFailure = "No Env mapped on Filter Freq/Res - no Env available";
    const std::string vcaFailure = "No Env mapped on VCA2";
    const std::vector<SCase> cases = {
        {"near cutoff: exact for envelopes, tolerant for LFOs",
         kQuorrel,
         {{Slot(1, "_src"), Source(11)}, {Slot(1, "_dest"), nearCutoff}, {Slot(2, "_src"), Source(16)},
          {Slot(2, "_dest"), nearCutoff}},
         {noEnv},
         {vcaFailure},
         false},
        {"envelope 2 on the resonance", kQuorrel, {{Slot(1, "_src"), Source(12)}, {Slot(1, "_dest"), Destination(8)}},
         {noLfo}, {vcaFailure}, false},
        {"every envelope in use", kQuorrel, allEnvelopes, {noEnv}, {envFailure}, true},
        {"every slot has a source", kQuorrel, fullSlots, {noEnv, noLfo}, {envFailure, vcaFailure, "No LFO as CUTOFF input"},
         true},
        {"another instrument", kDunmarch, {}, {}, {}, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mErrors.Clear();
        mWarnings.Clear();
        bool repaired = false;
        PresetData preset = MakePreset(c.mInstrument);
        preset.mValues = c.mValues;
        CheckQuorrelModulation(mErrors, mWarnings, preset, 0, repaired);
        EXPECT_EQ(Messages(mWarnings), FramedAll(c.mInstrument, c.mWarnings, false));
        EXPECT_EQ(Messages(mErrors), FramedAll(c.mInstrument, c.mErrors, true));
        EXPECT_EQ(repaired, !c.mUnchanged);
        if (!c.mUnchanged)
            continue;
        // Unchanged: what was there stays; the reads added only zeros.
        for (const auto& [name, value] : preset.mValues)
        {
            const auto given = c.mValues.find(name);
            EXPECT_EQ(value, given == c.mValues.end() ? 0.0f : given->second) << name;
        }
        // For another instrument the check must return before its first read, since a read would
        // add a key.
        if (c.mInstrument != kQuorrel)
            EXPECT_TRUE(preset.mValues.empty());
    }
}

// Each case sets only the parameters its rule needs. Most give the accepted style "Dark", because
// a preset without any style group is an error of its own.
TEST_F(RulesTest, DunmarchCases)
{
    using Styles = std::map<std::string, std::vector<std::string>>;
    struct SCase
    {
        const char* mName;
        std::map<std::string, float> mValues;
        Styles mStyles;
        std::vector<std::string> mWarnings;
        std::vector<std::string> mErrors;
    };
    const Styles dark = {{"Characteristics", {"Dark"}}};
    const std::string halfWay = " is not at 0.25 or 0.75 (Which are actually 0 and 1). Osc should be fully or not "
                                "routed to filters. (Value : ";
    // A connection is stored as 0.5 + (source * 128 + remainder) / 16384. Here 9 * 128 + 3 = 1155,
    // so the value is about 0.570496; dividing 1155 by 128 gives source 9 again, and the 3 does
    // not affect it.
    const float fromSource9 = 0.5f + (9.0f * 128.0f + 3.0f) / 16384.0f;
    // The bounds are inclusive: cutoffs of 0.35 and 0.65 pass, and so does a mixer value of 0.25,
    // while 0.26 is half way. A pair at 0.25 and 0.2 counts as unrouted, but 0.26 and 0 gives only
    // the half-way warning. A destination of 0 means the matrix; 0.1 and 0.5 do not. Source 9
    // silences the wheel warning but not those of Y and Z. An empty style group passes, and having
    // no group at all is the error.
    const std::vector<SCase> cases = {
        {"low cutoff", {{"Vcfs_MasterCutoff_A", 0.3f}}, dark, {"Vcfs_MasterCutoff_A is not around 0.5 (Value :  0.300000)"}, {}},
        {"high cutoff B", {{"Vcfs_MasterCutoff_B", 0.7f}}, dark, {"Vcfs_MasterCutoff_B is not around 0.5 (Value :  0.700000)"}, {}},
        {"cutoffs at the bounds", {{"Vcfs_MasterCutoff_A", 0.35f}, {"Vcfs_MasterCutoff_B", 0.65f}}, dark, {}, {}},
        {"source 9 connected",
         {{"Matrix_ConnectionMap_5", fromSource9}, {"ModWheel_Dest", 0.0f}, {"MorphCtrl_Dest", 0.0f}},
         dark,
         {"Palvor destination is Matrix but modulation source Y is unused",
          "Palvor destination is Matrix but modulation source Z is unused"},
         {}},
        {"destination elsewhere", {{"ModWheel_Dest", 0.5f}, {"MorphCtrl_Dest", 0.1f}}, dark, {}, {}},
        {"infinite connection",
         {{"Matrix_ConnectionMap_0", std::numeric_limits<float>::infinity()}, {"ModWheel_Dest", 0.0f}},
         dark,
         {"Wheel destination is Matrix but no modulation is using this source"},
         {}},
        {"mixer at the bounds", {{"Mixer_Vco1_ToSteiner_A", 0.25f}, {"Mixer_Noise_ToLadder_B", 0.745f}}, dark, {}, {}},
        {"mixer half way", {{"Mixer_Vco2_ToLadder_B", 0.5f}}, dark, {"Mixer_Vco2_ToLadder_B" + halfWay + "0.500000)"}, {}},
        {"pair unrouted",
         {{"Mixer_Vco1_ToSteiner_A", 0.25f}, {"Mixer_Vco1_ToLadder_A", 0.2f}},
         dark,
         {"VCO1, VCO2 And Noise should be fully routed to at least one filter (Mixer_Vco1_ToSteiner_A = 0.250000, "
          "Mixer_Vco1_ToLadder_A = 0.200000)"},
         {}},
        {"pair half way", {{"Mixer_Vco1_ToSteiner_A", 0.26f}, {"Mixer_Vco1_ToLadder_A", 0.0f}}, dark,
         {"Mixer_Vco1_ToSteiner_A" + halfWay + "0.260000)"}, {}},
        {"styles compared by case", {}, {{"Characteristics", {"Dark", "dark"}}}, {}, {"'dark' is not an allowed style"}},
        {"an empty style", {}, {{"Characteristics", {""}}, {"Mood", {"Soft"}}}, {}, {"'' is not an allowed style"}},
        {"one empty group", {}, {{"Characteristics", {}}}, {}, {}},
        {"no group", {}, {}, {}, {"No selected style"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mErrors.Clear();
        mWarnings.Clear();
        PresetData preset = MakePreset(kDunmarch);
        preset.mValues = c.mValues;
        preset.mId.mCharacteristics = c.mStyles;
        CheckDunmarchEditorRules(mErrors, mWarnings, preset, 0);
        EXPECT_EQ(Messages(mWarnings), FramedAll(kDunmarch, c.mWarnings, false));
        EXPECT_EQ(Messages(mErrors), FramedAll(kDunmarch, c.mErrors, true));
        // Missing parameters skip their rule and are not added.
        EXPECT_EQ(preset.mValues, c.mValues);
    }
}

// printf's %f follows the C locale. If the message were built that way, 0.3 would read 0,300000 on
// a system with a decimal comma and the text would vary between users.
TEST_F(RulesTest, DunmarchValueTextIgnoresTheLocale)
{
    ScopedCommaLocale locale;
    ASSERT_TRUE(locale.Active()) << "de_DE.UTF-8 missing (scripts/setup generates it)";
    char printed[32];
    std::snprintf(printed, sizeof printed, "%f", 0.3);
    ASSERT_EQ(std::string(printed), "0,300000"); // the locale really takes a decimal comma
    PresetData preset = MakePreset(kDunmarch);
    preset.mValues = {{"Vcfs_MasterCutoff_A", 0.3f}};
    preset.mId.mCharacteristics = {{"Characteristics", {"Dark"}}};
    CheckDunmarchEditorRules(mErrors, mWarnings, preset, 0);
    EXPECT_EQ(Messages(mWarnings),
              std::vector<std::string>{Framed(kDunmarch, "Vcfs_MasterCutoff_A is not around 0.5 (Value :  0.300000)")});
}

TEST(MatrixConnection, DecodesTheSourceAndRefusesValuesThatEncodeNoInteger)
{
    PresetData preset = MakePreset(kDunmarch);
    // 63 is the last index read. Exactly 0.5 encodes 0, which is source 0.
    preset.mValues["Matrix_ConnectionMap_63"] = 0.5f;
    EXPECT_TRUE(IsMatrixSourceConnected(preset, 0));
    // Just under 0.5 the encoded number is about -1.6. Truncated to -1 and divided by 128 as an
    // integer it would give 0, so values below one half need a test of their own.
    preset.mValues["Matrix_ConnectionMap_63"] = 0.4999f;
    EXPECT_FALSE(IsMatrixSourceConnected(preset, 0));
    // The largest code: 127 * 128 + 127 = 16383, which gives source 127 and a stored value close
    // to 1.5.
    preset.mValues["Matrix_ConnectionMap_63"] = 0.5f + (127.0f * 128.0f + 127.0f) / 16384.0f;
    EXPECT_TRUE(IsMatrixSourceConnected(preset, 127));
    // Index 64 is beyond the matrix.
    preset.mValues = {{"Matrix_ConnectionMap_64", 0.5f}};
    EXPECT_FALSE(IsMatrixSourceConnected(preset, 0));

    // Converting an infinity, a NaN or a float outside the integer's range to an integer is
    // undefined in C++, so such values must be refused before the conversion. The last two are
    // finite but far too large.
    for (const float odd : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f,
                            std::numeric_limits<float>::max()})
    {
        preset.mValues = {{"Matrix_ConnectionMap_0", odd}};
        for (int source = 0; source < 128; ++source)
            EXPECT_FALSE(IsMatrixSourceConnected(preset, source)) << odd << " " << source;
    }
}

TEST_F(RulesTest, OrgeloUnknownEffectFilesAnUntitledFindingEachTime)
{
    PresetData preset = MakePreset(14);
    // 0.3 matches no entry of the effect table, so the slot counts as inactive and a finding is
    // filed.
    preset.mValues["FX 3"] = 0.3f;
    const OrgeloFxTable effects = MakeOrgeloFxTable();
    const OrgeloFxContext context{preset, effects, mWarnings, 4};
    EXPECT_FALSE(IsOrgeloFxSlotActive(context, 3));
    // The second call files again: repeated findings are not merged.
    EXPECT_FALSE(IsOrgeloFxSlotActive(context, 3));
    ASSERT_EQ(mWarnings.mResults.count(29), 1u);
    const std::vector<PresetCheckResult>& results = mWarnings.mResults.at(29);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].mMessage, "[Orgelo] Pad");
    EXPECT_EQ(results[0].mPresetIndex, 4);
    EXPECT_EQ(GetPresetCheckMessage(results[0].mKind), "Unknown check");
    // In contrast to the guidelines, this finding goes to the container only and leaves the common
    // log empty.
    EXPECT_TRUE(CommonWarnings().empty());
}

TEST_F(RulesTest, OrgeloSlotIsActiveWhenItsEffectIsOn)
{
    PresetData preset = MakePreset(14);
    const OrgeloFxTable effects = MakeOrgeloFxTable();
    // The context refers to the preset and does not copy it: the values set below are seen through
    // it, and the keys added by reading show up in the preset.
    const OrgeloFxContext context{preset, effects, mWarnings, 0};
    // 0.75 selects the delay, so the answer comes from the parameter "Delay On/Off".
    preset.mValues = {{"FX 2", 0.75f}, {"Delay On/Off", 1.0f}};
    EXPECT_TRUE(IsOrgeloFxSlotActive(context, 2));
    preset.mValues["Delay On/Off"] = 0.0f;
    EXPECT_FALSE(IsOrgeloFxSlotActive(context, 2));
    // A missing slot reads 0, the first effect, whose switch is then read (and added).
    EXPECT_FALSE(IsOrgeloFxSlotActive(context, 5));
    EXPECT_EQ(preset.mValues.count("FX 5"), 1u);
    EXPECT_EQ(preset.mValues.count("Flanger On/Off"), 1u);
    // A missing slot is not an unknown effect, so nothing is filed for slot 5.
    EXPECT_TRUE(mWarnings.mResults.empty());
}
} // namespace RuleTest

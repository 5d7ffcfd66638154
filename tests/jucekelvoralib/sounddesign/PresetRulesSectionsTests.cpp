// The organ's effect slots, the section volumes, the equalizer and the pedal board.

#include "RuleTestSupport.h"

#include <array>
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

// Slot values lie 0.25 apart. The tests use 0.3 as a value that belongs to no effect.
constexpr float kFlanger = 0.0f;
constexpr float kPhaser = 0.25f;
constexpr float kChorus = 0.5f;
constexpr float kDelay = 0.75f;
constexpr float kOverdrive = 1.0f;

// Flattens the container into one kind per result, in the container's order. Two results of kind
// 30 would give {30, 30}, and a kind with an empty list adds nothing, so the outcome can be
// compared with a plain list.
std::vector<int32_t> Kinds(const PresetCheckResultContainer& container)
{
    std::vector<int32_t> kinds;
    for (const auto& [kind, results] : container.mResults)
        kinds.insert(kinds.end(), results.size(), kind);
    return kinds;
}

// Reads the five slots under their one-based names. at() throws on a missing slot, so a rule that
// dropped one fails the test instead of being read as 0.0, which would pass for the flanger.
std::array<float, 5> Slots(const PresetData& preset)
{
    std::array<float, 5> slots{};
    for (size_t k = 0; k < slots.size(); ++k)
        slots[k] = preset.mValues.at("FX " + std::to_string(k + 1));
    return slots;
}

struct SOrganCase
{
    const char* mSetting;
    std::array<float, 5> mSlots;
    // Switches listed here are set to 1; the remaining ones are written as 0, so no switch is left
    // out of the record.
    std::set<std::string> mOn;
    std::vector<std::string> mWarnings; // framed guidelines; "" stands for an untitled "[Orgelo] Pad"
    std::vector<std::string> mErrors;
    std::vector<int32_t> mErrorKinds;
    // An empty brace in the table makes an empty optional here, not an array of five zeros.
    std::optional<std::array<float, 5>> mSlotsAfter; // none: unchanged
    bool mRepaired;
};
} // namespace

TEST_F(CheckerTest, OrganEffectSlots)
{
    const std::string allActive = Framed(14, "All slots active. Knob 5 will not be accessible on Quodeck");
    const std::string reorder = Framed(14, "FX 5 active will not be accessible on Quodeck - please reorder your fx");
    const std::set<std::string> all = {"Flanger On/Off", "Phaser On/Off", "Chorus On/Off", "Delay On/Off",
                                       "Overdrive On/Off"};
    // A repair puts the active effect in slot 1 and fills the others with the remaining effects in
    // table order. From flanger, phaser, chorus, flanger, delay with only the delay on, the result
    // is delay, flanger, phaser, chorus, overdrive, so the repeated flanger is gone too. When two
    // slots hold the same active delay, the check reports an error of kind 30 and leaves the slots
    // as they were. An effect that is on but in no slot gives an error of kind 9, yet the repair
    // still happens.
    const std::vector<SOrganCase> cases = {
        {"all five active", {kFlanger, kPhaser, kChorus, kDelay, kOverdrive}, all, {allActive}, {}, {}, {}, false},
        {"the example: only the delay on, in slot 5",
         {kFlanger, kPhaser, kChorus, kFlanger, kDelay},
         {"Delay On/Off"},
         {reorder},
         {},
         {},
         std::array<float, 5>{kDelay, kFlanger, kPhaser, kChorus, kOverdrive},
         true},
        {"only slot 5 active",
         {kFlanger, kPhaser, kChorus, kDelay, kOverdrive},
         {"Overdrive On/Off"},
         {reorder},
         {},
         {},
         std::array<float, 5>{kOverdrive, kFlanger, kPhaser, kChorus, kDelay},
         true},
        {"slots 2 and 5 on the same delay",
         {kFlanger, kDelay, kChorus, kPhaser, kDelay},
         {"Delay On/Off"},
         {reorder},
         {"[Orgelo] Pad"},
         {30},
         {},
         false},
        {"an effect on that no slot selects",
         {kFlanger, kPhaser, kChorus, kFlanger, kDelay},
         {"Delay On/Off", "Overdrive On/Off"},
         {reorder},
         {FramedFailure(14, "Conversion failed")},
         {9},
         std::array<float, 5>{kDelay, kFlanger, kPhaser, kChorus, kOverdrive},
         true},
        {"slot 5 inactive", {kFlanger, kPhaser, kChorus, kDelay, kOverdrive}, {"Flanger On/Off"}, {}, {}, {}, {}, false},
        {"slot 5 outside the table: asked twice", {kFlanger, kPhaser, kChorus, kDelay, 0.3f}, all, {"", ""}, {}, {}, {}, false},
    };
    for (const SOrganCase& organ : cases)
    {
        SCOPED_TRACE(organ.mSetting);
        PresetData preset = MakePreset(14);
        for (size_t k = 0; k < organ.mSlots.size(); ++k)
            preset.mValues["FX " + std::to_string(k + 1)] = organ.mSlots[k];
        for (const std::string& name : all)
            preset.mValues[name] = organ.mOn.count(name) != 0 ? 1.0f : 0.0f;
        // The flag belongs to the fixture and outlives a check, so it has to be lowered before
        // each row; otherwise a repair in one row would count for the next.
        mRepaired = false;
        Check(preset);
        // The table is const, so the placeholders are replaced in a copy.
        std::vector<std::string> warnings = organ.mWarnings;
        for (std::string& text : warnings)
            if (text.empty())
                text = "[Orgelo] Pad";
        EXPECT_EQ(Messages(mWarnings), warnings);
        EXPECT_EQ(Messages(mErrors), organ.mErrors);
        EXPECT_EQ(Kinds(mErrors), organ.mErrorKinds);
        // Rows without an expected outcome must come back with the slots they started with.
        EXPECT_EQ(Slots(preset), organ.mSlotsAfter.value_or(organ.mSlots));
        EXPECT_EQ(mRepaired, organ.mRepaired);
        // No "(modified)" line for this repair.
        EXPECT_TRUE(RepairLines().empty());
    }
}

TEST(OrganEffectList, ListsSwitchedOnSlotsInSlotOrderWithRepeats)
{
    PresetData preset = MakePreset(14);
    // Slot 1 and slot 3 both name the delay, so it is listed twice. Slot 2 holds a value outside
    // the table and is passed over, slot 4 has no phaser switch in the record and counts as off,
    // and the chorus switch at -1.0 counts as on because it is not zero.
    preset.mValues = {{"FX 1", kDelay}, {"FX 2", 0.3f}, {"FX 3", kDelay}, {"FX 4", kPhaser}, {"FX 5", kChorus},
                      {"Delay On/Off", 1.0f}, {"Chorus On/Off", -1.0f}};
    EXPECT_EQ(ListActiveEffects(MakeOrgeloFxTable(), preset),
              (std::vector<std::string>{"Delay On/Off", "Delay On/Off", "Chorus On/Off"}));
}

TEST_F(CheckerTest, SectionVolumes)
{
    PresetData bass = MakePreset(12);
    // Contrabass sounds while its section volume is 0, which triggers the repair; the upper
    // section has a volume, so it stays quiet.
    bass.mValues = {{"Contrabass", 0.3f}, {"Bass Volume", 0.0f}, {"Upper Volume", 0.5f}};
    Check(bass);
    EXPECT_EQ(Messages(mWarnings),
              std::vector<std::string>{Framed(12, "Some Bass instrument active but Bass Volume is 0 => disable "
                                                  "Contrabass and Cello and set Bass Volume to 0.5 for QD integration")});
    EXPECT_EQ(bass.mValues.at("Bass Volume"), 0.5f);
    EXPECT_EQ(bass.mValues.at("Contrabass"), 0.0f);
    // Cello was not in the record at the start; the repair writes both bass instruments, not just
    // the one found playing.
    EXPECT_EQ(bass.mValues.at("Cello"), 0.0f);
    EXPECT_TRUE(mRepaired);

    PresetData upper = MakePreset(12);
    upper.mValues = {{"Horn", 1.0f}, {"Upper Volume", 0.0f}, {"Bass Volume", 0.5f}};
    // The bass repair left the flag raised, so it is lowered here for the last expectation on this
    // preset to mean anything.
    mRepaired = false;
    Check(upper);
    EXPECT_EQ(Messages(mWarnings),
              std::vector<std::string>{Framed(12, "Some Upper instrument active but Bass Volume is 0 => disable Upper "
                                                  "instrument and set Upper Volume to 0.5 for QD integration")});
    EXPECT_EQ(upper.mValues.at("Upper Volume"), 0.5f);
    // Horn alone was playing, but all five upper instruments have to end at zero.
    for (const char* name : {"Violin", "Viola", "Trumpet", "Humana", "Horn"})
        EXPECT_EQ(upper.mValues.at(name), 0.0f) << name;
    EXPECT_TRUE(mRepaired);

    PresetData violin = MakePreset(12);
    // Both sections are in order, and each has its first instrument playing. Since a read adds a
    // missing name at zero, the absence of Viola and Cello afterwards shows that the search stops
    // at the first instrument found.
    violin.mValues = {{"Violin", 0.4f}, {"Upper Volume", 0.5f}, {"Contrabass", 0.2f}, {"Bass Volume", 0.5f}};
    Check(violin);
    EXPECT_TRUE(mWarnings.mResults.empty());
    EXPECT_EQ(violin.mValues.count("Viola"), 0u);
    EXPECT_EQ(violin.mValues.count("Cello"), 0u);
}

class EqualizerTest : public CheckerTest
{
protected:
    // Both shelves on, every band switched on away from the neutral gain.
    static PresetData Settled()
    {
        // The base record passes without a finding, so each test changes one value and sees only
        // the effect of that value. Q is 0.3 to differ from the 0.1 a repair writes.
        PresetData preset = MakePreset(28);
        preset.mValues = {{"Equalizer Low Shelf Active", 1.0f}, {"Equalizer High Shelf Active", 1.0f}};
        for (int band = 1; band <= 3; ++band)
        {
            const std::string prefix = "Equalizer Band " + std::to_string(band);
            preset.mValues[prefix + " Gain"] = 0.7f;
            preset.mValues[prefix + " Active"] = 1.0f;
            preset.mValues[prefix + " Q"] = 0.3f;
        }
        return preset;
    }

    // The full stop is part of the logged line and the comparison is exact; the repair lines
    // expected for instruments 3, 4, 6 and 8 in PresetRulesTests.cpp end without one.
    const std::string mModified = "[Klavro] Pad (modified).";
};

TEST_F(EqualizerTest, NeutralBandGetsTheDefaultQAndTheLine)
{
    PresetData preset = Settled();
    // A gain of 0.5 is the neutral one. Band 2 goes from Q 0.3 to 0.1, while band 1 at gain 0.7
    // keeps its 0.3.
    preset.mValues["Equalizer Band 2 Gain"] = 0.5f;
    Check(preset);
    EXPECT_EQ(Messages(mWarnings),
              std::vector<std::string>{Framed(28, "Bad Equalizer Band 2 Q default value -> set to 0.1f")});
    EXPECT_EQ(preset.mValues.at("Equalizer Band 2 Q"), 0.1f);
    EXPECT_EQ(preset.mValues.at("Equalizer Band 1 Q"), 0.3f);
    EXPECT_TRUE(mRepaired);
    EXPECT_EQ(RepairLines(), std::vector<std::string>{mModified});
}

TEST_F(EqualizerTest, BandInUseKeepsItsQAndNothingIsLogged)
{
    PresetData preset = Settled();
    Check(preset);
    EXPECT_TRUE(mWarnings.mResults.empty());
    EXPECT_EQ(preset.mValues.at("Equalizer Band 2 Q"), 0.3f);
    EXPECT_FALSE(mRepaired);
    EXPECT_TRUE(RepairLines().empty());
}

TEST_F(EqualizerTest, ShelfOffIsSwitchedOn)
{
    PresetData preset = Settled();
    preset.mValues["Equalizer Low Shelf Active"] = 0.0f;
    Check(preset);
    EXPECT_EQ(Messages(mWarnings), std::vector<std::string>{Framed(28, "Equalizer Low Shelf Not Active")});
    EXPECT_EQ(preset.mValues.at("Equalizer Low Shelf Active"), 1.0f);
    // Switching the shelf on also writes its gain at the neutral 0.5. The high shelf was already
    // on, so its gain is neither written nor added by a read.
    EXPECT_EQ(preset.mValues.at("Equalizer Low Shelf Gain"), 0.5f);
    EXPECT_EQ(preset.mValues.count("Equalizer High Shelf Gain"), 0u);
}

TEST_F(EqualizerTest, FlagRaisedOnEntryWritesTheLine)
{
    PresetData preset = Settled();
    // Nothing in this record needs a repair. The line appears all the same, so it follows the
    // shared flag and not a change made by the equalizer rules themselves.
    mRepaired = true;
    Check(preset);
    EXPECT_TRUE(mWarnings.mResults.empty());
    EXPECT_EQ(RepairLines(), std::vector<std::string>{mModified});
}

TEST_F(CheckerTest, PanPedalIsLookedForFromTheLastPedal)
{
    PresetData found = MakePreset(59);
    // Pedals 4 and 3 are asked first and enter the record at 0.0, then pedal 2 ends the search.
    // Comparing the whole map proves that pedal 1 was not read.
    found.mValues["Trelmo_Pedal2_ModuleType"] = 0.6f;
    Check(found);
    EXPECT_TRUE(mWarnings.mResults.empty());
    EXPECT_EQ(found.mValues, (Values{{"Trelmo_Pedal2_ModuleType", 0.6f},
                                     {"Trelmo_Pedal3_ModuleType", 0.0f},
                                     {"Trelmo_Pedal4_ModuleType", 0.0f}}));

    PresetData none = MakePreset(59);
    // A pedal at 0.5 does not count as the pan, whereas 0.6 did above, so all the pedals are tried
    // and the guideline follows.
    none.mValues["Trelmo_Pedal1_ModuleType"] = 0.5f;
    Check(none);
    EXPECT_EQ(Messages(mWarnings),
              std::vector<std::string>{Framed(59, "No Stereo Pan defined as FW (needed for macro Movement")});
}
} // namespace RuleTest

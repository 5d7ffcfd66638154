// The rule sets of the organ's effect slots (14), the section volumes (12), the equalizer
// (28) and the pedal board (59).

#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/PresetRules.h"

#include "basictools/Log.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
constexpr int kOrgeloSlots = 5;
constexpr float kSectionRepairVolume = 0.5f;
constexpr float kNeutralBandGain = 0.5f;
constexpr float kDefaultBandQ = 0.1f;
constexpr float kShelfRepairGain = 0.5f;
constexpr int kKlavroBands = 3;
constexpr float kStereoPanPedal = 0.6f;
constexpr int kPedals = 4;

// The value under "FX 1" to "FX 5" selects which effect sits in the slot; whether that effect is
// on is a separate parameter, named in the effect table.
std::string OrgeloSlot(int slot)
{
    return "FX " + std::to_string(slot);
}

// The selector value of a switch name of the table.
float SelectorOf(const OrgeloFxTable& effects, const std::string& name)
{
    for (const auto& [onOff, value] : effects)
        if (onOff == name)
            return value;
    // ReorderedSelectors passes names taken from the same table, so it does not reach this
    // fallback.
    return 0.0f;
}

// The values that put the effects already on first, then every other effect in table order.
std::vector<float> ReorderedSelectors(const OrgeloFxTable& effects, const std::vector<std::string>& active)
{
    // With a table of A, B, C, D, E and the active effects B and D, the result is the selectors of
    // B, D, A, C, E. A name listed twice in active is also put in twice.
    std::vector<float> values;
    for (const std::string& name : active)
        values.push_back(SelectorOf(effects, name));
    for (const auto& [onOff, value] : effects)
        if (std::find(active.begin(), active.end(), onOff) == active.end())
            values.push_back(value);
    return values;
}

// Reads the names in order and stops at the first above 0.
bool AnyAboveZero(PresetData& preset, std::initializer_list<const char*> names)
{
    // The names after the first hit are not read, so missing ones among them are not added to the
    // record.
    for (const char* name : names)
        if (ReadParam(preset, name) > 0.0f)
            return true;
    return false;
}

std::string Band(int band, const char* suffix)
{
    return "Equalizer Band " + std::to_string(band) + suffix;
}

// Switches an inactive shelf on and sets its gain to 0.5, replacing whatever gain was stored. The
// gain of a shelf that is already active is left alone.
void ShelfRule(const SRuleContext& c, const std::string& shelf)
{
    const std::string active = "Equalizer " + shelf + " Shelf Active";
    if (ReadParam(c.mPreset, active) != 0.0f)
        return;
    c.Guideline("Equalizer " + shelf + " Shelf Not Active");
    c.mPreset.mValues[active] = 1.0f;
    c.mPreset.mValues["Equalizer " + shelf + " Shelf Gain"] = kShelfRepairGain;
    c.mRepaired = true;
}
} // namespace

std::vector<std::string> ListActiveEffects(const OrgeloFxTable& effects, PresetData& preset)
{
    std::vector<std::string> active;
    for (int slot = 1; slot <= kOrgeloSlots; ++slot)
    {
        const float value = ReadParam(preset, OrgeloSlot(slot));
        // Selectors are matched by exact equality. A value that matches no row gives end(), which
        // must be tested before row is used.
        const auto row = std::find_if(effects.begin(), effects.end(),
                                      [value](const auto& effect) { return effect.second == value; });
        if (row != effects.end() && ReadParam(preset, row->first) != 0.0f)
            active.push_back(row->first);
    }
    return active;
}

// Reports when all five slots are active, or when slot 5 is active while an earlier one is not.
// Only the second case is repaired, by moving the active effects to the front in their present
// order.
void CheckOrgeloRules(const SRuleContext& c)
{
    const OrgeloFxTable effects = MakeOrgeloFxTable();
    // Taken before any slot is rewritten, as it is both the source of the new order and the list
    // the result is compared with.
    const std::vector<std::string> before = ListActiveEffects(effects, c.mPreset);
    const OrgeloFxContext slots{c.mPreset, effects, c.mWarnings, c.mPresetIndex};
    int slot = 1;
    // Stops at the first inactive slot, so slot reaches 6 only when all five are active.
    while (slot <= kOrgeloSlots && IsOrgeloFxSlotActive(slots, slot))
        ++slot;
    if (slot > kOrgeloSlots)
    {
        c.Guideline("All slots active. Knob 5 will not be accessible on Quodeck");
        return;
    }
    if (!IsOrgeloFxSlotActive(slots, kOrgeloSlots))
        return;
    c.Guideline("FX 5 active will not be accessible on Quodeck - please reorder your fx");
    const std::vector<float> values = ReorderedSelectors(effects, before);
    // An effect in two slots leaves six values: the reordering cannot be told.
    if (values.size() != static_cast<size_t>(kOrgeloSlots))
    {
        c.mErrors.AddResult(kAlgorithmError, "[Orgelo] " + c.mPreset.mId.mName, c.mPreset, c.mPresetIndex);
        return;
    }
    // Only the selectors move; the effects' on switches keep their values. values[0] goes to "FX
    // 1" and values[4] to "FX 5".
    for (int k = 1; k <= kOrgeloSlots; ++k)
        c.mPreset.mValues[OrgeloSlot(k)] = values[static_cast<size_t>(k - 1)];
    c.mRepaired = true;
    // An effect that was switched on but sat in no slot has one now, which makes the lists differ.
    // The new order and the raised flag stay even then.
    if (ListActiveEffects(effects, c.mPreset) != before)
        c.Failure("Conversion failed");
}

// Treats the bass and the upper section alike and independently, so one preset can get both
// findings and both repairs.
void CheckSectionVolumeRules(const SRuleContext& c)
{
    PresetData& preset = c.mPreset;
    const bool bass = AnyAboveZero(preset, {"Contrabass", "Cello"});
    const float bassVolume = ReadParam(preset, "Bass Volume");
    if (bass && bassVolume == 0.0f)
    {
        c.Guideline("Some Bass instrument active but Bass Volume is 0 => disable Contrabass and Cello and set Bass "
                    "Volume to 0.5 for QD integration");
        // With Cello at 0.7 and Bass Volume at 0, the volume becomes 0.5 and both instruments 0.
        // Raising the volume alone would bring in instruments that it had kept silent.
        preset.mValues["Bass Volume"] = kSectionRepairVolume;
        preset.mValues["Contrabass"] = 0.0f;
        preset.mValues["Cello"] = 0.0f;
        c.mRepaired = true;
    }
    const bool upper = AnyAboveZero(preset, {"Violin", "Viola", "Trumpet", "Humana", "Horn"});
    const float upperVolume = ReadParam(preset, "Upper Volume");
    if (upper && upperVolume == 0.0f)
    {
        // The text names the bass volume although the upper one was 0: the product's wording.
        c.Guideline("Some Upper instrument active but Bass Volume is 0 => disable Upper instrument and set Upper "
                    "Volume to 0.5 for QD integration");
        preset.mValues["Upper Volume"] = kSectionRepairVolume;
        for (const char* name : {"Violin", "Viola", "Trumpet", "Horn", "Humana"})
            preset.mValues[name] = 0.0f;
        c.mRepaired = true;
    }
}

// Makes sure both shelves are on, then checks the Q of the three bands.
void CheckKlavroRules(const SRuleContext& c)
{
    ShelfRule(c, "Low");
    ShelfRule(c, "High");
    for (int band = 1; band <= kKlavroBands; ++band)
    {
        // Only a band that is active and has a gain other than 0.5 may keep its own Q. A band with
        // gain 0.5, active 1 and Q 0.3 gets its Q set to 0.1.
        if (ReadParam(c.mPreset, Band(band, " Gain")) != kNeutralBandGain &&
            ReadParam(c.mPreset, Band(band, " Active")) != 0.0f)
            continue;
        // An exact comparison with 0.1f: a Q that is off by the smallest step is reported and
        // rewritten.
        if (ReadParam(c.mPreset, Band(band, " Q")) == kDefaultBandQ)
            continue;
        c.Guideline("Bad Equalizer Band " + std::to_string(band) + " Q default value -> set to 0.1f");
        c.mPreset.mValues[Band(band, " Q")] = kDefaultBandQ;
        c.mRepaired = true;
    }
    // Also for a flag raised before this set: the line tells the record is changed.
    if (c.mRepaired)
        CSingleton<CLog>::Instance()->Log("common", CLog::kWarning, "[Klavro] " + c.mPreset.mId.mName + " (modified).");
}

void CheckPanPedalRules(const SRuleContext& c)
{
    // One pedal with the value 0.6f is enough. The walk goes from 4 down to 1, and the names below
    // the first hit are not read or added.
    for (int pedal = kPedals; pedal >= 1; --pedal)
        if (ReadParam(c.mPreset, "Trelmo_Pedal" + std::to_string(pedal) + "_ModuleType") == kStereoPanPedal)
            return;
    c.Guideline("No Stereo Pan defined as FW (needed for macro Movement");
}
} // namespace JuceKelvoraLib::SoundDesignManager

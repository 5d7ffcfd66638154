// The rule sets of the part slots (26), the macro names (25 and 60) and this instrument's
// mod wheel, effect slots and voices (51). None of them repairs the preset.

#include "jucekelvoralib/src/sounddesign/PresetRules.h"

#include "basictools/Log.h"

#include <algorithm>
#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
constexpr size_t kFalstroSlots = 10;
constexpr size_t kFalstroLeadingSlots = 4;
constexpr int kQuodeckFaders = 8;
constexpr int kMacros = 4;
constexpr int kMappingsPerMacro = 4;
constexpr float kUnroutedWheelAmount = 0.5f;
constexpr int kFirstWheelDestination = 5;
constexpr int kLastWheelDestination = 10;
constexpr int kEffectSlots = 2;
constexpr int32_t kMaxPolyStep = 9;
constexpr int32_t kMaxUnisonStep = 7;
constexpr int kFullPoly = 9;
constexpr int kEqualVoices = 4;
constexpr float kUnisonOnThreshold = 0.5f;

// A key with an empty value counts as present, unlike a macro name, which must have text.
bool HasMetadata(const PresetData& preset, const std::string& key)
{
    return preset.mId.mMetadata.count(key) != 0;
}

// The preset has one of the wheel's routes: an instrument without them has no wheel rule.
bool HasWheelRoutes(const PresetData& preset)
{
    // HasParam is needed here: ReadParam would add the missing names and so make every later
    // preset check find the routes.
    for (int n = kFirstWheelDestination; n <= kLastWheelDestination; ++n)
        if (HasParam(preset, "ModMatrixAmount_Src8_Dest" + std::to_string(n)) ||
            HasParam(preset, "ModMatrixDest" + std::to_string(n)))
            return true;
    return false;
}

// Amount and destination must both hold for the same number: an amount other than 0.5 and a
// destination other than 0. A missing destination reads 0 and is no route; a missing amount also
// reads 0, which differs from 0.5, so the destination alone decides.
bool IsWheelRouted(PresetData& preset)
{
    for (int n = kFirstWheelDestination; n <= kLastWheelDestination; ++n)
        if (ReadParam(preset, "ModMatrixAmount_Src8_Dest" + std::to_string(n)) != kUnroutedWheelAmount &&
            ReadParam(preset, "ModMatrixDest" + std::to_string(n)) != 0.0f)
            return true;
    return false;
}
} // namespace

// Judges the slots by their names alone and passes over a preset that does not have exactly ten.
void CheckFalstroRules(const SRuleContext& c)
{
    const std::vector<PresetDataId>& slots = c.mPreset.mSlotIds;
    if (slots.size() != kFalstroSlots)
        return;
    int count = 0;
    // Ten stands for "no empty slot so far"; as it is not below 4, the test in the loop fails
    // until an empty slot is met.
    size_t firstEmpty = kFalstroSlots;
    for (size_t slot = 0; slot < kFalstroSlots; ++slot)
    {
        if (slots[slot].mName == "Empty")
        {
            firstEmpty = std::min(firstEmpty, slot);
            continue;
        }
        ++count;
        // With index 2 empty and index 5 filled, the line is logged at index 5 and the walk ends.
        // This goes to the log only, not into the findings.
        if (slot >= kFalstroLeadingSlots && firstEmpty < kFalstroLeadingSlots)
        {
            CSingleton<CLog>::Instance()->Log("common", CLog::kWarning,
                                              "[Falstro] " + c.mPreset.mId.mName +
                                                  " (failed). There is an empty slot on the 4 first slot, but more "
                                                  "than 4 slot defined.");
            break;
        }
    }
    if (count > kQuodeckFaders)
        c.Guideline("More than 8 Voices defined, cannot access all voices level in Quodeck (8 faders available)");
}

// One of the two names, matched exactly, is enough for the finding.
void CheckDefaultMacroNameRules(const SRuleContext& c)
{
    if (ReadMetadata(c.mPreset, "Macro 3 Name") == "Carr Env RM" ||
        ReadMetadata(c.mPreset, "Macro 4 Name") == "Mods Env RM")
        c.Guideline("Default Macro. Probably no real effect => please make sure the macros are well connected and "
                    "update the name to what the macro do");
}

// Compares two facts for each macro: whether its name has text and whether one of its four mapping
// keys exists. Both or neither is fine; one without the other gives a guideline.
void CheckMacroAssignmentRules(const SRuleContext& c)
{
    for (int macro = 1; macro <= kMacros; ++macro)
    {
        const std::string number = std::to_string(macro);
        const bool named = !ReadMetadata(c.mPreset, "__Macro" + number + "_Name").empty();
        bool assigned = false;
        // Stops at the first key found, for example "Macro2_Mapped1"; the mapped value itself is
        // not looked at.
        for (int j = 1; j <= kMappingsPerMacro && !assigned; ++j)
            assigned = HasMetadata(c.mPreset, "Macro" + number + "_Mapped" + std::to_string(j));
        if (assigned && !named)
            c.Guideline("Macro " + number + " has an empty name but has defined assigned paramaters");
        else if (named && !assigned)
            c.Guideline("Macro " + number + " has a defined name but no assigned paramaters");
    }
}

void CheckThisInstrumentRules(const SRuleContext& c)
{
    PresetData& preset = c.mPreset;
    // A preset with exactly this name is exempt from all the rules below, the voice rules
    // included.
    if (preset.mId.mName == "Default")
        return;
    // A rule whose parameters the preset's instrument does not have does not apply to it.
    if (HasWheelRoutes(preset) && !IsWheelRouted(preset))
        c.Failure(": Modwheel is not assigned");
    for (int slot = 1; slot <= kEffectSlots; ++slot)
    {
        const std::string fx = "FX" + std::to_string(slot);
        // HasParam must come first: ReadParam would add a missing name as 0, and the preset would
        // be reported for a slot its instrument does not have.
        if (HasParam(preset, fx + "_ModuleType") && ReadParam(preset, fx + "_ModuleType") == 0.0f)
            c.Failure(": No FX is selected on slot " + std::to_string(slot));
        if (HasParam(preset, fx + "_Bypass") && ReadParam(preset, fx + "_Bypass") == 0.0f)
            c.Failure(": FX " + std::to_string(slot) + " is bypassed");
    }
    if (!HasParam(preset, "UnisonNb") || !HasParam(preset, "Polyphony"))
        return;
    const float unisonNb = ReadParam(preset, "UnisonNb");
    const float polyphony = ReadParam(preset, "Polyphony");
    // A missing switch counts as off and is not added to the record.
    const float unisonOn = HasParam(preset, "UnisonOn") ? ReadParam(preset, "UnisonOn") : 0.0f;
    // Gives 1 to 10 voices: a Polyphony of 0.35 is 3.5, cut to step 3, so 4 voices; 1.0 is limited
    // to step 9, so 10.
    const int poly = LimitedProduct(polyphony, 10.0f, kMaxPolyStep) + 1;
    // Gives 1 to 8 in the same way: 0.4 is 3.2, cut to step 3, so 4.
    const int uni = LimitedProduct(unisonNb, 8.0f, kMaxUnisonStep) + 1;
    // At 9 or 10 voices neither check below could apply, as uni is at most 8.
    if (poly >= kFullPoly)
        return;
    // With poly 2 and uni 4 the text suggests 8.
    if (poly < uni)
        c.Guideline("Uni = " + std::to_string(uni) + " and poly = " + std::to_string(poly) +
                    ". You should consider changing the poly to " + std::to_string(poly * uni));
    // The negated test takes a switch value of 0.5 or less, and NaN, as unison off. Polyphony 0.35
    // and UnisonNb 0.4 with the switch at 0 give this finding.
    if (uni == kEqualVoices && poly == kEqualVoices && !(unisonOn > kUnisonOnThreshold))
        c.Guideline("Poly and unison are equal to 4. Maybe switch to 8/8 configuration");
}
} // namespace JuceKelvoraLib::SoundDesignManager

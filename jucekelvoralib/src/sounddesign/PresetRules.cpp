/*
 * Walks a constant table of rule sets over one preset and runs the rows whose instrument number
 * matches the preset's or is open to all. Each set gets the same context of references to the
 * caller's containers, the preset and one repair flag, so what a set changes is what the next one
 * reads. The other functions are the helpers the sets share: they read parameters and metadata,
 * scale a value to a bounded whole number and write floats as text.
 */
#include "jucekelvoralib/src/sounddesign/PresetRules.h"

#include "jucekelvoralib/src/sounddesign/PresetGuidelines.h"

#include "basictools/Log.h"

#include <charconv>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
constexpr int32_t kEveryInstrument = -1;

using RuleSet = void (*)(const SRuleContext&);

struct SRuleRow
{
    int32_t mInstrument;
    // The set does nothing for a preset of type "Template".
    bool mSkipsTemplates;
    RuleSet mRules;
};

void QuorrelRules(const SRuleContext& c)
{
    CheckQuorrelModulation(c.mErrors, c.mWarnings, c.mPreset, c.mPresetIndex, c.mRepaired);
}

// Hands over no repair flag, so this set cannot report a change through it.
void DunmarchRules(const SRuleContext& c)
{
    CheckDunmarchEditorRules(c.mErrors, c.mWarnings, c.mPreset, c.mPresetIndex);
}

// The order is part of the behaviour: later sets see the repairs of earlier ones.
constexpr SRuleRow kRuleRows[] = {
    {14, false, &CheckOrgeloRules},
    {12, false, &CheckSectionVolumeRules},
    {3, true, &CheckTovikRules},
    {7, true, &CheckModWheelRule},
    {8, true, &CheckDralmRules},
    {6, true, &CheckVantrelRules},
    {4, false, &CheckNorvexRules},
    {5, false, &CheckEnvelopeAmountRules},
    {kEveryInstrument, false, &QuorrelRules},
    {26, false, &CheckFalstroRules},
    {25, false, &CheckDefaultMacroNameRules},
    {28, false, &CheckKlavroRules},
    {59, false, &CheckPanPedalRules},
    {60, false, &CheckMacroAssignmentRules},
    {22, false, &CheckHighlightedParameterRules},
    {kEveryInstrument, false, &DunmarchRules},
    {51, false, &CheckThisInstrumentRules},
};
} // namespace

void SRuleContext::Guideline(const std::string& text) const
{
    AddGuideline(mWarnings, mPreset, text, mPresetIndex);
}

void SRuleContext::Failure(const std::string& text) const
{
    AddFailedGuideline(mErrors, mPreset, text, mPresetIndex);
}

void SRuleContext::LogModified(const char* tag) const
{
    CSingleton<CLog>::Instance()->Log("common", CLog::kWarning, tag + mPreset.mId.mName + " (modified)");
}

float ReadParam(PresetData& preset, const std::string& name)
{
    // operator[] inserts the name, so HasParam is true for it afterwards; a rule that must tell an
    // absent parameter from 0 has to ask HasParam first.
    return preset.mValues[name];
}

bool HasParam(const PresetData& preset, const std::string& name)
{
    return preset.mValues.count(name) != 0;
}

std::string ReadMetadata(const PresetData& preset, const std::string& key)
{
    const auto found = preset.mId.mMetadata.find(key);
    if (found == preset.mId.mMetadata.end())
        return {};
    // Without a NUL, find gives npos and substr returns the whole value.
    return found->second.substr(0, found->second.find('\0'));
}

int32_t LimitedProduct(float value, float factor, int32_t maximum)
{
    const float product = value * factor;
    // Written as a negated test so that NaN, for which every comparison is false, lands here with
    // zero and the negatives.
    if (!(product > 0.0f))
        return 0;
    if (product >= static_cast<float>(maximum))
        return maximum;
    return static_cast<int32_t>(product);
}

std::string FormatValue(float value)
{
    // Wide enough for the largest float in fixed notation with six decimals.
    char text[64];
    // to_chars writes no terminator, so the string is built up to written.ptr. The longest float
    // needs 47 characters: a sign, 39 digits, the point and six decimals.
    const auto written = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
    return std::string(text, written.ptr);
}

void CheckPresetRules(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings, PresetData& preset,
                      int32_t presetIndex, bool* repaired)
{
    bool unused = false;
    // A null pointer is replaced by a local flag, so the sets can read and write mRepaired freely.
    // A flag the caller passes in as true is seen as true from the first set on.
    const SRuleContext context{errors, warnings, preset, presetIndex, repaired != nullptr ? *repaired : unused};
    for (const SRuleRow& row : kRuleRows)
    {
        if (row.mInstrument != kEveryInstrument && row.mInstrument != preset.mId.mInstrumentIndex)
            continue;
        if (row.mSkipsTemplates && preset.mId.mType == "Template")
            continue;
        row.mRules(context);
    }
}
} // namespace JuceKelvoraLib::SoundDesignManager

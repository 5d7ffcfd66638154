// The rule set of instrument 22: highlighted parameters, the mod wheel and the four macros as
// modulation sources, the effect slots and the version that decodes the sources. It walks
// the maps and so adds nothing to the record.

#include "jucekelvoralib/src/sounddesign/PresetRules.h"
#include "jucekelvoralib/src/sounddesign/RuvelleNameMatch.h"

#include "basictools/Log.h"

#include <array>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
constexpr size_t kVersionCharacters = 3;
constexpr double kTwentySixSourcesVersion = 1.2;
constexpr int kMinHighlights = 2;
constexpr int kMaxHighlights = 8;
constexpr int kMacros = 4;
constexpr int32_t kFirstMacroSource = 12;
constexpr int32_t kLastMacroSource = 15;
constexpr int32_t kModWheelSource = 18;

// The number the version's first three characters begin with, read in the C locale whatever
// the process's; none when they are empty or begin with no number.
std::optional<float> ReadVersion(const std::string& version)
{
    const std::string head = version.substr(0, kVersionCharacters);
    if (head.empty())
        return std::nullopt;
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    const float value = strtof_l(head.c_str(), &end, classic);
    if (end == head.c_str())
        return std::nullopt;
    return value;
}

// The entry of the modulation-source list a source parameter selects; the list has one
// entry more from the version 1.2 on.
int32_t SourceIndex(float value, float version)
{
    const bool longList = static_cast<double>(version) >= kTwentySixSourcesVersion;
    return longList ? LimitedProduct(value, 26.0f, 25) : LimitedProduct(value, 25.0f, 24);
}

struct SCounts
{
    int mHighlights = 0;
    int mWheel = 0;
    std::array<int, kMacros + 1> mMacros{};
    bool mFx1 = false;
    bool mFx2 = false;
    bool mVersionMissing = false;
};
} // namespace

void CheckHighlightedParameterRules(const SRuleContext& c)
{
    const PresetData& preset = c.mPreset;
    SCounts counts;
    for (const auto& [key, value] : preset.mId.mMetadata)
        if (IsHighlightKey(key))
            ++counts.mHighlights;
    const std::optional<float> version = ReadVersion(preset.mId.mInstrumentVersion);
    for (const auto& [name, value] : preset.mValues)
    {
        if (IsModWheelAmountName(name))
            ++counts.mWheel;
        if (IsSideChainSourceName(name) || IsCombinatorSourceName(name))
        {
            if (!version)
                counts.mVersionMissing = true;
            else
            {
                const int32_t source = SourceIndex(value, *version);
                if (source == kModWheelSource)
                    ++counts.mWheel;
                if (source >= kFirstMacroSource && source <= kLastMacroSource)
                    ++counts.mMacros[static_cast<size_t>(source - kFirstMacroSource + 1)];
            }
        }
        if (const int macro = MacroAmountNumber(name); macro != 0)
            ++counts.mMacros[static_cast<size_t>(macro)];
        if (name == "FX1_ModuleType" && value > 0.0f)
            counts.mFx1 = true;
        if (name == "FX2_ModuleType" && value > 0.0f)
            counts.mFx2 = true;
    }
    if (counts.mVersionMissing)
    {
        CSingleton<CLog>::Instance()->Log("Preset Guideline", CLog::kError, std::string("No Ruvelle version in the preset"));
        c.Failure("ERROR : No Ruvelle version in the preset");
    }
    if (counts.mHighlights < kMinHighlights || counts.mHighlights > kMaxHighlights)
        c.Guideline(": Invalid number (2-8) of highlighted parameters. Current: " + std::to_string(counts.mHighlights));
    if (counts.mWheel == 0)
        c.Guideline(": Modwheel is not assigned");
    for (int macro = 1; macro <= kMacros; ++macro)
        if (counts.mMacros[static_cast<size_t>(macro)] == 0)
            c.Guideline(": Macro" + std::to_string(macro) + " is not assigned");
    if (!(counts.mFx1 && counts.mFx2))
        c.Guideline(": Invalid FX configuration");
}
} // namespace JuceKelvoraLib::SoundDesignManager

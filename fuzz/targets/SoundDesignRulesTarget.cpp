// A preset file as the pack validation reads it: its header check, then the metadata checks,
// the comment's spell check (a checker that knows no word) and the sound-design rules over the
// record as if it belonged to each instrument that has rules.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"
#include "jucekelvoralib/src/sounddesign/PresetMetadataChecks.h"
#include "jucekelvoralib/src/sounddesign/PackValidation.h"
#include "jucekelvoralib/src/sounddesign/PresetRules.h"
#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include <string>
#include <vector>

namespace VexoFuzz
{
namespace
{
// Refuses every word and suggests it back, so each word of the comment reaches the message.
class RefusingSpellChecker : public JuceKelvoraLib::SoundDesignManager::ISpellChecker
{
public:
    bool IsCorrect(const std::string&) override { return false; }
    std::vector<std::string> Suggest(const std::string& word) override { return {word}; }
};
} // namespace

int SoundDesignRules(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    const std::string path =
        WriteScratchFile("rules/Pack/Preset.vexopreset", std::string(reinterpret_cast<const char*>(data), size));
    JuceKelvoraLib::SoundDesignManager::PresetCheckResultContainer headers("");
    JuceKelvoraLib::SoundDesignManager::CheckPresetHeader(headers, path, 0);
    JuceKelvoraLib::PresetData read;
    if (!JuceKelvoraLib::ReadPresetFile(path, read, false, false, true))
        return 0;
    RefusingSpellChecker checker;
    // Every instrument with a rule set of its own, and one the metadata checks skip.
    static constexpr int32_t kInstruments[] = {3, 4, 5, 6, 7, 8, 12, 13, 14, 17, 22, 25, 26, 28, 48, 51, 59, 60};
    for (const int32_t instrument : kInstruments)
    {
        JuceKelvoraLib::PresetData preset = read;
        preset.mId.mInstrumentIndex = instrument;
        JuceKelvoraLib::SoundDesignManager::PresetCheckResultContainer errors("");
        JuceKelvoraLib::SoundDesignManager::PresetCheckResultContainer warnings("");
        bool repaired = false;
        JuceKelvoraLib::SoundDesignManager::CheckPresetMetadata(
            errors, warnings, preset, JuceKelvoraLib::kPresetTypeSubtypes, JuceKelvoraLib::kPresetCharacteristics,
            {preset.mId.mPack}, 0, &repaired);
        JuceKelvoraLib::SoundDesignManager::CheckCommentSpelling(warnings, preset, 0, checker);
        JuceKelvoraLib::SoundDesignManager::CheckPresetRules(errors, warnings, preset, 0, &repaired);
    }
    return 0;
}
} // namespace VexoFuzz

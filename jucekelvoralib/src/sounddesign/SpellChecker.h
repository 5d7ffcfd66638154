#pragma once

// The spelling of preset comments: a word test and its suggestions behind an interface, the
// hunspell checker over the product's dictionaries, and the comment check of a validation run.

#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Hunspell;

namespace JuceKelvoraLib::SoundDesignManager
{
class ISpellChecker
{
public:
    virtual ~ISpellChecker() = default;
    virtual bool IsCorrect(const std::string& word) = 0;
    virtual std::vector<std::string> Suggest(const std::string& word) = 0;
};

// hunspell over an affix file and a dictionary, with a further dictionary unless extra is
// empty. Not thread-safe: one task at a time asks it.
class HunspellSpellChecker : public ISpellChecker
{
public:
    HunspellSpellChecker(const std::string& aff, const std::string& dic, const std::string& extra);
    ~HunspellSpellChecker() override;
    HunspellSpellChecker(const HunspellSpellChecker&) = delete;
    HunspellSpellChecker& operator=(const HunspellSpellChecker&) = delete;

    bool IsCorrect(const std::string& word) override;
    std::vector<std::string> Suggest(const std::string& word) override;

private:
    std::unique_ptr<Hunspell> mHunspell;
};

// The dictionaries' names in the resource folders.
constexpr const char* kDictionaryAffix = "dictionary/en_US.aff";
constexpr const char* kDictionaryMain = "dictionary/en_US.dic";
constexpr const char* kDictionaryExtra = "dictionary/en_US_kelvora.dic";

// The full path of a resource name, "" when it is missing.
using ResourcePathFinder = std::function<std::string(const std::string& name)>;

// A checker over the three dictionaries as the finder places them; none unless the affix
// file and the main dictionary are on disk. Only these fixed names reach hunspell.
std::unique_ptr<ISpellChecker> MakeDictionarySpellChecker(const ResourcePathFinder& find);
// The same through the product's resource search, a miss logged as a warning.
std::unique_ptr<ISpellChecker> MakeResourceSpellChecker();

// The comment's words that the checker refuses, as one kind-32 warning: name + ": ", then
// "  " + the first word and ", " + each later one, each with " -> (" + its suggestions + ")"
// when there are any. Words split at white space lose one trailing punctuation character.
void CheckCommentSpelling(PresetCheckResultContainer& warnings, const PresetData& preset, int32_t presetIndex,
                          ISpellChecker& checker);
} // namespace JuceKelvoraLib::SoundDesignManager

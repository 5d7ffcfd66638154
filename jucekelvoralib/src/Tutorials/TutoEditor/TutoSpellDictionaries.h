#pragma once

// Where the tutorial editor's spell checker finds its dictionaries: the English affix file and
// dictionary, and the product's own word list, looked up by their resource names.

#include <functional>
#include <memory>
#include <string>

class Hunspell;

namespace JuceKelvoraLib::TutoEditor
{
constexpr const char* kSpellAffix = "dictionary/en_US.aff";
constexpr const char* kSpellDictionary = "dictionary/en_US.dic";
constexpr const char* kSpellWordList = "dictionary/en_US_kelvora.dic";
// The system's English dictionaries, where the resource folders hold none.
constexpr const char* kSystemDictionaryFolder = "/usr/share/hunspell/";

// The full path of a resource name, "" when it is missing.
using DictionaryFinder = std::function<std::string(const std::string& name)>;

// The resource folders first, then the system folder for the affix file and the dictionary.
// Nothing is logged for a miss.
std::string FindSpellDictionary(const std::string& name);

struct SpellDictionaries
{
    std::string affix;
    std::string dictionary;
    // "" when the product's word list is missing: then no further dictionary is added.
    std::string wordList;
};

// Each name as the finder places it, "" for a path with no file behind it.
SpellDictionaries LocateSpellDictionaries(const DictionaryFinder& find);
// Null unless the affix file and the dictionary are on disk.
std::unique_ptr<Hunspell> MakeSpellChecker(const SpellDictionaries& dictionaries);
} // namespace JuceKelvoraLib::TutoEditor

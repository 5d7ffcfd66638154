/*
 * Locates the affix file, the dictionary and the word list through a finder, then builds a
 * Hunspell checker from those that are on disk. An empty path stands for a missing file
 * throughout.
 */
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoSpellDictionaries.h"

#include "basictools/Resources.h"

#include <hunspell.hxx>

#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib::TutoEditor
{
namespace
{
bool IsSpellDictionaryFile(const std::string& path)
{
    // The error code overload reports an unreadable path as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}
} // namespace

std::string FindSpellDictionary(const std::string& name)
{
    std::string path;
    if (Kelvora::Resources::Instance()->FindFilePath(name, path, false))
        return path;
    if (name != kSpellAffix && name != kSpellDictionary)
        return std::string();
    // Only the file name is kept: "dictionary/en_US.aff" becomes "/usr/share/hunspell/en_US.aff".
    const std::string system = kSystemDictionaryFolder + std::filesystem::path(name).filename().string();
    return IsSpellDictionaryFile(system) ? system : std::string();
}

SpellDictionaries LocateSpellDictionaries(const DictionaryFinder& find)
{
    SpellDictionaries found;
    for (auto [name, path] : {std::pair{kSpellAffix, &found.affix}, std::pair{kSpellDictionary, &found.dictionary},
                              std::pair{kSpellWordList, &found.wordList}})
    {
        // The finder is the caller's, so its answer is checked on disk here too.
        const std::string located = find(name);
        *path = IsSpellDictionaryFile(located) ? located : std::string();
    }
    return found;
}

std::unique_ptr<Hunspell> MakeSpellChecker(const SpellDictionaries& dictionaries)
{
    // Both files are required; the word list only adds to them.
    if (dictionaries.affix.empty() || dictionaries.dictionary.empty())
        return nullptr;
    auto checker = std::make_unique<Hunspell>(dictionaries.affix.c_str(), dictionaries.dictionary.c_str());
    if (!dictionaries.wordList.empty())
        checker->add_dic(dictionaries.wordList.c_str());
    return checker;
}
} // namespace JuceKelvoraLib::TutoEditor

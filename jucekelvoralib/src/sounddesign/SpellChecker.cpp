/*
 * Spell-checks a preset's comment with hunspell and gathers the refused words into one warning.
 * The factory functions resolve the fixed dictionary names to paths and build a checker over them.
 * They return null when a needed file is absent, so a caller has to test the pointer before it can
 * hand a checker to CheckCommentSpelling. That function splits the comment, asks the checker word
 * by word and adds nothing when all words pass.
 */
#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include "basictools/Resources.h"
#include "basictools/StringUtils.h"

#include <hunspell.hxx>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// The characters of which one is dropped from a word's end (the semicolon twice, as listed).
constexpr const char* kTrailingPunctuation = "?,;:!+&-;.";
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

bool IsFile(const std::string& path)
{
    // The error_code overload turns a failing file system query into a plain "no file" instead of
    // an exception.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}
} // namespace

HunspellSpellChecker::HunspellSpellChecker(const std::string& aff, const std::string& dic, const std::string& extra)
    : mHunspell(std::make_unique<Hunspell>(aff.c_str(), dic.c_str()))
{
    if (!extra.empty())
        mHunspell->add_dic(extra.c_str());
}

HunspellSpellChecker::~HunspellSpellChecker() = default;

bool HunspellSpellChecker::IsCorrect(const std::string& word)
{
    return mHunspell->spell(word);
}

std::vector<std::string> HunspellSpellChecker::Suggest(const std::string& word)
{
    return mHunspell->suggest(word);
}

std::unique_ptr<ISpellChecker> MakeDictionarySpellChecker(const ResourcePathFinder& find)
{
    const std::string aff = find(kDictionaryAffix);
    const std::string dic = find(kDictionaryMain);
    const std::string extra = find(kDictionaryExtra);
    if (!IsFile(aff) || !IsFile(dic))
        return nullptr;
    // A missing extra dictionary does not stop the checker: its path becomes "", for which the
    // constructor skips add_dic.
    return std::make_unique<HunspellSpellChecker>(aff, dic, IsFile(extra) ? extra : std::string());
}

std::unique_ptr<ISpellChecker> MakeResourceSpellChecker()
{
    return MakeDictionarySpellChecker([](const std::string& name) {
        std::string path;
        return Resources::Instance()->FindFilePath(name, path, true) ? path : std::string();
    });
}

void CheckCommentSpelling(PresetCheckResultContainer& warnings, const PresetData& preset, int32_t presetIndex,
                          ISpellChecker& checker)
{
    const std::string& comment = preset.mId.mComment;
    std::vector<std::string> words;
    StringUtils::Split(comment.data(), comment.size(), words, kWhiteSpace, std::strlen(kWhiteSpace), false);
    std::string text = preset.mId.mName + ": ";
    bool misspelled = false;
    for (std::string& word : words)
    {
        // One character goes at most: "pad.." is asked as "pad.", while a lone "-" becomes empty
        // and is skipped below.
        if (std::strchr(kTrailingPunctuation, word.back()) != nullptr)
            word.pop_back();
        if (word.empty() || checker.IsCorrect(word))
            continue;
        // For a preset named Pad and the refused words "wram" and "sofft" without suggestions, the
        // text ends as "Pad:   wram, sofft".
        text += (misspelled ? ", " : "  ") + word;
        misspelled = true;
        const std::vector<std::string> suggestions = checker.Suggest(word);
        if (!suggestions.empty())
            text += " -> (" + stlutils::join(suggestions.begin(), suggestions.end(), ", ") + ")";
    }
    if (misspelled)
        warnings.AddResult(kCommentSpellCheck, text, preset, presetIndex);
}
} // namespace JuceKelvoraLib::SoundDesignManager

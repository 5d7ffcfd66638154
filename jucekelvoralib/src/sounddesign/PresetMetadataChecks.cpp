/*
 * Checks the descriptive fields of one preset, such as type, pack, styles, comment and names, and
 * files each breach as an error or a warning of its own kind. The public entry gathers the
 * containers, the record, the caller's flag and a path for the messages into one run object, then
 * hands it to the separate checks in turn. The checks mostly read; trimming the comment is the one
 * change made to the record. The extra pack names are the only state that outlives a call, and a
 * mutex guards them.
 */
#include "jucekelvoralib/src/sounddesign/PresetMetadataChecks.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/SoundDesigners.h"

#include "basictools/StringUtils.h"

#include <algorithm>
#include <mutex>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
constexpr int32_t kRuvelleInstrument = 22;
constexpr int32_t kFalstroInstrument = 26;
constexpr int32_t kHostInstrument = 60;
// Both limits count bytes, so a letter stored as several bytes in UTF-8 counts more than once.
constexpr size_t kPackNameLimit = 22;
constexpr size_t kShortComment = 20;

// Compared as whole words in exact case. Words are split at blanks only, so a closing bracket
// stays attached, which is why "it)" has an entry of its own.
const std::set<std::string> kSmallWords = {"and", "to", "in",  "of", "is", "as",  "at", "a",   "an", "it", "or",
                                           "on",  "the", "&",  "n",  "for", "into", "w", "with", "m7", "m9", "bpm",
                                           "la",  "du",  "le", "un", "les", "des", "ne", "de",  "it)"};

// Pack names accepted besides the run's own, for two instruments; a name a run adds stays
// for the process. Two plug-in instances may validate at once, each on its own worker.
struct SExtraPacks
{
    // Guards both sets; hold it for reading as well, since another thread may be inserting.
    std::mutex mMutex;
    std::set<std::string> mRuvelle = {"Ruvelle 2.0"};
    std::set<std::string> mFalstro = {"ANALOG",   "BELLS",     "CYMBALS1", "DRUMS2",    "EFFECTS3", "GUITARS2",
                                      "HUMANS2",  "LOSTRING",  "MODE1",    "PIANO",     "STRINGS3", "ANIMALS",
                                      "BRASS1",   "CYMBALS2",  "EFFECTS1", "EFFECTS4",  "HISTRING", "KEYBOARD1",
                                      "MACHINES", "PERCUSN1",  "REEDS1",   "WIND",      "BASS",     "BRASS2",
                                      "DRUMS1",   "EFFECTS2",  "GUITARS1", "HUMANS1",   "KEYBOARD2", "MALLETS",
                                      "PERCUSN2", "REEDS2"};
};

SExtraPacks& ExtraPacks()
{
    // Built on the first call; the language guarantees that this happens once even when two
    // threads arrive together.
    static SExtraPacks packs;
    return packs;
}

// Adds the run's packs to the instrument's set and answers whether the pack is in it.
bool IsExtraPack(std::set<std::string> SExtraPacks::*set, const std::vector<std::string>& validPacks,
                 const std::string& pack)
{
    SExtraPacks& packs = ExtraPacks();
    const std::lock_guard<std::mutex> lock(packs.mMutex);
    std::set<std::string>& names = packs.*set;
    // The insertion comes before the lookup, so the run's own packs are accepted along with the
    // built-in ones. Both steps happen under the one lock.
    names.insert(validPacks.begin(), validPacks.end());
    return names.count(pack) != 0;
}

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Bytes, not chars: a byte of 128 or more is never a space, letter or digit here.
unsigned char Byte(const std::string& text, size_t at)
{
    // A position past the end yields 0, which is no letter, digit, quote or space. Callers can
    // therefore ask for the first or second byte of a word without testing its length, and an
    // empty word passes the capital checks.
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

bool IsUpper(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsLower(unsigned char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsFreeFirst(unsigned char c)
{
    // Digits and quotes have no upper case, so a word or comment may start with them.
    return (c >= '0' && c <= '9') || c == '\'' || c == '"';
}

// The C locale's space class.
bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void Trim(std::string& text)
{
    // The end is found first and the start never passes it, so a text of nothing but spaces
    // becomes empty.
    size_t end = text.size();
    while (end > 0 && IsSpace(Byte(text, end - 1)))
        --end;
    size_t begin = 0;
    while (begin < end && IsSpace(Byte(text, begin)))
        ++begin;
    text = text.substr(begin, end - begin);
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    StringUtils::Split(text, words, " ", false);
    return words;
}

bool PackWordFails(const std::string& word)
{
    // Only a first byte from a to z can fail: "bass" fails, "for" passes as a small word, and
    // "(bass" passes because it starts with a bracket.
    return kSmallWords.count(word) == 0 && !IsFreeFirst(Byte(word, 0)) && IsLower(Byte(word, 0));
}

bool NameWordFails(const std::string& word)
{
    const unsigned char first = Byte(word, 0);
    const unsigned char second = Byte(word, 1);
    if (kSmallWords.count(word) != 0 || IsFreeFirst(first))
        return false;
    // Names get two more exceptions than packs: a w directly before a capital, as in "wBass", and
    // a leading d', as in "d'Or".
    if ((first == 'w' && IsUpper(second)) || (first == 'd' && second == '\''))
        return false;
    return IsLower(first);
}

bool AnyWordFails(const std::string& text, bool (*fails)(const std::string&))
{
    const std::vector<std::string> words = Words(text);
    // An empty list has no failing word, so an empty text passes.
    return std::any_of(words.begin(), words.end(), fails);
}

// instrument's full name / Factory or User / pack / name; an empty name adds nothing. Only
// a message: nothing opens it.
std::string RelativePath(const PresetDataId& id)
{
    const int32_t index = id.mInstrumentIndex;
    std::string path = (index < 0 ? std::string() : GetInstrumentFullName(static_cast<InstrumentId>(index))) + "/" +
                       (id.mFactory ? kFactoryBankWord : kUserBankWord);
    for (const std::string* component : {&id.mPack, &id.mName})
        if (!component->empty())
            path += "/" + *component;
    return path;
}

// Holds references, so it must not outlive the call that builds it. The checks receive it as
// const, yet can still raise the flag and edit the preset, because const does not extend to what a
// reference refers to. The path is a copy built once up front.
struct SMetadataRun
{
    PresetCheckResultContainer& mErrors;
    PresetCheckResultContainer& mWarnings;
    PresetData& mPreset;
    int32_t mPresetIndex;
    bool& mRepaired;
    std::string mPath;

    void Error(int32_t kind, const std::string& message) const
    {
        mErrors.AddResult(kind, message, mPreset, mPresetIndex);
    }
    void Warning(int32_t kind) const { mWarnings.AddResult(kind, mPath, mPreset, mPresetIndex); }
    const PresetDataId& Id() const { return mPreset.mId; }
    // Mode 0 of this instrument is excused from the subtype check and has its own pack list.
    bool IsFalstroSingle() const { return Id().mInstrumentIndex == kFalstroInstrument && Id().mMode == 0; }
};

void CheckTypeAndSubtype(const SMetadataRun& run, const AcceptedValues& subtypesByType)
{
    const PresetDataId& id = run.Id();
    const auto type = subtypesByType.find(id.mType);
    // An unknown type ends the check, because there is no subtype list to compare with.
    if (type == subtypesByType.end())
    {
        run.Error(kInvalidType, "Invalid Type " + id.mType + " for file " + run.mPath);
        return;
    }
    if (run.IsFalstroSingle() || (id.mSubtype.empty() && id.mType == "Template"))
        return;
    // An empty subtype is an error here even if the accepted list were to contain an empty string;
    // only the cases excused above may leave it out.
    if (id.mSubtype.empty() || !Contains(type->second, id.mSubtype))
        run.Error(kInvalidSubtype, "Invalid SubType " + id.mSubtype + " [Type:" + id.mType + "] for file " + run.mPath);
}

void CheckTemplatePreset(const SMetadataRun& run)
{
    const PresetDataId& id = run.Id();
    // The rule applies to the exact name "Default" alone. It runs in addition to the general type
    // check, so one preset can receive two type errors.
    if (id.mName != "Default")
        return;
    if (id.mType != "Template")
        run.Error(kInvalidType, "Expected Type:Template for file " + run.mPath);
    if (!id.mSubtype.empty())
        run.Error(kInvalidSubtype, "Expected empty Subtype for file " + run.mPath);
    for (const auto& [category, values] : id.mCharacteristics)
        if (!values.empty())
            run.Error(kInvalidStyles, "Expected empty characs for file " + run.mPath);
}

void CheckPack(const SMetadataRun& run, const std::vector<std::string>& validPacks)
{
    const PresetDataId& id = run.Id();
    bool known = false;
    // Two instruments accept extra names that persist between runs. For the others only the
    // caller's list counts, and only there does an unknown pack raise the repaired flag.
    if (id.mInstrumentIndex == kRuvelleInstrument)
        known = IsExtraPack(&SExtraPacks::mRuvelle, validPacks, id.mPack);
    else if (run.IsFalstroSingle())
        known = IsExtraPack(&SExtraPacks::mFalstro, validPacks, id.mPack);
    else
    {
        known = Contains(validPacks, id.mPack);
        if (!known)
            run.mRepaired = true;
    }
    if (!known)
        run.Error(kInvalidPack, id.mPack + " for file " + run.mPath);
}

void CheckStyles(const SMetadataRun& run, const AcceptedValues& stylesByCategory)
{
    for (const auto& [category, values] : run.Id().mCharacteristics)
    {
        const auto accepted = stylesByCategory.find(category);
        // A category that is not accepted makes each of its values an error, while a category
        // without values yields nothing.
        for (const std::string& value : values)
            if (accepted == stylesByCategory.end() || !Contains(accepted->second, value))
                run.Error(kInvalidStyles, category + "|" + value + " for file " + run.mPath);
    }
}

void CheckComment(const SMetadataRun& run)
{
    // A reference into the record, so the trimmed text is what the caller finds in the preset
    // afterwards.
    std::string& comment = run.mPreset.mId.mComment;
    Trim(comment);
    const size_t length = comment.size();
    // One character counts as no comment, so " . " ends here after trimming. Returning also keeps
    // length - 1 below from wrapping round on an empty text.
    if (length <= 1)
    {
        run.Warning(kNoComment);
        return;
    }
    // The remaining tests are independent and their warnings add up: "ab" is too short, lacks the
    // closing mark and starts without a capital, which makes three.
    if (length < kShortComment)
        run.Warning(kCommentTooShort);
    const unsigned char last = Byte(comment, length - 1);
    if (last != '.' && last != '?' && last != '!')
        run.Warning(kCommentEnding);
    const unsigned char first = Byte(comment, 0);
    const bool falstroLine = run.Id().mInstrumentIndex == kFalstroInstrument && comment.compare(0, 3, ".IN") == 0;
    if (!IsUpper(first) && !IsFreeFirst(first) && !falstroLine)
        run.Warning(kCommentCapital);
}

void CheckNames(const SMetadataRun& run)
{
    const PresetDataId& id = run.Id();
    if (AnyWordFails(id.mPack, &PackWordFails))
        run.Error(kPackWordCapital, "Pack " + id.mPack + " for file " + run.mPath);
    if (id.mPack.find('_') != std::string::npos)
        run.Error(kPackUnderscore, id.mPack);
    // A pack of exactly 22 bytes passes; 23 is too long.
    if (id.mPack.size() > kPackNameLimit)
        run.Error(kPackNameLength, std::to_string(kPackNameLimit) + "characters max");
    // Each test files its own error. "Bass ( soft )" collects three: one for each bracket and one
    // for the lower-case word.
    if (id.mName.find("( ") != std::string::npos)
        run.Error(kNameOpenParenthesisSpace, run.mPath);
    if (id.mName.find(" )") != std::string::npos)
        run.Error(kNameCloseParenthesisSpace, run.mPath);
    if (id.mName.find('_') != std::string::npos)
        run.Error(kNameUnderscore, run.mPath);
    if (AnyWordFails(id.mName, &NameWordFails))
        run.Error(kNameWordCapital, run.mPath);
}
} // namespace

void CheckPresetMetadata(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings, PresetData& preset,
                         const AcceptedValues& subtypesByType, const AcceptedValues& stylesByCategory,
                         const std::vector<std::string>& validPacks, int32_t presetIndex, bool* repaired)
{
    CheckPresetMetadata(errors, warnings, preset, subtypesByType, stylesByCategory, validPacks, presetIndex, repaired,
                        GetSoundDesigners());
}

void CheckPresetMetadata(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings, PresetData& preset,
                         const AcceptedValues& subtypesByType, const AcceptedValues& stylesByCategory,
                         const std::vector<std::string>& validPacks, int32_t presetIndex, bool* repaired,
                         const std::set<std::string>& designers)
{
    const PresetDataId& id = preset.mId;
    // A superseded instrument leaves before anything is filed or trimmed. The sign is tested
    // first, so a negative index is never cast and goes through the normal checks.
    if (id.mInstrumentIndex >= 0 && kSupersededInstruments.count(static_cast<InstrumentId>(id.mInstrumentIndex)) != 0)
        return;
    // Takes the flag writes when the caller passes null, so the checks need no test of their own.
    // It is declared before the run because the run keeps a reference to it.
    bool unused = false;
    const SMetadataRun run{errors, warnings, preset, presetIndex, repaired != nullptr ? *repaired : unused,
                           RelativePath(id)};
    if (!id.mFactory)
    {
        run.Error(kInvalidFactory, run.mPath);
        run.mRepaired = true;
    }
    if (id.mFavorite)
    {
        run.Error(kInvalidFavorite, run.mPath);
        run.mRepaired = true;
    }
    if (id.mInstrumentIndex == kHostInstrument && id.mMode == 0)
        run.Error(kInvalidHostMode, run.mPath);
    // An empty table switches the type and subtype check off; otherwise every type would count as
    // unknown.
    if (!subtypesByType.empty())
        CheckTypeAndSubtype(run, subtypesByType);
    if (designers.count(id.mSoundDesigner) == 0)
        run.Error(kInvalidSoundDesigner, "Invalid Sound Designer " + id.mSoundDesigner + " for file " + run.mPath);
    CheckTemplatePreset(run);
    CheckPack(run, validPacks);
    CheckStyles(run, stylesByCategory);
    // Trimming here cannot make the path outdated, since the path is built from the instrument,
    // bank, pack and name only.
    CheckComment(run);
    CheckNames(run);
}
} // namespace JuceKelvoraLib::SoundDesignManager

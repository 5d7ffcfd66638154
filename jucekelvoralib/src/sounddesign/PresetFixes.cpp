// The repairs of the fixable findings, and the controller's fixes that save them.

#include "jucekelvoralib/src/sounddesign/PresetFixes.h"

#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/sounddesign/BulkRewriteLoop.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

#include "basictools/Log.h"
#include "basictools/StringUtils.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
// Matched exactly, with case, against a whole word. A closing bracket stays part of its word,
// which is why "it)" stands beside "it".
const std::set<std::string> kLowerCaseWords = {
    "and", "to", "in", "of", "is", "as", "at", "a", "an", "it", "or", "on", "the", "&", "n", "for",
    "into", "w", "with", "m7", "m9", "bpm", "la", "du", "le", "un", "les", "des", "ne", "de", "it)"};

namespace
{
// The instrument whose comments may start with its ".IN" line.
constexpr int32_t kDotLineInstrument = 26;

// Plain byte comparison without a locale: an accented capital in UTF-8 starts with a byte outside
// this range and does not count.
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsDigit(char c)
{
    return kDigits.find(c) != std::string_view::npos;
}

// Single bytes: a to z become A to Z, every other byte stays.
void UpperCase(char& c)
{
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    StringUtils::Split(text.data(), text.size(), words, " ", 1, false);
    return words;
}

// Shared by the repair and its check, so a word the repair skips is not refused afterwards: "for"
// and "2nd" pass as they are. An empty word is no access out of range, since its word[0] is the
// terminating zero.
bool IsLeftAlone(const std::string& word)
{
    return kLowerCaseWords.count(word) != 0 || IsDigit(word[0]);
}

std::string Trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// False means that raising the first byte was not enough, as with "(soft pad", and FixPreset then
// does not save the repair.
bool RepairCommentCapital(PresetDataId& id)
{
    std::string& comment = id.mComment;
    // An empty comment has no first letter: it stays empty and is not saved.
    if (comment.empty())
        return false;
    UpperCase(comment[0]);
    return IsUpper(comment[0]) || IsDigit(comment[0]) ||
           (id.mInstrumentIndex == kDotLineInstrument && comment.compare(0, 3, ".IN") == 0);
}

// White space goes first so that the full stop touches the last word: "Warm pad \n" becomes "Warm
// pad.". Meant for a comment without an end mark, because the stop is added without looking at
// what is there.
bool RepairCommentEnding(std::string& comment)
{
    while (!comment.empty() && IsSpace(comment.back()))
        comment.pop_back();
    comment += ".";
    const char last = comment.back();
    return last == '.' || last == '?' || last == '!';
}

// The second search is needed because a replacement can form a new match: in "(  Pad" with two
// spaces, taking out one still leaves "( Pad". If such a rest remains, the answer is false.
bool ReplaceAndCheck(std::string& text, const char* search, const char* replacement)
{
    StringUtils::ReplaceAll(text, search, replacement);
    return text.find(search) == std::string::npos;
}

// Raising letters can't mend every word: "-pad" comes back unchanged and fails the check.
bool RepairWords(std::string& text)
{
    text = CapitaliseWords(text);
    return PassesWordCheck(text);
}

void RemoveIfEmpty(const std::string& folder)
{
    // The error code keeps a missing or locked folder from throwing. is_directory is asked first
    // because is_empty is also true for a plain file of zero bytes.
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error))
        std::filesystem::remove(folder, error);
}

void LogFix(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("common", CLog::kError, LOG_SOURCE, "[SoundDesign] ", text);
}
} // namespace

// "deep (pad) for 2 keys" becomes "Deep (Pad) for 2 Keys". A bracket hides a listed word, so
// "(for" is raised to "(For".
std::string CapitaliseWords(const std::string& text)
{
    std::vector<std::string> words = Words(text);
    bool handled = false;
    for (std::string& word : words)
    {
        if (IsLeftAlone(word))
            continue;
        if (word[0] == '(')
        {
            // "(" alone has no letter to raise.
            if (word.size() > 1)
                UpperCase(word[1]);
        }
        else
            UpperCase(word[0]);
        handled = true;
    }
    // Text whose words are all left alone comes back byte for byte; otherwise the words are joined
    // again with one space between them.
    return handled ? stlutils::join(words.begin(), words.end(), " ") : text;
}

bool PassesWordCheck(const std::string& text)
{
    for (const std::string& word : Words(text))
    {
        if (IsLeftAlone(word) || IsUpper(word[0]))
            continue;
        // A digit after the bracket is accepted, as in "(2nd". A lone "(" is not, although the
        // repair leaves it as it is.
        if (word[0] == '(' && word.size() > 1 && (IsUpper(word[1]) || IsDigit(word[1])))
            continue;
        return false;
    }
    return true;
}

// Works on the record in memory only, which may have changed even when the answer is false. A kind
// without a case of its own answers true, so choosing fixable kinds is up to the caller.
bool RepairPreset(PresetData& preset, int32_t kind)
{
    PresetDataId& id = preset.mId;
    switch (kind)
    {
    case kCommentCapital:
        return RepairCommentCapital(id);
    case kCommentEnding:
        return RepairCommentEnding(id.mComment);
    case kNameOpenParenthesisSpace:
        return ReplaceAndCheck(id.mName, "( ", "(");
    case kNameCloseParenthesisSpace:
        return ReplaceAndCheck(id.mName, " )", ")");
    case kNameUnderscore:
        return ReplaceAndCheck(id.mName, "_", " ");
    case kNameWordCapital:
        return RepairWords(id.mName);
    case kPackUnderscore:
        StringUtils::ReplaceAll(id.mPack, "_", " ");
        // The pack name becomes a folder name, and an underscore at its edge has just turned into
        // a space: "_Deep_Pads" ends as "Deep Pads".
        id.mPack = Trimmed(id.mPack);
        return id.mPack.find('_') == std::string::npos;
    case kInvalidFavorite:
        id.mFavorite = false;
        return true;
    case kPackWordCapital:
        return RepairWords(id.mPack);
    default:
        // The factory move before the repair is the whole fix.
        return true;
    }
}

// True tells the caller to stop; the status line already says why. Fixes edit mErrors and
// mWarnings, which the commit of ValidatePack replaces as a whole, so the two must not overlap.
bool SoundDesignerModeController::RefusedWhileBusy()
{
    if (GetTaskState() == kTaskIdle)
        return false;
    SetStatus("A task is running. Wait or cancel it", kStatusBusy);
    NotifyStateChanged();
    return true;
}

// A user preset is saved twice: first moved to the factory bank as it is, then with its repair.
// After that move, kNotSaved means only that the repair was not written.
SoundDesignerModeController::EFixOutcome SoundDesignerModeController::FixPreset(PresetCheckResult& result,
                                                                                bool notify)
{
    if (RefusedWhileBusy())
        return EFixOutcome::kNotSaved;
    PresetDataId& id = result.mPreset.mId;
    if (!id.mFactory)
    {
        id.mFactory = true;
        if (!SaveFixedPreset(result, false))
        {
            // With the flag left at true, another attempt on this result would skip the move to
            // the factory bank.
            id.mFactory = false;
            if (notify)
            {
                SetStatus(FixErrorText(id.mName), kStatusError);
                NotifyStateChanged();
            }
            return EFixOutcome::kSaveFailed;
        }
        // With the old source, a repair that leaves name and pack alone would look like a move
        // onto an existing file, and the second save would be refused.
        result.mSourcePath = result.mTargetPath;
    }
    if (id.mName.empty() || id.mPack.empty())
        return EFixOutcome::kNotSaved;
    if (!RepairPreset(result.mPreset, result.mKind))
        return EFixOutcome::kNotSaved;
    return SaveFixedPreset(result, notify) ? EFixOutcome::kSaved : EFixOutcome::kSaveFailed;
}

// Reads the reason left by the last save, so call it before another one starts.
std::string SoundDesignerModeController::FixErrorText(const std::string& name) const
{
    return "Error when trying to fix " + name + (mFixFailure.empty() ? "" : ": " + mFixFailure);
}

bool SoundDesignerModeController::SaveFixedPreset(PresetCheckResult& result, bool notify)
{
    PresetBrowserController& browser = BrowserControllerOf(*mPresetManager);
    // Where the repaired names place the preset, whatever the old path held.
    result.mTargetPath = mErrors.FullPathOf(result.mPreset.mId);
    const std::string& source = result.mSourcePath;
    // An empty source counts as a move: nothing shows that a file at the target is this preset's
    // own, so it must not be overwritten.
    const bool moves = source.empty() || BulkComparablePath(result.mTargetPath) != BulkComparablePath(source);
    std::error_code error;
    bool saved = false;
    if (result.mTargetPath.empty())
        LogFix("no place in the preset tree for " + result.mPreset.mId.mName);
    else if (moves && std::filesystem::exists(result.mTargetPath, error))
        LogFix("another preset is at " + result.mTargetPath + ", not replaced by " + source);
    else
    {
        // Keeps the message thread out while the save uses the browser's database files. JUCE
        // grants the lock at once if this already is the message thread.
        const juce::MessageManagerLock lock;
        const std::optional<std::string> failure = FailureOf([&] {
            saved = SaveToFile(result.mPreset, mErrors.mPresetRoot, browser.GetDatabaseFiles(), true);
        });
        if (failure)
            LogFix("saving " + result.mTargetPath + " failed: " + *failure);
    }
    // The old preset goes only once the new file stands, and never when they are one file;
    // when it cannot go, neither does the finding.
    bool oldKept = false;
    if (saved && moves && !source.empty())
    {
        oldKept = !ReplaceOldPreset(browser, source, result.mTargetPath);
        saved = !oldKept;
        if (saved)
            RemoveIfEmpty(std::filesystem::path(source).parent_path().string());
    }
    // Set on each save, so that the reason of an earlier failure does not turn up in a later error
    // text.
    mFixFailure = oldKept ? kOldPresetKept : "";
    if (saved)
    {
        // The finding sits in one container, but the preset's other findings may be in both, and
        // all of them need the repaired record.
        mWarnings.RemoveFixedResult(result);
        mErrors.RemoveFixedResult(result);
    }
    // Also runs after a failure, because the new file may have been written while the old one
    // stayed.
    browser.Scanner().CleanOrphanRows(browser.GetModel().mDatabase, true);
    browser.UpdateSmartFilledControllers(false);
    browser.Refilter(true, true);
    if (notify)
    {
        const std::string& name = result.mPreset.mId.mName;
        if (saved)
            SetStatus("Fixed " + name, kStatusSuccess);
        else
            SetStatus(FixErrorText(name), kStatusError);
        NotifyStateChanged();
    }
    return saved;
}

void SoundDesignerModeController::FixResults(std::vector<PresetCheckResult>& results)
{
    // Tested before the loop so that the refusal stays on show; otherwise the closing status would
    // replace it with "Fixed 0 Presets".
    if (RefusedWhileBusy())
        return;
    int saved = 0;
    bool failed = false;
    for (PresetCheckResult& result : results)
    {
        const EFixOutcome outcome = FixPreset(result, false);
        saved += outcome == EFixOutcome::kSaved ? 1 : 0;
        failed = failed || outcome == EFixOutcome::kSaveFailed;
    }
    // Three saved and one kNotSaved still show success. A single kSaveFailed, or nothing saved at
    // all, shows the same count as an error.
    SetStatus("Fixed " + std::to_string(saved) + " Presets", !failed && saved > 0 ? kStatusSuccess : kStatusError);
    NotifyStateChanged();
}
} // namespace JuceKelvoraLib::SoundDesignManager

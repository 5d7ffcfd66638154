/*
 * Answers a LIKE search from texts held in memory. Read loads the names and the comments in key
 * order, closes both columns with an end offset and only then stamps the fill, so after a failed
 * Read the stamp is 0 and Find declines. Find asks the database for the tags, runs Match over the
 * two columns and merges the three ascending key lists into one with ranks. A false from Find
 * means "not answered here", which differs from true with no keys found.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/SearchTexts.h"

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/LikePattern.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"

#include <algorithm>
#include <string_view>

namespace JuceKelvoraLib::LeanRows
{
namespace
{
// A typed text is far shorter. A longer pattern is left to the statements, which answer it
// as they always did: the match recurses once per "%", on whatever thread searches.
constexpr size_t kLongestPattern = 1000;

// Collects preset keys as the statement yields them: unsorted, and repeated when a preset carries
// several matching tags. Find sorts them and its merge drops the repeats.
int ReadTagPresetRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    if (api.mColumnType(s, 0) == SQLITE_INTEGER)
        static_cast<std::vector<int64_t>*>(param)->push_back(api.mColumnInt64(s, 0));
    return 0;
}

// Hashes neighbouring bytes to the top six bits of a 32-bit product, so the shift stays within 0
// to 63: "ab" is pair 0x6162 and sets bit 37. Different pairs may share a bit, so a match of bits
// proves nothing, while a missing bit proves the pair absent. A text under two bytes gives 0,
// which as a run's mask rules nothing out.
uint64_t PairBits(std::string_view text)
{
    uint64_t bits = 0;
    for (size_t at = 1; at < text.size(); ++at)
    {
        const uint32_t pair = (static_cast<uint32_t>(static_cast<unsigned char>(text[at - 1])) << 8) |
                              static_cast<unsigned char>(text[at]);
        bits |= uint64_t{1} << ((pair * 0x9E3779B1u) >> 26);
    }
    return bits;
}

// The longest literal run of the pattern (no wildcard in it).
std::string_view LongestRun(std::string_view pattern)
{
    std::string_view longest;
    size_t from = 0;
    while (from <= pattern.size())
    {
        size_t end = pattern.find_first_of("%_", from);
        if (end == std::string_view::npos)
            end = pattern.size();
        // Strictly longer, so the first of equal runs stays: "%ab_cde%" yields "ab", then "cde"
        // replaces it. The view points into the caller's pattern and lives no longer than that.
        if (end - from > longest.size())
            longest = pattern.substr(from, end - from);
        from = end + 1;
    }
    return longest;
}
} // namespace

void SearchTexts::SColumn::Clear()
{
    mKeys.clear();
    mStarts.clear();
    mTexts.clear();
    mPairs.clear();
    mPlain = true;
}

// Keys must arrive ascending, since Find merges by order without sorting these columns. The start
// offset is taken before the text is appended, and one text that is not plain keeps mPlain false
// until Clear.
void SearchTexts::SColumn::Add(int64_t key, const char* text)
{
    const std::string_view view(text);
    mPlain = mPlain && IsPlainLowerUtf8(view);
    mKeys.push_back(key);
    mStarts.push_back(mTexts.size());
    mTexts.append(view).push_back('\0');
    mPairs.push_back(PairBits(view));
}

int SearchTexts::ReadColumnRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    // A row the statements could not find: no integer key, or no text to compare.
    if (api.mColumnType(s, 0) != SQLITE_INTEGER || api.mColumnType(s, 1) == SQLITE_NULL)
        return 0;
    // The type was asked before this call because reading a column as text may convert it. The
    // pointer belongs to the statement and is good only for this row; Add copies the bytes.
    const auto* text = reinterpret_cast<const char*>(api.mColumnText(s, 1));
    static_cast<SColumn*>(param)->Add(api.mColumnInt64(s, 0), text != nullptr ? text : "");
    return 0;
}

// A preset with a NULL comment enters the names alone, so row k of one column need not be row k of
// the other. That is why both columns keep their own keys.
int SearchTexts::ReadPresetRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    auto& texts = *static_cast<SearchTexts*>(param);
    if (api.mColumnType(s, 0) != SQLITE_INTEGER)
        return 0;
    const int64_t key = api.mColumnInt64(s, 0);
    for (const auto& [column, into] : {std::pair<int, SColumn*>{1, &texts.mNames}, {2, &texts.mComments}})
        if (api.mColumnType(s, column) != SQLITE_NULL)
        {
            const auto* text = reinterpret_cast<const char*>(api.mColumnText(s, column));
            into->Add(key, text != nullptr ? text : "");
        }
    return 0;
}

bool SearchTexts::Read(Database& database, uint64_t fill)
{
    mFill = 0;
    mNames.Clear();
    mComments.Clear();
    // Remembered for Find, which must ask for the tags and judge malformed texts according to the
    // source these texts came from.
    mPaused = SearchIndexPaused(database);
    bool read = false;
    if (mPaused)
        read = database.ExecuteStatement("SELECT key_id, REPLACE(LOWER(name), ' ', ''), REPLACE(LOWER(comment), ' ', "
                                         "'') FROM Preset_Id ORDER BY key_id",
                                         {}, &ReadPresetRow, this) == 0;
    else
        // The index's own copies: what its phrases and its scan compare, lowered once.
        read = database.ExecuteStatement(std::string("SELECT id, c0 FROM ") + kNameSearchTable +
                                             "_content ORDER BY id",
                                         {}, &ReadColumnRow, &mNames) == 0 &&
               database.ExecuteStatement(std::string("SELECT id, c0 FROM ") + kCommentSearchTable +
                                             "_content ORDER BY id",
                                         {}, &ReadColumnRow, &mComments) == 0;
    if (!read)
    {
        mNames.Clear();
        mComments.Clear();
        return false;
    }
    // Match takes a text's end from the next text's start, so the last text needs this extra
    // entry. Texts "ab" and "c" are stored in five bytes with starts 0, 3, 5; the first has length
    // 3 - 1 - 0 = 2.
    for (SColumn* column : {&mNames, &mComments})
        column->mStarts.push_back(column->mTexts.size());
    mFill = fill;
    return true;
}

void SearchTexts::Match(const SColumn& column, const std::string& pattern, std::vector<int64_t>& keys)
{
    keys.clear();
    const size_t count = column.mKeys.size();
    const auto textOf = [&](size_t row) {
        return std::string_view(column.mTexts).substr(column.mStarts[row],
                                                      column.mStarts[row + 1] - 1 - column.mStarts[row]);
    };
    const std::string_view run = LongestRun(pattern);
    // With no literal run, as in "%_%", there is nothing to look for by bytes; in a column that is
    // not plain, a byte search could miss a text LIKE accepts. Both cases compare every text in
    // full.
    if (run.empty() || !column.mPlain)
    {
        for (size_t row = 0; row < count; ++row)
            if (LikeMatches(pattern, textOf(row)))
                keys.push_back(column.mKeys[row]);
        return;
    }
    // "%run%": a text holding the run is the answer, nothing to compare again.
    const bool exact = pattern.size() == run.size() + 2 && pattern.front() == '%' && pattern.back() == '%';
    const uint64_t pairs = PairBits(run);
    for (size_t row = 0; row < count; ++row)
    {
        // The cheapest test comes first: one mask per text, then the byte search, then the
        // recursive LIKE match only for patterns other than "%run%".
        if ((column.mPairs[row] & pairs) != pairs)
            continue;
        const std::string_view text = textOf(row);
        if (text.find(run) != std::string_view::npos && (exact || LikeMatches(pattern, text)))
            keys.push_back(column.mKeys[row]);
    }
}

bool SearchTexts::Find(Database& database, const std::string& pattern, SFoundKeys& found) const
{
    found.clear();
    // Checks only that some fill was read; whether it is the current one is for the caller to ask
    // through Serves.
    if (mFill == 0 || pattern.size() > kLongestPattern)
        return false;
    // LIKE takes ASCII letters of either case alike: lowered, the pattern finds the same.
    std::string lowered = pattern;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // A malformed pattern, and a trigram phrase over malformed texts, are the index's: its
    // phrases then need not find what LIKE finds.
    const SSearchIndexQuery query = SearchIndexQuery(pattern);
    if (!IsPlainLowerUtf8(lowered) ||
        (!query.mPhrases.empty() && !mPaused && !(mNames.mPlain && mComments.mPlain)))
        return false;
    // The tags as the index's statements ask for them.
    const bool exact = query.mExact && !mPaused;
    std::vector<int64_t> tagged;
    if (database.ExecuteStatement(
            std::string("SELECT pt.preset_key FROM Preset_Tags pt WHERE pt.tag_key IN (SELECT key_id FROM Tags "
                        "WHERE ") +
                (exact ? "instr(REPLACE(LOWER(name), ' ', ''), ?1) > 0)" : "REPLACE(LOWER(name), ' ', '') LIKE ?1)"),
            {exact ? query.mRun : pattern}, &ReadTagPresetRow, &tagged) != 0)
        return false;
    // The statement promises no order, and the merge below needs ascending keys.
    std::sort(tagged.begin(), tagged.end());
    std::vector<int64_t> named;
    std::vector<int64_t> commented;
    Match(mNames, lowered, named);
    Match(mComments, lowered, commented);
    // The three in key order, each key once with its lowest rank.
    found.reserve(named.size() + commented.size() + tagged.size());
    const std::vector<int64_t>* const lists[] = {&named, &commented, &tagged};
    size_t at[] = {0, 0, 0};
    for (;;)
    {
        int rank = 0;
        int64_t key = 0;
        // Takes the smallest key at the three heads. The strict "<" leaves a tie with the earlier
        // list, hence the lower rank: names {3, 7}, comments {3, 5} and tags {7} give (3, 1), (5,
        // 2), (7, 1).
        for (int list = 0; list < 3; ++list)
            if (at[list] < lists[list]->size() && (rank == 0 || (*lists[list])[at[list]] < key))
            {
                key = (*lists[list])[at[list]];
                rank = list + 1;
            }
        if (rank == 0)
            break;
        found.emplace_back(key, rank);
        // Moves every list past the key just written, repeats included, so it cannot come out
        // again with a higher rank.
        for (int list = 0; list < 3; ++list)
            while (at[list] < lists[list]->size() && (*lists[list])[at[list]] == key)
                ++at[list];
    }
    return true;
}
} // namespace JuceKelvoraLib::LeanRows

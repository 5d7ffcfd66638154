#pragma once

// The texts a search compares, kept in memory beside the kept rows: every preset's name and
// comment as the search index holds them (lower case, blanks taken out), read once per fill
// of the kept rows, so that a typed text is answered without the index's phrase query and
// without writing the found keys into their temporary table. The tags, a small table, are
// asked of the database each time.

#include "platform/sqlite/SqliteApi.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class Database;
}

namespace JuceKelvoraLib::LeanRows
{
// A search's answer: the keys found, ascending, each with its lowest rank (1 by name, 2 by
// comment, 3 by a tag), as FillSearchFound writes them.
using SFoundKeys = std::vector<std::pair<int64_t, int>>;

class SearchTexts
{
public:
    // Whether the texts are those read for this fill of the kept rows.
    bool Serves(uint64_t fill) const { return mFill != 0 && fill == mFill; }
    // The copies of the texts the index keeps, or the presets' own lowered as the search
    // lowers them while the index is paused (it then compares those). False, nothing kept,
    // when a statement failed.
    bool Read(Database& database, uint64_t fill);
    void Invalidate() { mFill = 0; }
    // What FillSearchFound finds for the LIKE pattern at the stamp the texts were read at.
    // False when the pattern is the index's to answer (over 1 000 bytes, malformed
    // UTF-8, or phrases over malformed texts) or the tags' statement failed.
    bool Find(Database& database, const std::string& pattern, SFoundKeys& found) const;

private:
    struct SColumn
    {
        // In ascending key order; each text ends at mStarts[k + 1] - 1, a NUL.
        std::vector<int64_t> mKeys;
        std::vector<size_t> mStarts;
        std::string mTexts;
        // Per text, a bit for each pair of neighbouring bytes it holds (hashed to 64): a
        // run's pairs not all among a text's bits rule the text out without reading it.
        std::vector<uint64_t> mPairs;
        // Every text is well-formed UTF-8 without an ASCII capital: a byte search of a
        // pattern's literal run finds every text LIKE may match.
        bool mPlain = true;
        void Clear();
        void Add(int64_t key, const char* text);
    };
    // Rows of (key, text) into a column; of (key, name, comment) into both (param: this).
    static int ReadColumnRow(void* column, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement);
    static int ReadPresetRow(void* texts, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement);
    // The keys of the column's texts the pattern matches, ascending.
    static void Match(const SColumn& column, const std::string& pattern, std::vector<int64_t>& keys);

    SColumn mNames;
    SColumn mComments;
    bool mPaused = false;
    uint64_t mFill = 0;
};
} // namespace JuceKelvoraLib::LeanRows

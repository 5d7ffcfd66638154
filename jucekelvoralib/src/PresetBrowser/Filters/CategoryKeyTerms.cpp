/*
 * Reads a category's condition text into pairs of column index and key, and tests kept rows
 * against those pairs without SQL. The parser accepts the whole text or answers false. The terms
 * may be used only after it answered true: after a refusal mEveryRow is still set, and the match
 * would let every row through.
 */
#include "jucekelvoralib/src/PresetBrowser/Filters/CategoryKeyTerms.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace JuceKelvoraLib
{
namespace
{
// The order of SCachedRow::mCategoryIds.
const char* const kIdColumns[] = {"type_v2", "subtype_v2", "pack", "instrument_variation_key_id", "sound_designer"};

// For example, "pi.pack=-12" gives the pair (2, -12).
bool ParseTerm(const std::string& text, std::pair<uint8_t, int64_t>& term)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    std::string column = text.substr(0, equals);
    if (column.rfind("pi.", 0) == 0)
        column.erase(0, 3);
    const std::string key = text.substr(equals + 1);
    bool found = false;
    for (uint8_t i = 0; i < sizeof(kIdColumns) / sizeof(kIdColumns[0]) && !found; ++i)
        if (column == kIdColumns[i])
        {
            term.first = i;
            found = true;
        }
    // Digits with an optional sign, within 64 bits: what BuildKeyTerms writes.
    if (!found || key.empty() || key.find_first_not_of("-0123456789") != std::string::npos ||
        key.find('-', 1) != std::string::npos || key == "-")
        return false;
    // strtoll reports an overflow through errno and never clears it, so an old error would refuse
    // a valid key.
    errno = 0;
    char* end = nullptr;
    term.second = std::strtoll(key.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}
} // namespace

bool ParseCategoryKeyTerms(const SSqlFragment& condition, SCategoryKeyTerms& terms)
{
    terms = SCategoryKeyTerms();
    if (condition.empty())
        return true;
    const std::string& text = condition.mText;
    if (!condition.mValues.empty() || text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    const std::string inner = text.substr(1, text.size() - 2);
    static const std::string kOr = " OR ";
    // For "(type_v2=3 OR pack=7)" the first separator is found at 9 of the inner text, and the
    // next term starts at 13. "()" yields one empty term, which is refused.
    for (size_t start = 0;;)
    {
        const size_t next = inner.find(kOr, start);
        std::pair<uint8_t, int64_t> term;
        if (!ParseTerm(inner.substr(start, next == std::string::npos ? std::string::npos : next - start), term))
            return false;
        terms.mTerms.push_back(term);
        if (next == std::string::npos)
            break;
        start = next + kOr.size();
    }
    terms.mEveryRow = false;
    return true;
}

bool MeetsCategoryKeyTerms(const SCategoryKeyTerms& terms, const LeanRows::SCachedRow& row)
{
    if (terms.mEveryRow)
        return true;
    // A clear bit skips the stored id, so it cannot match a key by chance.
    for (const auto& [column, key] : terms.mTerms)
        if ((row.mIntegralIds & (1u << column)) != 0 && row.mCategoryIds[column] == key)
            return true;
    return false;
}
} // namespace JuceKelvoraLib

/*
 * Sorts result rows in memory by several terms, in the order SQLite gives values of different
 * types. Reset sets the number of terms and their directions, ReadRow then copies each row's sort
 * columns into one flat array, and Sort returns the row numbers in order without moving the
 * values. The arrays keep their storage between uses, so a repeated refilter allocates little.
 * Slots can therefore hold old data beyond the rows counted since the last Reset.
 */
#include "jucekelvoralib/src/PresetBrowser/ResultRowOrder.h"

#include <algorithm>
#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
// SQLite's order across types: NULL, numbers, text, blobs. Integers and reals share a rank, so 2
// sorts before 2.5 by value.
int StorageClassRank(int type)
{
    switch (type)
    {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return 1;
    case SQLITE_TEXT: return 2;
    default: return 3;
    }
}

// Compares instead of subtracting, since a difference of two 64-bit integers could overflow.
template <class T>
int OrderSign(T left, T right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}
} // namespace

int CompareSortValues(const SSortValue& left, const SSortValue& right)
{
    const int leftRank = StorageClassRank(left.mType);
    const int rightRank = StorageClassRank(right.mType);
    if (leftRank != rightRank)
        return leftRank - rightRank;
    switch (leftRank)
    {
    case 0: return 0;
    case 1:
        if (left.mType == SQLITE_INTEGER && right.mType == SQLITE_INTEGER)
            return OrderSign(left.mInteger, right.mInteger);
        {
            // A long double holds every 64-bit integer exactly.
            const long double a = left.mType == SQLITE_INTEGER ? static_cast<long double>(left.mInteger) : left.mReal;
            const long double b =
                right.mType == SQLITE_INTEGER ? static_cast<long double>(right.mInteger) : right.mReal;
            return OrderSign(a, b);
        }
    default:
    {
        // Shared bytes decide first, then length: "Bass" comes before "Bassline".
        const size_t common = std::min(left.mBytes.size(), right.mBytes.size());
        const int bytes = common == 0 ? 0 : std::memcmp(left.mBytes.data(), right.mBytes.data(), common);
        return bytes != 0 ? bytes : OrderSign(left.mBytes.size(), right.mBytes.size());
    }
    }
}

// The directions must cover every term, since Sort indexes them by term.
void ResultRowOrder::Reset(size_t terms, std::vector<bool> descending)
{
    mTerms = terms;
    mDescending.assign(descending.begin(), descending.end());
    mRows = 0;
}

// Returns the new row's mTerms slots. With 3 terms and 2 rows the base is 6 and the array grows to
// at least 9. The pointer holds only until the next call, which may move the array.
SSortValue* ResultRowOrder::AddRow()
{
    const size_t base = mRows * mTerms;
    if (mValues.size() < base + mTerms)
        mValues.resize(base + mTerms);
    ++mRows;
    return mValues.data() + base;
}

void ResultRowOrder::ReadValue(const PlatformSqlite::SSqliteApi& api, sqlite3_value* column, SSortValue& value)
{
    // Only the member matching this type is refreshed; the others may be left from an earlier row,
    // so readers must test the type first.
    value.mType = api.mValueType(column);
    switch (value.mType)
    {
    case SQLITE_INTEGER: value.mInteger = api.mValueInt64(column); break;
    case SQLITE_FLOAT: value.mReal = api.mValueDouble(column); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
    {
        const auto* bytes = static_cast<const char*>(api.mValueBlob(column));
        // The size is asked for after the bytes, so that it describes the form just fetched. An
        // empty blob gives a null pointer and is stored as an empty string.
        const int size = api.mValueBytes(column);
        // assign keeps the string's storage from the last refilter.
        value.mBytes.assign(bytes != nullptr ? bytes : "", bytes != nullptr ? static_cast<size_t>(size) : 0);
        break;
    }
    default: break;
    }
}

void ResultRowOrder::ReadRow(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int first)
{
    SSortValue* values = AddRow();
    for (size_t term = 0; term < mTerms; ++term)
        ReadValue(api, api.mColumnValue(statement, first + static_cast<int>(term)), values[term]);
}

// The returned order belongs to this object and is overwritten by the next Sort.
std::vector<uint32_t>& ResultRowOrder::Sort()
{
    mOrder.resize(mRows);
    for (size_t i = 0; i < mRows; ++i)
        mOrder[i] = static_cast<uint32_t>(i);
    // A text's first sixteen bytes as two numbers: most comparisons of two names end there.
    const size_t values = mRows * mTerms;
    mPrefixes.resize(2 * values);
    for (size_t i = 0; i < values; ++i)
    {
        const SSortValue& value = mValues[i];
        const bool bytes = value.mType == SQLITE_TEXT || value.mType == SQLITE_BLOB;
        for (size_t word = 0; word < 2; ++word)
        {
            uint64_t prefix = 0;
            // The first byte lands highest, so comparing numbers equals comparing bytes: "AB"
            // becomes 0x4142000000000000. The unsigned cast keeps bytes above 127 after ASCII, and
            // missing bytes count as zero.
            for (size_t k = 8 * word; k < 8 * word + 8; ++k)
                prefix = (prefix << 8) |
                         (bytes && k < value.mBytes.size() ? static_cast<unsigned char>(value.mBytes[k]) : 0u);
            mPrefixes[2 * i + word] = prefix;
        }
    }
    const auto before = [this](uint32_t a, uint32_t b) {
        const size_t leftAt = a * mTerms;
        const size_t rightAt = b * mTerms;
        for (size_t term = 0; term < mTerms; ++term)
        {
            const SSortValue& left = mValues[leftAt + term];
            const SSortValue& right = mValues[rightAt + term];
            int order = 0;
            // The common cases are settled here without a call; equal prefixes prove nothing about
            // longer texts, so those go to CompareSortValues.
            if (left.mType == SQLITE_INTEGER && right.mType == SQLITE_INTEGER)
                order = OrderSign(left.mInteger, right.mInteger);
            else if (left.mType == right.mType && (left.mType == SQLITE_TEXT || left.mType == SQLITE_BLOB) &&
                     (mPrefixes[2 * (leftAt + term)] != mPrefixes[2 * (rightAt + term)] ||
                      mPrefixes[2 * (leftAt + term) + 1] != mPrefixes[2 * (rightAt + term) + 1]))
            {
                const uint64_t* a = &mPrefixes[2 * (leftAt + term)];
                const uint64_t* b = &mPrefixes[2 * (rightAt + term)];
                order = a[0] != b[0] ? OrderSign(a[0], b[0]) : OrderSign(a[1], b[1]);
            }
            else
                order = CompareSortValues(left, right);
            // The first term that differs decides, and a descending term turns only its own result
            // round.
            if (order != 0)
                return mDescending[term] ? order > 0 : order < 0;
        }
        return false;
    };
    // Rows equal in every term keep the order they were read in, also under descending terms.
    std::stable_sort(mOrder.begin(), mOrder.end(), before);
    return mOrder;
}
} // namespace JuceKelvoraLib

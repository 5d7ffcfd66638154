/*
 * Reads SQLite values into SSortValue and orders them without asking SQLite. ReadSortValue records
 * the type and fills the one member that goes with it; CompareSortValues ranks the types first and
 * compares contents only within a rank, so it relies on mType to tell which member is valid.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/SortValues.h"

#include <algorithm>
#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
// NULL sorts before numbers, numbers before text, text before blobs. Integers and floats share a
// rank because they compare by value with each other.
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

template <class T>
int OrderSign(T left, T right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}
} // namespace

// Only the sign of the result has meaning: it may be a difference of ranks or whatever memcmp
// returned.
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
        // When one value is a prefix of the other, the shorter sorts first: "ab" and "abc" agree
        // over 2 bytes, then 2 < 3 gives -1.
        const size_t common = std::min(left.mBytes.size(), right.mBytes.size());
        const int bytes = common == 0 ? 0 : std::memcmp(left.mBytes.data(), right.mBytes.data(), common);
        return bytes != 0 ? bytes : OrderSign(left.mBytes.size(), right.mBytes.size());
    }
    }
}

void ReadSortValue(const PlatformSqlite::SSqliteApi& api, sqlite3_value* column, SSortValue& value)
{
    value.mType = api.mValueType(column);
    switch (value.mType)
    {
    case SQLITE_INTEGER: value.mInteger = api.mValueInt64(column); break;
    case SQLITE_FLOAT: value.mReal = api.mValueDouble(column); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
    {
        // The length is asked after the pointer so that it describes those bytes. An empty blob
        // comes as a null pointer and is stored as an empty string.
        const auto* bytes = static_cast<const char*>(api.mValueBlob(column));
        const int size = api.mValueBytes(column);
        // assign keeps the string's storage from the last refilter.
        value.mBytes.assign(bytes != nullptr ? bytes : "", bytes != nullptr ? static_cast<size_t>(size) : 0);
        break;
    }
    default: break;
    }
}
} // namespace JuceKelvoraLib

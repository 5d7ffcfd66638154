#include "jucekelvoralib/src/PresetBrowser/Filters/ResultRowOrder.h"

#include <algorithm>
#include <cstring>

namespace JuceKelvoraLib
{
void ResultRowOrder::Reset(size_t terms, std::vector<bool> descending)
{
    mTerms = terms;
    mDescending.assign(descending.begin(), descending.end());
    mRows = 0;
}

SSortValue* ResultRowOrder::AddRow()
{
    const size_t base = mRows * mTerms;
    if (mValues.size() < base + mTerms)
        mValues.resize(base + mTerms);
    ++mRows;
    return mValues.data() + base;
}

void ResultRowOrder::ReadRow(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int first)
{
    SSortValue* values = AddRow();
    for (size_t term = 0; term < mTerms; ++term)
        ReadValue(api, api.mColumnValue(statement, first + static_cast<int>(term)), values[term]);
}

namespace
{

// Appends the low `bits` bits of value (1 to 64) to a big-endian string of bits; a field
// spans two words at most.
void PutBits(uint64_t* words, unsigned& at, uint64_t value, unsigned bits)
{
    if (bits < 64)
        value &= (uint64_t{1} << bits) - 1;
    const unsigned word = at / 64;
    const unsigned room = 64 - at % 64;
    if (bits <= room)
        words[word] |= value << (room - bits);
    else
    {
        const unsigned over = bits - room;
        words[word] |= value >> over;
        words[word + 1] |= value << (64 - over);
    }
    at += bits;
}

// Up to eight bytes as one big-endian number of 8 * count bits, zeros past size.
uint64_t BigEndianBytes(const char* bytes, size_t size, size_t count)
{
    const auto* from = reinterpret_cast<const unsigned char*>(bytes);
    uint64_t number = 0;
    if (count == 8 && size >= 8)
    {
        // A fixed count: one load and a byte swap.
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::memcpy(&number, from, 8);
        return __builtin_bswap64(number);
#else
        for (size_t b = 0; b < 8; ++b)
            number = (number << 8) | from[b];
        return number;
#endif
    }
    const size_t present = std::min(count, size);
    if (present == 0)
        return 0;
    for (size_t b = 0; b < present; ++b)
        number = (number << 8) | from[b];
    return number << (8 * (count - present));
}

unsigned BitWidth(uint64_t value)
{
    unsigned bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}
} // namespace

void ResultRowOrder::PlanKeys()
{
    mPlan.clear();
    mExactTerms = 0;
    mKeyBits = 0;
    unsigned used = 0;
    for (size_t term = 0; term < mTerms; ++term)
    {
        bool integers = true;
        bool texts = true;
        int64_t low = 0;
        int64_t high = 0;
        bool any = false;
        size_t longest = 0;
        for (size_t row = 0; row < mRows; ++row)
        {
            const SSortValue& value = mValues[row * mTerms + term];
            switch (value.mType)
            {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER:
                texts = false;
                low = any ? std::min(low, value.mInteger) : value.mInteger;
                high = any ? std::max(high, value.mInteger) : value.mInteger;
                any = true;
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                integers = false;
                longest = std::max(longest, value.mBytes.size());
                break;
            default: integers = texts = false; break;
            }
        }
        SKeyField field;
        field.mDescending = mDescending[term] != 0;
        if (integers)
        {
            // NULL as 0, the integers from 1 up.
            const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
            if (span >= (uint64_t{1} << 62))
                break;
            field.mLow = low;
            field.mBits = BitWidth(span + 1);
            if (used + field.mBits > kKeyBits)
                break;
        }
        else if (texts)
        {
            // The storage class in two bits, then the first bytes; the length after them
            // when every value fits, so that the field decides alone.
            field.mText = true;
            const unsigned room = kKeyBits - used;
            if (room < 2 + 8)
                break;
            const size_t bytes = (room - 2) / 8;
            field.mExact = longest + 1 <= bytes;
            field.mBytes = field.mExact ? longest : bytes;
            field.mBits = 2 + 8 * static_cast<unsigned>(field.mBytes) + (field.mExact ? 8 : 0);
        }
        else
            break;
        used += field.mBits;
        mKeyBits = used;
        mPlan.push_back(field);
        if (!field.mExact)
            return;
        ++mExactTerms;
    }
}

void ResultRowOrder::PackKey(uint32_t row, SPackedRow& packed) const
{
    packed.mWords[0] = packed.mWords[1] = packed.mWords[2] = 0;
    packed.mRow = row;
    unsigned at = 0;
    for (size_t term = 0; term < mPlan.size(); ++term)
    {
        const SKeyField& field = mPlan[term];
        const SSortValue& value = mValues[row * mTerms + term];
        const auto put = [&](uint64_t bits, unsigned width) {
            PutBits(packed.mWords, at, field.mDescending ? ~bits & ((width == 64 ? 0 : uint64_t{1} << width) - 1) : bits,
                    width);
        };
        if (!field.mText)
        {
            put(value.mType == SQLITE_NULL
                    ? 0
                    : static_cast<uint64_t>(value.mInteger) - static_cast<uint64_t>(field.mLow) + 1,
                field.mBits);
            continue;
        }
        put(value.mType == SQLITE_NULL ? 0 : (value.mType == SQLITE_TEXT ? 1 : 2), 2);
        // A NULL's bytes are those of an earlier value: the storage is reused.
        const size_t size = value.mType == SQLITE_NULL ? 0 : value.mBytes.size();
        // Eight bytes at a time, as one big-endian number (zeros past the end).
        for (size_t k = 0; k < field.mBytes; k += 8)
        {
            const size_t count = std::min<size_t>(8, field.mBytes - k);
            put(k < size ? BigEndianBytes(value.mBytes.data() + k, size - k, count) : 0,
                static_cast<unsigned>(8 * count));
        }
        if (field.mExact)
            put(size, 8);
    }
}

void ResultRowOrder::RadixSortKeys()
{
    // Byte 0 is the last word's lowest: the least significant of the key. The key fills
    // its bits from the top, so the bytes below its last used one are zero in every row.
    constexpr size_t kBytes = 8 * 3;
    const size_t first = (kKeyBits - std::min<size_t>(kKeyBits, mKeyBits)) / 8;
    mCounts.assign(kBytes * 256, 0);
    // Only the bytes the key uses are counted.
    const size_t firstWord = first / 8;
    for (const SPackedRow& row : mSorted)
        for (size_t word = firstWord; word < 3; ++word)
        {
            const size_t from = word == firstWord ? first % 8 : 0;
            uint64_t value = row.mWords[2 - word] >> (8 * from);
            size_t* counts = &mCounts[(word * 8 + from) * 256];
            for (size_t byte = from; byte < 8; ++byte, value >>= 8, counts += 256)
                ++counts[value & 0xffu];
        }
    const auto byteOf = [](const SPackedRow& row, size_t at) {
        return static_cast<size_t>((row.mWords[2 - at / 8] >> (8 * (at % 8))) & 0xffu);
    };
    mScratch.resize(mSorted.size());
    SPackedRow* from = mSorted.data();
    SPackedRow* to = mScratch.data();
    const size_t rows = mSorted.size();
    for (size_t at = first; at < kBytes && rows > 1; ++at)
    {
        size_t* counts = &mCounts[at * 256];
        // A byte that every key shares orders nothing.
        if (counts[byteOf(from[0], at)] == rows)
            continue;
        size_t offset = 0;
        for (size_t value = 0; value < 256; ++value)
        {
            const size_t count = counts[value];
            counts[value] = offset;
            offset += count;
        }
        const unsigned shift = static_cast<unsigned>(8 * (at % 8));
        const size_t word = 2 - at / 8;
        for (size_t i = 0; i < rows; ++i)
            to[counts[(from[i].mWords[word] >> shift) & 0xffu]++] = from[i];
        std::swap(from, to);
    }
    if (from != mSorted.data())
        std::copy(from, from + rows, mSorted.data());
}

std::vector<uint32_t>& ResultRowOrder::Sort()
{
    // Each row's terms packed into one key of a few words that orders it as the values do,
    // as far as they fit (small integer ranges in their bits, texts by their first bytes);
    // ties of the key go to the values, and the row index last keeps equal rows in the
    // order they came (a stable sort, as SQLite's sorter gives).
    PlanKeys();
    mSorted.resize(mRows);
    for (size_t i = 0; i < mRows; ++i)
        PackKey(static_cast<uint32_t>(i), mSorted[i]);
    const size_t exact = mExactTerms;
    if (exact == mTerms)
        // The keys decide alone: a stable radix sort of their bytes, rows in index order.
        RadixSortKeys();
    else
        std::sort(mSorted.begin(), mSorted.end(), [&](const SPackedRow& a, const SPackedRow& b) {
            for (size_t word = 0; word < 3; ++word)
                if (a.mWords[word] != b.mWords[word])
                    return a.mWords[word] < b.mWords[word];
            for (size_t term = exact; term < mTerms; ++term)
            {
                const int order = CompareSortValues(mValues[a.mRow * mTerms + term], mValues[b.mRow * mTerms + term]);
                if (order != 0)
                    return mDescending[term] != 0 ? order > 0 : order < 0;
            }
            return a.mRow < b.mRow;
        });
    mOrder.resize(mRows);
    for (size_t i = 0; i < mRows; ++i)
        mOrder[i] = mSorted[i].mRow;
    return mOrder;
}
} // namespace JuceKelvoraLib

// The order put beside the statement against a plain stable sort by CompareSortValues, for
// rows whose keys tie in their first bytes, mix storage classes, repeat, and run in both
// directions.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultRowOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;

// A NULL may hold the bytes of a value read before it into the same storage.
SSortValue Null(std::string stale = {})
{
    SSortValue v;
    v.mBytes = std::move(stale);
    return v;
}
SSortValue Integer(int64_t value)
{
    SSortValue v;
    v.mType = SQLITE_INTEGER;
    v.mInteger = value;
    return v;
}
SSortValue Real(double value)
{
    SSortValue v;
    v.mType = SQLITE_FLOAT;
    v.mReal = value;
    return v;
}
SSortValue Bytes(int type, std::string bytes)
{
    SSortValue v;
    v.mType = type;
    v.mBytes = std::move(bytes);
    return v;
}
SSortValue Text(std::string text)
{
    return Bytes(SQLITE_TEXT, std::move(text));
}

std::vector<uint32_t> Reference(const std::vector<std::vector<SSortValue>>& rows, const std::vector<bool>& descending)
{
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        for (size_t term = 0; term < descending.size(); ++term)
            if (const int o = CompareSortValues(rows[a][term], rows[b][term]); o != 0)
                return descending[term] ? o > 0 : o < 0;
        return false;
    });
    return order;
}

std::vector<uint32_t> Sorted(ResultRowOrder& order, const std::vector<std::vector<SSortValue>>& rows,
                             const std::vector<bool>& descending)
{
    order.Reset(descending.size(), descending);
    for (const std::vector<SSortValue>& row : rows)
        std::copy(row.begin(), row.end(), order.AddRow());
    return order.Sort();
}

TEST(ResultRowOrderTest, OrdersAsAStableSortOfTheValuesDoes)
{
    const std::string sixteen = "preset name 0123";
    // First terms that tie in their first sixteen bytes, differ only past them or by a
    // trailing NUL, mix NULL, integers (negative ones too), reals and BLOBs; second terms
    // that break some ties and leave others to the rows' arrival.
    const std::vector<std::vector<SSortValue>> rows = {
        {Text(sixteen + "b"), Integer(2)},
        {Text(sixteen + "a"), Integer(2)},
        {Text(sixteen), Integer(1)},
        {Text("ab"), Integer(1)},
        {Text(std::string("ab\0", 3)), Integer(1)},
        {Text("ab"), Integer(0)},
        {Null(), Integer(5)},
        {Integer(-3), Text("z")},
        {Real(-2.5), Text("y")},
        {Integer(2), Null()},
        {Real(2.0), Null()},
        {Integer(2), Null()},
        {Bytes(SQLITE_BLOB, "ab"), Integer(1)},
        {Text("\xc3\xa9t\xc3\xa9"), Integer(1)},
        {Text(sixteen + "a"), Integer(2)},
        {Null(), Integer(4)},
        {Text(""), Real(0.5)},
        {Text(sixteen + "a"), Integer(1)},
        {Integer(-9223372036854775807LL - 1), Integer(0)},
        {Integer(9223372036854775807LL), Integer(0)},
    };
    ResultRowOrder order;
    for (const std::vector<bool>& descending : std::vector<std::vector<bool>>{
             {false, false}, {true, false}, {false, true}, {true, true}})
        EXPECT_EQ(Sorted(order, rows, descending), Reference(rows, descending))
            << "descending " << descending[0] << descending[1];
}

TEST(ResultRowOrderTest, TermsOfOneKindOrderAsTheValuesDo)
{
    // Terms of one storage class each (with NULLs): small and wide integer ranges, short
    // texts, texts too long for the packed key, names equal but for a trailing NUL.
    const std::vector<std::vector<std::vector<SSortValue>>> tables = {
        {{Integer(3), Text("zed"), Null("b")},
         {Null(), Text("zed"), Text("a")},
         {Integer(5), Text("zed"), Null("zz")},
         {Integer(3), Text("alpha"), Text("b")},
         {Integer(5), Text("zed"), Text("")},
         {Null(), Text("alpha"), Null()},
         {Integer(3), Text("zed"), Null("a")},
         {Integer(-1), Null("zed"), Text("a")}},
        {{Integer(-9223372036854775807LL - 1), Text(std::string(30, 'x') + "b")},
         {Integer(9223372036854775807LL), Text(std::string(30, 'x') + "a")},
         {Integer(0), Text(std::string(30, 'x'))},
         {Integer(0), Text(std::string(30, 'x') + "a")},
         {Integer(0), Text("ab")},
         {Integer(0), Text(std::string("ab\0", 3))}},
        {{Text("ab"), Integer(2)},
         {Text(std::string("ab\0", 3)), Integer(1)},
         {Bytes(SQLITE_BLOB, "ab"), Integer(1)},
         {Text("ab"), Integer(1)},
         {Null(), Integer(7)},
         {Text("ab"), Null()}},
    };
    ResultRowOrder order;
    for (size_t table = 0; table < tables.size(); ++table)
    {
        const size_t terms = tables[table][0].size();
        for (int directions = 0; directions < (1 << terms); ++directions)
        {
            std::vector<bool> descending;
            for (size_t term = 0; term < terms; ++term)
                descending.push_back(((directions >> term) & 1) != 0);
            EXPECT_EQ(Sorted(order, tables[table], descending), Reference(tables[table], descending))
                << "table " << table << " directions " << directions;
        }
    }
}

TEST(ResultRowOrderTest, ASingleTermKeepsEqualRowsInTheirOrderAndTheStorageServesAgain)
{
    std::vector<std::vector<SSortValue>> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back({Text("name " + std::to_string(i % 7))});
    ResultRowOrder order;
    EXPECT_EQ(Sorted(order, rows, {false}), Reference(rows, {false}));
    rows.resize(50);
    EXPECT_EQ(Sorted(order, rows, {true}), Reference(rows, {true}));
}
} // namespace

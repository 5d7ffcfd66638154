#include "basictools/math/mapping/PotardMapping.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include "MappingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace MT = MappingTools;
using MappingTest::MessageOf;
using MappingTest::UniqueTableName;

namespace
{
struct TablePoint
{
    float input;
    float expected;
};

TEST(TableMapping, InterpolatesBetweenEvenlySpacedValues)
{
    const std::string name = UniqueTableName("four");
    MT::RegisterMappingTable(name, {0, 0.5f, 2, 10});
    const MT::TablePotardMapping* table = MT::FindMappingTable(name);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsAbsolute());

    const TablePoint forward[] = {{0, 0}, {1.0f / 3, 0.5f}, {2.0f / 3, 2}, {1, 10}, {0.5f, 1.25f}};
    for (const TablePoint& p : forward)
        EXPECT_NEAR(table->Map(p.input), p.expected, 1e-6f) << "position " << p.input;

    const float infinity = std::numeric_limits<float>::infinity();
    const TablePoint backward[] = {{1.25f, 0.5f}, {0, 0}, {10, 1}, {-4, 0}, {12, infinity}};
    for (const TablePoint& p : backward)
    {
        const float position = table->InverseMap(p.input);
        if (std::isinf(p.expected))
            EXPECT_EQ(position, p.expected) << "value " << p.input;
        else
            EXPECT_NEAR(position, p.expected, 1e-6f) << "value " << p.input;
    }
}

TEST(TableMapping, RecordClampsValuesBeyondTheTable)
{
    const std::string name = UniqueTableName("record");
    MT::RegisterMappingTable(name, {0, 0.5f, 2, 10});
    MT::PotardMapping mapping;
    mapping.curve = MT::FindMappingTable(name);
    EXPECT_EQ(mapping.ToNormalized(12), 1.0f);
    EXPECT_EQ(mapping.ToNormalized(-4), 0.0f);
    EXPECT_NEAR(mapping.ToPlain(0.5f), 1.25f, 1e-6f);
    EXPECT_EQ(mapping.ToPlain(1.5f), 10.0f);
}

TEST(TableMapping, OneValueMapsEveryPositionToIt)
{
    const MT::TablePotardMapping table({4});
    for (float x : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(table.Map(x), 4.0f);
    EXPECT_EQ(table.InverseMap(4), 0.0f);
}

TEST(TableMapping, RefusesTablesThatDoNotRise)
{
    const std::pair<std::vector<float>, std::string> cases[] = {
        {{1, 1, 2}, "TablePotardMapping: table is not striclty increasing."},
        {{3, 2}, "TablePotardMapping: table is not striclty increasing."},
        {{1, NAN}, "TablePotardMapping: table is not striclty increasing."},
        {{}, "TablePotardMapping: empty table."},
    };
    for (const auto& [values, message] : cases)
    {
        SCOPED_TRACE(message);
        const std::string name = UniqueTableName("refused");
        try
        {
            MT::RegisterMappingTable(name, values);
            ADD_FAILURE() << "accepted";
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(MT::FindMappingTable(name), nullptr);
    }
}

TEST(TableMapping, KeepsTheFirstTableOfAName)
{
    const std::string name = UniqueTableName("twice");
    MT::RegisterMappingTable(name, {1, 2});
    const MT::TablePotardMapping* first = MT::FindMappingTable(name);
    EXPECT_EQ(MessageOf(
                  [&] {
                      MT::RegisterMappingTable(name, {5, 6, 7});
                  }),
              "TablePotardMapping '" + name + "' already exists.");
    EXPECT_EQ(MT::FindMappingTable(name), first);
    EXPECT_EQ(first->Last(), 2.0f);
}
} // namespace

/*
 * Checks how XML attributes become a PotardMapping and how mapping-table nodes become registered
 * tables. Read parses a text and hands its root to ReadMapping with the label that opens several
 * of the error messages, and ReadError keeps only the message of the exception. Registered tables
 * outlast the test that made them, so tests that register or look up their own tables take names
 * from UniqueTableName.
 */
#include "basictools/math/mapping/MappingReader.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include "MappingTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace MT = MappingTools;
using MappingTest::MessageOf;
using MappingTest::ParsedXml;
using MappingTest::UniqueTableName;

namespace
{
std::optional<MT::PotardMapping> Read(const std::string& xml)
{
    // The parsed document ends with this function while the record is used afterwards, so the
    // result must not point into the XML.
    ParsedXml parsed(xml);
    return MT::ReadMapping(parsed.Root(), "Cutoff");
}

std::string ReadError(const std::string& xml)
{
    return MessageOf([&] { Read(xml); });
}

// Precision and flip only refine a mapping. Without a curve, a table or a range the result is
// empty, not a default record.
TEST(ReadMapping, NodeWithoutMappingGivesNothing)
{
    EXPECT_FALSE(Read(R"x(<param name="Cutoff" mapping-precision="2" mapping-flipped="1"/>)x"));
}

TEST(ReadMapping, FillsTheRecordFromTheAttributes)
{
    const auto mapping = Read(R"x(<param mapping="Exp(3)" mapping-min="20" mapping-max="20000"
        mapping-precision="2" mapping-precision-finetune="3" mapping-flipped="1"/>)x");
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->min, 20.0f);
    EXPECT_EQ(mapping->max, 20000.0f);
    EXPECT_EQ(mapping->precision, 2);
    EXPECT_EQ(mapping->precisionFineTune, 3);
    EXPECT_TRUE(mapping->flipped);
    MT::PotardMapping named;
    // Looking up the same tag directly must give the same curve object, which shows that the
    // reader shares curves with GetPotardMapping.
    MT::GetPotardMapping(named, "Exp(3)", -1, 0, 1);
    EXPECT_EQ(mapping->curve, named.curve);
    // The flip does not show at the centre, as 1 - 0.5 is 0.5 again. The result is about 3664.86.
    EXPECT_NEAR(mapping->ToPlain(0.5f), 20 + 19980 * 0.18242552f, 0.05f);
}

TEST(ReadMapping, RangeAloneMeansLinear)
{
    const auto mapping = Read(R"x(<param mapping-min="-12.5" mapping-max="1e2"/>)x");
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->min, -12.5f);
    EXPECT_EQ(mapping->max, 100.0f);
    EXPECT_EQ(mapping->curve->Map(0.3f), 0.3f);
    EXPECT_FALSE(mapping->flipped);
    EXPECT_EQ(mapping->precision, -1);
    EXPECT_EQ(mapping->precisionFineTune, -1);
}

TEST(ReadMapping, AbsoluteCurveNeedsNoRange)
{
    const auto mapping = Read(R"x(<param mapping="StToFreq(440,13)"/>)x");
    ASSERT_TRUE(mapping);
    // Both bounds stay 0 when the attributes are absent. That would be an empty range for a
    // relative curve, but this one gives its frequency directly: 440 * 2^(12/12) = 880.
    EXPECT_EQ(mapping->min, 0.0f);
    EXPECT_EQ(mapping->max, 0.0f);
    EXPECT_NEAR(mapping->ToPlain(1), 880, 1e-3f);
}

struct PrecisionCase
{
    const char* attributes;
    int32_t precision;
    // Takes the value of the precision when its own attribute is absent or -1. Without a precision
    // it stays -1, even if a fine-tune value is given.
    int32_t fineTune;
};

TEST(ReadMapping, FineTunePrecisionFollowsThePrecision)
{
    const PrecisionCase cases[] = {
        {"", -1, -1},
        {R"x(mapping-precision="2")x", 2, 2},
        {R"x(mapping-precision="2" mapping-precision-finetune="-1")x", 2, 2},
        {R"x(mapping-precision="2" mapping-precision-finetune="4")x", 2, 4},
        {R"x(mapping-precision-finetune="4")x", -1, -1},
    };
    for (const PrecisionCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        const auto mapping =
            Read(std::string(R"x(<param mapping-min="0" mapping-max="1" )x") + c.attributes + "/>");
        ASSERT_TRUE(mapping);
        EXPECT_EQ(mapping->precision, c.precision);
        EXPECT_EQ(mapping->precisionFineTune, c.fineTune);
    }
}

TEST(ReadMapping, ReadsANamedTable)
{
    const std::string name = UniqueTableName("reader");
    MT::RegisterMappingTable(name, {0.5f, 1, 4});
    const auto mapping = Read(R"x(<param mapping-table=")x" + name +
                              R"x(" mapping-precision="1" mapping-flipped="0"/>)x");
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->curve, MT::FindMappingTable(name));
    // A table brings its own range, from its first to its last entry.
    EXPECT_EQ(mapping->min, 0.5f);
    EXPECT_EQ(mapping->max, 4.0f);
    EXPECT_EQ(mapping->precision, 1);
    // The middle entry comes out as it stands. Scaling it over 0.5..4 as for a relative curve
    // would give 0.5 + 1 * 3.5 = 4.
    EXPECT_EQ(mapping->ToPlain(0.5f), 1.0f);
}

struct ErrorCase
{
    std::string xml;
    std::string message;
};

TEST(ReadMapping, ReportsBadAttributes)
{
    // One bound without the other is an error that names the missing one. The table name t is not
    // registered in these tests, yet the clash of attributes is reported, so that check comes
    // before the lookup. Curve names are case-sensitive: linear exists, Linear does not.
    const ErrorCase cases[] = {
        {R"x(<param mapping="linear" mapping-min="0"/>)x",
         "Cutoff: Attribute (mapping-max) required not defined"},
        {R"x(<param mapping-max="3"/>)x", "Cutoff: Attribute (mapping-min) required not defined"},
        {R"x(<param mapping-table="t" mapping="linear"/>)x",
         "mapping-table is not compatible with mapping, mapping-min, and mapping-max."},
        {R"x(<param mapping-table="t" mapping-max="1"/>)x",
         "mapping-table is not compatible with mapping, mapping-min, and mapping-max."},
        {R"x(<param mapping-table="reader-nowhere"/>)x",
         "mapping-table 'reader-nowhere' not found."},
        {R"x(<param mapping="Linear" mapping-min="0" mapping-max="1"/>)x",
         "Potard Mapping not found Linear"},
        {R"x(<param mapping-min="low" mapping-max="1"/>)x",
         "Cutoff: Attribute (mapping-min) is not a number: low"},
        {R"x(<param mapping-min="0" mapping-max="1" mapping-precision="two"/>)x",
         "Cutoff: Attribute (mapping-precision) is not an integer: two"},
        {R"x(<param mapping-min="0" mapping-max="1" mapping-flipped="yes"/>)x",
         "Invalid argument for attribute mapping-flipped in node mapping-flipped: required 0 or 1 "
         "instead of : yes"},
    };
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(ReadError(c.xml), c.message);
    }
}

TEST(ReadMappingTables, RegistersEveryTableOfTheDescription)
{
    const std::string first = UniqueTableName("reader-first");
    const std::string second = UniqueTableName("reader-second");
    // The values mix commas, spaces, a tab and a line break as separators, and one number has an f
    // suffix. The vst node between the tables must be passed over without ending the search.
    ParsedXml parsed("<rootnode><mapping-table name=\"" + first +
                     "\" values=\"0, 0.5f,\t2 10f\n 20\"/><vst name=\"x\"/><mapping-table name=\"" +
                     second + "\" values=\"-1\"/></rootnode>");
    MT::ReadMappingTables(parsed.Root());

    const MT::TablePotardMapping* table = MT::FindMappingTable(first);
    // Asserted, not expected, because the lines below dereference the pointer.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Count(), 5u);
    // Five entries make four segments: 0.25 * 4 = 1 selects entry 1, and 0.75 * 4 = 3 selects
    // entry 3.
    EXPECT_EQ(table->Map(0.25f), 0.5f);
    EXPECT_EQ(table->Map(0.75f), 10.0f);
    EXPECT_EQ(table->Last(), 20.0f);
    ASSERT_NE(MT::FindMappingTable(second), nullptr);
    // A single entry is a valid table.
    EXPECT_EQ(MT::FindMappingTable(second)->First(), -1.0f);
}

TEST(ReadMappingTables, ReportsBadTables)
{
    const std::string name = UniqueTableName("reader-bad");
    // The message quotes the list from the first unreadable value to its end, not just that value.
    const ErrorCase cases[] = {
        {"<rootnode><mapping-table name=\"" + name + "\" values=\"1, 2, x3, 4\"/></rootnode>",
         "mapping-table '" + name + "': Can't convert value to float: x3, 4"},
        {"<rootnode><mapping-table name=\"" + name + "\"/></rootnode>",
         "mapping-table '" + name + "': Attribute (values) required not defined"},
        {R"x(<rootnode><mapping-table values="1 2"/></rootnode>)x",
         "mapping-table: Attribute (name) required not defined"},
    };
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.xml);
        ParsedXml parsed(c.xml);
        EXPECT_EQ(MessageOf([&] { MT::ReadMappingTables(parsed.Root()); }), c.message);
        // A refused table must not be registered, not even with the values read before the error.
        // This also lets the cases share one name.
        EXPECT_EQ(MT::FindMappingTable(name), nullptr);
    }

    // The values can all be read here; the table is refused because its entries fall.
    ParsedXml falling("<rootnode><mapping-table name=\"" + name + "\" values=\"3 2\"/></rootnode>");
    EXPECT_THROW(MT::ReadMappingTables(falling.Root()), std::invalid_argument);
}
} // namespace

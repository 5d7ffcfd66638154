// Value mappings of parameters and the document's breakpoint tables.

#include "ParamReadTestSupport.h"

#include "basictools/math/mapping/PotardMapping.h"

namespace
{
using Kelvora::MappingTools::PotardMapping;
using ParamReadTest::ParamReadTest;
using ::ParamReadTest::ParamRefusalTest;

// Attributes of one parameter and the mapping fields they must produce. A precision or fine tune
// of -1 is what remains when the attribute is absent or has no effect.
struct SMappingCase
{
    std::string mAttributes;
    float mMin;
    float mMax;
    int32_t mPrecision;
    int32_t mFineTune;
    bool mFlipped;
};

TEST_F(ParamReadTest, MappingAttributesGiveRangePrecisionsAndFlip)
{
    // Without a range, precision and flip have no effect. A range may run downwards, 5 to -5, and
    // keeps its flip. Harmonic(8) ignores the given 3 and 9 and leaves both ends at 0. A fine tune
    // of -1 falls back to the precision, 2 here, and a fine tune without a precision is dropped.
    const SMappingCase cases[] = {
        {"mapping-precision=\"3\" mapping-flipped=\"1\"", 0.0f, 1.0f, -1, -1, false},
        {"mapping-min=\"-1\" mapping-max=\"1\"", -1.0f, 1.0f, -1, -1, false},
        {"mapping-min=\"5\" mapping-max=\"-5\" mapping-flipped=\"1\"", 5.0f, -5.0f, -1, -1, true},
        {"mapping=\"Harmonic(8)\" mapping-min=\"3\" mapping-max=\"9\"", 0.0f, 0.0f, -1, -1, false},
        {"mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"2\" mapping-precision-finetune=\"-1\"",
         0.0f, 1.0f, 2, 2, false},
        {"mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"2\" mapping-precision-finetune=\"3\"", 0.0f,
         1.0f, 2, 3, false},
        {"mapping-min=\"0\" mapping-max=\"1\" mapping-precision-finetune=\"3\"", 0.0f, 1.0f, -1, -1, false},
    };
    std::string vst;
    // All cases go into one description as M0, M1 and so on, so the index in the table is also the
    // way back to the parameter.
    for (size_t i = 0; i < std::size(cases); ++i)
        vst += "<param name=\"M" + std::to_string(i) + "\" " + cases[i].mAttributes + "/>";
    ASSERT_TRUE(Loaded(vst));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Names the attributes in a failure message, since the checks below are the same lines for
        // each case.
        SCOPED_TRACE(cases[i].mAttributes);
        const PotardMapping &mapping = Param("M" + std::to_string(i)).mMapping;
        EXPECT_EQ(cases[i].mMin, mapping.min);
        EXPECT_EQ(cases[i].mMax, mapping.max);
        EXPECT_EQ(cases[i].mPrecision, mapping.precision);
        EXPECT_EQ(cases[i].mFineTune, mapping.precisionFineTune);
        EXPECT_EQ(cases[i].mFlipped, mapping.flipped);
    }
    // A quarter of the way from -1 to 1: -1 + 0.25 × 2 = -0.5.
    EXPECT_FLOAT_EQ(-0.5f, Param("M1").mMapping.ToPlain(0.25f));
    // The curve of M3 is absolute, which goes with its range having stayed at 0 and 0.
    EXPECT_TRUE(Param("M3").mMapping.curve->IsAbsolute());
}

TEST_F(ParamReadTest, CurveTextsAreSharedByWholeText)
{
    ASSERT_TRUE(Loaded("<param name=\"A\" mapping=\"Exp(3)\" mapping-min=\"0\" mapping-max=\"10\"/>"
                       "<param name=\"B\" mapping=\"Exp(3.0)\" mapping-min=\"0\" mapping-max=\"10\"/>"
                       "<param name=\"C\" mapping=\"Exp(3)\" mapping-min=\"1\" mapping-max=\"2\"/>"
                       "<param name=\"D\" mapping=\"PotA(2)\" mapping-min=\"0\" mapping-max=\"1\"/>"
                       "<param name=\"E\" mapping=\"PotA\" mapping-min=\"0\" mapping-max=\"1\"/>"));
    // The range belongs to the mapping and not to the curve, so A over 0 to 10 and C over 1 to 2
    // can share one curve object.
    EXPECT_EQ(Param("A").mMapping.curve, Param("C").mMapping.curve);
    // The key is the text as written: "Exp(3)" and "Exp(3.0)" give two curve objects, although the
    // next check shows that they compute the same values.
    EXPECT_NE(Param("A").mMapping.curve, Param("B").mMapping.curve);
    EXPECT_EQ(Param("A").mMapping.ToPlain(0.3f), Param("B").mMapping.ToPlain(0.3f));
    // PotA without an argument behaves as PotA(2).
    EXPECT_EQ(Param("D").mMapping.ToPlain(0.3f), Param("E").mMapping.ToPlain(0.3f));
}

TEST_F(ParamReadTest, BreakpointTableIsTheCurveOfItsParameters)
{
    ASSERT_TRUE(Loaded("<param name=\"Decades\" mapping-table=\"Decades\" mapping-precision=\"1\" "
                       "defaultvalmapped=\"10\"/>"
                       "<param name=\"Single\" mapping-table=\"Single\"/>"
                       "<param name=\"Suffixed\" mapping-table=\"Suffixed\"/>",
                       "",
                       "<mapping-table name=\"Decades\" values=\"0, 1, 10, 100\"/>"
                       "<mapping-table name=\"Single\" values=\"5\"/>"
                       "<mapping-table name=\"Suffixed\" values=\"1.0f,2.0f\"/>"));
    const PotardMapping &decades = Param("Decades").mMapping;
    // The range comes from the first and last breakpoints, as the parameter itself gives no
    // minimum or maximum.
    EXPECT_EQ(0.0f, decades.min);
    EXPECT_EQ(100.0f, decades.max);
    EXPECT_EQ(1, decades.precision);
    // Four breakpoints divide the position evenly, so 0, 1, 10 and 100 sit at 0, 1/3, 2/3 and 1.
    EXPECT_FLOAT_EQ(0.0f, decades.ToPlain(0.0f));
    EXPECT_FLOAT_EQ(1.0f, decades.ToPlain(1.0f / 3.0f));
    EXPECT_FLOAT_EQ(10.0f, decades.ToPlain(2.0f / 3.0f));
    EXPECT_FLOAT_EQ(100.0f, decades.ToPlain(1.0f));
    // Between breakpoints the value is interpolated linearly: 0.5 is midway between 1/3 and 2/3,
    // hence 1 + 0.5 × (10 - 1) = 5.5.
    EXPECT_FLOAT_EQ(5.5f, decades.ToPlain(0.5f));
    // A mapped default on a table curve is the value's position among the breakpoints.
    EXPECT_FLOAT_EQ(2.0f / 3.0f, Param("Decades").mDefaultValue.GetFloat());

    // A table with one breakpoint has no interval to interpolate in, so it gives its one value at
    // any of the tested positions.
    const PotardMapping &single = Param("Single").mMapping;
    EXPECT_EQ(5.0f, single.min);
    EXPECT_EQ(5.0f, single.max);
    EXPECT_EQ(5.0f, single.ToPlain(0.0f));
    EXPECT_EQ(5.0f, single.ToPlain(0.7f));
    EXPECT_EQ(5.0f, single.ToPlain(1.0f));

    // Table values may carry a float suffix: "1.0f" is read as 1.
    EXPECT_EQ(1.0f, Param("Suffixed").mMapping.min);
    EXPECT_EQ(2.0f, Param("Suffixed").mMapping.max);
}

TEST_F(ParamReadTest, TableNameIsTakenOncePerProcess)
{
    // The file must exist before the description that includes it is read. It brings in the first
    // "Shared", and the table in the document itself is the second, so the clash is found across
    // two files.
    Write("tables.xml", "<params><mapping-table name=\"Shared\" values=\"0, 1\"/></params>");
    EXPECT_EQ("TablePotardMapping 'Shared' already exists.",
              Refusal("<xmlfile_parameters filename=\"tables.xml\"/>", "",
                      "<mapping-table name=\"Shared\" values=\"0, 2\"/>"));
}

// Equal neighbours count as not increasing, as "1, 1" shows. TableWithCurve declares no table T,
// yet the combination is what gets reported, so that check comes before the table is looked up. A
// minimum needs a maximum whether or not a curve is named.
const ::ParamReadTest::SRefusal kMappingRefusals[] = {
    {"TableWithoutValues", "", "", "<mapping-table name=\"NoValues\"/>",
     "mapping-table 'NoValues': Attribute (values) required not defined"},
    {"TableWithoutName", "", "", "<mapping-table values=\"1\"/>",
     "mapping-table: Attribute (name) required not defined"},
    {"TableNotIncreasing", "", "", "<mapping-table name=\"Flat\" values=\"1, 1\"/>",
     "TablePotardMapping: table is not striclty increasing."},
    {"TableEmpty", "", "", "<mapping-table name=\"Empty\" values=\"\"/>", "TablePotardMapping: empty table."},
    {"TableValueNotNumber", "", "", "<mapping-table name=\"Letters\" values=\"1, x\"/>",
     "mapping-table 'Letters': Can't convert value to float: x"},
    {"TableWithCurve", "<param name=\"A\" mapping-table=\"T\" mapping=\"linear\"/>", "", "",
     "mapping-table is not compatible with mapping, mapping-min, and mapping-max."},
    {"UnknownTable", "<param name=\"A\" mapping-table=\"Nope\"/>", "", "", "mapping-table 'Nope' not found."},
    {"UnknownCurve", "<param name=\"A\" mapping=\"Wobble(2)\"/>", "", "",
     "Potard Mapping not found Wobble(2)"},
    {"CurveWithoutMax", "<param name=\"A\" mapping=\"Exp(3)\" mapping-min=\"0\"/>", "", "",
     "A: Attribute (mapping-max) required not defined"},
    {"MinAlone", "<param name=\"A\" mapping-min=\"0\"/>", "", "",
     "A: Attribute (mapping-max) required not defined"},
};
INSTANTIATE_TEST_SUITE_P(Mappings, ParamRefusalTest, ::testing::ValuesIn(kMappingRefusals),
                         ::ParamReadTest::RefusalCaseName);

TEST_F(ParamReadTest, FlipMustBeZeroOrOne)
{
    const std::string message =
        Refusal("<param name=\"A\" mapping-min=\"0\" mapping-max=\"1\" mapping-flipped=\"true\"/>");
    // Only the start of the message is compared, because the text after it describes the node. A
    // position of 0 means that the message begins with this wording.
    EXPECT_EQ(0u, message.find("Invalid argument for attribute mapping-flipped in node ")) << message;
}
} // namespace

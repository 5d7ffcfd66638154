/*
 * Checks a plugin parameter from the host's side: conversion between positions in 0..1 and plain
 * values, text in both directions, the info struct, and the stored value. Two factories build the
 * two kinds under test, a list of named items and a continuous range with a linear mapping. Most
 * cases are table driven and go through small helpers that turn the host's UTF-16 arrays into
 * strings. The fixture gives access to the logged messages, which the data value case reads back.
 */
#include "ParamTestSupport.h"

#include "enginelib/src/Params/VstParam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace WrapperLib;

namespace
{
const std::vector<std::string> kWaves = {"Saw", "Square", "Triangle", "Sine"};

MappingTools::PotardMapping Linear(float min, float max)
{
    return MappingTools::PotardMapping(1, -1, min, max, 1.0f, 0.5f);
}

// The id 5 and the automation flag given here come back in the info as id 5 and flags 1.
std::unique_ptr<VstParam> MakeList(const std::vector<std::string>& items, float defaultValue = 0.0f)
{
    return std::make_unique<VstParam>(5, true, "Wave", "", 1, defaultValue, items, 0,
                                      MappingTools::PotardMapping());
}

// The 3 before the mapping is what the info reports as its unit id.
std::unique_ptr<VstParam> MakeRange(float min, float max, const std::string& unit = "",
                                    float defaultValue = 0.5f)
{
    return std::make_unique<VstParam>(7, false, "Cutoff", unit, 1, defaultValue,
                                      std::vector<std::string>(), 3, Linear(min, max));
}

std::u16string HostText(const Steinberg::Vst::TChar* text)
{
    // Reads up to the first zero, so the text has to be terminated.
    return std::u16string(text);
}

std::u16string ToString(const VstParam& param, double normalized)
{
    Steinberg::Vst::String128 text;
    param.toString(normalized, text);
    return HostText(text);
}

class VstParamTest : public ParamTest::ParamLogTest
{
};

TEST_F(VstParamTest, ListOfFourConvertsBetweenIndicesAndPositions)
{
    // Each of the four items owns a quarter of 0..1: 0.24 * 4 = 0.96 gives index 0 and 0.25 * 4
    // gives 1. Position 1.0 would give 4 and is held at the last index, 3.
    const auto param = MakeList(kWaves);
    const std::vector<std::pair<double, double>> toPlain = {
        {0.0, 0}, {0.24, 0}, {0.25, 1}, {0.5, 2}, {0.99, 3}, {1.0, 3}, {-0.5, 0}, {7.0, 3}};
    for (const auto& [normalized, plain] : toPlain)
        EXPECT_EQ(param->toPlain(normalized), plain) << normalized;

    // The way back divides by the last index, 3, and drops a fraction first, so 2.9 counts as 2
    // and gives 2/3.
    const std::vector<std::pair<double, double>> toNormalized = {
        {0, 0.0}, {1, 1.0 / 3}, {2, 2.0 / 3}, {2.9, 2.0 / 3}, {3, 1.0},
        // Hosts must never see a position outside 0..1.
        {7, 1.0}, {-1, 0.0}};
    for (const auto& [plain, normalized] : toNormalized)
        EXPECT_NEAR(param->toNormalized(plain), normalized, 1e-6) << plain;

    // The two directions use different factors, 4 and 3, yet must agree: index 1 goes to 0.333,
    // and 0.333 * 4 = 1.33 returns to 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(param->toPlain(param->toNormalized(i)), i);
}

TEST_F(VstParamTest, ListOfOneItemIsAlwaysZero)
{
    // With one item the last index is 0, so dividing an index by it has no meaning; every input
    // has to end at position 0.
    const auto param = MakeList({"Only"});
    EXPECT_EQ(param->toNormalized(5), 0.0);
    EXPECT_EQ(param->toPlain(0.7), 0.0);
    EXPECT_EQ(ToString(*param, 0.7), u"Only");
}

TEST_F(VstParamTest, TextsOfItemsAndNumbers)
{
    const auto list = MakeList(kWaves);
    EXPECT_EQ(ToString(*list, 0.5), u"Triangle");
    EXPECT_EQ(ToString(*list, 1.0), u"Sine");
    // A list without items shows nothing rather than reading past the list.
    EXPECT_EQ(ToString(*MakeList({}), 0.5), u"");

    // Numbers show three significant digits and no unit. Position 0.72 is -1000 + 0.72 * 2000 =
    // 440, and 0.50617 is 12.34, shown as 12.3.
    const auto range = MakeRange(-1000.0f, 1000.0f, "Hz");
    const std::vector<std::pair<double, std::u16string>> cases = {
        {0.72, u"440"}, {0.50617, u"12.3"}, {0.50025, u"0.500"}, {0.500625, u"1.25"},
        {0.25, u"-500"}, {0.49, u"-20.0"}};
    for (const auto& [normalized, text] : cases)
        EXPECT_EQ(ToString(*range, normalized), text) << normalized;

    range->toString(0.5, nullptr); // nothing to write to: nothing happens
}

TEST_F(VstParamTest, NumbersParseWithCommaOrPointAndJunkIsRefused)
{
    // The range 0..10 makes the position a tenth of the number typed. Text before the number is
    // skipped, and 20 is held at the top of the range.
    const auto param = MakeRange(0.0f, 10.0f);
    struct SCase
    {
        const char16_t* mText;
        bool mParsed;
        double mNormalized;
    };
    const std::vector<SCase> cases = {
        {u"1,5", true, 0.15}, {u"2.5", true, 0.25}, {u"gain 4", true, 0.4},
        {u"20", true, 1.0}, {u"abc", false, 0.0}, {u"", false, 0.0}, {u"nan", false, 0.0}};
    for (const SCase& c : cases)
    {
        // No successful parse yields -1, so an output that was wrongly written on failure is
        // noticed.
        double out = -1.0;
        EXPECT_EQ(param->fromString(c.mText, out), c.mParsed)
            << std::string(c.mText, c.mText + std::char_traits<char16_t>::length(c.mText));
        EXPECT_NEAR(out, c.mParsed ? c.mNormalized : -1.0, 1e-6) << "unparsed leaves out alone";
    }
    double out = -1.0;
    EXPECT_FALSE(param->fromString(nullptr, out));
}

TEST_F(VstParamTest, ListTextsParseAsItemNamesOrIndices)
{
    const auto param = MakeList(kWaves);
    struct SCase
    {
        const char16_t* mText;
        bool mParsed;
        double mNormalized;
    };
    // Names match with their exact case. An index is accepted only from 0 to 3, so 5 is refused,
    // whereas a number beyond a continuous range is clamped.
    const std::vector<SCase> cases = {
        {u"Square", true, 1.0 / 3}, {u"Sine", true, 1.0}, {u"2", true, 2.0 / 3},
        {u"3", true, 1.0},
        // Neither an item nor a number: no item 0 in disguise.
        {u"Noise", false, 0.0}, {u"square", false, 0.0}, {u"5", false, 0.0},
        {u"-1", false, 0.0}, {u"", false, 0.0}};
    for (const SCase& c : cases)
    {
        double out = -1.0;
        EXPECT_EQ(param->fromString(c.mText, out), c.mParsed)
            << std::string(c.mText, c.mText + std::char_traits<char16_t>::length(c.mText));
        EXPECT_NEAR(out, c.mParsed ? c.mNormalized : -1.0, 1e-6);
    }
}

TEST_F(VstParamTest, InfoCarriesTitleUnitsStepsAndDefault)
{
    struct SCase
    {
        const char* mUnit;
        const char16_t* mUnits;
    };
    // Of the paired units s-ms and ms-s, with or without a suffix, the host sees only the part
    // before the first hyphen. Other texts with a hyphen, such as s-m or ms-, are passed on whole.
    const std::vector<SCase> cases = {{"s-ms_prec-2-1", u"s"}, {"ms-s", u"ms"}, {"s-ms", u"s"},
                                      {"Hz", u"Hz"}, {"", u""}, {"ms", u"ms"},
                                      {"s-m", u"s-m"}, {"ms-", u"ms-"}, {"s", u"s"}};
    // The parameter is a temporary that dies at the end of this statement, so its units are copied
    // into a string before that.
    for (const SCase& c : cases)
        EXPECT_EQ(HostText(MakeRange(0, 1, c.mUnit)->getInfo().units), c.mUnits) << c.mUnit;

    const auto list = MakeList(kWaves, 1.0f / 3);
    const Steinberg::Vst::ParameterInfo& info = list->getInfo();
    EXPECT_EQ(info.id, 5u);
    EXPECT_EQ(HostText(info.title), u"Wave");
    EXPECT_EQ(HostText(info.shortTitle), u"Wave");
    // The step count is the number of items less one, since it counts the moves between them; the
    // continuous range below reports 0.
    EXPECT_EQ(info.stepCount, 3);
    EXPECT_EQ(info.flags, 1);
    EXPECT_EQ(MakeRange(0, 1)->getInfo().unitId, 3);
    EXPECT_EQ(MakeRange(0, 1)->getInfo().stepCount, 0);
    EXPECT_FLOAT_EQ(list->GetValue().GetFloat(), 1.0f / 3);

    // A default outside 0..1 stays in the info; the current value is clamped.
    const auto wild = MakeRange(0, 1, "", 1.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(wild->getInfo().defaultNormalizedValue), 1.5f);
    EXPECT_EQ(wild->getNormalized(), 1.0);
    EXPECT_EQ(wild->GetDefaultValue(), 1.5f);
    // The audio side reads the clamped value too, from above and from below.
    float published = -1.0f;
    ASSERT_TRUE(wild->ReadPublishedFloat(published));
    EXPECT_EQ(published, 1.0f);
    const auto below = MakeRange(0, 1, "", -0.5f);
    EXPECT_EQ(below->getNormalized(), 0.0);
    // The variable still holds 1 from the read above, so the 0 expected next must come from this
    // parameter.
    ASSERT_TRUE(below->ReadPublishedFloat(published));
    EXPECT_EQ(published, 0.0f);
    EXPECT_EQ(below->GetValue().GetFloat(), 0.0f);
}

TEST_F(VstParamTest, NamesAreConvertedAndCutForTheHost)
{
    const auto param = MakeRange(0, 1);
    // An empty name is replaced both in the stored name and in the host's title.
    param->SetName("");
    EXPECT_EQ(param->GetName(), "Undefined");
    EXPECT_EQ(HostText(param->getInfo().title), u"Undefined");

    param->SetName("Filtre résonance");
    EXPECT_EQ(HostText(param->getInfo().shortTitle), u"Filtre résonance");

    // Only the host's copy is cut, to 127 units and a zero; the stored name keeps all 200 letters.
    param->SetName(std::string(200, 'x'));
    EXPECT_EQ(HostText(param->getInfo().title), std::u16string(127, u'x'));
    EXPECT_EQ(param->GetName(), std::string(200, 'x'));

    // A character beyond the 16-bit range is never cut in half.
    param->SetName(std::string(126, 'x') + "\xF0\x9F\x8E\xB9");
    EXPECT_EQ(HostText(param->getInfo().title), std::u16string(126, u'x'));
}

TEST_F(VstParamTest, TheHostsCopyOfTheInfoHoldsEveryFieldAndTheWholeTexts)
{
    const auto param = MakeRange(0, 1, "ms-s", 0.25f);
    // The order matters because one parameter is renamed throughout: a short or empty name after
    // the 200 letters would show any remains of the longer text.
    const std::vector<std::string> names = {"Cutoff", std::string(200, 'x'), "", "Q", "Filtre résonance"};
    for (const std::string& name : names)
    {
        param->SetName(name);
        // A host's struct need not be cleared before it asks.
        Steinberg::Vst::ParameterInfo out;
        // With every byte set, a field that is not copied or a text without its terminating zero
        // differs from the info.
        std::memset(&out, 0xFF, sizeof out);
        param->CopyInfoTo(out);
        const Steinberg::Vst::ParameterInfo& info = param->getInfo();
        EXPECT_EQ(HostText(out.title), HostText(info.title)) << name;
        EXPECT_EQ(HostText(out.shortTitle), HostText(info.shortTitle)) << name;
        EXPECT_EQ(HostText(out.units), u"ms") << name;
        EXPECT_EQ(out.id, info.id);
        EXPECT_EQ(out.stepCount, info.stepCount);
        EXPECT_EQ(out.defaultNormalizedValue, info.defaultNormalizedValue);
        EXPECT_EQ(out.unitId, info.unitId);
        EXPECT_EQ(out.flags, info.flags);
    }
    Steinberg::Vst::ParameterInfo out;
    std::memset(&out, 0xFF, sizeof out);
    // A list has an empty unit, so its terminator alone must overwrite the junk.
    MakeList(kWaves)->CopyInfoTo(out);
    EXPECT_EQ(HostText(out.title), u"Wave");
    EXPECT_EQ(HostText(out.units), u"");
    EXPECT_EQ(out.stepCount, 3);
}

TEST_F(VstParamTest, StoredValueIsTheNormalisedValue)
{
    const auto param = MakeRange(0, 1);
    param->SetValue(0.8f, 2);
    // The float widens to double without rounding, so the expected value is 0.8f as a double and
    // not 0.8.
    EXPECT_EQ(param->getNormalized(), static_cast<double>(0.8f));
    EXPECT_EQ(param->GetValue(), 0.8f);

    // The direct sources still keep the host's value within 0..1.
    param->SetValue(1.7f, 0);
    EXPECT_EQ(param->getNormalized(), 1.0);
    param->SetValue(-0.2f, 1);
    EXPECT_EQ(param->getNormalized(), 0.0);

    // Data reads as 0, with its error line.
    param->SetValue(ParamValue("ab", 2), 2);
    EXPECT_EQ(param->getNormalized(), 0.0);
    const std::vector<std::string> errors = Messages("internal");
    // Exactly one line is expected, so the value may be read as a float only once per call.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "GetFloat called on a ParamValue containing data.");

    // A new mapping takes effect at once: 0.25 of 0..100 is 25, where the first mapping would give
    // 0.25.
    param->SetMapping(Linear(0.0f, 100.0f));
    EXPECT_FLOAT_EQ(static_cast<float>(param->toPlain(0.25)), 25.0f);
}
} // namespace

/*
 * Checks that a VstParam given already widened texts from the pool shows the host the same title,
 * short title and unit as one that converts the descriptor's texts itself. InfoOf builds the
 * parameter either way, and the results are compared with each other and with fixed expected
 * texts. A second test covers names and units that belong to one instance and must replace the
 * pooled ones.
 */
#include "enginelib/src/Params/HostTextPool.h"

#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/VstParam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace WrapperLib;

namespace
{
std::u16string Text(const SWidenedText& text)
{
    // Built from the stored length, not up to a terminator, so a wrong mLength makes the
    // comparison fail.
    return std::u16string(text.mUnits, text.mLength);
}

// A parameter made from the descriptor's texts, widened as it is made or copied from the pool.
Steinberg::Vst::ParameterInfo InfoOf(const ParamDescriptor& descriptor, const SWidenedHostTexts* widened)
{
    // The two true flags mark name and unit as the descriptor's own, which lets the pooled texts
    // stand in for them. With widened null, the parameter converts the texts itself.
    const SParamTexts texts{descriptor.mDisplayName, true, descriptor.mUnit, true, descriptor.GetItemTexts()};
    VstParam parameter(9, false, texts, 1, 0.5f, 0, MappingTools::PotardMapping(), widened);
    return parameter.getInfo();
}

TEST(HostTextPoolTest, PooledTextsAreWhatTheHostWouldBeShownWithoutThePool)
{
    struct SCase
    {
        std::string mName;
        std::string mUnit;
        std::u16string mTitle;
        std::u16string mUnits;
    };
    // A unit is shown up to its first dash, so "s-ms_prec-2-1" becomes "s". The host's text fields
    // hold 128 units including the terminator, so 200 letters are cut to 127. After 126 letters a
    // character that needs two units would end at 128, one too many, and is dropped whole, leaving
    // 126. Malformed UTF-8 turns into U+FFFD, and the valid text around it is kept.
    const std::vector<SCase> cases = {
        {"Cutoff", "Hz", u"Cutoff", u"Hz"},
        {"Attack", "s-ms_prec-2-1", u"Attack", u"s"},
        {"Release", "ms-s", u"Release", u"ms"},
        {"Filtre résonance", "dB", u"Filtre résonance", u"dB"},
        {std::string(200, 'x'), "", std::u16string(127, u'x'), u""},
        // A character beyond the 16-bit range is never cut in half.
        {std::string(126, 'y') + "\xF0\x9F\x8E\xB9", "%", std::u16string(126, u'y'), u"%"},
        {"Bad\xC3(", "\xFF", u"Bad\uFFFD(", u"\uFFFD"},
        {"", "", u"", u""},
    };
    std::vector<ParamDescriptor> descriptors(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        descriptors[i].mDisplayName = cases[i].mName;
        descriptors[i].mUnit = cases[i].mUnit;
    }
    const HostTextPool pool(descriptors);
    ASSERT_EQ(pool.GetCount(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const SWidenedHostTexts texts = pool.At(i);
        EXPECT_EQ(Text(texts.mTitle), cases[i].mTitle) << i;
        EXPECT_EQ(Text(texts.mUnits), cases[i].mUnits) << i;

        const Steinberg::Vst::ParameterInfo pooled = InfoOf(descriptors[i], &texts);
        const Steinberg::Vst::ParameterInfo converted = InfoOf(descriptors[i], nullptr);
        EXPECT_EQ(std::u16string(pooled.title), std::u16string(converted.title)) << i;
        EXPECT_EQ(std::u16string(pooled.shortTitle), std::u16string(converted.shortTitle)) << i;
        EXPECT_EQ(std::u16string(pooled.units), std::u16string(converted.units)) << i;
        // Checked against the fixed text as well, since both ways could agree on the same wrong
        // result.
        EXPECT_EQ(std::u16string(pooled.title), cases[i].mTitle) << i;
        EXPECT_EQ(std::u16string(pooled.units), cases[i].mUnits) << i;
    }
}

TEST(HostTextPoolTest, AnInstancesOwnNameAndUnitWinOverThePool)
{
    std::vector<ParamDescriptor> descriptors(1);
    descriptors[0].mDisplayName = "Cutoff";
    descriptors[0].mUnit = "Hz";
    const HostTextPool pool(descriptors);
    const SWidenedHostTexts widened = pool.At(0);

    const std::string name = "Brightness";
    const std::string unit = "ms-s";
    // False marks both texts as the instance's own, so the pooled "Cutoff" and "Hz" are passed
    // over although widened is handed in. The own unit is still cut at its dash, from "ms-s" to
    // "ms".
    const SParamTexts own{name, false, unit, false, descriptors[0].GetItemTexts()};
    VstParam parameter(9, false, own, 1, 0.5f, 0, MappingTools::PotardMapping(), &widened);
    EXPECT_EQ(std::u16string(parameter.getInfo().title), u"Brightness");
    EXPECT_EQ(std::u16string(parameter.getInfo().shortTitle), u"Brightness");
    EXPECT_EQ(std::u16string(parameter.getInfo().units), u"ms");

    // Name and unit are decided separately: the own name replaces the title while the unit still
    // comes out as "Hz".
    const SParamTexts ownNameOnly{name, false, descriptors[0].mUnit, true, descriptors[0].GetItemTexts()};
    VstParam renamed(9, false, ownNameOnly, 1, 0.5f, 0, MappingTools::PotardMapping(), &widened);
    EXPECT_EQ(std::u16string(renamed.getInfo().title), u"Brightness");
    EXPECT_EQ(std::u16string(renamed.getInfo().units), u"Hz");
}
} // namespace

// The preset archive's own reading of its maps against Boost's generic one, which stored
// files and sessions were read with: the same entries from the same text, duplicate keys and
// maps that follow each other (only the first entry of the first map has a class header)
// included.

#include "jucekelvoralib/src/Preset/Records/PresetTextArchive.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <sstream>
#include <string>

namespace
{
using FloatMap = std::map<std::string, float>;
using TextMap = std::map<std::string, std::string>;

struct SMaps
{
    FloatMap mFirst;
    TextMap mTexts;
    FloatMap mEmpty;
    FloatMap mSecond;
};

bool operator==(const SMaps& a, const SMaps& b)
{
    return a.mFirst == b.mFirst && a.mTexts == b.mTexts && a.mEmpty == b.mEmpty && a.mSecond == b.mSecond;
}

// Written through Boost's generic multimap saving, which may repeat a key; the text is the
// one a map's would be otherwise.
std::string Written()
{
    const std::multimap<std::string, float> first = {
        {"Cutoff", 0.5f}, {"Cutoff", 0.75f}, {"Env Attack", 1e-05f}, {"Gain", -3.4028235e+38f}, {"Pan", 0.33333334f}};
    const std::multimap<std::string, std::string> texts = {{"Name", "A b"}, {"Name", "dropped"}, {"", ""}};
    const std::multimap<std::string, float> empty;
    const std::multimap<std::string, float> second = {{"Pan", 1.0f}, {"Z", 1.1754944e-38f}};
    std::ostringstream stream;
    {
        JuceKelvoraLib::PresetTextOArchive archive(stream);
        archive << first << texts << empty << second;
    }
    return stream.str();
}

template <class Archive>
SMaps Read(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    SMaps maps;
    Archive archive(stream);
    archive >> maps.mFirst >> maps.mTexts >> maps.mEmpty >> maps.mSecond;
    return maps;
}

TEST(PresetArchiveMapRead, MapsReadAsBoostReadsThem)
{
    const std::string text = Written();
    const SMaps expected = Read<boost::archive::text_iarchive>(text);
    const SMaps actual = Read<JuceKelvoraLib::PresetTextIArchive>(text);
    EXPECT_TRUE(actual == expected);
    // The first of a repeated key stays, as Boost's insertion keeps it.
    EXPECT_EQ(actual.mFirst.at("Cutoff"), 0.5f);
    EXPECT_EQ(actual.mTexts.at("Name"), "A b");
    EXPECT_EQ(actual.mFirst.size(), 4u);
    EXPECT_EQ(actual.mSecond.at("Z"), 1.1754944e-38f);
}

TEST(PresetArchiveMapRead, AValueThatIsNoNumberFailsTheRead)
{
    std::string text = Written();
    const std::string good = "0.33333334";
    const size_t at = text.find(good);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, good.size(), "nan");
    EXPECT_THROW(Read<boost::archive::text_iarchive>(text), boost::archive::archive_exception);
    EXPECT_THROW(Read<JuceKelvoraLib::PresetTextIArchive>(text), boost::archive::archive_exception);
}
} // namespace

// The sample reference a sample parameter holds: its stored form byte for byte, the name's cut
// to 255 bytes, and damaged stored forms, which are logged once and keep what was read.

#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "StoredRecordTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AudioSampleTest
{
using Sample = JuceKelvoraLib::ISamplesManager::AudioSample;

using StoredRecordTest::Hex;
using StoredRecordTest::kHeader;

// The preamble, the 256 name bytes, then the length and the two numbers as encoded.
std::string Form(const std::string& nameBytes, const std::string& numbers)
{
    // nameBytes may hold at most 256 bytes. A longer one would wrap the unsigned subtraction round
    // to a huge padding length.
    return kHeader + Hex({0x00, 0x00}) + nameBytes + std::string(256 - nameBytes.size(), '\0') + numbers;
}

// The tag given to the base class selects the log lines that ReaderLines returns.
class AudioSampleTest : public StoredRecordTest::ReaderLogTest
{
protected:
    AudioSampleTest() : ReaderLogTest("[AudioSample]") {}

    static Sample Read(const std::string& bytes)
    {
        // The size is passed along because the stored form contains zero bytes and cannot be read
        // as a C string.
        return Sample::FromString(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
};

TEST_F(AudioSampleTest, ASampleIsStoredAsItsFixedRecord)
{
    // The cases cover the encoding of the numbers: 0 is a lone zero byte, -1 takes two bytes, and
    // 300 is a count of 2 followed by 2C 01, low byte first.
    const struct
    {
        Sample mSample;
        std::string mForm;
    } cases[] = {
        {Sample(), Form("", Hex({0x00, 0xFF, 0x01, 0xFF, 0x01}))},
        {Sample("Drums/kick.wav", 0, 0), Form("Drums/kick.wav", Hex({0x01, 0x0E, 0x00, 0x00}))},
        {Sample(std::string(255, 'x'), 3, 300), Form(std::string(255, 'x'), Hex({0x01, 0xFF, 0x01, 0x03, 0x02, 0x2C, 0x01}))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mSample.mName);
        const std::string stored = c.mSample.SaveToString();
        EXPECT_EQ(stored, c.mForm);
        const Sample read = Read(stored);
        EXPECT_EQ(read.mName, c.mSample.mName);
        EXPECT_EQ(read.mIndexerId, c.mSample.mIndexerId);
        EXPECT_EQ(read.mNodeIndex, c.mSample.mNodeIndex);
    }
    // The default sample is one byte longer than the named one. The name always fills 256 bytes,
    // so the numbers decide: 1 + 2 + 2 bytes here against 2 + 1 + 1 below.
    EXPECT_EQ(Sample().SaveToString().size(), 290u);
    EXPECT_EQ(Sample("Drums/kick.wav", 0, 0).SaveToString().size(), 289u);
    EXPECT_TRUE(ReaderLines().empty());
}

TEST_F(AudioSampleTest, ANameKeepsAtMost255BytesUpToItsFirstZero)
{
    const std::string longest(255, 'a');
    const std::string tooLong = longest + std::string(45, 'b');
    EXPECT_EQ(Sample(longest).mName, longest);
    EXPECT_EQ(Sample(tooLong).mName, longest);
    // The explicit length keeps the zero inside the string; without it the literal would already
    // end at "ab".
    EXPECT_EQ(Sample(std::string("ab\0cd", 5)).mName, "ab");
    // A name set directly is cut when stored.
    Sample direct;
    // Assigning the member bypasses the constructor's cut, so all 300 characters are held until
    // SaveToString.
    direct.mName = tooLong;
    EXPECT_EQ(Read(direct.SaveToString()).mName, longest);
}

TEST_F(AudioSampleTest, DamagedFormsLogOneLineAndKeepWhatWasRead)
{
    std::string badSignature = Sample("kick.wav", 1, 2).SaveToString();
    badSignature[2] = 'x';
    // The numbers end this form as 01 08, 01 01, 01 02. Dropping three bytes leaves the indexer
    // id's count without its value, and dropping one does the same to the node. A field that was
    // not fully read keeps -1.
    const std::string kickForm = Sample("kick.wav", 1, 2).SaveToString();
    const struct
    {
        const char* mWhat;
        std::string mBytes;
        std::string mName;
        int32_t mIndexerId;
        int32_t mNodeIndex;
        bool mLogged;
    } cases[] = {
        {"empty", std::string(), "", -1, -1, true},
        {"signature", badSignature, "", -1, -1, true},
        {"cut inside the indexer id", kickForm.substr(0, kickForm.size() - 3), "kick.wav", -1, -1, true},
        {"cut inside the node", kickForm.substr(0, kickForm.size() - 1), "kick.wav", 1, -1, true},
        {"no terminator", Form(std::string(256, 'n'), Hex({0x02, 0x00, 0x01, 0x00, 0x00})), std::string(255, 'n'), 0,
         0, false},
        {"length beyond the array", Form("kick", Hex({0x02, 0xE8, 0x03, 0x00, 0x00})), "kick", 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        const Sample read = Read(c.mBytes);
        EXPECT_EQ(read.mName, c.mName);
        EXPECT_EQ(read.mIndexerId, c.mIndexerId);
        EXPECT_EQ(read.mNodeIndex, c.mNodeIndex);
        // Lines from earlier cases are not returned again, so the expected count is per read. In
        // the last two cases a wrong stored length is no error: the name ends at its first zero or
        // at 255 bytes.
        const std::vector<std::string> lines = ReaderLines();
        ASSERT_EQ(lines.size(), c.mLogged ? 1u : 0u);
        if (c.mLogged)
        {
            EXPECT_NE(lines[0].find("[AudioSample]: Unable to deserialize audio sample data, boost exception: "),
                      std::string::npos)
                << lines[0];
        }
    }
}
} // namespace AudioSampleTest

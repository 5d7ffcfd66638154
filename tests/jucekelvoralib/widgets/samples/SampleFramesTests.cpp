/*
 * Writes small WAV files, opens them with OpenSampleFile and checks which frames ReadSampleFrames
 * leaves in the left and right arrays. Opening comes first, as the reader works on the handle and
 * header info of the open file. Two limits shorten a read: a duration in milliseconds, where zero
 * means no limit, and a cap in frames.
 */
#include "SampleViewerTestSupport.h"

#include "jucekelvoralib/src/widgets/samples/SampleFrames.h"

#include "basictools/SndfileHandle.h"

#include <sys/stat.h>

using namespace SampleViewerTest;
using JuceKelvoraLib::OpenSampleFile;
using JuceKelvoraLib::ReadSampleFrames;

namespace
{
class SampleFramesTest : public SampleViewerFixture
{
protected:
    // What ReadSampleFrames keeps of the file: {left, right}.
    std::pair<std::vector<float>, std::vector<float>> Read(const std::string& path, uint64_t maxDurationMs,
                                                           uint64_t cap, bool* complete = nullptr)
    {
        SndfileHandle file;
        EXPECT_TRUE(OpenSampleFile(file, path)) << path;
        // Each array starts with a stray value, so a read that appended instead of replacing would
        // show one frame too many, and a mono file would not leave the right one empty.
        std::vector<float> left{9.0f};
        std::vector<float> right{9.0f};
        const bool read = ReadSampleFrames(file.GetFile(), file.GetInfo(), path, left, right, maxDurationMs, cap);
        if (complete != nullptr)
            *complete = read;
        return {left, right};
    }
};

TEST_F(SampleFramesTest, TheCapKeepsTheFirstFramesWithOneWarning)
{
    const std::string path = Wav("long.wav", 2000, 2, [](uint32_t frame, uint16_t channel) {
        return static_cast<float>(frame % 100) / 200.0f * (channel == 0 ? 1.0f : -1.0f);
    });
    bool complete = false;
    const auto [left, right] = Read(path, 0, 1000, &complete);
    EXPECT_TRUE(complete);
    ASSERT_EQ(left.size(), 1000u);
    ASSERT_EQ(right.size(), 1000u);
    // 16-bit samples.
    EXPECT_NEAR(left[999], 99.0f / 200.0f, 1e-4f);
    // Frame 999 gives 99 / 200 = 0.495, negated on the right, so swapped channels would fail. A
    // 16-bit step is about 0.00003, well inside the tolerance.
    EXPECT_NEAR(right[999], -99.0f / 200.0f, 1e-4f);
    EXPECT_EQ(WarningsWith(path), 1u);
    EXPECT_EQ(WarningsWith("1000"), 1u);
    // Exactly 2000 frames under a cap of 2000: the cap itself is still allowed, and the warning
    // count stays at one.
    Read(path, 0, 2000);
    EXPECT_EQ(WarningsWith(path), 1u) << "a file within the cap warns of nothing";
}

TEST_F(SampleFramesTest, TheDurationLimitCountsWholeSecondsAndZeroReadsAll)
{
    const std::string path = Wav("mono.wav", 3 * 1000, 1, Dc, 1000);
    // At 1000 Hz, 2999 ms counts as two whole seconds, hence 2000 of the 3000 frames.
    EXPECT_EQ(Read(path, 2999, JuceKelvoraLib::kMaxSampleFrames).first.size(), 2000u);
    EXPECT_EQ(Read(path, 0, JuceKelvoraLib::kMaxSampleFrames).first.size(), 3000u);
    EXPECT_TRUE(Read(path, 0, JuceKelvoraLib::kMaxSampleFrames).second.empty());
    // 999 ms rounds down to zero seconds and keeps nothing; it must not turn into the zero that
    // means no limit.
    EXPECT_EQ(Read(path, 999, JuceKelvoraLib::kMaxSampleFrames).first.size(), 0u);
}

TEST_F(SampleFramesTest, OneArrayForBothChannelsKeepsTheSecond)
{
    const std::string path = Wav("stereo.wav", 1500, 2, LeftUpRightDown);
    SndfileHandle file;
    ASSERT_TRUE(OpenSampleFile(file, path));
    std::vector<float> both;
    EXPECT_TRUE(ReadSampleFrames(file.GetFile(), file.GetInfo(), path, both, both, 0));
    // Still 1500 frames, not 3000: the right channel takes the place of the left instead of
    // following it.
    ASSERT_EQ(both.size(), 1500u);
    EXPECT_FLOAT_EQ(both[0], -0.5f);
    EXPECT_FLOAT_EQ(both[1499], -0.5f);
}

TEST_F(SampleFramesTest, OnlyRegularFilesOpenAndOnlyOneOrTwoChannelsRead)
{
    ASSERT_EQ(mkfifo((mFolder + "fifo.wav").c_str(), 0600), 0);
    SndfileHandle file;
    EXPECT_FALSE(OpenSampleFile(file, mFolder + "fifo.wav")) << "refused without blocking on the open";
    EXPECT_FALSE(OpenSampleFile(file, mFolder));
    EXPECT_FALSE(OpenSampleFile(file, mFolder + "missing.wav"));
    EXPECT_FALSE(OpenSampleFile(file, ""));
    EXPECT_FALSE(file.IsOpen());
    // The channel count does not matter to the open; it is the read that refuses three channels,
    // and it empties the left array as it does so.
    const std::string three = Wav("three.wav", 100, 3);
    ASSERT_TRUE(OpenSampleFile(file, three));
    std::vector<float> left{1.0f};
    std::vector<float> right;
    EXPECT_FALSE(ReadSampleFrames(file.GetFile(), file.GetInfo(), three, left, right, 0));
    EXPECT_TRUE(left.empty());
}
} // namespace

// A note whose off comes at the frame of its on, through the VST3 entry in JUCE's host: it sounds
// as the note one frame long does, its attack and its release.

#include "HostedPluginTest.h"
#include "MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
class ShortNoteInHostTest : public DemoHost::HostedPluginTest
{
protected:
    // The first channel of a second of blocks; the note starts at frame on of the first block and
    // ends at frame off, counted from the same start.
    std::vector<float> Play(int on, int off)
    {
        juce::AudioPluginInstance* plugin = Load();
        std::vector<float> sound;
        if (plugin == nullptr)
            return sound;
        const int channels = std::max(plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer(std::max(channels, 2), kBlockSize);
        for (int start = 0; start < static_cast<int>(kSampleRate); start += kBlockSize)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            if (on >= start && on < start + kBlockSize)
                midi.addEvent(juce::MidiMessage::noteOn(1, 69, static_cast<juce::uint8>(127)), on - start);
            if (off >= start && off < start + kBlockSize)
                midi.addEvent(juce::MidiMessage::noteOff(1, 69), off - start);
            plugin->processBlock(buffer, midi);
            sound.insert(sound.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + kBlockSize);
        }
        return sound;
    }
};

float Peak(const std::vector<float>& samples, size_t from)
{
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST_F(ShortNoteInHostTest, ANoteOffAtTheFrameOfItsNoteOnSoundsItsAttackAndRelease)
{
    for (const int frame : {0, 300, kBlockSize - 1})
    {
        SCOPED_TRACE(frame);
        const std::vector<float> sameFrame = Play(frame, frame);
        const std::vector<float> oneFrameLater = Play(frame, frame + 1);
        ASSERT_FALSE(sameFrame.empty());
        ASSERT_EQ(sameFrame.size(), oneFrameLater.size());
        for (size_t i = 0; i < sameFrame.size(); ++i)
            ASSERT_NEAR(sameFrame[i], oneFrameLater[i], 1e-6f) << "at " << i;
        EXPECT_GT(Peak(sameFrame, 0), 1e-3f) << "the note makes no sound";
        EXPECT_LT(Peak(sameFrame, sameFrame.size() - 4096), 1e-6f) << "the release ends";
    }
}
} // namespace

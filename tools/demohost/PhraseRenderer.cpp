/*
 * Renders without waiting for a clock: each pass gathers the events that fall in the block, runs
 * the plug-in and copies its output to the block's place in the result. One index walks the events
 * across the blocks, so they must be in time order.
 */
#include "PhraseRenderer.h"

#include <algorithm>
#include <cmath>

namespace DemoHost
{
namespace
{
constexpr int kOutputChannels = 2;
} // namespace

juce::AudioBuffer<float> RenderPhrase(juce::AudioPluginInstance& plugin, const juce::MidiMessageSequence& events,
                                      double sampleRate, int blockSize, juce::int64 frameCount)
{
    const int outputs = plugin.getTotalNumOutputChannels();
    juce::AudioBuffer<float> rendered(kOutputChannels, static_cast<int>(frameCount));
    rendered.clear();
    // The plug-in processes in place, so the block has room for its inputs and its outputs.
    juce::AudioBuffer<float> block(std::max({plugin.getTotalNumInputChannels(), outputs, 1}), blockSize);
    juce::MidiBuffer midi;

    int next = 0;
    for (juce::int64 start = 0; start < frameCount; start += blockSize)
    {
        const int frames = static_cast<int>(std::min<juce::int64>(blockSize, frameCount - start));
        midi.clear();
        for (; next < events.getNumEvents(); ++next)
        {
            const juce::MidiMessage& message = events.getEventPointer(next)->message;
            const auto frame = static_cast<juce::int64>(std::llround(message.getTimeStamp() * sampleRate));
            // The event stays for a later block. At 48000 Hz with blocks of 512, one at 0.02 s is
            // frame 960: the first block leaves it, the second takes it at offset 448.
            if (frame >= start + frames)
                break;
            midi.addEvent(message, static_cast<int>(std::max<juce::int64>(0, frame - start)));
        }

        // The last block may be shorter; the storage is kept, so shrinking allocates nothing.
        block.setSize(block.getNumChannels(), frames, false, false, true);
        block.clear();
        plugin.processBlock(block, midi);

        for (int channel = 0; channel < kOutputChannels && outputs > 0; ++channel)
            rendered.copyFrom(channel, static_cast<int>(start), block, std::min(channel, outputs - 1), 0, frames);
    }
    return rendered;
}
} // namespace DemoHost

/*
 * Measures audio buffers and writes them to WAV files. Writing keeps a fixed order: make the
 * folder, remove the old file, write, close, then reopen the file and compare its length, channels
 * and bit depth with the buffer. Each failing step sets error and returns nothing, and the facts
 * returned come from the reopened file, not from the arguments.
 */
#include "WavOutput.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>
#include <memory>

namespace DemoHost
{
namespace
{
constexpr int kBitsPerSample = 24;
} // namespace

float PeakLevel(const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        peak = std::max(peak, audio.getMagnitude(channel, 0, audio.getNumSamples()));
    return peak;
}

bool AllFinite(const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const float* samples = audio.getReadPointer(channel);
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            if (!std::isfinite(samples[i]))
                return false;
        }
    }
    return true;
}

// A level of 1.0 gives 0 and 0.5 about -6.02. Whatever is not above zero, NaN included, takes the
// minus infinity branch and never reaches the logarithm.
double ToDbfs(float level)
{
    return level > 0.0f ? 20.0 * std::log10(static_cast<double>(level)) : -std::numeric_limits<double>::infinity();
}

std::optional<SWavFacts> WriteWav24(const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file,
                                    juce::String& error)
{
    const juce::Result folder = file.getParentDirectory().createDirectory();
    if (folder.failed())
    {
        error = "cannot make the folder of " + file.getFullPathName() + ": " + folder.getErrorMessage();
        return std::nullopt;
    }
    // A file output stream appends to what is there.
    if (!file.deleteFile())
    {
        error = "cannot replace " + file.getFullPathName();
        return std::nullopt;
    }

    juce::WavAudioFormat wav;
    {
        // The enclosing block ends the writer, and the stream with it, before the file is read
        // back below; the WAV header gets its final lengths by then.
        auto stream = std::make_unique<juce::FileOutputStream>(file);
        if (!stream->openedOk())
        {
            error = "cannot write " + file.getFullPathName() + ": " + stream->getStatus().getErrorMessage();
            return std::nullopt;
        }
        // createWriterFor takes over the stream only when it succeeds, so the unique_ptr keeps it
        // until then and frees it on the failure path.
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(stream.get(), sampleRate, static_cast<unsigned int>(audio.getNumChannels()),
                                kBitsPerSample, {}, 0));
        if (writer == nullptr)
        {
            error = "cannot write a WAV file with " + juce::String(audio.getNumChannels()) + " channels at " +
                    juce::String(sampleRate) + " Hz";
            return std::nullopt;
        }
        // The writer owns the stream from here and flushes it when it goes.
        stream.release();
        if (!writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()))
        {
            error = "writing " + file.getFullPathName() + " failed (is the disk full?)";
            return std::nullopt;
        }
    }

    // The true makes createReaderFor delete the input stream when it finds no WAV in it; otherwise
    // the reader owns it.
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(new juce::FileInputStream(file), true));
    if (reader == nullptr || reader->lengthInSamples != audio.getNumSamples() ||
        static_cast<int>(reader->numChannels) != audio.getNumChannels() ||
        static_cast<int>(reader->bitsPerSample) != kBitsPerSample)
    {
        error = file.getFullPathName() + " does not read back as the WAV file written";
        return std::nullopt;
    }
    SWavFacts facts;
    // 96000 samples at 48000 Hz give 2.0 seconds.
    facts.mSeconds = static_cast<double>(reader->lengthInSamples) / reader->sampleRate;
    facts.mChannels = static_cast<int>(reader->numChannels);
    facts.mBitsPerSample = static_cast<int>(reader->bitsPerSample);
    return facts;
}
} // namespace DemoHost

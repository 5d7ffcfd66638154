#pragma once

// One block played through the plug-in's own audio processor as a VST3 host plays it, with the
// host's parameter changes of the block, and what the plug-in wrote into its output changes.

#include "HostedPluginAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace DemoHost
{
using namespace Steinberg;

// A host's parameter changes of one block, each one point at offset 0; what the plug-in writes
// into its output changes is kept the same way.
class PointQueue final : public Vst::IParamValueQueue
{
public:
    PointQueue(Vst::ParamID id, Vst::ParamValue value) : mId(id), mValue(value) {}
    Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    int32 PLUGIN_API getPointCount() override { return mHasPoint ? 1 : 0; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        if (index != 0 || !mHasPoint)
            return kResultFalse;
        sampleOffset = 0;
        value = mValue;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32, Vst::ParamValue value, int32& index) override
    {
        // The last point is the value the host keeps.
        mValue = value;
        mHasPoint = true;
        index = 0;
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    Vst::ParamID mId;
    Vst::ParamValue mValue;
    bool mHasPoint = true;
};

class BlockChanges : public Vst::IParameterChanges
{
public:
    void Add(Vst::ParamID id, Vst::ParamValue value) { mQueues.emplace_back(id, value); }
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(mQueues.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &mQueues[static_cast<size_t>(index)] : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID& id, int32& index) override
    {
        for (size_t i = 0; i < mQueues.size(); ++i)
            if (mQueues[i].mId == id)
            {
                index = static_cast<int32>(i);
                return &mQueues[i];
            }
        mQueues.emplace_back(id, 0.0);
        mQueues.back().mHasPoint = false;
        index = static_cast<int32>(mQueues.size() - 1);
        return &mQueues.back();
    }
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::map<Vst::ParamID, double> Values() const
    {
        std::map<Vst::ParamID, double> values;
        for (const PointQueue& queue : mQueues)
            if (queue.mHasPoint)
                values[queue.mId] = queue.mValue;
        return values;
    }

private:
    // Reserved: a host's queues do not move while the plug-in holds them.
    std::vector<PointQueue> mQueues = [] {
        std::vector<PointQueue> queues;
        queues.reserve(4096);
        return queues;
    }();
};

// One block through the plug-in's processor with these changes; what it wrote for the host.
inline std::map<Vst::ParamID, double> ProcessChanges(juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                                                     const std::vector<std::pair<Vst::ParamID, double>>& changes)
{
    Vst::IAudioProcessor* processor = AudioProcessorOf(plugin);
    if (processor == nullptr)
        return {};
    std::vector<float> channels[4];
    float* pointers[4];
    for (int channel = 0; channel < 4; ++channel)
    {
        channels[channel].assign(static_cast<size_t>(blockSize), 0.0f);
        pointers[channel] = channels[channel].data();
    }
    Vst::AudioBusBuffers input{};
    input.numChannels = 2;
    input.channelBuffers32 = pointers;
    Vst::AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = pointers + 2;
    Vst::ProcessContext context{};
    context.sampleRate = sampleRate;
    BlockChanges in;
    for (const auto& [id, value] : changes)
        in.Add(id, value);
    BlockChanges out;
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.inputParameterChanges = &in;
    data.outputParameterChanges = &out;
    data.processContext = &context;
    EXPECT_EQ(processor->process(data), kResultOk);
    return out.Values();
}

// One block as a host that copies the plug-in's output changes into its own values plays it
// (JUCE 8's host and most DAWs; Debian's JUCE 7, which these tests build on, hands them to the
// edit controller only): the host's values set, the block played with them, and what the block
// reports written into the host's values.
inline void PlayCopyingOutputs(juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                               const std::vector<std::pair<juce::AudioProcessorParameter*, float>>& values)
{
    std::vector<std::pair<Vst::ParamID, double>> changes;
    for (const auto& [parameter, value] : values)
    {
        parameter->setValue(value);
        changes.emplace_back(IdOf(*parameter), static_cast<double>(value));
    }
    for (const auto& [id, value] : ProcessChanges(plugin, sampleRate, blockSize, changes))
        for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
            if (IdOf(*parameter) == id)
                parameter->setValue(static_cast<float>(value));
}
} // namespace DemoHost

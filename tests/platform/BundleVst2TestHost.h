#pragma once

// A VST2 host over the entry of an installed bundle: it opens an effect as a VST2 DAW does,
// sends it MIDI through the event opcode, plays blocks through processReplacing, reads its
// parameters and saves and loads its chunk.

#include "BundleHost.h"
#include "FirstDifference.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace BundleTest
{
using TestSupport::FirstDifference;

// A VST2 chunk's two parts: the component's state and the controller's, by their lengths (the
// whole chunk and nothing when they do not fit); the program after them is neither's.
inline std::pair<std::string, std::string> ChunkParts(const std::string& chunk)
{
    constexpr size_t kHeader = 16;
    if (chunk.size() < kHeader)
        return {chunk, std::string()};
    const auto length = [&chunk](size_t at) {
        uint64_t bits = 0;
        for (size_t i = 0; i < 8; ++i)
            bits |= static_cast<uint64_t>(static_cast<unsigned char>(chunk[at + i])) << (8 * i);
        return bits;
    };
    const uint64_t component = length(0);
    const uint64_t controller = length(8);
    const std::string body = chunk.substr(kHeader);
    if (component > body.size() || controller > body.size() - component)
        return {chunk, std::string()};
    return {body.substr(0, component), body.substr(component, controller)};
}

// Where two VST2 chunks part: the component's state, then the controller's, each named by its
// first differing text (the lengths before them would name only that the sizes differ).
inline std::string ChunkDifference(const std::string& before, const std::string& after)
{
    const auto [beforeComponent, beforeController] = ChunkParts(before);
    const auto [afterComponent, afterController] = ChunkParts(after);
    const std::string component = FirstDifference(beforeComponent, afterComponent);
    if (!component.empty())
        return "component state " + component;
    const std::string controller = FirstDifference(beforeController, afterController);
    return controller.empty() ? FirstDifference(before, after) : "controller state " + controller;
}

// One short MIDI message at its frame in the next block.
struct SMidi
{
    int mStatus;
    int mData1;
    int mData2;
    int mDeltaFrames = 0;
};

class Vst2TestHost
{
public:
    static constexpr double kSampleRate = 44100.0;
    static constexpr int kBlockSize = 512;

    // A host of version 2.4 that announces it sends MIDI.
    static intptr_t Callback(Vst2::Effect*, int32_t opcode, int32_t, intptr_t, void* ptr, float)
    {
        if (opcode == Vst2::kHostVersion)
            return 2400;
        if (opcode == Vst2::kHostCanDo && ptr != nullptr)
        {
            const char* capability = static_cast<const char*>(ptr);
            return std::strcmp(capability, "sendVstEvents") == 0 || std::strcmp(capability, "sendVstMidiEvent") == 0
                       ? 1
                       : 0;
        }
        return 0;
    }

    // callback: the host's answers, this one's unless a test listens to what the effect asks.
    explicit Vst2TestHost(Vst2MainProc main, Vst2::HostCallback callback = &Callback)
        : mEffect(main != nullptr ? main(callback) : nullptr)
    {
    }
    ~Vst2TestHost()
    {
        if (mEffect != nullptr)
        {
            if (mStarted)
                Dispatch(Vst2::kEffMainsChanged, 0, 0);
            Dispatch(Vst2::kEffClose);
        }
    }
    Vst2TestHost(const Vst2TestHost&) = delete;
    Vst2TestHost& operator=(const Vst2TestHost&) = delete;

    Vst2::Effect* Effect() const { return mEffect; }
    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
    }

    // What a host does before it plays: the rate, the block size, then the power on.
    void Start()
    {
        Dispatch(Vst2::kEffSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
        Dispatch(Vst2::kEffSetBlockSize, 0, kBlockSize);
        Dispatch(Vst2::kEffMainsChanged, 0, 1);
        mStarted = true;
    }

    // The messages for the next block, as the host's event record.
    intptr_t Send(const std::vector<SMidi>& messages)
    {
        std::vector<Vst2::MidiEvent> events(messages.size());
        std::vector<Vst2::Event*> pointers;
        for (size_t i = 0; i < messages.size(); ++i)
        {
            events[i].deltaFrames = messages[i].mDeltaFrames;
            events[i].midiData[0] = static_cast<char>(messages[i].mStatus);
            events[i].midiData[1] = static_cast<char>(messages[i].mData1);
            events[i].midiData[2] = static_cast<char>(messages[i].mData2);
            pointers.push_back(reinterpret_cast<Vst2::Event*>(&events[i]));
        }
        // The record declares two pointers; the host gives as many as it sends.
        std::vector<char> record(sizeof(Vst2::Events) + pointers.size() * sizeof(Vst2::Event*));
        auto* header = reinterpret_cast<Vst2::Events*>(record.data());
        header->numEvents = static_cast<int32_t>(pointers.size());
        if (!pointers.empty())
            std::memcpy(header->events, pointers.data(), pointers.size() * sizeof(Vst2::Event*));
        return Dispatch(Vst2::kEffProcessEvents, 0, 0, header);
    }

    // One block of the first output channel.
    std::vector<float> Play(int frames = kBlockSize)
    {
        std::vector<std::vector<float>> outputs(static_cast<size_t>(mEffect->numOutputs),
                                                std::vector<float>(static_cast<size_t>(frames), 0.5f));
        std::vector<float*> channels;
        for (auto& channel : outputs)
            channels.push_back(channel.data());
        std::vector<std::vector<float>> inputs(static_cast<size_t>(mEffect->numInputs),
                                               std::vector<float>(static_cast<size_t>(frames), 0.0f));
        std::vector<float*> inputChannels;
        for (auto& channel : inputs)
            inputChannels.push_back(channel.data());
        mEffect->processReplacing(mEffect, inputChannels.empty() ? nullptr : inputChannels.data(),
                                  channels.data(), frames);
        return outputs.empty() ? std::vector<float>() : outputs.front();
    }
    // Blocks played one after the other, joined.
    std::vector<float> PlayFrames(int frames)
    {
        std::vector<float> joined;
        while (static_cast<int>(joined.size()) < frames)
        {
            const std::vector<float> block = Play();
            joined.insert(joined.end(), block.begin(), block.end());
        }
        joined.resize(static_cast<size_t>(frames));
        return joined;
    }

    std::string ParamText(int32_t opcode, int32_t index)
    {
        char text[Vst2::kParamTextSize] = {};
        Dispatch(opcode, index, 0, text);
        return text;
    }

    std::string Chunk()
    {
        void* data = nullptr;
        const intptr_t size = Dispatch(Vst2::kEffGetChunk, 0, 0, &data);
        return data == nullptr || size <= 0 ? std::string() : std::string(static_cast<const char*>(data), size);
    }
    intptr_t Load(std::string chunk)
    {
        return Dispatch(Vst2::kEffSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data());
    }

private:
    Vst2::Effect* mEffect;
    bool mStarted = false;
};
} // namespace BundleTest

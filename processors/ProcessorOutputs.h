#pragma once

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#include <array>
#include <cstdint>

namespace VexoSynth
{
// The processor's output lists (parameters, data, MIDI) between its blocks and the host.
// The host takes them after its block, through the block record or the GetOutput* calls; a
// list once taken is emptied by the next block, and taken again before that it is empty, so
// that nothing reaches the host twice.
class ProcessorOutputs
{
public:
    static constexpr uint32_t kDataBytes = 16;
    // The data parameters that report in one block.
    static constexpr uint32_t kDataMessages = 4;
    static constexpr uint32_t kMidiCapacity = Processor::kMidiOutCapacity;

    ProcessorOutputs() = default;
    // The lists point into the object itself.
    ProcessorOutputs(const ProcessorOutputs&) = delete;
    ProcessorOutputs& operator=(const ProcessorOutputs&) = delete;

    void StartBlock();
    void Clear();

    // The meter reports the highest peak since the host last took the parameters, and only
    // when that differs from what it took then.
    void AddMeter(uint32_t index, float peak);
    // One data message per parameter (at most kDataBytes, copied): a second one for the same
    // parameter replaces the first, one for another parameter joins it (while there is room).
    void SetData(uint32_t index, const uint8_t* data, uint32_t size);
    // False when the list is full.
    bool AddMidi(const Processor::KelvoraMIDIPacket& packet);
    void DiscardMidi() { mMidi.mCount = 0; }

    bool TakeParameters(Processor::ParameterPacket** list, uint32_t* count);
    bool TakeData(Processor::MessagePacket** list, uint32_t* count);
    bool TakeMidi(Processor::KelvoraMIDIPacket** list, uint32_t* count);

private:
    template <typename T>
    struct SList
    {
        T* mData = nullptr;
        uint32_t mCount = 0;
        bool mTaken = false;
    };
    template <typename T, typename U>
    static bool Take(SList<T>& state, U** list, uint32_t* count);

    Processor::ParameterPacket mMeterPacket{};
    float mWindowPeak = 0.0f;
    float mReportedPeak = 0.0f;
    SList<Processor::ParameterPacket> mParameters{&mMeterPacket};

    std::array<Processor::MessagePacket, kDataMessages> mDataPackets{};
    std::array<std::array<uint8_t, kDataBytes>, kDataMessages> mDataBytes{};
    SList<Processor::MessagePacket> mData{mDataPackets.data()};

    std::array<Processor::KelvoraMIDIPacket, kMidiCapacity> mMidiPackets{};
    SList<Processor::KelvoraMIDIPacket> mMidi{mMidiPackets.data()};
};
} // namespace VexoSynth

#pragma once

// The editor's side of one feedback stream: the record it reads (never owned) and the ring's
// generation it last saw, so that a reader notices when the ring was replaced (a new sample
// rate) and takes its rate again instead of mixing samples of two rates.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace WrapperLib
{
class FeedbackRingBuffer;
}

namespace JuceKelvoraLib
{
class FeedbackStreamReader
{
public:
    // Null unbinds.
    void Bind(WrapperLib::FeedbackRingBuffer* record);
    WrapperLib::FeedbackRingBuffer* GetRecord() const { return mRecord; }
    bool IsBound() const { return mRecord != nullptr; }
    // 0 without a record or ring.
    float GetSampleRate() const;
    std::size_t GetCapacity() const;
    // The ring was replaced since Bind: bind again before reading.
    bool IsStale() const;
    // Without the lock: what the producer had written by then, 0 without a record.
    std::size_t GetReadAvailable() const;

    // Under the record's lock (waiting for it a millisecond at a time): up to maxCount
    // samples into out, their count in taken. False, with nothing taken, when the ring was
    // replaced since Bind: the caller binds again.
    bool Read(float* out, std::size_t maxCount, std::size_t& taken);
    // Message thread: rests until the producer pushes again, `arrival` then called once on the
    // message thread. False (nothing will be called) without a record, when samples came
    // meanwhile, or when the message thread cannot be woken: the caller reads on.
    bool AwaitSamples(std::weak_ptr<const std::function<void()>> arrival);

private:
    WrapperLib::FeedbackRingBuffer* mRecord = nullptr;
    uint32_t mGeneration = 0;
};
} // namespace JuceKelvoraLib

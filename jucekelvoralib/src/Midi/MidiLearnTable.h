#pragma once

// What the audio side knows of MIDI learn: an immutable flat table of the assignment every CC
// key resolves to, published by the message thread after each change of either current
// configuration, and the audio road's own takeover table. The message thread's resets reach
// that table as requests the audio side applies before it uses a key.

#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataNeighbours.h"

#include "basictools/PublishedSnapshot.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace JuceKelvoraLib
{
struct SMidiLearnEntry
{
    int32_t mParamId = -1;
    float mMin = 0.0f;
    float mMax = 1.0f;
    bool mRelative = false;
    int32_t mTakeoverMode = e_none;
};

struct SMidiLearnTable
{
    std::array<SMidiLearnEntry, MidiAssignmentConfig::kNbAssignableControllers> mEntries;
};

// Takeover arithmetic shared by both roads. mode is never e_global here.
bool ApplyTakeoverRule(TakeoverState& state, int32_t mode, float& value, float input);
// e_legacy_relative: the value a two's-complement relative controller stands for.
float LegacyRelativeValue(float input);

class MidiLearnAudioFace : public WrapperLib::IProcessMidiLearn
{
public:
    // The host's audio thread, the second part's worker and room for one more.
    static constexpr size_t kReaderSlots = 3;

    explicit MidiLearnAudioFace(const std::atomic<int32_t>& globalMode);

    // --- Audio side.
    WrapperLib::SMidiLearnAssignment GetAssignmentForCC(int32_t controllerNumber, int32_t channel) const override;
    bool ApplyTakeover(int32_t controllerNumber, int32_t channel, int32_t takeoverMode, float& value,
                       float incoming) override;
    void ResetLastValueTables() override { RequestResetAll(); }
    // The state of a key after pending resets (tests read it once the audio side is idle).
    TakeoverState PeekState(int32_t key);

    // --- Message thread.
    void Publish(std::unique_ptr<SMidiLearnTable> table) { mTable.Publish(std::move(table)); }
    void Reclaim() { mTable.Reclaim(); }
    const SMidiLearnTable* Current() const { return mTable.Current(); }
    size_t RetiredCount() const { return mTable.RetiredCount(); }
    void RequestResetAll() { mResetGeneration.fetch_add(1, std::memory_order_release); }
    void RequestResetKey(int32_t key);

private:
    struct SAudioState
    {
        TakeoverState mState;
        uint32_t mGeneration = 0;
    };
    // Applies the resets requested since the key was last used.
    TakeoverState& StateOf(int32_t key);

    const std::atomic<int32_t>& mGlobalMode;
    mutable PublishedSnapshot<SMidiLearnTable, kReaderSlots> mTable;
    std::atomic<uint32_t> mResetGeneration{0};
    std::array<std::atomic<bool>, MidiAssignmentConfig::kNbAssignableControllers> mKeyResets{};
    std::array<SAudioState, MidiAssignmentConfig::kNbAssignableControllers> mStates{};
};
} // namespace JuceKelvoraLib

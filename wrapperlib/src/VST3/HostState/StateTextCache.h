#pragma once

// The state written last in the process and what it was written from. Instances that sit at
// the same untouched preset write the same bytes: a further instance, asked by its host while
// it loads, gives them again instead of capturing and writing them anew. Any difference in
// the inputs, however small, makes a new capture.

#include "wrapperlib/src/VST3/HostState/StateInputs.h"

#include <memory>
#include <mutex>

namespace WrapperLib
{
struct SWrittenState
{
    // As the writing left it: non-finite values zeroed.
    JuceKelvoraLib::PresetData mRecord;
    std::string mText;
};

class StateTextCache
{
public:
    static StateTextCache& Process();

    // The state written from inputs equal to these; null when the last one was written from others.
    std::shared_ptr<const SWrittenState> Find(const SStateInputs& inputs) const;
    void Keep(const SStateInputs& inputs, std::shared_ptr<const SWrittenState> written);
    void Clear();

private:
    // A stored value with its own copy of the name: the descriptor may go with its instance.
    struct SKeptValue
    {
        std::string mName;
        uint32_t mSlot = 0;
        bool mIsFloat = true;
        bool mKept = false;
        float mValue = 0.0f;
        std::string mBytes;
    };

    bool Matches(const SStateInputs& inputs) const;

    mutable std::mutex mMutex;
    JuceKelvoraLib::PresetData mEdited;
    bool mModified = false;
    std::string mVersion;
    std::vector<SKeptValue> mValues;
    std::shared_ptr<const SWrittenState> mWritten;
};
} // namespace WrapperLib

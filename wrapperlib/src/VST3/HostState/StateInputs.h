#pragma once

// What a capture of the host state reads: the edited preset it starts from, its modified mark,
// the instrument's version and what it stores of each state parameter. Equal inputs make the
// same record and the same text, which is what lets a process keep one written state.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
struct ParamDescriptor;

// One parameter as a capture stores it: its value under its key, or no entry at all.
struct SStoredValue
{
    const ParamDescriptor* mDescriptor = nullptr;
    uint32_t mSlot = 0;
    bool mIsFloat = true;
    // False: the record holds no entry for it (a default left out, a value reset on load).
    bool mKept = false;
    float mValue = 0.0f;
    std::string mBytes;
};

struct SStateInputs
{
    const JuceKelvoraLib::PresetData* mEdited = nullptr;
    bool mModified = false;
    std::string mVersion;
    std::vector<SStoredValue> mValues;
};

// Every field, archived or not: records that compare equal here write the same text.
bool SameContent(const JuceKelvoraLib::PresetDataId& a, const JuceKelvoraLib::PresetDataId& b);
bool SameContent(const JuceKelvoraLib::PresetData& a, const JuceKelvoraLib::PresetData& b);
} // namespace WrapperLib

#pragma once

#include <cstdint>

namespace WrapperLib
{
// Catalogue numbers of the instruments whose presets follow rules of their own. Presets, their
// metadata and the preset database store these numbers, so they never change.
enum EInstrumentKind : int32_t
{
    kInstrumentQuodeck = 1,   // preset host, first edition
    kInstrumentCorvane = 4,   // parts "Patch" 0, 1 ...
    kInstrumentFennick = 7,   // parts "PROG" 0 (upper) and 1 (lower)
    kInstrumentMarrowe = 13,  // parts "Voice" 0, 1 ...
    kInstrumentAmbrel = 26,   // parts "Voice" 0, 1 ...
    kInstrumentTandrel = 50,  // preset host among the effects
    kInstrumentQuodeckV = 60, // preset host, current edition
};

// The preset hosts: their presets hold parts counted from 1, part 0 being the whole preset.
constexpr bool IsPresetHostInstrument(int64_t instrument)
{
    return instrument == kInstrumentQuodeck || instrument == kInstrumentTandrel ||
           instrument == kInstrumentQuodeckV;
}
} // namespace WrapperLib

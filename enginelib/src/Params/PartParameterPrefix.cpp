#include "enginelib/src/Params/PartParameterPrefix.h"

#include "enginelib/src/Params/InstrumentKinds.h"

namespace WrapperLib
{
SPartParameterPrefix GetPartParameterPrefix(int64_t part, int64_t instrument)
{
    if (part < 0)
        return {};
    const std::string number = std::to_string(part);
    const std::string next = std::to_string(part + 1);
    if (IsPresetHostInstrument(instrument))
    {
        if (part == 0)
            return {};
        return {"_Slot" + number + "_", "Part " + number};
    }
    switch (instrument)
    {
    case kInstrumentCorvane:
        return {"Patch" + number + "_", "Patch " + next};
    case kInstrumentFennick:
        return {"PROG" + number + "_", part == 0 ? "Upper" : "Lower"};
    case kInstrumentMarrowe:
    case kInstrumentAmbrel:
        return {"Voice" + number + "_", "Voice " + next};
    default:
        return {};
    }
}
} // namespace WrapperLib

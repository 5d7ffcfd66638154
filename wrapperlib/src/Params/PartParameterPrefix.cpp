/*
 * Turns a slot number and a preset kind into name prefixes; a negative slot gets the empty texts
 * of slot 0.
 */
#include "wrapperlib/src/Params/PartParameterPrefix.h"

namespace WrapperLib
{
SPartParameterPrefix GetPartParameterPrefix(int32_t slot, int32_t presetKind)
{
    const bool partKind = presetKind == 1 || presetKind == 50 || presetKind == 60;
    if (!partKind || slot <= 0)
        return {};
    const std::string number = std::to_string(slot);
    return {"_Slot" + number + "_", "Part " + number};
}
} // namespace WrapperLib

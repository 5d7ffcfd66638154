#pragma once

// The lights of a hardware keyboard's keys, as a host that drives them offers them to the
// plug-in; a VST3 host offers none.

#include <cstdint>

namespace WrapperLib
{
class IKeyLightListener
{
public:
    // Colour numbers the reactions use.
    static constexpr uint8_t kLowerZone = 1;
    static constexpr uint8_t kUpperZone = 6;
    static constexpr uint8_t kThirdZone = 10;
    static constexpr uint8_t kWholeKeyboard = 16;
    static constexpr uint8_t kSilentKey = 17;

    virtual ~IKeyLightListener() = default;
    virtual void SetKeyColour(uint32_t key, uint8_t colour) = 0;
    virtual void SetKeyPressed(uint32_t key, bool pressed) = 0;
};
} // namespace WrapperLib

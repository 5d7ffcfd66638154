#pragma once

// What a change of a hardware control means for the browser, by the hardware that sends it:
// a relative encoder's step (reset to its centre after each turn), a generic knob's step from
// its last position, and a button that sends one message per press in one host. Each
// controller owns its decoders, so two plug-in instances never calibrate or toggle each
// other's controls. Message thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace WrapperLib
{
class HardwareControlDecoders
{
public:
    // The normalised MIDI value 64 in single precision.
    static constexpr float kEncoderCentre = 0.503937f;
    // The host whose small controller sends its button once per press.
    static constexpr uint32_t kToggleButtonHost = 10;

    // The selected hardware controller's name, the host's code, and the writer that puts a
    // parameter back (source, id, value).
    using NameProvider = std::function<std::string()>;
    using HostProvider = std::function<uint32_t()>;
    using ValueWriter = std::function<void(int32_t, uint32_t, float)>;

    HardwareControlDecoders(NameProvider controllerName, HostProvider hostCode, ValueWriter writer)
        : mControllerName(std::move(controllerName)), mHostCode(std::move(hostCode)), mWriter(std::move(writer))
    {
    }

    // -1, 0 or +1.
    int32_t GetEncoderStep(uint32_t paramId, float value);
    float GetButtonState(uint32_t paramId, float value);
    // The models with the browse-filter encoder, by exact name.
    bool IsTastroTwoOrLite() const;

private:
    NameProvider mControllerName;
    HostProvider mHostCode;
    ValueWriter mWriter;
    std::map<uint32_t, float> mLastValues;
    std::map<uint32_t, float> mButtonStates;
};
} // namespace WrapperLib

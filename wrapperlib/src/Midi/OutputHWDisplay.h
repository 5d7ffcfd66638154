#pragma once

#include "wrapperlib/src/Midi/IHardwareDisplay.h"

#include <cstdint>
#include <string>

namespace WrapperLib
{
class BaseController;

// What the hardware keyboard's display shows and the state of its parameter echo. Owned by
// the plug-in controller.
class OutputHWDisplay : public IHardwareDisplay
{
public:
    explicit OutputHWDisplay(BaseController* owner) : mOwner(owner) {}
    OutputHWDisplay(const OutputHWDisplay&) = delete;
    OutputHWDisplay& operator=(const OutputHWDisplay&) = delete;

    // The display's two lines, split at the first line break; the keyboard itself is reached
    // once hardware controllers are connected.
    void SetDisplayText(const std::string& text) override
    {
        const size_t end = text.find('\n');
        mTopLine = text.substr(0, end);
        mBottomLine = end == std::string::npos ? std::string() : text.substr(end + 1);
    }
    const std::string& GetTopLine() const { return mTopLine; }
    const std::string& GetBottomLine() const { return mBottomLine; }

    // After a preset was loaded into the main slot.
    void ResetPresetState()
    {
        mEchoState = 0;
        mEchoMask = 0xFF;
        mEchoValue = 0;
    }

    // A parameter a control of a "display_values" hardware moved; the hardware is reached once
    // hardware controllers are connected.
    void OnParamChanged(int32_t paramId, float value)
    {
        mLastParamId = paramId;
        mLastValue = value;
    }

    BaseController* GetOwner() const { return mOwner; }
    int32_t GetLastParamId() const { return mLastParamId; }
    float GetLastValue() const { return mLastValue; }
    uint8_t GetEchoState() const { return mEchoState; }
    uint8_t GetEchoMask() const { return mEchoMask; }
    int32_t GetEchoValue() const { return mEchoValue; }

private:
    BaseController* mOwner;
    std::string mTopLine;
    std::string mBottomLine;
    int32_t mLastParamId = -1;
    float mLastValue = 0.0f;
    uint8_t mEchoState = 0;
    uint8_t mEchoMask = 0xFF;
    int32_t mEchoValue = 0;
};
} // namespace WrapperLib

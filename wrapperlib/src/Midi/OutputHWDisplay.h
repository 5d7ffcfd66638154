#pragma once

// The two-line text the hardware keyboards show while a control changes a parameter, and the
// one-line text of the editor's message area. The text goes into slot 0's data parameter
// "Hardware Display", whose changes the output manager's "lcd" action sends to the keyboard.
// Message thread.

#include "wrapperlib/src/Midi/IHardwareDisplay.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParamValue.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace WrapperLib
{
struct ParamDescriptor;

// What the display needs of the plug-in controller.
class IHardwareDisplayHost
{
public:
    virtual ~IHardwareDisplayHost() = default;
    // Slot 0's "Hardware Display"; -1 when the description has none.
    virtual int32_t GetDisplayParamId() const = 0;
    virtual const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const = 0;
    // The instance's own mapping and unit of the parameter, through which its value is shown.
    virtual const MappingTools::PotardMapping& GetParamMapping(uint32_t paramId) const
    {
        return GetParamDescriptor(paramId).mMapping;
    }
    virtual const std::string& GetParamUnit(uint32_t paramId) const { return GetParamDescriptor(paramId).mUnit; }
    virtual int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) = 0;
    // The parameter's own name; empty for an unknown id.
    virtual std::string GetParamName(uint32_t paramId) const = 0;
    // The id of the slot's parameter of that name; -1 when none.
    virtual int32_t FindSlotParamId(uint32_t slot, const std::string& name) const = 0;
    // A data parameter's bytes up to the first NUL.
    virtual std::string GetParamDataAsString(uint32_t paramId) const = 0;
    virtual std::string GetMappedParamName(uint32_t paramId, bool withPrefix) = 0;
    // False when the mapped parameter drives nothing.
    virtual bool GetMappedParamId(uint32_t paramId, uint32_t& outId) = 0;
    // The editor's message area, when there is an editor with one.
    virtual void ShowMessage(const std::string& text) = 0;
};

class OutputHWDisplay : public IHardwareDisplay, public juce::MultiTimer
{
public:
    // Timer ids: restore the preset name (never started here), first and last refresh.
    static constexpr int kRestoreTimer = 0;
    static constexpr int kFirstRefreshTimer = 1;
    static constexpr int kLastRefreshTimer = 2;
    static constexpr int kFirstRefreshMs = 100;
    static constexpr int kLastRefreshMs = 500;
    static constexpr size_t kLineLength = 16;
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;

    explicit OutputHWDisplay(IHardwareDisplayHost& host) : mHost(host) {}
    ~OutputHWDisplay() override;
    OutputHWDisplay(const OutputHWDisplay&) = delete;
    OutputHWDisplay& operator=(const OutputHWDisplay&) = delete;

    // Writes the text, cut to the display parameter's size, with source 2.
    void SetDisplayText(const std::string& text) override;
    // The display parameter's two lines, split at the first line feed.
    std::string GetTopLine() const;
    std::string GetBottomLine() const;

    // A hardware control changed the parameter: composes both texts; the refreshes send them.
    void OnParamChanged(int32_t paramId, float value);
    // Public so that tests refresh without waiting.
    void timerCallback(int timerId) override;

    // After a preset was loaded into the main slot.
    void ResetPresetState()
    {
        mEchoState = 0;
        mEchoMask = 0xFF;
        mEchoValue = 0;
    }

    const std::string& GetDisplayText() const { return mDisplayText; }
    const std::string& GetTooltipText() const { return mTooltipText; }
    // The last parameter described, -1 before any.
    int32_t GetLastParamId() const { return mLastParamId; }
    float GetLastValue() const { return mLastValue; }
    uint8_t GetEchoState() const { return mEchoState; }
    uint8_t GetEchoMask() const { return mEchoMask; }
    int32_t GetEchoValue() const { return mEchoValue; }

private:
    // The value text of rules 1 to 3; empty when the processor writes it.
    std::string ValueText(uint32_t paramId, const ParamDescriptor& descriptor, float value);
    void Schedule();

    IHardwareDisplayHost& mHost;
    // What OnParamChanged composed; each refresh starts again from these.
    std::string mComposedDisplayText;
    std::string mComposedTooltipText;
    // What the last refresh sent.
    std::string mDisplayText;
    std::string mTooltipText;
    uint32_t mTooltipTextParam = kNoParam;
    int32_t mLastParamId = -1;
    float mLastValue = 0.0f;
    uint8_t mEchoState = 0;
    uint8_t mEchoMask = 0xFF;
    int32_t mEchoValue = 0;
};
} // namespace WrapperLib

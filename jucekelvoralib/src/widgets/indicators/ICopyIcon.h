#pragma once

// What the copy selector of the parameter actions needs of a copy icon, the marker of one
// block (a copy source or target): the selector reaches its icons only through this.

#include <string>

namespace JuceKelvoraLib
{
class ICopyIcon
{
public:
    virtual ~ICopyIcon() = default;

    // The block the icon stands for, counted from 1.
    virtual int GetIndex() const = 0;
    // 1 while the selector is in its copy mode, 0 otherwise.
    virtual void SetCopyMode(int copyMode) = 0;
    virtual int GetCopyMode() const = 0;
    virtual void SetIconText(const std::string& text) = 0;
    // Sets the animating flag and pulses three times at the period, in ms.
    virtual void StartPulse(int periodMs) = 0;
    // 0 default, 1 selected, 2 default with hover circle, 3 active.
    virtual int GetStatus() const = 0;
    // Takes the status when blockIndex (from 0) is this icon's block.
    virtual void UpdateStatus(int blockIndex, int status) = 0;
    virtual void SetIconVisible(bool visible) = 0;
    virtual bool IsIconVisible() const = 0;
};
} // namespace JuceKelvoraLib

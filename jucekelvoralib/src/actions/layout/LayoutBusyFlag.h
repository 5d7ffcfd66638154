#pragma once

// Sets a busy flag for a scope and gives it back its earlier value, so that a pass nested in
// a notification of the same pass leaves the outer one busy.

namespace JuceKelvoraLib
{
class LayoutBusyFlag
{
public:
    explicit LayoutBusyFlag(bool& flag) : mFlag(flag), mBefore(flag) { mFlag = true; }
    ~LayoutBusyFlag() { mFlag = mBefore; }
    LayoutBusyFlag(const LayoutBusyFlag&) = delete;
    LayoutBusyFlag& operator=(const LayoutBusyFlag&) = delete;

private:
    bool& mFlag;
    bool mBefore;
};
} // namespace JuceKelvoraLib

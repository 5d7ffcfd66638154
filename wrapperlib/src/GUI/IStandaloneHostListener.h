#pragma once

#include <cstdint>

namespace WrapperLib
{
// Receives the events of the maker's stand-alone host application.
class IStandaloneHostListener
{
public:
    // Kind 0: a MIDI device was connected (text: its name); kind 1: start the remote
    // console. Other kinds are ignored. The text may be null.
    static constexpr int32_t kDeviceConnected = 0;
    static constexpr int32_t kStartRemoteConsole = 1;

    virtual ~IStandaloneHostListener() = default;
    virtual void OnStandaloneHostEvent(int32_t kind, const char* text) = 0;
};
} // namespace WrapperLib

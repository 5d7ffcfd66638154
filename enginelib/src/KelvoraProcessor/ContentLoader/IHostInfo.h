#pragma once

#include <cstdint>

namespace WrapperLib
{
// What the description reader needs to know about the host application. The controller's
// host detection provides it; without one the host is unknown.
class IHostInfo
{
public:
    // Index 0 of the "PluginHostType" items.
    static constexpr int32_t kUnknownHost = 0;
    // Index 38, "Studio One", which some parameter attributes single out.
    static constexpr int32_t kStudioOneHost = 38;

    virtual ~IHostInfo() = default;

    // The host-type number: the item index of "PluginHostType".
    virtual int32_t DetectHostApplication() const = 0;
};

// The answer when nobody detected the host.
class UnknownHostInfo : public IHostInfo
{
public:
    int32_t DetectHostApplication() const override { return kUnknownHost; }

    static const UnknownHostInfo& Get()
    {
        static const UnknownHostInfo instance;
        return instance;
    }
};
} // namespace WrapperLib

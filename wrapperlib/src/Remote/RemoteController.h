#pragma once

namespace WrapperLib
{
// The remote text console of one plug-in instance; the controller creates it when the
// stand-alone host asks for it, and destroying it stops its server first.
class RemoteController
{
public:
    virtual ~RemoteController() = default;
};
} // namespace WrapperLib

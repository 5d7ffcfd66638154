#pragma once

#include "wrapperlib/src/GUI/IStandaloneHostListener.h"

namespace WrapperLib
{
// Tells the attached stand-alone host application about the plug-in's events; none is
// attached at first.
class StandaloneHostNotifier
{
public:
    virtual ~StandaloneHostNotifier() = default;

    void AttachHost(IStandaloneHostListener* host) { mHost = host; }
    IStandaloneHostListener* GetHost() const { return mHost; }

private:
    IStandaloneHostListener* mHost = nullptr;
};
} // namespace WrapperLib

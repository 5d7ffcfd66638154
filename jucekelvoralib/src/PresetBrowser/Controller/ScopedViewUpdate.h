#pragma once

// The browser's mark that a refilter or the view's first update runs: set for a scope, cleared
// on every way out.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib
{
class PresetBrowserController::ScopedViewUpdate
{
public:
    explicit ScopedViewUpdate(PresetBrowserController& controller) : mFlag(controller.mRefiltering) { mFlag = true; }
    ~ScopedViewUpdate() { mFlag = false; }
    ScopedViewUpdate(const ScopedViewUpdate&) = delete;
    ScopedViewUpdate& operator=(const ScopedViewUpdate&) = delete;

private:
    bool& mFlag;
};
} // namespace JuceKelvoraLib

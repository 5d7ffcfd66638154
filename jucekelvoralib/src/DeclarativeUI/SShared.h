#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
class IUIHost;

// The build context handed to every XML-built component, action and widget factory.
struct SShared
{
    // Named numbers for expressions and boolean attributes.
    std::map<std::string, double> mNumericConstants;
    // Named texts substituted into names (ResolveConstant).
    std::map<std::string, std::string> mStringConstants;
    std::string mResourcesFolder;
    // The processing slot being built.
    int32_t mSlot = 0;
    // Not owned: the plug-in whose slot is being built; null outside a plug-in's build.
    IUIHost* mController = nullptr;
    // Of the current resolution against the last one.
    float mScale = 1.0f;
};
} // namespace JuceKelvoraLib::DeclarativeUI

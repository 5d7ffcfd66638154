#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <map>
#include <string>

namespace WrapperLib
{
class IBaseController;
}

namespace JuceKelvoraLib::DeclarativeUI
{
// The build context handed to every XML-built component, action and widget factory.
struct SShared
{
    // Named numbers for expressions and boolean attributes.
    std::map<std::string, double> mNumericConstants;
    // Named texts substituted into names (ResolveConstant).
    std::map<std::string, std::string> mStringConstants;
    // Named colours of the layout's constants, for colour attributes.
    std::map<std::string, juce::Colour> mColourConstants;
    std::string mResourcesFolder;
    // The processing slot being built.
    int32_t mSlot = 0;
    // Not owned: the controller whose slot is being built; null outside a controller's build.
    WrapperLib::IBaseController* mController = nullptr;
    // Of the current resolution against the last one.
    float mScale = 1.0f;
};
} // namespace JuceKelvoraLib::DeclarativeUI

#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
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
};
} // namespace JuceKelvoraLib::DeclarativeUI

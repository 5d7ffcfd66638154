#pragma once

// The desktop's displays as the builder and the root view see them, read from JUCE.

#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"

namespace JuceKelvoraLib::DeclarativeUI
{
class JuceDisplayList : public IDisplayList
{
public:
    std::vector<SDisplay> GetDisplays() const override;
    // The process's one instance.
    static const JuceDisplayList& Desktop();
};
} // namespace JuceKelvoraLib::DeclarativeUI

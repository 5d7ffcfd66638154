#pragma once

// The named colour table, one per process. Until the table itself arrives, a colour text is
// read as a hexadecimal ARGB number.

#include "basictools/Singleton.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class KColour : public CSingleton<KColour>
{
public:
    juce::Colour ResolveColour(const DeclarativeUI::SShared& /*inShared*/, const std::string& inText) const
    {
        return juce::Colour(static_cast<juce::uint32>(juce::String(inText).getHexValue64()));
    }
};
} // namespace JuceKelvoraLib

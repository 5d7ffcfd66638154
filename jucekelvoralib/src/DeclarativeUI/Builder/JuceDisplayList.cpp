/*
 * Copies JUCE's display list into the builder's own display records, afresh on each call.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/JuceDisplayList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib::DeclarativeUI
{
std::vector<SDisplay> JuceDisplayList::GetDisplays() const
{
    std::vector<SDisplay> displays;
    // Without a message manager JUCE's desktop is not touched, and the empty list makes
    // FindDisplayForPoint answer null.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return displays;
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        displays.push_back({display.totalArea, display.userArea, display.scale});
    return displays;
}

const JuceDisplayList& JuceDisplayList::Desktop()
{
    static const JuceDisplayList list;
    return list;
}
} // namespace JuceKelvoraLib::DeclarativeUI

#pragma once

// One value found by the search, drawn as a centred text in its section of the
// result dialog; a click applies it through its bar.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/FilterCallback.h"

namespace JuceKelvoraLib
{
class SmartSearchBarPresetBrowser;

class SearchResultComponent : public DeclarativeUI::SmartComponent
{
public:
    struct SColours
    {
        juce::Colour mBackground;
        juce::Colour mText;
        juce::Colour mHover;
    };

    SearchResultComponent(FilterType type, const std::string& name, int index, const SColours& colours,
                          PresetBrowserController* controller, SmartSearchBarPresetBrowser* bar);

    void mouseDown(const juce::MouseEvent& event) override;

    FilterCallback mFilterCallback;
    int mIndex;
    SmartSearchBarPresetBrowser* mSearchBar;
};
} // namespace JuceKelvoraLib

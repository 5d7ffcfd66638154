// The empty Leveling page.

#include "jucekelvoralib/src/sounddesign/Views/TabLeveling.h"

namespace JuceKelvoraLib::SoundDesignManager
{
TabLeveling::TabLeveling(SoundDesignerModeController& controller)
    : juce::Component("Leveling"), mController(&controller)
{
    mController->AddObserver(this);
}

TabLeveling::~TabLeveling()
{
    // Undoes the registration made in the constructor, so the controller is not left with a
    // pointer to a destroyed page; the controller must outlive it.
    mController->RemoveObserver(this);
}

void TabLeveling::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
}
} // namespace JuceKelvoraLib::SoundDesignManager

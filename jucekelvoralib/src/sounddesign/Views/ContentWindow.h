#pragma once

// The sound-design window's content: it owns the mode controller (made first, destroyed last)
// and lays out the toolbar, the tabs and the status bar from top to bottom.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/BottomInfoBar.h"
#include "jucekelvoralib/src/sounddesign/Views/Tab.h"
#include "jucekelvoralib/src/sounddesign/Views/ToolbarSoundDesigner.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace JuceKelvoraLib::SoundDesignManager
{
class ContentWindow : public juce::Component
{
public:
    // The display's size sizes the validation page.
    ContentWindow(IPresetManager& presetManager, float displayWidth, float displayHeight,
                  SModeControllerOptions options = {});
    ~ContentWindow() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    SoundDesignerModeController& GetController() { return mController; }
    ToolbarSoundDesigner& GetToolbar() { return mToolbar; }
    Tab& GetTabs() { return mTab; }
    BottomInfoBar& GetBar() { return mBar; }

private:
    juce::Colour mBackgroundColour;
    SoundDesignerModeController mController;
    ToolbarSoundDesigner mToolbar;
    Tab mTab;
    BottomInfoBar mBar;
    float mDisplayWidth;
    float mDisplayHeight;
};
} // namespace JuceKelvoraLib::SoundDesignManager

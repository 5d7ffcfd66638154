// The window around the content.

#include "jucekelvoralib/src/sounddesign/Views/SoundDesignerWindow.h"

namespace JuceKelvoraLib::SoundDesignManager
{
SoundDesignerWindow::SoundDesignerWindow(IPresetManager& presetManager, bool standalone, float displayWidth,
                                         float displayHeight, SModeControllerOptions options)
    : ClosableToolWindow(kTitle, juce::Colour(0xFFF0F0F0), juce::DocumentWindow::allButtons),
      mContent(presetManager, displayWidth, displayHeight, std::move(options))
{
    setContentNonOwned(&mContent, false);
    setAlwaysOnTop(!standalone);
    setResizable(true, true);
}

SoundDesignerWindow::~SoundDesignerWindow()
{
    // The content is a member: the window lets go of it before it goes.
    clearContentComponent();
}
} // namespace JuceKelvoraLib::SoundDesignManager

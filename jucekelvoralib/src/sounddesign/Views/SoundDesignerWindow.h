#pragma once

// The sound-design window, which the preset browser's settings menu opens in sound-design mode
// and whose close button deletes it. On top of the host's windows unless the program runs
// standalone; resizable from its bottom-right corner.

#include "jucekelvoralib/src/sounddesign/Views/ContentWindow.h"

#include "jucekelvoralib/src/Support/ClosableToolWindow.h"

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace JuceKelvoraLib::SoundDesignManager
{
class SoundDesignerWindow : public ClosableToolWindow
{
public:
    static constexpr const char* kTitle = "Sound Design Manager";

    SoundDesignerWindow(IPresetManager& presetManager, bool standalone, float displayWidth, float displayHeight,
                        SModeControllerOptions options = {});
    ~SoundDesignerWindow() override;

    ContentWindow& GetContent() { return mContent; }

private:
    ContentWindow mContent;
};
} // namespace JuceKelvoraLib::SoundDesignManager

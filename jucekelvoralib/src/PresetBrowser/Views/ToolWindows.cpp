// The tool windows' shells.

#include "jucekelvoralib/src/PresetBrowser/Views/ToolWindows.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

namespace JuceKelvoraLib
{
ClosableToolWindow::ClosableToolWindow(const juce::String& title)
    : juce::DocumentWindow(title, juce::Colours::black, juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar(true);
    setContentOwned(new juce::Component(), false);
}

void ClosableToolWindow::closeButtonPressed()
{
    // Copied first: the action destroys this window and with it the member.
    const std::function<void()> action = mCloseAction;
    if (action)
        GuardGui(*this, "closeButtonPressed", [&] { action(); });
}

namespace SoundDesignManager
{
SoundDesignerWindow::SoundDesignerWindow(IPresetManager& manager, bool soundDesignFlag, int /*displayWidth*/,
                                         int /*displayHeight*/)
    : ClosableToolWindow("Sound Design"), mPresetManager(manager), mSoundDesignFlag(soundDesignFlag)
{
}
} // namespace SoundDesignManager

namespace TutoEditor
{
TutoEditorWindow::TutoEditorWindow(IPresetManager& manager, DeclarativeUI::UIBuilder* builder)
    : ClosableToolWindow("Tuto Editor"), ISmartComponentListener("TutoEditorWindow"), mPresetManager(manager),
      mUIBuilder(builder)
{
}

void TutoEditorWindow::onSmartComponentClicked(DeclarativeUI::SmartComponent* /*component*/,
                                               const juce::MouseEvent& /*event*/)
{
}
} // namespace TutoEditor
} // namespace JuceKelvoraLib

// The content's parts and their layout.

#include "jucekelvoralib/src/sounddesign/Views/ContentWindow.h"

#include "jucekelvoralib/src/sounddesign/PackValidation.h"
#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include <algorithm>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
ContentWindow::ContentWindow(IPresetManager& presetManager, float displayWidth, float displayHeight,
                             SModeControllerOptions options)
    : juce::Component("Sound design content"), mBackgroundColour(juce::Colour::fromString("FF1b1b20")),
      mController(presetManager, std::move(options)), mToolbar(mController), mTab(mController, mToolbar, displayWidth),
      mBar(mController), mDisplayWidth(displayWidth), mDisplayHeight(displayHeight)
{
    // Without the dictionaries the run skips the spell check.
    mController.SetSpellChecker(MakeResourceSpellChecker());
    mToolbar.SetValidationJob(
        [this](SPackSnapshot snapshot) { return ValidatePack(mController, std::move(snapshot)); });
    addAndMakeVisible(mToolbar);
    addAndMakeVisible(mTab);
    addAndMakeVisible(mBar);
}

ContentWindow::~ContentWindow()
{
    // A running job is asked to stop before the views go; the controller waits for it last.
    mController.RequestCancel();
}

void ContentWindow::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
}

void ContentWindow::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int toolbar = std::min(h / 32, h);
    const int bar = std::min(h / 24, h - toolbar);
    mToolbar.setBounds(0, 0, w, toolbar);
    mBar.setBounds(0, h - bar, w, bar);
    mTab.setBounds(0, toolbar, w, h - toolbar - bar);
}
} // namespace JuceKelvoraLib::SoundDesignManager

#pragma once

// The window's status bar: the status line on the colour of its kind, fading to black once no
// task runs; while a task runs, the progress over its left three quarters and CANCEL on the
// right quarter. Its 3 ms timer ends a finished task on the message thread.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib::SoundDesignManager
{
class BottomInfoBar : public juce::Component,
                      public juce::Button::Listener,
                      public ObserverSoundDesigner,
                      public juce::Timer
{
public:
    static constexpr int kTickMs = 3;
    static constexpr float kFadeStep = 0.0075f;
    static constexpr float kFadeEnd = 0.75f;

    explicit BottomInfoBar(SoundDesignerModeController& controller);
    ~BottomInfoBar() override;

    // Shows CANCEL and restarts the fade and the timer.
    void OnStateChanged(const int& activeTab) override;
    void OnPresetListChanged() override {}
    void timerCallback() override;
    void buttonClicked(juce::Button* button) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    const juce::Label& GetLabel() const { return mLabel; }
    juce::TextButton& GetCancelButton() { return mCancelButton; }
    float GetFade() const { return mFade; }

private:
    void Tick();
    void PlaceChildren(bool withCancel);

    // Before the button that uses it.
    SDLookAndFeel mLookAndFeel;
    // How far the message colour has faded to black, 0 to 1.
    float mFade = 0.0f;
    juce::Label mLabel;
    SoundDesignerModeController* mController;
    juce::Colour mMessageColour{0xFF000000};
    juce::TextButton mCancelButton;
    juce::Colour mProgressColour{0xFF03BCFA};
};
} // namespace JuceKelvoraLib::SoundDesignManager

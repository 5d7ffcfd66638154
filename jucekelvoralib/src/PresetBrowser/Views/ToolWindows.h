#pragma once

// The two hidden tool windows that the settings menu opens: the sound-design window and the
// tutorial editor. Each is a document window with the native title bar whose close button
// runs the action its owner gives it; their contents come later.

#include "jucekelvoralib/src/DeclarativeUI/ISmartComponentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace JuceKelvoraLib
{
class IPresetManager;

namespace DeclarativeUI
{
class UIBuilder;
}

// A document window whose close button runs an owner's action, caught and logged under
// "gui": the action destroys the window, so nothing of it is touched afterwards.
class ClosableToolWindow : public juce::DocumentWindow
{
public:
    explicit ClosableToolWindow(const juce::String& title);
    void SetCloseAction(std::function<void()> action) { mCloseAction = std::move(action); }
    void closeButtonPressed() override;

private:
    std::function<void()> mCloseAction;
};

namespace SoundDesignManager
{
class SoundDesignerWindow : public ClosableToolWindow
{
public:
    SoundDesignerWindow(IPresetManager& manager, bool soundDesignFlag, int displayWidth, int displayHeight);
    bool GetSoundDesignFlag() const { return mSoundDesignFlag; }
    IPresetManager& GetPresetManager() const { return mPresetManager; }

private:
    IPresetManager& mPresetManager;
    bool mSoundDesignFlag = false;
};
} // namespace SoundDesignManager

namespace TutoEditor
{
// Hears clicks on every named component once made the builder's global listener.
class TutoEditorWindow : public ClosableToolWindow, public DeclarativeUI::ISmartComponentListener
{
public:
    TutoEditorWindow(IPresetManager& manager, DeclarativeUI::UIBuilder* builder);
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    IPresetManager& GetPresetManager() const { return mPresetManager; }
    DeclarativeUI::UIBuilder* GetUIBuilder() const { return mUIBuilder; }

private:
    IPresetManager& mPresetManager;
    DeclarativeUI::UIBuilder* mUIBuilder = nullptr;
};
} // namespace TutoEditor
} // namespace JuceKelvoraLib

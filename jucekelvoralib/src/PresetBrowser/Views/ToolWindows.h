#pragma once

// The tutorial editor, one of the two hidden tool windows that the settings menu opens (the
// sound-design window has its own library): a document window with the native title bar whose
// close button runs the action its owner gives it; its content comes later.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/Support/ClosableToolWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
class IPresetManager;

namespace DeclarativeUI
{
class UIBuilder;
}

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

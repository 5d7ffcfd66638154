#pragma once

// The tutorial editor's desktop window: on the left third the toolbar, the list of steps and
// the step buttons; on the right two thirds the step editor. It edits tutorial files while the
// instrument's own interface stays open beside it; its controller hears clicks on the named
// components of that interface. Message thread only.

#include "jucekelvoralib/src/Support/ClosableToolWindow.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TELookAndFeel.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorController.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorToolbar.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoStepEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace JuceKelvoraLib::TutoEditor
{
class TutoStepItem;

class ContentWindow : public juce::Component, public juce::Button::Listener, public TutoCompObserver
{
public:
    static constexpr juce::uint32 kBackgroundColour = 0xFF1B1B20;
    static constexpr juce::uint32 kGreen = 0xFF008000;
    static constexpr juce::uint32 kDarkBlue = 0xFF00008B;
    static constexpr int kItemHeight = 35;

    explicit ContentWindow(TutoEditorController* controller);
    ~ContentWindow() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void Update() override;
    // The step editor and the step list, hidden while a toolbar prompt is open.
    void SetStepsVisible(bool visible);

    TutoEditorToolbar& GetToolbar() { return mToolbar; }
    TutoStepEditor& GetStepEditor() { return mStepEditor; }
    juce::Component& GetStepList() { return mStepList; }
    juce::Viewport& GetViewport() { return mViewport; }
    juce::TextButton& GetNewStepButton() { return mNewStepButton; }
    juce::TextButton& GetMoveUpButton() { return mMoveUpButton; }
    juce::TextButton& GetMoveDownButton() { return mMoveDownButton; }
    std::vector<TutoStepItem*> GetItems() const;

private:
    TutoEditorController* mController = nullptr;
    juce::Colour mBackgroundColour{kBackgroundColour};
    // Before the buttons that use it, so that it outlives them.
    TELookAndFeel mLookAndFeel;
    TutoEditorToolbar mToolbar;
    TutoStepEditor mStepEditor;
    juce::Component mStepList;
    std::vector<std::unique_ptr<TutoStepItem>> mItems;
    juce::Viewport mViewport;
    juce::TextButton mNewStepButton{"New Step"};
    juce::TextButton mMoveUpButton{"Move Up"};
    juce::TextButton mMoveDownButton{"Move Down"};
    int32_t mStepCount = 0;
};

// The close action (set by the opener) detaches the controller and deletes the window; the
// window never closes itself.
class TutoEditorWindow : public ClosableToolWindow
{
public:
    static constexpr juce::uint32 kWindowColour = 0xFFF0F0F0;

    TutoEditorWindow(IPresetManager& presetManager, TutorialAction* tutorialAction, TutoZoneSelection* zoneSelection,
                     DeclarativeUI::SShared* shared, bool notAlwaysOnTop);
    ~TutoEditorWindow() override;

    TutoEditorController& GetController() { return mController; }
    ContentWindow& GetContent() { return mContent; }

private:
    TutoEditorController mController;
    ContentWindow mContent;
};
} // namespace JuceKelvoraLib::TutoEditor

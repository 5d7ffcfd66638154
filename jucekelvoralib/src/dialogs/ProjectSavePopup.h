#pragma once

// The popup that asks for a project name: a title, a one-line name field and Cancel and Ok.
// The project panel fills it and opens it with the operation to run on the accepted name
// (save a copy, a new project, a rename). Half a second after opening, the field takes the
// keyboard focus with its whole text selected.
//
// The name is committed only by Return in the field or by Ok, at most once per opening; a
// focus loss commits nothing (a press on Cancel or Ok ends the edit first). The field's
// allowed set still lets ".", ".." and names of points through: the popup hands the text on
// unchecked, and the project store forms paths only after IsSafeNameComponent.

#include "jucekelvoralib/src/widgets/panels/KTopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <string>

namespace JuceKelvoraLib
{
class Button;
class TextBox;

class ProjectSavePopup : public KTopLevelComponent, public juce::Timer
{
public:
    using SaveCallback = std::function<void(const std::string& name)>;
    // Whether a component is the project panel the popup belongs to.
    using PanelCheck = std::function<bool(const DeclarativeUI::SmartComponent&)>;

    static constexpr uint8_t kOptions = kCloseOnClick | kCloseOnEscape | kDarkenParent | kCenterOnOpening;
    static constexpr int kFocusDelayMs = 500;
    static constexpr const char* kPanelName = "Project Main Panel";

    ProjectSavePopup(const std::string& name, PanelCheck isProjectPanel);
    ~ProjectSavePopup() override;

    // Sets the options and the placement mode, then reads the top-level attributes.
    static ProjectSavePopup* Create(const XmlTools::Node* node, const std::string& name,
                                    DeclarativeUI::SShared& shared, PanelCheck isProjectPanel);

    // The name through the field's input filter, the caret at its start; an empty title
    // shows the layout's.
    void SetNameAndTitle(const std::string& name, const std::string& title);
    // Opens the popup and keeps the callback; an empty callback opens nothing (warning).
    void OpenWithCallback(SaveCallback callback, const std::string& effect);

    void UpdateAfterChildrenLoading() override;
    // std::runtime_error when the project panel is missing below the root.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    // Only OpenWithCallback opens the popup.
    void OpenComponent(const std::string& /*effect*/) override {}
    void CloseComponent(const std::string& effect) override;
    void timerCallback() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onTextBoxEditingEnded(DeclarativeUI::SmartComponent* component, bool validated) override;
    void onTextBoxReturnKeyPressed(DeclarativeUI::SmartComponent* component) override;

    TextBox* GetNameEditor() const { return mNameEditor; }
    Button* GetTitle() const { return mTitle; }
    Button* GetCancelButton() const { return mCancelButton; }
    Button* GetOkButton() const { return mOkButton; }
    DeclarativeUI::SmartComponent* GetProjectPanel() const { return mProjectPanel; }
    const std::string& GetDefaultTitle() const { return mDefaultTitle; }

private:
    // Runs the callback with the field's text once per opening, then closes.
    void Commit();

    PanelCheck mIsProjectPanel;
    TextBox* mNameEditor = nullptr;
    Button* mCancelButton = nullptr;
    Button* mOkButton = nullptr;
    Button* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mProjectPanel = nullptr;
    SaveCallback mOnSave;
    std::string mDefaultTitle;
    bool mCommitted = false;
};
} // namespace JuceKelvoraLib

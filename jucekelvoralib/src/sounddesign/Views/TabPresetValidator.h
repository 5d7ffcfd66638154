#pragma once

// The "Validation" page: the last run's findings in an "Errors " and a "Warnings " panel, one
// folding group per kind, and "Export" of every finding as comma-separated text. A
// notification on this tab rebuilds the page later on the message thread, never inside the
// click that caused it; while a task runs the page's buttons are disabled.

#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"
#include "jucekelvoralib/src/sounddesign/Views/ValidationGroup.h"

#include "jucekelvoralib/src/Support/FileChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
// Every finding as the page exports it: title, "", header, the errors, "", the warnings, "".
// False when the file could not be written whole: an earlier file at path is then kept as it was.
bool WriteValidationResults(const std::string& path, const std::string& pack, std::time_t when,
                            const PresetCheckResultContainer& errors, const PresetCheckResultContainer& warnings);

class TabPresetValidator : public juce::Component,
                           public juce::Button::Listener,
                           public ObserverSoundDesigner,
                           public juce::AsyncUpdater
{
public:
    static constexpr int kExportHeight = 40;
    static constexpr int kPanelInset = 15;
    static constexpr juce::uint32 kBackgroundColour = 0xFF27272D;

    // displayWidth: the width of the display the window was made for; a page at least half as
    // wide shows the panels side by side.
    TabPresetValidator(SoundDesignerModeController& controller, float displayWidth);
    ~TabPresetValidator() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void OnStateChanged(const int& activeTab) override;
    void OnPresetListChanged() override {}
    void buttonClicked(juce::Button* button) override;
    void handleAsyncUpdate() override;

    // Both panels rebuilt from the controller's containers.
    void Refresh();
    // Clears the selection of every group but the one kept.
    void DeselectOtherGroups(const GroupPresetToValidate* keep);
    void ExportValidationResults();

    void SetFileChooser(std::unique_ptr<IFileChooser> chooser) { mFileChooser = std::move(chooser); }
    void SetClock(std::function<std::time_t()> clock) { mClock = std::move(clock); }

    std::vector<GroupPresetToValidate*> GroupsOf(bool errors) const;
    juce::GroupComponent& GetBox(bool errors) { return errors ? mErrorsBox : mWarningsBox; }
    juce::Viewport& GetViewport(bool errors) { return errors ? mErrorsViewport : mWarningsViewport; }
    juce::Component& GetContainer(bool errors) { return errors ? mErrorsContainer : mWarningsContainer; }
    juce::TextButton& GetExportButton() { return mExportButton; }

private:
    void FillContainerComponent(juce::Component& container, const PresetCheckResultContainer& results);
    void ClearContainer(juce::Component& container);
    void LayOutPanel(bool errors, juce::Rectangle<int> panel);
    // Disabled while a task runs.
    void FollowTaskState();

    SDLookAndFeel mLookAndFeel;
    juce::GroupComponent mWarningsBox;
    juce::GroupComponent mErrorsBox;
    juce::Viewport mWarningsViewport;
    juce::Viewport mErrorsViewport;
    juce::Component mWarningsContainer;
    juce::Component mErrorsContainer;
    juce::TextButton mExportButton;
    SoundDesignerModeController& mController;
    juce::Colour mBackgroundColour{kBackgroundColour};
    float mDisplayWidth;
    std::unique_ptr<IFileChooser> mFileChooser;
    std::function<std::time_t()> mClock;
};
} // namespace JuceKelvoraLib::SoundDesignManager

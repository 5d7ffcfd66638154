/*
 * Turns a click on one of the export buttons into a job for the controller: StartExport() first
 * checks that no task is running, then takes the inputs and the time, and hands the finished job
 * over. The folder button takes another path, through an asynchronous chooser whose answer
 * ApplyFolder() stores as a preference and shows in the label. The page keeps only a plain pointer
 * to the controller, which must outlive it. Chooser and clock can be replaced from outside, and
 * both are used without a check, so neither may be empty.
 */
#pragma once

// The "Export" page: the export folder with its chooser, and the five exports of the pack,
// each a job that takes its inputs when its button is clicked.

#include "jucekelvoralib/src/sounddesign/PackExports.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"

#include "jucekelvoralib/src/Support/FileChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <ctime>
#include <functional>
#include <memory>

namespace JuceKelvoraLib::SoundDesignManager
{
// Not an observer of the controller: this class writes the folder label only in its constructor
// and in ApplyFolder().
class TabExport : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr juce::uint32 kBackgroundColour = 0xFF27272D;
    static constexpr juce::uint32 kButtonColour = 0xFF47464D;

    explicit TabExport(SoundDesignerModeController& controller);
    ~TabExport() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    void SetFileChooser(std::unique_ptr<IFileChooser> chooser) { mFolderChooser = std::move(chooser); }
    // The in-app export's stamp is read from it at the click.
    void SetClock(std::function<std::time_t()> clock) { mClock = std::move(clock); }

    juce::TextButton& GetExportYamlButton() { return mExportYamlButton; }
    juce::TextButton& GetExportInAppButton() { return mExportInAppButton; }
    juce::TextButton& GetExportCsvButton() { return mExportCsvButton; }
    juce::TextButton& GetExportCommentsButton() { return mExportCommentsButton; }
    juce::TextButton& GetSpellIssuesButton() { return mSpellIssuesButton; }
    juce::TextButton& GetSelectFolderButton() { return mSelectFolderButton; }
    juce::Label& GetFolderLabel() { return mFolderLabel; }

private:
    void StartExport(EPackExport which);
    void SelectFolder();
    void ApplyFolder(const std::string& path);

    // Declared before the buttons that use it, so it is destroyed after them.
    SDLookAndFeel mLookAndFeel;
    juce::TextButton mExportYamlButton{"Export to Yaml"};
    juce::TextButton mExportInAppButton{"Export to InApp"};
    juce::TextButton mExportCsvButton{"Export to .CSV"};
    juce::TextButton mExportCommentsButton{"Export Comments"};
    juce::TextButton mSpellIssuesButton{"Spell Issues"};
    juce::TextButton mSelectFolderButton{"Select Folder"};
    juce::Label mFolderLabel;
    std::unique_ptr<IFileChooser> mFolderChooser;
    SoundDesignerModeController* mController;
    juce::Colour mBackgroundColour{kBackgroundColour};
    std::function<std::time_t()> mClock;
};
} // namespace JuceKelvoraLib::SoundDesignManager

// The Export page's controls, its layout and what its buttons start.

#include "jucekelvoralib/src/sounddesign/Views/TabExport.h"

#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
// Leaves every bound unset: resized() places the controls once the page has a size. The clock
// starts as the system time and stays so until SetClock() replaces it.
TabExport::TabExport(SoundDesignerModeController& controller)
    : juce::Component("Export"), mFolderChooser(CreateAsyncFileChooser()), mController(&controller),
      mClock([] { return std::time(nullptr); })
{
    for (juce::TextButton* button : {&mExportYamlButton, &mExportInAppButton, &mExportCsvButton,
                                     &mExportCommentsButton, &mSpellIssuesButton, &mSelectFolderButton})
    {
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(kButtonColour));
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        button->setLookAndFeel(&mLookAndFeel);
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    // The window opens with the toolbar's status: a missing preference is told when an export
    // asks for the folder.
    const SoundDesignerModeController::SStatus opening = mController->GetStatus();
    // GetExportFolder() can replace the controller's status, so it is called between the copy
    // taken above and the SetStatus() below, which puts text and kind back. Moved out of that
    // pair, it would change what the toolbar opens with.
    mFolderLabel.setText("Export Folder: " + mController->GetExportFolder(), juce::dontSendNotification);
    mController->SetStatus(opening.mText, opening.mKind);
    mFolderLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(mFolderLabel);
}

TabExport::~TabExport()
{
    // The look-and-feel is a member too, and JUCE expects no component to refer to one that is
    // being destroyed, so the buttons styled in the constructor let go of it here. A button added
    // to that loop belongs in this one as well.
    for (juce::TextButton* button : {&mExportYamlButton, &mExportInAppButton, &mExportCsvButton,
                                     &mExportCommentsButton, &mSpellIssuesButton, &mSelectFolderButton})
        button->setLookAndFeel(nullptr);
}

void TabExport::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
}

void TabExport::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // At a height of 640 the folder row takes 20 pixels and the export row runs from 40 to 80,
    // which leaves a gap of 20 between them.
    mFolderLabel.setBounds(0, 0, w / 2, h / 32);
    mSelectFolderButton.setBounds(w / 2, 0, w / 2, h / 32);
    int column = 0;
    for (juce::TextButton* button :
         {&mExportYamlButton, &mExportInAppButton, &mExportCsvButton, &mExportCommentsButton, &mSpellIssuesButton})
    {
        // Multiplying before dividing keeps the rounding from adding up: at width 502 the buttons
        // start at 0, 100, 200, 301 and 401, each 100 wide.
        button->setBounds(column * w / 5, h / 16, w / 5, h / 16);
        ++column;
    }
}

void TabExport::buttonClicked(juce::Button* button)
{
    GuardWithStatus(*mController, *this, "buttonClicked", [&] {
        if (button == &mSelectFolderButton)
            SelectFolder();
        else if (button == &mExportYamlButton)
            StartExport(EPackExport::kDescriptor);
        else if (button == &mExportInAppButton)
            StartExport(EPackExport::kInApp);
        else if (button == &mExportCsvButton)
            StartExport(EPackExport::kTable);
        else if (button == &mExportCommentsButton)
            StartExport(EPackExport::kComments);
        else if (button == &mSpellIssuesButton)
            StartExport(EPackExport::kSpellIssues);
    });
}

void TabExport::StartExport(EPackExport which)
{
    // A running or ending task refuses the job (with its busy status) before anything is read.
    if (mController->GetTaskState() != SoundDesignerModeController::kTaskIdle)
    {
        mController->RunJob({});
        return;
    }
    // The clock is read once per export, at the click. The inputs are moved away on the next line
    // and must not be used after it.
    SExportInputs inputs = TakeExportInputs(*mController, which, mClock());
    mController->RunJob(MakePackExport(*mController, which, std::move(inputs)));
}

void TabExport::SelectFolder()
{
    SFileChooserRequest request;
    request.mTitle = "Choose a directory...";
    request.mInitialLocation = juce::File::getCurrentWorkingDirectory().getFullPathName().toStdString();
    request.mWildcard = "*";
    request.mFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
    juce::Component::SafePointer<TabExport> self(this);
    // The answer can come after the page is gone, so the callback holds a SafePointer, which turns
    // null with the page, instead of this. A cancelled dialog gives no path and leaves label,
    // preference and status as they were.
    mFolderChooser->Launch(request, [self](const std::vector<std::string>& paths) {
        if (self == nullptr || paths.empty() || paths.front().empty())
            return;
        GuardWithStatus(*self->mController, *self, "Select Folder", [&] { self->ApplyFolder(paths.front()); });
    });
}

void TabExport::ApplyFolder(const std::string& path)
{
    mFolderLabel.setText("Export path: " + path, juce::dontSendNotification);
    // Written to the preferences file when the plug-in next saves it.
    mController->mPresetManager->SetPreferenceString(kPrefSoundDesignExportFolderPath, path, false);
    // The folder is read back through the controller once the preference is set, so the status
    // shows the stored value and not just the path that was passed in.
    mController->SetStatus("New path : " + mController->GetExportFolder(), SoundDesignerModeController::kStatusSuccess);
    mController->NotifyStateChanged();
}
} // namespace JuceKelvoraLib::SoundDesignManager

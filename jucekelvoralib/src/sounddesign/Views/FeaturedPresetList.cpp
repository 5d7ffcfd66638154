// The featured list's frame, its layout and its file.

#include "jucekelvoralib/src/sounddesign/Views/FeaturedPresetList.h"

#include "jucekelvoralib/src/sounddesign/FeaturedListFile.h"
#include "jucekelvoralib/src/sounddesign/PackExportFiles.h"
#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "basictools/PathTools.h"

#include <algorithm>
#include <filesystem>

namespace JuceKelvoraLib::SoundDesignManager
{
// Shows an ordered set of presets with its counts and moves it to and from an XML file. A button
// click reaches a launch method, which hands the chooser a callback, and that callback runs the
// import or the export. The vector of presets is the state all parts share: the list model refers
// to it without owning it, so a change to it must be followed by an update of the list box. The
// counts are kept apart from the vector and have to be changed along with it.
FeaturedPresetList::FeaturedPresetList(SoundDesignerModeController& controller, const std::string& name)
    : juce::Component(juce::String(name)), mFileChooser(CreateAsyncFileChooser()), mController(controller),
      mInfo(controller), mListModel(mListBox, mPresets), mListBox(controller, mInfo)
{
    mInfoButton.setButtonText("Info");
    mImportButton.setButtonText("Import");
    mExportButton.setButtonText("Export");
    addAndMakeVisible(mInfoButton);
    addAndMakeVisible(mImportButton);
    addAndMakeVisible(mExportButton);
    addAndMakeVisible(mFileNameEditor);
    mFileNameEditor.setText(juce::String(name), true);
    for (juce::TextButton* button : {&mInfoButton, &mImportButton, &mExportButton})
    {
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF47464D));
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        button->setLookAndFeel(&mLookAndFeel);
        button->addListener(this);
    }
    // The ID carries the list's role, by which the drag and drop code tells one list from another.
    mListBox.setComponentID(juce::String(name));
    mListBox.setModel(&mListModel);
    mListBox.setRowHeight(kRowHeight);
    mListBox.getViewport()->setScrollBarThickness(kScrollBarThickness);
    addAndMakeVisible(mListBox);
    // Added without being made visible: the counts stay hidden until the Info button is clicked.
    addChildComponent(mInfo);
}

FeaturedPresetList::~FeaturedPresetList()
{
    // No component may still use the look and feel when it is destroyed, so the buttons let go of
    // it while all members exist.
    for (juce::TextButton* button : {&mInfoButton, &mImportButton, &mExportButton})
        button->setLookAndFeel(nullptr);
    // From here on the list box asks the model for no more rows while the members are torn down.
    mListBox.setModel(nullptr);
}

void FeaturedPresetList::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kBackgroundColour));
}

void FeaturedPresetList::resized()
{
    // Margin and bar height are each a 32nd of the component. At 640 by 960 the margin is 20 and
    // the bars are 30 high, Import gets 150 of the 600 pixels of width, Info and Export 300 each,
    // and 860 pixels of height remain for the list.
    const int margin = getWidth() / 32;
    juce::Rectangle<int> area = getLocalBounds().reduced(margin);
    area.setSize(std::max(0, area.getWidth()), std::max(0, area.getHeight()));
    const int rowHeight = getHeight() / 32;
    const int width = area.getWidth();

    juce::Rectangle<int> top = area.removeFromTop(rowHeight);
    mImportButton.setBounds(top.removeFromLeft(width / 4));
    mFileNameEditor.setBounds(top);

    juce::Rectangle<int> bottom = area.removeFromBottom(rowHeight);
    mInfoButton.setBounds(bottom.removeFromLeft(width / 2));
    mExportButton.setBounds(bottom);

    // The counts take their height from what the two bars left, and the list gets the rest, so its
    // bounds are set last. Tall counts can take all of the remaining height.
    if (mInfo.isVisible())
        mInfo.setBounds(area.removeFromBottom(mInfo.GetLabelsHeight()));
    else
        mInfo.setBounds({});
    mListBox.setBounds(area);
}

void FeaturedPresetList::buttonClicked(juce::Button* button)
{
    GuardWithStatus(mController, *this, "buttonClicked", [&] {
        if (button == &mImportButton)
            LaunchImport();
        else if (button == &mExportButton)
            LaunchExport();
        else if (button == &mInfoButton)
        {
            mInfo.setVisible(!mInfo.isVisible());
            // A child's visibility does not lay out its parent again, and the split between list
            // and counts depends on it.
            resized();
        }
    });
}

void FeaturedPresetList::LaunchImport()
{
    SFileChooserRequest request;
    request.mTitle = "Choix du fichier";
    request.mInitialLocation = juce::File::getCurrentWorkingDirectory().getFullPathName().toStdString();
    request.mWildcard = "*.xml";
    request.mFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    // The answer can come after this component is gone; the safe pointer is then null and the
    // callback does nothing.
    juce::Component::SafePointer<FeaturedPresetList> self(this);
    mFileChooser->Launch(request, [self](const std::vector<std::string>& paths) {
        if (self == nullptr || paths.empty() || paths.front().empty())
            return;
        // The guard around the click may have ended by now, so the callback needs its own to catch
        // what the import throws.
        GuardWithStatus(self->mController, *self, "Import", [&] { self->ImportFrom(paths.front()); });
    });
}

void FeaturedPresetList::LaunchExport()
{
    SFileChooserRequest request;
    request.mTitle = "Select a location";
    // The edited name is the suggested file name in the working directory; an absolute path typed
    // there replaces the directory.
    request.mInitialLocation =
        juce::File::getCurrentWorkingDirectory().getChildFile(mFileNameEditor.getText()).getFullPathName().toStdString();
    request.mWildcard = "*.xml";
    request.mFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                     juce::FileBrowserComponent::warnAboutOverwriting;
    juce::Component::SafePointer<FeaturedPresetList> self(this);
    mFileChooser->Launch(request, [self](const std::vector<std::string>& paths) {
        if (self == nullptr || paths.empty() || paths.front().empty())
            return;
        GuardWithStatus(self->mController, *self, "Export", [&] { self->ExportTo(paths.front()); });
    });
}

std::string FeaturedPresetList::PresetRoot() const
{
    IPresetManager& manager = *mController.mPresetManager;
    const std::string root = manager.HasPresetBrowserController()
                                 ? PathTools::GetParentPath(BrowserControllerOf(manager).GetDatabaseFilePath())
                                 : GetUserPresetsFolder();
    // Resolves links and relative parts, and throws when the folder does not exist.
    return std::filesystem::canonical(root).string();
}

void FeaturedPresetList::ImportFrom(const std::string& path)
{
    // Everything is read and looked up first: a file that cannot be read leaves the list and
    // its counts as they were.
    const std::vector<std::string> paths = ReadFeaturedListPaths(path);
    const std::string root = PresetRoot();
    std::vector<PresetDataId> found;
    for (const std::string& value : paths)
        found.push_back(FindFeaturedPreset(BrowserControllerOf(*mController.mPresetManager), root, value));

    mPresets.clear();
    mListBox.updateContent();
    // Reset leaves the label texts alone, so both are rebuilt here; with an empty file no later
    // call would do it.
    mInfo.Reset();
    mInfo.UpdateTypeLabel();
    mInfo.UpdateDesignerLabel();
    for (const PresetDataId& preset : found)
    {
        // A preset named twice keeps its first place in the list: A, B, A gives the rows A, B.
        if (std::find(mPresets.begin(), mPresets.end(), preset) == mPresets.end())
            mPresets.push_back(preset);
        mInfo.CountAdded(preset);
    }
    // The new counts may need labels of another height, so the layout is made again after the last
    // one.
    resized();
    mListBox.updateContent();
    mFileNameEditor.clear();
    // The editor takes the file's bare name, which the next export then suggests.
    mFileNameEditor.setText(juce::File(path).getFileNameWithoutExtension(), true);
}

void FeaturedPresetList::ExportTo(const std::string& path) const
{
    if (!WriteFeaturedList(path, mPresets))
        mController.SetStatus(WriteErrorText(path) + ", kept as it was; the list stays here",
                              SoundDesignerModeController::kStatusError);
}
} // namespace JuceKelvoraLib::SoundDesignManager

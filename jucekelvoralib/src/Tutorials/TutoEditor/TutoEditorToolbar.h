#pragma once

// The strip across the top of the tutorial editor: the file commands behind "Menu" (new,
// duplicate, load, delete, export, run), the edited tutorial's name and "Save", and the two
// inline prompts that take its place (a new tutorial's name, the confirmation of a delete).
// The editor writes only the user's copy of the tutorials folder: a tutorial opened from the
// shipped folder is copied there before its first save. Message thread only; the menu and the
// folder chooser answer later, through their seams.

#include "jucekelvoralib/src/Support/FileChooser.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TELookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::TutoEditor
{
class ContentWindow;
class TutoEditorController;

class TutoEditorToolbar : public juce::Component, public juce::Button::Listener
{
public:
    enum EMode
    {
        kNormal = 0,
        kTitlePrompt = 1,
        kDeletePrompt = 2,
    };
    enum EMenuId
    {
        kNew = 1,
        kDuplicate = 2,
        kDelete = 3,
        kExport = 4,
        kExportAll = 5,
        kRunTuto = 6,
        kFirstTutorial = 7,
    };
    static constexpr juce::uint32 kBackgroundColour = 0xFF27272D;
    static constexpr juce::uint32 kGreen = 0xFF008000;
    static constexpr juce::uint32 kDarkBlue = 0xFF00008B;
    static constexpr const char* kNameExists = "Name already exists, save under another name.";
    static constexpr const char* kNameNotAllowed = "Name not allowed, use a plain file name.";
    static constexpr const char* kBundledNotDeleted = "Bundled tutorials cannot be deleted.";
    // A new tutorial: one screen going on with "next".
    static constexpr const char* kEmptyTutorial =
        "<rootnode>\n\t<screen cond=\"next\" title=\"Empty Title\">\n\t</screen>\n</rootnode>";

    // contentWindow may be null (its steps are then not hidden by the prompts).
    TutoEditorToolbar(TutoEditorController* controller, ContentWindow* contentWindow);
    ~TutoEditorToolbar() override;

    void SetMode(int mode);
    int GetMode() const { return mMode; }
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    // Applies a choice of the menu built last (its "Load" entries are the tutorials listed then).
    void ApplyMenuChoice(int id);

    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    void SetFileChooser(std::unique_ptr<IFileChooser> chooser) { mFileChooser = std::move(chooser); }

    juce::TextButton& GetMenuButton() { return mMenuButton; }
    juce::Label& GetNameLabel() { return mTutorialNameLabel; }
    juce::TextButton& GetSaveButton() { return mSaveButton; }
    juce::Label& GetTitlePromptLabel() { return mTitlePromptLabel; }
    juce::TextEditor& GetTitleEditor() { return mTitleEditor; }
    juce::TextButton& GetTitleSaveButton() { return mTitleSaveButton; }
    juce::TextButton& GetTitleCancelButton() { return mTitleCancelButton; }
    juce::Label& GetNameExistsLabel() { return mNameExistsLabel; }
    juce::TextButton& GetDeleteYesButton() { return mDeleteYesButton; }
    juce::TextButton& GetDeleteNoButton() { return mDeleteNoButton; }
    juce::Label& GetDeletePromptLabel() { return mDeletePromptLabel; }

private:
    void ShowMenu();
    void CreateFromPrompt();
    void ShowPromptMessage(const char* text);
    void HidePromptMessage();
    void DeleteCurrent();
    void LaunchExport();
    void ExportInto(const std::string& folder);
    void RunTuto();
    // Saves the loaded tutorial, first moving one of the shipped folder into the user's copy;
    // false (with the reason on the name label) when the save failed.
    bool SaveToUserCopy();
    bool IsShippedTutorial(const std::string& path) const;
    void ShowError(const std::string& text);

    TutoEditorController* mController = nullptr;
    ContentWindow* mContentWindow = nullptr;
    // Before the buttons that use it, so that it outlives them.
    TELookAndFeel mLookAndFeel;
    juce::TextButton mMenuButton{"Menu"};
    juce::Label mTutorialNameLabel;
    juce::TextButton mSaveButton{"Save"};
    juce::Label mTitlePromptLabel;
    juce::TextEditor mTitleEditor;
    juce::TextButton mTitleSaveButton{"Save"};
    juce::TextButton mTitleCancelButton{"Cancel"};
    juce::Label mNameExistsLabel;
    juce::TextButton mDeleteYesButton{"Yes"};
    juce::TextButton mDeleteNoButton{"No"};
    juce::Label mDeletePromptLabel;
    juce::Colour mBackgroundColour{kBackgroundColour};
    bool mDuplicate = false;
    int mMode = kNormal;
    // Path and name of each tutorial the last menu listed, by its place.
    std::vector<std::pair<std::string, std::string>> mMenuTutorials;
    std::shared_ptr<IMenuPresenter> mMenuPresenter;
    std::unique_ptr<IFileChooser> mFileChooser;
};
} // namespace JuceKelvoraLib::TutoEditor

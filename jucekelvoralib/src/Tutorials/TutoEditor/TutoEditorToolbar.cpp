#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorToolbar.h"

#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoClickGuard.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorController.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorWindow.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include "basictools/Log.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib::TutoEditor
{
namespace TutoToolbarDetail
{
namespace fs = std::filesystem;

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The path below the folder, empty when it lies elsewhere.
fs::path RelativeTo(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty())
        return {};
    const fs::path relative = fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return relative;
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void LogError(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kError, text);
}

SMenuItem MenuSeparator()
{
    SMenuItem item;
    item.mKind = SMenuItem::kSeparator;
    return item;
}
} // namespace TutoToolbarDetail

TutoEditorToolbar::TutoEditorToolbar(TutoEditorController* controller, ContentWindow* contentWindow)
    : mController(controller),
      mContentWindow(contentWindow),
      mMenuPresenter(AsyncMenuPresenter()),
      mFileChooser(CreateAsyncFileChooser())
{
    mMenuButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkBlue));
    mSaveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kGreen));
    mMenuButton.setLookAndFeel(&mLookAndFeel);
    mSaveButton.setLookAndFeel(&mLookAndFeel);
    mTutorialNameLabel.setJustificationType(juce::Justification::centred);
    mTitlePromptLabel.setText("Define the tutorial title:", juce::dontSendNotification);
    mTitleEditor.setMultiLine(false);
    mNameExistsLabel.setText(kNameExists, juce::dontSendNotification);
    mDeletePromptLabel.setText("Delete the current tutorial ?", juce::dontSendNotification);

    for (juce::Component* child : std::initializer_list<juce::Component*>{&mMenuButton, &mTutorialNameLabel, &mSaveButton})
        addAndMakeVisible(child);
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &mTitlePromptLabel, &mTitleEditor, &mTitleSaveButton, &mTitleCancelButton, &mNameExistsLabel,
             &mDeleteYesButton, &mDeleteNoButton, &mDeletePromptLabel})
        addChildComponent(child);
    for (juce::Button* button : std::initializer_list<juce::Button*>{&mMenuButton, &mSaveButton, &mTitleSaveButton,
                                                                     &mTitleCancelButton, &mDeleteYesButton,
                                                                     &mDeleteNoButton})
        button->addListener(this);
}

TutoEditorToolbar::~TutoEditorToolbar()
{
    // The chooser first: its dialog must not answer into a toolbar being destroyed.
    mFileChooser.reset();
    mMenuButton.setLookAndFeel(nullptr);
    mSaveButton.setLookAndFeel(nullptr);
}

void TutoEditorToolbar::SetMode(int mode)
{
    mMode = mode;
    for (juce::Component* child : std::initializer_list<juce::Component*>{&mMenuButton, &mTutorialNameLabel, &mSaveButton})
        child->setVisible(mode == kNormal);
    for (juce::Component* child : std::initializer_list<juce::Component*>{&mTitlePromptLabel, &mTitleEditor,
                                                                          &mTitleSaveButton, &mTitleCancelButton})
        child->setVisible(mode == kTitlePrompt);
    // The message takes the prompt's place while it shows.
    if (mode == kTitlePrompt && mNameExistsLabel.isVisible())
        mTitlePromptLabel.setVisible(false);
    for (juce::Component* child : std::initializer_list<juce::Component*>{&mDeletePromptLabel, &mDeleteYesButton,
                                                                          &mDeleteNoButton})
        child->setVisible(mode == kDeletePrompt);
    if (mContentWindow != nullptr)
        mContentWindow->SetStepsVisible(mode == kNormal);
}

void TutoEditorToolbar::ShowPromptMessage(const char* text)
{
    mNameExistsLabel.setText(text, juce::dontSendNotification);
    mNameExistsLabel.setVisible(true);
    mTitlePromptLabel.setVisible(false);
}

void TutoEditorToolbar::HidePromptMessage()
{
    mNameExistsLabel.setVisible(false);
    mTitlePromptLabel.setVisible(mMode == kTitlePrompt);
}

void TutoEditorToolbar::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
}

void TutoEditorToolbar::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int u = static_cast<int>(0.2 * w);
    const int fifth = static_cast<int>(0.2 * w);
    mMenuButton.setBounds(0, 0, u, h);
    mTutorialNameLabel.setBounds(u, 0, static_cast<int>(0.6 * w), h);
    mSaveButton.setBounds(static_cast<int>(0.8 * w), 0, u, h);
    mTitlePromptLabel.setBounds(10, 0, 200, h);
    mTitleEditor.setBounds(200, 0, 200, h);
    mTitleSaveButton.setBounds(400, 0, u, h);
    mTitleCancelButton.setBounds(400 + fifth, 0, u, h);
    mNameExistsLabel.setBounds(10, 0, 200, h);
    mDeletePromptLabel.setBounds(10, 0, 200, h);
    mDeleteYesButton.setBounds(200, 0, u, h);
    mDeleteNoButton.setBounds(fifth + 200, 0, u, h);
}

void TutoEditorToolbar::ShowError(const std::string& text)
{
    TutoToolbarDetail::LogError("Tutorial editor: " + text);
    mTutorialNameLabel.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
}

void TutoEditorToolbar::buttonClicked(juce::Button* button)
{
    GuardTutoClick(mTutorialNameLabel, "toolbar", [this, button] {
        if (button == &mMenuButton)
            ShowMenu();
        else if (button == &mSaveButton)
            SaveToUserCopy();
        else if (button == &mTitleSaveButton)
            CreateFromPrompt();
        else if (button == &mTitleCancelButton)
        {
            mDuplicate = false;
            SetMode(kNormal);
            HidePromptMessage();
        }
        else if (button == &mDeleteYesButton)
            DeleteCurrent();
        else if (button == &mDeleteNoButton)
            SetMode(kNormal);
    });
}

void TutoEditorToolbar::ShowMenu()
{
    mMenuTutorials.clear();
    if (TutorialAction* action = mController->GetTutorialAction())
        for (const auto& [path, name] : action->GetTutorialPaths())
            mMenuTutorials.emplace_back(path, name);
    SMenuItem load(0, "Load");
    load.mKind = SMenuItem::kSubMenu;
    for (size_t i = 0; i < mMenuTutorials.size(); ++i)
        load.mSubItems.emplace_back(kFirstTutorial + static_cast<int>(i), mMenuTutorials[i].second);
    const std::vector<SMenuItem> items = {{kNew, "New"},
                                          {kDuplicate, "Duplicate"},
                                          load,
                                          TutoToolbarDetail::MenuSeparator(),
                                          {kDelete, "Delete"},
                                          {kExport, "Export"},
                                          {kExportAll, "Export All"},
                                          TutoToolbarDetail::MenuSeparator(),
                                          {kRunTuto, "Run Tuto"}};
    SMenuOptions options;
    options.mMinimumWidth = mMenuButton.getWidth();
    juce::Component::SafePointer<TutoEditorToolbar> self(this);
    mMenuPresenter->Show(mMenuButton, items, [self](int id) {
        if (self != nullptr)
            GuardTutoClick(self->mTutorialNameLabel, "menu", [&] { self->ApplyMenuChoice(id); });
    }, options);
}

void TutoEditorToolbar::ApplyMenuChoice(int id)
{
    if (id == kNew || id == kDuplicate)
    {
        mDuplicate = id == kDuplicate;
        SetMode(kTitlePrompt);
    }
    else if (id == kDelete)
        SetMode(kDeletePrompt);
    else if (id == kExport)
        LaunchExport();
    else if (id == kRunTuto)
        RunTuto();
    else if (id >= kFirstTutorial && static_cast<size_t>(id - kFirstTutorial) < mMenuTutorials.size())
    {
        const auto& [path, name] = mMenuTutorials[static_cast<size_t>(id - kFirstTutorial)];
        if (mController->LoadTutorialFile(path))
            mTutorialNameLabel.setText(juce::String::fromUTF8(name.c_str()), juce::dontSendNotification);
        else
            ShowError(mController->GetLastError());
    }
    // "Export All" and a dismissed menu do nothing.
}

bool TutoEditorToolbar::IsShippedTutorial(const std::string& path) const
{
    const TutorialAction* action = mController->GetTutorialAction();
    return action != nullptr && !TutoToolbarDetail::RelativeTo(path, action->GetTutorialsFolder()).empty() &&
           TutoToolbarDetail::RelativeTo(path, action->GetUserTutorialsFolder()).empty();
}

bool TutoEditorToolbar::SaveToUserCopy()
{
    namespace fs = std::filesystem;
    if (!mController->IsLoaded())
        return false;
    const std::string path = mController->GetFilePath();
    const TutorialAction* action = mController->GetTutorialAction();
    if (IsShippedTutorial(path) && !action->GetUserTutorialsFolder().empty())
    {
        const fs::path copy = fs::path(action->GetUserTutorialsFolder()) /
                              TutoToolbarDetail::RelativeTo(path, action->GetTutorialsFolder());
        fs::create_directories(copy.parent_path());
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        mController->MoveFilePath(copy.string());
    }
    if (mController->SaveTutorial())
        return true;
    ShowError(mController->GetLastError());
    return false;
}

void TutoEditorToolbar::CreateFromPrompt()
{
    namespace fs = std::filesystem;
    const std::string name = mTitleEditor.getText().toStdString();
    if (!IsSafeNameComponent(name))
    {
        ShowPromptMessage(kNameNotAllowed);
        return;
    }
    const TutorialAction* action = mController->GetTutorialAction();
    if (action == nullptr || action->GetUserTutorialsFolder().empty())
    {
        ShowPromptMessage("No tutorials folder to write into.");
        return;
    }
    const std::string fileName = name + ".xml";
    const fs::path path = fs::path(action->GetUserTutorialsFolder()) / fileName;
    if (TutoToolbarDetail::Exists(path) ||
        (!action->GetTutorialsFolder().empty() && TutoToolbarDetail::Exists(fs::path(action->GetTutorialsFolder()) / fileName)))
    {
        ShowPromptMessage(kNameExists);
        return;
    }
    std::error_code folderError;
    fs::create_directories(path.parent_path(), folderError);
    if (folderError)
    {
        TutoToolbarDetail::LogError("Tutorial editor: cannot create " + path.parent_path().string() + ": " +
                                    folderError.message());
        mNameExistsLabel.setText(juce::String::fromUTF8(folderError.message().c_str()), juce::dontSendNotification);
        mNameExistsLabel.setVisible(true);
        mTitlePromptLabel.setVisible(false);
        return;
    }
    for (DeclarativeUI::SmartComponent* component : mController->GetHighlighted())
        component->SetHighlighted(false);
    if (mDuplicate && mController->IsLoaded())
    {
        if (!SaveToUserCopy())
            return;
        fs::copy_file(mController->GetFilePath(), path);
    }
    else
    {
        TutoToolbarDetail::WriteText(path, kEmptyTutorial);
        if (mController->IsLoaded())
            SaveToUserCopy();
    }
    if (TutorialAction* reloaded = mController->GetTutorialAction())
        GuardTutoClick(mTutorialNameLabel, "reload", [&] { reloaded->ReloadTutorials(mController->GetShared()); });
    if (!mController->LoadTutorialFile(path.string()))
    {
        ShowError(mController->GetLastError());
        return;
    }
    mTutorialNameLabel.setText(juce::String::fromUTF8(name.c_str()), juce::dontSendNotification);
    mDuplicate = false;
    SetMode(kNormal);
    HidePromptMessage();
}

void TutoEditorToolbar::DeleteCurrent()
{
    const std::string path = mController->GetFilePath();
    SetMode(kNormal);
    if (IsShippedTutorial(path))
    {
        mTutorialNameLabel.setText(kBundledNotDeleted, juce::dontSendNotification);
        return;
    }
    if (!path.empty())
        std::filesystem::remove(path);
    mController->Unload();
    mTutorialNameLabel.setText(juce::String(), juce::dontSendNotification);
}

void TutoEditorToolbar::LaunchExport()
{
    if (!mController->IsLoaded() || mFileChooser == nullptr)
        return;
    SFileChooserRequest request;
    request.mTitle = "Export current tutorial into: ";
    request.mInitialLocation = std::filesystem::current_path().string();
    request.mWildcard = "*";
    request.mFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
    juce::Component::SafePointer<TutoEditorToolbar> self(this);
    mFileChooser->Launch(request, [self](const std::vector<std::string>& paths) {
        if (self == nullptr || paths.empty() || paths.front().empty())
            return;
        GuardTutoClick(self->mTutorialNameLabel, "export", [&] { self->ExportInto(paths.front()); });
    });
}

void TutoEditorToolbar::ExportInto(const std::string& folder)
{
    namespace fs = std::filesystem;
    // The tutorial may have gone while the dialog was open.
    if (!mController->IsLoaded() || !SaveToUserCopy())
        return;
    const fs::path source = mController->GetFilePath();
    std::error_code error;
    fs::copy_file(source, fs::path(folder) / (source.stem().string() + ".xml"), fs::copy_options::overwrite_existing,
                  error);
    if (error)
        ShowError("Export failed: " + error.message());
}

void TutoEditorToolbar::RunTuto()
{
    TutorialAction* action = mController->GetTutorialAction();
    if (!mController->IsLoaded() || action == nullptr || !SaveToUserCopy())
        return;
    const std::string path = mController->GetFilePath();
    try
    {
        // The edited file alone, as strictly as the author's checks read it.
        std::vector<TutorialAction::tutorial> read;
        std::vector<uint32_t> params;
        TutorialAction::GetTutosAndParams({{std::filesystem::path(path).stem().string(), path}}, read, params,
                                          mController->GetShared(), TutorialAction::ReadMode::kStrict);
    }
    catch (const std::exception& error)
    {
        ShowError(std::string("Tutorial error: ") + error.what());
        return;
    }
    // The reload closes a running tutorial first, and may change the tutorials' order.
    action->ReloadTutorials(mController->GetShared());
    const int index = action->FindTutorialByPath(path);
    if (index < 0)
    {
        TutoToolbarDetail::LogError("Tutorial editor: " + path + " is not among the tutorials");
        return;
    }
    action->LoadTuto(index);
}
} // namespace JuceKelvoraLib::TutoEditor

// The projects' export from the project panel's menu and import from the browser's settings
// menu, each file chosen in the dialog those views ask through, as a user answers it.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectComponent.h"

#include "tests/support/AnsweringFileChooser.h"
#include "tests/support/RecordingMenuPresenter.h"
#include "tests/support/Waits.h"

#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
// Export and import both build the path here, so an import finds the file an export of the same
// name wrote.
std::string ExportPath(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / (name + ".kplst")).string();
}

// The menu's item whose text begins so, chosen; false when it offers none.
bool ChooseItem(MenuTest::RecordingPresenter& menu, const std::string& start)
{
    // rfind with position 0 matches at the start of the text alone, so an item that merely
    // contains the words is passed over.
    for (const JuceKelvoraLib::SMenuItem& item : menu.mItems)
        if (item.mText.rfind(start, 0) == 0)
        {
            menu.Choose(item.mId);
            return true;
        }
    return false;
}
} // namespace

std::string LibraryModelProduct::ExportFolder() const
{
    return (std::filesystem::path(DataFolder()) / "Exported").string();
}

// The project must already be the current one, as the menu exports what is open. The answer is the
// index of the popup button to click, used when the question about saving comes up.
bool LibraryModelProduct::ExportProjectThroughMenu(const std::string& name, size_t answer)
{
    auto* view = dynamic_cast<JuceKelvoraLib::ProjectComponent*>(Projects().GetProjectComponent());
    if (view == nullptr || Projects().GetCurrentProjectName() != name)
        return false;
    std::error_code error;
    std::filesystem::create_directories(ExportFolder(), error);
    auto chooser = std::make_unique<GuiTestSupport::AnsweringFileChooser>();
    // The view takes ownership of the chooser below; this reference is kept to answer the dialog
    // afterwards.
    GuiTestSupport::AnsweringFileChooser& dialog = *chooser;
    view->SetFileChooser(std::move(chooser));
    auto menu = std::make_shared<MenuTest::RecordingPresenter>();
    view->SetMenuPresenter(menu);
    // The project holds changes not saved: the export asks first.
    Projects().SetModified(true);
    view->ShowProjectMenu();
    // An empty callback means that the view opened no file dialog, so there is nothing to answer.
    if (!ChooseItem(*menu, "Export ") || !dialog.mCallback)
        return false;
    const std::string path = ExportPath(ExportFolder(), name);
    dialog.Choose(path);
    JuceKelvoraLib::MessagePopup* popup = Popup();
    if (popup != nullptr && popup->isVisible() && popup->GetMessageText().find("before exporting") != std::string::npos &&
        !AnswerSaveQuestion(answer))
        return false;
    WaitUntilSettled();
    // A popup still open once all has settled counts as a failed export, even if the file is
    // there.
    const bool failed = Popup() != nullptr && Popup()->isVisible();
    return !failed && std::filesystem::is_regular_file(path, error);
}

// The first name picks the exported file, the second is the project expected in the list
// afterwards. They differ when the name was taken: "Gig" may come in as "Gig (1)".
bool LibraryModelProduct::ImportProjectThroughMenu(const std::string& name, const std::string& imported)
{
    JuceKelvoraLib::BrowserToolbarPreset* toolbar = Toolbar();
    if (toolbar == nullptr)
        return false;
    auto chooser = std::make_unique<GuiTestSupport::AnsweringFileChooser>();
    GuiTestSupport::AnsweringFileChooser& dialog = *chooser;
    toolbar->SetFileChooser(std::move(chooser));
    auto menu = std::make_shared<MenuTest::RecordingPresenter>();
    toolbar->SetMenuPresenter(menu);
    toolbar->ShowSettingsMenu();
    if (!ChooseItem(*menu, "Import") || !dialog.mCallback)
        return false;
    dialog.Choose(ExportPath(ExportFolder(), name));
    // The success popup must have appeared and been dismissed before the list of projects is
    // looked at.
    if (!WaitUntilSettled() || !DismissPopupSaying("imported successfully"))
        return false;
    const std::vector<std::string> names = Projects().ListProjects();
    return std::find(names.begin(), names.end(), imported) != names.end();
}
} // namespace LibraryModel
#endif

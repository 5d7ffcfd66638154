// The project roads that meet the question about saving a modified project, answered through
// the layout's popup as a user answers it.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "tests/support/Waits.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
bool LibraryModelProduct::AsksToSaveFirst()
{
    const std::string current = Projects().GetCurrentProjectName();
    return !current.empty() && Projects().ListProjects().size() > 1 && !Projects().IsProjectNameAvailable(current);
}

bool LibraryModelProduct::AnswerSaveQuestion(size_t answer)
{
    JuceKelvoraLib::MessagePopup* popup = Popup();
    if (popup == nullptr || !TestWaits::PumpUntil([&] { return popup->isVisible(); }))
        return false;
    JuceKelvoraLib::Button* button = popup->GetButton(answer);
    if (button == nullptr)
        return false;
    Click(*button);
    return WaitUntilSettled();
}

bool LibraryModelProduct::NewProjectThroughPrompt(const std::string& name, size_t answer)
{
    auto* view = dynamic_cast<JuceKelvoraLib::ProjectComponent*>(Projects().GetProjectComponent());
    if (view == nullptr)
        return false;
    // The project holds changes not saved: a stored one beside another asks first.
    Projects().SetModified(true);
    const bool asked = AsksToSaveFirst();
    view->NewProject();
    if (!AnswerNamePopup(name) || (asked && !AnswerSaveQuestion(answer)))
        return false;
    return Projects().GetCurrentProjectName() == name;
}

bool LibraryModelProduct::LoadProjectThroughPrompt(const std::string& name, size_t answer)
{
    auto* list = dynamic_cast<JuceKelvoraLib::ProjectList*>(Projects().GetProjectList());
    if (list == nullptr)
        return false;
    Projects().SetModified(true);
    const bool asked = AsksToSaveFirst() && name != Projects().GetCurrentProjectName();
    for (size_t row = 0; list->GetProjectRow(row) != nullptr; ++row)
        if (list->GetProjectRow(row)->GetProjectName() == name)
        {
            // A click on the project's row in the list.
            list->ProjectListItemDraggedOrClicked(row, false);
            if (!WaitUntilSettled() || (asked && !AnswerSaveQuestion(answer)))
                return false;
            return Projects().GetCurrentProjectName() == name;
        }
    return false;
}
} // namespace LibraryModel
#endif

// The model of the question a new project or a load asks about the modified current project.

#include "LibraryModelRules.h"

namespace LibraryModel
{
size_t SaveQuestionAnswer(const SStep& step)
{
    return step.mB % 2;
}

bool AsksToSaveFirst(const SState& model, const SStep& step)
{
    const bool replaces = step.mKind == EStepKind::kNewProject || step.mKind == EStepKind::kNewProjectOverLoadedEntry ||
                          step.mKind == EStepKind::kLoadProject;
    if (!replaces || model.mCurrentProject.empty() || model.mProjects.count(model.mCurrentProject) == 0 ||
        model.mProjects.size() < 2)
        return false;
    // The current project's row opens its view: nothing is loaded, nothing asked.
    if (step.mKind == EStepKind::kLoadProject)
    {
        const std::vector<std::string> names = ProjectNames(model);
        return names[step.mA % names.size()] != model.mCurrentProject;
    }
    return true;
}

void SaveCurrentProject(SState& model)
{
    model.mProjects[model.mCurrentProject] = model.mPlaylists;
}
} // namespace LibraryModel

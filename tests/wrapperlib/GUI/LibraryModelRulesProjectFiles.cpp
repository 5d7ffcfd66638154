// The projects' export to a file and import from one in the model.

#include "LibraryModelRulesProjectFiles.h"

#include "LibraryModelRules.h"

namespace LibraryModel
{
std::string ExportedProjectOf(const SState& model, const SStep& step)
{
    if (model.mExports.empty())
        return {};
    auto it = model.mExports.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(step.mA % model.mExports.size()));
    return it->first;
}

bool AppliesProjectFileStep(const SState& model, const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kExportProject:
        return model.mProjects.count(model.mCurrentProject) != 0;
    case EStepKind::kImportProject:
        return !model.mExports.empty();
    default:
        return false;
    }
}

void ApplyProjectFileStep(SState& model, const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kExportProject:
        // "Yes" saves the modified project first; the file holds the stored project, written
        // over an earlier export of that name.
        if (SaveQuestionAnswer(step) == 0)
            SaveCurrentProject(model);
        model.mExports[model.mCurrentProject] = model.mProjects[model.mCurrentProject];
        return;
    case EStepKind::kImportProject:
    {
        // Stored beside the others, numbered when its name is taken; the current one stays.
        const std::string name = ExportedProjectOf(model, step);
        const std::vector<SPlaylist> held = model.mExports[name];
        model.mProjects[ImportedProjectName(model, name)] = held;
        return;
    }
    default:
        return;
    }
}

std::optional<SState> ProjectFileBeforeTheWrite(const SState& model, const SStep& step)
{
    if (step.mKind != EStepKind::kExportProject || SaveQuestionAnswer(step) != 0)
        return std::nullopt;
    SState saved = model;
    SaveCurrentProject(saved);
    return saved;
}
} // namespace LibraryModel

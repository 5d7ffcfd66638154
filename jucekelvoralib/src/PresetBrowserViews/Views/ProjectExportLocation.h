#pragma once

// Where both export roads of a project (the panel's menu and the list's row menu) propose to
// write it: "<name>.kplst", the file the import takes, in the folder of the last export, else
// in the user's home folder.

#include <string>

namespace JuceKelvoraLib
{
class ProjectController;

std::string ProposeProjectExportPath(const ProjectController& projects, const std::string& name);
} // namespace JuceKelvoraLib

/*
 * The remembered folder is checked on disk at each call, so one deleted since the last export
 * gives way to the home folder.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectExportLocation.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <juce_core/juce_core.h>

namespace JuceKelvoraLib
{
std::string ProposeProjectExportPath(const ProjectController& projects, const std::string& name)
{
    juce::File folder(juce::String(projects.GetLastExportFolder()));
    if (projects.GetLastExportFolder().empty() || !folder.isDirectory())
        folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // Characters a file name cannot hold are dropped: a project "A/B" is proposed as "AB.kplst".
    return folder.getChildFile(juce::File::createLegalFileName(juce::String(name) + ".kplst"))
        .getFullPathName()
        .toStdString();
}
} // namespace JuceKelvoraLib

#pragma once

// The text files of the exports: a name checked against the export folder, and lines flushed
// one by one so that a stopped export keeps its complete lines.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

#include <fstream>
#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
// folder + "/" + name, or "" when the name is no single safe component or the path leaves
// the folder.
std::string ExportFilePath(const std::string& folder, const std::string& name);

// Closes the file at path; false when a write failed (a full disk), the incomplete file then
// removed, so that nothing cut short passes for a whole export.
bool CloseWhole(std::ofstream& file, const std::string& path);

class ExportTextFile
{
public:
    // Creates or truncates folder + "/" + name; a refused name opens nothing and writes nothing.
    ExportTextFile(const std::string& folder, const std::string& name);
    // False, with "Error when trying to open file" (kind 0) as the job's status, when the file
    // could not be opened.
    bool OpenOrReport(SJob& job) const;
    // The text and "\n", flushed.
    void Line(const std::string& text);
    // Closes the file; false, with "Error when writing file " + its name as the job's status
    // (kind 0) and the incomplete file removed, when a write failed (a full disk, say).
    bool FinishOrReport(SJob& job);

private:
    std::string mPath;
    std::ofstream mFile;
};
} // namespace JuceKelvoraLib::SoundDesignManager

#pragma once

// The text files of the exports: a name checked against the export folder, and lines written
// beside the file, which replace it only when all are written: a failed or stopped export
// leaves the earlier file as it was.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

#include "basictools/AtomicFileWriter.h"

#include <optional>
#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
// folder + "/" + name, or "" when the name is no single safe component or the path leaves
// the folder.
std::string ExportFilePath(const std::string& folder, const std::string& name);

// "Error when writing file " + the file name of path.
std::string WriteErrorText(const std::string& path);

class ExportTextFile
{
public:
    // Opens the file that is to replace folder + "/" + name; a refused name opens nothing and
    // writes nothing.
    ExportTextFile(const std::string& folder, const std::string& name);
    // False, with "Error when trying to open file" (kind 0) as the job's status, when the file
    // could not be opened.
    bool OpenOrReport(SJob& job) const;
    // The text and "\n", flushed: a stopped export keeps its complete lines.
    void Line(const std::string& text);
    // The lines replace the file; false, with "Error when writing file " + its name as the
    // job's status (kind 0) and the earlier file kept, when a write failed (a full disk, say).
    bool FinishOrReport(SJob& job);
    // A stopped export: its lines stay only where they replace no earlier file.
    void Stop();

private:
    std::string mPath;
    std::optional<AtomicFileStream> mFile;
};
} // namespace JuceKelvoraLib::SoundDesignManager

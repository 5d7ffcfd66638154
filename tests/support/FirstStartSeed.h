#pragma once

// The user's preferences file of a fresh home with the first-start tour already declined, so
// that the editor opens without its prompt. Only the prompt's own tests leave a home unseeded.

#include <filesystem>
#include <fstream>
#include <string>

namespace DemoHost
{
// The bundle's folder of the user's data below a data home.
inline std::filesystem::path ProductDataFolderIn(const std::filesystem::path& dataHome)
{
    return dataHome / "Kelvora" / "Vexo V";
}

inline std::filesystem::path PreferencesFileIn(const std::filesystem::path& productFolder)
{
    return productFolder / "tmp" / "plugin.pref.xml";
}

inline void SeedNoFirstStartTour(const std::filesystem::path& productFolder)
{
    const std::filesystem::path file = PreferencesFileIn(productFolder);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<rootnode><gui name=\"StartTutoOnLaunch\" value=\"0\"/></rootnode>\n";
}
} // namespace DemoHost

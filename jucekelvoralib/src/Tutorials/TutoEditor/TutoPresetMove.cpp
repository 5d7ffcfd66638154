#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoPresetMove.h"

namespace JuceKelvoraLib::TutoEditor
{
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error)
{
    std::filesystem::rename(from, to, error);
}

std::string MovePresetFile(const std::filesystem::path& from, const std::filesystem::path& to,
                           const FileRenamer& rename)
{
    std::error_code error;
    std::filesystem::create_directories(to.parent_path(), error);
    if (error)
        return error.message();
    rename(from, to, error);
    if (error == std::errc::cross_device_link)
    {
        // The copy lies beside the destination, so the last step is a rename within one folder.
        std::filesystem::path beside = to;
        beside += ".capture-tmp";
        error.clear();
        std::filesystem::copy_file(from, beside, std::filesystem::copy_options::overwrite_existing, error);
        if (!error)
            std::filesystem::rename(beside, to, error);
        std::error_code ignored;
        if (error)
            std::filesystem::remove(beside, ignored);
    }
    if (error)
        return error.message(); // the capture stays where it is: nothing of it is lost
    std::error_code ignored;
    std::filesystem::remove(from, ignored);
    return std::string();
}
} // namespace JuceKelvoraLib::TutoEditor

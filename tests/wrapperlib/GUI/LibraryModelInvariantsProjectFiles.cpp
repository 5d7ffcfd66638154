// The project files exported outside the library against the model's exports.

#include "LibraryModelInvariants.h"
#include "LibraryModelProduct.h"

#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
void ObserveProjectFiles(LibraryModelProduct& product, SFound& found)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it(product.ExportFolder(), error), end; !error && it != end; it.increment(error))
        // A file left half written, or beside its place, is found too.
        found.mExportedFiles.insert(it->path().extension() == ".kplst" ? it->path().stem().string()
                                                                       : it->path().filename().string());
}

std::optional<SBroken> CheckProjectFiles(const SState& model, const SFound& found)
{
    std::set<std::string> expected;
    for (const auto& [name, playlists] : model.mExports)
        expected.insert(name);
    if (found.mExportedFiles != expected)
        return SBroken{0, "I5 projects (their exported files)", Joined(expected), Joined(found.mExportedFiles)};
    return std::nullopt;
}
} // namespace LibraryModel
#endif

// The first start's one-time split of the playlists into projects runs once for the library:
// a second instance started in that first session (a host loading two) finds it done and
// makes no project of the playlists the user made meanwhile, and neither does a restart.

#include "LibraryModelObserve.h"
#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace fs = std::filesystem;

class ProductPlaylistSplitTest : public LibraryModel::LibraryModelProduct
{
protected:
    // What a user finds of the projects and the playlists, a line each: the projects' files
    // and the project list's rows, the playlist folder's files and the concert file's text,
    // the database's playlists and the playlist view's rows.
    std::vector<std::string> Seen()
    {
        std::vector<std::string> seen;
        JuceKelvoraLib::ProjectController& projects = Projects();
        for (const std::string& file : FilesBelow(projects.GetProjectsFolder()))
            seen.push_back("project file " + file);
        if (auto* list = dynamic_cast<JuceKelvoraLib::ProjectList*>(Component("Project List")))
            for (size_t row = 0; list->GetProjectRow(row) != nullptr; ++row)
                seen.push_back("project row " + list->GetProjectRow(row)->GetProjectName());
        seen.push_back("current project '" + projects.GetCurrentProjectName() + "'");

        for (const std::string& file : FilesBelow(Playlists().GetFolder()))
            seen.push_back("playlist file " + file);
        std::ifstream concert(Playlists().GetFilePath(), std::ios::binary);
        std::ostringstream text;
        text << concert.rdbuf();
        seen.push_back("concert " + text.str());

        for (const LibraryModel::SFoundPlaylist& playlist : LibraryModel::Observe(*this).mStoredPlaylists)
        {
            seen.push_back("stored song " + playlist.mName);
            for (const LibraryModel::SFoundPlaylistEntry& entry : playlist.mEntries)
                seen.push_back("stored entry " + entry.mName + " " + entry.mPath);
        }

        auto* column = dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(Component("Playlists Zoomable"));
        auto* view = column != nullptr ? dynamic_cast<JuceKelvoraLib::PlaylistComponent*>(column->GetAttachedComponent())
                                       : nullptr;
        EXPECT_NE(view, nullptr);
        for (int row = 0; view != nullptr && row < view->GetItemCount(); ++row)
            seen.push_back(std::string(view->IsHeaderItem(row) ? "shown song " : "shown entry ") +
                           view->GetItem(row)->GetText());
        return seen;
    }

private:
    JuceKelvoraLib::DeclarativeUI::SmartComponent* Component(const std::string& name)
    {
        auto* builder = mController->GetEditor().GetUIBuilder(0);
        return builder != nullptr ? builder->FindComponent(name) : nullptr;
    }

    // The files below the folder, by their paths inside it, sorted.
    static std::vector<std::string> FilesBelow(const std::string& folder)
    {
        std::vector<std::string> files;
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file())
                files.push_back(fs::relative(it->path(), folder).string());
        std::sort(files.begin(), files.end());
        return files;
    }
};

// A fresh library's first start splits nothing (it has no playlists); the two playlists made
// afterwards stay playlists of no project in a second instance, in the first one after the
// second closed, and after a restart.
TEST_F(ProductPlaylistSplitTest, ASecondInstanceInTheFirstSessionMakesNoProjectOfThePlaylists)
{
    ASSERT_TRUE(StartOnFreshLibrary()) << Log();
    const LibraryModel::SPresetName amber{"Mine", "Amber", false};
    ASSERT_TRUE(SaveAs(amber, 0.2f));
    ASSERT_TRUE(AddToPlaylist(amber, 0, "Set"));
    ASSERT_TRUE(NewPlaylist("Encore"));
    ASSERT_TRUE(AddToPlaylist(amber, 1, "Set"));
    const std::vector<std::string> first = Seen();
    ASSERT_EQ(std::count(first.begin(), first.end(), "current project ''"), 1) << ::testing::PrintToString(first);
    ASSERT_EQ(std::count_if(first.begin(), first.end(),
                            [](const std::string& line) { return line.rfind("project", 0) == 0; }),
              0)
        << ::testing::PrintToString(first);
    ASSERT_EQ(std::count(first.begin(), first.end(), "stored song Encore"), 1) << ::testing::PrintToString(first);

    std::vector<std::string> second;
    ASSERT_TRUE(InSecondInstance([&] {
        second = Seen();
        return true;
    })) << Log();
    EXPECT_EQ(second, first) << "in the second instance";
    EXPECT_EQ(Seen(), first) << "in the first instance, the second closed";

    ASSERT_TRUE(Restart()) << Log();
    EXPECT_EQ(Seen(), first) << "after a restart";
}
} // namespace
#endif

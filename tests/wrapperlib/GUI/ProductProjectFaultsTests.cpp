// A new project and a project's load, each with and without the question about saving the
// modified current project, on the product's editor, under a full disk, folders that let nothing be made
// or go, a failing commit and another instance's write lock: either done, or the popup says
// what was not done and what was kept, and the current project's name, the playlists the view
// shows, the project list and the archives are as before, also after a restart.

#include "LibraryModelFaults.h"
#include "LibraryModelProduct.h"
#include "LibraryModelRun.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace fs = std::filesystem;
using LibraryModel::EFault;

// What a user finds: the current project, the playlist view's rows, the project list's rows,
// and the projects folder's entries with the archives' bytes.
struct SProjectSeen
{
    std::string mCurrent;
    std::vector<std::string> mPlaylistRows;
    std::vector<std::string> mListRows;
    std::map<std::string, std::string> mStored;

    bool operator==(const SProjectSeen& other) const
    {
        return mCurrent == other.mCurrent && mPlaylistRows == other.mPlaylistRows && mListRows == other.mListRows &&
               mStored == other.mStored;
    }
};

std::ostream& operator<<(std::ostream& out, const SProjectSeen& seen)
{
    out << "current \"" << seen.mCurrent << "\"; playlists:";
    for (const std::string& row : seen.mPlaylistRows)
        out << " [" << row << "]";
    out << "; list:";
    for (const std::string& row : seen.mListRows)
        out << " [" << row << "]";
    out << "; stored:";
    for (const auto& [name, bytes] : seen.mStored)
        out << " " << name << " (" << bytes.size() << " bytes)";
    return out;
}

class ProductProjectFaultsTest : public LibraryModel::LibraryModelProduct
{
protected:
    // "Gig" holds a playlist with the first shipped preset, "Other", the current one, a
    // playlist with the second.
    void MakeTwoProjects()
    {
        ASSERT_TRUE(StartOnFreshLibrary()) << Log();
        const LibraryModel::SState shipped = LibraryModel::ShippedLibrary();
        ASSERT_GE(shipped.mPresets.size(), 2u);
        for (const auto& [project, preset] : {std::pair<const char*, size_t>{"Gig", 0}, {"Other", 1}})
        {
            const LibraryModel::SPreset& source = shipped.mPresets[preset];
            ASSERT_TRUE(NewProject(project)) << project;
            ASSERT_TRUE(AddToPlaylist({source.mPack, source.mName, source.mFactory}, 0, "Set")) << project;
            ASSERT_TRUE(SaveProject()) << project;
        }
        ASSERT_EQ(TakePopupText(), "");
    }

    SProjectSeen Seen()
    {
        SProjectSeen seen;
        seen.mCurrent = Projects().GetCurrentProjectName();
        auto* column = dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(
            mController->GetEditor().GetUIBuilder(0)->FindComponent("Playlists Zoomable"));
        auto* view = column != nullptr ? dynamic_cast<JuceKelvoraLib::PlaylistComponent*>(column->GetAttachedComponent())
                                       : nullptr;
        EXPECT_NE(view, nullptr);
        for (int row = 0; view != nullptr && row < view->GetItemCount(); ++row)
            seen.mPlaylistRows.push_back(view->GetItem(row)->GetText());
        auto* list = dynamic_cast<JuceKelvoraLib::ProjectList*>(Projects().GetProjectList());
        EXPECT_NE(list, nullptr);
        for (size_t row = 0; list != nullptr && list->GetProjectRow(row) != nullptr; ++row)
            seen.mListRows.push_back(list->GetProjectRow(row)->GetProjectName());
        for (const fs::directory_entry& entry : fs::directory_iterator(Projects().GetProjectsFolder()))
        {
            std::string bytes = "(a folder)";
            // The info file's dates and flags change with any edit; the list and a restart
            // show what it records.
            if (entry.path().filename() == "project_info.xml")
                bytes = "(the info file)";
            else if (entry.is_regular_file())
            {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                bytes = text.str();
            }
            seen.mStored[entry.path().filename().string()] = bytes;
        }
        return seen;
    }
};

struct SProjectRoad
{
    const char* mWhat;
    std::function<bool(ProductProjectFaultsTest&)> mRun;
    const char* mPopup;
};

TEST_F(ProductProjectFaultsTest, ANewProjectOrALoadThatCannotFinishKeepsTheCurrentProjectAndSaysSo)
{
    const SProjectRoad roads[] = {
        {"a new project", [](ProductProjectFaultsTest& t) { return t.NewProject("Fresh"); },
         "The Playlist \"Fresh\" was not made: "},
        {"a new project after the question, answered No",
         [](ProductProjectFaultsTest& t) { return t.NewProjectThroughPrompt("Fresh", 1); },
         "The Playlist \"Fresh\" was not made: "},
        {"the load of another project", [](ProductProjectFaultsTest& t) { return t.LoadProject("Gig"); },
         "The Playlist \"Gig\" could not be loaded: "},
        {"the load after the question, answered No",
         [](ProductProjectFaultsTest& t) { return t.LoadProjectThroughPrompt("Gig", 1); },
         "The Playlist \"Gig\" could not be loaded: "},
    };
    for (const SProjectRoad& road : roads)
        for (int f = 1; f <= static_cast<int>(LibraryModel::kLastFault); ++f)
        {
            const EFault fault = static_cast<EFault>(f);
            SCOPED_TRACE(std::string(road.mWhat) + " under " + LibraryModel::FaultName(fault));
            ASSERT_NO_FATAL_FAILURE(MakeTwoProjects());
            const SProjectSeen before = Seen();
            ASSERT_EQ(before.mCurrent, "Other");
            ASSERT_THAT(before.mPlaylistRows, ::testing::SizeIs(2)) << before;
            bool done = true;
            {
                LibraryModel::InjectedFault injected(*this, fault);
                if (!injected.IsSet())
                {
                    SUCCEED() << "this machine cannot inject the fault";
                    continue;
                }
                done = road.mRun(*this);
            }
            const std::string popup = TakePopupText();
            EXPECT_FALSE(done) << "the road finished under the fault";
            EXPECT_THAT(popup, ::testing::StartsWith(road.mPopup));
            EXPECT_THAT(popup, ::testing::HasSubstr("Nothing was changed: \"Other\" is kept as it was."));
            EXPECT_EQ(Seen(), before);
            ASSERT_TRUE(Restart()) << Log();
            EXPECT_EQ(Seen(), before) << "after a restart";
            // Once the fault is gone the road runs.
            EXPECT_TRUE(road.mRun(*this)) << Log();
            EXPECT_EQ(TakePopupText(), "");
        }
}
} // namespace
#endif

// The playlist controller the browser creates: its folders, its file, its project module and
// when its live view counts as active.

#include "BrowserControllerTestSupport.h"

#include <future>

namespace
{
using namespace BrowserTest;
namespace fs = std::filesystem;

class PlaylistCreationTest : public BrowserFixture
{
};

TEST_F(PlaylistCreationTest, CreatesUserThenPlaylistBesideTheProductsDataFolder)
{
    // The check that this folder is absent gives the later one its meaning: both levels, User and
    // then Playlist, have to come from the calls below.
    const std::string user = mDir.File("data/Kelvora/User");
    ASSERT_FALSE(fs::exists(user));
    auto controller = Make();
    controller->CreatePlaylistController();
    EXPECT_TRUE(fs::is_directory(user + "/Playlist"));
    PlaylistController* playlists = controller->GetPlaylistControllerObject();
    ASSERT_NE(playlists, nullptr);
    EXPECT_EQ(controller->GetPlaylistController(), playlists);
    EXPECT_EQ(playlists->GetFolder(), user + "/Playlist");
    EXPECT_EQ(playlists->GetFilePath(), user + "/Playlist/plugin.concert.xml");
    EXPECT_EQ(playlists->GetInstrumentId(), "51");
    EXPECT_EQ(playlists->mCurrentRow, -1);
    ASSERT_EQ(controller->GetProjectController().GetModules().size(), 1u);
    // The project controller hands out its modules by a base type, so the cast also checks the
    // kind: a module of another class gives null and ends the test before it is used.
    auto* module = dynamic_cast<PlaylistProjectModule*>(controller->GetProjectController().GetModules()[0].get());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetPlaylistController(), playlists);
    EXPECT_EQ(controller->GetProjectController().GetProjectTypeName(), "Playlist");

    // Existing folders (a file of that name too) are left as they are.
    CoreTest::WriteFile(user + "/Playlist/keep", "x");
    auto again = Make();
    again->CreatePlaylistController();
    EXPECT_TRUE(fs::exists(user + "/Playlist/keep"));
}

TEST_F(PlaylistCreationTest, WithoutAnAbsoluteDataFolderNoFolderIsCreated)
{
    SBrowserControllerOptions options = MakeOptions();
    options.mUserDataFolder = "Vexo V";
    const fs::path working = fs::current_path();
    // The folder beside a relative "Vexo V" would be a plain "User" under the working directory.
    // Moving that directory into the temporary one puts a wrongly created folder where the check
    // below looks for it.
    fs::current_path(mDir.Path());
    auto controller = Make(options);
    controller->CreatePlaylistController();
    // The working directory belongs to the whole process, so it is put back before the checks.
    fs::current_path(working);
    EXPECT_FALSE(fs::exists(mDir.File("User")));
    EXPECT_NE(controller->GetPlaylistControllerObject(), nullptr);
    EXPECT_EQ(Count("| init            | error  | The shared-data folder is not an absolute path"), 1u);
}

class LiveView : public IPlaylistView
{
public:
    bool IsLiveViewVisible() const override { return mVisible; }
    bool mVisible = false;
};

TEST_F(PlaylistCreationTest, LiveViewIsActiveOnlyWithACurrentEntryAndAVisibleZoomableView)
{
    auto controller = Make();
    controller->CreatePlaylistController();
    // Declared after the controller, the view is destroyed first, while the controller it is
    // registered with still exists.
    LiveView view;
    controller->SetPlaylistComponent(&view);

    view.mVisible = true;
    EXPECT_FALSE(controller->IsPlaylistLiveViewActive());
    // Row 0 is set by hand with no playlist created, which leaves the view's visibility as the
    // condition still unmet. -1 stands for no current entry.
    controller->GetPlaylistControllerObject()->mCurrentRow = 0;
    view.mVisible = false;
    EXPECT_FALSE(controller->IsPlaylistLiveViewActive());
    view.mVisible = true;
    EXPECT_TRUE(controller->IsPlaylistLiveViewActive());
    controller->SetPlaylistComponent(nullptr);
    EXPECT_FALSE(controller->IsPlaylistLiveViewActive());
    {
        LiveView gone;
        gone.mVisible = true;
        controller->SetPlaylistComponent(&gone);
        EXPECT_TRUE(controller->IsPlaylistLiveViewActive());
    }
    // The view that went away forgot itself.
    EXPECT_EQ(controller->GetPlaylistComponent(), nullptr);
    EXPECT_FALSE(controller->IsPlaylistLiveViewActive());
}

TEST_F(PlaylistCreationTest, TheImportWaitsForTheUpdateAndLoadsThePlaylists)
{
    auto controller = Make();
    controller->CreatePlaylistController();
    PlaylistController& playlists = *controller->GetPlaylistControllerObject();
    // Two instruments each have a playlist. The controller's instrument is 51, so a right import
    // brings in "Live" and leaves "Other" out.
    Db().execute("INSERT INTO Playlists (name, idx, instrument_id) VALUES ('Live', 0, 51), ('Other', 0, 7)", nullptr,
                 nullptr);
    // The update's scan holds at its one preset until the import has been tried: the update
    // is still under way then, however fast it would have run.
    WritePreset("Pads", "Warm");
    std::promise<void> release;
    // A shared future can be copied into the callback and waited on at each read, which a plain
    // future does not allow.
    const std::shared_future<void> released = release.get_future().share();
    mReader->mOnRead = [released](const std::string&, int) { released.wait(); };
    controller->Initialize(true, true, false);
    // The scan is still held in its read here, so this try must leave the import count at 0 and
    // the work to the import timer.
    PlaylistController::ImportPlaylistLegacy(controller->HooksAs<IPlaylistHooks>());
    EXPECT_EQ(playlists.GetImportCount(), 0);
    release.set_value();
    ASSERT_TRUE(controller->UpdateTask().WaitForUpdateTask(std::chrono::seconds(60)));
    // The timers are fired by hand in this order: the update's callback first, now that its task
    // has ended, then the import that was put off until then.
    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    controller->timerCallback(PresetBrowserController::kPlaylistImportTimer);
    EXPECT_EQ(playlists.GetImportCount(), 1);
    ASSERT_EQ(playlists.GetPlaylists().size(), 1u);
    EXPECT_EQ(playlists.GetPlaylists()[0].mName, "Live");
}

TEST(PlaylistControllerTest, RefusesToBeBuiltWithoutABrowser)
{
    try
    {
        PlaylistController playlists(nullptr, nullptr, ":memory:", "", "");
        // Reached if the constructor does not throw. The catch below then never runs, so without
        // this line a constructor that accepts null would pass the test.
        FAIL() << "built";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Creating a PlaylistController without a PresetBrowserController is not allowed !");
    }
}
} // namespace

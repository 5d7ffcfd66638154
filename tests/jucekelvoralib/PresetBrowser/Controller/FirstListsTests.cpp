// An opening editor's first lists: read whole off the message thread, shown in one step, and
// read again when the filters changed while they were read; the playlists' read that comes
// with them is read again by the import when the playlists changed since.

#include "BrowserControllerTestSupport.h"

#include "MessageThreadDatabaseCalls.h"
#include "Waits.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include <algorithm>
#include <memory>

namespace
{
using namespace BrowserTest;

class FirstListsTest : public BrowserFixture
{
protected:
    // A browser as the preset manager makes it: its connection opened on first use, its
    // lists left for the first reader, its update in the background.
    std::unique_ptr<PresetBrowserController> MakeDeferred()
    {
        SBrowserControllerOptions options = MakeOptions();
        options.mDatabase.mOpenOnFirstUse = true;
        auto controller = std::make_unique<PresetBrowserController>(
            DatabaseFile(), nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            std::move(options));
        controller->DeferInitialLists();
        controller->Initialize(true, true, false);
        return controller;
    }

    static std::vector<std::string> EntryNames(PresetBrowserController& controller)
    {
        std::vector<std::string> names;
        for (const PresetBrowserEntry& entry : controller.GetModel().mEntries)
            names.push_back(entry.id.mName);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FirstListsTest, AnOpeningEditorsListsComeFromAnotherThreadForTheFiltersAsTheyAreWhenShown)
{
    WritePreset("Pads", "Warm");
    WritePreset("Keys", "Bright");
    WritePreset("Keys", "Soft");
    auto record = std::make_unique<DatabaseCallsTest::MessageThreadCallRecord>();
    auto controller = MakeDeferred();
    controller->HoldHandOverForEditorFrame();
    controller->PrepareForReading();
    controller->HoldHandOverForEditorFrame();
    controller->OnEditorFrameShown();
    // After the last state the lists could have been read for.
    controller->Categories().SetSelectedPacks({"Keys"});

    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !controller->AreInitialListsPending(); }));
    EXPECT_EQ(EntryNames(*controller), (std::vector<std::string>{"Bright", "Soft"}));
    const std::vector<std::string>& packs = controller->Categories().GetFilterControllers()[0]->GetValueNames();
    EXPECT_NE(std::find(packs.begin(), packs.end(), "Pads"), packs.end());
    EXPECT_NE(std::find(packs.begin(), packs.end(), "Keys"), packs.end());
    const std::vector<std::string> calls = record->Calls();
    EXPECT_TRUE(calls.empty()) << calls.size() << " calls, the first " << (calls.empty() ? "" : calls[0]);

    // Later lists are the message thread's again, and follow the library.
    record.reset();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !controller->UpdateTask().HasUpdateTask(); }));
    controller->Categories().SetSelectedPacks({});
    controller->Refilter(true, true);
    EXPECT_EQ(EntryNames(*controller), (std::vector<std::string>{"Bright", "Soft", "Warm"}));
}

TEST_F(FirstListsTest, AReaderWithoutAnEditorGetsItsListsAtOnce)
{
    WritePreset("Pads", "Warm");
    auto controller = MakeDeferred();
    ASSERT_TRUE(
        TestWaits::PumpUntil([&] { return !controller->UpdateTask().HasUpdateTask() && !controller->UpdateTask().IsWaitingForUpdate(); }));
    controller->PrepareForReading();
    EXPECT_FALSE(controller->AreInitialListsPending());
    EXPECT_EQ(EntryNames(*controller), (std::vector<std::string>{"Warm"}));
}
// A playlist made on the message thread after the lists' reader read the playlists (none) is
// what the import shows: the read made before it is stale.
TEST_F(FirstListsTest, PlaylistsChangedAfterTheirReadAreReadAgainByTheImport)
{
    WritePreset("Pads", "Warm");
    auto controller = MakeDeferred();
    controller->CreatePlaylistController();
    controller->GetProjectController().SetSupportsProjects(false);
    PlaylistController* playlists = controller->GetPlaylistControllerObject();
    ASSERT_NE(playlists, nullptr);
    controller->HoldHandOverForEditorFrame();
    controller->PrepareForReading();
    controller->HoldHandOverForEditorFrame();
    // The opening task has read the lists and the playlists while the frame is awaited.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !controller->UpdateTask().IsBusy(); }));
    ASSERT_TRUE(playlists->CreatePlaylist("Evening", -1, false));
    controller->OnEditorFrameShown();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return playlists->GetImportCount() > 0; }));
    ASSERT_EQ(playlists->GetPlaylistCount(), 1);
    EXPECT_EQ(playlists->GetPlaylist(0).mName, "Evening");
    EXPECT_EQ(playlists->GetRowCount(), 1);
}
} // namespace

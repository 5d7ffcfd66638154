// The editor's opening asks nothing of the preset database on the message thread: from the
// host's createView to the first frame every open, statement and checkpoint runs on the
// browser's update thread, with a new library and with one an earlier instance filled. The
// browser's lists appear when the update hands them over, and a preset clicked then loads;
// the playlists follow them, still without a statement on the message thread.

#include "MessageThreadDatabaseCalls.h"
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::Database;
using JuceKelvoraLib::PresetBrowserResultList;
using DatabaseCallsTest::MessageThreadCallRecord;
using DatabaseCallsTest::RecordEnds;

std::string Joined(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += "\n  " + call;
    return text;
}

// The factory presets the bundle ships (one file each under the instrument's folder).
size_t ShippedPresetCount()
{
    namespace fs = std::filesystem;
    size_t count = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(VEXO_RESOURCES_DIR) / "presets"))
        count += entry.is_regular_file() && entry.path().extension() != ".xml" ? 1 : 0;
    return count;
}

class ProductEditorDatabaseTest : public ProductLayoutSupport::ProductEditorHostTest
{
protected:
    // createView, what it queued, and the editor's first frame (painted into an image).
    // untilLists: the calls until the result list shows the library's presets; untilImport:
    // the calls from createView until the playlists' import has shown the playlists.
    // rows: what the result list shows of the library, the factory presets by default.
    std::vector<std::string> OpenEditorToFirstFrame(std::vector<std::string>* untilLists = nullptr,
                                                    std::vector<std::string>* untilImport = nullptr,
                                                    size_t rows = ShippedPresetCount())
    {
        const MessageThreadCallRecord record;
        mView = mController->createView("editor");
        EXPECT_NE(mView, nullptr) << LoggedText();
        EXPECT_TRUE(TestWaits::PumpQueued());
        if (auto* root = Root())
            root->createComponentSnapshot(root->getLocalBounds(), true, 1.0f);
        const std::vector<std::string> frameCalls = record.Calls();
        if (untilLists != nullptr)
        {
            PresetBrowserResultList* list = ResultList();
            EXPECT_NE(list, nullptr);
            if (list == nullptr)
                return frameCalls;
            const size_t presets = rows;
            // Every instance's calls count until this one's rows show and the hand-over that
            // showed them (the views' update in it) is done, none after; or, for the
            // playlists, until the import has run that shows them.
            JuceKelvoraLib::PresetBrowserController* browser = &Browser();
            JuceKelvoraLib::PlaylistController* playlists = browser->GetPlaylistControllerObject();
            EXPECT_NE(playlists, nullptr);
            if (untilImport != nullptr && playlists != nullptr)
                RecordEnds() = [playlists] { return playlists->GetImportCount() > 0; };
            else
                RecordEnds() = [list, presets, browser] {
                    return list->GetRowCount() == presets && !browser->IsHandingOverFirstLists();
                };
            EXPECT_TRUE(TestWaits::PumpUntil([&] { return list->GetRowCount() == presets; }))
                << list->GetRowCount() << " rows for " << presets << " presets";
            *untilLists = record.Calls();
            if (untilImport != nullptr && playlists != nullptr)
            {
                EXPECT_TRUE(TestWaits::PumpUntil([&] { return playlists->GetImportCount() > 0; }));
                *untilImport = record.Calls();
            }
        }
        return frameCalls;
    }

    juce::Component* Root()
    {
        auto* builder = mController->GetEditor().GetUIBuilder(0);
        auto* found = builder != nullptr ? builder->FindComponent("PRL Viewport") : nullptr;
        return found != nullptr ? found->getTopLevelComponent() : nullptr;
    }

    PresetBrowserResultList* ResultList()
    {
        auto* builder = mController->GetEditor().GetUIBuilder(0);
        auto* box = builder != nullptr
                        ? dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(builder->FindComponent("PRL Viewport"))
                        : nullptr;
        return box != nullptr ? dynamic_cast<PresetBrowserResultList*>(box->GetAttachedComponent()) : nullptr;
    }

    // The result list's rows, once the update has handed them over, equal the library's
    // presets; a click on one of them loads it.
    void ListsArriveAndAClickedPresetLoads()
    {
        PresetBrowserResultList* list = ResultList();
        ASSERT_NE(list, nullptr);
        const size_t presets = ShippedPresetCount();
        ASSERT_GT(presets, 2u);
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return list->GetRowCount() == presets; }))
            << list->GetRowCount() << " rows for " << presets << " presets";
        // The update's end lists the rows again, which drops a click still waiting to be told
        // apart from a double click.
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
        const std::string current = mController->GetPresetManager()->GetEditedPreset().mPreset.mId.mName;
        int row = 0;
        while (list->GetRowText(static_cast<size_t>(row), 0) == current)
            ++row;
        const std::string chosen = list->GetRowText(static_cast<size_t>(row), 0);
        ASSERT_FALSE(chosen.empty());
        const juce::Point<float> at(10.0f, static_cast<float>(list->GetRowY(row) + list->GetRowHeight() / 2));
        const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, list, list, juce::Time::getCurrentTime(), at,
                                     juce::Time::getCurrentTime(), 1, false);
        list->mouseDown(click);
        list->mouseUp(click);
        EXPECT_TRUE(TestWaits::PumpUntil([&] {
            return mController->GetPresetManager()->GetEditedPreset().mPreset.mId.mName == chosen;
        })) << "the clicked " << chosen << ", the current "
            << mController->GetPresetManager()->GetEditedPreset().mPreset.mId.mName;
    }
};

TEST_F(ProductEditorDatabaseTest, TheFirstOpeningInAFreshHomeRunsNoStatementOnTheMessageThread)
{
    const std::vector<std::string> calls = OpenEditorToFirstFrame();
    EXPECT_TRUE(calls.empty()) << calls.size() << " calls:" << Joined(calls);
    ListsArriveAndAClickedPresetLoads();
}

// The descriptions, the value lists, the result rows and the edited preset's lookups until
// the lists show the library; then the playlists' import, whose read of the playlists came
// with the lists.
TEST_F(ProductEditorDatabaseTest, TheFirstListsInAFreshHomeAreReadOffTheMessageThread)
{
    std::vector<std::string> untilLists;
    std::vector<std::string> untilImport;
    OpenEditorToFirstFrame(&untilLists, &untilImport);
    EXPECT_TRUE(untilLists.empty()) << untilLists.size() << " calls:" << Joined(untilLists);
    EXPECT_TRUE(untilImport.empty()) << untilImport.size() << " calls:" << Joined(untilImport);
    EXPECT_TRUE(Browser().GetPlaylistControllerObject()->GetPlaylists().empty());
    ListsArriveAndAClickedPresetLoads();
}

// A library with stored playlists: the import writes the playlist file's playlists into the
// library again and reads them back, off the message thread, and the views get what it read.
TEST_F(ProductEditorDatabaseTest, StoredPlaylistsShowWithoutAStatementOnTheMessageThread)
{
    namespace fs = std::filesystem;
    OpenEditorToFirstFrame();
    ListsArriveAndAClickedPresetLoads();
    auto* stored = Browser().GetPlaylistControllerObject();
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return stored->GetImportCount() > 0; }));
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(VEXO_RESOURCES_DIR) / "presets"))
        if (entry.is_regular_file() && entry.path().extension() != ".xml" && files.size() < 2)
            files.push_back(entry.path().string());
    ASSERT_EQ(files.size(), 2u);
    ASSERT_TRUE(stored->CreatePlaylist("Evening", -1, false));
    stored->DropInConcert(files, 0, -1);
    ASSERT_EQ(stored->GetPlaylistCount(), 1);
    ASSERT_EQ(stored->GetPlaylist(0).mPresets.size(), 2u);
    const std::vector<JuceKelvoraLib::SPlaylistPreset> presets = stored->GetPlaylist(0).mPresets;
    // The session ends (its preferences saved); the next one starts on the library.
    ASSERT_NO_FATAL_FAILURE(ClosePlugIn());
    ASSERT_NO_FATAL_FAILURE(StartPlugIn());
    std::vector<std::string> untilLists;
    std::vector<std::string> untilImport;
    // The playlist's copies are the playlist's own: the result list shows the library alone.
    OpenEditorToFirstFrame(&untilLists, &untilImport, ShippedPresetCount());
    EXPECT_TRUE(untilImport.empty()) << untilImport.size() << " calls:" << Joined(untilImport);
    auto* shown = Browser().GetPlaylistControllerObject();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetPlaylistCount(), 1);
    EXPECT_EQ(shown->GetPlaylist(0).mName, "Evening");
    ASSERT_EQ(shown->GetPlaylist(0).mPresets.size(), presets.size());
    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ(shown->GetPlaylist(0).mPresets[i].mName, presets[i].mName);
        EXPECT_EQ(shown->GetPlaylist(0).mPresets[i].mFilePath, presets[i].mFilePath);
    }
    // The header row and one row per preset.
    EXPECT_EQ(shown->GetRowCount(), 3);
}

TEST_F(ProductEditorDatabaseTest, AnOpeningOverAnExistingLibraryRunsNoStatementOnTheMessageThread)
{
    // A first instance fills the library; a second one starts on it while the first lives.
    OpenEditorToFirstFrame();
    ListsArriveAndAClickedPresetLoads();
    CloseEditor();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask() && !Browser().UpdateTask().IsWaitingForUpdate(); }))
        << "the first instance's update";

    auto* first = mController;
    mController = NewController();
    mController->LocateDescriptionFiles("Vexo V.so");
    ASSERT_EQ(mController->initialize(mContext.get()), Steinberg::kResultOk) << LoggedText();
    ConnectHost();
    std::vector<std::string> untilLists;
    const std::vector<std::string> calls = OpenEditorToFirstFrame(&untilLists);
    EXPECT_TRUE(calls.empty()) << calls.size() << " calls:" << Joined(calls);
    EXPECT_TRUE(untilLists.empty()) << untilLists.size() << " calls:" << Joined(untilLists);
    ListsArriveAndAClickedPresetLoads();

    CloseEditor();
    mController->setComponentHandler(nullptr);
    mController->terminate();
    mController->release();
    mController = first;
}
} // namespace
#endif

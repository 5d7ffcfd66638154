// The editor's opening asks nothing of the preset database on the message thread: from the
// host's createView to the first frame every open, statement and checkpoint runs on the
// browser's update thread, with a new library and with one an earlier instance filled. The
// browser's lists appear when the update hands them over, and a preset clicked then loads.

#include "MessageThreadDatabaseCalls.h"
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Views/PresetBrowserResultList.h"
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
    // the calls after that until the playlists' import ran.
    std::vector<std::string> OpenEditorToFirstFrame(std::vector<std::string>* untilLists = nullptr,
                                                    std::vector<std::string>* untilImport = nullptr)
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
            const size_t presets = ShippedPresetCount();
            // Every instance's calls count until this one's rows show and the hand-over that
            // showed them (the views' update in it) is done, none after.
            JuceKelvoraLib::PresetBrowserController* browser = &Browser();
            RecordEnds() = [list, presets, browser] {
                return list->GetRowCount() == presets && !browser->IsHandingOverFirstLists();
            };
            EXPECT_TRUE(TestWaits::PumpUntil([&] { return list->GetRowCount() == presets; }))
                << list->GetRowCount() << " rows for " << presets << " presets";
            *untilLists = record.Calls();
            if (untilImport != nullptr)
            {
                RecordEnds() = nullptr;
                {
                    const std::lock_guard<std::mutex> lock(DatabaseCallsTest::CallsMutex());
                    DatabaseCallsTest::MessageThreadCalls().clear();
                }
                auto* playlists = Browser().GetPlaylistControllerObject();
                EXPECT_NE(playlists, nullptr);
                if (playlists != nullptr)
                    EXPECT_TRUE(TestWaits::PumpUntil([&] { return playlists->GetImportCount() > 0; }));
                *untilImport = record.Calls();
            }
        }
        return frameCalls;
    }

    juce::Component* Root()
    {
        auto* builder = mController->GetUIBuilder(0);
        auto* found = builder != nullptr ? builder->FindComponent("PRL Viewport") : nullptr;
        return found != nullptr ? found->getTopLevelComponent() : nullptr;
    }

    JuceKelvoraLib::PresetBrowserController& Browser()
    {
        return dynamic_cast<JuceKelvoraLib::PresetBrowserController&>(
            *mController->GetPresetManager()->GetUnpreparedPresetBrowserController());
    }

    PresetBrowserResultList* ResultList()
    {
        auto* builder = mController->GetUIBuilder(0);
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
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().HasUpdateTask(); }));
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
// the lists show the library; then the playlists' import opens no connection.
TEST_F(ProductEditorDatabaseTest, TheFirstListsInAFreshHomeAreReadOffTheMessageThread)
{
    std::vector<std::string> untilLists;
    std::vector<std::string> untilImport;
    OpenEditorToFirstFrame(&untilLists, &untilImport);
    EXPECT_TRUE(untilLists.empty()) << untilLists.size() << " calls:" << Joined(untilLists);
    // The playlists' import that follows finds their connection opened with the lists.
    for (const std::string& call : untilImport)
        EXPECT_NE(call.rfind("open ", 0), 0u) << Joined(untilImport);
    ListsArriveAndAClickedPresetLoads();
}

TEST_F(ProductEditorDatabaseTest, AnOpeningOverAnExistingLibraryRunsNoStatementOnTheMessageThread)
{
    // A first instance fills the library; a second one starts on it while the first lives.
    OpenEditorToFirstFrame();
    ListsArriveAndAClickedPresetLoads();
    CloseEditor();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().HasUpdateTask() && !Browser().IsWaitingForUpdate(); }))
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

/*
 * Sets up a controller with known playlists, writes a layout to a file and has the builder turn it
 * into real components that a test can click and inspect. SetUp prepares the data and the
 * controller; the test then sets any attributes or projects it wants and calls Build, which fills
 * mPanel and mLive. Actions go in through Click and RunSlot or straight to the panel, and their
 * effects are read back from mEvents, the loader's record, the item states and the log. Build can
 * be called again within one test and replaces the whole component tree.
 */
#pragma once

// The stage view built from a small layout over a playlist controller on a temporary
// database: songs Live {Sub Bass, Saw Lead, Wide Pad}, Pads {} and Keys {Soft Pluck}, so
// rows 0 Live, 1-3 its presets, 4 Pads, 5 Keys, 6 Soft Pluck. Its signals are recorded, its
// menus go to a recording presenter and the concerts to a recording project controller.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../DeclarativeUI/SmartComponentTestSupport.h"
#include "../../PresetBrowser/PlaylistFixture.h"

#include "RecordingMenuPresenter.h"
#include "Waits.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLivePanel.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/Resources.h"

#include <boost/any.hpp>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace LiveTest
{
using namespace PlaylistTest;
using TestWaits::PumpQueued;
using JuceKelvoraLib::PlaylistLiveComponent;
using JuceKelvoraLib::PlaylistLiveItem;
using JuceKelvoraLib::PlaylistLivePanel;
using JuceKelvoraLib::PresetLiveComponent;
using JuceKelvoraLib::ZoomableComponent;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// Does not own the browser controller. Until the fixture sets mBrowser, the manager reports that
// it has none, and asking for it throws.
class LiveManager : public PlaylistManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override
    {
        if (mBrowser == nullptr)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        return *mBrowser;
    }
    PresetBrowserController* mBrowser = nullptr;
};

class RecordingProjects : public JuceKelvoraLib::ProjectController
{
public:
    RecordingProjects() : ProjectController("Projects", "") {}
    std::vector<std::string> ListProjects() override { return mNames; }
    bool LoadProject(const std::string& name, bool force, bool noQuestion, bool flag) override
    {
        // Noted before the throw, so a load that fails still shows up in mLoads. A call for Gig B
        // with only the last flag set is noted as "Gig B 0 0 1".
        mLoads.push_back(name + (force ? " 1" : " 0") + (noQuestion ? " 1" : " 0") + (flag ? " 1" : " 0"));
        if (mThrowOnLoad)
            throw std::runtime_error("project folder gone");
        return true;
    }
    std::vector<std::string> mNames;
    std::vector<std::string> mLoads;
    bool mThrowOnLoad = false;
};

class LiveController : public SelectionController
{
public:
    using SelectionController::SelectionController;
    JuceKelvoraLib::ProjectController& GetProjectController() override
    {
        return mUseRecordingProjects ? mProjects : SelectionController::GetProjectController();
    }
    RecordingProjects mProjects;
    // True hands out mProjects; false falls back to the base class's own project controller, for a
    // test that wants no concerts.
    bool mUseRecordingProjects = true;
};

class LiveBuilder : public UI::UIBuilder
{
public:
    LiveBuilder(JuceKelvoraLib::IPresetManager* manager, UI::SmartComponent* root) : UIBuilder(manager, nullptr, root, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    // The elements in this layout are not tied to parameters, so building it works without a
    // parameter controller, and rebinding has nothing to do.
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
};

class LiveFixture : public BrowserFixture
{
protected:
    // The layout has this name twice: from here in the panel's title, and as literal text in the
    // viewport's attached_comp. The two have to stay the same.
    static constexpr const char* kPanelName = "Stage Songs";

    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\ndatabase notice\npreset notice\ninternal notice\ngui info\n");
        // Resources is a singleton, so any instance left over is dropped and a new one pointed at
        // this test's own folder; TearDown drops it again for the next test.
        Resources::DeleteInstance();
        Resources::Instance()->SetResourcesFolder(mDir.Path() + "/");
        mController = std::make_unique<LiveController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(false, false, false);
        // Playlists() dereferences the object made here, so this has to come before the playlists
        // are filled.
        mController->CreatePlaylistController();
        mManager.mBrowser = mController.get();
        FillPlaylists(Playlists(), {{"Live", {WritePreset("Basics", "Sub Bass"), WritePreset("Basics", "Saw Lead"),
                                              WritePreset("Basics", "Wide Pad")}},
                                    {"Pads", {}},
                                    {"Keys", {WritePreset("Basics", "Soft Pluck")}}});
        Playlists().SetRenameRetryDelay(std::chrono::milliseconds(1));
    }
    void TearDown() override
    {
        // The components go first because the panel takes itself off the controller's views when
        // it is destroyed, and for that the controller must still be alive.
        mRoot.reset();
        mBuilder.reset();
        mController.reset();
        Resources::DeleteInstance();
        BrowserFixture::TearDown();
    }

    PlaylistController& Playlists() { return *mController->GetPlaylistControllerObject(); }

    // The stage layout; a child named in leaveOut is not in it. The panel's attributes go on
    // its element. False with the error when the build failed.
    bool Build(const std::string& panelAttributes = "", const std::set<std::string>& leaveOut = {})
    {
        const auto unless = [&](const char* name, const std::string& element) {
            return leaveOut.count(name) != 0 ? std::string() : element;
        };
        const std::string panel = std::string(R"(<liveplaylistpanel title=")") + kPanelName +
                                  R"(" x="0" y="0" w="200" h="120" check-bounds="0" )" + panelAttributes + "/>";
        // Leaving out "Playlist Content Viewport" drops only its opening and closing tags, so the
        // live component stays, directly under the root element. Leaving out "Live Playlist
        // Component" drops the viewport around it as well. Without "Playlist Live Viewport" the
        // panel sits in a plain holder of the same size.
        const std::string body =
            R"(<components x="0" y="0" w="800" h="600">)" +
            (leaveOut.count("Playlist Live Viewport") != 0
                 ? R"(<smartcomponent title="Songs Holder" x="0" y="0" w="200" h="120">)" + panel + "</smartcomponent>"
                 : R"(<zoomablecomponent title="Playlist Live Viewport" x="0" y="0" w="200" h="120" )"
                   R"(attached_comp="Stage Songs" show-scrollbar="0">)" +
                       panel + "</zoomablecomponent>") +
            unless("Live Playlist Component",
                   unless("Playlist Content Viewport",
                          R"(<zoomablecomponent title="Playlist Content Viewport" x="200" y="0" w="300" h="120" )"
                          R"(attached_comp="Live Playlist Component" show-scrollbar="0">)") +
                       R"(<liveplaylistcomponent title="Live Playlist Component" x="0" y="0" w="300" h="120" )"
                       R"(check-bounds="0" )" + mLiveAttributes + "/>" +
                       unless("Playlist Content Viewport", "</zoomablecomponent>")) +
            unless("Stage Choose Concert Menu Button",
                   R"(<button title="Stage Choose Concert Menu Button" x="600" y="0" w="100" h="30"/>)") +
            "</components>";
        // Replacing the root destroys the layout of an earlier Build, so the old mPanel and mLive
        // point at nothing valid until they are looked up again below.
        mRoot = std::make_unique<UI::SmartComponent>("root");
        mRoot->setSize(800, 600);
        mBuilder = std::make_unique<LiveBuilder>(&mManager, mRoot.get());
        mBuilder->SetResourcesPath(mDir.Path() + "/");
        const std::string path = mDir.File("stage_gui.xml");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before BuildUI reads it.
        std::ofstream(path) << "<rootnode>" << body << "</rootnode>";
        const bool built = mBuilder->BuildUI(path, "", false);
        mError = built ? std::string() : mBuilder->GetLastError();
        // Looked up after a failed build too, since part of the tree may exist by then. A
        // component that is missing or of another type gives null.
        mPanel = dynamic_cast<PlaylistLivePanel*>(mBuilder->FindComponent(kPanelName));
        mLive = dynamic_cast<PlaylistLiveComponent*>(mBuilder->FindComponent("Live Playlist Component"));
        if (mPanel != nullptr)
        {
            mPanel->SetMenuPresenter(mPresenter);
            mBuildsAfterLayout = mPanel->GetBuildCount();
            // Listening starts only once the build is over, and the two records are emptied below,
            // so a test sees just what its own actions cause.
            for (const char* name : {"song-name-changed", "song-notes-changed", "preset-name-changed",
                                     "preset-comments-changed", "song-preset-name-changed"})
                mSignals.Listen(*mPanel, name);
        }
        mEvents.clear();
        mManager.mLoader.mCalls.clear();
        return built;
    }

    // The file of a song's entry.
    std::string Path(size_t song, size_t idx) { return Playlists().mPlaylists.at(song).mPresets.at(idx).mFilePath; }
    // The files the loader was asked for, in order.
    std::vector<std::string> LoadedPaths() const
    {
        std::vector<std::string> paths;
        for (const std::string& call : mManager.mLoader.mCalls)
            if (call.rfind("init ", 0) == 0)
            {
                // Skips "init " (5 characters) and the word after it, then cuts a closing "
                // check". From "init 7 /x/Saw Lead.vxp check" the space found is at 6, the rest is
                // "/x/Saw Lead.vxp check" and the result "/x/Saw Lead.vxp"; spaces within the path
                // survive.
                std::string path = call.substr(call.find(' ', 5) + 1);
                const std::string check = " check";
                if (path.size() > check.size() && path.compare(path.size() - check.size(), check.size(), check) == 0)
                    path.resize(path.size() - check.size());
                paths.push_back(path);
            }
        return paths;
    }
    void RunSlot(const std::string& name)
    {
        UI::SignalSlotEntry entry;
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(mPanel->GetSlot(name, entry)) << name;
        // The cast needs the exact slot type and throws for a slot with any other signature.
        boost::any_cast<UI::SlotOf<UI::e_void_void>>(entry.object)();
    }
    static juce::MouseEvent ClickOn(juce::Component& component)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, {2.0f, 2.0f}, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &component, &component, now, {2.0f, 2.0f}, now, 1, false);
    }
    // Calls the panel's click handler directly, with no mouse handling in between. The component
    // therefore need not be visible or even belong to the panel, which is how stale items can be
    // clicked; mPanel must not be null.
    void Click(UI::SmartComponent& component) { mPanel->onSmartComponentClicked(&component, ClickOn(component)); }
    bool IsView() const
    {
        const auto& views = mController->GetPlaylistControllerObject()->GetViews();
        return std::find(views.begin(), views.end(), mPanel) != views.end();
    }

    // Which song items are on, as "0 1 0".
    std::string SongStates() const
    {
        std::string states;
        for (size_t i = 0; i < mPanel->GetSongItemCount(); ++i)
            states += std::string(states.empty() ? "" : " ") + (mPanel->GetSongItem(i)->GetToggleState() ? "1" : "0");
        return states;
    }
    std::string PresetStates() const
    {
        std::string states;
        for (size_t i = 0; i < mLive->GetItemCount(); ++i)
            states += std::string(states.empty() ? "" : " ") + (mLive->GetItem(i)->GetToggleState() ? "1" : "0");
        return states;
    }
    // Whether a line logged since the last mark holds the text.
    bool LoggedLine(const std::string& text) const
    {
        const std::vector<std::string> lines = SinkLines();
        for (size_t i = mLogMark; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return true;
        return false;
    }
    void MarkLog() { mLogMark = SinkLines().size(); }

    LiveManager mManager;
    std::unique_ptr<LiveController> mController;
    std::unique_ptr<UI::SmartComponent> mRoot;
    std::unique_ptr<LiveBuilder> mBuilder;
    // Shared with each panel that is built, so its counts run on through a test and it outlives
    // mRoot, which lets a menu be answered after the panel is gone.
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    std::vector<std::string> mEvents;
    // Writes into mEvents and so is declared after it, as members are constructed in the order of
    // declaration.
    SmartTest::SignalRecorder mSignals{mEvents};
    // This pointer and mLive are not owned: they point into the tree under mRoot, and a test that
    // destroys that tree or a part of it has to null them itself.
    PlaylistLivePanel* mPanel = nullptr;
    PlaylistLiveComponent* mLive = nullptr;
    std::string mError;
    int mBuildsAfterLayout = 0;
    // The first log line that LoggedLine looks at. It is 0 until MarkLog is called, so without a
    // mark the whole log is searched.
    size_t mLogMark = 0;
    // Attributes of the live component's element.
    std::string mLiveAttributes;
};
} // namespace LiveTest

/*
 * Builds a project list inside a small generated XML layout and lets tests drive it by direct
 * calls instead of a live window and mouse. Setup creates the controller, whose project store is a
 * recording subclass of the real one; a test then fills the store, builds the layout and works on
 * rows, popup and drags through helper functions. Results come back through shared state: the
 * store's call list, the recorded signals, the menu presenter and the file chooser. The component
 * pointers are raw and belong to the tree, so they hold only from a build until the root is reset.
 */
#pragma once

// The project list built from a small layout over a browser controller on a temporary
// database whose project store lives in a temporary user data folder (a fixed clock, one
// module that writes a small "Playlist" folder). Beside the list: the selection icon, the
// playlist browse panel, the create button and the real message popup. Its menus go to a
// recording presenter, its file dialogs to an answering chooser, its signals to a recorder.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "../../DeclarativeUI/SmartComponentTestSupport.h"
#include "PlaylistLiveTestSupport.h"

#include "AnsweringFileChooser.h"
#include "RecordingMenuPresenter.h"
#include "Waits.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetDragSource.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ProjectListTest
{
using namespace PlaylistTest;
// The manager and the builder of the stage view's tests serve here as they are.
using ListManager = LiveTest::LiveManager;
using ListBuilder = LiveTest::LiveBuilder;
using JuceKelvoraLib::IPresetDragSource;
using JuceKelvoraLib::ProjectItemComponent;
using JuceKelvoraLib::ProjectList;
using TestWaits::PumpQueued;
namespace UI = JuceKelvoraLib::DeclarativeUI;
namespace fs = std::filesystem;

// The colours are written out again as text in Build's element, so a change here needs the same
// change there. kBgActive is the exception: a test passes it through Build's extra attributes when
// it wants it.
constexpr uint32_t kBg = 0xFF101010;
constexpr uint32_t kText = 0xFFC0C0C0;
constexpr uint32_t kTextActive = 0xFF00FF00;
constexpr uint32_t kTextHover = 0xFFFF0000;
constexpr uint32_t kBgActive = 0xFF0000FF;
constexpr int kListWidth = 200;
constexpr int kIconX = 170;
constexpr int kIconSide = 20;

// The store's data: a folder "Playlist" with one file.
class StoreModule : public JuceKelvoraLib::IProjectModule
{
public:
    explicit StoreModule(std::string live) : IProjectModule("Playlist"), mLive(std::move(live)) {}
    bool Reload() override
    {
        // Only notes the call. Playlists held in memory survive a project load, which the drag
        // tests rely on when they create a playlist before the load.
        mCalls.push_back("reload");
        return true;
    }
    bool Clear(bool) override { return true; }
    bool Save() override
    {
        // The folder has to exist first, because an ofstream creates a file but no directories.
        // The stream is a temporary, so the file is closed at the end of its statement.
        fs::create_directories(mLive);
        std::ofstream(mLive + "/playlist.xml") << "<rootnode/>";
        return true;
    }
    std::string GetPath() const override { return mLive; }
    std::string GetFileName() const override { return {}; }
    std::string mLive;
    std::vector<std::string> mCalls;
};

// The real store; a listing or a refusal the test sets takes the place of the real ones, and
// every load and deletion is recorded.
class ListStore : public JuceKelvoraLib::ProjectController
{
public:
    explicit ListStore(const std::string& userData) : ProjectController("Playlist", userData)
    {
        SetClock([] { return 100; });
        // The module writes below the same user data folder the store was given, so its path is
        // that folder plus "/Playlist".
        GetModules().push_back(std::make_unique<StoreModule>(userData + "/Playlist"));
    }
    std::vector<std::string> ListProjects() override
    {
        // An engaged but empty vector means "no projects"; only an unset optional falls through to
        // the real listing.
        return mListed.has_value() ? *mListed : ProjectController::ListProjects();
    }
    bool LoadProject(const std::string& name, bool force, bool skipPrompt, bool notifyList) override
    {
        // Recorded before the refusal check, so a refused load shows up as well. The three flags
        // print as 0 or 1 in parameter order: "load B 001" is project B with force false,
        // skipPrompt false and notifyList true.
        mCalls.push_back("load " + name + " " + std::to_string(force) + std::to_string(skipPrompt) +
                         std::to_string(notifyList));
        // The base class is not reached for a refused name, so the refusal leaves the store's
        // current project as it was.
        if (mRefused.count(name) != 0)
            return false;
        return ProjectController::LoadProject(name, force, skipPrompt, notifyList);
    }
    std::optional<std::vector<std::string>> mListed;
    std::set<std::string> mRefused;
    std::vector<std::string> mCalls;
};

class ListController : public SelectionController
{
public:
    // The base part is constructed before mStore and destroyed after it, so nothing in the base
    // constructor or destructor may count on this store.
    ListController(const std::string& database, IPresetManager* manager, const std::vector<std::string>& instruments,
                   SBrowserControllerOptions options, const std::string& userData)
        : SelectionController(database, manager, instruments, std::move(options)), mStore(userData)
    {
    }
    // Hands out the recording store wherever the controller is asked for its project store, so
    // that loads started by the list end up in mCalls.
    JuceKelvoraLib::ProjectController& GetProjectController() override { return mStore; }
    ListStore mStore;
};

// A component presets are dragged from; its presets are the test's.
class FakeDragSource : public UI::SmartComponent, public IPresetDragSource
{
public:
    FakeDragSource() : SmartComponent("Drag Source") {}
    std::vector<PresetData> GetDraggedPresets() override
    {
        // Counts requests for the presets themselves; asking for their number below leaves the
        // counter alone.
        ++mAsked;
        return mPresets;
    }
    int GetDraggedPresetCount() override { return static_cast<int>(mPresets.size()); }
    std::vector<PresetData> mPresets;
    int mAsked = 0;
};

// Owns everything a list test needs. SetUp stops short of projects and layout, because some tests
// want to build while the store is still empty or not yet initialised; each test calls
// MakeProjects and Build itself, in the order it needs.
class ProjectListFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\ndatabase notice\npreset notice\ninternal notice\ngui info\nproject info\n");
        // The resources object is a singleton shared by the whole process. Dropping it first makes
        // the next line start a new one, which then points at this test's folder; TearDown drops
        // it again so that the next test does not inherit the path.
        Resources::DeleteInstance();
        Resources::Instance()->SetResourcesFolder(mDir.Path() + "/");
        fs::create_directories(UserData());
        mController = std::make_unique<ListController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions(), UserData());
        mController->Initialize(false, false, false);
        mController->CreatePlaylistController();
        // Manager and controller now refer to each other. The manager is a member and outlives the
        // controller, which TearDown destroys by hand.
        mManager.mBrowser = mController.get();
    }
    void TearDown() override
    {
        // The order matters: the components use the store and must go before the controller that
        // owns it. From here on mList, mPopup, mPanel, mIcon and mChooser point to destroyed
        // objects.
        mRoot.reset();
        mBuilder.reset();
        mController.reset();
        Resources::DeleteInstance();
        BrowserFixture::TearDown();
    }

    ListStore& Store() { return mController->mStore; }
    // Valid after SetUp, which creates the playlist controller; the result is dereferenced without
    // a check.
    PlaylistController& Playlists() { return *mController->GetPlaylistControllerObject(); }
    std::string UserData() const { return mDir.File("data/Kelvora/Vexo V"); }

    // Stored projects in this order, none current; the store then is ready.
    void MakeProjects(const std::vector<std::string>& names)
    {
        // A failed assertion leaves this helper only, not the calling test, which carries on with
        // the projects made so far.
        for (const std::string& name : names)
            ASSERT_TRUE(Store().CreateNewProject(name, true, false)) << name;
        // Cleared after the loop, so that no project is current whatever the creations left
        // behind. A test that wants a current project names it after this call.
        Store().SetCurrentProjectName("");
        Store().SetModified(false);
        Store().Initialize();
    }

    // The layout; a component named in leaveOut is not in it, extra goes on the list's element.
    bool Build(const std::string& extra = "", const std::set<std::string>& leaveOut = {})
    {
        // Yields the element's text, or nothing if its name is left out. Only the icon, the panel,
        // the create button and the popup are wrapped in it; other names in leaveOut have no
        // effect.
        const auto unless = [&](const char* name, const std::string& element) {
            return leaveOut.count(name) != 0 ? std::string() : element;
        };
        // The trailing blank separates these attributes from extra, which is appended directly
        // behind them.
        const std::string colours = "bg-color=\"0xFF101010\" text-color=\"0xFFC0C0C0\" "
                                    "text-color-active=\"0xFF00FF00\" text-color-hover=\"0xFFFF0000\" ";
        // List and icon are siblings in the column and the list starts at its top left corner, so
        // a row's position in the list equals its position in the icon's coordinates.
        const std::string body =
            R"(<components x="0" y="0" w="800" h="600">)"
            R"(<smartcomponent title="Column" x="0" y="0" w="200" h="600">)"
            R"(<project-list title="Project List" x="0" y="0" w="200" h="400" fontsize="14" text-justify="33" )" +
            colours + extra + "/>" +
            unless("Selected Playlist Button Icon",
                   R"(<smartcomponent title="Selected Playlist Button Icon" x="170" y="0" w="20" h="20" )"
                   R"(bg-color="0xFFFFFFFF"/>)") +
            "</smartcomponent>" +
            unless("Playlist Browse Panel",
                   R"(<smartcomponent title="Playlist Browse Panel" x="200" y="0" w="200" h="400" hide="1"/>)") +
            unless("Create New Project Button",
                   R"(<button title="Create New Project Button" x="400" y="0" w="100" h="30"/>)") +
            unless("MessagePopup", MessagePopupFixture::PopupElement("MessagePopup", 300, 200, 400, 200, "hide=\"1\"")) +
            "</components>";
        mRoot = std::make_unique<UI::SmartComponent>("root");
        mRoot->setSize(800, 600);
        mBuilder = std::make_unique<ListBuilder>(&mManager, mRoot.get());
        mBuilder->SetResourcesPath(mDir.Path() + "/");
        const std::string path = mDir.File("list_gui.xml");
        // The temporary stream is flushed and closed at the end of this statement, before BuildUI
        // reads the file.
        std::ofstream(path) << "<rootnode>" << body << "</rootnode>";
        const bool built = mBuilder->BuildUI(path, "", false);
        mError = built ? std::string() : mBuilder->GetLastError();
        // Each lookup gives null if the component is absent, and the casts also do so if it has
        // another type. Tests that leave components out depend on this.
        mList = dynamic_cast<ProjectList*>(mBuilder->FindComponent("Project List"));
        mPopup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(mRoot->FindOptionalChild("MessagePopup", true));
        mPanel = mRoot->FindOptionalChild("Playlist Browse Panel", true);
        mIcon = mRoot->FindOptionalChild("Selected Playlist Button Icon", true);
        if (mList != nullptr)
        {
            mList->SetMenuPresenter(mPresenter);
            auto chooser = std::make_unique<GuiTestSupport::AnsweringFileChooser>();
            // The raw pointer is taken before ownership moves to the list; after the move the
            // unique_ptr is empty.
            mChooser = chooser.get();
            mList->SetFileChooser(std::move(chooser));
            for (const char* name : {"ShouldOpenPlaylistView", "ShouldClosePlaylistView"})
                mSignals.Listen(*mList, name);
        }
        // Drops signals kept from an earlier Build in the same test, so each build starts with an
        // empty record.
        mEvents.clear();
        return built;
    }

    ProjectItemComponent& Row(size_t index)
    {
        ProjectItemComponent* row = mList->GetProjectRow(index);
        // An exception makes the test fail with the index in its text, where returning a reference
        // through null would be undefined. It also leaves nested helpers such as Click at once.
        if (row == nullptr)
            throw std::out_of_range("no project row " + std::to_string(index));
        return *row;
    }
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < mList->GetItemCount(); ++i)
            if (const ProjectItemComponent* row = mList->GetProjectRow(i))
                names.push_back(row->GetProjectName());
        return names;
    }
    // The colour at the centre of each row, as the list paints it.
    std::vector<uint32_t> RowCentres() const
    {
        // At scale 1 a pixel of the image is a pixel of the list, so row bounds can be used as
        // image coordinates without conversion.
        const juce::Image image = mList->createComponentSnapshot(mList->getLocalBounds(), true, 1.0f);
        std::vector<uint32_t> colours;
        for (size_t i = 0; i < mList->GetItemCount(); ++i)
        {
            const juce::Component* row = mList->GetItem(static_cast<int>(i));
            colours.push_back(SmartTest::Pixel(image, row->getX() + row->getWidth() / 2, row->getY() + row->getHeight() / 2));
        }
        return colours;
    }
    void SetDisplayActiveness(int on)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(mList->GetSlot("display-activeness", entry));
        // The slot is stored type-erased; the cast throws if it was registered with a signature
        // other than one int argument.
        boost::any_cast<UI::SlotOf<UI::e_void_int>>(entry.object)(on);
    }
    // A single, undragged click at (2, 2) with the component as both target and originator. The
    // hover test reuses it with no modifiers, where only the component matters.
    static juce::MouseEvent ClickOn(juce::Component& component, juce::ModifierKeys mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, {2.0f, 2.0f}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
                                {2.0f, 2.0f}, now, 1, false);
    }
    void Click(size_t row, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Calls the list's click handler directly, so no event passes through the message loop.
        // Work the handler posts still waits until the test runs PumpQueued.
        mList->onSmartComponentClicked(&Row(row), ClickOn(Row(row), mods));
    }
    // Answers the popup with its button of that index, as a click on it would.
    void AnswerPopup(size_t index)
    {
        JuceKelvoraLib::Button* button = mPopup->GetButton(index);
        ASSERT_NE(button, nullptr);
        mPopup->onSmartComponentClicked(button, ClickOn(*button, juce::ModifierKeys::leftButtonModifier));
    }
    juce::DragAndDropTarget::SourceDetails Over(juce::Component& source, size_t row)
    {
        const juce::Component* item = mList->GetItem(static_cast<int>(row));
        // The position is the centre of the row as it lies now, so an index used after a refresh
        // may mean another project. The row must exist, since the item is not checked for null.
        return juce::DragAndDropTarget::SourceDetails("presets", &source, item->getBounds().getCentre());
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    size_t CountLogged(const std::string& text) const
    {
        // Counts lines, not occurrences: a line that holds the text twice adds one.
        size_t count = 0;
        for (const std::string& line : SinkLines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // The presets of the last playlist, by name.
    std::vector<std::string> LastPlaylist()
    {
        std::vector<std::string> names;
        // No playlist and a last playlist without presets both give an empty result; a test that
        // must tell them apart looks at mPlaylists itself.
        if (Playlists().mPlaylists.empty())
            return names;
        for (const auto& entry : Playlists().mPlaylists.back().mPresets)
            names.push_back(entry.mName);
        return names;
    }
    std::vector<PresetData> Presets(const std::vector<std::string>& names)
    {
        std::vector<PresetData> presets;
        for (const std::string& name : names)
            presets.push_back(ReadPreset(WritePreset("Basics", name)));
        return presets;
    }

    // Declared before the manager and the controller, so the variable is set before either is
    // constructed and outlasts both. It matches the "data" part of UserData().
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("data")};
    ListManager mManager;
    std::unique_ptr<ListController> mController;
    std::unique_ptr<UI::SmartComponent> mRoot;
    std::unique_ptr<ListBuilder> mBuilder;
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    GuiTestSupport::AnsweringFileChooser* mChooser = nullptr;
    // Must stay above mSignals, which is constructed with it and appends to it.
    std::vector<std::string> mEvents;
    SmartTest::SignalRecorder mSignals{mEvents};
    // Set by Build and owned by the tree under mRoot. A test that resets the root must build again
    // before it uses them.
    ProjectList* mList = nullptr;
    JuceKelvoraLib::MessagePopup* mPopup = nullptr;
    UI::SmartComponent* mPanel = nullptr;
    UI::SmartComponent* mIcon = nullptr;
    std::string mError;
};
} // namespace ProjectListTest

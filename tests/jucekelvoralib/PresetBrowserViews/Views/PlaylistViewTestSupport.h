#pragma once

// The playlist view over a browser on real SQLite with playlists A {a1 ... a7}, B {b1, b2}
// and C {} (rows 0 A, 1-7 its presets, 8 B, 9-10, 11 C), built by hand as the builder does:
// a root with the message popup, the save popup and the zoomable that scrolls the view.
// The view's menus go to a recording presenter; loads are recorded by file.

#include "../../DeclarativeUI/DeclarativeUITestSupport.h"
#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "../../../support/RecordingMenuPresenter.h"
#include "../../../support/Waits.h"
#include "../../PresetBrowser/PlaylistTestSupport.h"
#include "ViewsTestSupport.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponentItems.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <set>

namespace PlaylistViewTest
{
using namespace ViewsTest;
using JuceKelvoraLib::PlaylistComponent;
using JuceKelvoraLib::PlaylistController;
using JuceKelvoraLib::ZoomableComponent;

class LoadingController : public ViewController
{
public:
    using ViewController::ViewController;
    bool LoadPresetFile(int32_t, const std::string& path, bool) override
    {
        mLoaded.push_back(path);
        return true;
    }
    std::vector<std::string> mLoaded;
};

class PlaylistManagerOfView : public ViewManager
{
public:
    bool GetPreferenceInt(const std::string& key, int& value) override
    {
        const auto found = mPreferences.find(key);
        if (found == mPreferences.end())
            return false;
        value = static_cast<int>(found->second);
        return true;
    }
    // The preset being edited, as the editor holds it.
    JuceKelvoraLib::PresetData GetCurrentPresetData() override { return mCurrentPreset; }
    JuceKelvoraLib::PresetData mCurrentPreset;
};

class PlaylistViewFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\ngui notice\ninternal notice\npreset notice\n");
        mController = std::make_unique<LoadingController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(false, false, false);
        mManager.mBrowser = mController.get();
        mController->CreatePlaylistController();
        Playlists().SetRenameRetryDelay(std::chrono::milliseconds(1));
        std::vector<std::string> a;
        for (int i = 1; i <= 7; ++i)
            a.push_back(WritePreset("Pack", "a" + std::to_string(i)));
        PlaylistTest::FillPlaylists(Playlists(),
                                    {{"A", a}, {"B", {WritePreset("Pack", "b1"), WritePreset("Pack", "b2")}}, {"C", {}}});
        ASSERT_EQ(Playlists().GetRowCount(), 12);
    }
    void TearDown() override
    {
        TestWaits::PumpQueued();
        mRoot.reset();
        mController.reset();
        BrowserFixture::TearDown();
    }

    PlaylistController& Playlists() { return *mController->GetPlaylistControllerObject(); }

    template <class T>
    static T* Add(SmartComponent& parent, T* child)
    {
        parent.addAndMakeVisible(child);
        parent.AddChildWithRelativeBounds(child);
        return child;
    }
    // The tree without the named children; the view's hooks run unless the build must fail.
    void BuildTree(unsigned slot = 0, const std::set<std::string>& leaveOut = {})
    {
        mRoot = std::make_unique<Root>();
        mRoot->setBounds(0, 0, 600, 500);
        const auto wanted = [&](const char* name) { return leaveOut.count(name) == 0; };
        if (wanted("MessagePopup"))
        {
            mPopup = MessagePopupFixture::AddMessagePopup(*mRoot, {100, 100, 400, 200});
        }
        if (wanted("PresetSavePopup"))
            Add(*mRoot, new JuceKelvoraLib::PresetSavePopup("PresetSavePopup", mManager))->setVisible(false);
        SmartComponent* holder = mRoot.get();
        if (wanted("Playlists Zoomable"))
        {
            mZoomable = Add(*mRoot, new ZoomableComponent("Playlists Zoomable", "Playlists Filter", "", false, false,
                                                          false, false, false));
            mZoomable->setBounds(0, 0, 200, 100);
            // As the layout's show-scrollbar="vertical" sets it.
            mZoomable->GetViewport().setScrollBarsShown(true, false);
            holder = mZoomable;
        }
        mView = Add(*holder, new PlaylistComponent("Playlists Filter", mManager, Playlists(), slot));
        // Rows as a layout sets them: the view's own defaults are for an editor of full size.
        const UITest::Xml element(R"(<playlistcomponent item-height="20" item-gap="0"/>)");
        JuceKelvoraLib::DeclarativeUI::SShared shared;
        mView->ReadAttributes(element.Root(), shared);
        mView->setBounds(0, 0, 200, 20);
        mView->SetMenuPresenter(mPresenter);
        if (mZoomable != nullptr)
            mZoomable->UpdateAfterChildrenLoading();
    }
    void Build(unsigned slot = 0)
    {
        BuildTree(slot);
        mView->InitAfterAllGUILoaded(mRoot.get());
    }
    static juce::MouseEvent Click(juce::Component& target, juce::ModifierKeys mods = {})
    {
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::Point<float> at(5.0f, 5.0f);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &target, &target, now, at, now, 1, false);
    }
    // A click on the row's item, as the item tells its listener.
    void ClickRow(int row, juce::ModifierKeys mods = {})
    {
        JuceKelvoraLib::EditableButton* item = mView->GetItem(row);
        ASSERT_NE(item, nullptr) << row;
        mView->onSmartComponentClicked(item, Click(*item, mods));
    }
    void Select(const std::set<int>& rows)
    {
        bool first = true;
        for (int row : rows)
        {
            ClickRow(row, first ? juce::ModifierKeys() : juce::ModifierKeys(juce::ModifierKeys::commandModifier));
            first = false;
        }
    }
    bool Key(int code, int modifiers = 0)
    {
        return mView->keyPressed(juce::KeyPress(code, juce::ModifierKeys(modifiers), 0));
    }
    std::string Name(int32_t playlist, size_t index) const
    {
        return mController->GetPlaylistControllerObject()->mPlaylists.at(static_cast<size_t>(playlist)).mPresets.at(index).mName;
    }
    // The presets of a playlist by name, in order.
    std::vector<std::string> Names(int32_t playlist)
    {
        std::vector<std::string> names;
        for (const JuceKelvoraLib::SPlaylistPreset& preset : Playlists().mPlaylists.at(static_cast<size_t>(playlist)).mPresets)
            names.push_back(preset.mName);
        return names;
    }
    std::vector<std::string> PlaylistNames()
    {
        std::vector<std::string> names;
        for (const JuceKelvoraLib::SPlaylist& playlist : Playlists().mPlaylists)
            names.push_back(playlist.mName);
        return names;
    }
    std::string RowPath(int row) { return Playlists().mRows.at(static_cast<size_t>(row)).mPreset.mFilePath; }
    // Clicks the popup's button (0 Ok, 1 Cancel).
    void PressPopupButton(size_t index)
    {
        SmartComponent* button = mPopup->GetButton(index);
        ASSERT_NE(button, nullptr);
        mPopup->onSmartComponentClicked(button, Click(*button));
    }
    // Points of the view: a point in the upper or lower half of a row.
    static juce::Point<int> Upper(int row) { return {10, row * 20 + 5}; }
    static juce::Point<int> Lower(int row) { return {10, row * 20 + 15}; }
    // Presets of playlist A up to the count, as copies of a1.
    void FillA(int count)
    {
        std::vector<JuceKelvoraLib::PresetData> more;
        JuceKelvoraLib::PresetData preset = PlaylistTest::ReadPreset(RowPath(1));
        for (size_t i = Playlists().mPlaylists[0].mPresets.size(); i < static_cast<size_t>(count); ++i)
            more.push_back(preset);
        Playlists().AddPresetsToPlaylist(more, 0, -1);
        ASSERT_EQ(Playlists().mPlaylists[0].mPresets.size(), static_cast<size_t>(count));
    }

    PlaylistManagerOfView mManager;
    std::unique_ptr<LoadingController> mController;
    std::unique_ptr<Root> mRoot;
    MessagePopup* mPopup = nullptr;
    ZoomableComponent* mZoomable = nullptr;
    PlaylistComponent* mView = nullptr;
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    std::vector<std::string> mEvents;
    SignalRecorder mRecorder{mEvents};
};
} // namespace PlaylistViewTest

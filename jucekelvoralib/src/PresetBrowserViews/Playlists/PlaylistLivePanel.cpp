// The stage view's construction, its children, its rebuild from the controller's lists and
// its factory.

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLivePanel.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveLookup.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/Exception.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Turns a null pointer into an exception, because the panel keeps the controller as a reference
// and binds it in its initializer list. A panel without a playlist controller is therefore never
// constructed.
PlaylistController& PlaylistsOf(PresetBrowserController& browser)
{
    PlaylistController* playlists = browser.GetPlaylistControllerObject();
    if (playlists == nullptr)
        throw std::runtime_error("The playlist controller hasn't been created yet");
    return *playlists;
}

// Compares by value and in order; lists of different length are unequal. MatchesLastBuild relies
// on it, so a further field that the build comes to show must be compared here too, or a change in
// that field alone would not cause a rebuild.
bool SamePlaylists(const std::vector<SPlaylist>& a, const std::vector<SPlaylist>& b)
{
    const auto samePreset = [](const SPlaylistPreset& x, const SPlaylistPreset& y) {
        return x.mIdx == y.mIdx && x.mName == y.mName && x.mFilePath == y.mFilePath;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const SPlaylist& x, const SPlaylist& y) {
        return x.mIdx == y.mIdx && x.mName == y.mName && x.mNotes == y.mNotes &&
               std::equal(x.mPresets.begin(), x.mPresets.end(), y.mPresets.begin(), y.mPresets.end(), samePreset);
    });
}
} // namespace

// Members are initialised in the order of their declaration: mBrowserController has to stay
// declared before mPlaylistController, which is fetched from it. Both are held as references and
// must outlive the panel, whose destructor still calls the playlist controller.
PlaylistLivePanel::PlaylistLivePanel(const std::string& name, IPresetManager& presetManager)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(presetManager),
      mBrowserController(BrowserControllerOf(presetManager)), mPlaylistController(PlaylistsOf(mBrowserController)),
      mSongNameChanged(*this, "song-name-changed"), mSongNotesChanged(*this, "song-notes-changed"),
      mPresetNameChanged(*this, "preset-name-changed"), mPresetCommentsChanged(*this, "preset-comments-changed"),
      mSongPresetNameChanged(*this, "song-preset-name-changed")
{
    // Each slot is a callback boundary: what it throws is logged and goes no further.
    const auto slot = [this](const char* slotName, void (PlaylistLivePanel::*step)()) {
        // The slot name and the step are captured by value, since the registered slot outlives
        // this helper's parameters. The name is kept as a bare pointer, which holds for the string
        // literals passed below.
        RegisterSlot(slotName, e_void_void,
                     SlotOf<e_void_void>([this, slotName, step] { GuardGui(*this, slotName, [&] { (this->*step)(); }); }));
    };
    slot("previous-preset", &PlaylistLivePanel::SelectPreviousPreset);
    slot("next-preset", &PlaylistLivePanel::SelectNextPreset);
    slot("previous-song", &PlaylistLivePanel::SelectPreviousSong);
    slot("next-song", &PlaylistLivePanel::SelectNextSong);
    setWantsKeyboardFocus(true);
}

PlaylistLivePanel::~PlaylistLivePanel()
{
    // Leaves the controller first, so that no notification reaches a panel that is being taken
    // apart. The live component and its items can outlive the panel, so it must also leave their
    // listeners. The song items are detached before they are freed.
    mPlaylistController.RemoveView(this);
    StopListeningToItems();
    if (mLiveComponent != nullptr)
        mLiveComponent->RemoveListener(this);
    if (mConcertMenuButton != nullptr)
        mConcertMenuButton->RemoveListener(this);
    removeAllChildren();
    mSongItems.clear();
}

PlaylistLivePanel* PlaylistLivePanel::Create(const XmlTools::Node* node, const std::string& name,
                                             IPresetManager& presetManager, SShared& shared)
{
    auto panel = std::make_unique<PlaylistLivePanel>(name, presetManager);
    // The common attributes are the builder's to read, once the component has its parent.
    panel->ReadAttributes(node, shared);
    return panel.release();
}

void PlaylistLivePanel::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    setVisible(true);
    mLiveViewport = FindInLayoutAs<ZoomableComponent>(rootView, kLiveViewportName);
    if (mLiveViewport == nullptr)
        throw CException("Cannot find zoomable parent of PlaylistLivePanel.", "InitAfterAllGUILoaded", __LINE__);
    mLiveComponent = FindInLayoutAs<PlaylistLiveComponent>(rootView, kLiveComponentName);
    if (mLiveComponent == nullptr)
        throw CException(std::string("Cannot find \"") + kLiveComponentName + "\" for PlaylistLivePanel.",
                         "InitAfterAllGUILoaded", __LINE__);
    mLiveComponent->AddListener(this);
    mConcertMenuButton = FindInLayout(rootView, kConcertMenuButtonName);
    if (mConcertMenuButton == nullptr)
        throw CException(std::string("Cannot find \"") + kConcertMenuButtonName + "\" button for PlaylistLivePanel.",
                         "InitAfterAllGUILoaded", __LINE__);
    mConcertMenuButton->AddListener(this);
    // Registration comes after the lookups, so the controller can't call a panel that still lacks
    // one of its parts.
    mPlaylistController.AddView(this);
    // The live component joins the next layout pass's build.
    mHasBuilt = false;
}

void PlaylistLivePanel::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == nullptr)
        return;
    // Told from the base of the dying component: its own members, the items among them, are
    // gone already, and each item left its listeners as it went.
    if (component == mLiveComponent)
        mLiveComponent = nullptr;
    else if (component == mConcertMenuButton)
        mConcertMenuButton = nullptr;
}

// Covers both columns, the panel's own song items and the live component's preset items. It has to
// run before either set is replaced, while the pointers are still good.
void PlaylistLivePanel::StopListeningToItems()
{
    for (const auto& item : mSongItems)
        item->RemoveListener(this);
    if (mLiveComponent != nullptr)
        for (size_t i = 0; i < mLiveComponent->GetItemCount(); ++i)
            mLiveComponent->GetItem(i)->RemoveListener(this);
}

void PlaylistLivePanel::RecordBuild()
{
    // The lists are copied, so a later change made in place in the controller shows up as a
    // difference.
    mLastBuild.mPlaylists = mPlaylistController.mPlaylists;
    mLastBuild.mCurrentSong = mCurrentSong;
    mLastBuild.mCurrentRow = mPlaylistController.mCurrentRow;
    mLastBuild.mWidth = getWidth();
    mLastBuild.mLiveWidth = mLiveComponent != nullptr ? mLiveComponent->getWidth() : -1;
    mLastBuild.mScale = GetScale();
    mHasBuilt = true;
}

// The cheap comparisons come first and the lists last, so they are walked only when all else is
// equal. A live width of -1 stands for no live component, so gaining or losing one also counts as
// a change.
bool PlaylistLivePanel::MatchesLastBuild() const
{
    return mHasBuilt && mLastBuild.mCurrentSong == mCurrentSong &&
           mLastBuild.mCurrentRow == mPlaylistController.mCurrentRow && mLastBuild.mWidth == getWidth() &&
           mLastBuild.mLiveWidth == (mLiveComponent != nullptr ? mLiveComponent->getWidth() : -1) &&
           mLastBuild.mScale == GetScale() && SamePlaylists(mLastBuild.mPlaylists, mPlaylistController.mPlaylists);
}

void PlaylistLivePanel::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // The rebuild sets this panel's bounds, which lays it out again: one pass builds once.
    if (mIsRebuilding)
        return;
    // A pass that finds the lists, the song, the width and the scale as the last build left
    // them would build the same items and send the same texts.
    if (MatchesLastBuild())
        return;
    GuardGui(*this, "LayoutChildren", [&] { Rebuild(); });
}

void PlaylistLivePanel::OnPlaylistsChanged()
{
    if (mIsRebuilding)
    {
        // Asked again from a signal of the build under way: built once more after it.
        mRebuildPending = true;
        return;
    }
    GuardGui(*this, "OnPlaylistsChanged", [&] { Rebuild(); });
}

// One pass drops the old items, builds the song column, gives the shown song's presets to the live
// component, sends the texts, marks the loaded preset, then fits the panel's height and records
// the key. A pass that ends early records nothing. The loop repeats when a rebuild was asked for
// during the pass.
void PlaylistLivePanel::Rebuild()
{
    // A signal's slot may free the panel; the flag is lowered only on a panel still there.
    struct SRebuilding
    {
        explicit SRebuilding(PlaylistLivePanel& panel) : mPanel(&panel) { panel.mIsRebuilding = true; }
        ~SRebuilding()
        {
            if (mPanel != nullptr)
                mPanel->mIsRebuilding = false;
        }
        juce::Component::SafePointer<PlaylistLivePanel> mPanel;
    };
    // OnCurrentRowChanged sends signals but returns nothing, so this pointer is what tells, after
    // that call, whether the panel still exists.
    juce::Component::SafePointer<juce::Component> self(this);
    do
    {
        const SRebuilding rebuilding(*this);
        // Cleared at the start of the pass, not at its end: a request that arrives during the pass
        // must survive until the loop condition reads it.
        mRebuildPending = false;
        ++mBuildCount;
        StopListeningToItems();
        // Counts down because each removal shifts the children behind it. Removing only detaches;
        // the song items are freed by the clear that follows.
        for (int i = getNumChildComponents() - 1; i >= 0; --i)
            removeChildComponent(i);
        mSongItems.clear();

        const float scale = GetScale();
        const int height = ItemPixels(scale);
        const juce::Font font = GetFont().withHeight(FontHeightFor(height));
        // A local copy: the song reference and pointer taken from it below stay good even if a
        // signal's slot changes the controller's lists during the build.
        const std::vector<SPlaylist> playlists = mPlaylistController.mPlaylists;
        int y = 0;
        for (const SPlaylist& playlist : playlists)
        {
            auto item = std::make_unique<PlaylistLiveItem>(playlist.mName);
            item->setVisible(true);
            item->setBounds(0, y, getWidth(), height);
            item->SetTextH(height);
            item->SetStateBackgroundColour(false, GetBgColour());
            item->SetFont(font);
            ApplyToItem(*item, scale);
            // The song is matched by its mIdx here, while mCurrentSong is used as a position in
            // the list further down, so a song's mIdx has to equal its place in the list.
            item->SetToggleState(playlist.mIdx == mCurrentSong);
            item->SetText(playlist.mName);
            item->repaint();
            item->AddListener(this);
            addAndMakeVisible(item.get());
            y = item->getBottom();
            mSongItems.push_back(std::move(item));
        }

        // With three songs, 0 to 2 are valid. Any other value, such as -1 or 3, gives an empty
        // preset column and empty song texts.
        const bool validSong = mCurrentSong >= 0 && static_cast<size_t>(mCurrentSong) < playlists.size();
        if (mLiveComponent != nullptr)
        {
            if (validSong)
            {
                const SPlaylist& song = playlists[static_cast<size_t>(mCurrentSong)];
                mLiveComponent->SetPlaylist(song.mName, song.mIdx, song.mPresets);
            }
            else
            {
                mLiveComponent->SetPlaylist({}, -1, {});
            }
            // SetPlaylist has made new items, so the panel must join their listeners again, or
            // clicks on presets would not reach it.
            for (size_t i = 0; i < mLiveComponent->GetItemCount(); ++i)
                mLiveComponent->GetItem(i)->AddListener(this);
        }
        // The song's texts go out with or without a preset column.
        const SPlaylist* song = validSong ? &playlists[static_cast<size_t>(mCurrentSong)] : nullptr;
        // A false result ends the build at once, without touching another member, and the second
        // signal is not sent after a false first one.
        if (!mSongNameChanged.Emit(*this, song != nullptr ? song->mName : std::string()) ||
            !mSongNotesChanged.Emit(*this, song != nullptr ? song->mNotes : std::string()))
            return;
        // Has to follow SetPlaylist: the new preset items all start switched off, and this call
        // switches on the loaded one.
        OnCurrentRowChanged(mPlaylistController.mCurrentRow);
        if (self == nullptr)
            return;

        int total = 0;
        for (const auto& item : mSongItems)
            total += item->getHeight();
        if (total != 0)
        {
            // Four songs of 60 pixels make the panel 240 high. The layout pass this sets off finds
            // mIsRebuilding raised and does not build again.
            setBounds(0, 0, getWidth(), total);
            setVisible(true);
        }
        else
        {
            setBounds(0, 0, ParentWidthOf(*this), 1);
            setVisible(false);
        }
        repaint();
        // Recorded after the bounds are set, because the width may have changed to the parent's
        // just above, and the next layout pass compares with the final one.
        RecordBuild();
    } while (mRebuildPending);
}

namespace DeclarativeUI
{
SmartComponent* CreatePlaylistLivePanel(const SWidgetArgs& args)
{
    // Checked here because Create takes the manager by reference.
    if (args.mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return PlaylistLivePanel::Create(args.mElement, args.mComponentName, *args.mPresetManager, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

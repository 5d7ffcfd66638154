// The attachment of the browser's views: the toolbar, and the browser view whose filter
// panels are linked to their category controllers by name; the playlists' controller of this
// browser with its folders and its project module, and whether the playlist view's live view
// is the one being played from.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace JuceKelvoraLib
{
// A panel can be linked twice, as the panel of a category and as the one showing the chips. Each
// link is a plain pointer that the other side also holds, so both are cut here; a link already
// reset to null by the controller is skipped.
IFilterPanel::~IFilterPanel()
{
    if (mFilterController != nullptr)
        mFilterController->DetachPanel(this);
    if (mChipsOf != nullptr)
        mChipsOf->DetachChipPanel(this);
}

void PresetBrowserController::DetachChipPanel(IFilterPanel* panel)
{
    // A panel that has since been replaced must not detach its successor.
    if (mActiveFilters.mPanel != panel)
        return;
    mActiveFilters.mPanel = nullptr;
    // With no controller set, UpdateResultList returns at once until a new chip panel is attached.
    mActiveFilters.mController = nullptr;
}

// Runs in the base destructor, when the derived view is already gone. The detaching code may
// therefore use the members of this interface but not call the view's own overrides.
IBrowserView::~IBrowserView()
{
    if (mAttachedTo != nullptr)
        mAttachedTo->DetachView(this);
}

IPlaylistView::~IPlaylistView()
{
    if (mAttachedTo != nullptr)
        mAttachedTo->DetachPlaylistView(this);
}

IProjectView::~IProjectView()
{
    // The comparison keeps an old view, destroyed after a new one took its place, from clearing
    // the new one.
    if (mAttachedTo != nullptr && mAttachedTo->GetProjectComponent() == this)
        mAttachedTo->SetProjectComponent(nullptr);
}

IProjectListView::~IProjectListView()
{
    // As for the project view, the list is cleared only while it is still this one.
    if (mAttachedTo != nullptr && mAttachedTo->GetProjectList() == this)
        mAttachedTo->SetProjectList(nullptr);
}

void PresetBrowserController::SetPlaylistComponent(IPlaylistView* view)
{
    // The replaced view loses its way back to this controller, so its later destruction changes
    // nothing here. Passing null detaches the current view in the same way.
    if (mViews.mPlaylistComponent != nullptr && mViews.mPlaylistComponent != view)
        mViews.mPlaylistComponent->mAttachedTo = nullptr;
    mViews.mPlaylistComponent = view;
    if (view != nullptr)
        view->mAttachedTo = this;
}

void PresetBrowserController::DetachPlaylistView(IPlaylistView* view)
{
    // Reached from the view's destructor. Its back pointer is still a valid member then and can be
    // written by the setter.
    if (mViews.mPlaylistComponent == view)
        SetPlaylistComponent(nullptr);
}

IBrowserToolbar::~IBrowserToolbar()
{
    if (mAttachedTo != nullptr)
        mAttachedTo->DetachToolbar(this);
}

void PresetBrowserController::setToolbarComponent(IBrowserToolbar* toolbar)
{
    // The check comes before any change, so a failed call leaves the earlier toolbar attached.
    if (toolbar == nullptr)
        throw std::runtime_error("Failed to load toolbar browser");
    if (mViews.mToolbar != nullptr && mViews.mToolbar != toolbar)
        mViews.mToolbar->mAttachedTo = nullptr;
    mViews.mToolbar = toolbar;
    toolbar->mAttachedTo = this;
}

void PresetBrowserController::DetachToolbar(IBrowserToolbar* toolbar)
{
    // A request from a toolbar that is no longer the attached one is ignored.
    if (mViews.mToolbar != toolbar || toolbar == nullptr)
        return;
    toolbar->mAttachedTo = nullptr;
    mViews.mToolbar = nullptr;
}

bool PresetBrowserController::IsDatabaseAvailable() const
{
    // The opening task has the connection, or an opening editor leaves it alone: no fault is
    // known before the file is opened.
    if (mModel.mDatabase.IsLent() || mModel.mDatabase.IsRefusing())
        return true;
    // Once the database is neither lent nor refusing, both a finished load and an open handle are
    // needed.
    return mModel.mDatabase.IsLoaded() && mModel.mDatabase.GetHandle() != nullptr;
}

// Undoes the links that setBrowserComponent made to the view, its chip panel, the playlist view
// and the project view. The category panels cut their own links in their destructors.
void PresetBrowserController::DetachView(IBrowserView* view)
{
    if (mViews.mBrowserView != view || view == nullptr)
        return;
    // Both sides go: a view detached here and deleted after this controller must not call back.
    view->mAttachedTo = nullptr;
    mViews.mBrowserView = nullptr;
    // The chip panel may outlive this call, so its back pointer is cleared before the panel is
    // forgotten here.
    if (mActiveFilters.mPanel != nullptr)
        mActiveFilters.mPanel->mChipsOf = nullptr;
    mActiveFilters.mPanel = nullptr;
    mActiveFilters.mController = nullptr;
    // Both are children of the view that goes.
    SetPlaylistComponent(nullptr);
    mProjectController.SetProjectComponent(nullptr);
}

void PresetBrowserController::UpdateResultList()
{
    // Despite its name, this function brings the active filters and their chips up to date. It has
    // nothing to do while no chip panel was found.
    if (mActiveFilters.mController == nullptr)
        return;
    // The last argument is the filter type under which the values are entered. Values not yet
    // listed are appended, so the order of these calls decides the order of values that turn up in
    // the same refresh; those listed earlier keep their place.
    RefreshFilterComponent(mActiveFilters, mCategories.mTypesController.mComponent, 1);
    RefreshFilterComponent(mActiveFilters, mCategories.mSubtypesController.mComponent, 2);
    // The subtype panels inside the types panel, in the order of the types.
    const std::vector<std::string>& types = mCategories.mTypesController.GetValueNames();
    // A type missing from the list ranks at its size, behind all the others: among 4 types, ranks
    // 0 to 3 are real and 4 means unknown.
    const auto rank = [&types](const std::string& type) {
        return std::find(types.begin(), types.end(), type) - types.begin();
    };
    // A copy is sorted, so the order kept by the controller does not change. The stable sort also
    // leaves panels of equal rank in their former order.
    auto subtypePanels = mCategories.mSubtypesController.mTypeComponents;
    std::stable_sort(subtypePanels.begin(), subtypePanels.end(),
                     [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
    for (const auto& [type, panel] : subtypePanels)
        RefreshFilterComponent(mActiveFilters, panel, 2);
    // While the variations are disabled, entries of their type are neither added nor dropped.
    if (mCategories.mVariationsController.mEnabled)
        RefreshFilterComponent(mActiveFilters, mCategories.mVariationsController.mComponent, 0);
    for (const auto& [type, panel] : mCategories.mCharacteristicsController.mTypeComponents)
        RefreshFilterComponent(mActiveFilters, panel, 3);
    // The same panel is read for two types, so one chosen bank makes two entries, that of type 5
    // first.
    RefreshFilterComponent(mActiveFilters, mCategories.mBanksController.mComponent, 5);
    RefreshFilterComponent(mActiveFilters, mCategories.mBanksController.mComponent, 4);
    RefreshFilterComponent(mActiveFilters, mCategories.mDesignersController.mComponent, 8);
    if (mActiveFilters.mPanel == nullptr)
        return;
    // Entries of the kind without a chip are left out, so a chip's position can differ from that
    // of its entry: of entries 0, 1 and 2 with 1 left out, entry 2 becomes chip 1.
    std::vector<std::string> labels;
    for (const ActiveFilterList::SEntry& entry : mActiveFilters.mEntries)
        if (entry.mType != ActiveFilterList::kNoChipKind)
            labels.push_back(entry.mLabel);
    mActiveFilters.mPanel->SetItems(labels, 0, true);
}

void PresetBrowserController::setBrowserComponent(IBrowserView* view)
{
    // Rejected before anything is changed, so an earlier view stays attached.
    if (view == nullptr)
        throw std::runtime_error("Failed to load preset browser");
    // The former view must not detach the new one when it is destroyed later.
    if (mViews.mBrowserView != nullptr && mViews.mBrowserView != view)
        mViews.mBrowserView->mAttachedTo = nullptr;
    mViews.mBrowserView = view;
    view->mAttachedTo = this;
    using EChild = IBrowserView::EChild;
    // A view without a chip panel leaves the earlier link as it was. Otherwise the old panel is
    // released first and both sides of the new link are set, which DetachChipPanel and the panel's
    // destructor depend on.
    if (IFilterPanel* chips = view->FindPanel("Active Filters", EChild::kActiveFilters))
    {
        if (mActiveFilters.mPanel != nullptr && mActiveFilters.mPanel != chips)
            mActiveFilters.mPanel->mChipsOf = nullptr;
        mActiveFilters.mController = this;
        mActiveFilters.mPanel = chips;
        chips->mChipsOf = this;
    }

    // One lookup by name and the controller that receives the panel found. The flag is handed on
    // to AttachPanel and is true for the panels of the explore view, which come on top of a
    // category's main panel.
    struct SAttach
    {
        const char* mName;
        SmartFilledController* mController;
        bool mSecond;
    };
    const SAttach first[] = {
        {"Packs Filter", &mCategories.mBanksController, false},         {"Types Filter", &mCategories.mTypesController, false},
        {"Subtypes Filter", &mCategories.mSubtypesController, false},   {"Variations Filter", &mCategories.mVariationsController, false},
        {"Designers Filter", &mCategories.mDesignersController, false},
    };
    // The five lookups first, then the five attachments in the same order.
    IFilterPanel* found[5] = {};
    // A panel the view does not have stays null and is skipped below, so each of these is
    // optional.
    for (size_t i = 0; i < 5; ++i)
        found[i] = view->FindPanel(first[i].mName, EChild::kFilterPanel);
    for (size_t i = 0; i < 5; ++i)
        if (found[i] != nullptr)
            first[i].mController->AttachPanel(found[i], first[i].mSecond);
    // The name is put together from the type, for example "Characteristics Genres Filter", while
    // the panel is registered under "Genres" alone.
    for (const char* type : {"Styles", "Genres", "Characteristics"})
        if (IFilterPanel* panel =
                view->FindPanel(std::string("Characteristics ") + type + " Filter", EChild::kFilterPanel))
            mCategories.mCharacteristicsController.RegisterTypeComponent(type, panel);
    // Go by this table and not by the wording: "My Banks Filter" belongs to the packs controller,
    // and "Packs Filter" above to the banks controller.
    const SAttach later[] = {
        {"My Banks Filter", &mCategories.mPacksController, false},
        {"Explore Panel Instruments Filter", &mCategories.mVariationsController, true},
        {"Explore Panel Types Filter", &mCategories.mTypesController, true},
        {"Explore Panel Designers Filter", &mCategories.mDesignersController, true},
    };
    for (const SAttach& attach : later)
        if (IFilterPanel* panel = view->FindPanel(attach.mName, EChild::kFilterPanel))
            attach.mController->AttachPanel(panel, attach.mSecond);
    // A view without this child gives null, which detaches the playlist view of an earlier browser
    // view.
    SetPlaylistComponent(view->FindPlaylistView("Playlists Filter"));

    // The project panel is required unless the preset manager reports the reduced view; without a
    // manager the full view is assumed. This is the one missing child that makes the call throw,
    // and by then the panels above are already attached.
    if (mPresetManager == nullptr || !mPresetManager->IsReducedViewEnabled())
    {
        IProjectView* project = view->FindProjectView("Project Main Panel");
        if (project == nullptr)
            throw CException("Mandatory ProjectComponent named Project Main Panel not found.", "setBrowserComponent",
                             0);
        mProjectController.SetProjectComponent(project);
    }
    // Comes last because the tree asks the attached browser view for the views of its nodes.
    RebuildBrowseTree();
}

void PresetBrowserController::CreatePlaylistController()
{
    namespace fs = std::filesystem;
    // The playlists live beside the user data folder, not inside it: for "/x/data" the base is
    // "/x".
    const std::string base = PathTools::GetParentPath(GetUserDataFolder());
    const fs::path folder = fs::path(base) / kPlaylistUserFolder / kPlaylistRootFolder;
    // The new controller stays local until the folders are there. If creating one throws, the
    // member still holds what it held before.
    auto playlists = std::make_unique<PlaylistController>(&HooksAs<IPlaylistHooks>(), mPresetManager, mDatabaseFilePath,
                                                          folder.string(), (folder / kConcertFileName).string());
    if (!base.empty() && fs::path(base).is_absolute())
    {
        // One level each, as the file system reports them missing; errors propagate.
        for (const fs::path& level : {fs::path(base) / kPlaylistUserFolder, folder})
            if (!fs::exists(level))
                fs::create_directory(level);
    }
    else
    {
        // Relative to the working folder they would land anywhere.
        CSingleton<CLog>::Instance()->Log("init", CLog::kError,
                                          "The shared-data folder is not an absolute path; no playlist folder created: ",
                                          base);
    }
    // From here on the browse cursor sees the new controller, as it refers to this member and not
    // to the object.
    mPlaylistController = std::move(playlists);
    // The module is given a plain pointer, so the playlists' controller remains owned by the
    // member above.
    mProjectController.GetModules().push_back(
        std::make_unique<PlaylistProjectModule>(kPlaylistRootFolder, mPlaylistController.get()));
    // The demo project starts on its first preset.
    mProjectController.SetDemoPresetSelector([this] {
        // The controller is looked up when the demo starts, not when this is set up, so a later
        // replacement is used and a missing one does nothing. Row 0 is the first playlist's
        // header, which makes row 1 its first preset.
        if (PlaylistController* playlists = GetPlaylistControllerObject())
            playlists->SelectPreset(1, false, false);
    });
}

bool PresetBrowserController::IsPlaylistLiveViewActive() const
{
    // The null checks come before the uses they guard. A visible live view is not enough: a
    // playlist row must be selected as well.
    return mPlaylistController != nullptr && mPlaylistController->mCurrentRow != -1 &&
           mViews.mPlaylistComponent != nullptr && mViews.mPlaylistComponent->IsLiveViewVisible();
}
} // namespace JuceKelvoraLib

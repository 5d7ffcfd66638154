// The project list's rows: building them from the store's listing, their look, the mark of
// the current project and the selection icon beside it.

#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableLookup.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

// The row keeps its own copy of the colours, so a later SetColours on the list reaches the rows
// only when RefreshList builds new ones.
ProjectItemComponent::ProjectItemComponent(const std::string& projectName, const SColours& colours)
    : SmartComponent(kNamePrefix + projectName),
      MouseEnterGroup(static_cast<juce::Component&>(*this)),
      mProjectName(projectName),
      mColours(colours)
{
    // A file name of the projects folder: shown as text only.
    SetEllipsize(true);
    SetText(projectName);
    SetBgColour(mColours.mBgNormal);
    SetTextColour(mColours.mTextNormal);
}

// Sets the text colour outright, so a hover colour shown at that moment is lost until the pointer
// enters the group again.
void ProjectItemComponent::SetSelected(bool selected)
{
    mSelected = selected;
    SetBgColour(selected ? mColours.mBgSelected : mColours.mBgNormal);
    SetTextColour(selected ? mColours.mTextSelected : mColours.mTextNormal);
    repaint();
}

// The base class's mouseExit is not called here; OnMouseLeftGroup forwards the event once the
// pointer has left the row and its children.
void ProjectItemComponent::mouseExit(const juce::MouseEvent& /*event*/)
{
    if (IsMouseInGroup())
        repaint();
}

void ProjectItemComponent::OnMouseEnteredGroup(const juce::MouseEvent& /*event*/)
{
    SetTextColour(mSelected ? mColours.mTextSelected : mColours.mTextHover);
    repaint();
}

void ProjectItemComponent::OnMouseLeftGroup(const juce::MouseEvent& event)
{
    SetTextColour(mSelected ? mColours.mTextSelected : mColours.mTextNormal);
    // Turns null if the row is deleted during the base call, and the repaint is then skipped.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseExit(event);
    if (self != nullptr)
        repaint();
}

ProjectList::ProjectList(const std::string& name, IPresetManager& manager)
    : SCList(name, false),
      mPresetManager(manager),
      mOpenViewSignal(std::make_shared<VoidSignal>()),
      mCloseViewSignal(std::make_shared<VoidSignal>()),
      mGoOnStageSignal(std::make_shared<VoidSignal>())
{
    // Both controllers are only remembered here. Attaching waits for InitAfterAllGUILoaded, since
    // the store may activate the list at once and Activate needs the components found there.
    mBrowser = &BrowserControllerOf(manager);
    mProjectController = &mBrowser->GetProjectController();
    RegisterSignal("ShouldOpenPlaylistView", e_void_void, mOpenViewSignal.get());
    RegisterSignal("ShouldClosePlaylistView", e_void_void, mCloseViewSignal.get());
    // Registered for the layout's connections; the list never raises it.
    RegisterSignal("GoOnStage", e_void_void, mGoOnStageSignal.get());
    // Any non-zero value shows the mark. Running SelectProject again applies the change to the
    // rows that already exist; with an initialised store and no current project it also raises the
    // close signal.
    RegisterSlot("display-activeness", e_void_int, SlotOf<e_void_int>([this](int on) {
                     mDisplayActiveness = on != 0;
                     SelectProject(CurrentProjectName());
                 }));
}

// Detaches only while the controller still names this list: a rebuilt editor may already have
// attached its new list, which must stay attached.
ProjectList::~ProjectList()
{
    stopTimer();
    // The interface may go while the browser controller stays (a rebuild of the editor).
    if (mAttachedTo != nullptr && mAttachedTo->GetProjectList() == this)
        mAttachedTo->SetProjectList(nullptr);
    ClearItems();
}

// The caller owns the returned list. Until the release at the end the unique_ptr holds it, so an
// exception while the colours are read does not leak it.
ProjectList* ProjectList::Create(const XmlTools::Node* node, const std::string& name, SShared& shared,
                                 IPresetManager& manager)
{
    // The builder reads the common attributes once the list is made.
    auto list = std::make_unique<ProjectList>(name, manager);
    const XmlTools::Node* style =
        node == nullptr ? nullptr
                        : UIBuilderUtils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                 shared.mPredefinedStyles, shared.mStringConstants);
    KColour& colours = *KColour::Instance();
    const juce::Colour active = colours.GetColourAttributeOr("text-color-active", node, style, list->mTextColourActive, shared);
    const juce::Colour hover = colours.GetColourAttributeOr("text-color-hover", node, style, list->mTextColourHover, shared);
    // Without its own colour the current row's background is the current row's text colour.
    const juce::Colour bg = colours.GetColourAttributeOr("bg-active-color", node, style, hover, shared);
    list->SetColours(active, hover, bg);
    return list.release();
}

// Stores the colours without touching existing rows; RefreshList has to run before they show.
void ProjectList::SetColours(juce::Colour textActive, juce::Colour textHover, juce::Colour bgActive)
{
    mTextColourActive = textActive;
    mTextColourHover = textHover;
    mBgColourActive = bgActive;
}

// mBrowser is a plain pointer taken once in the constructor, so the manager is asked whether it
// still has a controller before the pointer is used.
PlaylistController* ProjectList::Playlists() const
{
    return mPresetManager.HasPresetBrowserController() ? mBrowser->GetPlaylistControllerObject() : nullptr;
}

std::string ProjectList::CurrentProjectName() const
{
    return Projects() != nullptr ? Projects()->GetCurrentProjectName() : std::string();
}

ProjectItemComponent* ProjectList::GetProjectRow(size_t index) const
{
    return index < GetItemCount() ? dynamic_cast<ProjectItemComponent*>(GetItem(static_cast<int>(index))) : nullptr;
}

// Compares names exactly, case included, and skips rows of another kind. The index holds only
// until the rows are next rebuilt.
std::optional<size_t> ProjectList::FindRow(const std::string& name) const
{
    for (size_t i = 0; i < GetItemCount(); ++i)
        if (const ProjectItemComponent* row = GetProjectRow(i); row != nullptr && row->GetProjectName() == name)
            return i;
    return std::nullopt;
}

// Tries the remembered index first and searches by name only if that row now shows another
// project. Held as index 2 with "Live", a project that a refresh moved to row 1 is found at 1; a
// deleted one gives none.
std::optional<size_t> ProjectList::FindRow(const std::optional<SHeldRow>& held) const
{
    if (!held.has_value())
        return std::nullopt;
    const ProjectItemComponent* row = GetProjectRow(held->mIndex);
    if (row != nullptr && row->GetProjectName() == held->mName)
        return held->mIndex;
    return FindRow(held->mName);
}

void ProjectList::WarnMissing(const char* name)
{
    // The insertion fails for a name already warned about, which is what limits each list to one
    // warning per name.
    if (!mWarnedMissing.insert(name).second)
        return;
    CSingleton<CLog>::Instance()->Log("project", CLog::kWarning,
                                      getName().toStdString() + ": no component \"" + name + "\" in the interface");
}

// Returns true when the call did not throw. The list's name is copied beforehand and only locals
// are read afterwards, so the call may delete the list and its failure can still be logged.
bool ProjectList::Guard(const char* where, FunctionRef call)
{
    const std::string owner = getName().toStdString();
    const std::optional<std::string> failure = FailureOf(call);
    if (failure)
        CSingleton<CLog>::Instance()->Log("project", CLog::kError, owner + " " + where + ": " + *failure);
    return !failure.has_value();
}

// Attaching to the store comes last because it can run Activate before returning. The component
// lookups must be complete by then, and the disabling done, or it would undo what Activate has
// just enabled.
void ProjectList::InitAfterAllGUILoaded(SmartComponent* root)
{
    setVisible(false);
    SetResizeFont(false);
    SetFitOnChildResize(false);
    SetAllowMultipleSelection(false);
    SetActiveColour(GetHoverColour());
    SetInactiveColour(GetBgColour());
    // Through the zoomable panels too: the product's list sits in one, with its mark icon.
    const auto find = [root](const char* name) {
        return root != nullptr ? FindThroughZoomables(*root, name) : nullptr;
    };
    SmartComponent* popup = find(kPopupName);
    // A component with the right name that is not an IMessagePopup counts as no popup.
    mMessagePopup = dynamic_cast<IMessagePopup*>(popup) != nullptr ? popup : nullptr;
    mPlaylistBrowsePanel = find(kBrowsePanelName);
    // The product's icon is the list's own child; a layout may place it elsewhere.
    mSelectedIcon = FindOptionalChild(kSelectedIconName, true);
    if (mSelectedIcon == nullptr)
        mSelectedIcon = find(kSelectedIconName);
    mCreateNewProjectButton = find(kCreateButtonName);
    mPresetStageToolbar = find(kStageToolbarName);
    if (mCreateNewProjectButton != nullptr)
        mCreateNewProjectButton->setEnabled(false);
    else
        WarnMissing(kCreateButtonName);
    if (mPresetStageToolbar != nullptr)
        mPresetStageToolbar->setEnabled(false);
    mInitialised = true;
    // The store activates the list now when it is ready, else once it is; it takes its own
    // lock, so that the activation may ask it back.
    mProjectController->SetProjectList(this);
}

// Undoes the hiding and disabling of InitAfterAllGUILoaded, then fills the list. A missing create
// button was already reported there, so no second warning is logged.
void ProjectList::Activate()
{
    setVisible(true);
    if (mCreateNewProjectButton != nullptr)
        mCreateNewProjectButton->setEnabled(true);
    else
        WarnMissing(kCreateButtonName);
    if (mPresetStageToolbar != nullptr)
        mPresetStageToolbar->setEnabled(true);
    RefreshList();
}

// Rows are built afresh each time, so an index from before may name another project afterwards.
// The old rows go first, which leaves the list empty when no store is attached.
void ProjectList::RefreshList()
{
    ClearItems();
    ClearSelection();
    if (Projects() == nullptr)
        return;
    const float scale = GetScale();
    // The row height is cut to whole pixels: at scale 1.5 it is 120, at 0.33 it is 26 (from 26.4).
    const int rowHeight = static_cast<int>(static_cast<float>(kRowHeight) * scale);
    const int margin = GetTextX();
    ProjectItemComponent::SColours colours;
    colours.mBgNormal = GetBgColour();
    colours.mBgSelected = mBgColourActive;
    // The roles cross over: the current project's text takes the list's hover colour, while a row
    // under the pointer takes its active colour.
    colours.mTextNormal = GetEnabledTextColour();
    colours.mTextSelected = mTextColourHover;
    colours.mTextHover = mTextColourActive;
    const std::vector<std::string> names = Projects()->ListProjects();
    for (const std::string& name : names)
    {
        auto* row = new ProjectItemComponent(name, colours);
        AddItem(row, true);
        row->setSize(getWidth(), rowHeight);
        row->AttachToOpenGLRenderState();
        row->SetJustification(GetJustification());
        row->SetTextX(margin);
        // Leaves the same margin on both sides: width 200 with margin 10 gives 180 for the text.
        row->SetTextW(getWidth() - 2 * margin);
        row->repaint();
    }
    // Scales the sum before cutting, so fractions add up: three rows at scale 0.33 give 79, not 3
    // * 26 = 78. No rows give height 0.
    SetHeight(static_cast<int>(static_cast<float>(kRowHeight) * scale * static_cast<float>(names.size())));
    SCList::UpdateAfterChildrenLoading();
    // New rows start unselected, so the mark has to be set again after each rebuild.
    SelectProject(CurrentProjectName());
    LayoutChildren();
    repaint();
}

void ProjectList::LayoutChildren()
{
    const float scale = GetScale();
    const int rowHeight = static_cast<int>(static_cast<float>(kRowHeight) * scale);
    juce::Font font = GetFont();
    // Works on a local copy of the list's font, so repeated layouts do not compound the scale. The
    // clamp keeps the height above zero even at scale 0.
    font.setHeight(std::clamp(font.getHeight() * scale, 0.1f, 10000.0f));
    for (size_t i = 0; i < GetItemCount(); ++i)
    {
        SmartComponent* row = GetItem(static_cast<int>(i));
        if (row == nullptr)
            continue;
        row->setSize(getWidth() - 1, rowHeight);
        row->SetResizeFont(false);
        row->SetFont(font);
        row->LayoutChildren();
        row->repaint();
    }
    // Without rows the height stays: the builder reads the element's look at its own size,
    // and a refresh sets an empty list's height.
    if (GetItemCount() > 0)
        ReorganizeToFit(0);
    repaint();
    SmartComponent::LayoutChildren();
    // Comes last because the icon's position is read from the row's final bounds.
    PlaceSelectionIcon();
}

// Moving the icon, when it is the list's own child, calls this method again. The second pass
// computes the same position, JUCE reports no change for it, and the recursion ends.
void ProjectList::childBoundsChanged(juce::Component* child)
{
    SCList::childBoundsChanged(child);
    PlaceSelectionIcon();
}

// The icon is closed first and reopened only for a matching row, so an unknown name, or the mark
// being switched off, leaves it closed.
void ProjectList::SelectProject(const std::string& name)
{
    if (mSelectedIcon != nullptr)
        mSelectedIcon->CloseComponent(std::string());
    for (size_t i = 0; i < GetItemCount(); ++i)
    {
        ProjectItemComponent* row = GetProjectRow(i);
        if (row == nullptr)
            continue;
        // Exact names: "live" and "Live" are two projects.
        const bool current = mDisplayActiveness && row->GetProjectName() == name;
        row->SetSelected(current);
        if (current && mSelectedIcon != nullptr)
        {
            mSelectedIcon->OpenComponent(std::string());
            // Over the rows when it is one of the list's children.
            mSelectedIcon->toFront(false);
            // Looks up the store's current project rather than the name passed in, so the two must
            // agree for the icon to land beside the marked row.
            PlaceSelectionIcon();
        }
    }
    // Before the store is initialised an empty name raises nothing.
    if (name.empty() && Projects() != nullptr && Projects()->IsInitialized())
        Raise(mCloseViewSignal);
}

// Changes the list's selection, not the current-project mark; an unknown name leaves the selection
// as it was.
void ProjectList::SelectProjectItem(const std::string& name)
{
    if (const std::optional<size_t> index = FindRow(name))
        SelectIndex(static_cast<int>(*index), true);
}

// Centres the icon vertically on the current project's row. As the list's child it keeps its x: a
// row at y 160 and 80 high has its centre at 200, so an icon 20 high goes to y 190. With no such
// row it stays put.
void ProjectList::PlaceSelectionIcon()
{
    SmartComponent* icon = mSelectedIcon;
    if (icon == nullptr || icon->getParentComponent() == nullptr)
        return;
    const std::optional<size_t> index = FindRow(CurrentProjectName());
    if (!index.has_value())
        return;
    const SmartComponent* row = GetItem(static_cast<int>(*index));
    const juce::Point<int> inList(icon->getX() + icon->getWidth() / 2, row->getY() + row->getHeight() / 2);
    const juce::Point<int> centre = icon->getParentComponent()->getLocalPoint(this, inList);
    icon->setTopLeftPosition(centre.x - icon->getWidth() / 2, centre.y - icon->getHeight() / 2);
}

// The panel is held by a SafePointer, so one deleted later is treated like one never found.
void ProjectList::ShowBrowsePanel(bool show)
{
    if (mPlaylistBrowsePanel == nullptr)
    {
        WarnMissing(kBrowsePanelName);
        return;
    }
    if (show)
        mPlaylistBrowsePanel->OpenComponent(std::string());
    else
        mPlaylistBrowsePanel->CloseComponent(std::string());
}

// During a drag the browse panel opens in place of the signal being raised.
void ProjectList::OpenPlaylistView()
{
    if (mDragged)
        ShowBrowsePanel(true);
    else
        Raise(mOpenViewSignal);
}

// Raises the signal whatever mDragged says, and leaves the browse panel as it is.
void ProjectList::ClosePlaylistView()
{
    Raise(mCloseViewSignal);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The element may be null, but mShared is dereferenced unchecked and must be set. A manager
// without a browser controller also ends in std::runtime_error, thrown by the list's constructor.
SmartComponent* CreateProjectList(const SWidgetArgs& args)
{
    if (args.mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return ProjectList::Create(args.mElement, args.mComponentName, *args.mShared, *args.mPresetManager);
}
} // namespace JuceKelvoraLib::DeclarativeUI

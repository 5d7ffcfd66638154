// Presets dragged over the project list: dropped on a row they go to its project (at once for
// the current one, after its load for another), all or none, a full playlist saying so in the
// popup; held still over a row, its project opens.

#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetDragSource.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectRefusalPopup.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace ProjectListDrag
{
IPresetDragSource* PresetDragSourceOf(juce::Component* component)
{
    return dynamic_cast<IPresetDragSource*>(component);
}

// The source's cached presets when it cached them, else what it drags now.
std::vector<PresetData> TakeDraggedPresets(IPresetDragSource& source)
{
    if (!source.mCacheFilled)
        return source.GetDraggedPresets();
    std::vector<PresetData> presets = std::move(source.mCachedPresets);
    source.ClearCachedPresets();
    return presets;
}
} // namespace ProjectListDrag

IPresetDragSource* ProjectList::DragSource() const
{
    return ProjectListDrag::PresetDragSourceOf(mDragSource.getComponent());
}

void ProjectList::SetDragCursor(bool copying)
{
    if (mDragSource != nullptr)
        mDragSource->setMouseCursor(copying ? juce::MouseCursor::CopyingCursor : juce::MouseCursor::NormalCursor);
}

bool ProjectList::isInterestedInDragSource(const SourceDetails& details)
{
    return ProjectListDrag::PresetDragSourceOf(details.sourceComponent.get()) != nullptr;
}

void ProjectList::itemDragEnter(const SourceDetails& /*details*/)
{
    mHoveredRow.reset();
}

void ProjectList::itemDragMove(const SourceDetails& details)
{
    Guard("drag", [&] {
        mDragSource = details.sourceComponent.get();
        std::optional<size_t> found;
        for (size_t i = 0; i < GetItemCount() && !found.has_value(); ++i)
        {
            const ProjectItemComponent* row = GetProjectRow(i);
            if (row != nullptr && row->getBounds().contains(details.localPosition))
                found = i;
        }
        const bool opened = found.has_value() && FindRow(mOpenedRow) == found;
        if (found.has_value() && !opened)
        {
            mHoveredRow = SHeldRow{*found, GetProjectRow(*found)->GetProjectName()};
            if (DragSource() == nullptr)
                mDragSource = nullptr;
            // Restarted by every move: it fires once the pointer has stood still long enough.
            startTimer(kHoldToOpenMilliseconds);
            SetDragCursor(true);
            return;
        }
        stopTimer();
        SetDragCursor(false);
        mHoveredRow.reset();
    });
}

void ProjectList::itemDragExit(const SourceDetails& /*details*/)
{
    stopTimer();
    SetDragCursor(false);
    mOpenedRow.reset();
}

void ProjectList::timerCallback()
{
    stopTimer();
    Guard("hold to open", [&] {
        IPresetDragSource* source = DragSource();
        const std::optional<size_t> index = FindRow(mHoveredRow);
        if (!index.has_value() || source == nullptr)
        {
            mHoveredRow.reset();
            return;
        }
        mOpenedRow = SHeldRow{*index, mHoveredRow->mName};
        // A playlist view opened below the pointer takes the drop from the cache.
        source->CacheDraggedPresets();
        juce::Component::SafePointer<ProjectList> self(this);
        source->mDragEndedCallback = [self] {
            if (self == nullptr)
                return;
            self->ShowBrowsePanel(false);
            self->mDragged = false;
        };
        mHoveredRow.reset();
        ProjectListItemDraggedOrClicked(*index, true);
    });
}

void ProjectList::itemDropped(const SourceDetails& details)
{
    stopTimer();
    mDragSource = details.sourceComponent.get();
    SetDragCursor(false);
    mOpenedRow.reset();
    Guard("drop", [&] {
        const std::optional<size_t> index = FindRow(mHoveredRow);
        mHoveredRow.reset();
        if (index.has_value())
            DropOn(*index);
    });
}

void ProjectList::DropOn(size_t index)
{
    IPresetDragSource* source = DragSource();
    const ProjectItemComponent* row = GetProjectRow(index);
    if (source == nullptr || row == nullptr)
        return;
    std::vector<PresetData> presets = ProjectListDrag::TakeDraggedPresets(*source);
    if (row->GetProjectName() != CurrentProjectName())
    {
        mPendingPresets = std::move(presets);
        ProjectListItemDraggedOrClicked(index, true);
        return;
    }
    PlaylistController* playlists = Playlists();
    if (playlists == nullptr)
        return;
    if (playlists->GetPlaylistCount() == 0)
        playlists->CreateUntitledPlaylist();
    AddToLastPlaylist(*playlists, presets);
}

void ProjectList::AddToLastPlaylist(PlaylistController& playlists, const std::vector<PresetData>& presets)
{
    const int32_t last = playlists.GetPlaylistCount() - 1;
    const size_t held = last >= 0 ? playlists.GetPlaylist(last).mPresets.size() : 0;
    if (last >= 0 && held + presets.size() > static_cast<size_t>(std::max(0, playlists.GetMaxPresetsPerPlaylist())))
    {
        auto* popup = dynamic_cast<DeclarativeUI::IMessagePopup*>(mMessagePopup.getComponent());
        if (popup == nullptr)
            WarnMissing(kPopupName);
        ShowProjectRefusal(popup, playlists.MakeFullPlaylistText(last));
        return;
    }
    playlists.AddPresetsToPlaylist(presets, -1, -1);
}
} // namespace JuceKelvoraLib

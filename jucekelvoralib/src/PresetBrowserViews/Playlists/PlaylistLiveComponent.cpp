// The preset column of the stage view: rebuilt from a song's entries, sized to its items.

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveLookup.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/Exception.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

PlaylistLiveComponent::~PlaylistLiveComponent()
{
    // The base class still lists the items as children at this point, so they are detached and
    // freed here, before mItems itself goes.
    DestroyItems();
}

PlaylistLiveComponent* PlaylistLiveComponent::Create(const XmlTools::Node* node, const std::string& name,
                                                     SShared& shared)
{
    auto component = std::make_unique<PlaylistLiveComponent>(name);
    // The common attributes are the builder's to read, once the component has its parent.
    component->ReadAttributes(node, shared);
    return component.release();
}

void PlaylistLiveComponent::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    // The viewport is a separate component, so it can be searched for only once the whole layout
    // is loaded. A component of that name but another type gives null too, and ends in the same
    // throw.
    mContentViewport = FindInLayoutAs<ZoomableComponent>(rootView, kContentViewportName);
    if (mContentViewport == nullptr)
        throw CException("Cannot find zoomable parent of PlaylistLiveComponent(" + getName().toStdString() +
                             ") named " + kContentViewportName,
                         "InitAfterAllGUILoaded", __LINE__);
}

void PlaylistLiveComponent::DestroyItems()
{
    removeAllChildren();
    mItems.clear();
}

void PlaylistLiveComponent::SetPlaylist(const std::string& name, int32_t playlistIndex,
                                        const std::vector<SPlaylistPreset>& presets)
{
    mPlaylistName = name;
    mPresets = presets;
    DestroyItems();
    const float scale = GetScale();
    const int height = ItemPixels(scale);
    const juce::Font font = GetFont().withHeight(FontHeightFor(height));
    int y = 0;
    for (const SPlaylistPreset& preset : mPresets)
    {
        // A skipped entry leaves no gap, since y moves only with a built item. With items 60
        // pixels high and no file in entry 1 of three, entries 0 and 2 sit at y 0 and 60, each
        // with its own mIdx.
        if (preset.mName.empty() || preset.mFilePath.empty())
            continue;
        auto item = std::make_unique<PresetLiveComponent>(preset.mName, playlistIndex, preset.mIdx);
        item->setVisible(true);
        item->setBounds(0, y, getWidth(), height);
        item->SetStateBackgroundColour(false, GetBgColour());
        item->SetText(preset.mName);
        item->SetToggleState(false);
        item->SetFont(font);
        ApplyToItem(*item, scale);
        addAndMakeVisible(item.get());
        y = item->getBottom();
        mItems.push_back(std::move(item));
    }
    FitHeight();
}

void PlaylistLiveComponent::FitHeight()
{
    // Items are stacked from 0 without gaps, so the last bottom is the column's height: three
    // items of 60 give 180. It is also 0 when the scale has shrunk the items to no height.
    const int bottom = mItems.empty() ? 0 : mItems.back()->getBottom();
    if (bottom != 0)
    {
        setBounds(0, 0, getWidth(), bottom);
        setVisible(true);
    }
    else
    {
        // SetPlaylist gives new items this component's width, so the hidden column takes on its
        // parent's.
        setBounds(0, 0, ParentWidthOf(*this), 1);
        setVisible(false);
    }
    repaint();
}

void PlaylistLiveComponent::LayoutChildren()
{
    for (const auto& item : mItems)
        item->LayoutChildren();
    SmartComponent::LayoutChildren();
    // Last, so that the height is taken from the items as this pass leaves them.
    FitHeight();
}

namespace DeclarativeUI
{
SmartComponent* CreatePlaylistLiveComponent(const SWidgetArgs& args)
{
    return PlaylistLiveComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

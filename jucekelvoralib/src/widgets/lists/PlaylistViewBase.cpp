#include "jucekelvoralib/src/widgets/lists/PlaylistViewBase.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = DeclarativeUI::UIBuilderUtils;

PlaylistViewBase::PlaylistViewBase(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      mSelectionChanged(std::make_shared<SignalOf<e_void_int>>())
{
    RegisterSignal("SelectionChanged", e_void_int, mSelectionChanged.get());
}

PlaylistViewBase::~PlaylistViewBase()
{
    for (auto& item : mItems)
        item->RemoveListener(this);
}

void PlaylistViewBase::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    if (node == nullptr)
        return;
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    KColour& colours = *KColour::Instance();
    mItemHoverColour = colours.GetColourAttributeOr("item-hover-color", node, style, mItemHoverColour, shared);
    mTextColourActive = colours.GetColourAttributeOr("text-color-active", node, style, mTextColourActive, shared);
    mSeparatorColour = colours.GetColourAttributeOr("separator-color", node, style, mSeparatorColour, shared);
    mMinimumHeightComponentName =
        Utils::GetStringAttribute("minimum-height-component", node, style, shared.mStringConstants, std::string());
    mChildrenOffsetX =
        std::max(0, Utils::CheckAttributeRange<int>("children-offset-x", node, style, 0, shared.mConstants, 10000));
    mItemHeight = std::max(1, Utils::CheckAttributeRange<int>("item-height", node, style, kDefaultItemHeight,
                                                              shared.mConstants, 10000));
    // Just built, the view has the layout's font at the layout's size.
    mItemFont = GetFont();
}

float PlaylistViewBase::GetItemScale() const
{
    for (const juce::Component* parent = getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        if (const auto* laidOut = dynamic_cast<const SmartComponent*>(parent))
        {
            const int declared = laidOut->GetLayoutBounds().getWidth();
            if (declared > 0 && laidOut->getWidth() > 0)
                return static_cast<float>(laidOut->getWidth()) / static_cast<float>(declared);
        }
    return 1.0f;
}

juce::Font PlaylistViewBase::ScaledItemFont(float scale) const
{
    const juce::Font font = mItemFont ? *mItemFont : GetFont();
    return font.withPointHeight(std::clamp(font.getHeightInPoints() * scale, 0.1f, 10000.0f));
}

void PlaylistViewBase::AddItem(std::unique_ptr<EditableButton> item, bool header)
{
    EditableButton& added = *item;
    addChildComponent(added);
    added.AddListener(this);
    mItems.push_back(std::move(item));
    mHeaderItems.push_back(header);
    if (header)
        mPresetCounts.push_back(0);
    else if (!mPresetCounts.empty())
        ++mPresetCounts.back();
    PlaceItem(added, header);
}

juce::Colour PlaylistViewBase::GetItemTextColour() const
{
    if (GetForegroundColour() != juce::Colour(kUnsetColour))
        return GetForegroundColour();
    if (GetTextColour() != juce::Colour(kUnsetColour))
        return GetTextColour();
    return juce::Colours::white;
}

void PlaylistViewBase::PlaceItem(EditableButton& item, bool header)
{
    item.SetTextColour(GetItemTextColour());
    if (!mItemFont)
        mItemFont = GetFont();
    // The row's font is the one given here: following the row's height, a row built at a
    // smaller size would keep the full size's text.
    item.SetResizeFont(false);
    item.SetFont(ScaledItemFont(GetItemScale()));
    // The view paints the highlight below the items: a hovered item must not cover it.
    item.SetHoverColour(juce::Colour(kUnsetColour));
    item.SetJustification(juce::Justification::centredLeft);
    if (header && item.GetExpandButton() == nullptr)
        item.CreateExpandButton(0.4f);
    item.setVisible(true);
}

void PlaylistViewBase::ClearItems()
{
    for (auto& item : mItems)
    {
        item->RemoveListener(this);
        removeChildComponent(item.get());
    }
    mItems.clear();
    mHeaderItems.clear();
    mPresetCounts.clear();
    mSelection.clear();
    mAnchorRow = -1;
    NotifySelectionChanged();
    repaint();
}

void PlaylistViewBase::RefreshItemStates()
{
    for (auto& item : mItems)
        item->repaint();
    repaint();
}

void PlaylistViewBase::ApplyPlaylistFilter()
{
    const int playlists = static_cast<int>(mPresetCounts.size());
    if (mFilteredPlaylist >= 0 && mFilteredPlaylist < playlists)
    {
        int playlist = -1;
        for (size_t row = 0; row < mItems.size(); ++row)
        {
            if (mHeaderItems[row])
                ++playlist;
            mItems[row]->setVisible(!mHeaderItems[row] && playlist == mFilteredPlaylist);
        }
    }
    StackItems();
}

int PlaylistViewBase::GetSelectedPresetCount() const
{
    return static_cast<int>(std::count_if(mSelection.begin(), mSelection.end(),
                                          [this](int row) { return !IsHeaderItem(row) && GetItem(row) != nullptr; }));
}

void PlaylistViewBase::NotifySelectionChanged()
{
    const auto signal = mSelectionChanged;
    (*signal)(static_cast<int>(mSelection.size()));
}

void PlaylistViewBase::InitAfterAllGUILoaded(SmartComponent* root)
{
    if (!mMinimumHeightComponentName.empty() && root != nullptr)
        mMinimumHeightComponent = root->FindOptionalChild(mMinimumHeightComponentName, true);
}

void PlaylistViewBase::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mStacking)
        StackItems();
}

void PlaylistViewBase::parentSizeChanged()
{
    GuardGui(*this, "parentSizeChanged", [this] {
        const auto* viewport = findParentComponentOfClass<juce::Viewport>();
        if (viewport == nullptr || viewport->getViewedComponent() != this)
            return;
        if (getParentWidth() != getWidth())
            setSize(getParentWidth(), getHeight());
        else if (!mStacking)
            StackItems();
    });
}

int PlaylistViewBase::PlaceRows()
{
    const float scale = GetItemScale();
    const int indent = static_cast<int>(static_cast<float>(mChildrenOffsetX) * scale);
    const int rowHeight = std::max(1, static_cast<int>(static_cast<float>(mItemHeight) * scale));
    const int width = std::max(0, getWidth() - indent);
    const juce::Font font = ScaledItemFont(scale);
    int y = 0;
    for (auto& item : mItems)
        if (item->isVisible())
        {
            if (item->GetFont() != font)
                item->SetFont(font);
            item->setBounds(indent, y, width, rowHeight);
            y += rowHeight;
        }
    return y;
}

void PlaylistViewBase::StackItems()
{
    const int width = getWidth();
    const int y = PlaceRows();
    // Never 0 high: the drawable of a component without a height cannot be laid out.
    const int minimum = std::max(1, mMinimumHeightComponent != nullptr ? mMinimumHeightComponent->getHeight() : 0);
    const int height = std::max(y, minimum);
    if (height != getHeight())
    {
        mStacking = true;
        setSize(getWidth(), height);
        mStacking = false;
        // A viewport showing its scroll bar for the new height narrows the view meanwhile.
        if (getWidth() != width)
            PlaceRows();
    }
}

void PlaylistViewBase::paint(juce::Graphics& graphics)
{
    SmartComponent::paint(graphics);
    graphics.setColour(mItemHoverColour);
    for (size_t row = 0; row < mItems.size(); ++row)
        if (mItems[row]->isVisible() && IsItemHighlighted(static_cast<int>(row)))
            graphics.fillRect(mItems[row]->getBounds());
}

EditableButton* PlaylistViewBase::GetItem(int row) const
{
    return row >= 0 && row < GetItemCount() ? mItems[static_cast<size_t>(row)].get() : nullptr;
}

bool PlaylistViewBase::IsHeaderItem(int row) const
{
    return row >= 0 && row < GetItemCount() && mHeaderItems[static_cast<size_t>(row)];
}

int PlaylistViewBase::RowOfItem(const SmartComponent* component) const
{
    for (size_t row = 0; row < mItems.size(); ++row)
        if (mItems[row].get() == component)
            return static_cast<int>(row);
    return -1;
}

void PlaylistViewBase::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    const int row = RowOfItem(component);
    if (row < 0)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    const juce::ModifierKeys mods = event.mods;
    if (mods.isPopupMenu())
    {
        if (mSelection.count(row) == 0)
        {
            mSelection = {row};
            mAnchorRow = row;
        }
        NotifySelectionChanged();
        if (self == nullptr)
            return;
        RefreshItemStates();
        if (EditableButton* item = GetItem(row))
            ShowContextMenu(*item);
        return;
    }
    bool activate = false;
    if (mods.isShiftDown() && mAnchorRow >= 0)
    {
        if (!mods.isCommandDown())
            mSelection.clear();
        for (int r = std::min(mAnchorRow, row); r <= std::max(mAnchorRow, row); ++r)
            mSelection.insert(r);
    }
    else if (mods.isCommandDown())
    {
        if (mSelection.erase(row) == 0)
            mSelection.insert(row);
        mAnchorRow = row;
    }
    else
    {
        mSelection = {row};
        mAnchorRow = row;
        activate = !IsHeaderItem(row) && !event.mouseWasDraggedSinceMouseDown();
    }
    NotifySelectionChanged();
    if (self == nullptr)
        return;
    RefreshItemStates();
    if (activate)
        OnItemActivated(row);
}
} // namespace JuceKelvoraLib

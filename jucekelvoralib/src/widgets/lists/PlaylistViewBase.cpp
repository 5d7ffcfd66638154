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
    RegisterSignal(std::string(PlaylistViewNames::kSelectionChanged), e_void_int, mSelectionChanged.get());
    RegisterSlot(std::string(PlaylistViewNames::kFilterPlaylist), e_void_int,
                 SlotOf<e_void_int>([this](int playlist) {
                     GuardGui(*this, "FilterPlaylist", [&] { FilterPlaylist(playlist); });
                 }));
    RegisterSlot(std::string(PlaylistViewNames::kResetSelection), e_void_void,
                 SlotOf<e_void_void>([this] { GuardGui(*this, "ResetSelection", [&] { ResetSelection(); }); }));
}

PlaylistViewBase::~PlaylistViewBase()
{
    for (auto& item : mItems)
        item->RemoveListener(this);
    if (mHeldItem != nullptr)
        mHeldItem->RemoveListener(this);
}

void PlaylistViewBase::FilterPlaylist(int playlist)
{
    SetPlaylistFilter(playlist);
    ApplyPlaylistFilter();
}

void PlaylistViewBase::ResetSelection()
{
    // A receiver of "SelectionChanged" must not empty the selection it is being told about.
    if (mEmitting)
        return;
    mSelection.clear();
    mAnchorRow = -1;
    RefreshItemStates();
}

void PlaylistViewBase::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    if (node == nullptr)
        return;
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    KColour& colours = *KColour::Instance();
    mItemHoverColour = colours.GetColourAttributeOr(std::string(PlaylistViewNames::kItemHoverColor), node, style,
                                                    mItemHoverColour, shared);
    mTextColourActive = colours.GetColourAttributeOr(std::string(PlaylistViewNames::kTextColorActive), node, style,
                                                     mTextColourActive, shared);
    mSeparatorColour = colours.GetColourAttributeOr(std::string(PlaylistViewNames::kSeparatorColor), node, style,
                                                    mSeparatorColour, shared);
    mMinimumHeightComponentName = Utils::GetStringAttribute(std::string(PlaylistViewNames::kMinimumHeightComponent),
                                                            node, style, shared.mStringConstants, std::string());
    mChildrenOffsetX = std::max(0, Utils::CheckAttributeRange<int>(std::string(PlaylistViewNames::kChildrenOffsetX),
                                                                   node, style, mChildrenOffsetX, shared.mConstants,
                                                                   10000));
    mItemHeight = std::max(1, Utils::CheckAttributeRange<int>(std::string(PlaylistViewNames::kItemHeight), node,
                                                              style, kDefaultItemHeight, shared.mConstants, 10000));
    mItemGap = std::max(0, Utils::CheckAttributeRange<int>(std::string(PlaylistViewNames::kItemGap), node, style,
                                                           kDefaultItemGap, shared.mConstants, 10000));
    // Only a view that names an icon gives its rows the icon look: the rows of a view
    // without one keep their own.
    ButtonIconAttributes icon = Button::GetIconAttribute(node, shared);
    if (!icon.iconText.empty())
        mIconRecord = std::move(icon);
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
    mItemBackgrounds.push_back(added.GetBgColour());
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
    if (mIconRecord)
    {
        // The icon look, without the icon buttons' black background: the row's background
        // shows the selection.
        const juce::Colour background = item.GetBgColour();
        Button::SetAppearance(item, *mIconRecord);
        item.SetBgColour(background);
        // The icon box is given in pixels: the row takes it as parts of its size once placed.
        item.UpdateAfterChildrenLoading();
    }
    item.SetTextColour(GetItemTextColour());
    if (!mItemFont)
        mItemFont = GetFont();
    // The row's font is the one given here: following the row's height, a row built at a
    // smaller size would keep the full size's text.
    item.SetResizeFont(false);
    item.SetFont(ScaledItemFont(GetItemScale()));
    item.SetHoverColour(mItemHoverColour);
    item.SetJustification(juce::Justification::centredLeft);
    if (header && item.GetExpandButton() == nullptr)
        item.CreateExpandButton(0.4f);
    item.setVisible(true);
}

void PlaylistViewBase::ClearItems()
{
    // Deleted now, the pressed row would lose the release it is waiting for (a rebuild often
    // runs inside its own press). A row held before and released since goes now.
    ++mClears;
    const int pressedRow = mPressedItem != nullptr ? RowOfItem(mPressedItem) : -1;
    if (mHeldItem != nullptr && (mPressedItem == nullptr || pressedRow >= 0))
    {
        mHeldItem->RemoveListener(this);
        removeChildComponent(mHeldItem.get());
        mHeldItem.reset();
    }
    if (pressedRow >= 0)
    {
        mHeldItem = std::move(mItems[static_cast<size_t>(pressedRow)]);
        mItems.erase(mItems.begin() + pressedRow);
        mItemBackgrounds.erase(mItemBackgrounds.begin() + pressedRow);
        mHeldItem->setVisible(false);
    }
    for (auto& item : mItems)
    {
        item->RemoveListener(this);
        removeChildComponent(item.get());
    }
    mItems.clear();
    mHeaderItems.clear();
    mItemBackgrounds.clear();
    mPresetCounts.clear();
    mSelection.clear();
    mAnchorRow = -1;
    NotifySelectionChanged();
    repaint();
}

void PlaylistViewBase::RefreshItemStates()
{
    for (size_t row = 0; row < mItems.size(); ++row)
        RefreshItemState(static_cast<int>(row));
    repaint();
}

void PlaylistViewBase::RefreshItemState(int row)
{
    // A selected (or otherwise highlighted) row takes "item-hover-color" as its background,
    // every other the view's own (its own when the view has none); each hovers in
    // "item-hover-color".
    EditableButton* item = GetItem(row);
    if (item == nullptr)
        return;
    const juce::Colour background = GetBgColour();
    const size_t index = static_cast<size_t>(row);
    const juce::Colour plain = background != juce::Colour(kUnsetColour) || index >= mItemBackgrounds.size()
                                   ? background
                                   : mItemBackgrounds[index];
    item->SetBgColour(IsItemHighlighted(row) ? mItemHoverColour : plain);
    item->SetHoverColour(mItemHoverColour);
    item->repaint();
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
    juce::Component::SafePointer<juce::Component> self(this);
    const bool wasEmitting = mEmitting;
    mEmitting = true;
    (*signal)(static_cast<int>(mSelection.size()));
    if (self != nullptr)
        mEmitting = wasEmitting;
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
    const int gap = static_cast<int>(static_cast<float>(mItemGap) * scale);
    const int width = std::max(0, getWidth() - indent);
    const juce::Font font = ScaledItemFont(scale);
    // A playlist's row speaks 1.3 times as large as its presets' rows.
    const juce::Font headerFont = font.withHeight(font.getHeight() * kHeaderFontFactor);
    int y = 0;
    for (size_t row = 0; row < mItems.size(); ++row)
    {
        EditableButton& item = *mItems[row];
        if (!item.isVisible())
            continue;
        // Each playlist after the first stands apart from the presets above it.
        if (mHeaderItems[row] && row != 0)
            y += gap;
        const juce::Font& wanted = mHeaderItems[row] ? headerFont : font;
        if (item.GetFont() != wanted)
            item.SetFont(wanted);
        item.setBounds(indent, y, width, rowHeight);
        y += rowHeight;
    }
    return y;
}

void PlaylistViewBase::StackItems()
{
    const int width = getWidth();
    const int y = PlaceRows();
    // Never below 10 without a component to follow: the drawable of a component without a
    // height cannot be laid out.
    const int minimum =
        mMinimumHeightComponent != nullptr ? std::max(1, mMinimumHeightComponent->getHeight()) : kMinimumHeight;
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

void PlaylistViewBase::PaintOverlay(juce::Graphics& graphics)
{
    if (mSeparatorColour == juce::Colour(kUnsetColour))
        return;
    const float scale = GetItemScale();
    const int indent = static_cast<int>(static_cast<float>(mChildrenOffsetX) * scale);
    const int thickness = std::max(1, static_cast<int>(scale));
    const int width = getWidth() - indent;
    graphics.setColour(mSeparatorColour);
    for (const auto& item : mItems)
        if (item->isVisible())
            graphics.fillRect(indent, item->getBottom() - thickness, width, thickness);
}

void PlaylistViewBase::paint(juce::Graphics& graphics)
{
    SmartComponent::paint(graphics);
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
    int row = RowOfItem(component);
    // Rebuilt between its press and this release, the row is held: the click is its entry's.
    if (row < 0 && component != nullptr && component == mHeldItem.get())
        row = RowOfEntry(GetEntryKey(*mHeldItem), -1);
    if (row < 0)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    const juce::ModifierKeys mods = event.mods;
    // Shift and command first; a popup click keeps a selection that holds the row.
    const bool popup = mods.isPopupMenu();
    const bool selected = mSelection.count(row) != 0;
    bool activate = false;
    if (mods.isShiftDown() && mAnchorRow >= 0)
    {
        if (!mods.isCommandDown())
            mSelection.clear();
        for (int r = std::min(mAnchorRow, row); r <= std::max(mAnchorRow, row); ++r)
            mSelection.insert(r);
        mAnchorRow = row;
    }
    else if (mods.isCommandDown())
    {
        if (selected && popup)
            mAnchorRow = row;
        // A removed row is no anchor: the next shift-click acts as a plain click.
        else if (selected)
        {
            mSelection.erase(row);
            mAnchorRow = -1;
        }
        else
        {
            mSelection.insert(row);
            mAnchorRow = row;
        }
    }
    else
    {
        if (!(popup && selected))
            mSelection = {row};
        mAnchorRow = row;
        activate = !popup && !IsHeaderItem(row) && !event.mouseWasDraggedSinceMouseDown();
    }
    const int target = NotifySelectionOfClick(row);
    if (self == nullptr)
        return;
    RefreshItemStates();
    if (target < 0)
        return;
    if (popup)
    {
        if (EditableButton* item = GetItem(target))
            ShowContextMenu(*item);
        return;
    }
    if (activate)
        OnItemActivated(target);
}

int PlaylistViewBase::NotifySelectionOfClick(int row)
{
    // The selection's receivers may rebuild the rows: the click then belongs to the row that
    // shows the clicked entry now, or to none, never to whatever took its old index or label.
    const std::string clicked = GetEntryKey(*GetItem(row));
    std::set<std::string> selectedEntries;
    for (int selectedRow : mSelection)
        if (const EditableButton* item = GetItem(selectedRow))
            selectedEntries.insert(GetEntryKey(*item));
    selectedEntries.erase(std::string());
    const bool anchored = mAnchorRow == row;
    juce::Component::SafePointer<juce::Component> self(this);
    int clears = mClears;
    NotifySelectionChanged();
    int target = row;
    for (bool told = false; self != nullptr && clears != mClears; told = true)
    {
        target = RowOfEntry(clicked, target);
        if (target < 0)
            return -1;
        // The rebuild emptied the selection: the selected entries are selected again where they
        // show now, and told once; a receiver that rebuilds again at that gets no further word.
        for (int other = 0; other < GetItemCount(); ++other)
            if (selectedEntries.count(GetEntryKey(*GetItem(other))) != 0)
                mSelection.insert(other);
        if (anchored)
            mAnchorRow = target;
        clears = mClears;
        if (!told && !mSelection.empty())
            NotifySelectionChanged();
    }
    return self == nullptr ? -1 : target;
}

int PlaylistViewBase::RowOfEntry(const std::string& entry, int near) const
{
    if (entry.empty())
        return -1;
    // Nearest the old place first: a view's keys need not be unique.
    if (const EditableButton* item = GetItem(near); item != nullptr && GetEntryKey(*item) == entry)
        return near;
    for (int other = 0; other < GetItemCount(); ++other)
        if (GetEntryKey(*GetItem(other)) == entry)
            return other;
    return -1;
}

void PlaylistViewBase::onSmartComponentMouseDown(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (RowOfItem(component) >= 0)
        mPressedItem = component;
}

void PlaylistViewBase::onSmartComponentMouseUp(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/)
{
    mPressedItem = nullptr;
}

void PlaylistViewBase::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    GuardGui(*this, "OnItemDragged", [&] { OnItemDragged(component, event); });
}

void PlaylistViewBase::OnItemDragged(SmartComponent* component, const juce::MouseEvent& event)
{
    const int row = RowOfItem(component);
    EditableButton* item = GetItem(row);
    if (item == nullptr || event.mods.isPopupMenu() || event.getDistanceFromDragStart() < kDragStartDistance)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr || container->isDragAndDropActive())
        return;
    if (mSelection.count(row) == 0)
    {
        juce::Component::SafePointer<juce::Component> self(this);
        if (!event.mods.isCommandDown())
            mSelection.clear();
        mSelection.insert(row);
        mAnchorRow = row;
        NotifySelectionChanged();
        if (self == nullptr || GetItem(row) != item)
            return;
        RefreshItemStates();
    }
    OnDragStarting();
    int rowOffset = 0;
    const juce::Image image = BuildDragImage(row, rowOffset);
    const juce::Point<int> inRow = event.getEventRelativeTo(item).getPosition();
    StartDrag(*container, juce::var(juce::String(GetDragDescription())), juce::ScaledImage(image),
              {-inRow.x, -(rowOffset + inRow.y)});
}

juce::Image PlaylistViewBase::BuildDragImage(int draggedRow, int& rowOffset) const
{
    rowOffset = 0;
    const EditableButton* dragged = GetItem(draggedRow);
    if (dragged == nullptr || dragged->getWidth() <= 0 || dragged->getHeight() <= 0)
        return {};
    std::vector<int> rows;
    for (int row : mSelection)
        if (const EditableButton* item = GetItem(row); item != nullptr && item->getHeight() > 0)
            rows.push_back(row);
    const auto position = std::find(rows.begin(), rows.end(), draggedRow);
    if (position == rows.end())
        rows = {draggedRow};
    // A window of rows around the dragged one, then the rows farthest from it dropped until
    // the image fits its height.
    const int count = static_cast<int>(rows.size());
    const int at = position == rows.end() ? 0 : static_cast<int>(position - rows.begin());
    int first = std::clamp(at - kMaxDragImageRows / 2, 0, std::max(0, count - kMaxDragImageRows));
    int last = std::min(count, first + kMaxDragImageRows) - 1;
    const auto heightOf = [this](int row) { return GetItem(row)->getHeight(); };
    int total = 0;
    for (int k = first; k <= last; ++k)
        total += heightOf(rows[static_cast<size_t>(k)]);
    while (total > kMaxDragImageHeight && first < last)
    {
        if (at - first >= last - at)
            total -= heightOf(rows[static_cast<size_t>(first++)]);
        else
            total -= heightOf(rows[static_cast<size_t>(last--)]);
    }
    juce::Image image(juce::Image::ARGB, dragged->getWidth(), std::min(total, kMaxDragImageHeight), true);
    {
        juce::Graphics graphics(image);
        int y = 0;
        for (int k = first; k <= last; ++k)
        {
            auto* item = GetItem(rows[static_cast<size_t>(k)]);
            if (k == at)
                rowOffset = y;
            graphics.drawImageAt(item->createComponentSnapshot(item->getLocalBounds(), true), 0, y);
            y += item->getHeight();
        }
    }
    image.multiplyAllAlphas(0.7f);
    return image;
}

void PlaylistViewBase::StartDrag(juce::DragAndDropContainer& container, const juce::var& description,
                                 const juce::ScaledImage& image, juce::Point<int> offset)
{
    container.startDragging(description, this, image, false, &offset);
}
} // namespace JuceKelvoraLib

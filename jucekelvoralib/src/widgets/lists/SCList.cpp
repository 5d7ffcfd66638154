/*
 * Keeps rows as entries of mItems, whose positions are the indexes that the selection and the
 * signals use. Rows come from the layout or from AddItem, and the list then listens to them, so
 * their clicks, resizes, visibility changes and deletion drive its work. Clicks, keys and the
 * update slot change the selection mainly through ClearSelection and SelectIndex, which keep the
 * selected indexes, the last active index and the row colours together. A signal goes out as the
 * last step of a change, since a slot may delete the list. While ReorganizeToFit stacks rows, a
 * flag keeps the resizes it causes from starting it again.
 */
#include "jucekelvoralib/src/widgets/lists/SCList.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
class ToolkitKeyStates : public IKeyStates
{
public:
    bool IsKeyDown(int keyCode) const override { return juce::KeyPress::isKeyCurrentlyDown(keyCode); }
};
const ToolkitKeyStates kToolkitKeys;
} // namespace

SCList::SCList(const std::string& name, bool wantsKeyboardFocus)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      mLastActiveSignal(std::make_shared<SignalOf<e_void_string_int>>()),
      mCleanItemSignal(std::make_shared<SignalOf<e_void_string_int>>())
{
    setWantsKeyboardFocus(wantsKeyboardFocus);
    // The registration gets raw pointers; the shared pointers held by the list keep the signals
    // alive.
    RegisterSignal("SCList_LastActive", e_void_string_int, mLastActiveSignal.get());
    RegisterSignal("SCList_CleanItem", e_void_string_int, mCleanItemSignal.get());
    // The slot replaces the selection and notifies, so calling it also emits SCList_LastActive.
    RegisterSlot("SCList_UpdateLastActive", e_void_int, SlotOf<e_void_int>([this](int index) {
                     ClearSelection();
                     SelectIndex(index, true);
                 }));
}

SCList::~SCList()
{
    // Needed for rows added by code, which the list owns, and to stop surviving layout rows from
    // calling a dead listener.
    ClearItems();
}

SCList* SCList::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    namespace U = UIBuilderUtils;
    // Held by a unique pointer so that an exception while reading attributes does not leak the
    // list; the caller receives ownership at the end.
    auto list = std::make_unique<SCList>(name, true);
    list->SetFitOnChildResize(U::GetBoolAttribute("fit-on-child-resize", node, nullptr, false, shared.mConstants));
    list->SetAllowEmptySelection(U::GetBoolAttribute("allow-empty-selection", node, nullptr, true, shared.mConstants));
    list->SetAllowMultipleSelection(
        U::GetBoolAttribute("allow-multiple-selection", node, nullptr, true, shared.mConstants));
    // Ordered selection is mode 0 and the default is mode 1; Click treats Ctrl clicks differently
    // in the two.
    const bool inOrder = U::GetBoolAttribute("multi-select-order", node, nullptr, false, shared.mConstants);
    list->SetMultiSelectMode(inOrder ? 0 : 1);
    if (const XmlTools::Attribute* active = U::FindAttribute("active-color", node, nullptr))
        list->SetActiveColour(KColour::Instance()->GetColourFromAttribute(active, shared));
    return list.release();
}

// ---- Rows ----

SmartComponent* SCList::CleanButtonOf(const SCListItem& item) const
{
    if (item.mComponent == nullptr)
        return nullptr;
    return item.mComponent->FindOptionalChild(item.mComponent->getName().toStdString() + "_Clean", false);
}

void SCList::UpdateAfterChildrenLoading()
{
    const std::string prefix = getName().toStdString() + "_Item_";
    // Numbering starts at 1 and the search ends at the first gap: with items 1, 2 and 4 in the
    // layout, only 1 and 2 become rows. They are stored as not owned, so ClearItems detaches them
    // without deleting them.
    for (int k = 1;; ++k)
    {
        SmartComponent* child = FindOptionalChild(prefix + std::to_string(k), false);
        if (child == nullptr)
            break;
        mItems.push_back({true, child, false});
        ++mVisibleItemCount;
        child->AddListener(this);
        if (SmartComponent* clean = CleanButtonOf(mItems.back()))
            clean->AddListener(this);
    }
}

// Takes ownership of a non-null item, which ClearItems later deletes. It goes under the last
// entry, whether or not that one is visible, and gets the list's width but keeps its own height.
void SCList::AddItem(SmartComponent* item, bool visible)
{
    if (item == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Attemp to insert a nullptr in SCList ",
                                          GetListenerName());
        return;
    }
    const SmartComponent* last = mItems.empty() ? nullptr : mItems.back().mComponent;
    const int y = last == nullptr ? 0 : last->getBottom();
    item->setBounds(0, y, getWidth(), item->getHeight());
    item->setVisible(visible);
    addChildComponent(item);
    mItems.push_back({visible, item, true});
    // Listening starts after the item is placed and stored, so its first bounds and visibility do
    // not call back into the list.
    item->AddListener(this);
    if (mFitOnChildResize && visible && item->getBottom() > getHeight())
        setSize(getWidth(), item->getBottom());
}

void SCList::ClearItems()
{
    for (SCListItem& item : mItems)
    {
        if (item.mComponent == nullptr)
            continue;
        // Looked up through the row, so it must be found before the row is deleted.
        SmartComponent* clean = CleanButtonOf(item);
        // Comes before the delete, so that a dying row cannot reach onSmartComponentDeleted, which
        // would erase from mItems during this loop.
        item.mComponent->RemoveListener(this);
        removeChildComponent(item.mComponent);
        if (clean != nullptr)
            clean->RemoveListener(this);
        if (item.mOwned)
            delete item.mComponent;
    }
    mItems.clear();
    mSelectedIndexes.clear();
}

SmartComponent* SCList::GetItem(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < mItems.size() ? mItems[static_cast<size_t>(index)].mComponent
                                                                     : nullptr;
}

int SCList::IndexOf(const SmartComponent* row) const
{
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].mComponent == row)
            return static_cast<int>(i);
    return -1;
}

// Trusts the rows above firstIndex to be in place and starts at the bottom of the one before it.
// Hidden rows take no space: heights 20, 30 (hidden) and 25 from index 0 put the third row at 20
// and make the list 45 high.
void SCList::ReorganizeToFit(int firstIndex)
{
    if (firstIndex < 0 || mReorganizing)
        return;
    mReorganizing = true;
    mVisibleItemCount = 0;
    int y = 0;
    if (firstIndex >= 1)
    {
        const SmartComponent* previous = GetItem(firstIndex - 1);
        if (previous == nullptr)
        {
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ ", "ReorganizeToFit", " ] ",
                                              "SCList: ReorganizeToFit called with invalid index ", firstIndex,
                                              " (size = ", mItems.size(), ")");
            mReorganizing = false;
            return;
        }
        y = previous->getBottom();
    }
    const auto shown = [](const SCListItem& item) {
        return item.mComponent != nullptr && item.mVisible && item.mComponent->isVisible();
    };
    for (size_t i = static_cast<size_t>(firstIndex); i < mItems.size(); ++i)
    {
        SmartComponent* row = mItems[i].mComponent;
        if (!shown(mItems[i]))
            continue;
        if (row->getY() != y)
            row->setBounds(row->getX(), y, row->getWidth(), row->getHeight());
        y += row->getHeight();
    }
    // Counted over the whole list, not just from firstIndex, because the rows above count too.
    mVisibleItemCount = static_cast<uint64_t>(std::count_if(mItems.begin(), mItems.end(), shown));
    // Still under the flag: the new size can lead to LayoutChildren, which sets row bounds and
    // would otherwise come back here through onSmartComponentResized.
    setBounds(getX(), getY(), getWidth(), y);
    mReorganizing = false;
}

void SCList::LayoutChildren()
{
    if (!mFitOnChildResize)
    {
        SmartComponent::LayoutChildren();
        return;
    }
    // In this mode rows only follow the list's width; their position and height stay as
    // ReorganizeToFit or the row itself set them.
    for (const SCListItem& item : mItems)
        if (item.mComponent != nullptr)
            item.mComponent->setBounds(item.mComponent->getX(), item.mComponent->getY(), getWidth(),
                                       item.mComponent->getHeight());
    ResizeDrawables();
    // A slot on the first signal may delete the list, so the second is sent only if the list still
    // exists.
    juce::Component::SafePointer<juce::Component> self(this);
    if (EmitInt("HeightChanged", getHeight()) && self != nullptr)
        EmitInt("WidthChanged", getWidth());
}

void SCList::onSmartComponentResized(SmartComponent* row)
{
    if (row == nullptr || !mFitOnChildResize || mReorganizing)
        return;
    // Rows above the resized one cannot move, so stacking restarts at that row.
    const int index = IndexOf(row);
    if (index >= 0)
        ReorganizeToFit(index);
}

bool SCList::onSmartComponentVisibilityChanging(SmartComponent* row, bool newVisible)
{
    // Called before the change, so isVisible still gives the old state; a request that changes
    // nothing must not alter the count.
    if (row != nullptr && newVisible != row->isVisible() && IndexOf(row) >= 0)
    {
        if (newVisible)
            ++mVisibleItemCount;
        else if (mVisibleItemCount > 0)
            --mVisibleItemCount;
    }
    return true;
}

void SCList::onSmartComponentDeleted(SmartComponent* row)
{
    // Only the row that dies goes: the others stay owned and listened to, and the selection
    // keeps naming the same rows.
    const int index = IndexOf(row);
    if (index < 0)
        return;
    mItems.erase(mItems.begin() + index);
    std::vector<int> kept;
    // Rows after the deleted one move up by one: with 1, 3 and 4 selected, deleting row 3 leaves 1
    // and 3, the latter being the former row 4.
    for (int selected : mSelectedIndexes)
        if (selected != index)
            kept.push_back(selected > index ? selected - 1 : selected);
    mSelectedIndexes = std::move(kept);
    // Runs after the renumbering, so the last remaining selected index can be taken as it is. No
    // signal is sent.
    if (mLastActiveIndex == index)
        mLastActiveIndex = mSelectedIndexes.empty() ? -1 : mSelectedIndexes.back();
    else if (mLastActiveIndex > index)
        --mLastActiveIndex;
}

// ---- Selection ----

void SCList::PaintRow(int index, const juce::Colour& colour)
{
    SmartComponent* row = GetItem(index);
    // The selection may hold -1 or the row count, which name no row and are skipped here.
    if (row == nullptr)
        return;
    row->SetBgColour(colour);
    row->repaint();
}

void SCList::HighlightItem(int index)
{
    if (index < 0 || !mHasActiveColour || GetItem(index) == nullptr)
        return;
    // Must read the background before the active colour covers it. An inactive colour of zero
    // means unset, so the first row lit supplies the colour that deselected rows later return to.
    if (mInactiveColour.getARGB() == 0)
        mInactiveColour = GetItem(index)->GetBgColour();
    PaintRow(index, mActiveColour);
}

bool SCList::IsSelected(int index) const
{
    return std::find(mSelectedIndexes.begin(), mSelectedIndexes.end(), index) != mSelectedIndexes.end();
}

void SCList::EmitLastActive()
{
    const auto signal = mLastActiveSignal;
    (*signal)(getName().toStdString(), mLastActiveIndex);
}

// Does not look for duplicates, so callers clear the selection first or check IsSelected. With 5
// rows, index 9 lights nothing and is stored as 5.
void SCList::SelectIndex(int index, bool notify)
{
    HighlightItem(index);
    mLastActiveIndex = std::clamp(index, -1, static_cast<int>(mItems.size()));
    mSelectedIndexes.push_back(mLastActiveIndex);
    if (notify)
        EmitLastActive();
}

void SCList::ClearSelection()
{
    // Repaints while the indexes are still known. It sends no signal; callers that need one select
    // a row afterwards or emit it themselves.
    if (mHasActiveColour)
        for (int index : mSelectedIndexes)
            PaintRow(index, mInactiveColour);
    mSelectedIndexes.clear();
    mLastActiveIndex = -1;
}

void SCList::onSmartComponentClicked(SmartComponent* clicked, const juce::MouseEvent& event)
{
    if (mItems.empty() || clicked == nullptr)
        return;
    GuardGui(*this, "onSmartComponentClicked", [&] {
        for (size_t i = 0; i < mItems.size(); ++i)
        {
            // The button is tested before its row. A row without one yields null, which cannot
            // match because a null click was turned away above.
            if (clicked == CleanButtonOf(mItems[i]))
            {
                const auto signal = mCleanItemSignal;
                (*signal)(getName().toStdString(), static_cast<int>(i));
                // Leaves at once, as the slot may have removed the row or changed the list being
                // looped over.
                return;
            }
            if (clicked == mItems[i].mComponent)
            {
                Click(static_cast<int>(i), event.mods);
                return;
            }
        }
    });
}

// Command, which is Ctrl outside macOS, toggles one row and is tested before Shift, which selects
// a range. Without them, or when multiple selection is off, the click replaces the selection.
void SCList::Click(int index, const juce::ModifierKeys& modifiers)
{
    if (modifiers.isCommandDown() && mAllowMultipleSelection)
    {
        if (!IsSelected(index))
        {
            if (mMultiSelectMode == 1)
            {
                SelectIndex(index, true);
                return;
            }
            // Mode 0 only appends the index: the last active row stays the same, and the signal
            // carries it again.
            mSelectedIndexes.push_back(index);
            EmitLastActive();
            return;
        }
        // The only selected row stays selected when an empty selection is not allowed, and no
        // signal is sent.
        if (mSelectedIndexes.size() == 1 && !mAllowEmptySelection)
            return;
        if (mHasActiveColour)
            PaintRow(index, mInactiveColour);
        mSelectedIndexes.erase(std::remove(mSelectedIndexes.begin(), mSelectedIndexes.end(), index),
                               mSelectedIndexes.end());
        if (mSelectedIndexes.empty())
        {
            ClearSelection();
            return;
        }
        // The most recently added index that remains takes over: with 1, 4, 2 selected and 2
        // removed, it is 4. In mode 0 this happens only if the removed row was the last active
        // one.
        if (index == mLastActiveIndex || mMultiSelectMode == 1)
            mLastActiveIndex = mSelectedIndexes.back();
        EmitLastActive();
        return;
    }
    if (modifiers.isShiftDown() && mAllowMultipleSelection && mLastActiveIndex >= 0)
    {
        const int anchor = mLastActiveIndex;
        ClearSelection();
        // The anchor is left out here and selected last, so it stays last active and the next
        // Shift click extends from the same row. Anchor 2 and a click on 5 store 3, 4, 5, 2 with a
        // single signal.
        for (int j = std::min(anchor, index); j <= std::max(anchor, index); ++j)
            if (j != anchor)
                SelectIndex(j, false);
        SelectIndex(anchor, true);
        return;
    }
    ClearSelection();
    SelectIndex(index, true);
}

// ---- Keys ----

bool SCList::keyStateChanged(bool /*isKeyDown*/)
{
    // Stays false unless HandleKeys runs to its end.
    bool handled = false;
    GuardGui(*this, "keyStateChanged", [&] { handled = HandleKeys(); });
    return handled;
}

// Asks which keys are held rather than which one changed; if several are, the first in the order
// up, down, page up, page down wins. Modifiers are not considered, so a move replaces the whole
// selection.
bool SCList::HandleKeys()
{
    const IKeyStates& keys = mKeys != nullptr ? *mKeys : kToolkitKeys;
    const int n = static_cast<int>(std::min<uint64_t>(mItems.size(), mVisibleItemCount));
    const int a = mLastActiveIndex;
    // A page is a tenth of the rows, rounded up so that a short list still moves: 25 rows give 3,
    // 4 rows give 1.
    const int page = static_cast<int>(std::ceil(static_cast<float>(n) * 0.1f));
    int index = 0;
    const char* text = nullptr;
    if (keys.IsKeyDown(juce::KeyPress::upKey))
    {
        // With nothing selected a is -1, so both the up and the down key choose row 0 in a list
        // that has visible rows.
        index = std::max(a - 1, 0);
        text = "Upkey pressed on SCList ";
    }
    else if (keys.IsKeyDown(juce::KeyPress::downKey))
    {
        index = std::min(a + 1, n - 1);
        text = "Downkey pressed on SCList ";
    }
    else if (keys.IsKeyDown(juce::KeyPress::pageUpKey))
    {
        index = std::max(a - page, 0);
        text = "pageUpKey pressed on SCList ";
    }
    else if (keys.IsKeyDown(juce::KeyPress::pageDownKey))
    {
        index = std::min(a + page, n - 1);
        text = "pageDownKey pressed on SCList ";
    }
    else
    {
        return false;
    }
    CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, text, getName().toStdString(), ", current idx = ", index);
    ClearSelection();
    // Runs even when the index did not change, so a key held at either end sends the signal again.
    SelectIndex(index, true);
    return true;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSCList(const SWidgetArgs& args)
{
    // The shared state is dereferenced, so the arguments must carry it; the new list belongs to
    // the caller.
    return SCList::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI

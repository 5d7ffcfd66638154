#pragma once

// A vertical list whose rows are whole components: the rows the layout names "<list>_Item_<k>"
// or that code adds, stacked one under the other. It keeps a selection (single or multiple, Shift
// ranges, Ctrl toggling), lights selected rows with an active colour, moves the selection with
// the arrow and page keys and reports it through named signals. Rows may carry a clean button
// ("<row>_Clean") that asks the owner to remove or reset the row. The list does not scroll: it
// grows to its rows, and its owner puts it in a scrolling parent where it may not fit.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// Which keys are held now. The toolkit's own answer reads the X server's key table, which a
// virtual display does not keep; tests put their own in its place.
class IKeyStates
{
public:
    virtual ~IKeyStates() = default;
    virtual bool IsKeyDown(int keyCode) const = 0;
};

class SCList : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    struct SCListItem
    {
        bool mVisible = true;
        DeclarativeUI::SmartComponent* mComponent = nullptr;
        bool mOwned = false;
    };

    SCList(const std::string& name, bool wantsKeyboardFocus);
    ~SCList() override;

    static SCList* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // An owned row at the bottom.
    void AddItem(DeclarativeUI::SmartComponent* item, bool visible);
    // Detaches every row, deleting the owned ones; the selection goes too.
    void ClearItems();
    // Stacks the shown rows from firstIndex on and makes the list as tall as they are.
    void ReorganizeToFit(int firstIndex);

    DeclarativeUI::SmartComponent* GetItem(int index) const;
    size_t GetItemCount() const { return mItems.size(); }
    int GetLastActiveIndex() const { return mLastActiveIndex; }
    const std::vector<int>& GetSelectedIndexes() const { return mSelectedIndexes; }
    uint64_t GetVisibleItemCount() const { return mVisibleItemCount; }

    void SetFitOnChildResize(bool on) { mFitOnChildResize = on; }
    void SetAllowEmptySelection(bool on) { mAllowEmptySelection = on; }
    void SetAllowMultipleSelection(bool on) { mAllowMultipleSelection = on; }
    void SetMultiSelectMode(int mode) { mMultiSelectMode = mode; }
    void SetActiveColour(const juce::Colour& colour)
    {
        mActiveColour = colour;
        mHasActiveColour = colour.getARGB() != 0;
    }
    void SetInactiveColour(const juce::Colour& colour) { mInactiveColour = colour; }
    // Null: the toolkit's key states.
    void SetKeyStates(const IKeyStates* keys) { mKeys = keys; }

    // Extends the selection by the index (clamped to -1 .. row count), lighting its row.
    virtual void SelectIndex(int index, bool notify);
    virtual void ClearSelection();

    bool keyStateChanged(bool isKeyDown) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* clicked, const juce::MouseEvent& event) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* row) override;
    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent* row, bool newVisible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* row) override;

private:
    void HighlightItem(int index);
    void PaintRow(int index, const juce::Colour& colour);
    void EmitLastActive();
    DeclarativeUI::SmartComponent* CleanButtonOf(const SCListItem& item) const;
    int IndexOf(const DeclarativeUI::SmartComponent* row) const;
    bool IsSelected(int index) const;
    void Click(int index, const juce::ModifierKeys& modifiers);
    bool HandleKeys();

    int mLastActiveIndex = -1;
    std::vector<int> mSelectedIndexes;
    bool mFitOnChildResize = false;
    bool mReorganizing = false;
    juce::Colour mActiveColour{0u};
    juce::Colour mInactiveColour{0u};
    uint64_t mVisibleItemCount = 0;
    bool mHasActiveColour = false;
    bool mAllowEmptySelection = true;
    bool mAllowMultipleSelection = true;
    int32_t mMultiSelectMode = 1;
    std::vector<SCListItem> mItems;
    // Shared: an emission keeps its signal alive when a slot deletes the list.
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string_int>> mLastActiveSignal;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string_int>> mCleanItemSignal;
    const IKeyStates* mKeys = nullptr;
};
} // namespace JuceKelvoraLib

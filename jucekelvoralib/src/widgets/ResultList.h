#pragma once

// The library's generic list of text rows: a row model answers the count and the texts, the
// list paints one line per row in columns, keeps a selection and tells its listeners. It grows
// to its rows' height; a scrolling parent (a zoomable viewport) shows the part that fits.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// The row model of a ResultList.
class ISRows
{
public:
    virtual ~ISRows() = default;
    virtual size_t GetRowCount() const = 0;
    // Empty for a row or column the model does not have.
    virtual std::string GetRowText(size_t row, size_t column) const = 0;
    // Lays the list out and repaints it after the rows changed.
    virtual void RefreshRows() = 0;
};

// Rows kept in a vector; a row type answers GetText(column).
template <class T>
class SRows : public ISRows
{
public:
    size_t GetRowCount() const override { return mRows.size(); }
    std::string GetRowText(size_t row, size_t column) const override
    {
        return row < mRows.size() ? mRows[row].GetText(column) : std::string();
    }

    std::vector<T> mRows;
};

// One column: its width and left margin as fractions of the list's width.
struct SResultListColumn
{
    float mWidthFraction = 1.0f;
    float mMarginFraction = 0.0f;
    juce::Justification mJustification = juce::Justification::centredLeft;
};

// What a layout sets of a list.
struct SResultListInfos
{
    // In pixels at the design width; the list's own width scales it.
    float mRowHeight = 20.0f;
    float mDesignWidth = 0.0f;
    juce::Colour mRowColour{0xFF202020u};
    juce::Colour mSecondRowColour{0xFF262626u};
    juce::Colour mSelectedRowColour{0xFF4FC3F7u};
    juce::Colour mTextColour{0xFFE0E0E0u};
    juce::Colour mSelectedTextColour{0xFF000000u};
    juce::Colour mHoverRowColour{0xFF303030u};
    float mFontSize = 13.0f;

    // The element's "row-*" attributes over the defaults; CException at a bad one.
    static SResultListInfos Read(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
};

class ResultList : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnResultListRowClicked(ResultList* /*list*/, int /*row*/, bool /*doubleClick*/) {}
        virtual void OnResultListSelectionChanged(ResultList* /*list*/, const std::vector<int>& /*rows*/) {}
        // -1: no row.
        virtual void OnResultListRowHovered(ResultList* /*list*/, int /*row*/) {}
    };

    ResultList(const std::string& name, const SResultListInfos& infos, ISRows& rows);
    ~ResultList() override;

    // The row height at the list's width: the design height times width over the design width
    // (unscaled without a design width).
    float GetRowHeight() const;
    // -1 outside the rows.
    int GetRowAt(float y) const;
    void SetExtraRows(int count) { mExtraRows = count < 0 ? 0 : count; }
    int GetExtraRows() const { return mExtraRows; }
    void SetColumns(std::vector<SResultListColumn> columns) { mColumns = std::move(columns); }
    const std::vector<SResultListColumn>& GetColumns() const { return mColumns; }
    void SetDelayedClick(bool on) { mDelayedClick = on; }
    void SetHoverLongTexts(bool on) { mHoverLongTexts = on; }
    const SResultListInfos& GetInfos() const { return mInfos; }

    const std::vector<int>& GetSelectedRows() const { return mSelectedRows; }
    // With scrollIntoView, the containing viewport shows the first selected row.
    void SetSelectedRows(const std::vector<int>& rows, bool scrollIntoView);
    // Clears the hover row, lays out without scrolling to the selection, repaints and emits
    // "ResultListChanged".
    void Refresh();
    // The viewport of the zoomable component this list is shown in, or null.
    juce::Viewport* GetContainingViewport() const;

    void AddResultListListener(IListener* listener);
    void RemoveResultListListener(IListener* listener);

    // The row's colours as painted, after the hook and the list's own highlights.
    void GetRowColours(int row, juce::Colour& colour, juce::Colour& other);

    void PaintBackground(juce::Graphics& graphics) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    bool RegisterSignalImpl(const std::string& name) override;

protected:
    // The selection changed by a click; tells every listener. Derived lists act after it and
    // must not touch the list after an action that may free it.
    virtual void OnRowsSelected(const std::vector<int>& rows);
    // Called while each row is painted: both colours may be changed in place.
    virtual void AdjustRowColours(juce::Colour& /*colour*/, juce::Colour& /*other*/, int /*row*/) {}

    // Height of the rows and the extra rows; keeps the width.
    void LayoutRows();
    void NotifyRowClicked(int row, bool doubleClick);

    ISRows& mRowModel;
    SResultListInfos mInfos;

private:
    // A listener may leave, or free the list, while it is told: a copy, checked each time.
    template <class Tell>
    void TellListeners(Tell&& tell)
    {
        juce::Component::SafePointer<juce::Component> self(this);
        const std::vector<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
        {
            if (self == nullptr)
                return;
            if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
                tell(*listener);
        }
    }
    void timerCallback() override;
    void ClickRow(int row, bool doubleClick);
    void ScrollToRow(int row);

    std::vector<SResultListColumn> mColumns{SResultListColumn{}};
    std::vector<int> mSelectedRows;
    std::vector<IListener*> mListeners;
    int mExtraRows = 0;
    int mHoverRow = -1;
    int mPendingClickRow = -1;
    bool mDelayedClick = true;
    bool mHoverLongTexts = false;
    bool mScrollSuspended = false;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mChangedSignal;
};
} // namespace JuceKelvoraLib

#include "jucekelvoralib/src/widgets/ResultList.h"

#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucekelvoralib/src/KColour.h"
#include "jucekelvoralib/src/widgets/GuiBoundary.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr float kMaxRowHeight = 4096.0f;
constexpr float kMaxFontSize = 512.0f;
} // namespace

SResultListInfos SResultListInfos::Read(const XmlTools::Node* node, SShared& shared)
{
    namespace U = UIBuilderUtils;
    SResultListInfos infos;
    infos.mRowHeight = U::GetFloatAttribute("row-height", node, nullptr, infos.mRowHeight, shared.mConstants,
                                            kMaxRowHeight);
    infos.mDesignWidth = U::GetFloatAttribute("row-design-width", node, nullptr, infos.mDesignWidth,
                                              shared.mConstants, 65536.0f);
    infos.mFontSize =
        U::GetFloatAttribute("row-fontsize", node, nullptr, infos.mFontSize, shared.mConstants, kMaxFontSize);
    const KColour* colours = KColour::Instance();
    auto colour = [&](const char* name, juce::Colour& field) {
        field = colours->GetColourAttributeOr(name, node, nullptr, field, shared);
    };
    colour("row-color", infos.mRowColour);
    colour("row-color-2", infos.mSecondRowColour);
    colour("row-selected-color", infos.mSelectedRowColour);
    colour("row-text-color", infos.mTextColour);
    colour("row-selected-text-color", infos.mSelectedTextColour);
    colour("row-hover-color", infos.mHoverRowColour);
    return infos;
}

ResultList::ResultList(const std::string& name, const SResultListInfos& infos, ISRows& rows)
    : SmartComponent(name), mRowModel(rows), mInfos(infos)
{
}

ResultList::~ResultList()
{
    stopTimer();
}

float ResultList::GetRowHeight() const
{
    // A design width of 0 (not given) would divide by zero: the height is then unscaled.
    if (mInfos.mDesignWidth <= 0.0f)
        return mInfos.mRowHeight;
    return mInfos.mRowHeight * static_cast<float>(getWidth()) / mInfos.mDesignWidth;
}

int ResultList::GetRowAt(float y) const
{
    const float height = GetRowHeight();
    if (height <= 0.0f || y < 0.0f)
        return -1;
    const int row = static_cast<int>(y / height);
    return row < static_cast<int>(mRowModel.GetRowCount()) ? row : -1;
}

void ResultList::SetSelectedRows(const std::vector<int>& rows, bool scrollIntoView)
{
    mSelectedRows = rows;
    if (scrollIntoView && !mScrollSuspended && !rows.empty())
        ScrollToRow(rows.front());
    repaint();
}

void ResultList::Refresh()
{
    mHoverRow = -1;
    mScrollSuspended = true;
    LayoutRows();
    mScrollSuspended = false;
    repaint();
    if (mChangedSignal != nullptr)
    {
        const auto signal = mChangedSignal;
        (*signal)();
    }
}

void ResultList::LayoutRows()
{
    const float rows = static_cast<float>(mRowModel.GetRowCount() + static_cast<size_t>(mExtraRows));
    const int height = static_cast<int>(std::ceil(rows * GetRowHeight()));
    if (height != getHeight())
        setSize(getWidth(), height);
}

juce::Viewport* ResultList::GetContainingViewport() const
{
    return findParentComponentOfClass<juce::Viewport>();
}

void ResultList::ScrollToRow(int row)
{
    juce::Viewport* viewport = GetContainingViewport();
    if (viewport == nullptr || row < 0)
        return;
    const float height = GetRowHeight();
    const int top = static_cast<int>(static_cast<float>(row) * height);
    const int bottom = static_cast<int>(static_cast<float>(row + 1) * height);
    const juce::Rectangle<int> visible = viewport->getViewArea();
    if (top < visible.getY())
        viewport->setViewPosition(visible.getX(), top);
    else if (bottom > visible.getBottom())
        viewport->setViewPosition(visible.getX(), bottom - visible.getHeight());
}

void ResultList::AddResultListListener(IListener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void ResultList::RemoveResultListListener(IListener* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void ResultList::OnRowsSelected(const std::vector<int>& rows)
{
    TellListeners([&](IListener& listener) { listener.OnResultListSelectionChanged(this, rows); });
}

void ResultList::NotifyRowClicked(int row, bool doubleClick)
{
    TellListeners([&](IListener& listener) { listener.OnResultListRowClicked(this, row, doubleClick); });
}

void ResultList::GetRowColours(int row, juce::Colour& colour, juce::Colour& other)
{
    colour = row % 2 == 0 ? mInfos.mRowColour : mInfos.mSecondRowColour;
    other = mInfos.mTextColour;
    AdjustRowColours(colour, other, row);
    if (std::find(mSelectedRows.begin(), mSelectedRows.end(), row) != mSelectedRows.end())
    {
        colour = mInfos.mSelectedRowColour;
        other = mInfos.mSelectedTextColour;
    }
    else if (row == mHoverRow)
    {
        colour = mInfos.mHoverRowColour;
    }
}

void ResultList::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    const float height = GetRowHeight();
    if (height <= 0.0f)
        return;
    const float width = static_cast<float>(getWidth());
    const juce::Rectangle<int> clip = graphics.getClipBounds();
    const int count = static_cast<int>(mRowModel.GetRowCount());
    const int first = std::max(0, static_cast<int>(static_cast<float>(clip.getY()) / height));
    const int last = std::min(count - 1, static_cast<int>(static_cast<float>(clip.getBottom()) / height));
    graphics.setFont(juce::Font(mInfos.mFontSize));
    for (int row = first; row <= last; ++row)
    {
        juce::Colour colour;
        juce::Colour text;
        GetRowColours(row, colour, text);
        const juce::Rectangle<float> line(0.0f, static_cast<float>(row) * height, width, height);
        graphics.setColour(colour);
        graphics.fillRect(line);
        graphics.setColour(text);
        float x = 0.0f;
        for (size_t column = 0; column < mColumns.size(); ++column)
        {
            const SResultListColumn& info = mColumns[column];
            const float margin = info.mMarginFraction * width;
            const float columnWidth = info.mWidthFraction * width;
            const juce::Rectangle<float> area(x + margin, line.getY(), std::max(0.0f, columnWidth - 2.0f * margin),
                                              height);
            graphics.drawText(juce::String::fromUTF8(mRowModel.GetRowText(static_cast<size_t>(row), column).c_str()),
                              area, info.mJustification, true);
            x += columnWidth;
        }
    }
}

void ResultList::ClickRow(int row, bool doubleClick)
{
    SetSelectedRows({row}, false);
    juce::Component::SafePointer<juce::Component> self(this);
    OnRowsSelected(mSelectedRows);
    if (self != nullptr)
        NotifyRowClicked(row, doubleClick);
}

void ResultList::mouseDown(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(event);
    if (self == nullptr || !isEnabled())
        return;
    GuardGui(*this, "mouseDown", [&] {
        const int row = GetRowAt(event.position.y);
        if (row < 0)
            return;
        if (mDelayedClick)
        {
            // A second click within the double-click time arrives as one double click.
            mPendingClickRow = row;
            startTimer(juce::MouseEvent::getDoubleClickTimeout());
            return;
        }
        ClickRow(row, false);
    });
}

void ResultList::mouseDoubleClick(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDoubleClick(event);
    if (self == nullptr || !isEnabled() || !mDelayedClick)
        return;
    GuardGui(*this, "mouseDoubleClick", [&] {
        stopTimer();
        mPendingClickRow = -1;
        const int row = GetRowAt(event.position.y);
        if (row >= 0)
            ClickRow(row, true);
    });
}

void ResultList::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        stopTimer();
        const int row = mPendingClickRow;
        mPendingClickRow = -1;
        if (row >= 0 && row < static_cast<int>(mRowModel.GetRowCount()))
            ClickRow(row, false);
    });
}

void ResultList::mouseMove(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseMove(event);
    if (self == nullptr)
        return;
    const int row = GetRowAt(event.position.y);
    if (row == mHoverRow)
        return;
    mHoverRow = row;
    repaint();
    TellListeners([&](IListener& listener) { listener.OnResultListRowHovered(this, row); });
}

void ResultList::mouseExit(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseExit(event);
    if (self == nullptr || mHoverRow < 0)
        return;
    mHoverRow = -1;
    repaint();
}

bool ResultList::RegisterSignalImpl(const std::string& name)
{
    if (name == "ResultListChanged")
    {
        if (mChangedSignal == nullptr)
            mChangedSignal = std::make_shared<SignalOf<e_void_void>>();
        RegisterSignal(name, e_void_void, mChangedSignal.get());
        return true;
    }
    return SmartComponent::RegisterSignalImpl(name);
}
} // namespace JuceKelvoraLib

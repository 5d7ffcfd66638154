// The histogram's editing: bars under the mouse, the five tools, the write of one bar through
// the shift and the discrete mapping, and the hover text.

#include "jucekelvoralib/src/widgets/curves/Histogram.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// ToolStep switches on the plain number that SwitchTool stores, so these values must keep their
// numbers. A number outside the list edits nothing.
enum ETool
{
    kDraw = 0,
    kLine = 1,
    kErase = 2,
    kScale = 3,
    kByModifiers = 4
};

// A fixed tool ignores the keys. Under kByModifiers the order of the tests ranks them: ctrl or the
// right button wins over shift, and shift over alt. ToolStep asks at each step, so a key pressed
// during a drag changes the tool at once.
int EffectiveTool(int tool, const juce::ModifierKeys& keys)
{
    if (tool != kByModifiers)
        return tool;
    if (keys.isCtrlDown() || keys.isRightButtonDown())
        return kErase;
    if (keys.isShiftDown())
        return kLine;
    if (keys.isAltDown())
        return kScale;
    return kDraw;
}

std::string FixedText(float value)
{
    // The widest float needs 39 digits, a sign, a point and three decimals, 44 characters in all.
    // A failed conversion yields an empty text.
    char digits[64];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, static_cast<double>(value), std::chars_format::fixed, 3);
    return std::string(digits, written.ec == std::errc() ? written.ptr : digits);
}
} // namespace

int Histogram::BarUnder(float x) const
{
    if (!ValidSize())
        return -1;
    const int width = getWidth();
    // An x outside the widget is clamped to its edges, so a drag that leaves it still edits the
    // first or last bar. With 16 bars on 320 pixels, x = 45 gives 720 / 320 = 2; x = 320 would
    // give 16 and is brought back to 15.
    const int clamped = std::clamp(static_cast<int>(std::trunc(x)), 0, width);
    return std::min(mBarCount * clamped / width, mBarCount - 1);
}

float Histogram::ValueUnder(float y) const
{
    if (!ValidSize())
        return 0.0f;
    const auto height = static_cast<float>(getHeight());
    // Pixels grow downward and values upward: at a height of 200, y = 50 gives 150 / 200 = 0.75.
    return std::min((height - std::clamp(y, 0.0f, height)) / height, 1.0f);
}

int Histogram::BarX(int bar) const
{
    const float slot = static_cast<float>(getWidth()) / static_cast<float>(mBarCount);
    // Each bar starts one pixel inside its slot, and BarWidth takes two off, which leaves a gap on
    // both sides. With slots of 20 pixels bar 3 starts at 61 and is 18 wide.
    return static_cast<int>(std::lround(static_cast<float>(bar) * slot)) + 1;
}

int Histogram::BarWidth() const
{
    const float slot = static_cast<float>(getWidth()) / static_cast<float>(mBarCount);
    return static_cast<int>(slot - 2.0f);
}

void Histogram::mouseMove(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseMove", [&] { UpdateHoverText(event.position.x); });
}

void Histogram::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        // A widget without size has no bar under the mouse: nothing to edit.
        if (!ValidSize())
            return;
        mMouseDown = true;
        // The press stays the fixed end of the line and erase ranges until the release, while
        // mCurrentBar follows the pointer.
        mPressBar = BarUnder(event.position.x);
        mPressValue = ValueUnder(event.position.y);
        ToolStep(event);
    });
}

void Histogram::mouseDrag(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDrag", [&] {
        if (!ValidSize())
            return;
        // Set before ToolStep, because the scale tool tells a drag from the press by this flag.
        mDragged = true;
        if (mMouseDown)
            ToolStep(event);
    });
}

void Histogram::mouseUp(const juce::MouseEvent& /*event*/)
{
    mMouseDown = false;
    // Must be cleared before the next press, or the scale tool would not take a new copy of the
    // bars.
    mDragged = false;
    mPressBar = -1;
    mCurrentBar = -1;
}

void Histogram::mouseDoubleClick(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDoubleClick", [&] {
        const int bar = BarUnder(event.position.x);
        if (bar < 0)
            return;
        const uint32_t id = mIds[static_cast<size_t>(bar)];
        SetParamValueById(id, true, GetParamDefaultValue(id));
    });
}

void Histogram::ToolStep(const juce::MouseEvent& event)
{
    const int tool = EffectiveTool(mTool, event.mods);
    mCurrentBar = BarUnder(event.position.x);
    mCurrentValue = ValueUnder(event.position.y);
    UpdateHoverText(event.position.x);
    // l and u become the lower and upper bar of the range, and each value is swapped along with
    // its bar. A press on bar 5 at 0.2 dragged to bar 2 at 0.8 gives l = 2, vl = 0.8, u = 5, vu =
    // 0.2, so the line puts bar 3 at 0.8 - 0.6 / 3 = 0.6.
    int l = mPressBar;
    float vl = mPressValue;
    int u = mCurrentBar;
    float vu = mCurrentValue;
    if (l == u)
        vl = mCurrentValue;
    else if (l > u)
    {
        std::swap(l, u);
        std::swap(vl, vu);
    }
    switch (tool)
    {
    case kDraw:
        SetBar(mCurrentBar, mCurrentValue);
        break;
    case kLine:
        // A range of one bar is handled apart, since u - l would be a zero divisor.
        if (l == u)
            SetBar(l, vu);
        else
            for (int k = 0; k <= u - l; ++k)
                SetBar(l + k, vl + static_cast<float>(k) * (vu - vl) / static_cast<float>(u - l));
        break;
    case kErase:
        for (int k = l; k <= u; ++k)
            SetBar(k, mBaseValue);
        break;
    case kScale:
    {
        const float y = event.position.y;
        if (!mDragged)
        {
            // The press only records where scaling starts: the mouse height and a copy of the
            // bars.
            mLastY = y;
            if (mMouseDown)
                mScaleCopy = mBarValues;
            break;
        }
        // The move since the last step, as a share of the height and positive upward: 20 pixels up
        // out of 200 give 0.1, and a bar at 0.5 goes to 0.55.
        const float f = (mLastY - y) / static_cast<float>(getHeight());
        mLastY = y;
        for (size_t i = 0; i < mScaleCopy.size(); ++i)
            if (mScaleCopy[i] != mBaseValue)
            {
                // The copy itself is not limited, only the value written. Bars pushed past 1 thus
                // keep their proportions when the mouse comes back down.
                mScaleCopy[i] *= 1.0f + f;
                SetBar(static_cast<int>(i), std::clamp(mScaleCopy[i], 0.0f, 1.0f));
            }
        break;
    }
    default:
        break;
    }
    repaint();
}

void Histogram::SetBar(int bar, float value)
{
    // The tools rely on this test for locked bars and do not check the locks themselves.
    if (bar < 0 || bar >= mBarCount || mLocked[static_cast<size_t>(bar)])
        return;
    const uint32_t id = mIds[static_cast<size_t>(bar)];
    if (IsParamDiscrete(id))
    {
        // A single item is written as 0, because c - 1 divides below.
        const int c = std::max(1, GetParamNbItems(id));
        float written = 0.0f;
        if (c > 1)
        {
            // value = 1 would give index c, hence the clamp. The index is then turned by half the
            // item count: with 4 items, 0.6 gives g = 2, then (2 + 2) % 4 = 0, and 0 is written;
            // 0.1 gives g = 0, then 2, and 2 / 3 is written.
            const int g = std::clamp(static_cast<int>(std::trunc(static_cast<float>(c) * value)), 0, c - 1);
            // An odd count would give c / (c - 1) for its middle index.
            written = std::clamp(static_cast<float>(((g + c / 2) % c) + (c % 2)) / static_cast<float>(c - 1),
                                 0.0f, 1.0f);
        }
        SetParamValueById(id, true, written);
        return;
    }
    float written = value;
    if (mShift != 0.0f)
        written = std::fmod(mShift + value, 1.0f);
    // Unlike the discrete case, the write passes false and the bar's value is stored right here.
    SetParamValueById(id, false, written);
    // The shift is applied again to get the value shown. With a shift of 0.5, 0.75 is written as
    // 0.25 and shown as 0.75. A value of 1 is written as 0.5 and comes back as 0, where Wrapped
    // needs the bar's old value, still in place at that moment.
    mBarValues[static_cast<size_t>(bar)] =
        mShift != 0.0f ? Wrapped(std::fmod(mShift + written, 1.0f), bar) : written;
}

void Histogram::UpdateHoverText(float x)
{
    const int bar = BarUnder(x);
    if (bar < 0)
        return;
    const uint32_t id = mIds[static_cast<size_t>(bar)];
    std::string valueText = FixedText(mBarValues[static_cast<size_t>(bar)]);
    // A discrete parameter shows the name of its current item; an index outside the list leaves
    // the number.
    if (IsParamDiscrete(id))
    {
        IParameterController* controller = GetParamController(id);
        const std::vector<std::string> items = controller->GetItems();
        const int32_t index = controller->GetItemIndex();
        if (index >= 0 && static_cast<size_t>(index) < items.size())
            valueText = items[static_cast<size_t>(index)];
    }
    const std::string label = mTooltipLabel.empty() ? "Level" : mTooltipLabel;
    SetTooltipText("Harmonic " + std::to_string(bar + 1) + " " + label + ": " + valueText);
}
} // namespace JuceKelvoraLib

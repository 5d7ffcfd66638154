// What every item of a filter panel takes from the panel's layout besides its style: the
// drawables the element declared, moved onto one item's cell, and the icon's size, which
// follows the panel's scale.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Drawing/DrawableLine.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Keeps the drawable's pixels where the layout put them, now measured in the cell.
void RebaseOntoCell(KDrawable& drawable, int width, int height)
{
    const juce::Rectangle<int> bounds = drawable.GetBounds();
    const float corners = drawable.GetRoundedCornersSize();
    const float dash = drawable.GetBorderDashLength();
    drawable.SetParentBounds(width, height);
    drawable.SetRelBounds(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    drawable.SetRoundedCornersSize(corners);
    drawable.SetBorderDashLength(dash);
}

void RebaseOntoCell(DrawableLine& line, int width, int height)
{
    const auto truncated = [](float value) { return static_cast<int>(value); };
    const int x1 = truncated(line.GetX1());
    const int x2 = truncated(line.GetX2());
    const int y1 = truncated(line.GetY1());
    const int y2 = truncated(line.GetY2());
    const float arrowWidth = line.mArrowWidth * static_cast<float>(line.GetParentBounds().getWidth());
    const float arrowLength = line.mArrowLength * static_cast<float>(line.GetParentBounds().getHeight());
    line.SetParentBounds(width, height);
    line.SetRelPoints(x1, x2, y1, y2);
    line.mArrowWidth = arrowWidth / static_cast<float>(width);
    line.mArrowLength = arrowLength / static_cast<float>(height);
}
} // namespace

void SimpleFilledComponent::RebaseItemDrawables()
{
    if (mElemByRow < 1 || mItemDrawables.empty())
        return;
    const float gaps = static_cast<float>((mElemByRow - 1) * mPadding) * mScale;
    const int width = static_cast<int>((static_cast<float>(getWidth()) - gaps) / static_cast<float>(mElemByRow));
    const int height = mItemHeight;
    // A cell of no size has nothing to measure against: the drawables stay as they are.
    if (width <= 0 || height <= 0)
        return;
    for (const auto& drawable : mItemDrawables)
    {
        if (auto* look = dynamic_cast<KDrawable*>(drawable.get()))
            RebaseOntoCell(*look, width, height);
        else if (auto* line = dynamic_cast<DrawableLine*>(drawable.get()); line != nullptr && line->GetParentBounds().getWidth() > 0 &&
                                                                        line->GetParentBounds().getHeight() > 0)
            RebaseOntoCell(*line, width, height);
    }
}

void SimpleFilledComponent::ApplyIconSize(EditableButton& item)
{
    // The layout's size is the first item's, made at the layout's scale: from then on the
    // icon keeps that share of the item's side.
    if (!mIconShareOfSide && mIconAttributes.fontSize > 0 && item.getWidth() > 0)
        mIconShareOfSide = mIconAttributes.fontSize / static_cast<float>(item.getWidth());
    if (mIconShareOfSide)
        item.SetIconFontHeight(*mIconShareOfSide * static_cast<float>(ScaledItemHeight()));
}
} // namespace JuceKelvoraLib

/*
 * Places and paints a popup that points at a target rectangle. Placement picks a side of the
 * target and keeps it in mOnLeft, and painting reads that flag to put the arrow on the edge facing
 * the target, so the position has to be settled before the paint. Dismissing stops the timer and
 * hides the popup but leaves the chosen side as it was.
 */
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/JuceDisplayList.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

TooltipComponent::TooltipComponent(const std::string& name) : SmartComponent(name) {}

void TooltipComponent::Dismiss()
{
    stopTimer();
    setVisible(false);
    if (isOnDesktop())
        removeFromDesktop();
}

void TooltipComponent::PlaceNextToTarget()
{
    // An explicit offset is scaled, counted from the target's top left corner, and skips the
    // choice of side.
    if (HasOffset())
    {
        const float scale = GetScale();
        setTopLeftPosition(mTargetBounds.getX() + static_cast<int>(static_cast<float>(mOffset.x) * scale),
                           mTargetBounds.getY() + static_cast<int>(static_cast<float>(mOffset.y) * scale));
        return;
    }
    const juce::Point<int> anchor(mTargetBounds.getRight() + kTargetGap, mTargetBounds.getCentreY());
    const IDisplayList& list = mDisplays != nullptr ? *mDisplays : JuceDisplayList::Desktop();
    const std::vector<SDisplay> displays = list.GetDisplays();
    // If the user area ends at 1920, an anchor at 1850 with a width of 100 reaches 1950 and goes
    // left. With no display found the popup stays on the right.
    const SDisplay* display = FindDisplayForPoint(displays, anchor);
    // Once on the left for this hover, the popup stays there: it changes side at most once.
    if (!mOnLeft)
        mOnLeft = display != nullptr && anchor.x + getWidth() > display->mUserArea.getRight();
    const int x = mOnLeft ? mTargetBounds.getX() - getWidth() - kTargetGap : anchor.x;
    setTopLeftPosition(x, mTargetBounds.getCentreY() - getHeight() / 2);
}

void TooltipComponent::PaintBackground(juce::Graphics& graphics)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const juce::Rectangle<float> body =
        mOnLeft ? juce::Rectangle<float>(0, 0, w - mArrowLength, h) : juce::Rectangle<float>(mArrowLength, 0, w - mArrowLength, h);
    juce::Path path;
    const float baseX = mOnLeft ? w - mArrowLength : mArrowLength;
    // The tip touches the edge nearest the target.
    path.addTriangle(mOnLeft ? w : 0.0f, mBodyHeight / 2.0f, baseX, mArrowInset, baseX, mBodyHeight - mArrowInset);
    path.addRoundedRectangle(body, 0.15f * mBodyHeight * GetScale());
    graphics.setColour(mBgColour);
    graphics.fillPath(path);
    graphics.setColour(GetTextColour());
    graphics.setFont(GetFont());
    graphics.drawText(juce::String::fromUTF8(GetText().c_str()), body, juce::Justification::centred, true);
}
} // namespace JuceKelvoraLib

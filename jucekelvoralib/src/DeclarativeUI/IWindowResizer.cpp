/*
 * Turns on and off requests into size changes of the root view. Resize applies a request at once
 * when a root is found; otherwise it adds the sign to a net count, and the timer looks for the
 * root until it can apply that count in one go. Both paths end in Apply.
 */
#include "jucekelvoralib/src/DeclarativeUI/IWindowResizer.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>

namespace JuceKelvoraLib::DeclarativeUI
{
void IWindowResizer::ResizeIfOn()
{
    if (IsResizerOn())
        Resize(+1);
}

void IWindowResizer::Resize(int sign)
{
    if (ViewComp* root = FindRoot())
    {
        Apply(*root, sign);
        return;
    }
    mPendingNet += sign;
    mPending = true;
    startTimer(kRetryMs);
}

void IWindowResizer::timerCallback()
{
    if (!mPending)
    {
        stopTimer();
        return;
    }
    ViewComp* root = FindRoot();
    if (root == nullptr)
        return;
    // An on and an off that both waited cancel out: the editor never grew.
    const int net = mPendingNet;
    // Cleared before Apply runs, so the same sum cannot be applied by a second tick.
    mPendingNet = 0;
    mPending = false;
    stopTimer();
    if (net != 0)
        GuardGui(GetResizerComponent(), "windowResizerTimer", [&] { Apply(*root, net); });
}

ViewComp* IWindowResizer::FindRoot()
{
    return GetResizerComponent().findParentComponentOfClass<ViewComp>();
}

void IWindowResizer::Apply(ViewComp& root, int times)
{
    const float scale = root.GetScale();
    const auto side = [times, scale](int current, int step) {
        // A width of 800 with a step of 100 at scale 1.5 becomes 650 for one turn off.
        const float wanted = static_cast<float>(current) + static_cast<float>(step) * scale * static_cast<float>(times);
        return static_cast<int>(std::clamp(wanted, 1.0f, static_cast<float>(kMaxSide)));
    };
    root.SetSize(side(root.getWidth(), mWidthStep), side(root.GetRequestedHeight(), mHeightStep));
}
} // namespace JuceKelvoraLib::DeclarativeUI

#pragma once

// One child of the layout (the "attached" component) shown in a scrolling viewport, panned and
// zoomed with the mouse: a drag pans horizontally, Ctrl-drag zooms horizontally around the
// press, Ctrl-Shift-drag vertically, Ctrl-double-click resets; the children "h_zoom_in" and
// "h_zoom_out" zoom by 10 %. An edge auto-scroll serves drag and drop, slots scroll to the
// corners or a proportion, and "IsScrolling" tells whether the view moves.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/widgets/panels/KelvoraViewport.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class Button;

class ZoomableComponent : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public juce::MultiTimer,
                          public KelvoraViewport::IListener
{
public:
    static constexpr int kSettleTimer = 0;
    static constexpr int kAutoScrollTimer = 1;
    static constexpr int kSettleMs = 500;
    static constexpr int kAutoScrollDelayMs = 500;
    static constexpr int kAutoScrollStepMs = 20;
    static constexpr int kAutoScrollStep = 10;
    // A zoom never makes the attached component larger than this many views: a long drag with
    // the pointer unbounded would overflow its size and the images cached for it.
    static constexpr int kMaxZoom = 64;

    ZoomableComponent(const std::string& name, const std::string& attachedCompName,
                      const std::string& controllerCompName, bool zooming, bool stretchWidth, bool buttonCombos,
                      bool scrollXOnDrag, bool useKeyboard);
    ~ZoomableComponent() override;

    static ZoomableComponent* Create(const XmlTools::Node* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    // The viewport is no smart component: the base's OpenGL walks would never reach what it
    // shows. The pass draws the attached component where the scroll puts it, within what the
    // viewport shows of it; the switches reach it too.
    void RenderOpenGLChildren(juce::Point<int> origin) override;
    void SetOpenGLRendering() override;
    void ReleaseOpenGLResources() override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void NotifyShowingChanged(bool showing) override;
    void OnVisibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void timerCallback(int timerId) override;

    // Mode 1: y in this component's coordinates; entering an edge zone scrolls towards that
    // edge after a delay, moves within it keep scrolling, a move out of it stops. Mode 0:
    // scrolls the viewport towards y of the viewed component.
    void AutoScroll(int y);
    // The end of a drag (a drop, an exit): no edge scrolling until the next move into a zone.
    void StopAutoScroll();
    void SetAutoScrollMode(int mode) { mAutoScrollMode = mode; }
    void AutoScrollViewport(int x, int y, int borderThickness, int maximumSpeed);
    // Shows (x, y) of the viewed component at the view's origin, kept inside it.
    void SetViewPosition(int x, int y);
    // Brings an item of the viewed component (its bounds in that component) into sight,
    // centred when the content allows, never past either end; an item already wholly
    // visible leaves the content where it is. The lists of the playlists scroll this way.
    void ScrollItemIntoView(const juce::Rectangle<int>& item);
    juce::Rectangle<int> GetVisibleArea() const { return mViewport->getViewArea(); }
    juce::ScrollBar& GetVerticalScrollBar() const { return mViewport->getVerticalScrollBar(); }
    KelvoraViewport& GetViewport() const { return *mViewport; }
    const std::string& GetAttachedCompName() const { return mAttachedCompName; }
    DeclarativeUI::SmartComponent* GetAttachedComponent() const { return mAttached.get(); }
    bool IsScrolling() const { return mScrolling; }

private:
    // Runs the base's handler for this component's own events; false when it freed it.
    bool PassOwnEvent(const juce::MouseEvent& event, FunctionRef baseHandler);
    void ZoomHorizontally(float amount, int around);
    void MoveContent(int x, int y);
    float RenderScale() const;

    std::unique_ptr<KelvoraViewport> mViewport;
    std::string mAttachedCompName;
    std::string mControllerCompName;
    bool mZooming;
    bool mZoomDragging = false;
    bool mStretchWidth;
    juce::Point<float> mMouseDownScreenPosition;
    juce::Point<int> mLastMousePosition{-1, -1};
    int mAutoScrollStep = 0;
    int mAutoScrollMode = 1;
    Button* mZoomInButton = nullptr;
    Button* mZoomOutButton = nullptr;
    bool mButtonCombos;
    bool mScrollXOnDrag;
    bool mUseKeyboard;
    double mAspectRatio = -1;
    double mLastAspectRatio = -1;
    double mScrollBarWidth = 5;
    bool mScrolling = false;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mIsScrollingSignal;
    // Taken from this component's children into the viewport; goes after it.
    std::unique_ptr<DeclarativeUI::SmartComponent> mAttached;
    juce::Component::SafePointer<juce::Component> mController;
};
} // namespace JuceKelvoraLib

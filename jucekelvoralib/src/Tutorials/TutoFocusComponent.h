#pragma once

// The overlay a running tutorial lays over the editor: dark everywhere but the holes over
// what the step is about (its targets, its zones, the highlighted component and the tutorial
// panel), each hole but the panel's with a glow ring. Clicks in a hole or on the main
// viewport's vertical scroll bar reach the editor; the rest are swallowed. It follows the
// viewport's scrolling and the UI scale, and darkens the keyboard while it shows.
//
// Painted in software: the editor's OpenGL frame lies under the painted components, so a dark
// area drawn there would lie under the knobs it must darken. The geometry is the message
// thread's alone. The dark region and the rings are drawn into an image once per geometry
// and physical scale; a paint copies it.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoFocusGeometry.h"
#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class ZoomableComponent;

class TutoFocusComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    static constexpr juce::uint32 kOverlayColour = 0x7D000000;
    static constexpr juce::uint32 kDefaultFocusColour = 0xFFFFFF00;
    static constexpr juce::uint8 kGlowOuterAlpha = 0x19;
    static constexpr juce::uint32 kHighlightInner = 0xE6FFFFFF;
    static constexpr juce::uint32 kHighlightOuter = 0x00FFFFFF;
    // Each zone costs a clip against all others at every update: a file's step shows this many.
    static constexpr size_t kMaxZones = 256;

    TutoFocusComponent(const std::string& name, const DeclarativeUI::SShared& shared);
    ~TutoFocusComponent() override;

    static TutoFocusComponent* Create(const XmlTools::Node* node, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    void SetFocusedComponent(SmartComponent* component);
    void SetFocusedComponents(const std::vector<SmartComponent*>& components, bool splitZones, int extendTop,
                              int extendBottom, int extendLeft, int extendRight);
    void SetHighlightedComponent(SmartComponent* component);
    void SetZones(const std::vector<TutorialZone>& zones);
    void UpdateFocus();

    const TutoFocusGeometry::SGeometry& GetGeometry() const { return mGeometry; }
    const juce::RectangleList<int>& GetZones() const { return mZones; }
    juce::Colour GetFocusColour() const { return mFocusColour; }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void visibilityChanged() override;
    bool hitTest(int x, int y) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& graphics) override;

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMoved(SmartComponent* component) override;
    bool onSmartComponentVisibilityChanging(SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

private:
    bool IsFocused(const SmartComponent* component) const;
    void ClearFocusList();
    juce::Rectangle<int> AreaOf(const juce::Component& component) const;
    // The dark region and the glow rings.
    void DrawOverlay(juce::Graphics& graphics) const;

    juce::Colour mOverlayColour{kOverlayColour};
    juce::Colour mSavedKeyboardColour;
    juce::Component::SafePointer<SmartComponent> mSingleFocus;
    bool mSplitZones = false;
    bool mDirty = false;
    std::vector<SmartComponent*> mFocusList;
    juce::Component::SafePointer<SmartComponent> mHighlighted;
    TutoFocusGeometry::SGeometry mGeometry;
    juce::RectangleList<int> mZones;
    TutoFocusGeometry::SMargins mMargins;
    float mScale = 1.0f;
    juce::Colour mFocusColour{kDefaultFocusColour};
    juce::Component::SafePointer<SmartComponent> mKeyboard;
    juce::Component::SafePointer<SmartComponent> mMainComponent;
    juce::Component::SafePointer<ZoomableComponent> mZoomable;
    const DeclarativeUI::SShared* mShared;
    // What the geometry draws, at the physical scale of the last paint.
    juce::Image mOverlayImage;
    float mImageScale = 0.0f;
};
} // namespace JuceKelvoraLib

#pragma once

// The overlay on which a tutorial author marks a step's free zones: dark outside the zones,
// each zone outlined in red; a drag draws a zone, moves one or drags one of its edges, and a
// right click offers to delete it. Zones are kept in the coordinates of the main viewport's
// scrolled content, so they stay on the controls while the editor scrolls.
//
// Painted in software, as the focus overlay (the OpenGL frame lies under the components).

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/Tutorials/TutoZoneGeometry.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class ZoomableComponent;

class TutoZoneSelection : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    static constexpr juce::uint32 kDarkColour = 0x7D000000;
    static constexpr juce::uint32 kOutlineColour = 0xFFFF0000;
    static constexpr int kDeleteItem = 1;

    explicit TutoZoneSelection(const std::string& name);
    ~TutoZoneSelection() override;

    static TutoZoneSelection* Create(const XmlTools::Node* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    void SetZones(const juce::RectangleList<int>& zones);
    const juce::RectangleList<int>& GetZones() const { return mZones; }
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& graphics) override;

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}

private:
    int ScrollOffset() const;
    static juce::MouseCursor CursorFor(TutoZoneGeometry::EArea area);
    void ShowDeleteMenu(const juce::Rectangle<int>& zone);
    void FinishDrag(juce::Point<int> release);

    juce::Component::SafePointer<ZoomableComponent> mZoomable;
    std::shared_ptr<IMenuPresenter> mMenuPresenter;
    juce::Point<int> mDragStart;
    bool mHasDragStart = false;
    juce::Point<float> mDragOffset;
    juce::RectangleList<int> mZones;
    int mActiveZone = 0;
    bool mHasActiveZone = false;
    TutoZoneGeometry::EArea mDragMode = TutoZoneGeometry::kNoArea;
};
} // namespace JuceKelvoraLib

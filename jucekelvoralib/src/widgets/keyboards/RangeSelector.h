#pragma once

// A key zone over a keyboard child: bound to a start and a stop position (0..1 along the
// keyboard), it dims the keys outside the zone, marks both ends and lets the user drag either
// end along the keyboard; the ends never cross. Two optional split parameters are copied into
// the ends when they change.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class RangeSelector : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kDefaultTolerance = 10.0f;
    // A press lower than this below the top edge grabs no marker.
    static constexpr int kGrabHeight = 10;

    struct SIds
    {
        uint32_t mStart = 0;
        uint32_t mStop = 0;
        std::optional<uint32_t> mSplitStop;
        std::optional<uint32_t> mSplitStart;
    };

    RangeSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, const SIds& ids,
                  std::vector<juce::Image> markerImages, juce::Colour selectorColour);
    ~RangeSelector() override;

    static RangeSelector* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // ---- Smart component ----
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void PaintOverlay(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    // ---- Mouse, its own and the keyboard's ----
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void OnParamValueChanged(uint32_t paramId) override;

    // ---- State ----
    bool IsDragging() const { return mDragging; }
    uint32_t GetGrabbedParam() const { return mGrabbedParam; }
    float GetGrabTolerance() const { return mGrabTolerance; }
    // The x of a position along the keyboard, in selector coordinates.
    float XOf(float value) const;
    // Start and stop as shown: each in 0..1, the lower first.
    std::pair<float, float> ShownRange();

private:
    void Write(uint32_t paramId, float value);
    void SetKeyboardEditing(bool editing);
    void PaintMarker(juce::Graphics& graphics, int c) const;

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mKeyboard;
    bool mDragging = false;
    uint32_t mGrabbedParam = 0;
    SIds mIds;
    int mReferenceWidth = 0;
    float mGrabTolerance = kDefaultTolerance;
    std::vector<juce::Image> mMarkerImages;
    juce::Colour mSelectorColour;
};
} // namespace JuceKelvoraLib

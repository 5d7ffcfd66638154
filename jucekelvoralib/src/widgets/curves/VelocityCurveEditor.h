#pragma once

// The velocity response: the basic curve editor's points bound to (x, y) parameter pairs and
// a point count, with a fading bar at each recently played velocity.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/curves/BasicCurveEditor.h"

#include <cstdint>
#include <vector>

namespace JuceKelvoraLib
{
class VelocityCurveEditor : public BasicCurveEditor, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kMarkers = 128;
    static constexpr int kMarkerTicks = 20;
    static constexpr int kTickMs = 60;
    // The markers, the count and at least two pairs.
    static constexpr size_t kMinIds = kMarkers + 1 + 4;

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    // Throws CException for a list without the markers, the count and whole pairs.
    VelocityCurveEditor(const std::string& name, const SAttributes& attributes,
                        DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids);
    ~VelocityCurveEditor() override;

    void OnParamValueChanged(uint32_t paramId) override;
    void WritePointsToParameters();
    void timerCallback() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointDown(DraggablePoint* point, int index, juce::Point<int> position,
                     const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;

    int GetMarkerCounter(int marker) const { return mMarkerCounters[static_cast<size_t>(marker)]; }
    size_t GetNbPairs() const { return mPairIds.size() / 2; }

protected:
    void LoadPoints() override;

private:
    // A normalised value read for a pixel position: a non-finite one reads as 0.
    float ValueOf(uint32_t id);
    juce::Point<int> PixelOf(float x, float y) const;
    void PaintMarkers(juce::Graphics& graphics);

    uint32_t mCountId = 0xFFFFFFFFu;
    std::vector<uint32_t> mPairIds;
    std::vector<uint32_t> mVelocityIds;
    std::vector<int> mMarkerCounters;
    std::vector<float> mMarkerVelocities;
};
} // namespace JuceKelvoraLib

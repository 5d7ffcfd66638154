#pragma once

// The older velocity curve: the older curve editor's points bound to (x, y) parameter pairs
// and a point count, with a fading marker at each recently played velocity.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/klavrov1/DeprecatedBasicCurveEditor.h"

#include "basictools/XmlTools.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class DeprecatedVelocityCurveEditor : public DeprecatedBasicCurveEditor,
                                      public DeclarativeUI::IViewControlled,
                                      public juce::Timer
{
public:
    static constexpr int kMarkers = 128;
    static constexpr int kMarkerTicks = 20;
    static constexpr int kTickMs = 60;

    using Points = std::vector<std::pair<float, float>>;

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    // ids: the 128 markers, the count, then x and y of each point. Throws CException for fewer
    // than 129 ids or an odd number after them.
    DeprecatedVelocityCurveEditor(const std::string& name, bool firstXAxisFixed, bool lastXAxisFixed, int gapSize,
                                  DeclarativeUI::IParameterControllerGenerator* generator,
                                  const std::vector<uint32_t>& ids);
    ~DeprecatedVelocityCurveEditor() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OnPointMoved(int index, juce::Point<int> position) override;
    void OnPointClicked(int index, const juce::MouseEvent& event) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;

    // (x, y) from 0 to 1, y 0 at the bottom; empty while the editor has no room.
    Points GetNormalisedPoints() const;
    // Replaces the curve, or throws CException and leaves it.
    void LoadNormalisedPoints(const Points& points);
    void WritePointsToParameters();

    int GetCountdown(int marker) const { return mVelocityCountdowns[static_cast<size_t>(marker)]; }

protected:
    void CreateFirstPoints() override;

private:
    // A parameter's value as a fraction of the editor: 0 ... 1, 0 for a non-finite one.
    float FractionOf(uint32_t id);
    void PaintMarkers(juce::Graphics& graphics);

    uint32_t mPointCountParamId = 0xFFFFFFFFu;
    std::vector<uint32_t> mPointParamIds;
    std::vector<uint32_t> mVelocityParamIds;
    std::array<int, kMarkers> mVelocityCountdowns{};
    std::array<float, kMarkers> mVelocityValues{};
};
} // namespace JuceKelvoraLib

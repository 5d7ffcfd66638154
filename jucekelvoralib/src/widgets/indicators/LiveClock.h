#pragma once

// A dial whose hand shows one parameter as a phase (0 at twelve o'clock, growing clockwise,
// 1 a full turn), trailing fading wedges over its last positions. It has no timer: it draws
// what the parameter changes bring.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class LiveClock : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr size_t kMaxHistory = 16;

    // One wedge of the trail, oldest first.
    struct SWedge
    {
        float mFrom = 0.0f;
        float mTo = 0.0f;
        uint8_t mAlpha = 0;
    };

    LiveClock(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId);

    static LiveClock* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void OnParamValueChanged(uint32_t paramId) override;
    void PaintBackground(juce::Graphics& graphics) override;

    // The hand angles in radians, newest first.
    const std::deque<float>& GetHistory() const { return mHistory; }
    std::vector<SWedge> Wedges() const;
    // Puts the value's angle in front of the history; a value that is not finite is ignored.
    void AddValue(float value);

private:
    std::deque<float> mHistory;
    bool mToldNonFinite = false;
};
} // namespace JuceKelvoraLib

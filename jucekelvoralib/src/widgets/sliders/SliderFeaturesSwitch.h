#pragma once

// The feature mixin that hides an on/off switch behind one end of a slider's travel: dragging
// on past the end by more than a threshold engages a second parameter and shows the switch
// image instead of the slider; dragging back by as much releases it.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeature.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class AttributesMap;
namespace DeclarativeUI
{
struct SShared;
struct SParamInfo;
} // namespace DeclarativeUI

class WithSwitch : public SliderFeature
{
public:
    static constexpr const char* kImageRole = "switch-img";
    static constexpr float kDefaultSensitivity = 0.15f;

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const SParameterAttribute& parameters);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId);
    void OnParamValueChanged(uint32_t paramId);
    void GetTooltipLines(std::vector<DeclarativeUI::SParamInfo>& lines);
    void PaintFeature(juce::Graphics& graphics);

    bool IsSwitchOn() const { return mSwitchOn; }
    bool IsSwitchOnMin() const { return mSwitchOnMin; }
    float GetOnState() const { return mOnState; }
    float GetOffState() const { return mOffState; }
    // Through the attribute table the state is a flag: on 1 / off 0, or on 0 / off 1.
    void SetOnStateFlag(bool on);
    uint32_t SwitchParamId() const;

private:
    // Written as the slider writes a position, as one edit of its own outside a press.
    void SetSwitch(float position);
    void SetPosition(uint32_t paramId, float position);
    void Engage(bool on, float coordinate);
    // On when the switch parameter stands at the on state; the display follows. No write.
    void ReadSwitchState();

    bool mSwitchOn = false;
    bool mSwitchOnMin = true;
    float mOnState = 1.0f;
    float mOffState = 0.0f;
    std::string mTooltipOn;
    std::string mTooltipOff;
    float mSwitchSensitivity = 0.0f;
    int32_t mSwitchParamIdx = -1;
    float mSwitchDragRef = 0.0f;
    // True from the press to the release: the switch writes then join the press's edit.
    bool mPressed = false;
};
} // namespace JuceKelvoraLib

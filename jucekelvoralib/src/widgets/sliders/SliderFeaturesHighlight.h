#pragma once

// The feature mixin that shows and edits a highlighted region [start, end] of a slider's
// range. The region lives in an 8-byte data parameter (two floats, (-1, -1) for none), so it
// is saved with presets and takes part in undo; further parameters switch the display on,
// mark hovering and enable editing.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/widgets/sliders/Highlightable.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeature.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
class AttributesMap;
namespace DeclarativeUI
{
struct SShared;
}

class WithHighlightedRegion : public SliderFeature, public Highlightable
{
public:
    static constexpr uint32_t kDefaultColour = 0xFFFFFF00u;
    static constexpr float kMinWidth = 0.05f;
    static constexpr float kRegionSensitivity = 0.004f;
    static constexpr float kDoubleClickWidth = 0.25f;
    // The pair that stands for no region.
    static constexpr float kNone = -1.0f;

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const SParameterAttribute& parameters);
    void OnParamValueChanged(uint32_t paramId);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId);
    void PaintFeature(juce::Graphics& graphics);
    // Before the slider goes: its table must not keep the signal this feature owns.
    void DetachFromSlider();

    // ---- Highlightable ----
    uint32_t GetHighlightParamId() override;
    void InitHighlight() override;
    void RemoveHighlight() override;

    bool IsEditing();
    std::pair<float, float> GetRegion() const { return {mRegionMin, mRegionMax}; }
    juce::Colour GetHighlightColour() const { return mHighlightColor; }
    bool HasHighlight() const { return mHasHighlight; }

private:
    // Above 0.5, for a parameter of that index; false for none.
    bool Above(int32_t index, float threshold = 0.5f);
    bool Exists(int32_t index) const { return index >= 0; }
    // The parameter's region; (-1, -1) for a block that is not two floats.
    std::pair<float, float> ReadRegion();
    void WriteRegion(float start, float end);
    void WriteIfChanged(float start, float end);

    juce::Colour mHighlightColor{kDefaultColour};
    bool mEditRange = true;
    int32_t mRegionParamIdx = -1;
    int32_t mOnParamIdx = -1;
    int32_t mEditParamIdx = -1;
    int32_t mHoverParamIdx = -1;
    float mRegionMin = kNone;
    float mRegionMax = kNone;
    bool mDraggingMin = false;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mHasHighlightSignal;
    bool mHasHighlight = false;
};
} // namespace JuceKelvoraLib

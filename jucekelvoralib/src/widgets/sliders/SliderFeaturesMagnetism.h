#pragma once

// The feature mixin that puts magnets on a slider: the drag moves a point along a second axis
// and zones of that axis map it to values, either a stretch of values or one value held over
// the whole zone. A zone may carry its own tooltip with small expressions over the value.

#include "jucekelvoralib/src/widgets/sliders/SliderFeature.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
struct SParamInfo;
} // namespace DeclarativeUI

class WithMagnetism : public SliderFeature
{
public:
    struct SZone
    {
        float mFrom = 0.0f;
        float mTo = 0.0f;
        float mValFrom = 0.0f;
        float mValTo = 0.0f;
        bool mSkipAtDragStart = false;
        std::string mTooltip;
    };
    // A "val" of this stands for none.
    static constexpr float kNoVal = -100.0f;

    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId);
    std::pair<float, bool> ApplyDragDelta(uint32_t paramId, float value, float delta);
    void GetTooltipLines(std::vector<DeclarativeUI::SParamInfo>& lines);

    const std::vector<SZone>& GetZones() const { return mZones; }
    // The zone a value belongs to: the one containing it, else the nearest (the lower on a tie).
    static size_t FindZone(const std::vector<SZone>& zones, float value);
    // The zone's tooltip with each "{expression[:decimals]}" block replaced by its value;
    // false when an expression fails.
    static bool ExpandTooltip(const std::string& tooltip, float nval, float zval, float mval, std::string& text);

private:
    uint32_t PaintedParamId() const;
    // The value the axis point gives: the zone's value, or the point itself outside every zone.
    float ValueAtAxisPoint(float point) const;
    float DisplayedValue(uint32_t paramId, float position);

    std::vector<SZone> mZones;
    bool mAtDragStart = false;
    bool mLeftDragStart = false;
    float mDragStartValue = -1.0f;
};
} // namespace JuceKelvoraLib

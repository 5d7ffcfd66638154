#pragma once

// A composed slider: a view followed by the features of one kind. Each overridden operation
// calls the view, then the hooks of the features that define them, in list order. Only the
// composition units include the definitions (SliderComposerImpl.h) and instantiate them;
// every other file sees the extern declarations of SliderCompositions.h.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeature.h"

#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
template <class View, class Kind, class... Features>
class SliderComposer : public View, public Features...
{
public:
    SliderComposer(const std::string& name, const ISliderAttribute& attributes,
                   DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~SliderComposer() override;

    // The features' attributes, in list order.
    void SetFeaturesAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                               const SParameterAttribute& parameters);

    void PaintBackground(juce::Graphics& graphics) override;
    // The class's one table, built on the first request.
    const AttributesMap& GetAttributesMap() const override;
    // The view's entries under its element name, "type" (the kind's name), then the features'
    // entries in list order.
    static AttributesMap BuildAttributesMap();
    void OnParamValueChanged(uint32_t paramId) override;
    void SetGhostValue(float value) override;
    void GetParamInfos(std::vector<DeclarativeUI::SParamInfo>& infos) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId) override;
    float GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId) override;
    std::pair<float, bool> ApplyDragDelta(uint32_t paramId, float base, float delta) override;
    void OnGestureAbandoned() override;
    ISlider& GetSlider() override { return *this; }
    const ISlider& GetSlider() const override { return *this; }
};
} // namespace JuceKelvoraLib

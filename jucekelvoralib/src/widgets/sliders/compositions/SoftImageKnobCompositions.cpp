// Every kind on the soft image knob view.

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace JuceKelvoraLib
{
#define VEXO_INSTANTIATE(Kind, ...) template class SliderComposer<SoftImageKnob, Kind, __VA_ARGS__>;
VEXO_SLIDER_KINDS(VEXO_INSTANTIATE)
#undef VEXO_INSTANTIATE

const SSliderViewRow& SoftImageKnobViewRow()
{
    static const SSliderViewRow row = MakeSliderViewRow<SoftImageKnob>(static_cast<SliderKindList*>(nullptr));
    return row;
}
} // namespace JuceKelvoraLib

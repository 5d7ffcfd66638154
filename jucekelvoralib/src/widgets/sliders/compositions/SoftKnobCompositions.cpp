// Every kind on the soft knob view.

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace JuceKelvoraLib
{
#define VEXO_INSTANTIATE(Kind, ...) template class SliderComposer<SoftKnob, Kind, __VA_ARGS__>;
VEXO_SLIDER_KINDS(VEXO_INSTANTIATE)
#undef VEXO_INSTANTIATE

const SSliderViewRow& SoftKnobViewRow()
{
    static const SSliderViewRow row = MakeSliderViewRow<SoftKnob>(static_cast<SliderKindList*>(nullptr));
    return row;
}
} // namespace JuceKelvoraLib

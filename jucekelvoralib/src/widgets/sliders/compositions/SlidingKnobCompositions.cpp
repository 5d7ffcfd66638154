// Every kind on the sliding knob view.

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace JuceKelvoraLib
{
#define VEXO_INSTANTIATE(Kind, ...) template class SliderComposer<SlidingKnob, Kind, __VA_ARGS__>;
VEXO_SLIDER_KINDS(VEXO_INSTANTIATE)
#undef VEXO_INSTANTIATE

const SSliderViewRow& SlidingKnobViewRow()
{
    static const SSliderViewRow row = MakeSliderViewRow<SlidingKnob>(static_cast<SliderKindList*>(nullptr));
    return row;
}
} // namespace JuceKelvoraLib

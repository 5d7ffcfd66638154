// Every kind on the plain slider view, which draws nothing itself.

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace JuceKelvoraLib
{
#define VEXO_INSTANTIATE(Kind, ...) template class SliderComposer<ISlider, Kind, __VA_ARGS__>;
VEXO_SLIDER_KINDS(VEXO_INSTANTIATE)
#undef VEXO_INSTANTIATE

const SSliderViewRow& ISliderViewRow()
{
    static const SSliderViewRow row = MakeSliderViewRow<ISlider>(static_cast<SliderKindList*>(nullptr));
    return row;
}
} // namespace JuceKelvoraLib

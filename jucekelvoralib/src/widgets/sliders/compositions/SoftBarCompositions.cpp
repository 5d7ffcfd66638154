// Every kind on the soft bar view.

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace JuceKelvoraLib
{
#define VEXO_INSTANTIATE(Kind, ...) template class SliderComposer<SoftBar, Kind, __VA_ARGS__>;
VEXO_SLIDER_KINDS(VEXO_INSTANTIATE)
#undef VEXO_INSTANTIATE

const SSliderViewRow& SoftBarViewRow()
{
    static const SSliderViewRow row = MakeSliderViewRow<SoftBar>(static_cast<SliderKindList*>(nullptr));
    return row;
}
} // namespace JuceKelvoraLib

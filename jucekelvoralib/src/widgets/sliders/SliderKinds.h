#pragma once

// The one list of slider kinds: for each, in this order, its tag class, its "type" texts and
// its features in the order their hooks run. The factory's dispatch, the explicit
// instantiations of the composition units and their extern declarations are all made from
// it: a new kind adds its row here (and its tag below) and nowhere else.

#include "jucekelvoralib/src/widgets/sliders/SliderFeature.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesColour.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesFeedback.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesHighlight.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesMagnetism.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesModulation.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesSwitch.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesValue.h"

#include <string>
#include <tuple>
#include <vector>

namespace JuceKelvoraLib
{
// X(tag, features...) for each kind.
#define VEXO_SLIDER_KINDS(X)                                                                                      \
    X(NoFeature, WithNoFeature)                                                                                   \
    X(Fader, WithFader)                                                                                           \
    X(Double, WithSecondaryParam)                                                                                 \
    X(Modulation, WithModulationDisplay)                                                                          \
    X(Feedback, WithFeedback)                                                                                     \
    X(Ghost, WithGhost)                                                                                           \
    X(GhostFader, WithGhost, WithFader, WithDiscretization)                                                       \
    X(Magnetic, WithMagnetism)                                                                                    \
    X(DoubleMagnetic, WithSecondaryParam, WithMagnetism)                                                          \
    X(MagneticFader, WithMagnetism, WithFader)                                                                    \
    X(MagneticModulation, WithMagnetism, WithModulationDisplay)                                                   \
    X(HiddenAndVarying, WithHideOnDefaultValue, WithVaryingColor)                                                 \
    X(MappedSensitivity, WithMappedSensitivity)                                                                   \
    X(DoubleAndModulation, WithModulationDisplay, WithSecondaryParam)                                             \
    X(ModulationFader, WithModulationDisplay, WithFader)                                                          \
    X(DoubleModulationFader, WithModulationDisplay, WithFader, WithSecondaryParam)                                \
    X(Constrained, WithParamConstrainer)                                                                          \
    X(CustomReset, WithCustomResetValue)                                                                          \
    X(Switch, WithSwitch)                                                                                         \
    X(Discretized, WithDiscretization)                                                                            \
    X(Highlight, WithHighlightedRegion)                                                                           \
    X(ModulationHighlight, WithModulationDisplay, WithHighlightedRegion)                                          \
    X(MagneticModulationHighlight, WithMagnetism, WithModulationDisplay, WithHighlightedRegion)                   \
    X(MouseUpNotifier, WithNotifyOnMouseUp)                                                                       \
    X(MagneticSwitch, WithMagnetism, WithSwitch)                                                                  \
    X(MagneticFaderSwitch, WithMagnetism, WithFader, WithSwitch)                                                  \
    X(ModulationDiscretized, WithModulationDisplay, WithDiscretization)                                           \
    X(GhostModulation, WithModulationDisplay, WithGhost)

// The tags: the kind's XML name (the "type" entry of its table) and every "type" text that
// selects it.
struct NoFeature
{
    static const std::string& XmlName()
    {
        static const std::string name;
        return name;
    }
    static std::vector<std::string> TypeTexts() { return {"", "slider"}; }
};

// A kind selected by its XML name alone.
#define VEXO_NAMED_SLIDER_KIND(Tag, Name)                                                                        \
    struct Tag                                                                                                    \
    {                                                                                                             \
        static const std::string& XmlName()                                                                       \
        {                                                                                                         \
            static const std::string name = Name;                                                                 \
            return name;                                                                                          \
        }                                                                                                         \
        static std::vector<std::string> TypeTexts() { return {Name}; }                                            \
    };
VEXO_NAMED_SLIDER_KIND(Fader, "fader")
VEXO_NAMED_SLIDER_KIND(Double, "double")
VEXO_NAMED_SLIDER_KIND(Modulation, "modulation")
VEXO_NAMED_SLIDER_KIND(Feedback, "feedback")
VEXO_NAMED_SLIDER_KIND(Ghost, "ghost")
VEXO_NAMED_SLIDER_KIND(GhostFader, "ghostfader")
VEXO_NAMED_SLIDER_KIND(Magnetic, "magnetic")
VEXO_NAMED_SLIDER_KIND(DoubleMagnetic, "doublemagnetic")
VEXO_NAMED_SLIDER_KIND(MagneticFader, "magneticfader")
VEXO_NAMED_SLIDER_KIND(MagneticModulation, "magneticmodulation")
VEXO_NAMED_SLIDER_KIND(HiddenAndVarying, "hiddenandvarying")
VEXO_NAMED_SLIDER_KIND(MappedSensitivity, "mapped_sensitivity")
VEXO_NAMED_SLIDER_KIND(DoubleAndModulation, "doubleandmod")
VEXO_NAMED_SLIDER_KIND(ModulationFader, "modfader")
VEXO_NAMED_SLIDER_KIND(DoubleModulationFader, "doublemodfader")
VEXO_NAMED_SLIDER_KIND(Constrained, "constrained")
VEXO_NAMED_SLIDER_KIND(CustomReset, "customreset")
VEXO_NAMED_SLIDER_KIND(Switch, "switch")
VEXO_NAMED_SLIDER_KIND(Discretized, "discretized")
VEXO_NAMED_SLIDER_KIND(Highlight, "highlight")
VEXO_NAMED_SLIDER_KIND(ModulationHighlight, "modulationhighlight")
VEXO_NAMED_SLIDER_KIND(MagneticModulationHighlight, "magneticmodulationhighlight")
VEXO_NAMED_SLIDER_KIND(MouseUpNotifier, "mouseupnotifier")
VEXO_NAMED_SLIDER_KIND(MagneticSwitch, "magneticswitch")
VEXO_NAMED_SLIDER_KIND(MagneticFaderSwitch, "magneticfaderswitch")
VEXO_NAMED_SLIDER_KIND(ModulationDiscretized, "modulationdiscretized")
// A modulation display with a hardware knob's ghost drawn over it: a macro's target. A kind
// of this product's own, kept: the macro panel shows a macro's span from its base on each
// of its targets.
VEXO_NAMED_SLIDER_KIND(GhostModulation, "ghostmodulation")
#undef VEXO_NAMED_SLIDER_KIND

template <class Kind, class... Features>
struct SliderKind
{
    using Tag = Kind;
};

#define VEXO_SLIDER_KIND_ROW(Kind, ...) , SliderKind<Kind, __VA_ARGS__>
// std::tuple<void-free list>: the leading comma of the rows is eaten by a dummy first type.
namespace Detail
{
template <class First, class... Rows>
struct DropFirst
{
    using Type = std::tuple<Rows...>;
};
} // namespace Detail
using SliderKindList = typename Detail::DropFirst<void VEXO_SLIDER_KINDS(VEXO_SLIDER_KIND_ROW)>::Type;
#undef VEXO_SLIDER_KIND_ROW
} // namespace JuceKelvoraLib

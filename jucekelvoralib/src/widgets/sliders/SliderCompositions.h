#pragma once

// The composed sliders every file may name: the factory rows of the views and the extern
// declarations of their compositions over the kind list, instantiated in one unit per view
// (compositions/). A composition can be named and cast to here without being instantiated.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/ImageSlider.h"
#include "jucekelvoralib/src/widgets/sliders/ImageTextSlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderComposer.h"
#include "jucekelvoralib/src/widgets/sliders/SliderKinds.h"
#include "jucekelvoralib/src/widgets/sliders/SlidingKnob.h"
#include "jucekelvoralib/src/widgets/sliders/SoftBar.h"
#include "jucekelvoralib/src/widgets/sliders/SoftImageKnob.h"
#include "jucekelvoralib/src/widgets/sliders/SoftKnob.h"
#include "jucekelvoralib/src/widgets/sliders/TextSlider.h"

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// One kind on one view: the "type" texts that select it, its construction and the step that
// reads its features' attributes.
struct SSliderKindEntry
{
    using Create = std::unique_ptr<ISlider> (*)(const std::string& name, const ISliderAttribute& attributes,
                                                DeclarativeUI::IParameterControllerGenerator* generator,
                                                const std::vector<uint32_t>& ids);
    using SetFeaturesAttributes = void (*)(ISlider& slider, const XmlTools::Node* node, const std::string& name,
                                           DeclarativeUI::SShared& shared, const SParameterAttribute& parameters);
    std::vector<std::string> mTypeTexts;
    Create mCreate = nullptr;
    SetFeaturesAttributes mSetFeaturesAttributes = nullptr;
};

// Every kind on one view, in the kind list's order.
struct SSliderViewRow
{
    std::string mViewName;
    std::vector<SSliderKindEntry> mKinds;
};

// X(view class, its row's accessor) for each view that has its composition unit.
#define VEXO_SLIDER_VIEWS(X)                                                                                      \
    X(ISlider, ISliderViewRow)                                                                                    \
    X(SoftBar, SoftBarViewRow)                                                                                    \
    X(SoftKnob, SoftKnobViewRow) X(SoftImageKnob, SoftImageKnobViewRow) X(SlidingKnob, SlidingKnobViewRow)    \
    X(TextSlider, TextSliderViewRow)                                                                              \
    X(ImageSlider, ImageSliderViewRow)                                                                            \
    X(ImageTextSlider, ImageTextSliderViewRow)

#define VEXO_DECLARE_VIEW_ROW(View, Accessor) const SSliderViewRow& Accessor();
VEXO_SLIDER_VIEWS(VEXO_DECLARE_VIEW_ROW)
#undef VEXO_DECLARE_VIEW_ROW

#define VEXO_EXTERN_COMPOSITION(Kind, ...) extern template class SliderComposer<VEXO_VIEW, Kind, __VA_ARGS__>;
#define VEXO_VIEW ISlider
VEXO_SLIDER_KINDS(VEXO_EXTERN_COMPOSITION)
#undef VEXO_VIEW
#define VEXO_VIEW SoftBar
VEXO_SLIDER_KINDS(VEXO_EXTERN_COMPOSITION)
#undef VEXO_VIEW
#define VEXO_VIEW SoftKnob
VEXO_SLIDER_KINDS(VEXO_EXTERN_COMPOSITION)
#undef VEXO_VIEW
#define VEXO_VIEW SoftImageKnob
VEXO_SLIDER_KINDS(VEXO_EXTERN_COMPOSITION)
#undef VEXO_VIEW
#define VEXO_VIEW SlidingKnob
VEXO_SLIDER_KINDS(VEXO_EXTERN_COMPOSITION)
#undef VEXO_VIEW
#define VEXO_VIEW TextSlider
VEXO_SLIDER_KINDS(VEXO_EXTERN_COMPOSITION)
#undef VEXO_VIEW
#define VEXO_VIEW ImageSlider
VEXO_SLIDER_KINDS(VEXO_EXTERN_COMPOSITION)
#undef VEXO_VIEW
#define VEXO_VIEW ImageTextSlider
VEXO_SLIDER_KINDS(VEXO_EXTERN_COMPOSITION)
#undef VEXO_VIEW
#undef VEXO_EXTERN_COMPOSITION
} // namespace JuceKelvoraLib

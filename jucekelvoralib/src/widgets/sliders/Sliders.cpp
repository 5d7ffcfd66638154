/*
 * Builds a slider from a layout element by picking a view row and then a kind within it.
 * CreateSliderView is the builder's entry: it returns a placeholder for a pending view and
 * otherwise calls CreateSlider. That resolves the "type" and "view" texts, finds the matching
 * table entry and passes it to BuildComposition, which creates the slider and configures it in a
 * fixed order. A failed lookup throws CException, and the finished slider leaves as a raw pointer
 * that the caller owns.
 */
#include "jucekelvoralib/src/widgets/sliders/Sliders.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingWidget.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/sliders/SliderCompositions.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace JuceKelvoraLib
{
namespace
{
namespace Utils = DeclarativeUI::UIBuilderUtils;

// The source named by the exceptions thrown from CreateSlider.
const char* const kUnitPath = "jucekelvoralib/src/widgets/sliders/Sliders";

// CreateSlider looks for a row only when the view name is in this list, so a new view needs its
// name here as well as its row.
const char* const kSliderElementNames[] = {"slider",        "softbar",     "softknob",   "softimageknob",
                                           "slidingknob",   "imageslider", "textslider", "imagetextslider"};

// The views not built yet, by element name, with the class their placeholder names: a layout
// that uses one still opens, with an empty area there.
struct SPendingView
{
    // Matched against the resolved view name, not only the XML tag.
    const char* mElementName;
    const char* mClassName;
};
// Every view is built now; a new element name waits here for its view.
const std::vector<SPendingView> kPendingViews = {};

// Null means the view is not pending, which is the answer for every name while the list is empty.
const char* PendingViewClass(const std::string& view)
{
    for (const SPendingView& pending : kPendingViews)
        if (view == pending.mElementName)
            return pending.mClassName;
    return nullptr;
}

// The element's name, or for "slider" its "view" as "type" is read: the element's, else its
// predefined style's, constants resolved.
std::string ViewNameOf(const XmlTools::Node* node, const XmlTools::Node* style, const DeclarativeUI::SShared& shared)
{
    const std::string elementName = DeclarativeUI::LayoutXml::NameOf(node);
    if (elementName != "slider")
        return elementName;
    // The element name is the fallback, so a slider element without "view" asks for the view
    // "slider", and one with view="softknob" resolves as a softknob element does.
    return Utils::GetStringAttribute("view", node, style, shared.mStringConstants, elementName);
}

// The rows of the views whose compositions exist, by element name.
const SSliderViewRow* FindViewRow(const std::string& view)
{
// Expands to one comparison per listed view, the first match returning. The address of the
// accessor's result is kept by the caller, so the accessor must return a reference that outlives
// the call.
#define VEXO_VIEW_ROW(View, Accessor)                                                                            \
    if (view == View::kElementName)                                                                               \
        return &Accessor();
    VEXO_SLIDER_VIEWS(VEXO_VIEW_ROW)
#undef VEXO_VIEW_ROW
    return nullptr;
}

// One kind may answer to several texts: "" and "slider" both select NoFeature. The match is exact
// and case-sensitive, and the result points into the row.
const SSliderKindEntry* FindKind(const SSliderViewRow& row, const std::string& type)
{
    for (const SSliderKindEntry& entry : row.mKinds)
        if (std::find(entry.mTypeTexts.begin(), entry.mTypeTexts.end(), type) != entry.mTypeTexts.end())
            return &entry;
    return nullptr;
}

// The same steps for every view and kind.
std::unique_ptr<ISlider> BuildComposition(const SSliderKindEntry& kind, const XmlTools::Node* node,
                                          const std::string& name, IMidiAssignmentManager* listener,
                                          DeclarativeUI::SShared& shared)
{
    SParameterAttribute parameters = DeclarativeUI::ParametersAttributes::ReadMultiParam(node, name, shared);
    if (parameters.mParamIds.empty() || parameters.mParamIds.front() != parameters.mParamId)
    {
        // Puts the slider's main parameter first, with an empty name so that ids and names stay
        // paired by index. With main id 3, ids {7, 9} become {3, 7, 9}; a list already starting
        // with 3 is left alone.
        parameters.mParamIds.insert(parameters.mParamIds.begin(), parameters.mParamId);
        parameters.mParamNames.insert(parameters.mParamNames.begin(), std::string());
    }
    ISliderAttribute attributes;
    ISlider::SetAttributes(node, shared, attributes);
    // Held by unique_ptr from here on, so an exception in any later step deletes the
    // half-configured slider.
    std::unique_ptr<ISlider> slider = kind.mCreate(name, attributes, shared.mBuilder, parameters.mParamIds);
    DeclarativeUI::ParametersAttributes::InitViewControlled(node, name, shared, parameters, *slider, false);
    slider->InitMidiAssignables(listener, slider.get());
    slider->SetSpecificAttributes(node, shared);
    // The kind's own function passes the attributes to its features; it gets the parameters too,
    // since some features look up further parameters by title.
    kind.mSetFeaturesAttributes(*slider, node, name, shared, parameters);
    // Registered only now that nothing can throw: the manager never sees a slider that is
    // deleted again before the caller gets it.
    DeclarativeUI::ParametersAttributes::ApplyTooltipOptions(parameters, slider.get(), *slider, shared);
    // Brings the slider up to date with its main parameter once all attributes are set. The
    // insertion above guarantees that front() exists.
    slider->OnParamValueChanged(parameters.mParamIds.front());
    return slider;
}
} // namespace

bool IsSliderElementName(const std::string& name)
{
    return std::find(std::begin(kSliderElementNames), std::end(kSliderElementNames), name) !=
           std::end(kSliderElementNames);
}

// The caller takes ownership of the returned slider.
ISlider* CreateSlider(const XmlTools::Node* node, const std::string& componentName, IMidiAssignmentManager* listener,
                      DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    const std::string type = Utils::GetStringAttribute("type", node, style, shared.mStringConstants, "");
    const std::string view = ViewNameOf(node, style, shared);
    // A null row is not an error yet: the branches below report it with different texts.
    const SSliderViewRow* row = IsSliderElementName(view) ? FindViewRow(view) : nullptr;
    const SSliderKindEntry* kind = nullptr;
    // Both plain spellings report an unknown view alone; any other type reports view and type
    // together, whichever of the two failed.
    if (type.empty() || type == "slider")
    {
        if (row == nullptr)
            throw CException("ISlider: view unknown:'" + view + "'", kUnitPath, 290);
        kind = FindKind(*row, type);
    }
    else
    {
        kind = row != nullptr ? FindKind(*row, type) : nullptr;
        if (kind == nullptr)
            throw CException("ISlider: slider unknown. view:'" + view + "', type='" + type + "'", kUnitPath, 297);
    }
    std::unique_ptr<ISlider> slider = BuildComposition(*kind, node, componentName, listener, shared);
    if (shared.mRecordUsedComponents)
    {
        shared.mUsedComponents.insert("ISlider");
        // Recorded only after a successful build. Type "fader" on view "softknob" adds
        // "fader_softknob"; an empty type adds just "softknob".
        shared.mUsedComponents.insert(type.empty() ? view : type + "_" + view);
    }
    // Released last, so the slider is still owned if recording throws.
    return slider.release();
}

std::vector<std::string> SliderElementNamesWithoutView()
{
    // Empty as long as no view is pending.
    std::vector<std::string> names;
    for (const SPendingView& pending : kPendingViews)
        names.emplace_back(pending.mElementName);
    return names;
}

namespace DeclarativeUI
{
bool IsSliderElementName(const std::string& name)
{
    // The qualification matters: an unqualified call would find this function itself and recurse
    // without end.
    return JuceKelvoraLib::IsSliderElementName(name);
}

// The builder's entry for slider elements.
SmartComponent* CreateSliderView(const SWidgetArgs& args)
{
    // The view is resolved just as CreateSlider does it, so a pending view named through "view" or
    // a style also gets its placeholder.
    if (const char* placeholder = PendingViewClass(
            ViewNameOf(args.mElement, SliderViews::PredefinedStyleOf(args.mElement, *args.mShared), *args.mShared)))
        return new RecordingWidget(placeholder, args);
    return CreateSlider(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

// Reading a slider element's options into its attribute record, and the texts of its two
// enumerated options.

#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "jucekelvoralib/src/LookAndFeel/ClassicAtof.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/StringUtils.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

namespace JuceKelvoraLib
{
namespace
{
namespace Utils = DeclarativeUI::UIBuilderUtils;

// The location the slider's layout errors name.
const char* const kUnitPath = "jucekelvoralib/src/widgets/sliders/ISlider";

// The attribute's length is passed along with its pointer, so the copy does not rely on a
// terminating zero. The pointer is dereferenced untested: callers look the attribute up and check
// it first.
std::string ValueOf(const XmlTools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

// The flag as the element or its style gives it, else the prepared value.
void ReadBool(const char* name, const XmlTools::Node* node, const XmlTools::Node* style,
              DeclarativeUI::SShared& shared, bool& flag)
{
    // An option found in neither place leaves the flag as it came in, so the record's initial
    // values act as the defaults. With mFineTune at true, for example, leaving out "fine-tune"
    // keeps fine mode on.
    if (const XmlTools::Attribute* attribute = Utils::FindAttribute(name, node, style))
        flag = XmlTools::GetBoolAttributeWithConstants(attribute, name, shared.mConstants);
}
} // namespace

// Fills the record in place from the element and its predefined style. Most options keep the
// incoming value when absent, but the drag direction, the release position and the two precisions
// fall back to fixed values, whatever the caller had prepared. An unknown release position throws
// halfway through, with the earlier fields already overwritten.
void ISlider::SetAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared, ISliderAttribute& attributes)
{
    // The style is looked up on the element alone, hence the null style argument: there is no
    // style to search until this call has found it.
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(Utils::FindAttribute("predefined-style", node, nullptr),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    // Starts from false and not from the record, so an element without "horizontal" becomes
    // vertical even if the record said otherwise.
    bool horizontal = false;
    ReadBool("horizontal", node, style, shared, horizontal);
    attributes.mDragDirection = horizontal ? kHorizontal : kVertical;
    ReadBool("reverse", node, style, shared, attributes.mReverse);
    ReadBool("fine-tune", node, style, shared, attributes.mFineTune);
    ReadBool("follow-mouse", node, style, shared, attributes.mFollowMouse);
    ReadBool("value-wrap", node, style, shared, attributes.mValueWrap);
    ReadBool("use-wheel", node, style, shared, attributes.mUseWheel);
    ReadBool("discrete-wheel", node, style, shared, attributes.mDiscreteWheel);
    // The text already in the record is the fallback, so a tooltip line prepared by the caller
    // survives when the attribute is missing.
    attributes.mTooltipText =
        Utils::GetStringAttribute("show-standard-tooltip", node, style, shared.mStringConstants, attributes.mTooltipText);
    ReadBool("unbounded-drag", node, style, shared, attributes.mUnboundedDrag);
    attributes.mDragReleasePos = ParseDragReleasePos(
        Utils::GetStringAttribute("drag-release-pos", node, style, shared.mStringConstants, "click"),
        DeclarativeUI::LayoutXml::NameOf(node));
    ReadBool("move-in-parent", node, style, shared, attributes.mMoveInParent);

    const XmlTools::Attribute* mapping = Utils::FindAttribute("mapping", node, style);
    const XmlTools::Attribute* mappingMin = Utils::FindAttribute("mapping-min", node, style);
    const XmlTools::Attribute* mappingMax = Utils::FindAttribute("mapping-max", node, style);
    // One of the three attributes is enough to ask for an own mapping, and then both ends are
    // required. A "mapping" without a range is therefore an error and not a silent return to the
    // parameter's mapping.
    if (mapping != nullptr || mappingMin != nullptr || mappingMax != nullptr)
    {
        // Has to come before the calls to ValueOf below, which dereference both pointers.
        XmlTools::RequireAttribute(mappingMin, kUnitPath, __LINE__, "mapping-min", "");
        XmlTools::RequireAttribute(mappingMax, kUnitPath, __LINE__, "mapping-max", "");
        attributes.mOwnMapping = true;
        // The shape may be left out: "mapping-min" 0 and "mapping-max" 10 alone give a linear
        // mapping from 0 to 10.
        MappingTools::GetPotardMapping(attributes.mMapping, mapping != nullptr ? ValueOf(mapping) : "linear", -1,
                                       static_cast<float>(ClassicAtof(ValueOf(mappingMin))),
                                       static_cast<float>(ClassicAtof(ValueOf(mappingMax))));
    }
    // The decimals become a formatting precision: a count past any float's digits is refused.
    const bool precisionGiven = Utils::FindAttribute("mapping-precision", node, style) != nullptr;
    // Presence is recorded apart from the numbers, because the fallback of -1 would not tell a
    // missing attribute from a given one.
    const bool fineGiven = Utils::FindAttribute("mapping-precision-finetune", node, style) != nullptr;
    attributes.mMappingPrecision = Utils::CheckAttributeRange<int>("mapping-precision", node, style, -1,
                                                                   shared.mConstants, kMaxSliderPrecision);
    attributes.mFineTunePrecision = Utils::CheckAttributeRange<int>("mapping-precision-finetune", node, style, -1,
                                                                    shared.mConstants, kMaxSliderPrecision);
    // Either attribute switches to own precisions. If one is given, the other stays at -1 while
    // mOwnPrecision is still set, so code reading the pair has to expect -1 in one of them.
    if (precisionGiven || fineGiven)
        attributes.mOwnPrecision = true;
    // The limit is the largest 32-bit int, so the range check sets no tighter upper bound on the
    // duration here.
    attributes.mAutomaticResetMs = Utils::CheckAttributeRange<int>("automatic-reset-ms", node, style,
                                                                   attributes.mAutomaticResetMs, shared.mConstants,
                                                                   2147483647);
    // Read as a number and not through ReadBool: first tells whether a value was given, and a
    // value other than zero, 0.5 for instance, turns the animation on. Without one the record's
    // flag stands.
    const std::pair<bool, double> hover = Utils::EvaluateNumericAttribute("hover-animation", node, style, shared.mConstants);
    if (hover.first)
        attributes.mHoverAnimation = hover.second != 0.0;
    attributes.mDiscreteValueOffset = Utils::CheckAttributeRange<int>(
        "discrete-value-offset", node, style, attributes.mDiscreteValueOffset, shared.mConstants, 2147483647);
    ReadBool("slider-tooltip", node, style, shared, attributes.mSliderTooltip);
}

// Matches the exact, case-sensitive text. Anything else throws, an empty text included; the
// element name serves the error message alone, so that the layout's author can find the place.
int32_t ISlider::ParseDragReleasePos(const std::string& value, const std::string& elementName)
{
    if (value == "click")
        return kReleaseClick;
    if (value == "middle")
        return kReleaseMiddle;
    if (value == "value")
        return kReleaseValue;
    if (value == "clip-to-bounds")
        return kReleaseClipToBounds;
    throw CException(elementName + ": unknown drag-release-pos : '" + value + "'", kUnitPath, 950);
}

// Combines names joined by "+" into one set of JUCE modifier flags: "ctrl+left" gives ctrlModifier
// | leftButtonModifier. Names are case-sensitive and an unknown one throws.
int ISlider::ParseMouseModifier(const std::string& text)
{
    std::vector<std::string> tokens;
    StringUtils::Split(text, tokens, "+", false);
    int flags = 0;
    for (const std::string& token : tokens)
    {
        // "any" clears what was collected so far instead of adding a flag, so order matters:
        // "shift+any" yields 0, while "any+shift" yields the shift flag.
        if (token == "left")
            flags |= juce::ModifierKeys::leftButtonModifier;
        else if (token == "right")
            flags |= juce::ModifierKeys::rightButtonModifier;
        else if (token == "middle")
            flags |= juce::ModifierKeys::middleButtonModifier;
        else if (token == "ctrl")
            flags |= juce::ModifierKeys::ctrlModifier;
        // The platform's command key: Ctrl here.
        else if (token == "cmd")
            flags |= juce::ModifierKeys::commandModifier;
        else if (token == "shift")
            flags |= juce::ModifierKeys::shiftModifier;
        else if (token == "alt")
            flags |= juce::ModifierKeys::altModifier;
        else if (token == "any")
            flags = 0;
        else
            throw CException("unknown mouse modifier '" + token + "'", kUnitPath, 979);
    }
    // 0 stands for no particular modifier, which is what "any" alone produces; a caller has to
    // treat it as a case of its own and not as a mask to test against.
    return flags;
}
} // namespace JuceKelvoraLib

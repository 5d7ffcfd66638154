// Reading a classic slider's element: its attribute record, its images and the factory that
// binds, registers and sizes it. Numbers are read without the process locale: a host's
// decimal comma must not turn "0.5" into 0.

#include "jucekelvoralib/src/widgets/controls/Slider.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/controls/LeadingNumber.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// Builds a slider from a layout element in stages. The attributes, looked up with the element and
// its predefined style, are first gathered into a plain record without touching a component. The
// factory then constructs the slider from that record, adds focus colours and the typed-value
// flag, and passes it to a finishing step that loads images, sizes, binds parameters, registers
// MIDI learn and refreshes the view, in that order. An image or frame count that does not fit
// stops the build with an exception, while an unknown style is logged and replaced.
const char* const kSliderAttributesUnit = "jucekelvoralib/src/widgets/Slider";

// A value an int holds: truncated, clamped to the type, 0 for not a number.
int TruncatedInt(double value)
{
    // Infinity and not-a-number are handled first, because casting either to int is undefined.
    if (!std::isfinite(value))
        return std::isnan(value) ? 0 : (value > 0 ? INT_MAX : INT_MIN);
    // The clamp runs in double, which holds both int limits exactly, so the cast stays in range:
    // 3e9 gives INT_MAX and -2.7 gives -2.
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The whole text is an integer.
bool WholeInteger(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    // std::from_chars takes a '-' but no '+', so a plus sign is skipped by hand: "+12" reads as
    // 12.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(begin, end, value);
    // Parsing must end at the last character, so "64x" is refused although value already holds 64;
    // callers must not use value after false. An empty text or a number too large for int is
    // refused too.
    return result.ec == std::errc() && result.ptr == end && begin != end;
}

// The frame count an image's name carries after its last '_', as in "knob_64.png".
bool CountFromImageName(const std::string& path, int& count)
{
    std::string stem = path;
    const size_t dot = stem.rfind('.');
    const size_t slash = stem.rfind('/');
    // A dot counts as the extension only after the last slash: in "skins.v2/knob_64" it belongs to
    // the folder, and cutting there would lose the count.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        stem.erase(dot);
    // The underscore may sit in a folder name: "set_3/knob" yields "3/knob", which WholeInteger
    // then refuses.
    const size_t underscore = stem.rfind('_');
    return underscore != std::string::npos && WholeInteger(stem.substr(underscore + 1), count);
}

// The index is cast to SliderStyle, so the order must follow the enum's values: index 4 is
// kHorizontalFader. A style added to the enum needs its name at the same position.
constexpr std::array<const char*, 9> kStyleNames = {
    "kRotary",          "kVerticalFader", "kVerticalBar",           "kVerticalFaderAndBar", "kHorizontalFader",
    "kHorizontalBar",   "kHorizontalFaderAndBar", "kDraggableText", "kDraggableIcon"};
} // namespace

SliderStyle Slider::ParseStyle(const std::string& text)
{
    for (size_t k = 0; k < kStyleNames.size(); ++k)
        if (text == kStyleNames[k])
            return static_cast<SliderStyle>(k);
    CLog::Instance()->Log("description", CLog::kWarning, "unknown style :", text,
                          ", set it to default value kRotaryKnob");
    return kRotary;
}

Slider::SSliderAttribute Slider::LoadAttributes(const XmlTools::Node* node, SShared& shared)
{
    // The style's own name is looked up with a null style, since no style is known until this call
    // returns.
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(Utils::FindAttribute("predefined-style", node, nullptr),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    auto find = [&](const char* name) { return Utils::FindAttribute(name, node, style); };
    // An absent attribute leaves the flag untouched, so the record's default stands: "fine-tune"
    // stays true unless it is given.
    auto readBool = [&](const char* name, bool& flag) {
        if (const XmlTools::Attribute* attribute = find(name))
            flag = XmlTools::GetBoolAttribute(attribute, name);
    };
    auto readBoolWithConstants = [&](const char* name, bool& flag) {
        if (const XmlTools::Attribute* attribute = find(name))
            flag = XmlTools::GetBoolAttributeWithConstants(attribute, name, shared.mConstants);
    };
    // Takes expressions over the shared constants, unlike the integer helper below, which reads a
    // literal number.
    auto evaluated = [&](const char* name, double fallback) {
        const auto [found, value] = Utils::EvaluateNumericAttribute(name, node, style, shared.mConstants);
        return found ? value : fallback;
    };
    auto integer = [&](const char* name, int fallback) {
        const XmlTools::Attribute* attribute = find(name);
        return attribute != nullptr ? LeadingNumber<int>(LayoutXml::ValueOf(attribute)) : fallback;
    };

    SSliderAttribute a;
    if (const XmlTools::Attribute* attribute = find("style"))
        a.mStyle = ParseStyle(LayoutXml::ValueOf(attribute));
    if (const XmlTools::Attribute* attribute = find("inner-width"))
        a.mInnerWidth = LeadingNumber<float>(LayoutXml::ValueOf(attribute));
    // Read as a double and then truncated, so "3.7" shifts by 3 pixels.
    if (const XmlTools::Attribute* attribute = find("shift-px"))
        a.mShiftPx = TruncatedInt(LeadingNumber<double>(LayoutXml::ValueOf(attribute)));
    readBool("style-reverse", a.mStyleReverse);
    readBool("circular", a.mCircular);
    readBool("fine-tune", a.mFineTune);
    readBool("follow-mouse", a.mFollowMouse);
    readBoolWithConstants("unbounded-drag", a.mUnboundedDrag);

    a.mImagePath = Utils::GetStringAttribute("image", node, style, shared.mStringConstants, "");
    if (const XmlTools::Attribute* count = find("image-nb"))
    {
        const std::string text = LayoutXml::ValueOf(count);
        // A text that starts with a digit or sign is read as a number; another one, such as a
        // constant's name, is evaluated. The cast to unsigned char keeps isdigit defined for
        // negative char values.
        const bool literal = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) != 0 ||
                                               text[0] == '-' || text[0] == '+');
        a.mNbImages = literal ? LeadingNumber<int>(text) : TruncatedInt(evaluate(text, shared.mConstants));
        // Set even for a count of 0, so that FinishCreate can tell a stated 0 from no count at
        // all.
        a.mNbImagesGiven = true;
    }
    else if (CountFromImageName(a.mImagePath, a.mNbImages))
    {
        // The name is consulted only without "image-nb", so the attribute wins over "knob_64.png".
        a.mNbImagesGiven = true;
    }
    else
    {
        // A refused name such as "knob_64x.png" has already written 64 into the count, so it is
        // put back to 0.
        a.mNbImages = 0;
        // Only the rotary style insists on a count; the others may go on with 0 and use a single
        // image or colours.
        if (a.mStyle == kRotary)
            XmlTools::RequireAttribute(nullptr, kSliderAttributesUnit, __LINE__, "image-nb", "");
    }
    readBoolWithConstants("show-ghost", a.mShowGhost);

    const XmlTools::Attribute* curve = find("mapping");
    const XmlTools::Attribute* lower = find("mapping-min");
    const XmlTools::Attribute* upper = find("mapping-max");
    // One of the three attributes is enough to ask for a mapping. Both bounds are then required,
    // while the curve falls back to "linear".
    if (curve != nullptr || lower != nullptr || upper != nullptr)
    {
        XmlTools::RequireAttribute(lower, kSliderAttributesUnit, __LINE__, "mapping-min", "");
        XmlTools::RequireAttribute(upper, kSliderAttributesUnit, __LINE__, "mapping-max", "");
        MappingTools::GetPotardMapping(a.mMapping, curve != nullptr ? LayoutXml::ValueOf(curve) : "linear", -1,
                                       LeadingNumber<float>(LayoutXml::ValueOf(lower)),
                                       LeadingNumber<float>(LayoutXml::ValueOf(upper)));
        a.mMappingGiven = true;
    }
    a.mMappingPrecision = integer("mapping-precision", -1);
    a.mMappingFineTunePrecision = integer("mapping-precision-finetune", -1);
    a.mAutomaticResetMs = TruncatedInt(evaluated("automatic-reset-ms", -1));
    a.mFaderCursorSize = TruncatedInt(evaluated("fader-cursor-size", 0));
    a.mDiscreteValueOffset = TruncatedInt(evaluated("discrete-value-offset", 0));
    a.mOrigin = static_cast<float>(evaluated("origin", 0));
    a.mCroppingMin = integer("cropping-min", 0);
    a.mCroppingMax = integer("cropping-max", 0);
    return a;
}

Slider* Slider::Create(const XmlTools::Node* node, const std::string& name, IMidiAssignmentManager* midiListener,
                       SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(Utils::FindAttribute("predefined-style", node, nullptr),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const SSliderAttribute attributes = LoadAttributes(node, shared);
    // Held by a unique_ptr so that an exception from the steps below destroys the unfinished
    // slider; the caller owns the pointer released at the end.
    auto slider = std::make_unique<Slider>(name, attributes, shared.mBuilder, params.mParamId);
    const XmlTools::Attribute* focusedBg = Utils::FindAttribute("focused-bg-color", node, style);
    const XmlTools::Attribute* focusedBorder = Utils::FindAttribute("focused-border-color", node, style);
    // The focus colours are taken as a pair: with one alone, both stay unset.
    if (focusedBg != nullptr && focusedBorder != nullptr)
    {
        slider->mFocusedBgColour = KColour::Instance()->GetColourFromAttribute(focusedBg, shared);
        slider->mFocusedBorderColour = KColour::Instance()->GetColourFromAttribute(focusedBorder, shared);
    }
    // Decided by the attribute's presence, not its text. A text slider then opens its editor on a
    // double click even when its parameter could be reset.
    slider->mTypeValue = Utils::FindAttribute("type-value", node, style) != nullptr;
    FinishCreate(*slider, node, name, attributes, params, midiListener, shared, "slider", kSliderAttributesUnit,
                 __LINE__, __LINE__);
    return slider.release();
}

void Slider::FinishCreate(Slider& slider, const XmlTools::Node* node, const std::string& name,
                          const SSliderAttribute& attributes, const SParameterAttribute& params,
                          IMidiAssignmentManager* midiListener, SShared& shared, const std::string& kind,
                          const char* unit, int stripLine, int imageLine)
{
    const std::string& path = attributes.mImagePath;
    const int n = attributes.mNbImages;
    // The same refusal serves two checks: one on the count alone, before loading, and one that
    // needs the loaded strip.
    auto refuseCount = [&] {
        throw CException(kind + " " + name + ": image-nb " + std::to_string(n) + " does not fit the image strip " + path,
                         unit, stripLine);
    };
    if (!path.empty())
    {
        // The count sizes the frames: a negative one, or more frames than the strip has rows of
        // pixels, would index beyond the image; a name's count of 0 names no frame at all.
        if (n < 0 || (n == 0 && attributes.mNbImagesGiven && slider.mStyle == kRotary))
            refuseCount();
        // More than one frame loads the path as a strip; 0 or 1 loads it as a single image.
        if (n > 1)
        {
            if (!slider.SetImageStrip("image", path))
                throw CException("Can't find image strip " + path + " for " + kind + " " + name, unit, stripLine);
            // Frames are numbered from 1. An invalid first frame is refused with the same message
            // as a missing strip.
            const juce::Image first = slider.GetImageFromStrip("image", 1);
            if (!first.isValid())
                throw CException("Can't find image strip " + path + " for " + kind + " " + name, unit, stripLine);
            if (n > first.getHeight())
                refuseCount();
        }
        else if (!slider.SetImage("image", path, true))
        {
            throw CException("Can't find image " + path + " for " + kind + " " + name, unit, imageLine);
        }
    }
    // Comes after loading, because the size is taken from the image stored under this role.
    slider.SetSizeFromImage("image");
    ParametersAttributes::InitViewControlled(node, name, shared, params, slider, true);
    slider.InitMidiAssignables(midiListener, &slider);
    ParametersAttributes::ApplyTooltipOptions(params, &slider, slider, shared);
    // Asks about the current parameter, so it must follow the binding made by InitViewControlled;
    // it brings the view up to date before the slider is handed out.
    slider.OnParamValueChanged(kCurrentParamId);
}
} // namespace JuceKelvoraLib

// Reading a filter panel's attributes from its layout element, and the builder's factory.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"

#include <cstdlib>
#include <memory>

namespace JuceKelvoraLib
{
namespace Utils = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SShared;

namespace
{
// Every lookup hands the helpers both the element and its predefined style, so a caller names only
// the attribute and its fallback. The class keeps a pointer and a reference and owns neither, so a
// reader must not outlive the node or the shared data; GetFilledComponentData holds one as a
// local.
class Reader
{
public:
    // The style is resolved once, from the constructor's parameters and not from the members, so
    // the result does not depend on the order in which the members are declared.
    Reader(const XmlTools::Node* node, SShared& shared)
        : mNode(node), mShared(shared),
          mStyle(Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"), shared.mPredefinedStyles,
                                               shared.mStringConstants))
    {
    }

    // Null means the attribute was not found, which lets a caller tell an absent attribute from
    // one whose value equals the fallback.
    const XmlTools::Attribute* Find(const char* name) const { return Utils::FindAttribute(name, mNode, mStyle); }

    // An expression over the constants, truncated, within [minimum, maximum].
    int32_t Int(const char* name, int32_t fallback, int32_t minimum, int32_t maximum) const
    {
        // The helper is given the maximum only, so the minimum is checked on whatever it returns,
        // a returned fallback included.
        const int value = Utils::CheckAttributeRange<int>(name, mNode, mStyle, fallback, mShared.mConstants, maximum);
        return AtLeast(name, value, minimum);
    }

    bool Bool(const char* name, bool fallback) const
    {
        return Utils::GetBoolAttribute(name, mNode, mStyle, fallback, mShared.mConstants);
    }

    // Without a value the colour is the kUnsetColour marker, which the panel's IsUnset recognises
    // later.
    juce::Colour Colour(const char* name) const
    {
        return KColour::Instance()->GetColourAttributeOr(name, mNode, mStyle,
                                                         juce::Colour(DeclarativeUI::kUnsetColour), mShared);
    }

    std::string Text(const char* name, const std::string& fallback = {}) const
    {
        return Utils::GetStringAttribute(name, mNode, mStyle, mShared.mStringConstants, fallback);
    }

    // Constants substituted, then evaluated.
    double Evaluated(const char* name, double fallback) const
    {
        // Tested first, so an absent attribute yields the fallback and no empty text reaches
        // evaluate.
        if (Find(name) == nullptr)
            return fallback;
        // Text replaces the string constants before evaluate sees mConstants, so a string constant
        // may itself hold an expression.
        return evaluate(Text(name), mShared.mConstants);
    }

    // Throws instead of clamping and returns an accepted value unchanged; a value equal to the
    // minimum passes. It is static because it needs no element, and the ellipsize count, which
    // does not go through Int, uses it too.
    static int32_t AtLeast(const char* name, int value, int minimum)
    {
        if (value < minimum)
            THROW_EXCEPTION(std::string("attribute ") + name + " too small: " + std::to_string(value) + " (min " +
                            std::to_string(minimum) + ")");
        return value;
    }

    const XmlTools::Node* mNode;
    SShared& mShared;
    const XmlTools::Node* mStyle;
};

int32_t NotMatchingMode(const std::string& text)
{
    if (text == "hide")
        return SimpleFilledComponent::kHide;
    if (text == "show")
        return SimpleFilledComponent::kShow;
    // Any other text lands here, and the comparisons are case-sensitive: "Hide" gives kObscure,
    // not kHide.
    return SimpleFilledComponent::kObscure;
}
} // namespace

// Fills the record in one pass. An exception from any read abandons the whole record, so the
// caller gets a complete one or none; an elem-by-row of -1, for example, ends the read at its
// first attribute.
SimpleFilledComponent::SFilledComponentData SimpleFilledComponent::GetFilledComponentData(const XmlTools::Node* node,
                                                                                          SShared& shared)
{
    const Reader read(node, shared);
    SFilledComponentData data;
    data.mElemByRow = read.Int("elem-by-row", 0, 0, kMaxElemByRow);
    data.mOneRowOnly = read.Bool("one-row-only", false);
    data.mPadding = read.Int("padding", 0, 0, kMaxPadding);
    data.mBottomPadding = read.Bool("bottom-padding", false);
    data.mItemActiveColour = read.Colour("item-active-color");
    data.mTextColourActive = read.Colour("text-color-active");
    data.mBorderColourActive = read.Colour("border-color-active");
    data.mTextColourHover = read.Colour("text-color-hover");
    data.mItemHoverColour = read.Colour("item-hover-color");
    data.mItemDisableColour = read.Colour("item-disable-color");
    data.mDefaultSelected = read.Text("default-selected");
    // Must come before the read below: that read's fallback of 0 is under its minimum of 1, so a
    // missing height would otherwise be reported as too small instead of as missing.
    XmlTools::RequireAttribute(read.Find("item-h"), __FILE__, __LINE__, "item-h", "");
    data.mItemHeight = read.Int("item-h", 0, 1, kMaxItemHeight);
    data.mItemBgColour = read.Colour("item-bg-color");
    data.mTitleTextColour = read.Colour("title-text-color");
    data.mTitleTextSelectedColour = read.Colour("title-text-selected-color");
    data.mNotMatching = NotMatchingMode(read.Text("not-matching", "obscure"));
    data.mMultipleSelection = read.Bool("multiple-selection", true);
    data.mMultipleSelectionUsingCommand = read.Bool("multiple-selection-using-command", true);
    data.mEnableIcon = read.Bool("enable-icon", false);
    if (read.Find("nb-char-before-ellipsize") != nullptr)
    {
        // Read as a plain integer with string constants replaced but no expression evaluated, so
        // both limits are checked by hand: 1024 passes, 1025 and -1 throw. Without the attribute
        // the record keeps its 0.
        const int count = std::atoi(read.Text("nb-char-before-ellipsize").c_str());
        if (count > kMaxEllipsize)
            THROW_EXCEPTION("attribute nb-char-before-ellipsize too big: " + std::to_string(count) + " (max " +
                            std::to_string(kMaxEllipsize) + ")");
        data.mNbCharBeforeEllipsize = Reader::AtLeast("nb-char-before-ellipsize", count, 0);
    }
    data.mItemBgImgOn = read.Text("item-bg-img-on");
    data.mItemBgImgOff = read.Text("item-bg-img-off");
    data.mItemBgImgOnHover = read.Text("item-bg-img-on-hover");
    data.mItemBgImgOffHover = read.Text("item-bg-img-off-hover");
    data.mItemBgImgDisable = read.Text("item-bg-img-disable");
    // A number used as a switch: any result above 0 turns it on, 0.5 included, while 0 or a
    // negative one leaves it off. "separator" and "cross" follow the same rule.
    data.mLastElement = read.Evaluated("last-element", 0) > 0;
    data.mLastElementName = read.Text("last-element-name");
    data.mDynamicWidth = read.Bool("dynamic-width", false);
    data.mDisplayTitleOutOfElement = read.Bool("display-title-out-of-element", false);
    // Kept as text, like "element-bounds" further down; no number in it is checked here.
    data.mTitleBounds = read.Text("title-bounds");
    data.mTitleFontsizeRatio = static_cast<float>(read.Evaluated("title-fontsize-ratio", 1.0));
    if (read.Find("title-justification") != nullptr)
        data.mTitleJustification =
            KDrawable::GetJustificationFromAttribute(read.Text("title-justification"), "title-justification");
    data.mElementResize = read.Bool("element-resize", false);
    data.mElementBounds = read.Text("element-bounds");
    data.mImagePath = read.Text("image-path");
    data.mImageType = read.Text("image-type", "png");
    data.mSeparator = read.Evaluated("separator", 0) > 0;
    data.mSeparatorColour = read.Colour("separator-color");
    data.mCross = read.Evaluated("cross", 0) > 0;
    // Takes the element and the shared data directly; the style resolved by the reader is not
    // passed along.
    data.mIconAttributes = Button::GetIconAttribute(node, shared);
    return data;
}

SimpleFilledComponent* SimpleFilledComponent::Create(const XmlTools::Node* node, const std::string& name,
                                                     SShared& shared)
{
    // The record is read before the constructor runs, so a layout error leaves no half-built
    // panel. The caller receives a raw pointer and with it the ownership.
    return new SimpleFilledComponent(name, GetFilledComponentData(node, shared));
}

namespace DeclarativeUI
{
// Adapts the builder's argument bundle to Create; mShared is dereferenced unchecked, so it must be
// set.
SmartComponent* CreateSimpleFilledComponent(const SWidgetArgs& args)
{
    return SimpleFilledComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

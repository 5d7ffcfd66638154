// Building a button from its layout element: the toggle and icon records, applying them, and
// the button's attribute table.

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/SetColourAttribute.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <cfloat>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;
using LayoutXml::NameOf;
using LayoutXml::ValueOf;

namespace
{
// Looks up the style node that the element's predefined-style attribute refers to. The readers
// below pass it to FindAttribute next to the element, so an attribute can come from either one.
// The node is dereferenced at once and must not be null.
const XmlTools::Node* StyleOf(const XmlTools::Node* node, SShared& shared)
{
    return Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"), shared.mPredefinedStyles,
                                         shared.mStringConstants);
}

// An icon font is one file name of the fonts folder: a name that would leave it is a font
// that does not exist there. A missing font is logged and the button keeps the default font.
juce::Font IconFontNamed(const std::string& name)
{
    // The name test throws inside the try on purpose: a refused name and a font that GetFont
    // rejects end in the same handler, with one log entry and one fallback. Only CException is
    // handled here; an exception of another type goes on to the caller.
    try
    {
        // These are plain substring tests, so a name such as "a..b.ttf" is refused too, although
        // it holds no path separator.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name.find("..") != std::string::npos)
            throw CException("Font " + name + " not existing on folder fonts/", "LoadFont", __LINE__);
        return KFont::Instance()->GetFont(name);
    }
    catch (const CException& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "ButtonAttributes.cpp:", __LINE__, " [ SetAppearance ] ",
                              error.what());
        // A default font is a usable value, so callers can set its height and lay out the icon
        // without checking whether the lookup worked.
        return juce::Font();
    }
}

// Numeric icon attributes are expressions over the layout's constants, not bare numbers. The
// result is a double, which the callers narrow to float when they fill the record.
double Evaluated(const XmlTools::Attribute* attribute, SShared& shared)
{
    return evaluate(ValueOf(attribute), shared.mConstants);
}
} // namespace

// The element name is tested first and settles the matter: an element with the icon name gets the
// icon look even if it carries is-icon="false". For other names a missing is-icon means no icon,
// and a present one may use the layout's constants.
bool Button::WantsIcon(const XmlTools::Node* node, const std::string& iconElementName, SShared& shared)
{
    if (NameOf(node) == iconElementName)
        return true;
    const XmlTools::Attribute* isIcon = Utils::FindAttribute("is-icon", node, StyleOf(node, shared));
    return isIcon != nullptr && XmlTools::GetBoolAttributeWithConstants(isIcon, NameOf(node), shared.mConstants);
}

// Builds the button in a fixed order: the toggle record comes first because the constructor needs
// isToggle, then the toggle attributes are applied, then the icon look if the element wants it.
// The caller owns the returned button.
Button* Button::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const ButtonAttributes record = GetToggleAttribute(node, shared);
    // Reading the icon record and applying either record can throw, on conflicting attributes or a
    // missing image for example. Until release() the unique_ptr owns the button, so a throw
    // destroys it instead of leaking it.
    auto button = std::make_unique<Button>(name, record.isToggle);
    SetToggleAttributes(*button, record);
    if (WantsIcon(node, "icon-button", shared))
        SetAppearance(*button, GetIconAttribute(node, shared));
    return button.release();
}

// Fills a record without touching a button. An absent attribute leaves the record's default, so an
// unset colour stays kUnsetColour. The order of the reads matters where a later attribute refines
// an earlier one, as with the images and the mouse-down trigger. Throws when both click filters
// are on.
ButtonAttributes Button::GetToggleAttribute(const XmlTools::Node* node, SShared& shared)
{
    const std::string element = NameOf(node);
    const XmlTools::Node* style = StyleOf(node, shared);
    auto find = [&](const char* name) { return Utils::FindAttribute(name, node, style); };
    auto text = [&](const XmlTools::Attribute* attribute) {
        return ResolveConstant(ValueOf(attribute), shared.mStringConstants);
    };
    // The lambdas hold references to the locals above, so they are valid only during this call.
    // The element name goes along to the boolean parser with each attribute.
    auto boolean = [&](const XmlTools::Attribute* attribute) { return XmlTools::GetBoolAttribute(attribute, element); };

    ButtonAttributes record;
    if (const XmlTools::Attribute* path = find("img-path"))
    {
        // One prefix yields four names: "play" gives playOn.png, playOff.png, playHoverOn.png and
        // playHoverOff.png. With no-hover-img true the infix is empty, so both hover names equal
        // the plain ones. The disabled image is not derived from the prefix and needs img-disable.
        const std::string prefix = text(path);
        const XmlTools::Attribute* noHover = find("no-hover-img");
        const std::string hover = noHover != nullptr && boolean(noHover) ? "" : "Hover";
        record.imageOn = prefix + "On.png";
        record.imageOff = prefix + "Off.png";
        record.imageHoverOn = prefix + hover + "On.png";
        record.imageHoverOff = prefix + hover + "Off.png";
    }
    // From general to specific: img-on replaces the plain and the hover image of the on state, and
    // img-hover-on, read further down, then replaces the hover one alone. With img-on="a.png" and
    // img-hover-on="b.png" the result is a.png and b.png; read the other way round, b.png would be
    // lost.
    if (const XmlTools::Attribute* on = find("img-on"))
        record.imageOn = record.imageHoverOn = text(on);
    if (const XmlTools::Attribute* off = find("img-off"))
        record.imageOff = record.imageHoverOff = text(off);
    if (const XmlTools::Attribute* disable = find("img-disable"))
        record.imageDisable = text(disable);
    if (const XmlTools::Attribute* hoverOff = find("img-hover-off"))
        record.imageHoverOff = text(hoverOff);
    if (const XmlTools::Attribute* hoverOn = find("img-hover-on"))
        record.imageHoverOn = text(hoverOn);
    if (const XmlTools::Attribute* monostable = find("monostable"))
    {
        // The attribute is the opposite of the field: monostable="true" gives isToggle false. A
        // monostable button is on while pressed, so it also acts on mouse down by default. An
        // explicit istrigonmousedown, read later, overrides that default.
        record.isToggle = !XmlTools::ParseBool(text(monostable), element, "monostable");
        if (!record.isToggle)
            record.triggerOnMouseDown = true;
    }
    if (const XmlTools::Attribute* right = find("right-click-only"))
        record.rightClickOnly = boolean(right);
    // Read after right-click-only so that the conflict test sees both values. The test looks at
    // the values and not at the presence of the attributes: left-click-only="false" beside
    // right-click-only="true" is accepted.
    if (const XmlTools::Attribute* left = find("left-click-only"))
    {
        record.leftClickOnly = boolean(left);
        if (record.leftClickOnly && record.rightClickOnly)
            throw CException(std::string("Does not support both ") + "left-click-only" + " and " +
                                 "right-click-only" + " used together.",
                             "GetToggleAttribute", __LINE__);
    }
    if (const XmlTools::Attribute* onDown = find("istrigonmousedown"))
        record.triggerOnMouseDown = boolean(onDown);
    // The texts of the on state are stored as ValueOf returns them, without the string constant
    // lookup applied here to the image names.
    if (const XmlTools::Attribute* active = find("text-active"))
        record.textActive = ValueOf(active);
    if (const XmlTools::Attribute* iconActive = find("icon-text-active"))
        record.iconTextActive = ValueOf(iconActive);
    if (const XmlTools::Attribute* glow = find("text-glow-active"))
        record.textGlowActive = boolean(glow);
    if (const XmlTools::Attribute* shadow = find("inner-shadow-active"))
    {
        // Maps the keyword to the number the button stores: "backlight" is 1, "linear-backlight"
        // is 2, and any other word counts as 0 without an error.
        const std::string kind = ValueOf(shadow);
        record.innerShadowActive = kind == "backlight" ? 1 : kind == "linear-backlight" ? 2 : 0;
    }
    // Pairs each attribute name with the record field it fills, so one loop handles all six. The
    // pointers refer to the local record and are used before it is returned.
    const std::pair<const char*, juce::Colour*> colours[] = {
        {"text-color-active", &record.textColourActive},     {"text-color-hover", &record.textColourHover},
        {"bg-active-color", &record.backgroundColourActive}, {"border-active-color", &record.borderColourActive},
        {"border-hover-color", &record.borderColourHover},   {"hover-active-color", &record.hoverColourActive},
    };
    for (const auto& [name, colour] : colours)
    {
        const XmlTools::Attribute* attribute = find(name);
        if (attribute == nullptr)
            continue;
        *colour = ReadSetColour(attribute, name, element, shared, "GetToggleAttribute");
    }
    return record;
}

// Applies a record to an existing button. The fields are stored for later state changes, and where
// the button is already on, the on state's text and colours are also shown at once. isToggle is
// not applied here: Create has passed it to the constructor. Throws if a named image cannot be
// set.
void Button::SetToggleAttributes(Button& button, const ButtonAttributes& record)
{
    // The first member of each pair is the image role as SetImage knows it, the same strings that
    // GetAttributesMap uses. Empty paths are skipped, so a button may have no images at all or
    // only some of them.
    const std::pair<const char*, const std::string*> images[] = {
        {"img-on", &record.imageOn},
        {"img-off", &record.imageOff},
        {"img-hover-on", &record.imageHoverOn},
        {"img-hover-off", &record.imageHoverOff},
        {"img-disable", &record.imageDisable},
    };
    // The image manager resolves the names under its own root rules.
    for (const auto& [role, path] : images)
        if (!path->empty() && !button.SetImage(role, *path, true))
            throw CException("Can't find image for button " + button.getName().toStdString(), "SetToggleAttributes",
                             __LINE__);
    // Must come after the loop above, because the size is taken from the image just stored under
    // this role.
    button.SetSizeFromImage("img-on");
    button.mClickOnMouseDown = record.triggerOnMouseDown;
    // The manage flags mark text, background and border colours as driven by the toggle state.
    // They are set even if the record leaves the colours unset, so SetToggleState has to reckon
    // with kUnsetColour as a stored value.
    button.mManageTextColours = true;
    button.mTextColourActive = record.textColourActive;
    if (button.mToggleState)
        button.SetTextColour(record.textColourActive);
    button.mTextColourHover = record.textColourHover;
    button.mManageBackgroundColours = true;
    button.mBackgroundColourActive = record.backgroundColourActive;
    button.mManageBorderColours = true;
    button.mBorderColourActive = record.borderColourActive;
    // While the button is off, the active colours are only remembered; showing them now would give
    // an off button the look of the on state.
    if (button.mToggleState)
    {
        button.SetBgColour(record.backgroundColourActive);
        button.SetBorderColour(record.borderColourActive);
    }
    button.mBorderColourHover = record.borderColourHover;
    button.mTextActive = record.textActive;
    if (button.mToggleState)
        button.SetText(record.textActive);
    button.mIconTextActive = record.iconTextActive;
    button.mRightClickOnly = record.rightClickOnly;
    button.mLeftClickOnly = record.leftClickOnly;
    button.mHoverColourActive = record.hoverColourActive;
    button.mTextGlowActive = record.textGlowActive;
    button.SetTextGlow(button.mToggleState);
    button.mInnerShadowActive = record.innerShadowActive;
}

// Reads the icon record, with two exclusive ways to place the icon: a manual box from icon-x,
// icon-y, icon-w and icon-h, or an automatic layout steered by margins, direction and order.
// Mixing them throws. The active icon text is not part of this record, as GetToggleAttribute reads
// it.
ButtonIconAttributes Button::GetIconAttribute(const XmlTools::Node* node, SShared& shared)
{
    const std::string element = NameOf(node);
    const XmlTools::Node* style = StyleOf(node, shared);
    auto find = [&](const char* name) { return Utils::FindAttribute(name, node, style); };
    auto boolean = [&](const XmlTools::Attribute* attribute) { return XmlTools::GetBoolAttribute(attribute, element); };

    ButtonIconAttributes record;
    if (const XmlTools::Attribute* font = find("icon-font"))
        record.fontName = ResolveConstant(ValueOf(font), shared.mStringConstants);
    if (const XmlTools::Attribute* size = find("icon-fontsize"))
        record.fontSize = static_cast<float>(Evaluated(size, shared));
    if (const XmlTools::Attribute* text = find("icon-text"))
        record.iconText = ValueOf(text);

    // The order x, y, w, h must match the fields array below, since the loop pairs the two by
    // index.
    const XmlTools::Attribute* box[] = {find("icon-x"), find("icon-y"), find("icon-w"), find("icon-h")};
    // One of the four attributes is enough to choose the manual box; the others then count as 0.
    // With only icon-x="10" the box is 10, 0, 0, 0.
    const bool manualBox = box[0] != nullptr || box[1] != nullptr || box[2] != nullptr || box[3] != nullptr;
    const XmlTools::Attribute* margin = find("icon-margin");
    const XmlTools::Attribute* before = find("icon-margin-before");
    const XmlTools::Attribute* after = find("icon-margin-after");
    const XmlTools::Attribute* vertical = find("vertical-icon");
    const XmlTools::Attribute* textBefore = find("text-before-icon");
    if (manualBox)
    {
        // The test is for presence, so even vertical-icon="false" conflicts with a manual box.
        if (margin != nullptr || before != nullptr || after != nullptr || vertical != nullptr || textBefore != nullptr)
            throw CException(element + ": icon-[x/y/w/h] incompatible with " + "icon-margin" + ", " +
                                 "vertical-icon" + " and " + "text-before-icon" + ".",
                             "GetIconAttribute", __LINE__);
        record.autoLayout = false;
        float* fields[] = {&record.x, &record.y, &record.w, &record.h};
        for (int i = 0; i < 4; ++i)
            *fields[i] = box[i] != nullptr ? static_cast<float>(Evaluated(box[i], shared)) : 0.0f;
    }
    else
    {
        if (margin != nullptr)
        {
            // icon-margin is shorthand for both sides, so it cannot be joined with a one-sided
            // margin. icon-margin="8" stores 8 before and 8 after.
            if (before != nullptr || after != nullptr)
                throw CException(element + ": Can't set " + "icon-margin" + " if " + "icon-margin-before" + " or " +
                                     "icon-margin-after" + " is set.",
                                 "GetIconAttribute", __LINE__);
            record.marginBefore = record.marginAfter = static_cast<float>(Evaluated(margin, shared));
            // The margin just read is in pixels, and false records that it has not yet become a
            // fraction of the button's width. Without any margin attribute the flag stays true,
            // since the default of -1 is a marker that is never scaled.
            record.marginsNormalised = false;
        }
        else
        {
            // Each side may be given alone; the other then keeps -1, the value for a margin that
            // was not set.
            if (before != nullptr)
            {
                record.marginBefore = static_cast<float>(Evaluated(before, shared));
                record.marginsNormalised = false;
            }
            if (after != nullptr)
            {
                record.marginAfter = static_cast<float>(Evaluated(after, shared));
                record.marginsNormalised = false;
            }
        }
        if (vertical != nullptr)
            record.vertical = boolean(vertical);
        if (textBefore != nullptr)
            record.textBeforeIcon = boolean(textBefore);
    }
    // The factor is pi / 180, turning degrees into the radians kept in the record: 90 becomes
    // about 1.5708. An absent attribute gives 0, no rotation.
    record.rotation =
        Utils::GetFloatAttribute("icon-rotation", node, style, 0.0f, shared.mConstants, 360.0f) * 0.017453292f;
    return record;
}

// Copies the icon record into the button, then loads the font, sets its height and lays out the
// icon. The layout call comes after these steps so that it works with the new values. Create calls
// this after SetToggleAttributes, so the colours set at the end replace those shown until then.
void Button::SetAppearance(Button& button, const ButtonIconAttributes& record)
{
    button.mHasIcon = record.hasIcon;
    button.mIconText = record.iconText;
    button.mIconFontName = record.fontName;
    button.mIconRotation = record.rotation;
    button.mIconBounds = {record.x, record.y, record.w, record.h};
    button.mIconMarginBefore = record.marginBefore;
    button.mIconMarginAfter = record.marginAfter;
    button.mVerticalIcon = record.vertical;
    button.mTextBeforeIcon = record.textBeforeIcon;
    button.mIconMarginsNormalised = record.marginsNormalised;
    button.mAutoIconLayout = record.autoLayout;
    button.mIconFontSize = record.fontSize;
    // The record's size is in pixels. Clearing the flag keeps a fraction mark left by an earlier
    // size from making SetIconFont multiply those pixels by the width.
    button.mIconFontSizeIsFraction = false;
    button.mIconFont = IconFontNamed(button.mIconFontName);
    // A size of 0, the record's default, means none was given, and the icon then takes the text's
    // font height. Both cases go through the same clamp.
    button.mIconFont.setHeight(
        ClampFontHeight(record.fontSize > 0 ? record.fontSize : button.EffectiveTextFontHeight()));
    button.UpdateIconLayout();
    button.SetRoundedCorners(kCornerAll);
    // Base look of an icon button, as alpha, red, green, blue: an opaque black background, white
    // at about 27% opacity on hover (0x44 is 68 of 255), and white at about half opacity as the
    // disabled overlay.
    button.SetBgColour(juce::Colour(0xFF000000u));
    button.SetHoverColour(juce::Colour(0x44FFFFFFu));
    button.mDisabledOverlayColour = juce::Colour(0x7FFFFFFFu);
}

// Swaps the font but keeps the icon's size. The new font object comes with its own height, so the
// height has to be worked out and set again before the layout is refreshed.
void Button::SetIconFont(std::string_view name)
{
    mIconFontName = std::string(name);
    mIconFont = IconFontNamed(mIconFontName);
    // A fraction is relative to the button's width: 0.07 at a width of 200 gives 14 pixels. If the
    // width is still 0 the product is 0, and the next line falls back to the text's font height.
    const float height = mIconFontSizeIsFraction ? mIconFontSize * static_cast<float>(getWidth()) : mIconFontSize;
    mIconFont.setHeight(ClampFontHeight(height > 0 ? height : EffectiveTextFontHeight()));
    UpdateIconLayout();
}

// Clearing the fraction flag is what makes the height independent of the button's size. The field
// keeps the requested number, while the font gets the clamped one.
void Button::SetIconFontHeight(float pixels)
{
    mIconFontSize = pixels;
    mIconFontSizeIsFraction = false;
    mIconFont.setHeight(ClampFontHeight(pixels));
    UpdateIconLayout();
    repaint();
}

const AttributesMap& Button::GetAttributesMap() const
{
    // Built once, on the first call, and shared by every button from then on. The captured this
    // serves only to reach the base class's table; getters and setters must work on the button
    // passed to them, since the one that triggered the build may be long gone.
    static const AttributesMap table = [this] {
        using B = Button;
        AttributesMap map("button", SmartComponent::GetAttributesMap());
        // Adds one entry that runs a getter and a setter instead of binding to a field. The
        // entry's type is derived from the default value, so the default has to be of the kind the
        // attribute holds, such as false for a switch or 14.0 for a number.
        auto computed = [&map](std::string_view name, const AttributeValue& defaultValue, auto get, auto set,
                               int32_t flags = 0) {
            AttributesMap::Entry entry;
            entry.mDefault = defaultValue;
            entry.mType = AttributeTypeOf(entry.mDefault);
            entry.mGetter = AttributesMap::WrapGetter<B>(get, classic_function_tag{});
            entry.mSetter = AttributesMap::WrapSetter<B>(set, classic_function_tag{});
            entry.mFlags = flags;
            map.SetEntry(name, std::move(entry));
        };
        const juce::Colour unset(kUnsetColour);
        for (const char* role : {"img-on", "img-off", "img-disable", "img-hover-on", "img-hover-off"})
        {
            // The name is captured by value below because the entry outlives this loop iteration;
            // a reference would dangle.
            const std::string name(role);
            computed(
                name, AttributeValue(std::string()), [name](const B& b) { return b.GetImagePath(name); },
                [name](B& b, const AttributeValue& v) { b.SetImage(name, v.ToStringRef(), true); }, kAttributeImage);
        }
        // Exposed as the opposite of the stored flag, in both directions. The setter changes only
        // the mode; when the click fires is the separate entry that follows.
        computed(
            "monostable", AttributeValue(false), [](const B& b) { return !b.mIsToggle; },
            [](B& b, const AttributeValue& v) { b.mIsToggle = !v.ToBool(); });
        computed(
            "istrigonmousedown", AttributeValue(false), [](const B& b) { return b.mClickOnMouseDown; },
            [](B& b, const AttributeValue& v) { b.mClickOnMouseDown = v.ToBool(); });
        computed(
            "right-click-only", AttributeValue(false), [](const B& b) { return b.mRightClickOnly; },
            [](B& b, const AttributeValue& v) { b.mRightClickOnly = v.ToBool(); });
        computed(
            "left-click-only", AttributeValue(false), [](const B& b) { return b.mLeftClickOnly; },
            [](B& b, const AttributeValue& v) { b.mLeftClickOnly = v.ToBool(); });
        computed(
            "text-color-active", AttributeValue(unset), [](const B& b) { return b.mTextColourActive; },
            [](B& b, const AttributeValue& v) {
                // Same rule as in SetToggleAttributes: the active colour is always stored, but it
                // reaches the screen now only if the button is on. The background and border
                // entries below follow this pattern too.
                b.mManageTextColours = true;
                b.mTextColourActive = v.ToColourValue();
                if (b.mToggleState)
                    b.SetTextColour(b.mTextColourActive);
            });
        computed(
            "text-active", AttributeValue(std::string()), [](const B& b) { return b.mTextActive; },
            [](B& b, const AttributeValue& v) {
                b.mTextActive = v.ToStringRef();
                if (b.mToggleState)
                    b.SetText(b.mTextActive);
            });
        computed(
            "text-color-hover", AttributeValue(unset), [](const B& b) { return b.mTextColourHover; },
            [](B& b, const AttributeValue& v) { b.mTextColourHover = v.ToColourValue(); });
        computed(
            "bg-active-color", AttributeValue(unset), [](const B& b) { return b.mBackgroundColourActive; },
            [](B& b, const AttributeValue& v) {
                b.mManageBackgroundColours = true;
                b.mBackgroundColourActive = v.ToColourValue();
                if (b.mToggleState)
                    b.SetBgColour(b.mBackgroundColourActive);
            });
        computed(
            "border-hover-color", AttributeValue(unset), [](const B& b) { return b.mBorderColourHover; },
            [](B& b, const AttributeValue& v) { b.mBorderColourHover = v.ToColourValue(); });
        computed(
            "border-active-color", AttributeValue(unset), [](const B& b) { return b.mBorderColourActive; },
            [](B& b, const AttributeValue& v) {
                b.mManageBorderColours = true;
                b.mBorderColourActive = v.ToColourValue();
                if (b.mToggleState)
                    b.SetBorderColour(b.mBorderColourActive);
            });
        computed(
            "hover-active-color", AttributeValue(unset), [](const B& b) { return b.mHoverColourActive; },
            [](B& b, const AttributeValue& v) { b.mHoverColourActive = v.ToColourValue(); });
        computed(
            "is-icon", AttributeValue(false), [](const B& b) { return b.mHasIcon; },
            [](B& b, const AttributeValue& v) { b.mHasIcon = v.ToBool(); });
        // Goes through SetIconText because this is the glyph in use now, whereas icon-text-active
        // below is only stored.
        computed(
            "icon-text", AttributeValue(std::string()), [](const B& b) { return b.mIconText; },
            [](B& b, const AttributeValue& v) { b.SetIconText(v.ToStringRef()); });
        computed(
            "icon-text-active", AttributeValue(std::string()), [](const B& b) { return b.mIconTextActive; },
            [](B& b, const AttributeValue& v) { b.mIconTextActive = v.ToStringRef(); });
        computed(
            "icon-font", AttributeValue(std::string()), [](const B& b) { return b.mIconFontName; },
            [](B& b, const AttributeValue& v) { b.SetIconFont(v.ToStringRef()); });
        computed(
            "icon-fontsize", AttributeValue(14.0),
            [](const B& b) {
                // Gives pixels back whatever the storage: a fraction of 0.07 at a width of 200
                // reads as 14. A size held in pixels, or a button without a width, is returned
                // unscaled.
                const double W = b.getWidth();
                return static_cast<double>(b.mIconFontSize) * (W > 0 && b.mIconFontSizeIsFraction ? W : 1.0);
            },
            [](B& b, const AttributeValue& v) {
                // Once the width is known, the size is stored as a fraction of it, so 14 on a
                // button 200 wide becomes 0.07 and follows later resizes. With a width of 0 the
                // division is impossible, so the pixels are stored and the flag says so.
                const double W = b.getWidth();
                b.mIconFontSizeIsFraction = W > 0;
                b.mIconFontSize = static_cast<float>(W > 0 ? v.ToDoubleValue() / W : v.ToDoubleValue());
                b.UpdateIconLayout();
            });
        // Makes a getter for either margin from a pointer to member, so both share one rule: a
        // fraction is turned back into pixels, while -1 is returned as it is. Scaled at a width of
        // 200, the marker would read as -200.
        auto marginGet = [](float B::*margin) {
            return [margin](const B& b) {
                const double W = b.getWidth();
                const double value = b.*margin;
                return b.mIconMarginsNormalised && W > 0 && value != -1 ? value * W : value;
            };
        };
        auto marginSet = [](float B::*margin) {
            return [margin](B& b, const AttributeValue& v) {
                const double W = b.getWidth();
                const double value = v.ToDoubleValue();
                // With fractions in use and a known width, 10 on a button 200 wide is stored as
                // 0.05, and -1 is stored untouched so that it still means not set.
                if (b.mIconMarginsNormalised)
                {
                    if (W > 0)
                        b.*margin = static_cast<float>(value == -1 ? value : value / W);
                    else
                    {
                        // Without a width there is nothing to divide by. The margin stays in
                        // pixels, and the cleared flag stops the getter from scaling it.
                        b.mIconMarginsNormalised = false;
                        b.*margin = static_cast<float>(value);
                    }
                }
                else
                {
                    b.*margin = static_cast<float>(value);
                }
                b.UpdateIconLayout();
            };
        };
        // The default of -1.0 is the not-set marker, the same value the fields and the icon record
        // start with.
        computed("icon-margin-before", AttributeValue(-1.0), marginGet(&B::mIconMarginBefore),
                 marginSet(&B::mIconMarginBefore));
        computed("icon-margin-after", AttributeValue(-1.0), marginGet(&B::mIconMarginAfter),
                 marginSet(&B::mIconMarginAfter));
        computed(
            "vertical-icon", AttributeValue(false), [](const B& b) { return b.mVerticalIcon; },
            [](B& b, const AttributeValue& v) {
                // Direction and order change where icon and text go, so this setter and the next
                // one refresh the layout straight away.
                b.mVerticalIcon = v.ToBool();
                b.UpdateIconLayout();
            });
        computed(
            "text-before-icon", AttributeValue(false), [](const B& b) { return b.mTextBeforeIcon; },
            [](B& b, const AttributeValue& v) {
                b.mTextBeforeIcon = v.ToBool();
                b.UpdateIconLayout();
            });
        return map;
    }();
    return table;
}
} // namespace JuceKelvoraLib

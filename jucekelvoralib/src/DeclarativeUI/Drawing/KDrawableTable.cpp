// The drawable's attribute table "drawable": its look by name, in the order every copy sets it.
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawableNames.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
// Alpha 0 over white channels. As an ARGB value it differs from transparent black (0x00000000), so
// the two stay distinguishable although both are invisible.
const juce::Colour kNoColour(0x00FFFFFFu);
} // namespace

// Holds no state: Build lists the attributes, and Computed and Accessors add the entries that a
// bare field pointer cannot express.
struct KDrawableTable
{
    using K = KDrawable;

    // An entry whose getter and setter are given.
    template <class D>
    static void Computed(AttributesMap& table, std::string_view name, const D& defaultValue,
                         AttributesMap::Getter getter, AttributesMap::Setter setter)
    {
        // The entry's type is derived from the stored default, so the C++ type of the literal
        // passed in matters: writing 0 instead of 0.0f hands AttributeValue an int rather than a
        // float. The default must therefore be stored before the type is read.
        AttributesMap::Entry entry;
        entry.mDefault = AttributeValue(defaultValue);
        entry.mType = AttributeTypeOf(entry.mDefault);
        entry.mGetter = std::move(getter);
        entry.mSetter = std::move(setter);
        table.SetEntry(name, std::move(entry));
    }

    // Wraps a const getter and a setter of KDrawable. R and A are deduced separately, so a getter
    // may return by value while its setter takes a const reference.
    template <class R, class A, class D>
    static void Accessors(AttributesMap& table, std::string_view name, const D& defaultValue, R (K::*getter)() const,
                          void (K::*setter)(A))
    {
        Computed(table, name, defaultValue, AttributesMap::WrapGetter(getter, member_function_pointer_tag{}),
                 AttributesMap::WrapSetter(setter, member_function_pointer_tag{}));
    }

    static AttributesMap Build()
    {
        using namespace DrawableNames;
        AttributesMap table(kDrawable);
        // The title belongs to the drawable base: reached by a checked cross-cast.
        table.DefNonCopyable(kTitle, &K::mName, std::string());
        // These entries go straight to the field, with no setter call. Where a fourth argument is
        // given, a KDrawable method takes part as well.
        table.DefReadWrite(kBgColor, &K::mBgColour, kNoColour)
            .DefReadWrite("gradient-direction", &K::mGradientDirection, 1u, &K::ParseGradientDirection)
            .DefReadWrite("grad-down", &K::mGradDown, false)
            .DefReadWrite("gradient-color", &K::mGradientColour, kNoColour)
            .DefReadWrite("gradient-size", &K::mGradientSize, 0.0f)
            .DefReadWrite("grad-outline-color", &K::mGradOutlineColour, kNoColour)
            .DefReadWrite("grad-vertical-outline", &K::mGradVerticalOutline, false)
            .DefReadWrite("grad-invert-hover", &K::mGradInvertHover, false)
            .DefReadWrite("border", &K::mBorder, false)
            .DefReadWrite("border-color", &K::mBorderColour, kNoColour);
        // The thickness reads in pixels whether or not the border is on, so that a copy keeps it.
        Computed(
            table, "border-thickness", 0.0f,
            AttributesMap::WrapGetter<K>(
                [](const K& drawable) {
                    // A resizing border stores its thickness as a fraction of the drawable's
                    // width: 0.02 at a pixel width of 200 reads as 4. The floor of 0.1 keeps a
                    // thin border from vanishing, as 0.0002 x 200 = 0.04 reads as 0.1. Zero is
                    // excluded first, otherwise a drawable without thickness would read as 0.1.
                    if (drawable.mBorderResize && drawable.mBorderThickness != 0)
                        return std::max(drawable.mBorderThickness * drawable.PixelWidth(), 0.1f);
                    // Without resizing the stored number is returned unscaled, so 3 reads as 3 at
                    // any width.
                    return drawable.mBorderThickness;
                },
                classic_function_tag{}),
            AttributesMap::WrapSetter(&K::SetBorderThickness, member_function_pointer_tag{}));
        // Goes through the accessor pair instead of the field, so whatever the setter does beyond
        // storing also happens when the attribute is set by name.
        Accessors(table, "border-dash-length", -1.0f, &K::GetBorderDashLength, &K::SetBorderDashLength);
        table.DefReadWrite("rounded-corners", &K::mRoundedCorners, 0u, &K::GetCornerFromAttribute);
        Accessors(table, "rounded-corners-size", 0.0f, &K::GetRoundedCornersSize, &K::SetRoundedCornersSize);
        Accessors(table, "border-bottom", false, &K::GetBorderBottom, &K::SetBorderBottom);
        Accessors(table, "border-offset", 0.0f, &K::GetBorderOffset, &K::SetBorderOffset);
        table.DefReadWrite("inner-shadow-radius", &K::mInnerShadowRadius, 0.0f)
            .DefReadWrite("inner-shadow", &K::mInnerShadowType, 0u);
        Accessors(table, "text", std::string(), &K::GetText, &K::SetText);
        Accessors(table, kTextX, 0, &K::GetTextX, &K::SetTextX);
        Accessors(table, kTextY, 0, &K::GetTextY, &K::SetTextY);
        Accessors(table, "text-w", 0, &K::GetTextW, &K::SetTextW);
        Accessors(table, "text-h", 0, &K::GetTextH, &K::SetTextH);
        // Text starts opaque black (alpha FF), unlike the background, gradient and border colours,
        // which start at kNoColour.
        table.DefReadWrite(kTextColor, &K::mTextColour, juce::Colour(0xFF000000u))
            .DefReadWrite("text-color-style", &K::mTextColorStyle, std::string())
            .DefReadWrite("text-justify", &K::mJustification, 36, &K::GetJustificationFromAttribute)
            .DefReadWrite("text-display", &K::mTextDisplay, true)
            .DefReadWrite("text-rotate", &K::mTextRotation, 0.0f)
            .DefReadWrite("text-rotate-style", &K::mTextRotationStyle, 0u);
        Accessors(table, kTextMultiline, false, &K::GetTextMultiline, &K::SetTextMultiline);
        // SetFitted takes a second argument, which Accessors cannot supply, so a lambda passes -1
        // for it whether fitting is switched on or off.
        Computed(table, "text-fitted", false,
                 AttributesMap::WrapGetter(&K::GetFitted, member_function_pointer_tag{}),
                 AttributesMap::WrapSetter<K>([](K& drawable, const AttributeValue& value) {
                     drawable.SetFitted(value.ToBool(), -1);
                 },
                                              classic_function_tag{}));
        // Comes after "text-fitted": when attributes are set in table order, SetFitted has already
        // run and the line limit written here is the one that stays.
        table.DefReadWrite("fitted-max-lines", &K::mFittedMaxLines, 1000)
            .DefReadWrite("fitted-horizontal-squeeze", &K::mFittedHorizontalSqueeze, 0.0f)
            .DefReadWrite("text-glow", &K::mTextGlow, false);
        Accessors(table, kFontSize, 14.0f, &K::GetFontSize, &K::SetFontSize);
        // The default name is asked of JUCE once, while the table is built, and converted from
        // juce::String so that it is a std::string like the other text defaults.
        Accessors(table, kFont, juce::Font::getDefaultSansSerifFontName().toStdString(), &K::GetFontName,
                  &K::SetFontName);
        Accessors(table, "bold", false, &K::GetBold, &K::SetBold);
        Accessors(table, "italic", false, &K::GetItalic, &K::SetItalic);
        Accessors(table, "underline", false, &K::GetUnderline, &K::SetUnderline);
        table.DefReadWrite("resize-font", &K::mResizeFont, true);
        // A boolean view of the numeric mTextCase: only 1 reads as true, and a write stores 1 or
        // 0. A value of 2 would read as false, and writing that false back would store 0.
        Computed(table, "uppercase", false,
                 AttributesMap::WrapGetter<K>([](const K& drawable) { return drawable.mTextCase == 1; },
                                              classic_function_tag{}),
                 AttributesMap::WrapSetter<K>([](K& drawable, const AttributeValue& value) {
                     drawable.mTextCase = value.ToBool() ? 1 : 0;
                 },
                                              classic_function_tag{}));
        return table;
    }
};

const AttributesMap& KDrawable::GetAttributesMap() const
{
    // Built on the first call and then shared by every KDrawable; C++ makes this initialisation
    // happen once even with concurrent callers. Nothing about a single drawable may be kept in the
    // table, which is why its getters and setters are handed the drawable.
    static const AttributesMap table = KDrawableTable::Build();
    return table;
}
} // namespace JuceKelvoraLib

// Reading a drawable's look from its layout element, and the parsers of its enumerated
// attributes.
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributeLookup.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/ClassicAtof.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/WholePixels.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int32_t kCentred = juce::Justification::centred;

// ": "<text>"." closing every parser message.
std::string Quoted(const std::string& text)
{
    return ": \"" + text + "\".";
}

// The leading integer as strtol reads it with base 0; false when nothing was consumed.
bool LeadingInteger(const std::string& text, long& value)
{
    char* end = nullptr;
    errno = 0;
    // Base 0 also reads "0x" as hexadecimal and a leading 0 as octal, so "010" is 8. Text after
    // the digits is ignored: "12px" gives 12.
    value = std::strtol(text.c_str(), &end, 0);
    // strtol leaves end at the start when it finds no number, which is how words such as "tl" go
    // on to the letter parsing of the callers.
    return end != text.c_str();
}

// One element's attributes, looked up on the element and then on its predefined style.
class Reader
{
public:
    // The node is dereferenced at once and must not be null. The predefined style is resolved
    // here, a single time, so later lookups share the same pair of element and style.
    Reader(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
        : mShared(shared),
          mAttributes(node, DeclarativeUI::UIBuilderUtils::GetPredefinedStyleNode(
                                node->first_attribute("predefined-style"), shared.mPredefinedStyles,
                                shared.mStringConstants))
    {
        mNodeName.assign(node->name(), node->name_size());
    }

    // A null result means the attribute is absent, and the callers decide whether that keeps,
    // resets or defaults the field.
    const XmlTools::Attribute* Find(std::string_view name) const { return mAttributes.Find(name); }
    static std::string Text(const XmlTools::Attribute* attribute)
    {
        return std::string(attribute->value(), attribute->value_size());
    }
    // For text that may name a string constant of the layout; Text gives the characters as
    // written.
    std::string Resolved(const XmlTools::Attribute* attribute) const
    {
        return ResolveConstant(Text(attribute), mShared.mStringConstants);
    }
    // Numbers are evaluated as expressions over the layout's constants, so an attribute need not
    // be a plain literal.
    double Number(const XmlTools::Attribute* attribute) const { return evaluate(Text(attribute), mShared.mConstants); }
    bool Bool(const XmlTools::Attribute* attribute) const { return XmlTools::GetBoolAttribute(attribute, mNodeName); }
    // The fallback covers an absent attribute; one that is present goes through Bool, whatever its
    // value.
    bool BoolOr(const char* name, bool fallback) const
    {
        const XmlTools::Attribute* attribute = Find(name);
        return attribute == nullptr ? fallback : Bool(attribute);
    }
    juce::Colour ColourOr(const char* name, juce::Colour fallback) const
    {
        const XmlTools::Attribute* attribute = Find(name);
        return attribute == nullptr ? fallback : KColour::Instance()->GetColourFromAttribute(attribute, mShared);
    }
    // Notes the attribute's name, not its value, and does so just while recording is switched on
    // and the attribute is present.
    void Record(const char* name) const
    {
        if (mShared.mRecordUsedComponents && Find(name) != nullptr)
            mShared.mUsedComponents.insert(name);
    }

    const std::string& NodeName() const { return mNodeName; }
    DeclarativeUI::SShared& Shared() const { return mShared; }

private:
    // Held by reference, so a Reader must not outlive the shared state; GetDrawableAttribute keeps
    // it for one call.
    DeclarativeUI::SShared& mShared;
    const DeclarativeUI::AttributeLookup mAttributes;
    std::string mNodeName;
};

// The line comes from the caller, so the exception points at the check that failed and not at this
// helper.
[[noreturn]] void Raise(const std::string& message, int line)
{
    throw CException(message, "GetDrawableAttribute", line);
}
} // namespace

// The order of the blocks matters: the placement comes first because later pixel sizes are divided
// by it, and attributes that override others are read after them.
void KDrawable::GetDrawableAttribute(const XmlTools::Node* node, KDrawable& drawable, DeclarativeUI::SShared& shared,
                                     bool skipGeometry)
{
    // Done before the element is read, so a drawable without a parent size is refused unchanged.
    CheckParentBounds(drawable);
    const Reader reader(node, shared);
    const std::string& name = drawable.mName;
    const int W = drawable.mParentBounds.getWidth();
    const int H = drawable.mParentBounds.getHeight();

    // With skipGeometry the element's x, y, w and h are not looked at and the drawable fills its
    // parent.
    if (skipGeometry)
        drawable.SetRelBounds(0, 0, W, H);
    else
    {
        auto integer = [&](const char* key, int fallback) {
            const XmlTools::Attribute* attribute = reader.Find(key);
            return attribute == nullptr ? fallback
                                        : WholePixels(reader.Number(attribute), name, key, "GetDrawableAttribute");
        };
        // All four values are read before SetRelBounds, so a bad one leaves the old placement. An
        // absent w is the parent's full width, not what remains after x: x = 20 in a 100 pixel
        // parent gives an area from 20 to 120.
        const int x = integer("x", 0);
        const int y = integer("y", 0);
        const int w = integer("w", W);
        const int h = integer("h", H);
        // Has to run before the border is read: SetRelBounds rescales the corner size and dash
        // length but not the border thickness, which is a fraction of the width set here.
        drawable.SetRelBounds(x, y, w, h);
    }

    if (const XmlTools::Attribute* bg = reader.Find("bg-color"))
        drawable.mBgColour = KColour::Instance()->GetColourFromAttribute(bg, shared);

    // All seven gradient fields together: an absent attribute resets its field.
    {
        // Everything is parsed into locals first, so a bad value raises before a gradient field of
        // the drawable has changed. An absent direction is parsed as "down".
        const XmlTools::Attribute* direction = reader.Find("gradient-direction");
        const GradientDirection parsed =
            ParseGradientDirection(direction == nullptr ? std::string("down") : Reader::Text(direction), name);
        const bool down = reader.BoolOr("grad-down", false);
        const juce::Colour colour = reader.ColourOr("gradient-color", juce::Colour(0x00FFFFFFu));
        const XmlTools::Attribute* sizeAttribute = reader.Find("gradient-size");
        const float size = sizeAttribute == nullptr ? 0.0f : static_cast<float>(reader.Number(sizeAttribute));
        const bool invert = reader.BoolOr("grad-invert-hover", false);
        const juce::Colour outline = reader.ColourOr("grad-outline-color", juce::Colour(0x00FFFFFFu));
        const bool vertical = reader.BoolOr("grad-vertical-outline", false);
        reader.Record("gradient-color");
        reader.Record("grad-outline-color");
        drawable.SetGradient(parsed, down, colour, size, invert);
        drawable.mGradOutlineColour = outline;
        drawable.mGradVerticalOutline = vertical;
    }

    if (const XmlTools::Attribute* text = reader.Find("text"))
    {
        drawable.SetText(reader.Resolved(text));
        drawable.mJustification = kCentred;
    }
    if (reader.Find("uppercase") != nullptr)
        drawable.mTextCase = 1;
    // Unlike the text itself, the justification does not survive a missing attribute: it goes back
    // to centred.
    if (const XmlTools::Attribute* justify = reader.Find("text-justify"))
        drawable.mJustification = GetJustificationFromAttribute(Reader::Text(justify), name);
    else
        drawable.mJustification = kCentred;

    {
        // Takes the setter as a member pointer so that four attributes share one range check. The
        // parent size is known by now, so the setters store fractions: a text-x of 10 in a 200
        // pixel parent becomes 0.05. An absent attribute leaves its field.
        auto pixels = [&](const char* key, void (KDrawable::*set)(int)) {
            // Checked as x/y/w/h are: NaN or a value beyond int is refused, not cast.
            if (const XmlTools::Attribute* attribute = reader.Find(key))
                (drawable.*set)(WholePixels(reader.Number(attribute), name, key, "GetDrawableAttribute"));
        };
        pixels("text-x", &KDrawable::SetTextX);
        pixels("text-y", &KDrawable::SetTextY);
        pixels("text-w", &KDrawable::SetTextW);
        pixels("text-h", &KDrawable::SetTextH);
    }

    {
        const XmlTools::Attribute* fontName = reader.Find("font");
        const XmlTools::Attribute* fontSize = reader.Find("fontsize");
        const XmlTools::Attribute* bold = reader.Find("bold");
        const XmlTools::Attribute* italic = reader.Find("italic");
        const XmlTools::Attribute* underline = reader.Find("underline");
        // Any one of the five builds a whole new font, starting from the named font or JUCE's
        // default and not from the drawable's current one. An element with just "italic" therefore
        // also resets the typeface and size.
        if (fontName != nullptr || fontSize != nullptr || bold != nullptr || italic != nullptr ||
            underline != nullptr)
        {
            juce::Font font = fontName == nullptr ? juce::Font() : KFont::Instance()->GetFont(reader.Resolved(fontName));
            if (fontSize != nullptr)
                font = font.withPointHeight(static_cast<float>(reader.Number(fontSize)));
            if (bold != nullptr)
            {
                const bool wanted = reader.Bool(bold);
                // The typeface's styles are queried just when bold is wanted, so bold set to false
                // is accepted for a typeface without a bold style.
                if (wanted)
                {
                    const juce::StringArray styles = juce::Font::findAllTypefaceStyles(font.getTypefaceName());
                    if (!styles.contains("bold", true))
                        Raise(drawable.BoldUnavailableText(font, styles), __LINE__);
                }
                font.setBold(wanted);
            }
            if (italic != nullptr)
                font.setItalic(reader.Bool(italic));
            if (underline != nullptr)
                font.setUnderline(reader.Bool(underline));
            if (const XmlTools::Attribute* resize = reader.Find("resize-font"))
                drawable.mResizeFont = reader.Bool(resize);
            // Called after the edits are complete, because SetFont also derives the relative
            // height from the font it is given.
            drawable.SetFont(font);
        }
    }

    if (const XmlTools::Attribute* colour = reader.Find("text-color"))
        drawable.SetTextColour(KColour::Instance()->GetColourFromAttribute(colour, shared));
    // Read after text-color, so the skin's colour wins when both are present. An empty style makes
    // ApplySkin leave the colour alone.
    if (const XmlTools::Attribute* style = reader.Find("text-color-style"))
    {
        drawable.mTextColorStyle = Reader::Text(style);
        drawable.ApplySkin(shared.mSkin);
    }
    if (const XmlTools::Attribute* display = reader.Find("text-display"))
        drawable.mTextDisplay = reader.Bool(display);

    if (const XmlTools::Attribute* rotate = reader.Find("text-rotate"))
    {
        // Rotation is about the centre unless the style says "left", the one word accepted. The
        // style is looked at just when text-rotate is present, and 90 degrees are stored as about
        // 1.5708 radians.
        ERotationStyle style = kRotateCentre;
        if (const XmlTools::Attribute* styleAttribute = reader.Find("text-rotate-style"))
        {
            if (Reader::Text(styleAttribute) != "left")
                Raise("Component: " + name + ", text-rotate-style expected string value left.", __LINE__);
            style = kRotateLeft;
        }
        // Degrees as written, whatever the host's locale says a decimal point is.
        drawable.SetTextRotation(static_cast<float>(ClassicAtof(Reader::Text(rotate))) * kDegreesToRadians, style);
    }

    {
        const XmlTools::Attribute* multiline = reader.Find("text-multiline");
        const XmlTools::Attribute* fitted = reader.Find("text-fitted");
        // Both attributes may be present as long as one of them is false; the conflict is raised
        // before either mode changes.
        if (multiline != nullptr && fitted != nullptr && reader.Bool(multiline) && reader.Bool(fitted))
            Raise("Component: " + name + ", text-multiline and text-fitted are exclusive.", __LINE__);
        if (multiline != nullptr)
            drawable.SetTextMultiline(reader.Bool(multiline));
        else if (fitted != nullptr)
        {
            const bool on = reader.Bool(fitted);
            const XmlTools::Attribute* lines = reader.Find("fitted-max-lines");
            // An absent fitted-max-lines is passed as -1, which SetFitted takes as keeping the
            // current limit.
            drawable.SetFitted(on, lines == nullptr ? -1 : static_cast<int32_t>(reader.Number(lines)));
            if (const XmlTools::Attribute* squeeze = reader.Find("fitted-horizontal-squeeze"))
                drawable.mFittedHorizontalSqueeze = static_cast<float>(reader.Number(squeeze));
        }
    }

    if (const XmlTools::Attribute* glow = reader.Find("text-glow"))
        drawable.mTextGlow = reader.Bool(glow);

    // Read before border-color and border-thickness, both of which switch the border on, so either
    // of them overrides a border set to false.
    if (const XmlTools::Attribute* border = reader.Find("border"))
        drawable.mBorder = reader.Bool(border);
    if (const XmlTools::Attribute* colour = reader.Find("border-color"))
    {
        drawable.mBorder = true;
        drawable.mBorderColour = KColour::Instance()->GetColourFromAttribute(colour, shared);
    }

    {
        const XmlTools::Attribute* resize = reader.Find("border-resize");
        // An absent attribute counts as true, so reading an element without it switches resizing
        // back on.
        const bool wanted =
            resize == nullptr ? true : XmlTools::GetBoolAttributeWithConstants(resize, reader.NodeName(), shared.mConstants);
        // The stored thickness changes its unit with the flag: 0.02 of a 100 pixel wide drawable
        // becomes 2 pixels when resizing goes off, and 2 / 100 = 0.02 when it comes back. This
        // precedes border-thickness because SetBorderThickness picks the unit by the same flag.
        if (wanted != drawable.mBorderResize)
        {
            const float pixelWidth = drawable.PixelWidth();
            if (drawable.mBorderResize)
                drawable.mBorderThickness = std::max(drawable.mBorderThickness * pixelWidth, 0.1f);
            drawable.mBorderResize = wanted;
            if (wanted && W != 0 && pixelWidth > 0)
                drawable.mBorderThickness /= pixelWidth;
        }
    }
    // A border without a thickness gets 1 pixel, replacing whatever thickness was stored before.
    // Without a border the stored value is left alone.
    if (const XmlTools::Attribute* thickness = reader.Find("border-thickness"))
    {
        drawable.mBorder = true;
        drawable.SetBorderThickness(static_cast<float>(reader.Number(thickness)));
    }
    else if (drawable.mBorder)
        drawable.SetBorderThickness(1.0f);

    if (const XmlTools::Attribute* dash = reader.Find("border-dash-length"))
        drawable.SetBorderDashLength(static_cast<float>(reader.Number(dash)));
    if (const XmlTools::Attribute* offset = reader.Find("border-offset"))
        drawable.mBorderOffset = static_cast<float>(reader.Number(offset));
    if (const XmlTools::Attribute* radius = reader.Find("inner-shadow-radius"))
        drawable.mInnerShadowRadius = static_cast<float>(reader.Number(radius));
    if (const XmlTools::Attribute* shadow = reader.Find("inner-shadow"))
    {
        const std::string word = Reader::Text(shadow);
        // A word other than the two tested selects kShadowDownPos and raises nothing.
        drawable.mInnerShadowType = word == "backlight"          ? kShadowBacklight
                                    : word == "linear-backlight" ? kShadowLinearBacklight
                                                                 : kShadowDownPos;
    }

    // Kept in a variable because the corner size below depends on whether the attribute was
    // present, not on its flags.
    const XmlTools::Attribute* corners = reader.Find("rounded-corners");
    if (corners != nullptr)
        drawable.SetRoundedCorners(static_cast<uint32_t>(GetCornerFromAttribute(reader.Resolved(corners), reader.NodeName())));
    if (const XmlTools::Attribute* cornerSize = reader.Find("rounded-corners-size"))
    {
        // A size alone rounds all four corners; when rounded-corners is given its flags stand,
        // even if they name no corner.
        if (corners == nullptr)
            drawable.mRoundedCorners = kCornerAll;
        drawable.SetRoundedCornersSize(static_cast<float>(reader.Number(cornerSize)));
    }
    // Goes back to true when absent, whereas border-offset above keeps its old value.
    drawable.mBorderBottom = reader.BoolOr("border-bottom", true);
}

// Accepts either a number holding JUCE's justification flags or one or two letters, at most one
// for each axis, in either order.
int32_t KDrawable::GetJustificationFromAttribute(const std::string& text, const std::string& name)
{
    static const char* const kWhere = "GetJustificationFromAttribute";
    long number = 0;
    // The number is used as the flags without further checks: "36" is horizontallyCentred (4) plus
    // verticallyCentred (32).
    if (LeadingInteger(text, number))
        return static_cast<int32_t>(number);
    if (text.empty() || text.size() > 2)
        throw CException("Bad justification type for drawable " + name + Quoted(text), kWhere, __LINE__);
    int32_t flags = 0;
    // Counted apart from the flags so that a repeated letter is caught too: "ll" sets one bit but
    // counts two horizontal flags and raises, as "lr" does.
    int horizontal = 0;
    int vertical = 0;
    for (const char raw : text)
    {
        // The cast matters because tolower is undefined for negative char values. Upper and lower
        // case are equal.
        switch (std::tolower(static_cast<unsigned char>(raw)))
        {
            case 'l': flags |= juce::Justification::left; ++horizontal; break;
            case 'r': flags |= juce::Justification::right; ++horizontal; break;
            case 'j': flags |= juce::Justification::horizontallyJustified; ++horizontal; break;
            case 't': flags |= juce::Justification::top; ++vertical; break;
            case 'b': flags |= juce::Justification::bottom; ++vertical; break;
            // Adds no flag, since an axis left unset is centred below: "c" ends as centred, and
            // "cl" as left (1) plus verticallyCentred (32), which is 33.
            case 'c': break;
            default:
                throw CException(std::string("Unknown justification flag '") + raw + "' for drawable " + name +
                                     Quoted(text),
                                 kWhere, __LINE__);
        }
    }
    if (horizontal > 1)
        throw CException("2 horizontal flags in justification type for drawable " + name + Quoted(text), kWhere,
                         __LINE__);
    if (vertical > 1)
        throw CException("2 vertical flags in justification type for drawable " + name + Quoted(text), kWhere,
                         __LINE__);
    // Fills the axis the letters did not name, so "t" becomes top (8) plus horizontallyCentred
    // (4), which is 12.
    if (horizontal == 0)
        flags |= juce::Justification::horizontallyCentred;
    if (vertical == 0)
        flags |= juce::Justification::verticallyCentred;
    return flags;
}

int32_t KDrawable::GetCornerFromAttribute(const std::string& text, const std::string& name)
{
    static const char* const kWhere = "GetCornerFromAttribute";
    long number = 0;
    // A number is a switch here, not a set of flags: 1 rounds all corners, and any other number,
    // 15 included, rounds none.
    if (LeadingInteger(text, number))
        return number == 1 ? kCornerAll : kCornerNone;
    if (text.empty() || text.size() > 2)
        throw CException("Bad corner flag for drawable " + name + Quoted(text), kWhere, __LINE__);
    // Letters are simply combined, so repeats and overlaps are accepted: "tl" gives 1 | 4 = 5,
    // "tt" gives 1 and "at" gives 15.
    int32_t flags = 0;
    for (const char raw : text)
    {
        switch (std::tolower(static_cast<unsigned char>(raw)))
        {
            case 't': flags |= kCornerTop; break;
            case 'b': flags |= kCornerBottom; break;
            case 'l': flags |= kCornerLeft; break;
            case 'r': flags |= kCornerRight; break;
            case 'a': flags |= kCornerAll; break;
            default:
                throw CException(std::string("Unknown Corner flag '") + raw + "' for drawable " + name + Quoted(text),
                                 kWhere, __LINE__);
        }
    }
    return flags;
}

// The match is exact and case-sensitive, so "Up" and an empty text raise. The exception is
// std::invalid_argument, so a caller of GetDrawableAttribute has to expect it besides CException.
KDrawable::GradientDirection KDrawable::ParseGradientDirection(const std::string& text, const std::string& name)
{
    if (text == "up")
        return kGradientUp;
    if (text == "down")
        return kGradientDown;
    if (text == "left")
        return kGradientLeft;
    if (text == "right")
        return kGradientRight;
    throw std::invalid_argument(name + ": string " + text + " doesn't represent a gradient direction.");
}
} // namespace JuceKelvoraLib

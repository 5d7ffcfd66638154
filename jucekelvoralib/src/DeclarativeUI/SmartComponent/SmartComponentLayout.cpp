// The attributes every component element of a layout shares: bounds, flags, colours,
// behaviours and the extra drawables of its "graphics" child.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributeLookup.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/DrawableImage.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/DrawableLine.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
using XmlTools::Attribute;
using XmlTools::Node;

// Six decimals, so 12.5 reads "12.500000". A huge double can need over 300 characters; snprintf
// then cuts the text at 63 instead of running past the buffer.
std::string Fixed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The length comes from value_size, so the text does not depend on a terminating zero.
std::string ValueOf(const Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

// The expression sees the constants as they stand at the moment of the call, which is why PW, FILL
// and the others must be set before the attribute that uses them is evaluated.
double Evaluate(const Attribute* attribute, const SShared& shared)
{
    return evaluate(ValueOf(attribute), shared.mConstants);
}

// Geometry must fit the toolkit's integers: non-finite or out-of-range values fail here
// rather than truncating into undefined results.
int CheckedInt(double value, const std::string& component, const char* attribute)
{
    // The limits lie one beyond the int range because the cast drops the fraction: 2147483647.9
    // passes and becomes 2147483647, while 2147483648 throws.
    if (!std::isfinite(value) || value <= static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 ||
        value >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0)
        THROW_EXCEPTION("Invalid value of " + std::string(attribute) + " for component " + component + " (" +
                        Fixed(value) + ")");
    return static_cast<int>(value);
}

// A whole base-10 integer that starts with a digit or a sign.
bool ParseWholeInt(const std::string& text, int& out)
{
    // strtol would skip leading spaces, so the first character is checked here and " 5" is
    // refused.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+'))
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // A leftover character, as in "12a", fails the *end test. The int32_t comparison is needed
    // besides ERANGE because long has 64 bits on some platforms.
    if (errno == ERANGE || *end != '\0' || end == text.c_str() || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}
} // namespace

// Applies one layout element to the component in a fixed order, since later steps read what
// earlier ones leave: the image gives a natural size, the size settles a centred position, and the
// regions are fractions of the size. Errors are thrown on the spot, so a failure leaves the
// component and the shared constants as the completed steps made them.
void SmartComponent::GetSmartComponentAttribute(const XmlTools::Node* node, SmartComponent& component,
                                                SShared& shared)
{
    namespace Utils = UIBuilderUtils;
    const std::string name = component.mName;
    const std::string nodeName(node->name(), node->name_size());
    auto& constants = shared.mConstants;

    // 1. Style.
    const Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                      shared.mPredefinedStyles, shared.mStringConstants);
    const AttributeLookup attributes(node, style);
    auto find = [&](const char* attribute) { return attributes.Find(attribute); };
    auto boolean = [&](const Attribute* attribute) { return XmlTools::GetBoolAttribute(attribute, nodeName); };
    // Resolves the value through the string constants; ValueOf gives it as written, which is what
    // the image errors below quote.
    auto text = [&](const Attribute* attribute) { return ResolveConstant(ValueOf(attribute), shared.mStringConstants); };

    // 2. The parent and the previous sibling.
    juce::Component* parent = component.getParentComponent();
    // Without a parent, PW and PH keep whatever the shared map already holds.
    if (parent != nullptr)
    {
        constants["PW"] = parent->getWidth();
        constants["PH"] = parent->getHeight();
        auto* smartParent = dynamic_cast<SmartComponent*>(parent);
        if (smartParent != nullptr && !smartParent->mRelativeChildren.empty())
        {
            // The loop runs to the end, so with two children of the same name the later one is
            // taken.
            SmartComponent* previous = nullptr;
            for (const SRelativeChild& entry : smartParent->mRelativeChildren)
                if (entry.mName == smartParent->mLastRelativeChildName)
                    previous = entry.mChild.get();
            // A parent that lists relative children must have the last recorded name among them; a
            // missing entry or an empty child pointer stops the layout.
            if (previous == nullptr)
                THROW_EXCEPTION("Error when getting previous component of component " + name);
            // Begin and end edges of the sibling in the parent's coordinates: at x 10 with width
            // 30, PXB is 10 and PXE is 40.
            constants["PXB"] = previous->getX();
            constants["PXE"] = previous->getX() + previous->getWidth();
            constants["PYB"] = previous->getY();
            constants["PYE"] = previous->getY() + previous->getHeight();
        }
    }

    // 3. Background image and the natural size.
    double IW = component.getWidth();
    // Without a bg-image, the component's current size serves as the natural size, and so as the
    // default for w and h.
    double IH = component.getHeight();
    if (const Attribute* image = find("bg-image"))
    {
        const std::string path = text(image);
        // The role must be set before SetSizeFromImage, which finds the file through it.
        if (!component.SetImage("bg-image", path, true))
            THROW_EXCEPTION("Can't find background image " + ValueOf(image) + " for component " + name);
        component.SetSizeFromImage("bg-image");
        // Hovering starts with the same picture; step 12 replaces it when the layout names one of
        // its own.
        component.SetImage("bg-image-hover", path, true);
        // From here -1 means that the size is unknown. If neither branch below can measure the
        // image, and no offset supplies a size, w and h become mandatory in step 6.
        IW = IH = -1;
        if (KelvoraImageManager::IsDrawablePath(path))
        {
            // The drawable is fetched by the path SetImage resolved, not by the one written in the
            // layout.
            if (juce::Drawable* drawable = KelvoraImageManager::Instance()->GetDrawable(component.GetImagePath("bg-image")))
            {
                IW = drawable->getDrawableBounds().getWidth();
                IH = drawable->getDrawableBounds().getHeight();
            }
        }
        else
        {
            int width = 0;
            int height = 0;
            if (component.GetImageFileSize("bg-image", width, height))
            {
                IW = width;
                IH = height;
            }
        }
    }

    // 4. Offsets from the previous sibling.
    double X = -1;
    // Like X, -1 stands for a position not settled yet, which step 5 tests before it demands the
    // attribute.
    double Y = -1;
    double W0 = IW;
    double H0 = IH;
    const Attribute* offsetX = find("offset-x");
    const Attribute* offsetY = find("offset-y");
    if (offsetX != nullptr || offsetY != nullptr)
    {
        // With a sibling spanning 10 to 40, offset-x="5" gives X = 45. If offset-y alone is
        // present, X is 10, which lines the component up with the sibling's left edge.
        X = offsetX != nullptr ? Evaluate(offsetX, shared) + constants["PXE"] : constants["PXB"];
        Y = offsetY != nullptr ? Evaluate(offsetY, shared) + constants["PYE"] : constants["PYB"];
        // The sibling's size becomes the default size, 30 wide in that example. IW and IH are left
        // alone, so "scale" still follows the image.
        W0 = constants["PXE"] - constants["PXB"];
        H0 = constants["PYE"] - constants["PYB"];
    }

    // 5. Position.
    const Attribute* x = find("x");
    const Attribute* y = find("y");
    const Attribute* centreX = find("center-x");
    const Attribute* centreY = find("center-y");
    // Both x and offset-x take precedence over center-x. When CX holds, X is the centre until the
    // width is known, and step 6 moves it to the left edge.
    const bool CX = centreX != nullptr && offsetX == nullptr && x == nullptr;
    const bool CY = centreY != nullptr && offsetY == nullptr && y == nullptr;
    if (CX)
        X = Evaluate(centreX, shared);
    if (CY)
        Y = Evaluate(centreY, shared);
    if (X == -1)
        XmlTools::RequireAttribute(x, __FILE__, __LINE__, "x", name);
    // An explicit x replaces a value worked out from an offset.
    if (x != nullptr)
        X = Evaluate(x, shared);
    if (Y == -1)
        XmlTools::RequireAttribute(y, __FILE__, __LINE__, "y", name);
    if (y != nullptr)
        Y = Evaluate(y, shared);

    // 6. Size.
    // Made only when thrown: every component passes here.
    auto scaleOnlyWithImage = [&name] {
        return name + ": 'scale' is available only when using an image to deduce the size.";
    };
    // FILL is the width that still fits. In a parent 200 wide, x = 60 leaves 140; a centre at 60
    // leaves 2 * min(140, 60) = 120, since the component must grow equally to both sides.
    constants["FILL"] = CX ? 2 * std::min(constants["PW"] - X, X) : constants["PW"] - X;
    const Attribute* w = find("w");
    // No image, sibling or current size supplied a default, so the layout has to give the width.
    if (W0 == -1)
        XmlTools::RequireAttribute(w, __FILE__, __LINE__, "w", name);
    // The keyword is compared with the raw text, so a string constant that resolves to "scale" is
    // not recognised. W holds the default until the height is known.
    const bool scaleW = w != nullptr && ValueOf(w) == "scale";
    double W = w != nullptr && !scaleW ? Evaluate(w, shared) : W0;
    // FILL changes its meaning here from the free width to the free height, so w must be evaluated
    // above this line and h below it.
    constants["FILL"] = CY ? 2 * std::min(constants["PH"] - Y, Y) : constants["PH"] - Y;
    const Attribute* h = find("h");
    if (H0 == -1)
        XmlTools::RequireAttribute(h, __FILE__, __LINE__, "h", name);
    double H = H0;
    if (h != nullptr && ValueOf(h) == "scale")
    {
        if (!(IW > 0 && IH > 0))
            THROW_EXCEPTION(scaleOnlyWithImage());
        // Each dimension would wait for the other, so one of them has to be given.
        if (scaleW)
            THROW_EXCEPTION(name + ": can't use 'scale' for both w and h.");
        // An image of 200 by 100 with W = 50 gives H = 50 * 100 / 200 = 25.
        H = W * IH / IW;
    }
    else if (h != nullptr)
    {
        H = Evaluate(h, shared);
    }
    // Written as a negation so that NaN, for which each comparison is false, is refused as well.
    if (!(H > 0))
        THROW_EXCEPTION("Height is negative or null for component " + name + " (h=" + Fixed(H) + ")");
    // The width has to wait for the final height: an image of 200 by 100 with H = 40 gives W = 80.
    if (scaleW)
    {
        if (!(IW > 0 && IH > 0))
            THROW_EXCEPTION(scaleOnlyWithImage());
        W = IW * H / IH;
    }
    if (!(W > 0))
        THROW_EXCEPTION("Width is negative or null for component " + name + " (w=" + Fixed(W) + ")");
    // From centre to left edge, possible now that W is final: centre 60 and width 120 give X = 0.
    if (CX)
        X -= W / 2;
    if (CY)
        Y -= H / 2;

    // 7. Flags.
    if (const Attribute* check = find("check-bounds"))
        component.mCheckBounds = boolean(check);
    if (const Attribute* save = find("should-save-bounds"))
        component.SetShouldSaveBounds(boolean(save));
    const Attribute* resizing = find("is-resizing");
    const Attribute* usingScale = find("using-scale");
    const Attribute* usingDesktop = find("using-desktop-scale");
    if (resizing != nullptr || usingScale != nullptr || usingDesktop != nullptr)
    {
        const bool scaled = usingScale != nullptr && boolean(usingScale);
        const bool desktop = usingDesktop != nullptr && boolean(usingDesktop);
        if (scaled && desktop)
            THROW_EXCEPTION(name + ": Can't use both 'using-scale' and 'using-desktop-scale'");
        // using-scale gives 2 and using-desktop-scale gives 3, both ahead of is-resizing, which
        // chooses between 1 and 0.
        component.mPlacementMode = scaled ? 2 : desktop ? 3 : (boolean(resizing) ? 1 : 0);
    }
    if (const Attribute* buffer = find("save-buffer-to-image"))
    {
        if (boolean(buffer))
        {
            // A cached image that is already installed stays in place.
            if (component.getCachedComponentImage() == nullptr)
                component.setBufferedToImage(true);
        }
        else
        {
            component.setCachedComponentImage(nullptr);
        }
    }
    if (const Attribute* opaque = find("is-opaque"))
        component.setOpaque(boolean(opaque));

    // 8. Bounds against the parent.
    if (shared.mCheckBounds && component.mCheckBounds && parent != nullptr)
    {
        if (X < 0)
            THROW_EXCEPTION("Position X is negative for component " + name + " (x=" + Fixed(X) + ")");
        if (Y < 0)
            THROW_EXCEPTION("Position Y is negative for component " + name + " (y=" + Fixed(Y) + ")");
        const std::string parentName = parent->getName().toStdString();
        // Touching the edge is allowed: in a parent 200 wide, x = 150 with w = 50 passes. The test
        // uses the values before truncation, so w = 50.5 throws although it would be cut to 50.
        if (X + W > parent->getWidth())
            THROW_EXCEPTION("Horizontal Bounds Failure: " + name + " (x:" + Fixed(X) + ",w:" + Fixed(W) +
                            ",right:" + Fixed(X + W) + ") Parent : " + parentName +
                            " (w:" + std::to_string(parent->getWidth()) + ")\n");
        if (Y + H > parent->getHeight())
            THROW_EXCEPTION("Vertical Bounds Failure: " + name + " (y:" + Fixed(Y) + ",h:" + Fixed(H) +
                            ",bot:" + Fixed(Y + H) + ") Parent : " + parentName +
                            " (h:" + std::to_string(parent->getHeight()) + ")\n");
    }

    // 9. Bounds.
    const juce::Rectangle<int> bounds(CheckedInt(X, name, "x"), CheckedInt(Y, name, "y"), CheckedInt(W, name, "w"),
                                      CheckedInt(H, name, "h"));
    // Stored before setBounds, because JUCE runs the moved and resized callbacks inside that call.
    // Each of the four numbers was truncated by itself: x = 10.6 and w = 20.6 give 10 and 20, so
    // the right edge is 30.
    component.mLayoutBounds = bounds;
    component.setBounds(bounds);

    // 10. Excluded regions: "x, y, w, h", several separated by ";".
    if (const Attribute* region = find("excluded-region"))
    {
        std::vector<std::string> regions;
        StringUtils::Split(text(region), regions, ";", false);
        // "c" centres the region; spaces around it are the layout's own.
        const auto centred = [](const std::string& piece) {
            const size_t first = piece.find_first_not_of(" \t\n");
            const size_t last = piece.find_last_not_of(" \t\n");
            return first != std::string::npos && piece.substr(first, last - first + 1) == "c";
        };
        // A new list replaces the old one; an element without the attribute leaves the old regions
        // as they are.
        component.mExcludedRegions.clear();
        for (const std::string& one : regions)
        {
            std::vector<std::string> pieces;
            StringUtils::Split(one, pieces, ",", false);
            if (pieces.size() != 4)
                THROW_EXCEPTION("Excluded region must explicit x, y, w & h coordinates for component " + name);
            // The size is evaluated ahead of the position because "c" needs it: W = 200 and rw =
            // 50 give rx = 75.
            const double rw = evaluate(pieces[2], constants);
            const double rh = evaluate(pieces[3], constants);
            const double rx = centred(pieces[0]) ? (W - rw) / 2 : evaluate(pieces[0], constants);
            const double ry = centred(pieces[1]) ? (H - rh) / 2 : evaluate(pieces[1], constants);
            // Regions are kept as fractions of the component, here 75 / 200 = 0.375 and 50 / 200 =
            // 0.25. Step 6 has ensured that W and H are above zero, so the divisions hold.
            component.mExcludedRegions.push_back({static_cast<float>(rx / W), static_cast<float>(ry / H),
                                                  static_cast<float>(rw / W), static_cast<float>(rh / H)});
        }
    }

    // 11. Mouse.
    if (const Attribute* alpha = find("alpha-hit-test"))
        component.mSkipAlphaHitTest = !boolean(alpha);
    // A plain number, not an expression; atof yields 0 for text that does not start with one.
    if (const Attribute* threshold = find("alpha-hit-test-threshold"))
        component.mAlphaHitTestThreshold = static_cast<float>(std::atof(ValueOf(threshold).c_str()));
    // A true value changes nothing, and allow-click-on-children is read just when the component
    // itself lets clicks through.
    if (const Attribute* intercept = find("intercept-mouse"); intercept != nullptr && !boolean(intercept))
    {
        const Attribute* children = find("allow-click-on-children");
        component.setInterceptsMouseClicks(false, children != nullptr && boolean(children));
    }

    // 12. Appearance.
    if (const Attribute* hover = find("bg-image-hover"))
        if (!component.SetImage("bg-image-hover", text(hover), true))
            THROW_EXCEPTION("Can't find background image hover " + ValueOf(hover) + " for component " + name);
    if (const Attribute* corners = find("bg-image-corners"))
        component.mClipBackgroundImageToCorners = XmlTools::GetBoolAttributeWithConstants(corners, "bg-image-corners", constants);
    KColour* colours = KColour::Instance();
    // The fallback is returned when the attribute is absent. Callers pass the current colour, so
    // assigning the result back leaves the field unchanged.
    auto colour = [&](const char* attribute, const juce::Colour& fallback) {
        const Attribute* found = find(attribute);
        return found == nullptr ? fallback : colours->GetColourFromAttribute(found, shared);
    };
    component.mForegroundColour = colour("fg-color", component.mForegroundColour);
    // Colours that go through a setter are guarded, so an absent attribute does not call the
    // setter.
    if (find("hover-color") != nullptr)
        component.SetHoverColour(colour("hover-color", component.mHoverColour));
    for (const char* gradient : {"bg-gradient", "fg-gradient"})
    {
        // The name is recorded whether or not this element uses the gradient.
        if (shared.mRecordUsedComponents)
            shared.mUsedComponents.insert(gradient);
        // The parenthesised choice yields the field itself, so a single assignment serves both
        // gradients.
        if (const Attribute* attribute = find(gradient))
            (std::string(gradient) == "bg-gradient" ? component.mBackgroundGradient : component.mForegroundGradient) =
                boolean(attribute);
    }
    if (find("text-color") != nullptr)
        component.SetTextColour(colour("text-color", component.mTextColour));
    component.mDisabledOverlayColour = colour("disable-color", component.mDisabledOverlayColour);
    component.mDisabledBackgroundColour = colour("bg-disable-color", component.mDisabledBackgroundColour);
    // The value is inverted, so disable="0" enables a component that was disabled before.
    if (const Attribute* disable = find("disable"))
        component.setEnabled(!XmlTools::GetBoolAttributeWithConstantMaps(disable, nodeName, constants, shared.mStringConstants));
    if (find("text-disable-color") != nullptr)
        component.SetTextDisabledColour(colour("text-disable-color", component.mTextDisabledColour));
    if (const Attribute* url = find("url"))
        component.SetUrl(text(url));

    // 13. Rotation.
    component.mRotation = Utils::GetFloatAttribute("rotate", node, style, 0.0f, constants, std::numeric_limits<float>::max());
    // An absent attribute gives exactly 0.0f, so the comparison is exact, and applying a layout
    // without rotation clears an earlier transform.
    if (component.mRotation == 0.0f)
    {
        if (component.isTransformed())
            component.setTransform(juce::AffineTransform());
    }
    else
    {
        component.ApplyRotation();
    }

    // 14. Visibility and behaviours.
    if (const Attribute* tooltip = find("tooltip"))
        component.mTooltip = text(tooltip);
    // Hiding takes a numeric expression: a result above 0 closes the component, while 0 or less
    // leaves its visibility alone. The hosted variants below are plain booleans.
    if (const Attribute* hide = find("hide"); hide != nullptr && Evaluate(hide, shared) > 0)
        component.CloseComponent(std::string());
    if (shared.mHosted)
    {
        if (const Attribute* hide = find("hide-if-hosted"); hide != nullptr && boolean(hide))
            component.CloseComponent(std::string());
        if (const Attribute* disable = find("disable-if-hosted"); disable != nullptr && boolean(disable))
            component.setEnabled(false);
    }
    if (const Attribute* shadow = find("dropshadow"); shadow != nullptr && boolean(shadow))
    {
        // Switching off first lets the second call start from the off state when the layout is
        // applied to a component that already has a shadow.
        component.SetDropShadow(false);
        component.SetDropShadow(true);
    }
    if (const Attribute* ellipsize = find("ellipsize"))
        component.mEllipsize = boolean(ellipsize);

    // 15. The component's own drawable.
    component.SetParentBounds(component.getWidth(), component.getHeight());
    // The component itself is the drawable being filled here. Its bounds are set beforehand, the
    // same order as for the extra drawables in step 18.
    KDrawable::GetDrawableAttribute(node, component, shared, true);

    // 16. Fit to text.
    const Attribute* fitHeightAttribute = find("fit-height-to-text");
    const Attribute* fitWidthAttribute = find("fit-width-to-text");
    const bool fitHeight = fitHeightAttribute != nullptr &&
                           XmlTools::GetBoolAttributeWithConstants(fitHeightAttribute, "fit-height-to-text", constants);
    const bool fitWidth = fitWidthAttribute != nullptr &&
                          XmlTools::GetBoolAttributeWithConstants(fitWidthAttribute, "fit-width-to-text", constants);
    if (fitHeight && fitWidth)
        THROW_EXCEPTION(name + ": fit-height-to-text and fit-width-to-text are incompatible");
    if (fitHeight)
    {
        // Relies on step 14 having read ellipsize already.
        if (component.mEllipsize)
            THROW_EXCEPTION(name + ": fit-height-to-text=\"1\" is not compatible with ellipsize=\"1\"");
        component.SetFitHeightToText(true);
        // SetText skips a text equal to the layout's: the layout's text is fitted here.
        if (component.GetTextMultiline())
            component.FitHeightToText();
    }
    else if (fitWidth)
    {
        // Fitting the width works on a single line of text, so multiline is refused before the
        // mode is switched on.
        if (component.GetTextMultiline())
            THROW_EXCEPTION(name + ": fit-width-to-text and text-multiline are incompatible");
        component.SetFitWidthToText(true);
        component.FitWidthToText();
    }

    // 17. Popup position.
    const std::string popup = Utils::GetStringAttribute("popup-position", node, style, shared.mStringConstants, "");
    if (!popup.empty())
    {
        std::vector<std::string> pieces;
        StringUtils::Split(popup, pieces, ",", false);
        if (pieces.size() != 2)
            THROW_EXCEPTION("Poupup position must be defined as a string \"x,y\" for component " + name);
        int px = 0;
        int py = 0;
        // Expressions are not evaluated here: "10,20" gives {10, 20}, while "PW,20" throws.
        if (!ParseWholeInt(pieces[0], px) || !ParseWholeInt(pieces[1], py))
            THROW_EXCEPTION("x and y position for popup must be integers for component " + name);
        component.mPopupPosition = {px, py};
    }

    // 18. Extra drawables, placed in the component's own area.
    if (const Node* graphics = node->first_node("graphics"))
    {
        // Inside "graphics" the component takes the place of the parent, so PW and PH become its
        // own size. The sibling edges are erased below, which keeps a drawable from picking up
        // positions that belong to the component's siblings. Nothing is restored afterwards; step
        // 2 sets PW and PH again for the next component that has a parent.
        constants["PW"] = W;
        constants["PH"] = H;
        constants["FILL"] = W;
        for (const char* placeholder : {"PXB", "PXE", "PYB", "PYE", "FILL"})
            constants.erase(placeholder);
        for (const Node* child = graphics->first_node(); child != nullptr; child = child->next_sibling())
        {
            const Attribute* titleAttribute = child->first_attribute("title");
            // The title is demanded before the kind is looked at, so an unknown element without
            // one fails here.
            XmlTools::RequireAttribute(titleAttribute, __FILE__, __LINE__, "title", "");
            const std::string title = text(titleAttribute);
            const std::string kind(child->name(), child->name_size());
            std::unique_ptr<IDrawable> made;
            if (kind == "drawable")
            {
                // The three kinds follow the same path: create, set the parent bounds, read the
                // attributes, then hand ownership to made.
                auto drawable = std::make_unique<KDrawable>(title);
                drawable->SetParentBounds(component.getWidth(), component.getHeight());
                KDrawable::GetDrawableAttribute(child, *drawable, shared, false);
                made = std::move(drawable);
            }
            else if (kind == "line")
            {
                auto line = std::make_unique<DrawableLine>(title);
                line->SetParentBounds(component.getWidth(), component.getHeight());
                DrawableLine::GetDrawableLineAttribute(child, *line, shared);
                made = std::move(line);
            }
            else if (kind == "drawable-image")
            {
                auto image = std::make_unique<DrawableImage>(title);
                image->SetParentBounds(component.getWidth(), component.getHeight());
                DrawableImage::GetDrawableImageAttribute(child, *image, shared);
                made = std::move(image);
            }
            else
            {
                throw Kelvora::CException("Unknown drawable type : " + kind + " for drawable " + title,
                                          "GetSmartComponentAttribute", __LINE__);
            }
            // Appended in document order, behind drawables the component already has.
            component.mGraphics.push_back(std::move(made));
        }
    }
}

// Makes a separate object through the copy constructor of the concrete type, owned by the caller;
// null gives null. A new kind of drawable needs a branch here as well as in step 18, or copying it
// throws.
std::unique_ptr<IDrawable> SmartComponent::CopyDrawable(const IDrawable* drawable)
{
    if (drawable == nullptr)
        return nullptr;
    // The most derived kind first, so an image drawable is not copied as its base.
    if (const auto* image = dynamic_cast<const DrawableImage*>(drawable))
        return std::make_unique<DrawableImage>(*image);
    if (const auto* plain = dynamic_cast<const KDrawable*>(drawable))
        return std::make_unique<KDrawable>(*plain);
    if (const auto* line = dynamic_cast<const DrawableLine*>(drawable))
        return std::make_unique<DrawableLine>(*line);
    throw Kelvora::CException("Can't copy drawable " + drawable->GetName() + ": Unknown drawable type.",
                              "CopyDrawable", __LINE__);
}
} // namespace JuceKelvoraLib::DeclarativeUI

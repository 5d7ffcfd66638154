/*
 * Loads, places and paints the pictures of a knob whose geometry and mouse zones come from
 * SoftKnob. SetSpecificAttributes lets the base read its part of the layout node, then registers
 * each image under a role name, and UpdateAfterChildrenLoading replaces a centre size of -1 by the
 * picture's own. Painting looks the images up again by role, so a role without a valid image is
 * skipped. The picture over the ring depends on mMouseZone, which the base class keeps up to date
 * in mouseMove. The centre rectangle is stored in design units and scaled whenever it is asked
 * for.
 */
#include "jucekelvoralib/src/widgets/sliders/SoftImageKnob.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
// A friend of SoftImageKnob, which is what lets the member pointers below name its protected
// fields.
struct SoftImageKnobTable
{
    static AttributesMap Build()
    {
        using K = SoftImageKnob;
        const juce::Colour notSet(DeclarativeUI::kUnsetColour);
        AttributesMap map(K::kElementName, SoftKnob::ViewAttributesMap());
        // The -1 defaults of width and height mean "use the picture's own size" and are resolved
        // in UpdateAfterChildrenLoading.
        map.DefImage<K>("center-image")
            .DefImage<K>("center-hover-image")
            .DefImage<K>("span-hover-image")
            .DefReadWrite("bg-image-color", &K::mBgImageColour, notSet)
            .DefReadWrite("span-hover-image-color", &K::mSpanHoverImageColour, notSet)
            .DefReadWrite("center-image-x", &K::mCenterImageX, 0)
            .DefReadWrite("center-image-y", &K::mCenterImageY, 0)
            .DefReadWrite("center-image-w", &K::mCenterImageW, -1)
            .DefReadWrite("center-image-h", &K::mCenterImageH, -1);
        return map;
    }
};

SoftImageKnob::SoftImageKnob(const std::string& name, const ISliderAttribute& attributes,
                             DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<uint32_t>& paramIds)
    : SoftKnob(name, attributes, generator, paramIds)
{
}

SoftImageKnob::~SoftImageKnob() = default;

const AttributesMap& SoftImageKnob::ViewAttributesMap()
{
    // Built on the first call and then shared by all knobs of this class.
    static const AttributesMap table = SoftImageKnobTable::Build();
    return table;
}

const AttributesMap& SoftImageKnob::GetAttributesMap() const
{
    return ViewAttributesMap();
}

void SoftImageKnob::SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    // The base goes first: it registers its own slots and settles the ring and centre values
    // before the picture attributes are read.
    SoftKnob::SetSpecificAttributes(node, shared);
    RegisterSlot<void(const std::string&)>("SetBgImageColor", DeclarativeUI::e_void_string,
                                           [this](const std::string& text) {
                                               mBgImageColour = SliderViews::ParseHexColour(text);
                                               repaint();
                                           });
    RegisterSlot<void(const std::string&)>("SetSpanHoverImageColor", DeclarativeUI::e_void_string,
                                           [this](const std::string& text) {
                                               mSpanHoverImageColour = SliderViews::ParseHexColour(text);
                                               // The tint shows only while the ring is hovered. A
                                               // change at another time needs no paint now, because
                                               // mouseMove repaints when the zone changes.
                                               if (mMouseZone == Ring)
                                                   repaint();
                                           });
    // The style's name is searched on the node alone, as no style is known yet. The lookups below
    // then get both node and style.
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(Utils::FindAttribute("predefined-style", node, nullptr),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const KColour& colours = *CSingleton<KColour>::Instance();
    const std::string name = getName().toStdString();
    // The field's present value is the fallback, so a layout without this attribute leaves the
    // colour as it was.
    mBgImageColour = colours.GetColourAttributeOr("bg-image-color", node, style, mBgImageColour, shared);

    // Through the image manager, as every image of a layout: paths stay under the resources.
    auto image = [&](const char* role, const std::string& path, int line) {
        // A path that was given but can't be loaded ends the setup with an exception naming the
        // role, the path and the component. The line is passed in so that the error points at the
        // attribute concerned and not at this lambda.
        if (!SetImage(role, path, true))
            throw CException(std::string("Can't find ") + role + " " + path + " for component " + name,
                             SliderViews::kErrorSource, line);
    };
    const std::string center = Utils::GetStringAttribute("center-image", node, style, shared.mStringConstants, "");
    if (!center.empty())
        image("center-image", center, __LINE__);
    const std::string hover =
        Utils::GetStringAttribute("center-hover-image", node, style, shared.mStringConstants, "");
    // Without a hover picture the centre picture serves both states, so PaintCenter finds an image
    // under either role. The result needs no check here, since the same path has just been loaded
    // as center-image or an exception would have left the method.
    if (!hover.empty())
        image("center-hover-image", hover, __LINE__);
    else if (!center.empty())
        SetImage("center-hover-image", center, true);
    const std::string span = Utils::GetStringAttribute("span-hover-image", node, style, shared.mStringConstants, "");
    if (!span.empty())
        image("span-hover-image", span, __LINE__);

    auto integer = [&](const char* attribute, int fallback) {
        return Utils::CheckAttributeRange<int>(attribute, node, style, fallback, shared.mConstants,
                                               std::numeric_limits<int>::max());
    };
    mCenterImageX = integer("center-image-x", 0);
    mCenterImageY = integer("center-image-y", 0);
    // Here -1 is a marker and not a size; it must survive until the centre image can be measured.
    mCenterImageW = integer("center-image-w", -1);
    mCenterImageH = integer("center-image-h", -1);
    mSpanHoverImageColour =
        colours.GetColourAttributeOr("span-hover-image-color", node, style, mSpanHoverImageColour, shared);
}

void SoftImageKnob::UpdateAfterChildrenLoading()
{
    // Needs SetSpecificAttributes to have run, which registers the image measured here. Width and
    // height are resolved separately: a width of 40 with a height of -1 on a 64 by 80 picture
    // gives 40 by 80, so the aspect ratio is not kept.
    SoftKnob::UpdateAfterChildrenLoading();
    const juce::Image center = GetImage("center-image");
    if (!center.isValid())
        return;
    if (mCenterImageW == -1)
        mCenterImageW = center.getWidth();
    if (mCenterImageH == -1)
        mCenterImageH = center.getHeight();
}

void SoftImageKnob::mouseEnter(const juce::MouseEvent& event)
{
    SoftKnob::mouseEnter(event);
    // The base repaints only if the centre's colours or shadows differ on hover, which says
    // nothing about the pictures, so this repaint is unconditional.
    repaint();
}

void SoftImageKnob::mouseExit(const juce::MouseEvent& event)
{
    SoftKnob::mouseExit(event);
    // The base repaints on exit only with a centre layer; a hover picture has to be replaced
    // without one too.
    repaint();
}

float SoftImageKnob::GetDesignScale() const
{
    // Only the height counts: a knob built 100 high and now 150 high gives 1.5, whatever its
    // width. The test also prevents a division by zero.
    return mInitialHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mInitialHeight) : 1.0f;
}

juce::Rectangle<int> SoftImageKnob::GetCenterImageBounds() const
{
    const float s = GetDesignScale();
    const float x = static_cast<float>(mCenterImageX);
    const float y = static_cast<float>(mCenterImageY);
    // The edges are rounded, not the size. At scale 1.5 an x of 11 and a width of 24 cover 16.5 to
    // 52.5, which becomes 16 to 53, so 37 pixels where the scaled width alone would give 36.
    const int x0 = static_cast<int>(std::floor(s * x));
    const int y0 = static_cast<int>(std::floor(s * y));
    const int x1 = static_cast<int>(std::ceil(s * (x + static_cast<float>(mCenterImageW))));
    const int y1 = static_cast<int>(std::ceil(s * (y + static_cast<float>(mCenterImageH))));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SoftImageKnob::PaintBackgroundImage(juce::Graphics& graphics)
{
    const int w = getWidth();
    const int h = getHeight();
    // With tint set, JUCE uses the picture's alpha as a mask and fills it with the colour. Without
    // it only the colour's opacity matters, so opaque white draws the picture unchanged.
    auto stretched = [&](const juce::Image& image, juce::Colour colour, bool tint) {
        graphics.setColour(colour);
        graphics.drawImage(image, 0, 0, w, h, 0, 0, image.getWidth(), image.getHeight(), tint);
    };
    const juce::Image background = GetImage("bg-image");
    if (background.isValid())
    {
        stretched(background, juce::Colours::white, false);
        // The tint goes over the picture already drawn: a translucent colour lets it show through,
        // an opaque one covers it.
        if (SliderViews::IsVisible(mBgImageColour))
            stretched(background, mBgImageColour, true);
    }
    if (mMouseZone != Ring)
        return;
    const juce::Image span = GetImage("span-hover-image");
    if (!span.isValid())
        return;
    // Unlike the background, a tint here replaces the picture's own colours. An unset colour draws
    // the picture as it is, a visible one fills its shape, and one that is set but not visible
    // draws nothing.
    if (!SliderViews::IsSet(mSpanHoverImageColour))
        stretched(span, juce::Colours::white, false);
    else if (SliderViews::IsVisible(mSpanHoverImageColour))
        stretched(span, mSpanHoverImageColour, true);
}

void SoftImageKnob::PaintCenter(juce::Graphics& graphics, bool highlighted, bool /*enabled*/)
{
    const juce::Colour learn = GetLearnOverlayColour(GetPaintedParamId());
    const juce::Image image = GetImage(highlighted ? "center-hover-image" : "center-image");
    if (image.isValid())
    {
        const juce::Rectangle<int> place = GetCenterImageBounds();
        graphics.setColour(juce::Colours::white);
        graphics.drawImage(image, place.getX(), place.getY(), place.getWidth(), place.getHeight(), 0, 0,
                           image.getWidth(), image.getHeight(), false);
        // The same rectangle and the picture's alpha are used again, so the overlay colours the
        // picture's shape and not its whole box.
        if (SliderViews::IsVisible(learn))
        {
            graphics.setColour(learn);
            graphics.drawImage(image, place.getX(), place.getY(), place.getWidth(), place.getHeight(), 0, 0,
                               image.getWidth(), image.getHeight(), true);
        }
    }
    // Called last so that the value line lies over the picture, and outside the test so that it
    // does not depend on a valid image.
    PaintCenterValue(graphics, learn);
}
} // namespace JuceKelvoraLib

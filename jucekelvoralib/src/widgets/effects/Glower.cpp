/*
 * Draws a glow around a single child, with a width that follows the wrapper's height. Create reads
 * the attributes, UpdateAfterChildrenLoading fixes the thickness at the loaded height and checks
 * the child, and resized reports later heights to it. PaintBackground then builds the child's
 * outline afresh and hands it to the look-and-feel to stroke.
 */
#include "jucekelvoralib/src/widgets/effects/Glower.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Exception.h"
#include "basictools/Singleton.h"

#include <limits>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
constexpr const char* kGlowerPath = "jucekelvoralib/src/widgets/Glower";
constexpr int kGlowerLineOneChild = 33;
} // namespace

Glower::Glower(const std::string& name, float thickness, juce::Colour colour)
    : SmartComponent(name), mThickness({thickness}), mColour(colour)
{
}

Glower::~Glower() = default;

Glower* Glower::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto thickness = Utils::GetRequiredAttributeWithMax<float>(
        "glow-thickness", node, style, shared.mConstants, name, std::numeric_limits<float>::max());
    const juce::Colour colour = KColour::Instance()->GetRequiredColourAttribute("glow-color", node, style, shared, name);
    return new Glower(name, thickness, colour);
}

void Glower::UpdateAfterChildrenLoading()
{
    mThickness.Fix(getHeight());
    // Checked here and not in the constructor, since the children are added after it; none or
    // several both throw.
    if (GetRelativeChildCount() != 1)
        throw CException("Glower component " + getName().toStdString() + " must have only one child.", kGlowerPath,
                         kGlowerLineOneChild);
}

void Glower::resized()
{
    mThickness.OnHeight(getHeight());
    SmartComponent::resized();
}

juce::Path Glower::OutlineOf(const SmartComponent& child)
{
    // Bounds are relative to the parent, so the path fits the wrapper's graphics without a shift.
    const juce::Rectangle<float> area = child.getBounds().toFloat();
    juce::Path path;
    const uint32_t corners = child.GetRoundedCorners();
    if (corners == KDrawable::kCornerNone)
    {
        path.addRectangle(area);
        return path;
    }
    const float size = child.GetRoundedCornersSize();
    const bool top = (corners & KDrawable::kCornerTop) != 0;
    const bool bottom = (corners & KDrawable::kCornerBottom) != 0;
    const bool left = (corners & KDrawable::kCornerLeft) != 0;
    const bool right = (corners & KDrawable::kCornerRight) != 0;
    // Each side rounds both corners it touches, in the order top left, top right, bottom left,
    // bottom right. With top and left set, only the bottom right stays square.
    path.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), size, size, top || left,
                             top || right, bottom || left, bottom || right);
    return path;
}

void Glower::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    // The count is tested first, so a paint with no child asks for none and draws only the
    // background.
    const SmartComponent* child = GetRelativeChildCount() == 0 ? nullptr : GetChildWithRelativeBoundsAt(0);
    if (child == nullptr || getHeight() <= 0)
        return;
    // Create passes the largest float as the thickness limit, so this clamp is what keeps the
    // stroked width within kMaxDecorationPixels.
    const float width = mThickness.Clamped(0, getHeight(), 0.0f, kMaxDecorationPixels);
    CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, OutlineOf(*child), mColour, 1.0f, width);
}

namespace DeclarativeUI
{
SmartComponent* CreateGlower(const SWidgetArgs& args)
{
    return Glower::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

/*
 * Shows a component cut to a polygon given by its layout element. Create reads the corners in
 * pixels, UpdateAfterChildrenLoading divides them by the size at that moment into a unit shape,
 * and LayoutChildren scales that shape to each new size for PaintBackground to clip with. The
 * polygon therefore stretches with the component.
 */
#include "jucekelvoralib/src/widgets/panels/CustomShapedComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Exception.h"

#include <limits>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
constexpr const char* kShapedPath = "jucekelvoralib/src/widgets/CustomShapedComponent";
constexpr int kShapedLineTooFewPoints = 106;
// Fewer than three corners enclose no area.
constexpr size_t kShapedMinPoints = 3;
} // namespace

CustomShapedComponent::CustomShapedComponent(const std::string& name, std::vector<juce::Point<float>> points)
    : SmartComponent(name), mPoints(std::move(points))
{
}

CustomShapedComponent::~CustomShapedComponent() = default;

CustomShapedComponent* CustomShapedComponent::Create(const XmlTools::Node* node, const std::string& name,
                                                     SShared& shared)
{
    // The corners are the element's own "point" children: no count comes from the file.
    std::vector<juce::Point<float>> points;
    constexpr int kMax = std::numeric_limits<int>::max();
    for (const XmlTools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Other child elements, comments and text between the points are skipped. The corners are
        // joined in the order they appear.
        if (child->type() != rapidxml::node_element || LayoutXml::NameOf(child) != "point")
            continue;
        const int x = Utils::GetRequiredAttributeWithMax<int>("x", child, nullptr, shared.mConstants, "", kMax);
        const int y = Utils::GetRequiredAttributeWithMax<int>("y", child, nullptr, shared.mConstants, "", kMax);
        points.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    // Checked before the component is allocated, so the exception leaves nothing to free. On
    // success the caller owns the returned object.
    if (points.size() < kShapedMinPoints)
        throw CException("CustomShapedComponent " + name + " needs at least 3 points to be drawn", kShapedPath,
                         kShapedLineTooFewPoints);
    return new CustomShapedComponent(name, std::move(points));
}

void CustomShapedComponent::UpdateAfterChildrenLoading()
{
    // A zero size would mean dividing by zero. The unit shape then stays as it is.
    if (mPoints.size() < kShapedMinPoints || getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    mUnitShape.clear();
    // At a size of 200 by 100 the corner (50, 50) becomes (0.25, 0.5). If the component later
    // grows to 400 by 100, LayoutChildren puts it at (100, 50).
    mUnitShape.startNewSubPath(mPoints.front().x / width, mPoints.front().y / height);
    for (size_t i = 1; i < mPoints.size(); ++i)
        mUnitShape.lineTo(mPoints[i].x / width, mPoints[i].y / height);
    mUnitShape.closeSubPath();
    // Any layout pass before this point had no unit shape to scale, so the real outline is built
    // now.
    LayoutChildren();
}

void CustomShapedComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Cleared before the size test, so a component without area does not keep the outline of its
    // former size.
    mShape.clear();
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    mShape = mUnitShape;
    mShape.applyTransform(
        juce::AffineTransform::scale(static_cast<float>(getWidth()), static_cast<float>(getHeight())));
    // Rounded after scaling: the radius is in pixels, and rounding the unit shape instead would
    // stretch the corners along with it.
    const float corner = GetRoundedCornersSize();
    if (corner > 0.0f)
        mShape = mShape.createPathWithRoundedCorners(corner);
    repaint();
}

// The clip does the shaping, so the fills below can be plain rectangles. The order sets what lies
// on top: background, border, text, and last the foreground colour over all of them, which must be
// translucent for the rest to show through.
void CustomShapedComponent::PaintBackground(juce::Graphics& graphics)
{
    graphics.reduceClipRegion(mShape);
    const juce::Rectangle<float> area = getLocalBounds().toFloat();
    graphics.setColour(mBgColour);
    graphics.fillRect(area);
    // Stroked twice as wide: the clip leaves the inner half, a border of the drawable's thickness.
    const float border = GetBorderThickness();
    if (border > 0.0f)
    {
        graphics.setColour(mBorderColour);
        graphics.strokePath(mShape, juce::PathStrokeType(2.0f * border, juce::PathStrokeType::mitered,
                                                         juce::PathStrokeType::butt));
    }
    PaintText(graphics, GetEllipsize());
    graphics.setColour(GetForegroundColour());
    graphics.fillRect(area);
}

namespace DeclarativeUI
{
SmartComponent* CreateCustomShapedComponent(const SWidgetArgs& args)
{
    return CustomShapedComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

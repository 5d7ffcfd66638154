/*
 * Paints a black drop shadow for a single child and keeps mShowShadow, which decides whether it is
 * drawn, in step with that child. Create reads sizes and strength; UpdateAfterChildrenLoading
 * fixes the sizes, checks the child and starts listening to it. After that the listener callbacks
 * set the flag and ask for a repaint, while PaintBackground takes the child's bounds and the
 * scaled sizes as they are at that moment.
 */
#include "jucekelvoralib/src/widgets/effects/Shadower.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
constexpr const char* kShadowerPath = "jucekelvoralib/src/widgets/Shadower";
constexpr int kShadowerLineOneChild = 47;

// The integer part, kept in range: an offset far outside the wrapper draws nothing anyway.
int ShadowOffsetPixels(float pixels)
{
    // Casting a float beyond the int range is undefined, so it is clamped first, to 16777216
    // either way. The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    constexpr float kLimit = 1 << 24;
    return static_cast<int>(std::clamp(pixels, -kLimit, kLimit));
}

juce::uint8 ShadowAlphaByte(float alpha)
{
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    // The factor just under 256 spreads the fractions evenly over the bytes without reaching 256:
    // 0.4 gives 102 and 0.999 gives 255.
    return static_cast<juce::uint8>(alpha * 255.996f);
}
} // namespace

Shadower::Shadower(const std::string& name, float radius, float offsetX, float offsetY, float alpha)
    : SmartComponent(name), ISmartComponentListener(name), mSizes({radius, offsetX, offsetY}), mAlpha(alpha)
{
}

Shadower::~Shadower() = default;

Shadower* Shadower::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    constexpr float kMax = std::numeric_limits<float>::max();
    const float radius = Utils::GetFloatAttribute("radius", node, style, 4.0f, shared.mConstants, kMax);
    const float offsetX = Utils::GetFloatAttribute("off-x", node, style, 2.0f, shared.mConstants, kMax);
    const float offsetY = Utils::GetFloatAttribute("off-y", node, style, 2.0f, shared.mConstants, kMax);
    // Stored as read; ShadowAlphaByte limits it when painting, so 1.5 draws like 1.
    const float alpha = Utils::GetFloatAttribute("alpha", node, style, 0.4f, shared.mConstants, kMax);
    return new Shadower(name, radius, offsetX, offsetY, alpha);
}

void Shadower::UpdateAfterChildrenLoading()
{
    mSizes.Fix(getHeight());
    if (GetRelativeChildCount() != 1)
        throw CException("Shadower component " + getName().toStdString() + " must have only one child.", kShadowerPath,
                         kShadowerLineOneChild);
    SmartComponent* child = GetChildWithRelativeBoundsAt(0);
    auto* button = dynamic_cast<Button*>(child);
    // Stays false for a child of another kind, whose toggle callbacks are then ignored.
    mFollowsButton = button != nullptr;
    // A button already on at the build (its parameter set before the editor opened) is drawn
    // pressed from the start, not only after its first toggle.
    if (button != nullptr)
        mShowShadow = !button->GetToggleState();
    // Comes after the count check, so a failed build has registered nothing with a child.
    child->AddListener(this);
}

void Shadower::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    SmartComponent::InitAfterAllGUILoaded(rootView);
    // The bound button reads its parameter once the whole tree is there.
    if (auto* button = mFollowsButton && GetRelativeChildCount() == 1
                           ? dynamic_cast<Button*>(GetChildWithRelativeBoundsAt(0))
                           : nullptr)
        mShowShadow = !button->GetToggleState();
}

void Shadower::resized()
{
    mSizes.OnHeight(getHeight());
    SmartComponent::resized();
}

void Shadower::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    SmartComponent* child = GetRelativeChildCount() == 1 ? GetChildWithRelativeBoundsAt(0) : nullptr;
    if (!mShowShadow || child == nullptr || getHeight() <= 0)
        return;
    const int height = getHeight();
    const auto radius = static_cast<int>(mSizes.Clamped(0, height, 0.0f, kMaxDecorationPixels));
    const juce::Point<int> offset(ShadowOffsetPixels(mSizes.Pixels(1, height)), ShadowOffsetPixels(mSizes.Pixels(2, height)));
    // The shadow is that of the child's rectangle, even if the child has rounded corners.
    juce::DropShadow(juce::Colours::black.withAlpha(ShadowAlphaByte(mAlpha)), radius, offset)
        .drawForRectangle(graphics, child->getBounds());
}

void Shadower::onSmartComponentButtonStateChanged(SmartComponent* component)
{
    if (!mFollowsButton)
        return;
    if (auto* button = dynamic_cast<Button*>(component))
    {
        mShowShadow = !button->GetToggleState();
        repaint();
    }
}

bool Shadower::onSmartComponentVisibilityChanging(SmartComponent* /*component*/, bool visible)
{
    // Takes the state from the argument, as the child's own visibility need not have changed yet
    // when this is called.
    mShowShadow = visible;
    repaint();
    return true;
}

namespace DeclarativeUI
{
SmartComponent* CreateShadower(const SWidgetArgs& args)
{
    return Shadower::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

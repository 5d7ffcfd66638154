/*
 * Keeps what a tutorial step points at, has Geometry::Compute turn it into holes, and serves both
 * painting and hit testing from that one result. Setting targets or zones, scrolling, and a listed
 * target's move or visibility change recompute at once through UpdateFocus. Layout and the
 * deletion of a listed target only set mDirty, which the next paint or hit test resolves.
 * SetHighlightedComponent just stores its argument, so the highlight takes effect with the next
 * update.
 */
#include "jucekelvoralib/src/Tutorials/TutoFocusComponent.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Tutorials/TutoViewportLink.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace TutorialFocusNames = WidgetBatchNames::TutorialFocusNames;
namespace Geometry = TutoFocusGeometry;
using DeclarativeUI::e_void_int;
using DeclarativeUI::SlotOf;

TutoFocusComponent::TutoFocusComponent(const std::string& name, const DeclarativeUI::SShared& shared)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mShared(&shared)
{
    // The int that comes with the signal is ignored: UpdateFocus reads the scroll offset from the
    // viewport itself.
    RegisterSlot(
        TutorialFocusNames::kViewportScrolled, e_void_int,
        SlotOf<e_void_int>([this](int) { Guarded(TutorialFocusNames::kViewportScrolled, [this] { UpdateFocus(); }); }));
}

TutoFocusComponent::~TutoFocusComponent()
{
    // The list holds live components only: a deleted one has left it.
    ClearFocusList();
}

TutoFocusComponent* TutoFocusComponent::Create(const XmlTools::Node* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    namespace U = DeclarativeUI::UIBuilderUtils;
    // Held by a unique_ptr until the end, so that an exception while attributes are read or the
    // viewport is linked frees the overlay. The release hands ownership to the caller.
    auto overlay = std::make_unique<TutoFocusComponent>(name, shared);
    const XmlTools::Node* style = U::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                           shared.mPredefinedStyles, shared.mStringConstants);
    const std::string colour =
        U::GetStringAttribute(TutorialFocusNames::kFocusColor, node, style, shared.mStringConstants, "");
    if (!colour.empty())
        overlay->mFocusColour = KColour::Instance()->ResolveColour(shared, colour);
    overlay->mZoomable = TutoViewportLink::Link(node, *overlay, shared, __FILE__, __LINE__);
    return overlay.release();
}

// ---- Targets ----

bool TutoFocusComponent::IsFocused(const SmartComponent* component) const
{
    // Compares pointers only and never dereferences component.
    return std::find(mFocusList.begin(), mFocusList.end(), component) != mFocusList.end();
}

void TutoFocusComponent::ClearFocusList()
{
    // Entries can be null because SetFocusedComponents copies the caller's vector unfiltered.
    for (SmartComponent* component : mFocusList)
        if (component != nullptr)
            component->RemoveListener(this);
    mFocusList.clear();
}

// The single target is held by a SafePointer and stays out of the focus list, so no listener is
// registered on it and its deletion merely empties the pointer. Passing null leaves the zones, the
// highlight and the panel as the only holes.
void TutoFocusComponent::SetFocusedComponent(SmartComponent* component)
{
    mMargins = {};
    mSingleFocus = component;
    ClearFocusList();
    mSplitZones = false;
    UpdateFocus();
}

void TutoFocusComponent::SetFocusedComponents(const std::vector<SmartComponent*>& components, bool splitZones,
                                              int extendTop, int extendBottom, int extendLeft, int extendRight)
{
    mMargins = {extendTop, extendBottom, extendLeft, extendRight};
    mSingleFocus = nullptr;
    // Must come before the assignment below: once the list is overwritten, the pointers needed to
    // stop listening to the old targets are gone.
    ClearFocusList();
    mFocusList = components;
    mSplitZones = splitZones;
    for (SmartComponent* component : mFocusList)
        if (component != nullptr)
            component->AddListener(this);
    UpdateFocus();
}

void TutoFocusComponent::SetHighlightedComponent(SmartComponent* component)
{
    mHighlighted = component;
}

void TutoFocusComponent::SetZones(const std::vector<TutorialZone>& zones)
{
    mZones.clear();
    // The zones are stored in pixels at this scale, and LayoutChildren measures the next scale
    // change against it.
    mScale = GetScale();
    if (zones.size() > kMaxZones)
        CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kWarning,
                                          "Tutorials : only the first 256 zones of a step are shown.");
    // RectangleList keeps its entries disjoint: a zone added over an earlier one clips the earlier
    // one, so two overlapping zones can end up as three or more rectangles, each with a hole of
    // its own.
    const size_t count = std::min(zones.size(), kMaxZones);
    for (size_t i = 0; i < count; ++i)
        mZones.add(Geometry::ScaledZone(zones[i], mScale));
    UpdateFocus();
}

// ---- Geometry ----

juce::Rectangle<int> TutoFocusComponent::AreaOf(const juce::Component& component) const
{
    // Maps the component's own bounds into the overlay's coordinates, whatever parents lie between
    // the two.
    return getLocalArea(&component, component.getLocalBounds());
}

void TutoFocusComponent::UpdateFocus()
{
    mDirty = false;
    Geometry::SInput input;
    input.mWidth = getWidth();
    input.mHeight = getHeight();
    // A single target is taken as it is. List entries are skipped when null or not requested
    // visible and, in split mode, when highlighted, because the highlight gets its own hole
    // further down.
    if (mSingleFocus != nullptr)
        input.mTargets.push_back(AreaOf(*mSingleFocus));
    else
        for (SmartComponent* component : mFocusList)
            if (component != nullptr && component->GetRequestedVisible() &&
                !(mSplitZones && component == mHighlighted.getComponent()))
                input.mTargets.push_back(AreaOf(*component));
    input.mSplit = mSplitZones;
    input.mMargins = mMargins;
    input.mZones = mZones;
    input.mScroll = TutoViewportLink::ScrollOffset(mZoomable.getComponent());
    if (mHighlighted != nullptr)
        input.mHighlight = AreaOf(*mHighlighted);
    if (mMainComponent != nullptr)
        input.mPanel = AreaOf(*mMainComponent);
    mGeometry = Geometry::Compute(input);
    // An invalid image makes the next paint draw the overlay again even if the pixel scale has not
    // changed.
    mOverlayImage = {};
    repaint();
}

void TutoFocusComponent::DrawOverlay(juce::Graphics& graphics) const
{
    graphics.setColour(mOverlayColour);
    for (const juce::Rectangle<int>& area : mGeometry.mDarkRegion)
        graphics.fillRect(area);
    const size_t rings = mGeometry.mInnerOutlines.size();
    for (size_t i = 0; i < rings; ++i)
    {
        // Only the last ring can be the highlight's: with two split targets and a highlight there
        // are three rings, and i = 2 takes the highlight colours.
        const bool highlight = mGeometry.mHighlightRing && i + 1 == rings;
        const juce::Colour inner = highlight ? juce::Colour(kHighlightInner) : mFocusColour;
        const juce::Colour outer = highlight ? juce::Colour(kHighlightOuter) : mFocusColour.withAlpha(kGlowOuterAlpha);
        const Geometry::Outline& in = mGeometry.mInnerOutlines[i];
        const Geometry::Outline& out = mGeometry.mOuterOutlines[i];
        // A quad per pair of points, its colour fading from the inner side to the outer one.
        for (size_t k = 0; k + 1 < in.size() && k + 1 < out.size(); ++k)
        {
            juce::Path quad;
            quad.startNewSubPath(in[k]);
            quad.lineTo(in[k + 1]);
            quad.lineTo(out[k + 1]);
            quad.lineTo(out[k]);
            quad.closeSubPath();
            graphics.setGradientFill(
                juce::ColourGradient(inner, (in[k] + in[k + 1]) * 0.5f, outer, (out[k] + out[k + 1]) * 0.5f, false));
            graphics.fillPath(quad);
        }
    }
}

void TutoFocusComponent::paint(juce::Graphics& graphics)
{
    Guarded("paint", [&] {
        // Comes before the image test, since UpdateFocus also drops the cached image.
        if (mDirty)
            UpdateFocus();
        const float pixelScale = graphics.getInternalContext().getPhysicalPixelScaleFactor();
        // Rounded up so that a partly covered physical pixel at the edge still belongs to the
        // image: 801 wide at a scale of 1.25 is 1001.25, so 1002.
        const int width = static_cast<int>(std::ceil(static_cast<float>(getWidth()) * pixelScale));
        const int height = static_cast<int>(std::ceil(static_cast<float>(getHeight()) * pixelScale));
        // Beyond the side limit the overlay is drawn straight into the target, without a cached
        // image. An empty size takes the same path, as it has no pixels to cache.
        if (width <= 0 || height <= 0 || width > kMaxSnapshotSide || height > kMaxSnapshotSide)
        {
            DrawOverlay(graphics);
            return;
        }
        // Drawn once per geometry and physical scale; a paint only copies the image.
        if (pixelScale != mImageScale || !mOverlayImage.isValid())
        {
            mOverlayImage = juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
            juce::Graphics image(mOverlayImage);
            image.addTransform(juce::AffineTransform::scale(pixelScale));
            DrawOverlay(image);
            mImageScale = pixelScale;
        }
        // The context already maps logical to physical pixels, so the image is drawn with the
        // inverse scale to land pixel on pixel. At a scale of 2 an overlay 800 wide has an image
        // 1600 wide, drawn at half size.
        if (pixelScale == 1.0f)
            graphics.drawImageAt(mOverlayImage, 0, 0);
        else
            graphics.drawImageTransformed(mOverlayImage, juce::AffineTransform::scale(1.0f / pixelScale));
    });
}

// ---- The editor around it ----

void TutoFocusComponent::UpdateAfterChildrenLoading()
{
    // A name missing from the shared map gives null; the panel's hole or the keyboard's darkening
    // is then left out.
    const auto lookUp = [this](const char* name) -> SmartComponent* {
        const auto found = mShared->mComponents.find(name);
        return found == mShared->mComponents.end() ? nullptr : found->second;
    };
    mMainComponent = lookUp("Tutorial_Main");
    mKeyboard = lookUp("Keyboard");
    // Saved here, before visibilityChanged can replace the colour, because this is the value it
    // puts back when the overlay hides.
    if (mKeyboard != nullptr)
        mSavedKeyboardColour = mKeyboard->GetBgColour();
}

void TutoFocusComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // The recomputation waits for the next paint or hit test, so several layouts in a row cost one
    // update.
    mDirty = true;
    const float scale = GetScale();
    // The stored zones are pixels at mScale and must follow the new scale: from 1.0 to 1.5 the
    // ratio is 1.5 and a zone at x = 100 moves to 150. The check on mScale keeps the division from
    // a zero divisor, and mScale advances together with the zones so that no ratio is applied
    // twice.
    if (scale != mScale && mScale > 0.0f)
    {
        const double ratio = static_cast<double>(scale) / static_cast<double>(mScale);
        juce::RectangleList<int> rescaled;
        for (const juce::Rectangle<int>& zone : mZones)
            rescaled.add(Geometry::RescaledZone(zone, ratio));
        mZones.swapWith(rescaled);
        mScale = scale;
    }
    repaint();
}

void TutoFocusComponent::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (mKeyboard == nullptr)
        return;
    mKeyboard->SetBgColour(isVisible() ? mOverlayColour : mSavedKeyboardColour);
    mKeyboard->repaint();
}

// False makes JUCE look for a component further down, which is how a click in a hole reaches the
// editor. The holes include the panel's, and the geometry is refreshed first so that clicks match
// the current layout.
bool TutoFocusComponent::hitTest(int x, int y)
{
    if (mDirty)
        UpdateFocus();
    for (const juce::Rectangle<int>& hole : mGeometry.mHoles)
        if (hole.contains(x, y))
            return false;
    if (mZoomable != nullptr)
    {
        juce::ScrollBar& bar = mZoomable->GetVerticalScrollBar();
        if (bar.isVisible() && getLocalArea(&bar, bar.getLocalBounds()).contains(x, y))
            return false;
    }
    return true;
}

void TutoFocusComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The base class sees the wheel only when the link to the viewport did not take it.
    if (!TutoViewportLink::ForwardWheel(mZoomable.getComponent(), event, wheel))
        SmartComponent::mouseWheelMove(event, wheel);
}

// ---- Listener callbacks ----

void TutoFocusComponent::onSmartComponentMoved(SmartComponent* component)
{
    if (IsFocused(component))
        Guarded("onSmartComponentMoved", [this] { UpdateFocus(); });
}

bool TutoFocusComponent::onSmartComponentVisibilityChanging(SmartComponent* component, bool)
{
    if (IsFocused(component))
        Guarded("onSmartComponentVisibilityChanging", [this] { UpdateFocus(); });
    return true;
}

void TutoFocusComponent::onSmartComponentDeleted(SmartComponent* component)
{
    // Erases by pointer value, duplicates included, without touching the component that is going
    // away. The recomputation is left to the next paint or hit test instead of running in the
    // middle of the deletion.
    mFocusList.erase(std::remove(mFocusList.begin(), mFocusList.end(), component), mFocusList.end());
    mDirty = true;
    repaint();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateTutoFocusComponent(const SWidgetArgs& args)
{
    return TutoFocusComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI

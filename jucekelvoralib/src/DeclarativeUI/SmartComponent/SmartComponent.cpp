/*
 * Joins a JUCE component with a drawable and passes changes of visibility, skin, display and alpha
 * down through the relative children. Changes are also reported to listeners and, for text and
 * opening or closing, through named signals. Methods that still have work to do after a
 * notification stop when NotifyListeners or an Emit call returns false. Listener links are stored
 * on both sides, in mListeners and in the listener's mObservedComponents, and the two must change
 * together.
 */
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentBuiltInSignals.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent::SmartComponent(const std::string& name)
    : juce::Component(juce::String(name)), KDrawable(name),
      mHoverColour(KColour::Instance()->GetColour("sc-hover"))
{
    setRepaintsOnMouseActivity(false);
}

SmartComponent::~SmartComponent()
{
    // Listeners usually answer by removing themselves: walk a copy.
    const std::vector<ISmartComponentListener*> listeners(mListeners.begin(), mListeners.end());
    // An earlier callback may have removed a later listener, which the copy still names. Checking
    // mListeners before each call keeps a removed listener from being called.
    for (ISmartComponentListener* listener : listeners)
        if (mListeners.count(listener) != 0)
            listener->onSmartComponentDeleted(this);
    // Listeners that did not remove themselves still point back here; without this step they would
    // keep the address of a destroyed component.
    for (ISmartComponentListener* listener : mListeners)
        listener->mObservedComponents.erase(this);
    mListeners.clear();
    // JUCE stores only a plain pointer to the effect, so it is cleared before mDropShadow is
    // destroyed. An effect set by someone else is left in place.
    if (mDropShadow != nullptr && getComponentEffect() == mDropShadow.get())
        setComponentEffect(nullptr);
    // The signals go before the children, as the members below them are destroyed.
    mBuiltInSignals.reset();
    RemoveAllChildrenWithRelativeBounds();
}

void SmartComponent::AddListener(ISmartComponentListener* listener)
{
    if (listener == nullptr)
        return;
    CLog::Instance()->Log("gui", CLog::kDebug, "Add Listeners for widget ", getName().toStdString(), " : ",
                          listener->GetListenerName());
    mListeners.insert(listener);
    listener->mObservedComponents.insert(this);
}

void SmartComponent::RemoveListener(ISmartComponentListener* listener)
{
    // The pointer is searched for before it is used, so one that is not registered, null included,
    // is never dereferenced.
    auto found = mListeners.find(listener);
    if (found == mListeners.end())
        return;
    CLog::Instance()->Log("gui", CLog::kDebug, "Remove Listeners for widget ", getName().toStdString(), " : ",
                          listener->GetListenerName());
    mListeners.erase(found);
    listener->mObservedComponents.erase(this);
}

void SmartComponent::setVisible(bool visible)
{
    // The wish is stored before the listeners are asked, so a refused change can still be carried
    // out later by ApplyRequestedVisibility.
    mRequestedVisible = visible;
    bool accepted = true;
    if (!NotifyListeners([&](ISmartComponentListener* listener) {
            // The call stands left of the && so that a listener is still asked after an earlier
            // one has refused; a single refusal is enough to stop the change.
            accepted = listener->onSmartComponentVisibilityChanging(this, visible) && accepted;
        }))
        return;
    if (!accepted)
        return;
    juce::Component::setVisible(visible);
    // isShowing also depends on the parents: a component made visible inside a hidden parent
    // reports false here.
    NotifyShowingChanged(isShowing());
    // JUCE calls visibilityChanged only on the component whose own flag changed, so the children
    // are told by hand.
    for (SRelativeChild& entry : mRelativeChildren)
        entry.mChild->visibilityChanged();
}

void SmartComponent::ApplyRequestedVisibility()
{
    juce::Component::setVisible(mRequestedVisible);
}

void SmartComponent::NotifyShowingChanged(bool showing)
{
    if (!NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentShowingChanged(this, showing); }))
        return;
    // A child that is itself invisible is not showing whatever its parent does, so its whole
    // branch is skipped.
    for (SRelativeChild& entry : mRelativeChildren)
        if (entry.mChild->isVisible())
            entry.mChild->NotifyShowingChanged(showing);
}

void SmartComponent::OpenComponent(const std::string& /*effect*/)
{
    const bool wasVisible = isVisible();
    // Listeners run inside setVisible and may delete this component, so the safe pointer is tested
    // before any member is used again.
    juce::Component::SafePointer<juce::Component> self(this);
    setVisible(true);
    if (self == nullptr || !EmitVoid("IsVisible") || !EmitInt("VisibilityChanged", 1))
        return;
    // The first two signals go out on every call that gets this far, even if the component was
    // already open; SwitchToVisible marks a real transition. Opening an open component thus emits
    // IsVisible and VisibilityChanged(1) only.
    if (!wasVisible)
        EmitVoid("SwitchToVisible");
}

void SmartComponent::CloseComponent(const std::string& /*effect*/)
{
    const bool wasVisible = isVisible();
    juce::Component::SafePointer<juce::Component> self(this);
    setVisible(false);
    if (self == nullptr || !EmitVoid("IsNotVisible") || !EmitInt("VisibilityChanged", 0))
        return;
    if (wasVisible)
        EmitVoid("SwitchToNotVisible");
}

void SmartComponent::OpenOrClose(int value)
{
    // Zero and negative values close, positive ones open; CloseOrOpen is the exact reverse.
    if (value <= 0)
        CloseComponent(std::string());
    else
        OpenComponent(std::string());
}

void SmartComponent::CloseOrOpen(int value)
{
    if (value <= 0)
        OpenComponent(std::string());
    else
        CloseComponent(std::string());
}

void SmartComponent::ApplyTextColourForEnablement()
{
    KDrawable::SetTextColour(isEnabled() ? mTextColour : mTextDisabledColour);
}

void SmartComponent::enablementChanged()
{
    ApplyTextColourForEnablement();
    repaint();
}

void SmartComponent::SetTextColour(const juce::Colour& colour)
{
    mTextColour = colour;
    // The first text colour also becomes the disabled colour while that is unset. Setting red and
    // then blue leaves disabled text red until SetTextDisabledColour is called.
    if (mTextDisabledColour.getARGB() == kUnsetColour)
        mTextDisabledColour = colour;
    ApplyTextColourForEnablement();
}

void SmartComponent::SetTextDisabledColour(const juce::Colour& colour)
{
    mTextDisabledColour = colour;
    ApplyTextColourForEnablement();
}

void SmartComponent::SetFitHeightToText(bool fit)
{
    mFitHeightToText = fit;
    // The two fits exclude each other, and the last one switched on wins. Switching one off does
    // not bring the other back.
    if (fit)
        mFitWidthToText = false;
}

void SmartComponent::SetFitWidthToText(bool fit)
{
    mFitWidthToText = fit;
    if (fit)
        mFitHeightToText = false;
}

void SmartComponent::SetText(std::string_view text)
{
    // Setting an equal text emits no signal and does not fit the size again.
    if (GetText() == text)
        return;
    KDrawable::SetText(text);
    // The signals carry a local copy, so a handler that sets another text does not change the
    // string still being delivered.
    const std::string stored = GetText();
    if (!EmitString("TextChanged", stored) || !EmitVoid("TextChangedVoid"))
        return;
    // Fitting the height also requires GetFitted, while fitting the width does not.
    if (mFitHeightToText && GetFitted())
        FitHeightToText();
    else if (mFitWidthToText)
        FitWidthToText();
}

void SmartComponent::FitHeightToText()
{
    // An empty text keeps the height of one font line instead of collapsing to zero. Fractions
    // round up, so 17.2 gives 18 and the last line is not cut.
    const float height = GetText().empty() ? GetFont().getHeight() : GetTextBounds(mEllipsize).getBottom();
    SetHeight(static_cast<int>(std::ceil(height)));
    RerecordInParent();
}

void SmartComponent::FitWidthToText()
{
    const juce::Font font = GetFont();
    // One space on each side of the text is measured too, which gives a margin that grows with the
    // font.
    SetWidth(static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String(" " + GetText() + " ")))));
    RerecordInParent();
}

void SmartComponent::SetSkin(const std::string& skin)
{
    // The skin is set in the shared image manager, from which UpdateSkin reads it back for this
    // component, its graphics and its relative children.
    KelvoraImageManager::Instance()->SetSkin(skin);
    UpdateSkin();
    repaint();
}

void SmartComponent::UpdateSkin()
{
    const std::string skin = KelvoraImageManager::Instance()->GetSkin();
    KDrawable::ApplySkin(skin);
    for (auto& graphic : mGraphics)
        graphic->ApplySkin(skin);
    for (SRelativeChild& entry : mRelativeChildren)
        entry.mChild->UpdateSkin();
    repaint();
}

void SmartComponent::OnDisplayChanged()
{
    for (SRelativeChild& entry : mRelativeChildren)
        entry.mChild->OnDisplayChanged();
}

void SmartComponent::SetSize(int width, int height)
{
    setSize(width, height);
}

void SmartComponent::SetHeight(int height)
{
    setSize(getWidth(), height);
}

void SmartComponent::SetWidth(int width)
{
    setSize(width, getHeight());
}

int SmartComponent::GetAvailableDisplayHeight() const
{
    const juce::Point<int> corner = getScreenPosition();
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    const juce::Displays::Display* chosen = nullptr;
    for (const auto& display : displays)
        if (display.userArea.contains(corner))
        {
            chosen = &display;
            break;
        }
    if (chosen == nullptr)
    {
        int best = -1;
        for (const auto& display : displays)
        {
            const auto centre = display.userArea.getCentre();
            const int distance = static_cast<int>(centre.getDistanceFrom(corner));
            // With the corner on no display, the one with the nearest centre is taken. Distances
            // are cut to whole pixels, and on a tie the later display wins.
            if (best < 0 || distance <= best)
            {
                best = distance;
                chosen = &display;
            }
        }
    }
    // The own y position is subtracted from the full height of the chosen display: 1080 high with
    // y at 200 gives 880. Without any display the result is just the negated y.
    return chosen == nullptr ? -getY() : chosen->totalArea.getHeight() - getY();
}

juce::Rectangle<int> SmartComponent::GetScaledBounds() const
{
    // Position and size are both scaled, then the edges are rounded outwards. At scale 1.5, bounds
    // of 10, 10, 15, 15 become 15, 15, 23, 23.
    return getBounds().toFloat().transformedBy(juce::AffineTransform::scale(GetScale())).getSmallestIntegerContainer();
}

void SmartComponent::SetUrl(const std::string& url)
{
    mUrl = url;
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void SmartComponent::SetAlpha(float alpha, bool recursive)
{
    // Opacity is rounded to the 256 steps that JUCE stores, so that the comparison with getAlpha
    // can match exactly. An alpha of 0.5 gives transparency 128 and opacity 127/255; values
    // outside 0 to 1 are clamped.
    const long transparency = std::lround(255.0 - static_cast<double>(alpha) * 255.0);
    const float opacity = static_cast<float>(255 - std::clamp<long>(transparency, 0, 255)) / 255.0f;
    if (getAlpha() != opacity)
        setAlpha(opacity); // calls the toolkit's alpha-changed hook
    if (recursive)
        for (SRelativeChild& entry : mRelativeChildren)
            entry.mChild->SetAlpha(alpha, true);
}

bool SmartComponent::IsHovered() const
{
    return mForcedHover || isMouseOver(false);
}

bool SmartComponent::HasOpenGLContent() const
{
    if (IsOpenGLRendered())
        return true;
    // Invisible children do not count, but the visibility of this component itself is not tested.
    for (const SRelativeChild& entry : mRelativeChildren)
        if (entry.mChild->isVisible() && entry.mChild->HasOpenGLContent())
            return true;
    return false;
}

void SmartComponent::SetHoverColour(const juce::Colour& colour)
{
    mHoverColour = colour;
    // Repainting on mouse activity is off from construction and is enabled only by a colour whose
    // ARGB value lies above kUnsetColour.
    setRepaintsOnMouseActivity(colour.getARGB() > kUnsetColour);
}

void SmartComponent::SetHighlighted(bool highlighted)
{
    mHighlighted = highlighted;
    repaint();
}

void SmartComponent::SetDropShadow(bool shadow)
{
    if (shadow)
    {
        if (mDropShadow == nullptr)
            mDropShadow = std::make_unique<juce::DropShadowEffect>();
        mDropShadow->setShadowProperties(juce::DropShadow(juce::Colour(0x90000000u), 4, {0, 0}));
        setComponentEffect(mDropShadow.get());
        return;
    }
    // The effect is detached before reset frees it, since the component would otherwise keep a
    // dangling pointer.
    if (mDropShadow != nullptr && getComponentEffect() == mDropShadow.get())
        setComponentEffect(nullptr);
    mDropShadow.reset();
}

void SmartComponent::SetReplacementImage(const juce::Image& image)
{
    mReplacementImage = image;
}

SmartComponent* SmartComponent::FindSmartComponentParent() const
{
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(parent))
            return smart;
    return nullptr;
}

IDrawable* SmartComponent::FindGraphic(const std::string& name) const
{
    for (const auto& graphic : mGraphics)
        if (graphic->GetName() == name)
            return graphic.get();
    return nullptr;
}

SmartComponent* SmartComponent::FindOptionalChild(const std::string& name, bool recursive) const
{
    // All direct children are compared before any of them is searched, so a direct child wins over
    // a deeper one of the same name. Below that level the branches are searched in list order.
    for (const auto& entry : mRelativeChildren)
        if (entry.mName == name)
            return entry.mChild.get();
    if (recursive)
        for (const auto& entry : mRelativeChildren)
            if (SmartComponent* found = entry.mChild->FindOptionalChild(name, true); found != nullptr)
                return found;
    return nullptr;
}

SmartComponent* SmartComponent::FindChild(const std::string& name, bool recursive)
{
    // Only this outermost call reports a miss, and builds its text only when it is logged.
    if (SmartComponent* found = FindOptionalChild(name, recursive))
        return found;
    CLog* log = CLog::Instance();
    if (log->IsEnabled("gui", CLog::kInfo))
        log->Log("gui", CLog::kInfo, "Child ", name, " not found for component ", getName().toStdString(),
                 " - recursive search : ", recursive ? 1 : 0);
    return nullptr;
}

void SmartComponent::resized()
{
    // Children are laid out first, so listeners see them in their new places. The result of
    // NotifyListeners can be ignored because nothing follows it.
    LayoutChildren();
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentResized(this); });
}

void SmartComponent::moved()
{
    // A JUCE transform acts in the parent's coordinates, so a rotation set for the old position
    // has to be applied again after a move.
    if (mRotation != 0.0f)
        ApplyRotation();
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMoved(this); });
}

void SmartComponent::ResizeDrawables()
{
    SetParentBounds(getWidth(), getHeight());
    for (auto& graphic : mGraphics)
        graphic->SetParentBounds(getWidth(), getHeight());
}

} // namespace JuceKelvoraLib::DeclarativeUI

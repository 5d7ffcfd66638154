/*
 * Keeps a parent's list of owned children and turns each recorded position and size back into
 * pixel bounds when the parent is laid out. An entry holds the same rectangle twice, as fractions
 * of the parent's size and as lengths independent of the scale, and the child's placement mode
 * picks which set LayoutChildren reads. Adding a child or re-recording it writes these numbers;
 * layout only reads them. A child moved by other means must therefore be re-recorded, or the next
 * layout puts it back where its entry says.
 */
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// Through a single-precision reciprocal, as the stored layouts were computed; a zero
// dimension gives 0 rather than an infinite fraction that later truncates as NaN.
double Fraction(double value, double dimension)
{
    if (dimension == 0.0)
        return 0.0;
    // For example, 50 in a dimension of 200 gives 50 * 0.005f, about 0.25.
    const float reciprocal = 1.0f / static_cast<float>(dimension);
    return static_cast<double>(static_cast<float>(value) * reciprocal);
}

// Rounded half up. A value the parent's growth carries beyond this stops there instead of
// converting into an undefined int; it leaves room for the toolkit's sums of position and size.
constexpr double kMaxCoordinate = 1 << 30;

int Place(double value, double factor)
{
    const double placed = value * factor + 0.5;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here
    // and never reaches the cast.
    if (!(placed > -kMaxCoordinate))
        return static_cast<int>(-kMaxCoordinate);
    if (placed >= kMaxCoordinate)
        return static_cast<int>(kMaxCoordinate);
    return static_cast<int>(placed);
}
} // namespace

// Takes ownership of the child through its raw pointer, so the caller must not delete it
// afterwards. It only fills the list: making the child part of the toolkit's component tree is not
// done here.
void SmartComponent::AddChildWithRelativeBounds(SmartComponent* child)
{
    if (child == nullptr)
        return;
    mLastRelativeChildName = child->getName().toStdString();
    const auto existing = std::find_if(mRelativeChildren.begin(), mRelativeChildren.end(),
                                       [&](const SRelativeChild& entry) { return entry.mChild.get() == child; });
    if (existing != mRelativeChildren.end())
    {
        // Owned once: a second add only re-records where the child now is.
        RerecordEntry(child, child->getX(), child->getY(), child->getWidth(), child->getHeight());
        return;
    }
    const double W = getWidth();
    const double H = getHeight();
    SRelativeChild entry;
    entry.mName = mLastRelativeChildName;
    entry.mFx = Fraction(child->getX(), W);
    entry.mFy = Fraction(child->getY(), H);
    entry.mFw = Fraction(child->getWidth(), W);
    entry.mFh = Fraction(child->getHeight(), H);
    // Stored as they are, whereas RerecordEntry divides by the scale: a child added at x = 30 is
    // placed at 60 by mode 2 when GetScale() is 2.
    entry.mAx = child->getX();
    entry.mAy = child->getY();
    entry.mAw = child->getWidth();
    entry.mAh = child->getHeight();
    entry.mChild.reset(child);
    mRelativeChildren.push_back(std::move(entry));
}

// Hands ownership to the caller, who must delete the child or add it elsewhere. The name compared
// is the one recorded when the child was added, and with duplicates the first entry wins. The
// child stays in the toolkit's component tree.
SmartComponent* SmartComponent::TakeChildWithRelativeBounds(const std::string& name)
{
    auto found = std::find_if(mRelativeChildren.begin(), mRelativeChildren.end(),
                              [&](const SRelativeChild& entry) { return entry.mName == name; });
    if (found == mRelativeChildren.end())
        return nullptr;
    SmartComponent* child = found->mChild.release();
    mRelativeChildren.erase(found);
    return child;
}

// Drops the entry without deleting the child, which from then on belongs to whoever called. A
// pointer not in the list is ignored.
void SmartComponent::ReleaseChildWithRelativeBounds(SmartComponent* child)
{
    auto found = std::find_if(mRelativeChildren.begin(), mRelativeChildren.end(),
                              [&](const SRelativeChild& entry) { return entry.mChild.get() == child; });
    if (found == mRelativeChildren.end())
        return;
    (void)found->mChild.release();
    mRelativeChildren.erase(found);
}

void SmartComponent::RemoveChildWithRelativeBounds(SmartComponent* child)
{
    auto found = std::find_if(mRelativeChildren.begin(), mRelativeChildren.end(),
                              [&](const SRelativeChild& entry) { return entry.mChild.get() == child; });
    if (found == mRelativeChildren.end())
        return;
    // Out of the list first: the child's destructor may call back into this parent.
    std::unique_ptr<SmartComponent> owned = std::move(found->mChild);
    // The child is destroyed after this, when the local owner goes out of scope, so lookups made
    // from its destructor no longer find it.
    mRelativeChildren.erase(found);
}

void SmartComponent::RemoveAllChildrenWithRelativeBounds()
{
    // Last added goes first. Each entry leaves the list before its child is destroyed at the end
    // of the pass, and the emptiness test is repeated, so a destructor that changes the list does
    // not upset the loop.
    while (!mRelativeChildren.empty())
    {
        std::unique_ptr<SmartComponent> owned = std::move(mRelativeChildren.back().mChild);
        mRelativeChildren.pop_back();
    }
}

SmartComponent* SmartComponent::GetChildWithRelativeBoundsAt(size_t index) const
{
    return index < mRelativeChildren.size() ? mRelativeChildren[index].mChild.get() : nullptr;
}

const SmartComponent::SRelativeChild* SmartComponent::FindRelativeEntry(const SmartComponent* child) const
{
    for (const SRelativeChild& entry : mRelativeChildren)
        if (entry.mChild.get() == child)
            return &entry;
    return nullptr;
}

// Rewrites both sets of numbers from a rectangle in the parent's current pixels, without moving
// the child. With a parent 400 wide and a scale of 2, x = 100 is kept as the fraction 0.25 and the
// length 50; mode 1 then gives 200 in a parent 800 wide, and mode 2 gives 100 again at the same
// scale. A child that has no entry changes nothing.
void SmartComponent::RerecordEntry(SmartComponent* child, double x, double y, double w, double h)
{
    const double width = GetBounds().getWidth();
    const double height = GetBounds().getHeight();
    // The reciprocal of the scale; a scale of zero gives 0, so the lengths become 0 instead of
    // infinite.
    const double scale = Fraction(1.0, GetScale());
    for (SRelativeChild& entry : mRelativeChildren)
    {
        if (entry.mChild.get() != child)
            continue;
        entry.mFx = Fraction(x, width);
        entry.mFy = Fraction(y, height);
        entry.mFw = Fraction(w, width);
        entry.mFh = Fraction(h, height);
        entry.mAx = x * scale;
        entry.mAy = y * scale;
        entry.mAw = w * scale;
        entry.mAh = h * scale;
    }
}

void SmartComponent::UpdateRelativeBounds(juce::Component* component)
{
    auto* smart = dynamic_cast<SmartComponent*>(component);
    if (smart == nullptr)
        return;
    smart->RerecordInParent();
}

void SmartComponent::RerecordInParent()
{
    SmartComponent* parent = FindSmartComponentParent();
    if (parent == nullptr || parent->mRelativeChildren.empty())
        return;
    // The nearest smart parent need not own this component through its list; in that case no entry
    // matches and the call has no effect.
    parent->RerecordEntry(this, getX(), getY(), getWidth(), getHeight());
}

// Records a rectangle other than the child's present one; the child itself moves at the next
// LayoutChildren.
void SmartComponent::UpdateChildRelativeBounds(SmartComponent* child, const juce::Rectangle<int>& bounds)
{
    RerecordEntry(child, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

// Keeps parts of a pixel in the record, so rounding happens only once, when the child is placed.
void SmartComponent::UpdateChildRelativeBounds(SmartComponent* child, const juce::Rectangle<float>& bounds)
{
    RerecordEntry(child, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void SmartComponent::ApplyRotation()
{
    // The toolkit applies a component's transform in its parent's space: turn about the
    // component's centre there.
    const float radians = mRotation * juce::MathConstants<float>::pi / 180.0f;
    // The centre depends on the present position and size, so the transform has to be rebuilt
    // after either changes.
    const juce::Point<float> centre(static_cast<float>(getX()) + static_cast<float>(getWidth()) / 2.0f,
                                    static_cast<float>(getY()) + static_cast<float>(getHeight()) / 2.0f);
    setTransform(juce::AffineTransform::rotation(radians, centre.x, centre.y));
}

void SmartComponent::LayoutChildren()
{
    const double W = getWidth();
    const double H = getHeight();
    juce::Component::SafePointer<juce::Component> self(this);
    // Walks by index and reads the size afresh on each pass, because setBounds can run handlers
    // that add or remove entries, which would invalidate iterators.
    for (size_t i = 0; i < mRelativeChildren.size(); ++i)
    {
        SmartComponent* child = mRelativeChildren[i].mChild.get();
        // Copies the numbers alone; the owning pointer stays in the list, and the null here keeps
        // this copy from owning the child.
        const SRelativeChild entry{std::string(), nullptr, mRelativeChildren[i].mFx, mRelativeChildren[i].mFy,
                                   mRelativeChildren[i].mFw, mRelativeChildren[i].mFh, mRelativeChildren[i].mAx,
                                   mRelativeChildren[i].mAy, mRelativeChildren[i].mAw, mRelativeChildren[i].mAh};
        juce::Rectangle<int> bounds;
        switch (child->mPlacementMode)
        {
        // Follows the parent's size: a fraction of 0.25 in a parent 800 wide gives 200.
        case 1:
            bounds = {Place(entry.mFx, W), Place(entry.mFy, H), Place(entry.mFw, W), Place(entry.mFh, H)};
            break;
        case 2:
        case 3: {
            // Without an OpenGL render state both scales are 1.
            const double desktopScale =
                mOpenGLRenderState == nullptr ? 1.0 : static_cast<double>(mOpenGLRenderState->mDesktopScale.load());
            // Mode 2 follows the component's scale and mode 3 half the desktop scale; neither
            // depends on the parent's size. A length of 50 in mode 3 becomes 50 at a desktop scale
            // of 2, and 25 without a render state.
            const double factor = child->mPlacementMode == 2 ? static_cast<double>(GetScale()) : desktopScale * 0.5;
            bounds = {Place(entry.mAx, factor), Place(entry.mAy, factor), Place(entry.mAw, factor),
                      Place(entry.mAh, factor)};
            break;
        }
        default:
            // A child with another mode keeps the bounds it has.
            continue;
        }
        child->setBounds(bounds);
        // A child's resize handler may rebuild this parent.
        if (self == nullptr)
            return;
    }
    ResizeDrawables();
    // A zero rotation must still clear a transform left by an earlier angle.
    if (mRotation == 0.0f)
    {
        if (isTransformed())
            setTransform(juce::AffineTransform());
    }
    else
    {
        ApplyRotation();
    }
    // Sent last, once children, drawables and transform are in place, since a slot may delete this
    // component. EmitInt then returns false and the width signal is skipped, as getWidth() would
    // read a destroyed object.
    if (EmitInt("HeightChanged", getHeight()))
        EmitInt("WidthChanged", getWidth());
}
} // namespace JuceKelvoraLib::DeclarativeUI

/*
 * Slides the items of a layout to new places when its slot "animate" is triggered. Create reads
 * the timings into mMoves and the positions into mItemAttributes. The slot runs AnimateLayout,
 * which packs the items and passes them to AnimateItem; that method picks start and target and
 * adds the move, and timerCallback then advances the moves. Moves point to items by index in
 * mItems, while positions are found by component name, so a change to the item list or to a name
 * affects both.
 */
#include "jucekelvoralib/src/actions/animation/ComponentAnimator.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/layout/AnimatedLayout.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Expression.h"

#include <algorithm>
#include <cstdlib>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
// Slides that come within this many pixels of the initial place count as resting there.
constexpr int kNearInitial = 10;

// Reads a place as a fraction of the layout component's size; the text may be an expression over
// the shared constants. An absent attribute gives 0, the left or top edge.
float Fraction(const XmlTools::Node* child, const char* attribute, const SShared& shared)
{
    const XmlTools::Attribute* value = Own(child, attribute);
    return value == nullptr ? 0.0f : static_cast<float>(evaluate(ValueOf(value), shared.mConstants));
}
} // namespace

ComponentAnimator* ComponentAnimator::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const char* unknown = "[ComponentAnimator] Unknown node ";
    ReadMoveChildren(element, unknown, [](const XmlTools::Node*) {});
    auto animator = std::make_unique<ComponentAnimator>(name, GetLayoutAttribute(element, name, shared));
    ReadMoveChildren(element, unknown, [&](const XmlTools::Node* child) {
        const XmlTools::Attribute* title = Own(child, "title");
        // A child that lacks one of these three attributes, or whose title matches no item below,
        // is passed over without an error.
        if (title == nullptr || Own(child, "time-ms") == nullptr || Own(child, "nb-step") == nullptr)
            return;
        const std::string item = ValueOf(title);
        const auto& items = animator->GetItems();
        if (std::none_of(items.begin(), items.end(),
                         [&](const LayoutItem& each) { return each.component->getName().toStdString() == item; }))
            return;
        animator->mMoves.ReadTiming(child, items, name);
        // Keyed by component name, as AnimateItem looks it up. A later child with the same title
        // replaces these positions.
        animator->mItemAttributes[item] = {Fraction(child, "initial-pos-x", shared),
                                           Fraction(child, "initial-pos-y", shared),
                                           Fraction(child, "final-pos-x", shared),
                                           Fraction(child, "final-pos-y", shared)};
    });
    return animator.release();
}

ComponentAnimator::ComponentAnimator(const std::string& name, const LayoutAttribute& attribute)
    : Layout(name, attribute)
{
    // The items follow the layout component's size as fractions.
    for (LayoutItem& item : mItems)
        item.component->SetPlacementMode(1);
    RegisterSlot("animate", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("animate", [&] { AnimateLayout(); });
                 }));
}

ComponentAnimator::~ComponentAnimator()
{
    // The callback uses mMoves and mItems, so the timer has to stop before the members are
    // destroyed.
    stopTimer();
}

// Answers whether the visibility change may go on. Inside a tabbed group, hiding an item that is
// still visible is refused, while showing it, or hiding one already hidden, is accepted. Without a
// group the change is accepted.
bool ComponentAnimator::onSmartComponentVisibilityChanging(SmartComponent* component, bool visible)
{
    if (!mListenComps)
        return true;
    if (mTabbedGroup == nullptr)
    {
        ResizeLayout(component);
        return true;
    }
    return visible || !component->isVisible();
}

void ComponentAnimator::onSmartComponentDeleted(SmartComponent* component)
{
    // Moves hold item indexes, so they are dropped before the base class deals with the deletion.
    mMoves.Clear();
    Layout::onSmartComponentDeleted(component);
}

void ComponentAnimator::SetLayoutSize(int width, int height)
{
    mMoves.SetLayoutSize(mComponent, mIsLoading, width, height);
}

int32_t ComponentAnimator::GetLayoutHeight()
{
    return mComponent == nullptr ? 0 : mComponent->getHeight();
}

int32_t ComponentAnimator::GetLayoutWidth()
{
    return mComponent == nullptr ? 0 : mComponent->getWidth();
}

void ComponentAnimator::timerCallback()
{
    Guarded("timerCallback", [&] { mMoves.Tick(mItems, mComponent); });
}

void ComponentAnimator::AnimateLayout()
{
    if (mComponent == nullptr)
        return;
    const int w = mComponent->getWidth();
    const int h = mComponent->getHeight();
    mComponent->SetParentBounds(w, h);
    RecordCurrentPlacements(mComponent, mItems, mHorizontal);
    SetLayoutSize(w, h);
    // Tested again after the calls above, because AnimateItem reads the size of mComponent without
    // a check of its own. The last lambda below gives the packing the same test between items.
    if (mComponent == nullptr)
        return;
    PackAtOwnSizes(
        mItems, mHorizontal,
        [this](SmartComponent* child, int x, int y) {
            AnimateItem(child, x, y, child->getWidth(), child->getHeight());
        },
        [this] { return mComponent != nullptr; });
}

// Adds the move of one item; x and y are its packed place, used when it has no positions of its
// own. mComponent must not be null here.
void ComponentAnimator::AnimateItem(SmartComponent* component, int x, int y, int width, int height)
{
    const auto found = std::find_if(mItems.begin(), mItems.end(), [&](const LayoutItem& item) {
        return item.component->getName() == component->getName();
    });
    const int32_t index = found == mItems.end() ? -1 : static_cast<int32_t>(found - mItems.begin());
    component->setSize(width, height);

    std::vector<LayoutMoves::ItemMove>& moves = mMoves.Moves();
    const auto running = std::find_if(moves.begin(), moves.end(), [&](const LayoutMoves::ItemMove& move) {
        return move.itemIndex == index;
    });
    LayoutMoves::ItemMove move;
    move.itemIndex = index;
    if (running != moves.end())
    {
        // Back from where it is, in the time it took to get there.
        std::swap(running->startX, running->targetX);
        std::swap(running->startY, running->targetY);
        // Example: 100 ms into a 300 ms slide, the elapsed time becomes 200 ms. Two thirds of the
        // way back is the same spot as one third of the way out, so with even progress the item
        // turns round without a jump.
        running->elapsedMs = mMoves.GetTimeMs() - running->elapsedMs;
        mMoves.Add(move);
        return;
    }
    juce::Point<int> start = component->getPosition();
    juce::Point<int> target(x, y);
    const auto attribute = mItemAttributes.find(component->getName().toStdString());
    if (attribute != mItemAttributes.end())
    {
        const auto W = static_cast<float>(mComponent->getWidth());
        const auto H = static_cast<float>(mComponent->getHeight());
        const ItemAttribute& a = attribute->second;
        const float ix = a.initialPosX * W;
        const float iy = a.initialPosY * H;
        const juce::Point<int> initial(static_cast<int>(ix), static_cast<int>(iy));
        const juce::Point<int> final(static_cast<int>(a.finalPosX * W), static_cast<int>(a.finalPosY * H));
        const auto cx = static_cast<float>(component->getX());
        const auto cy = static_cast<float>(component->getY());
        // Both limits count as near. With a width of 400 and an initial fraction of 0.1, ix is 40
        // and an x from 30 to 50 matches; y must match too. The two places need more than 10
        // pixels between them on one axis for the toggle to go both ways.
        const bool nearInitial = cx >= ix - kNearInitial && cx <= ix + kNearInitial && cy >= iy - kNearInitial &&
                                 cy <= iy + kNearInitial;
        // The slide starts from a configured place, not from where the item stands: anywhere away
        // from the initial place counts as the final one.
        start = nearInitial ? initial : final;
        target = nearInitial ? final : initial;
    }
    // An item already on its target gets no move.
    if (component->getPosition() == target)
        return;
    move.startX = start.x;
    move.startY = start.y;
    move.targetX = target.x;
    move.targetY = target.y;
    move.tickCount = 0;
    mMoves.Add(move);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateComponentAnimator(const SActionArgs& args)
{
    return ComponentAnimator::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI

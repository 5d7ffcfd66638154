/*
 * Packs the items of a layout one after the other and turns their changes of place into slides.
 * ResizeLayout records the current placements, sizes the layout, then passes each item to
 * SetItemBounds, which either places it at once or adds a move to mMoves; timerCallback advances
 * those moves. Sizing or placing may cost the layout its component or its items, so the pass
 * checks for that after such steps. The free functions at the top hold no state and take what they
 * need as arguments.
 */
#include "jucekelvoralib/src/actions/layout/AnimatedLayout.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::NameOf;

// Each record joins the running offset on the main axis with the current position on the other.
// For a visible "toolbarfile" 40 wide followed by two other items, a horizontal layout records x
// as 0, 40 and 40.
void RecordCurrentPlacements(SmartComponent* layoutComponent, const std::vector<Layout::LayoutItem>& items,
                             bool horizontal)
{
    int q = 0;
    for (const Layout::LayoutItem& item : items)
    {
        SmartComponent* component = item.component;
        const auto main = static_cast<float>(q);
        const auto cross = static_cast<float>(horizontal ? component->getY() : component->getX());
        const auto w = static_cast<float>(component->getWidth());
        const auto h = static_cast<float>(component->getHeight());
        layoutComponent->UpdateChildRelativeBounds(component, horizontal ? juce::Rectangle<float>(main, cross, w, h)
                                                                         : juce::Rectangle<float>(cross, main, w, h));
        if (component->GetRequestedVisible() && component->getName() == "toolbarfile")
            q += horizontal ? component->getWidth() : component->getHeight();
    }
}

// A hidden item is placed too but takes no room: with widths 50, 30 (hidden) and 20, the items go
// to 0, 50 and 50.
void PackAtOwnSizes(const std::vector<Layout::LayoutItem>& items, bool horizontal,
                    const std::function<void(SmartComponent*, int, int)>& place, const std::function<bool()>& alive)
{
    CLog* log = CSingleton<CLog>::Instance();
    int p = 0;
    // By index: a placement may make the layout drop its items.
    for (size_t i = 0; i < items.size(); ++i)
    {
        SmartComponent* child = items[i].component;
        if (horizontal)
            place(child, p, child->getY());
        else
            place(child, child->getX(), p);
        // Tested before child is used again, as the placement may have ended the layout or
        // shortened the list.
        if (!alive() || i >= items.size())
            return;
        if (child->GetRequestedVisible())
        {
            // Read after the placement, so the offset follows the size the item really has now.
            p += horizontal ? child->getWidth() : child->getHeight();
            if (log->IsEnabled("gui", CLog::kInfo))
                log->Log("gui", CLog::kInfo, horizontal ? "update width of layout " : "update height of layout ", p,
                         " by adding component ", child->getName().toStdString());
        }
    }
}

// Text and comment nodes are skipped. An unknown element throws when it is reached, after `each`
// has already run for the elements before it.
void ReadMoveChildren(const XmlTools::Node* element, const char* unknownPrefix,
                      const std::function<void(const XmlTools::Node*)>& each)
{
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = NameOf(child);
        if (childName != "smartcomponent")
            throw CException(std::string(unknownPrefix) + childName, __FILE__, __LINE__);
        each(child);
    }
}

// Passes over the children twice: once with an empty function, only to reject wrong names, then to
// read the timings against the items of the finished layout. The unique_ptr frees the layout if a
// timing throws; on success the caller owns the result.
AnimatedLayout* AnimatedLayout::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    // The children first: a plain layout would take "group" and "replace".
    ReadMoveChildren(element, "[LAYOUT] Unknown node ", [](const XmlTools::Node*) {});
    auto layout = std::make_unique<AnimatedLayout>(name, GetLayoutAttribute(element, name, shared));
    ReadMoveChildren(element, "[LAYOUT] Unknown node ", [&](const XmlTools::Node* child) {
        layout->mMoves.ReadTiming(child, layout->GetItems(), name);
    });
    return layout.release();
}

AnimatedLayout::AnimatedLayout(const std::string& name, const LayoutAttribute& attribute) : Layout(name, attribute) {}

AnimatedLayout::~AnimatedLayout()
{
    // The timer stops before mMoves, which its callback uses, is destroyed.
    stopTimer();
}

// False refuses the change. With a tabbed group, hiding a page that is on screen is refused, while
// showing one, or hiding one already hidden, is allowed.
bool AnimatedLayout::onSmartComponentVisibilityChanging(SmartComponent* component, bool visible)
{
    if (!mListenComps)
        return true;
    if (mTabbedGroup == nullptr)
    {
        ResizeLayout(component);
        return true;
    }
    // The page being hidden stays on screen until the slides are over.
    return visible || !component->isVisible();
}

void AnimatedLayout::onSmartComponentDeleted(SmartComponent* component)
{
    // Moves refer to items by index, so they are dropped before the base class handles the
    // deletion.
    mMoves.Clear();
    Layout::onSmartComponentDeleted(component);
}

// The argument is ignored: whichever component changed, the whole layout is packed again. The main
// axis takes the layout's own size and the other axis the component's.
void AnimatedLayout::ResizeLayout(SmartComponent* /*component*/)
{
    if (mComponent == nullptr)
        return;
    const int w = mHorizontal ? GetLayoutWidth() : mComponent->getWidth();
    const int h = mHorizontal ? mComponent->getHeight() : GetLayoutHeight();
    mComponent->SetParentBounds(w, h);
    RecordCurrentPlacements(mComponent, mItems, mHorizontal);
    SetLayoutSize(w, h);
    if (mComponent == nullptr)
        return;
    PackAtOwnSizes(
        mItems, mHorizontal,
        [this](SmartComponent* child, int x, int y) {
            SetItemBounds(child, x, y, child->getWidth(), child->getHeight());
        },
        [this] { return mComponent != nullptr; });
    if (mComponent == nullptr)
        return;
    // A pass that started no slide brings a refused hide to its end now.
    mMoves.SettleIfIdle(mItems);
}

// Gives the item its new size immediately but leaves it where it is, and records a move to the
// target. An item at (50, 0) sent to (80, 0) with a new width is resized at 50, then slides from
// 50 to 80. If only the size differs, the move has equal start and target.
void AnimatedLayout::SetItemBounds(SmartComponent* component, int x, int y, int width, int height)
{
    if (component->getBounds() == juce::Rectangle<int>(x, y, width, height))
        return;
    // Items are matched by name, so of two items with one name the first is found.
    const auto found = std::find_if(mItems.begin(), mItems.end(), [&](const LayoutItem& item) {
        return item.component->getName() == component->getName();
    });
    const auto index = static_cast<int32_t>(found - mItems.begin());
    // The first item, hidden items, items placed during loading and components outside the list go
    // straight to their target.
    if (index == 0 || !component->isVisible() || mIsLoading || found == mItems.end())
    {
        component->setBounds(x, y, width, height);
        return;
    }
    const juce::Point<int> start = component->getPosition();
    component->setBounds(start.x, start.y, width, height);
    ItemMove move;
    move.startX = start.x;
    move.startY = start.y;
    move.targetX = x;
    move.targetY = y;
    move.tickCount = 0;
    move.itemIndex = index;
    mMoves.Add(move);
}

void AnimatedLayout::SetLayoutSize(int width, int height)
{
    mMoves.SetLayoutSize(mComponent, mIsLoading, width, height);
}

void AnimatedLayout::timerCallback()
{
    Guarded("timerCallback", [&] { mMoves.Tick(mItems, mComponent); });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateAnimatedLayout(const SActionArgs& args)
{
    return AnimatedLayout::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI

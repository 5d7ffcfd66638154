/*
 * Packs the children of one container along a single axis and keeps them packed as sizes and
 * visibility change. The XML element is first read into a LayoutAttribute; the constructor copies
 * it and starts listening to the items and the container. UpdateLayout divides the container's
 * main size among the items, while ResizeLayout keeps the items' sizes, moves them end to end and
 * sizes the container around them. Both move components whose notifications can come back into the
 * layout, so the busy flags cut recursion and mComponent is tested again after calls that may have
 * cleared it.
 */
#include "jucekelvoralib/src/actions/layout/Layout.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/actions/layout/LayoutBusyFlag.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroup.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::NameOf;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
// The largest int32_t, which a double holds exactly, so a value clamped to it converts back
// without overflow.
constexpr double kMaxLength = 2147483647.0;

// A length limit: evaluated as a double, refused when not finite, clamped before the
// conversion so that a huge expression cannot overflow the integer.
int32_t EvaluateLength(const XmlTools::Attribute* attribute, const std::string& itemName, const char* attributeName,
                       const SShared& shared)
{
    const double value = evaluate(ValueOf(attribute), shared.mConstants);
    // NaN must be stopped here: the clamp below would let it through, and converting it to an
    // integer is undefined.
    if (!std::isfinite(value))
        throw CException("Layout item " + itemName + ": " + attributeName + " is not a finite number (" +
                             ValueOf(attribute) + ")",
                         __FILE__, __LINE__);
    // The fraction is cut after the clamp: -5 gives 0, 12.9 gives 12 and 1e12 gives 2147483647.
    return static_cast<int32_t>(std::clamp(value, 0.0, kMaxLength));
}

bool BoolWithConstants(const XmlTools::Attribute* attribute, const std::string& node, const SShared& shared)
{
    return XmlTools::GetBoolAttributeWithConstants(attribute, node, shared.mConstants);
}

Layout::LayoutItem ReadItem(const XmlTools::Node* child, const Layout::LayoutAttribute& attribute, SShared& shared)
{
    const std::string node = NameOf(child);
    const XmlTools::Attribute* title = Own(child, "title");
    XmlTools::RequireAttribute(title, __FILE__, __LINE__, "title", "");
    const std::string name = ResolveConstant(ValueOf(title), shared.mStringConstants);
    Layout::LayoutItem item;
    item.component = attribute.component->FindChild(name, false);
    if (item.component == nullptr)
        throw CException("The layout child component " + name +
                             " has not been found. Must be a DIRECT child of layout component " +
                             attribute.component->getName().toStdString(),
                         __FILE__, __LINE__);
    const bool horizontal = attribute.horizontal;
    // The first attribute present wins and the later ones are not even checked, so an item with
    // fixed-length may also carry fixed-width in a vertical layout without being refused.
    // force-update is read only beside fixed-length.
    if (const XmlTools::Attribute* fixedLength = Own(child, "fixed-length"))
    {
        item.fixed = BoolWithConstants(fixedLength, node, shared);
        if (const XmlTools::Attribute* forceUpdate = Own(child, "force-update"))
            item.forceUpdate = BoolWithConstants(forceUpdate, node, shared);
    }
    else if (const XmlTools::Attribute* fixedWidth = Own(child, "fixed-width"))
    {
        if (!horizontal)
            throw CException("Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length "
                             "instead of fixed-width or fixed-height.",
                             __FILE__, __LINE__);
        item.fixed = BoolWithConstants(fixedWidth, node, shared);
    }
    else if (const XmlTools::Attribute* fixedHeight = Own(child, "fixed-height"))
    {
        if (horizontal)
            throw CException("Can't have items with fixed-height in an horizontal layout. Prefer to use "
                             "fixed-length instead of fixed-width or fixed-height.",
                             __FILE__, __LINE__);
        item.fixed = BoolWithConstants(fixedHeight, node, shared);
    }

    if (const XmlTools::Attribute* minLength = Own(child, "min-length"))
        item.minLength = EvaluateLength(minLength, name, "min-length", shared);
    if (const XmlTools::Attribute* maxLength = Own(child, "max-length"))
    {
        item.maxLength = EvaluateLength(maxLength, name, "max-length", shared);
    }
    else if (const XmlTools::Attribute* minWidth = Own(child, "min-width"))
    {
        if (!horizontal)
            throw CException("Can't have items with min-width in a vertical layout. Prefer to use min-length "
                             "instead of min-width or min-height.",
                             __FILE__, __LINE__);
        item.minLength = EvaluateLength(minWidth, name, "min-width", shared);
    }
    else if (const XmlTools::Attribute* minHeight = Own(child, "min-height"))
    {
        if (horizontal)
            throw CException("Can't have items with min-height in an horizontal layout. Prefer to use min-length "
                             "instead of min-width or min-height.",
                             __FILE__, __LINE__);
        item.minLength = EvaluateLength(minHeight, name, "min-height", shared);
    }

    if (const XmlTools::Attribute* keepRatio = Own(child, "keep-ratio"))
    {
        if (BoolWithConstants(keepRatio, node, shared))
        {
            // UpdateLayout derives the length of a ratio item from its cross size alone and
            // consults neither its design length nor its minimum, so the combination is refused. A
            // min-length of 0 passes, being the same as none.
            if (item.fixed || item.minLength > 0)
                throw CException("Layout item  " + name +
                                     ": can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")",
                                 __FILE__, __LINE__);
            item.keepRatio = true;
        }
    }
    // A first value only: onAllGUILoaded measures the items again before the first pass.
    item.length = static_cast<float>(horizontal ? item.component->getWidth() : item.component->getHeight());
    return item;
}
} // namespace

// A bad element throws from GetLayoutAttribute, before the constructor has registered the layout
// as a listener anywhere.
Layout* Layout::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    return new Layout(name, GetLayoutAttribute(element, name, shared));
}

Layout::LayoutAttribute Layout::GetLayoutAttribute(const XmlTools::Node* element, const std::string& /*name*/,
                                                   SShared& shared)
{
    const std::string node = NameOf(element);
    LayoutAttribute attribute;
    // When hosted, the default attribute is returned with a null component and no items. The
    // layout is still created, but its passes return at once.
    if (const XmlTools::Attribute* ignore = Own(element, "ignore-if-hosted"))
        if (shared.mHosted && BoolWithConstants(ignore, node, shared))
            return attribute;

    // The root is the default container. A component attribute replaces it, and a name that is
    // unknown or maps to null is refused rather than falling back to the root.
    attribute.component = shared.mRootComponent;
    if (const XmlTools::Attribute* component = Own(element, "component"))
    {
        const std::string componentName = ResolveConstant(ValueOf(component), shared.mStringConstants);
        const auto found = shared.mComponents.find(componentName);
        attribute.component = found == shared.mComponents.end() ? nullptr : found->second;
        if (attribute.component == nullptr)
            throw CException("The layout component " + componentName + " has not been found.", __FILE__, __LINE__);
    }
    if (attribute.component == nullptr)
        throw CException("The layout component (root) has not been found.", __FILE__, __LINE__);
    if (const XmlTools::Attribute* group = Own(element, "tabbed-group"))
    {
        const std::string groupName = ResolveConstant(ValueOf(group), shared.mStringConstants);
        const auto found = shared.mActions.find(groupName);
        // The group must already be in mActions when this element is read. An action of that name
        // but of another type gives null from the cast and is refused like a missing one.
        attribute.tabbedGroup = found == shared.mActions.end() ? nullptr : dynamic_cast<TabbedGroup*>(found->second);
        if (attribute.tabbedGroup == nullptr)
            throw CException("The layout component " + groupName + " has not been found.", __FILE__, __LINE__);
    }
    if (const XmlTools::Attribute* horizontal = Own(element, "horizontal"))
        attribute.horizontal = BoolWithConstants(horizontal, node, shared);
    // Read without the constants, unlike the other flags of this element.
    if (const XmlTools::Attribute* listen = Own(element, "listen-comps"))
        attribute.listenComps = XmlTools::GetBoolAttribute(listen, node);
    // The container's size at this moment becomes the fixed size. An absent or false attribute
    // leaves -1, which the length getters take as not fixed.
    if (const XmlTools::Attribute* fixedHeight = Own(element, "fixed-height"))
        if (BoolWithConstants(fixedHeight, node, shared))
            attribute.fixedHeight = attribute.component->getHeight();
    if (const XmlTools::Attribute* fixedWidth = Own(element, "fixed-width"))
        if (BoolWithConstants(fixedWidth, node, shared))
            attribute.fixedWidth = attribute.component->getWidth();
    if (const XmlTools::Attribute* fit = Own(element, "fit-to-screen"))
        attribute.fitToScreen = BoolWithConstants(fit, node, shared);

    // The children come last because ReadItem looks them up in attribute.component and checks
    // their attributes against attribute.horizontal. Group and replace nodes add no item here; any
    // other unknown name stops the reading.
    UIBuilderUtils::ForEachChild(
        element, shared,
        [&](const XmlTools::Node* child) {
            const std::string childName = NameOf(child);
            if (childName == "smartcomponent")
                attribute.items.push_back(ReadItem(child, attribute, shared));
            else if (childName != "group" && childName != "replace")
                throw CException("[LAYOUT] Unknown node " + childName, __FILE__, __LINE__);
        },
        UIBuilderUtils::kSetNumericConstants);
    return attribute;
}

Layout::Layout(const std::string& name, const LayoutAttribute& attribute)
    : ISmartComponentListener(name), mComponent(attribute.component), mItems(attribute.items),
      mHorizontal(attribute.horizontal), mFixedHeight(attribute.fixedHeight), mFixedWidth(attribute.fixedWidth),
      mListenComps(attribute.listenComps), mFitToScreen(attribute.fitToScreen), mTabbedGroup(attribute.tabbedGroup)
{
    for (LayoutItem& item : mItems)
    {
        // The container's own relative placement would undo the layout's.
        item.component->SetPlacementMode(0);
        item.component->AddListener(this);
    }
    // Null for a layout ignored because it is hosted.
    if (mComponent != nullptr)
        mComponent->AddListener(this);
    // The slots read mComponent when they fire, not when they are registered, so one fired after a
    // deletion hands over null and ResizeLayout returns.
    RegisterSlot("resizelayout", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("resizelayout", [&] { ResizeLayout(mComponent); });
                 }));
    RegisterSlot("resize-end", e_void_int, SlotOf<e_void_int>([this](int index) {
                     Guarded("resize-end", [&] { ResizeItemAt(index); });
                 }));
}

// The listener base leaves every component the layout still observes, forgotten items included.
Layout::~Layout() = default;

int Layout::MainOf(const SmartComponent* component) const
{
    return mHorizontal ? component->getWidth() : component->getHeight();
}

int Layout::CrossOf(const SmartComponent* component) const
{
    return mHorizontal ? component->getHeight() : component->getWidth();
}

int Layout::DesignLengthOf(const SmartComponent* component) const
{
    const juce::Rectangle<int>& design = component->GetLayoutBounds();
    return mHorizontal ? design.getWidth() : design.getHeight();
}

// Counts by requested visibility, which may differ from what is on screen until
// ApplyRequestedVisibility runs. The stored lengths are summed, not the components' current sizes,
// so fractions are kept.
float Layout::VisibleLengthSum() const
{
    float sum = 0.0f;
    for (const LayoutItem& item : mItems)
        if (item.component->GetRequestedVisible())
            sum += item.length;
    return sum;
}

// Needs a non-null mComponent. Position 40, size 100 and cross 30 are recorded as (40, 0, 100, 30)
// in a row and as (0, 40, 30, 100) in a column.
void Layout::RecordPlacement(SmartComponent* component, int position, int size, int cross)
{
    const auto p = static_cast<float>(position);
    const auto s = static_cast<float>(size);
    const auto c = static_cast<float>(cross);
    mComponent->UpdateChildRelativeBounds(component, mHorizontal ? juce::Rectangle<float>(p, 0.0f, s, c)
                                                                 : juce::Rectangle<float>(0.0f, p, c, s));
}

void Layout::onAllGUILoaded()
{
    const LayoutBusyFlag loading(mIsLoading);
    if (mTabbedGroup != nullptr && !SignalConnector(mTabbedGroup, this).Connect("ChangeFinishedForComponent", "resize-end"))
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError,
                                          "Cannot connect signal ChangeFinishedForComponent from TabbedGroup to slot "
                                          "resize-end from Layout");
    // Sizes may have changed since the element was read, and the sums below rely on these lengths.
    for (LayoutItem& item : mItems)
        item.length = static_cast<float>(MainOf(item.component));
    // Without items there is nothing to size the container from: it keeps its size.
    if (mComponent == nullptr || mItems.empty())
        return;
    int width = mComponent->getWidth();
    int height = mComponent->getHeight();
    // Only the main size is decided here; the cross size stays. A row without fixed width, with
    // visible items of 100 and 50 and a hidden one of 30, becomes 150 wide.
    if (mHorizontal && mFixedWidth > 0)
        width = mFixedWidth;
    else if (!mHorizontal && mFixedHeight > 0)
        height = mFixedHeight;
    else if (mHorizontal)
        width = static_cast<int>(VisibleLengthSum());
    else
        height = static_cast<int>(VisibleLengthSum());
    // SetSize can notify listeners that delete the container. The safe pointer notices the
    // deletion itself, and mComponent is null if the layout was told to forget its components.
    juce::Component::SafePointer<juce::Component> container(mComponent);
    mComponent->SetSize(width, height);
    if (container == nullptr || mComponent == nullptr)
        return;
    // The container first takes the size its items need, then UpdateLayout stretches the items
    // across it. UpdateLayout tests mComponent itself, in case the first pass lost it.
    ResizeLayout(mComponent);
    UpdateLayout(true);
}

// Works in two passes over the items: the first settles the fixed and ratio lengths and scales the
// flexible ones to the room left, the second turns lengths into whole pixels and places the items.
// With stretch each item takes the container's cross size, otherwise it keeps its own.
void Layout::UpdateLayout(bool stretch)
{
    if (mComponent == nullptr || mItems.empty())
        return;
    const LayoutBusyFlag updating(mIsUpdating);
    // Positive when the visible items are longer than the container, negative when room is left
    // over.
    float excess = VisibleLengthSum() - static_cast<float>(MainOf(mComponent));
    const int C = CrossOf(mComponent);

    float flexSum = 0.0f;
    for (LayoutItem& item : mItems)
    {
        const bool visible = item.component->GetRequestedVisible();
        if (item.keepRatio)
        {
            const int c = CrossOf(item.component);
            float length = item.length;
            // The length follows the cross size: 80 long at cross 40 becomes 120 when the
            // container's cross is 60. A zero cross skips its own step, so the ratio survives a
            // collapsed container: 80 at cross 40 is stored as 2 while the container's cross is 0,
            // and with the item stretched to cross 0 it becomes 120 when 60 comes back.
            if (c != C)
            {
                if (C != 0)
                    length *= static_cast<float>(C);
                if (c != 0)
                    length /= static_cast<float>(c);
            }
            // The flexible items must give up what this item gained. A hidden item is not part of
            // the excess, so its change is not added.
            if (visible)
                excess += length - item.length;
            item.length = length;
        }
        else if (item.fixed)
        {
            item.length = static_cast<float>(DesignLengthOf(item.component)) * item.component->GetScale();
        }
        else if (visible)
        {
            flexSum += item.length;
        }
    }
    // Flexible items totalling 300 with an excess of 100 aim at 200, factor 2/3; with an excess of
    // -100 they aim at 400. An excess above their total aims at 0, and the floor of 1 in the
    // factor then keeps the lengths above zero so that they can grow back in proportion. The same
    // floor avoids a division by zero when no flexible item is visible.
    const float target = std::max(0.0f, flexSum - std::min(excess, flexSum));
    const float factor = std::max(target, 1.0f) / std::max(flexSum, 1.0f);
    // Hidden flexible items are scaled too, so they keep their proportion for when they are shown.
    for (LayoutItem& item : mItems)
        if (!item.fixed && !item.keepRatio)
            item.length *= factor;

    // The difference between the ideal lengths and the pixels used so far, handed to the next
    // flexible item. Lengths 33.4, 33.4 and 33.2 become 33, 34 and 33, which fill 100 exactly.
    double carry = 0.0;
    double total = 0.0;
    int p = 0;
    // By index: a resized item may make the layout forget its items, which ends the pass.
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        LayoutItem* item = &mItems[i];
        SmartComponent* component = item->component;
        const float scale = component->GetScale();
        int size = 0;
        if (item->fixed)
        {
            size = static_cast<int>(scale * static_cast<float>(DesignLengthOf(component)));
            item->length = static_cast<float>(size);
        }
        else if (item->keepRatio)
        {
            size = static_cast<int>(item->length);
        }
        else
        {
            // The limits scale with the component, so a minimum of 40 at scale 1.5 is 60. The
            // maximum is applied last and wins over a larger minimum. What a limit adds is taken
            // from the next flexible item through the carry: length 20 held at 50 leaves -30.
            const double rounded = std::round(static_cast<double>(item->length) + carry);
            const double least = static_cast<double>(item->minLength) * scale;
            const double most = static_cast<double>(item->maxLength) * scale;
            // The outer clamp is needed because a scaled maximum can exceed the integer range.
            size = static_cast<int>(std::clamp(std::min(std::max(rounded, least), most), -kMaxLength, kMaxLength));
            if (mFixedWidth == 0 && mFixedHeight == 0)
                item->length = static_cast<float>(size);
        }
        const int cross = stretch ? C : CrossOf(component);
        RecordPlacement(component, p, size, cross);
        if (mHorizontal)
            SetItemBounds(component, p, 0, size, cross);
        else
            SetItemBounds(component, 0, p, cross, size);
        // The items are forgotten together with the container, so from here item and component
        // must not be touched.
        if (mComponent == nullptr)
            return;
        // A hidden item is placed at the current position but does not advance it, so the next
        // item starts at the same place.
        if (component->GetRequestedVisible())
        {
            total += static_cast<double>(item->length);
            // The size is read back from the component, so the next position follows what it
            // really took, even if that differs from the size asked for.
            p += MainOf(component);
            carry = total - p;
        }
    }
}

// Lays out the whole row or column whichever component is passed; the argument is only tested for
// null. Item lengths are not changed here, only positions, cross sizes and the container's size.
void Layout::ResizeLayout(SmartComponent* component)
{
    // Without items there is nothing to size the container from: it keeps its size.
    if (component == nullptr || mComponent == nullptr || mItems.empty())
        return;
    const LayoutBusyFlag resizing(mIsResizing);
    // The cross size comes from the items shown at present, whereas positions along the axis go by
    // requested visibility.
    int tallest = 0;
    for (const LayoutItem& item : mItems)
        if (item.component->isVisible())
            tallest = std::max(tallest, CrossOf(item.component));
    // A column of fixed height keeps its own size (SetLayoutSize): its width is the items'.
    const bool keepsOwnSize = !mHorizontal && mFixedHeight > 0;
    // A column without fixed height holding visible items of 120 by 30 and 80 by 50 becomes 120 by
    // 80.
    const int width = mHorizontal ? GetLayoutWidth() : keepsOwnSize ? mComponent->getWidth() : tallest;
    const int height = mHorizontal ? tallest : GetLayoutHeight();
    mComponent->SetParentBounds(width, height);

    CLog* log = CSingleton<CLog>::Instance();
    int p = 0;
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        SmartComponent* child = mItems[i].component;
        const int own = MainOf(child);
        // The container's drawable size just set: the toolkit size follows in SetLayoutSize.
        const int cross = mHorizontal ? height : width;
        RecordPlacement(child, p, own, cross);
        if (mHorizontal)
            SetItemBounds(child, p, 0, own, cross);
        else
            SetItemBounds(child, 0, p, cross, own);
        if (mComponent == nullptr)
            return;
        if (child->GetRequestedVisible())
        {
            p += MainOf(child);
            // Tested first so that the name is not converted for a message that would be dropped.
            if (log->IsEnabled("gui", CLog::kInfo))
                log->Log("gui", CLog::kInfo, mHorizontal ? "update width of layout " : "update height of layout ", p,
                         " by adding component ", child->getName().toStdString());
        }
    }
    // Comes after the items because an override may hold the new size back instead of applying it
    // at once.
    SetLayoutSize(width, height);
}

// Both passes move items through this method, never directly, so that an override can animate the
// change.
void Layout::SetItemBounds(SmartComponent* component, int x, int y, int width, int height)
{
    component->setBounds(x, y, width, height);
}

// A row passes even with a fixed width, since GetLayoutWidth has already returned that width.
void Layout::SetLayoutSize(int width, int height)
{
    if (mComponent != nullptr && (mHorizontal || mFixedHeight <= 0))
        mComponent->SetSize(width, height);
}

// A column adds up the requested-visible items and returns at least 1, even with all of them
// hidden: 30 and 50 give 80. A row takes the tallest item, hidden ones included. Component sizes
// are used here, not the stored lengths.
int32_t Layout::GetLayoutHeight()
{
    if (mFixedHeight >= 0)
        return mFixedHeight;
    int32_t result = 0;
    for (const LayoutItem& item : mItems)
    {
        if (mHorizontal)
            result = std::max(result, static_cast<int32_t>(item.component->getHeight()));
        else if (item.component->GetRequestedVisible())
            result += item.component->getHeight();
    }
    return mHorizontal ? result : std::max(result, 1);
}

// The same rule as GetLayoutHeight with the axes exchanged: a row adds up, a column takes the
// widest item.
int32_t Layout::GetLayoutWidth()
{
    if (mFixedWidth >= 0)
        return mFixedWidth;
    int32_t result = 0;
    for (const LayoutItem& item : mItems)
    {
        if (!mHorizontal)
            result = std::max(result, static_cast<int32_t>(item.component->getWidth()));
        else if (item.component->GetRequestedVisible())
            result += item.component->getWidth();
    }
    return mHorizontal ? std::max(result, 1) : result;
}

// A resized container redistributes its room among the items. A resized item either pushes the
// container's size or, when that is fixed, takes its change from its neighbours.
void Layout::onSmartComponentResized(SmartComponent* component)
{
    if (!mListenComps || mComponent == nullptr)
        return;
    // Refreshed before either case, because UpdateLayout computes its excess from the stored
    // lengths.
    for (LayoutItem& item : mItems)
        if (item.fixed)
            item.length = static_cast<float>(item.forceUpdate ? MainOf(item.component)
                                                              : static_cast<float>(DesignLengthOf(item.component)) *
                                                                    item.component->GetScale());
    if (component == mComponent)
    {
        UpdateLayout(true);
        if (mComponent == nullptr)
            return;
        // A reference, so that a container with a fixed size adopts the size it was just given as
        // its new fixed one.
        int32_t& fixed = mHorizontal ? mFixedWidth : mFixedHeight;
        if (fixed >= 0)
        {
            fixed = MainOf(mComponent);
            return;
        }
        // A size set by ResizeLayout or by the lines below may be notified back here, and must not
        // set the size once more.
        if (mIsResizing)
            return;
        const LayoutBusyFlag resizing(mIsResizing);
        // Without a fixed size the container goes back to what its items need: two fixed items of
        // 100 and 50 at scale 1 bring a container widened to 200 back to 150.
        const int main = static_cast<int>(VisibleLengthSum());
        if (mHorizontal)
            mComponent->SetSize(main, mComponent->getHeight());
        else
            mComponent->SetSize(mComponent->getWidth(), main);
        return;
    }
    // The layout's own passes resize items as well; reacting to those would start a pass inside
    // the pass.
    if (mIsUpdating || mIsResizing)
        return;
    const auto found = std::find_if(mItems.begin(), mItems.end(),
                                    [&](const LayoutItem& item) { return item.component == component; });
    if (found == mItems.end())
        return;
    const int32_t fixedMain = mHorizontal ? mFixedWidth : mFixedHeight;
    const auto n = static_cast<float>(MainOf(component));
    if (fixedMain < 0)
    {
        found->length = n;
    }
    else
    {
        float total = 0.0f;
        for (const LayoutItem& item : mItems)
            total += item.length;
        // At least 1 is left for the other items: with a total of 400, a request for 500 is held
        // at 399.
        const float v = std::max(0.0f, std::min(n, total - 1.0f));
        const float d = v - found->length;
        const float rest = total - found->length;
        found->length += d;
        // The others share the change in proportion. With lengths 100, 100 and 200, growing the
        // first to 160 gives d = 60 and rest = 300, so the others lose a fifth and become 80 and
        // 160, and the total stays 400. Fixed items count in rest but do not yield, and
        // UpdateLayout then settles what they leave over. A zero rest, as with a single item,
        // would divide by zero.
        if (rest != 0.0f)
            for (LayoutItem& item : mItems)
                if (&item != &*found && !item.fixed)
                    item.length -= d / rest * item.length;
        UpdateLayout(false);
        if (mComponent == nullptr)
            return;
    }
    ResizeLayout(component);
}

// With a tabbed group the change is left to the group's signal, connected to "resize-end", instead
// of being laid out here. The result is true in every case.
bool Layout::onSmartComponentVisibilityChanging(SmartComponent* component, bool /*visible*/)
{
    if (mTabbedGroup == nullptr && mListenComps)
        onSmartComponentResized(component);
    return true;
}

void Layout::onSmartComponentDeleted(SmartComponent* component)
{
    // An item or the container itself: everything the layout holds may now dangle, so it
    // forgets them all and leaves the components that survive.
    mItems.clear();
    // The null also tells a pass still running further up the stack to stop, since the passes test
    // it after each SetItemBounds.
    mComponent = nullptr;
    StopObservingAllBut(component);
}

void Layout::ResizeItemAt(int index)
{
    // After a deletion the items are gone as well, so this returns before any index would be
    // reported as out of range.
    if (mComponent == nullptr)
        return;
    if (index < 0 || static_cast<size_t>(index) >= mItems.size())
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Layout ", mListenerName, ": resize-end index ",
                                          index, " outside its ", mItems.size(), " items, ignored");
        return;
    }
    // The index only has to name an existing item: ResizeLayout then packs all of them, not just
    // this one.
    ResizeLayout(mItems[static_cast<size_t>(index)].component);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// args.mShared must not be null, as it is dereferenced here.
ISmartComponentListener* CreateLayout(const SActionArgs& args)
{
    return Layout::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI

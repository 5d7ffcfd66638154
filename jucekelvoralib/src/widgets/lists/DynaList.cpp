// The dynamic list's reading from the layout, its slots, the copies of its template and the
// column and grid layouts.

#include "jucekelvoralib/src/widgets/lists/DynaList.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/effects/Shadower.h"
#include "jucekelvoralib/src/widgets/indicators/Spinner.h"
#include "jucekelvoralib/src/widgets/lists/DynaListNames.h"
#include "jucekelvoralib/src/widgets/meters/StatusBar.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;
namespace DynaListUtils = DeclarativeUI::UIBuilderUtils;

namespace
{
std::string DynaListText(std::string_view name)
{
    return std::string(name);
}

// Every smart component of the tree, parents first, takes its parent's UI scale context.
void AttachTreeToRenderState(SmartComponent& component)
{
    component.AttachToOpenGLRenderState();
    for (size_t i = 0; i < component.GetRelativeChildCount(); ++i)
        if (SmartComponent* child = component.GetChildWithRelativeBoundsAt(i))
            AttachTreeToRenderState(*child);
}
} // namespace

// Stores the attributes and makes no items: the template is a child that is not loaded yet, so the
// copies wait for UpdateAfterChildrenLoading.
DynaList::DynaList(const std::string& name, DynaListAttributes attributes)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), DynaListAttributes(std::move(attributes))
{
}

DynaList::~DynaList()
{
    // The items outlive this part of the list (the base deletes them): they must not call it.
    for (SmartComponent* item : mItems)
        item->RemoveListener(this);
    mItems.clear();
}

DynaList* DynaList::Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    return new DynaList(name, GetDynaListAttributes(node, name, shared));
}

// Reads the node together with its predefined style into plain values. The connections are the
// exception: they come from the node's own signals child and not from the style.
DynaListAttributes DynaList::GetDynaListAttributes(const XmlTools::Node* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    namespace Names = DynaListNames;
    const XmlTools::Node* style = DynaListUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    DynaListAttributes read;
    // The helper's limit is the upper bound, so the lower one is tested by hand below. Negative
    // padding is allowed down to -kMaxPadding and makes items overlap.
    read.padding = DynaListUtils::CheckAttributeRange<int>(DynaListText(Names::kPadding), node, style, 0,
                                                           shared.mConstants, kMaxPadding);
    if (read.padding < -kMaxPadding)
        THROW_EXCEPTION(name + ": attribute padding too small: " + std::to_string(read.padding) + " (min -" +
                        std::to_string(kMaxPadding) + ")");
    read.initialCount = DynaListUtils::CheckAttributeRange<size_t>(DynaListText(Names::kInitialNbElem), node, style,
                                                                   0, shared.mConstants, kMaxItems);
    read.templateName = DynaListUtils::GetRequiredStringAttribute(DynaListText(Names::kTemplateComp), node, style,
                                                                  shared.mStringConstants, name);
    const std::string display =
        DynaListUtils::GetStringAttribute(DynaListText(Names::kDisplay), node, style, shared.mStringConstants,
                                          DynaListText(WidgetBatchNames::kDisplayModes[WidgetBatchNames::kDisplayVertical]));
    // Any text other than the grid's name, a misspelt one included, gives the vertical layout.
    read.display = display == WidgetBatchNames::kDisplayModes[WidgetBatchNames::kDisplayGrid]
                       ? WidgetBatchNames::kDisplayGrid
                       : WidgetBatchNames::kDisplayVertical;
    const std::string signalsName = DynaListText(WidgetBatchNames::kSignalsChild);
    if (const XmlTools::Node* signals = node->first_node(signalsName.c_str(), signalsName.size()))
    {
        const std::string context = DynaListText(Names::kConnect);
        // The names are stored as the layout writes them, without a prefix. ConnectCopy adds the
        // copy's index to src and dest, so one entry here becomes one connection in each copy.
        DynaListUtils::ForEachChildNamed(signals, shared, context, [&](const XmlTools::Node* connect) {
            auto required = [&](std::string_view attribute) {
                return DynaListUtils::GetRequiredStringAttribute(DynaListText(attribute), connect, nullptr,
                                                                 shared.mStringConstants, context);
            };
            SignalConnection connection;
            connection.src = required(Names::kSrc);
            connection.signal = required(Names::kSignal);
            connection.dest = required(Names::kDest);
            connection.slot = required(Names::kSlot);
            read.connections.push_back(std::move(connection));
        });
    }
    return read;
}

// The three slots run through here, so what they throw, such as ConnectCopy's exceptions for an
// unknown source or destination, passes GuardGui before it can reach the sender of the signal.
void DynaList::Guard(const char* where, FunctionRef call)
{
    GuardGui(*this, where, call);
}

// Registers a slot when its name is asked for. True means the name was handled; other names go on
// to the base class, so the list keeps the slots every SmartComponent has.
bool DynaList::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == DynaListNames::kResize)
    {
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this](int n) { Guard("Resize", [&] { Resize(n); }); }));
        return true;
    }
    if (name == DynaListNames::kEmplaceBack)
    {
        RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this] { Guard("EmplaceBack", [&] { EmplaceBack(); }); }));
        return true;
    }
    if (name == DynaListNames::kDeleteBack)
    {
        RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this] { Guard("DeleteBack", [&] { DeleteBack(); }); }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

void DynaList::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    // Setting mTemplate also switches LayoutChildren from the base class's behaviour to the list's
    // own, so it has to be found before the first Resize.
    mTemplate = FindOptionalChild(templateName, false);
    if (mTemplate == nullptr)
        THROW_EXCEPTION(name + ": can't find template_comp '" + templateName + "'. Must be a direct child of " + name +
                        ".");
    // Placed by the UI scale, as the copies are.
    mTemplate->SetPlacementMode(2);
    // The template itself stays hidden and serves as a pattern; AppendCopy makes each copy
    // visible.
    mTemplate->setVisible(false);
    Resize(static_cast<int>(initialCount));
}

int DynaList::GetScaledPadding() const
{
    // The cast cuts towards zero: padding 5 at scale 1.5 gives 7, and -5 gives -7.
    return static_cast<int>(static_cast<float>(padding) * GetScale());
}

// Brings the list to n items by removing from or adding at the end, so the items that remain keep
// their index and state. A negative n empties the list, and one above kMaxItems is logged and cut
// to it.
void DynaList::Resize(int n)
{
    size_t wanted = n < 0 ? 0 : static_cast<size_t>(n);
    if (wanted > kMaxItems)
    {
        CLog::Instance()->Log("gui", CLog::kError, getName().toStdString(), ": Resize ", n, " above ", kMaxItems,
                              " items, made ", kMaxItems);
        wanted = kMaxItems;
    }
    if (wanted < mItems.size())
    {
        while (mItems.size() > wanted)
            RemoveLast();
        // The remaining items do not move, but the height must shrink. Starting at the last one is
        // enough: going from 5 to 3 items starts at index 2. With none left the start is 0, and
        // the height becomes the padding.
        UpdateLayoutFrom(std::max<size_t>(mItems.size(), 1) - 1);
        return;
    }
    if (wanted == mItems.size())
        return;
    mItems.reserve(wanted);
    // The height is set once at the end: each copy's own height change would lay out every item
    // again. A copy whose connection fails stays and is laid out all the same.
    juce::Component::SafePointer<juce::Component> self(this);
    try
    {
        while (mItems.size() < wanted)
            AppendCopy(false);
    }
    catch (...)
    {
        // The exception may come from code that has deleted the list, so it is tested before its
        // members are used again.
        if (self != nullptr)
            LayoutChildren();
        throw;
    }
    LayoutChildren();
}

// Adds one item with its own layout pass, unlike Resize, which adds many and lays out once.
void DynaList::EmplaceBack()
{
    AppendCopy(true);
}

// Adds one copy of the template at the end. Order matters: the copy gets its owner, its place in
// mItems and its listener first, then its loading step and its connections. If ConnectCopy throws,
// the item is thus already a full member of the list, which Resize can lay out and RemoveLast can
// take away.
void DynaList::AppendCopy(bool laysOut)
{
    if (mTemplate == nullptr)
        return;
    const int pad = GetScaledPadding();
    const int start = mItems.empty() ? 0 : mItems.back()->getBottom() + pad;
    const size_t index = mItems.size();
    // The index becomes the name prefix: the fourth copy of "row" is "3row", and its child "label"
    // is "3label". This keeps the names of the copies apart for ConnectCopy's lookup.
    const std::string prefix = std::to_string(index);
    std::unique_ptr<SmartComponent> copy(CloneComponent(mTemplate, prefix));
    copy->setBounds(copy->getX(), start, copy->getWidth(), copy->getHeight());
    copy->setVisible(true);
    SmartComponent* item = copy.get();
    addChildComponent(item, -1);
    // Owned by the list before anything else can throw.
    AddChildWithRelativeBounds(copy.release());
    mItems.push_back(item);
    item->AddListener(this);
    // Makes room for the new item at once. It sits at a provisional place below the last one until
    // UpdateLayoutFrom gives the final position and height.
    if (laysOut)
        SetHeight(item->getBottom());
    item->UpdateAfterChildrenLoading();
    AttachTreeToRenderState(*item);
    ConnectCopy(item, prefix);
    // Earlier items keep their places, so the pass starts at the new one.
    if (laysOut)
        UpdateLayoutFrom(index);
}

// Joins signals and slots inside one copy. Both ends are looked up with the copy's prefix and
// within the copy, so a button in row 3 drives row 3 and not the template or another row.
void DynaList::ConnectCopy(SmartComponent* copy, const std::string& prefix)
{
    const std::string listName = getName().toStdString();
    const std::string copyName = copy->getName().toStdString();
    // The copy itself can be an end too: a src naming the template becomes the copy's own name,
    // which is compared before searching the children.
    auto find = [&](const std::string& name) { return name == copyName ? copy : copy->FindOptionalChild(name, true); };
    for (const SignalConnection& connection : connections)
    {
        const std::string sourceName = prefix + connection.src;
        const std::string destinationName = prefix + connection.dest;
        SmartComponent* source = find(sourceName);
        if (source == nullptr)
            THROW_EXCEPTION(listName + ": can't find signal src " + sourceName);
        SmartComponent* destination = find(destinationName);
        if (destination == nullptr)
            THROW_EXCEPTION(listName + ": can't find signal dest " + destinationName);
        DeclarativeUI::SignalConnector(source, destination).Connect(connection.signal, connection.slot);
    }
}

// On an empty list nothing is removed, and the pass sets the height to the padding again.
void DynaList::DeleteBack()
{
    if (!mItems.empty())
        RemoveLast();
    UpdateLayoutFrom(std::max<size_t>(mItems.size(), 1) - 1);
}

// The list must not be empty, as back() needs an item; both callers check the size first.
void DynaList::RemoveLast()
{
    SmartComponent* last = mItems.back();
    // Out of the list first: its destruction notifies this list.
    mItems.pop_back();
    last->RemoveListener(this);
    RemoveChildWithRelativeBounds(last);
}

// Places the items from start onwards and then sets the list's height. Items before start must
// already be in place, since the first position is derived from the item just before it.
void DynaList::UpdateLayoutFrom(size_t start)
{
    const int pad = GetScaledPadding();
    if (start == 0 && mItems.empty())
    {
        SetHeight(pad);
        return;
    }
    // Moving items and setting the height can lead back here through resize notices. mUpdating
    // makes such nested calls return, so a pass does not restart itself.
    if (mUpdating || start >= mItems.size())
        return;
    mUpdating = true;
    ++mLayoutPasses;
    juce::Component::SafePointer<juce::Component> self(this);
    if (display == WidgetBatchNames::kDisplayGrid)
        LayoutGrid(start, pad);
    else
        LayoutVertical(start, pad);
    // The height change ending a pass can run connected handlers, and one of them may delete the
    // list; the flag is written only if it still exists.
    if (self != nullptr)
        mUpdating = false;
}

// Stacks the visible items with padding above, between and below. With padding 4 and three items
// 20 high, y is 4, 28 and 52, and the list becomes 76 high.
void DynaList::LayoutVertical(size_t start, int pad)
{
    int y = start == 0 ? pad : mItems[start - 1]->getY() + pad + mItems[start - 1]->getHeight();
    for (size_t i = start; i < mItems.size(); ++i)
    {
        SmartComponent* item = mItems[i];
        // A hidden item takes no room: y stays as it was for the next one.
        if (!item->isVisible())
            continue;
        if (item->getY() != y)
            item->setTopLeftPosition(item->getX(), y);
        y = item->getY() + pad + item->getHeight();
    }
    // Negative padding can bring the sum to zero or below, so the height is kept at 1 or more.
    SetHeight(y > 0 ? y : 1);
}

// Fills rows from left to right, stepping by the template's width whatever the item's own is. With
// a list 100 wide, a template 30 wide and padding 5, x is 5 and 40; the third would end at 105, so
// it opens the next row.
void DynaList::LayoutGrid(size_t start, int pad)
{
    const int w = mTemplate != nullptr ? mTemplate->getWidth() : 0;
    int x = pad;
    int y = pad;
    if (start != 0)
    {
        y = mItems[start - 1]->getY();
        x = mItems[start - 1]->getX() + w + pad;
    }
    for (size_t i = start; i < mItems.size(); ++i)
    {
        SmartComponent* item = mItems[i];
        // The first item stays in the first row even when it is wider than the list. An item
        // ending exactly at the list's width still fits.
        if (i > 0 && x + w > getWidth())
        {
            // The new row starts below the item just before it, so that item's height sets the
            // distance and not the tallest one in the row.
            y = mItems[i - 1]->getY() + pad + mItems[i - 1]->getHeight();
            x = pad;
        }
        if (!item->isVisible())
            continue;
        if (item->getPosition() != juce::Point<int>(x, y))
            item->setTopLeftPosition(x, y);
        x = item->getX() + w + pad;
    }
    const int height = pad + mItems.back()->getBottom();
    SetHeight(height > 0 ? height : 1);
}

// Runs one full layout: in vertical display the items first take the list's width, then they are
// placed, and last the drawables and the two size signals follow the final size.
void DynaList::LayoutChildren()
{
    // Until its children are loaded the list keeps the layout's bounds: the builder reads the
    // drawable's attributes at that size, and a list made 0 high there would fail them.
    if (mTemplate == nullptr)
    {
        SmartComponent::LayoutChildren();
        return;
    }
    juce::Component::SafePointer<juce::Component> self(this);
    if (display == WidgetBatchNames::kDisplayVertical && !mSettingWidths)
    {
        // The items' own resize notices would each start a pass: one pass follows.
        const bool wasUpdating = mUpdating;
        // mUpdating silences OnItemResized during the loop, and mSettingWidths keeps a nested call
        // of this method from starting the loop again.
        mSettingWidths = true;
        mUpdating = true;
        for (size_t i = 0; i < mItems.size() && self != nullptr; ++i)
            mItems[i]->setSize(getWidth(), mItems[i]->getHeight());
        if (self == nullptr)
            return;
        // Put back and not cleared: when the list's own height change leads here in the middle of
        // a pass, the flag must stay set, and the call below then returns at once.
        mUpdating = wasUpdating;
        mSettingWidths = false;
    }
    UpdateLayoutFrom(0);
    if (self == nullptr)
        return;
    ResizeDrawables();
    // The signals go out after the layout, so a handler reads the final height. The width is sent
    // only if the first EmitInt returns true.
    if (EmitInt("HeightChanged", getHeight()))
        EmitInt("WidthChanged", getWidth());
}

// A changed item can shift those after it but not those before it, so the pass starts at its own
// index. Notices during a pass are ignored, as that pass already reads the new sizes.
void DynaList::OnItemResized(SmartComponent* component)
{
    if (component == nullptr || mUpdating)
        return;
    const auto found = std::find(mItems.begin(), mItems.end(), component);
    if (found != mItems.end())
        UpdateLayoutFrom(static_cast<size_t>(found - mItems.begin()));
}

void DynaList::onSmartComponentResized(SmartComponent* component)
{
    Guarded("onSmartComponentResized", [&] { OnItemResized(component); });
}

void DynaList::onSmartComponentDeleted(SmartComponent* component)
{
    // An item deleted by someone else leaves the list before anything lays it out.
    mItems.erase(std::remove(mItems.begin(), mItems.end(), component), mItems.end());
}

// Makes no item, which sends CloneComponent to its plain SmartComponent.
SmartComponent* DynaList::CreateCustomItem(SmartComponent* /*templateComponent*/, const std::string& /*name*/)
{
    return nullptr;
}

// Builds a copy of the component and, by recursion, of its whole subtree, with the prefix before
// each name. The caller owns the result. Its own UpdateAfterChildrenLoading is left to the caller,
// because it should follow once the copy has a parent.
SmartComponent* DynaList::CloneComponent(SmartComponent* templateComponent, const std::string& prefix)
{
    const std::string name = prefix + templateComponent->getName().toStdString();
    std::unique_ptr<SmartComponent> copy;
    if (auto* button = dynamic_cast<Button*>(templateComponent))
        copy = std::make_unique<Button>(name, button->IsToggle());
    else if (auto* shadower = dynamic_cast<Shadower*>(templateComponent))
        // The constructor reads pixels; at the template's height they give its fractions back.
        copy = std::make_unique<Shadower>(name, shadower->GetShadowRadius(), shadower->GetShadowOffset().x,
                                          shadower->GetShadowOffset().y, shadower->GetShadowAlpha());
    else if (dynamic_cast<ProgressBar*>(templateComponent) != nullptr)
        copy = std::make_unique<ProgressBar>(name);
    else if (auto* spinner = dynamic_cast<Spinner*>(templateComponent))
        copy = std::make_unique<Spinner>(name, spinner->GetPeriod());
    else if (dynamic_cast<DeclarativeUI::SmartComponentMouseGroup*>(templateComponent) != nullptr)
        copy = std::make_unique<DeclarativeUI::SmartComponentMouseGroup>(name);
    else
        copy.reset(CreateCustomItem(templateComponent, name));
    // A type that none of the cases above knows becomes a plain SmartComponent, keeping bounds,
    // attributes, drawables and children but not the behaviour of its class.
    if (copy == nullptr)
        copy = std::make_unique<SmartComponent>(name);

    copy->setBounds(templateComponent->getBounds());
    AttributesMap::CopyAttributes(*copy, *templateComponent);
    // Each drawable is duplicated, so a copy can be resized or repainted without changing the
    // template's.
    for (const auto& drawable : templateComponent->GetGraphics())
        copy->AddGraphic(SmartComponent::CopyDrawable(drawable.get()));
    for (size_t i = 0; i < templateComponent->GetRelativeChildCount(); ++i)
    {
        SmartComponent* child = templateComponent->GetChildWithRelativeBoundsAt(i);
        std::unique_ptr<SmartComponent> childCopy(CloneComponent(child, prefix));
        SmartComponent* added = childCopy.get();
        copy->addChildComponent(added, -1);
        copy->AddChildWithRelativeBounds(childCopy.release());
        // By now the child's own children have been through this step inside the recursive call,
        // so loading runs from the innermost components outwards.
        added->UpdateAfterChildrenLoading();
    }
    return copy.release();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Gives the builder a new list through a raw pointer. args.mShared must not be null, as it is
// dereferenced here.
SmartComponent* CreateDynaList(const SWidgetArgs& args)
{
    return DynaList::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI

// Type items with their subtype panels: made on the first update of an item that has its
// title, registered with the browser's subtypes category, then only shown or hidden.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledTypes.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include <algorithm>
#include <memory>

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

namespace
{
// The record comes in by value, so the types panel keeps its own settings. Only these five layout
// fields differ for the subtype panels; the rest carries over from the parent panel's record.
SimpleFilledComponent::SFilledComponentData SubtypesRecord(SimpleFilledComponent::SFilledComponentData data)
{
    data.mElemByRow = 0;
    data.mPadding = 1;
    data.mItemHeight = 30;
    data.mElementResize = false;
    data.mDisplayTitleOutOfElement = false;
    return data;
}
} // namespace

SmartFilledTypes::SmartFilledTypes(const std::string& name, const SFilledComponentData& data)
    : SmartFilledComponent(name, data), mSubtypesData(SubtypesRecord(data))
{
}

SmartFilledTypes::~SmartFilledTypes()
{
    // Stopped here, before the base class destructors run, so no tick arrives while the panel is
    // being taken apart.
    stopTimer();
}

SmartFilledTypes* SmartFilledTypes::Create(const XmlTools::Node* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    return new SmartFilledTypes(name, GetFilledComponentData(node, shared));
}

// The name is the only link between an item and its subtype panel: OnItemUpdated and LayoutElement
// rebuild the string to find the child again. A panel called "Types" and the type "Bass" give
// "Types subtypes filter Bass", so a change of the format has to stay in this one method.
std::string SmartFilledTypes::SubtypePanelName(const std::string& type) const
{
    return getName().toStdString() + " subtypes filter " + type;
}

// This class looks the title up but does not create it, so whatever makes the title has to use
// exactly this name.
std::string SmartFilledTypes::TitleName(const std::string& type) const
{
    return getName().toStdString() + " title " + type;
}

void SmartFilledTypes::OnItemUpdated(EditableButton* item, const std::string& name, bool /*selected*/,
                                     bool matching)
{
    if (item == nullptr)
        return;
    // Once the panel exists an update costs a lookup and a visibility change; its names are not
    // filled in again here.
    if (auto* existing = dynamic_cast<SmartFilledComponent*>(item->FindOptionalChild(SubtypePanelName(name), true)))
    {
        existing->setVisible(matching);
        return;
    }
    // The title gives the subtype panel its left edge, so without one there is nothing to align
    // to. The next update of the item tries again.
    SmartComponent* title = item->FindOptionalChild(TitleName(name), false);
    if (title == nullptr)
        return;
    if (SmartFilledComponent* panel = CreateSubtypePanel(*item, name, *title))
        panel->setVisible(matching);
}

SmartFilledComponent* SmartFilledTypes::CreateSubtypePanel(EditableButton& item, const std::string& type,
                                                           SmartComponent& title)
{
    // Held by a unique_ptr until the item takes it over, so an exception during the setup below
    // frees the panel.
    auto owned = std::make_unique<SmartFilledComponent>(SubtypePanelName(type), mSubtypesData);
    SmartFilledComponent& panel = *owned;
    // With the item height of 30 and a scale of 1.5 this gives 45 pixels.
    const int height = static_cast<int>(static_cast<float>(mSubtypesData.mItemHeight) * mScale);
    panel.setSize(0, height);
    panel.SetTextColour(GetTextColour());
    panel.SetFont(SubtypeFont(item));
    panel.SetRoundedCorners(15);
    // Cut down to a whole number: at a scale of 1.5 the 7.5 becomes 7.
    panel.mItemHeight = static_cast<int32_t>(30.0f / 6.0f * mScale);
    panel.SetJustification(36);
    // A provisional size, three times as wide as high, that reads back the height set above.
    // PlaceSubtypePanel replaces it on the next line, so the reference width further down comes
    // from the item and not from here.
    panel.setSize(3 * panel.getHeight(), panel.getHeight());
    PlaceSubtypePanel(panel, item, item.getWidth(), title);
    panel.mBorderColourActive = mBorderColourActive;
    const bool border = GetBorder() && GetBorderThickness() > 0;
    // A border that is off or has no thickness on the types panel becomes 0 here, although the
    // border itself is switched on below. Otherwise the thickness is scaled, 2 at a scale of 1.5
    // giving 3, and never drops under 0.1.
    panel.SetBorderThickness(border ? std::max(GetBorderThickness() * mScale, 0.1f) : 0.0f);
    panel.SetBorder(true);
    // Its scale starts at 1. An item not laid out yet gives no width: the first layout then
    // sets the reference, not a scale against nothing.
    if (panel.getWidth() > 0)
    {
        panel.mReferenceWidth = static_cast<float>(panel.getWidth());
        panel.mReferenceWidthSet = true;
    }
    item.AddChildWithRelativeBounds(owned.release());

    if (SmartFilledController* controller = mFilterController)
        if (ICategoryHooks* hooks = controller->mHooks)
        {
            // Without a controller or hooks the panel is still made, but it stays empty and is not
            // registered for its type.
            hooks->Categories().GetSubtypesController().RegisterTypeComponent(type, &panel);
            panel.FillWithNames(hooks->Categories().GetSubtypesOfType(type), false, false);
        }
    panel.setVisible(true);
    // Drawn by the types panel above the items; the item still owns and places it.
    addChildComponent(&panel, -1);
    return &panel;
}

// Works on a copy of the item's font and shrinks it to 23 percent: a height of 60 becomes 13.8.
// The clamp keeps the height above zero.
juce::Font SmartFilledTypes::SubtypeFont(const EditableButton& item)
{
    juce::Font font = item.GetFont();
    font.setHeight(std::clamp(0.23f * font.getHeight(), 0.1f, 10000.0f));
    return font;
}

// The item's width is a parameter because LayoutElement passes one measured before the base layout
// ran. For an item at y 0, 300 wide and 100 high, the panel is 235 wide and 50 high and starts at
// y 60.
void SmartFilledTypes::PlaceSubtypePanel(SmartComponent& panel, const EditableButton& item, int itemWidth,
                                         const SmartComponent& title) const
{
    const int half = item.getHeight() / 2;
    panel.setBounds(title.getX(), item.getY() + half + 10, itemWidth - 65, half);
}

void SmartFilledTypes::LayoutElement(size_t index)
{
    EditableButton* item = GetItem(index);
    if (item == nullptr)
        return;
    // Read before the base layout, which may resize the item. The item's position and height are
    // read after it, inside PlaceSubtypePanel.
    const int itemWidth = item->getWidth();
    SmartFilledComponent::LayoutElement(index);
    const std::string name = item->GetFullText();
    auto* panel = dynamic_cast<SmartFilledComponent*>(item->FindOptionalChild(SubtypePanelName(name), false));
    SmartComponent* title = item->FindOptionalChild(TitleName(name), false);
    if (panel == nullptr || title == nullptr)
        return;
    PlaceSubtypePanel(*panel, *item, itemWidth, *title);
    // The item's font is final once laid out.
    panel->SetFont(SubtypeFont(*item));
    // Covers a panel that was made while its item had no width. It happens once, as the flag then
    // stays set, and the children are laid out against the new reference.
    if (!panel->mReferenceWidthSet && panel->getWidth() > 0)
    {
        panel->mReferenceWidth = static_cast<float>(panel->getWidth());
        panel->mReferenceWidthSet = true;
        panel->LayoutChildren();
    }
    panel->SetBorderThickness(2.0f);
    panel->SetRoundedCornersSize(10.0f * mScale);
}

namespace DeclarativeUI
{
SmartComponent* CreateSmartFilledTypes(const SWidgetArgs& args)
{
    return SmartFilledTypes::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

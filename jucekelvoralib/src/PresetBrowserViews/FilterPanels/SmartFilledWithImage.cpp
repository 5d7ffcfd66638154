// Image items: the value's image, found by the category, in a square child drawn above the
// item, with the name moved down below it.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledWithImage.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include "basictools/Exception.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;
namespace Utils = DeclarativeUI::UIBuilderUtils;

SmartFilledWithImage::SmartFilledWithImage(const std::string& name, const SFilledComponentData& data,
                                           const SImageAttributes& image)
    : SmartFilledComponent(name, data), mImageHorizontalPadding(image.mHorizontalPadding),
      mImageTopPadding(image.mTopPadding), mImageCorner(image.mCorner)
{
}

// Missing attributes fall back to the defaults in SImageAttributes, so those are written down in
// one place only.
SmartFilledWithImage::SImageAttributes SmartFilledWithImage::ReadImageAttributes(const XmlTools::Node* node,
                                                                                 DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    // The range helper is given the upper limit; the lower limit of 0 is checked here. An
    // exception from either leaves before the caller has built a panel.
    auto read = [&](const char* name, int fallback) {
        const int value =
            Utils::CheckAttributeRange<int>(name, node, style, fallback, shared.mConstants, kMaxImageAttribute);
        // A negative padding would make the image wider than its item.
        if (value < 0)
            THROW_EXCEPTION(std::string("attribute ") + name + " too small: " + std::to_string(value) + " (min 0)");
        return value;
    };
    SImageAttributes image;
    image.mHorizontalPadding = read("image-horizontal-padding", image.mHorizontalPadding);
    image.mTopPadding = read("image-top-padding", image.mTopPadding);
    image.mCorner = read("image-corner", image.mCorner);
    return image;
}

SmartFilledWithImage* SmartFilledWithImage::Create(const XmlTools::Node* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    // Read before the allocation, so a bad attribute throws while there is no panel to leak.
    const SImageAttributes image = ReadImageAttributes(node, shared);
    return new SmartFilledWithImage(name, GetFilledComponentData(node, shared), image);
}

// Built from the item's full text in both OnItemUpdated and LayoutElement, so the two find the
// same child. When an item is reused for another value the name changes, which is how the old
// image is recognised as stale.
std::string SmartFilledWithImage::ImageName(const std::string& value) const
{
    return getName().toStdString() + " image " + value;
}

// The square's side follows from the item's width alone. With a width of 200, paddings of 15 and a
// scale of 1.5 the inset is 22.5, the side 155, and the image starts 22 pixels right of and below
// the item's corner. The item's own position is added because the image is a child of the panel,
// not of the item, in the component tree.
juce::Rectangle<int> SmartFilledWithImage::ImageBoundsOf(const EditableButton& item) const
{
    const float inset = static_cast<float>(mImageHorizontalPadding) * mScale;
    const int side = static_cast<int>(static_cast<float>(item.getWidth()) - 2.0f * inset);
    return {item.getX() + static_cast<int>(inset),
            item.getY() + static_cast<int>(static_cast<float>(mImageTopPadding) * mScale), side, side};
}

void SmartFilledWithImage::OnItemUpdated(EditableButton* item, const std::string& name, bool /*selected*/,
                                         bool matching)
{
    if (item == nullptr)
        return;
    // The name goes below the image, in the band that is left of the item: an area as tall as
    // the whole item would centre the name below the item's bottom, where nobody sees it.
    const float itemHeight = static_cast<float>(mItemHeight) * mScale;
    // The name gets the lowest quarter. An item height of 100 at a scale of 1.5 is 150, so the
    // text starts at 112 and is 38 high; the minimum of 1 keeps the area from vanishing for tiny
    // items.
    const int textTop = static_cast<int>(0.75f * itemHeight);
    item->SetTextY(textTop);
    item->SetTextH(std::max(1, static_cast<int>(itemHeight) - textTop));
    item->SetTextMultiline(true);
    item->SetFitted(false, item->GetFittedMaxLines());

    const std::string imageName = ImageName(item->GetFullText());
    // Walks from the last child to the first, so a removal does not shift the children still to be
    // visited. The cross and the image for the current text stay; anything else belongs to an
    // earlier value.
    for (size_t i = item->GetRelativeChildCount(); i-- > 0;)
    {
        SmartComponent* child = item->GetChildWithRelativeBoundsAt(i);
        if (child == nullptr || child == item->GetCross() || child->getName().toStdString() == imageName)
            continue;
        // Detached first, as the child is not touched again once the item has let go of it.
        child->RemoveListener(this);
        item->RemoveChildWithRelativeBounds(child);
    }
    // The path is looked up by the value's name, while the child is named after the item's full
    // text. Without a controller or with an empty path no image is made, though the text area set
    // above stays in force.
    const std::string path = mFilterController != nullptr ? mFilterController->GetValueImage(name) : std::string();
    if (path.empty())
        return;
    SmartComponent* image = item->FindOptionalChild(imageName, false);
    if (image == nullptr)
    {
        auto* made = new SmartComponent(imageName);
        // The image covers much of the item, so clicks have to fall through it to the button
        // below.
        made->setInterceptsMouseClicks(false, false);
        made->setEnabled(item->isEnabled());
        made->setBounds(ImageBoundsOf(*item));
        if (mImageCorner > 0)
        {
            made->SetRoundedCorners(1);
            made->SetRoundedCornersSize(static_cast<float>(mImageCorner) * mScale);
        }
        item->AddChildWithRelativeBounds(made);
        made->setVisible(true);
        // Makes this panel the parent component and, with -1, puts the image in front of its
        // siblings. The item still tracks it as a relative child, which is how the lookups above
        // find it.
        addChildComponent(made, -1);
        image = made;
    }
    // Set on each update and not only for a new child, so an existing image follows a changed
    // path.
    image->SetImagePath("bg-image", path);
    image->setVisible(matching);
}

// Only moves and sizes an image that exists, using the item's current bounds; its path and
// visibility are left to OnItemUpdated.
void SmartFilledWithImage::LayoutElement(size_t index)
{
    EditableButton* item = GetItem(index);
    if (item == nullptr)
        return;
    if (SmartComponent* image = item->FindOptionalChild(ImageName(item->GetFullText()), false))
        image->setBounds(ImageBoundsOf(*item));
}

namespace DeclarativeUI
{
SmartComponent* CreateSmartFilledWithImage(const SWidgetArgs& args)
{
    return SmartFilledWithImage::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

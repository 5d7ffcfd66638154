/*
 * Keeps a set of rows in step with one folder. SetFolder drops the old rows, has the concrete list
 * make new ones through Populate, then places them and resizes the list to the height LayoutItems
 * returns. The look of the rows is gathered in mItemStyle, from XML attributes, from the list's
 * own drawable, and in part again at layout time. Clicks and remove requests come back from the
 * rows and end in the concrete list's SelectItem and RemoveItem. InitAfterAllGUILoaded must have
 * run before a removal can be confirmed or a row scrolled to.
 */
#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowserList.h"

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace JuceKelvoraLib
{
namespace
{
// A row's name as Select compares it: the file name, or without extensions the stem with
// every further extension removed as well.
std::filesystem::path ComparisonForm(const std::string& name, bool showExtension)
{
    std::filesystem::path path = std::filesystem::path(name).filename();
    if (showExtension)
        return path;
    // Each pass strips one extension: Kick.v2.wav becomes Kick.v2, then Kick. A name such as
    // .hidden has no extension for std::filesystem, so the loop ends there.
    while (path.has_extension())
        path = path.stem();
    return path;
}
} // namespace

SampleBrowserList::SampleBrowserList(const std::string& name) : SmartComponent(name), ISmartComponentListener(name)
{
}

SampleBrowserList::~SampleBrowserList()
{
    // The rows hold this list as listener and, if removable, as a raw container pointer, so they
    // go while the list still exists.
    RemoveAllItems();
}

void SampleBrowserList::ReadListAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const XmlTools::Node* style =
        Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"), shared.mPredefinedStyles,
                                      shared.mStringConstants);
    mSampleType =
        Utils::GetStringAttribute(kSampleTypeAttribute, node, style, shared.mStringConstants, kDefaultSampleType);
    const KColour* colours = CSingleton<KColour>::Instance();
    // The colour already in mItemStyle is handed in as the fallback, at first the default from
    // SStyle.
    mItemStyle.selectedTextColour = colours->GetColourAttributeOr(kSelectedTextColourAttribute, node, style,
                                                                  mItemStyle.selectedTextColour, shared);
    mItemStyle.selectedBorderColour = colours->GetColourAttributeOr(kSelectedBorderColourAttribute, node, style,
                                                                    mItemStyle.selectedBorderColour, shared);
}

void SampleBrowserList::UpdateAfterChildrenLoading()
{
    mItemStyle.justification = GetJustification();
    mItemStyle.textColour = KDrawable::GetTextColour();
    mItemStyle.hoverColour = GetHoverColour();
    mItemStyle.borderColour = mBorderColour;
    CaptureLayoutMetrics();
}

// Taken again at each layout that is not suspended, unlike the colours and the justification,
// which UpdateAfterChildrenLoading reads.
void SampleBrowserList::CaptureLayoutMetrics()
{
    mItemStyle.font = GetFont();
    mItemStyle.indent = GetTextArea().getX();
    mItemStyle.borderThickness = GetBorderThickness();
    mItemStyle.cornerSize = GetRoundedCornersSize();
}

void SampleBrowserList::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView)
{
    // A null root ends in the same exception as a missing popup.
    mPopup = rootView == nullptr ? nullptr : dynamic_cast<DeclarativeUI::IMessagePopup*>(rootView->FindOptionalChild(kPopupName, true));
    if (mPopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kPopupName + " not found");
    mZoomableParent = dynamic_cast<ZoomableComponent*>(FindSmartComponentParent());
    if (mZoomableParent == nullptr)
        throw std::runtime_error("Parent of SampleBrowserList \"" + getName().toStdString() +
                                 "\" should be a zoomablecomponent");
}

void SampleBrowserList::PaintBackground(juce::Graphics& /*graphics*/)
{
    // The rows paint themselves; the list shows no background, border or text.
}

void SampleBrowserList::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mLayoutSuspended)
        return;
    // Refreshed before LayoutItems, which applies mItemStyle to the rows.
    CaptureLayoutMetrics();
    LayoutItems();
}

void SampleBrowserList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        auto* item = dynamic_cast<SampleBrowserItem*>(component);
        // A click on the row already selected does nothing, and components that are not rows are
        // ignored.
        if (item != nullptr && item->getName().toStdString() != mSelectedName)
            SelectItem(item);
    });
}

void SampleBrowserList::onItemRemoved(SampleBrowserItem* item)
{
    if (item == nullptr)
        return;
    // Copied, because the row may be gone when the button is pressed.
    const std::string name = item->getName().toStdString();
    // Without the layout's popup nothing is removed unconfirmed.
    if (mPopup == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("sample", CLog::kError, "SampleBrowserList ", getName().toStdString(),
                                          ": no message popup to confirm the removal of ", name);
        return;
    }
    mPopup->ShowInfo();
    mPopup->SetTitleText("Warning");
    const std::string message = GetRemoveMessage(name);
    mPopup->GetMessageComponent().SetTextMultiline(true);
    mPopup->SetMessage(message);
    // The popup can outlive the list, so the callback holds a pointer that turns null with it.
    juce::Component::SafePointer<SampleBrowserList> self(this);
    mPopup->SetButton(
        0, "Ok",
        [self, name] {
            if (self == nullptr)
                return true;
            // An exception from the removal is logged here and does not reach the popup that runs
            // the callback.
            try
            {
                self->RemoveItem(name);
            }
            catch (const std::exception& error)
            {
                CSingleton<CLog>::Instance()->Log("sample", CLog::kError, "SampleBrowserList ",
                                                  self->getName().toStdString(), ": removing ", name,
                                                  " failed: ", error.what());
            }
            return true;
        },
        true, true);
    mPopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mPopup->OpenComponent("");
}

void SampleBrowserList::SetFolder(const std::string& path, bool force, bool flag1, bool flag2)
{
    // The error_code form does not throw; a missing or unreadable path leaves the folder and rows
    // as they are.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return;
    if (path == mFolder && !force)
        return;
    // Set first, since Populate makes its rows from mFolder.
    mFolder = path;
    RemoveAllItems();
    Populate(flag1, flag2);
    // The resize below would lay the rows out a second time.
    mLayoutSuspended = true;
    const int32_t height = LayoutItems();
    setBounds(getX(), getY(), getWidth(), height);
    SetFont(GetFont());
    mLayoutSuspended = false;
}

void SampleBrowserList::Select(const std::string& name)
{
    if (!name.empty())
    {
        const std::filesystem::path wanted(name);
        const bool showExtension = mItemStyle.showExtension;
        // Only the row's side is reduced; the wanted name is compared as given. With extensions
        // hidden, Kick finds the row Kick.wav. If several rows match, all are painted selected and
        // the last gives mSelectedIndex.
        SelectWhere(name, [&](const SampleBrowserItem& item) {
            return ComparisonForm(item.getName().toStdString(), showExtension) == wanted;
        });
        return;
    }
    if (mSelectedIndex == -1)
        return;
    // RemoveAllItems does not reset mSelectedIndex, so it may lie past the end of a shorter list.
    if (mSelectedIndex >= 0 && static_cast<size_t>(mSelectedIndex) < mItems.size())
        mItems[static_cast<size_t>(mSelectedIndex)]->PaintInColours(mItemStyle.textColour, mItemStyle.borderColour,
                                                                    false);
    mSelectedIndex = -1;
    mSelectedName.clear();
    repaint();
}

SampleBrowserItem* SampleBrowserList::AddItem(std::unique_ptr<SampleBrowserItem> item, bool removable,
                                              size_t position)
{
    // Kept before the move below empties the unique_ptr.
    SampleBrowserItem* row = item.get();
    row->setVisible(true);
    addChildComponent(row);
    row->AddListener(this);
    if (removable)
        row->SetContainer(this);
    // The position is clamped to the end: 10 with three rows inserts at index 3.
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(std::min(position, mItems.size())), std::move(item));
    return row;
}

void SampleBrowserList::ScrollIntoView(const SampleBrowserItem& item)
{
    if (mZoomableParent == nullptr)
        return;
    // A row at y 40 with height 20 is passed as middle 50 and half height 10.
    const int half = item.getHeight() / 2;
    mZoomableParent->AutoScrollViewport(item.getX(), item.getY() + half, half, getHeight());
}

void SampleBrowserList::RemoveAllItems()
{
    // All rows leave the component tree before the first one is destroyed.
    for (const auto& item : mItems)
        removeChildComponent(item.get());
    while (!mItems.empty())
        mItems.pop_back();
}
} // namespace JuceKelvoraLib

// The combo box's popup menu, its icon rows, its drop-down glyph and its learn and disabled
// looks.

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/controls/Combobox.h"

#include "basictools/Log.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// U+E908 of the library's own face.
const char* const kDropDownGlyph = "\xEE\xA4\x88";
} // namespace

// Runs for an icon row of the popup menu; the text is drawn last, so it lies over the fill.
void ComboboxIconItem::PaintBackground(juce::Graphics& graphics)
{
    // The highlight belongs to the menu's row component, the icon's parent. Under any other parent
    // the cast gives null and the icon paints its plain background.
    const auto* row = dynamic_cast<juce::PopupMenu::CustomComponent*>(getParentComponent());
    const bool highlighted = row != nullptr && row->isItemHighlighted();
    // The row of the current item keeps its own colour under the mouse, so it stays recognisable
    // while the others take the hover colour.
    graphics.setColour(highlighted && !mSelected ? GetHoverColour() : mBgColour);
    graphics.fillRect(getLocalBounds());
    PaintText(graphics, false);
}

// Refreshes the box from the model, then turns the display order into menu rows. Each row's id is
// its display position plus 1, which ApplyMenuChoice undoes.
void Combobox::OpenDropDown()
{
    if (mMenuPresenter == nullptr)
        return;
    const size_t sizeBefore = mOrder.DisplayToParam().size();
    // The refresh may end with the box deleted, so no member is touched afterwards before this
    // pointer has been checked.
    juce::Component::SafePointer<Combobox> self(this);
    UpdateViewFromModel(kCurrentParamId);
    if (self == nullptr)
        return;
    // A change of the item count during the refresh leaves the old tick meaningless.
    const bool tickable = sizeBefore == mOrder.DisplayToParam().size();
    IParameterController* controller = Controller();
    const std::vector<std::string> texts = ItemTexts();

    std::vector<SMenuItem> items;
    if (mHeader)
    {
        SMenuItem header;
        header.mKind = SMenuItem::kSectionHeader;
        // A header name of the box's own wins, then the controller's name; with neither the header
        // row has an empty text.
        header.mText = !mHeaderName.empty() || controller == nullptr ? mHeaderName : controller->GetName();
        items.push_back(header);
    }
    // Owned by the callback: the menu may still show them after this box is gone.
    auto icons = std::make_shared<std::vector<std::unique_ptr<ComboboxIconItem>>>();
    NoteItemHeightRatio();
    // With an item height set, rows grow with the box: an item height of 30 at a first box height
    // of 20 gives a ratio of 1.5, so a box now 40 high gets rows of 60.
    const int rowHeight = mItemHeight >= 1 ? static_cast<int>(static_cast<float>(getHeight()) * mItemHeightRatio)
                                           : getHeight();
    for (size_t n = 0; n < mOrder.MainCount(); ++n)
    {
        const int item = mOrder.ItemAt(static_cast<uint32_t>(n));
        const bool current = n == mDisplayValue;
        SMenuItem row;
        // Ids start at 1 because the toolkit reports 0 for a menu closed without a choice.
        row.mId = static_cast<int>(n) + 1;
        row.mText = mOrder.TextOf(item, texts);
        if (mUsesIcon)
        {
            auto icon = std::make_unique<ComboboxIconItem>(row.mText);
            icon->SetText(row.mText);
            icon->SetFont(GetFont());
            icon->SetHoverColour(GetHoverColour());
            icon->setRepaintsOnMouseActivity(GetHoverColour().getAlpha() != 0);
            icon->SetTextColour(GetTextColour());
            icon->setEnabled(true);
            if (current)
            {
                icon->SetBgColour(mBgActiveColour);
                icon->mSelected = true;
            }
            icon->setSize(getWidth(), rowHeight);
            row.mKind = SMenuItem::kCustom;
            // The row only borrows the icon. Moving the unique_ptr into the list below leaves the
            // object where it is, so this pointer stays valid.
            row.mCustomComponent = icon.get();
            row.mCustomWidth = getWidth();
            row.mCustomHeight = rowHeight;
            icons->push_back(std::move(icon));
        }
        else
        {
            // The current item stays enabled even when its disabled flag is set.
            row.mEnabled = current || !mOrder.IsDisabled(item);
            row.mTicked = current && tickable;
        }
        items.push_back(std::move(row));
    }
    for (const SComboboxSubMenu& record : mOrder.SubMenus())
    {
        SMenuItem sub;
        sub.mKind = SMenuItem::kSubMenu;
        sub.mText = record.mTitle;
        sub.mEnabled = record.mEnabled;
        for (const unsigned position : record.mPositions)
        {
            const int item = mOrder.ItemAt(position);
            SMenuItem row;
            // Sub-menu rows share the id range of the main list: after five main positions, 0 to
            // 4, the first sub-menu row has position 5 and id 6.
            row.mId = static_cast<int>(position) + 1;
            row.mText = mOrder.TextOf(item, texts);
            row.mEnabled = position == mDisplayValue || !mOrder.IsDisabled(item);
            row.mTicked = position == mDisplayValue;
            sub.mSubItems.push_back(std::move(row));
        }
        items.push_back(std::move(sub));
    }
    SMenuOptions options;
    if (mItemHeight >= 1)
    {
        options.mMaximumColumns = 1;
        options.mStandardItemHeight = static_cast<int>(static_cast<float>(mItemHeight) * GetScale());
    }
    mMenuPresenter->Show(
        *this, items,
        [self, icons](int result) {
            if (self != nullptr)
                self->ApplyMenuChoice(result);
        },
        options);
}

// Takes the menu's result: stores the position, writes it to the model, then tells the two
// signals. The write or a slot may delete the box, hence the checks between the steps.
void Combobox::ApplyMenuChoice(int result)
{
    // The presenter's callback comes from the toolkit: nothing may leave it.
    try
    {
        if (result <= 0)
            return;
        juce::Component::SafePointer<Combobox> self(this);
        mDisplayValue = static_cast<uint32_t>(result - 1);
        UpdateModelFromView();
        if (self == nullptr)
            return;
        // This signal carries the display position, not the item index: with the order "2_0" the
        // first row sends 0 although it stands for item 2.
        if (mClickOnItemSignal != nullptr)
        {
            (*mClickOnItemSignal)(static_cast<int>(mDisplayValue));
            if (self == nullptr)
                return;
        }
        if (mClickOnItemStringSignal != nullptr)
            (*mClickOnItemStringSignal)(GetText());
    }
    catch (const std::exception& error)
    {
        LogCallbackFailure("OpenDropDown", error.what());
    }
}

// Paint order matters: the base background, then the glyph, then one overlay across both. The MIDI
// overlay takes precedence, so a disabled box that shows it gets no disabled overlay.
void Combobox::PaintBackground(juce::Graphics& graphics)
{
    const juce::Image image = GetImage("bg-image");
    SmartComponent::PaintBackground(graphics);
    const int w = getWidth();
    const int h = getHeight();
    if (mDisplayDropDown)
    {
        // The glyph has a square as wide as the box is high at the right edge: a box of 100 by 20
        // draws it from x = 80.
        graphics.setFont(mDropDownFont.withHeight(static_cast<float>(h)));
        graphics.setColour(mDropDownColour);
        graphics.drawText(juce::String::fromUTF8(kDropDownGlyph), w - h, 0, h, h, juce::Justification::left, false);
    }
    // Neither branch below sets a colour: both the fill and the image's shape use what the
    // graphics context holds after PaintOverlay.
    if (!mControlledParams.empty() && mControlledParams.front().mMidiAssignable.PaintOverlay(graphics))
    {
        // The overlay takes the box's shape when its image has one.
        if (Button::HasVisiblePixel(image))
            graphics.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
        else
            graphics.fillRect(getLocalBounds());
    }
    else if (!isEnabled())
    {
        graphics.setColour(mDisabledOverlayColour);
        graphics.fillRect(getLocalBounds());
    }
}

// Fixes the ratio once. Later calls change nothing, so a resized box keeps the proportion of its
// first known height.
void Combobox::NoteItemHeightRatio()
{
    // Before its size is known a box has no ratio yet: the first laid-out height gives it.
    if (mItemHeight > 0 && !mItemHeightRatioKnown && getHeight() > 0)
    {
        mItemHeightRatio = static_cast<float>(mItemHeight) / static_cast<float>(getHeight());
        mItemHeightRatioKnown = true;
    }
}

void Combobox::UpdateAfterChildrenLoading()
{
    NoteItemHeightRatio();
    if (mDisplayDropDown)
    {
        // The text ends half the box's height before the right edge: with a width of 100, a height
        // of 20 and the text starting at 6, its width is 100 - 10 - 6 = 84.
        const int textLeft = GetBounds().getX() + GetTextX();
        const int drawableWidth = GetBounds().getWidth();
        if (drawableWidth > 0)
            SetTextW(getWidth() - getHeight() / 2 - textLeft);
    }
}
} // namespace JuceKelvoraLib

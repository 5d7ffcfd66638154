// Building and placing a filter panel's items: construction, fills, the two layouts, the
// separators and the images of values.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/FilterPanelLooks.h"

#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

namespace
{
// Four comma-separated integers, or nothing; a piece that is not a number throws the
// standard conversion error, one beyond the limit names the attribute.
bool ParseBounds(const std::string& text, const char* attribute, std::array<int, 4>& bounds)
{
    // Tokens are split on commas alone, with no quote characters, so blanks around a number stay
    // in its piece; std::stoi skips the leading ones.
    std::vector<std::string> pieces;
    juce::StringArray split;
    split.addTokens(juce::String(text), ",", "");
    // The false keeps pieces made only of blanks. "10,,20,30,40" loses its empty piece and passes
    // as four values, while "10, ,20,30" keeps the blank one and std::stoi throws on it.
    split.removeEmptyStrings(false);
    for (const juce::String& piece : split)
        pieces.push_back(piece.toStdString());
    // A wrong count leaves the caller's array untouched and returns false, which the constructor
    // records as the attribute being absent.
    if (pieces.size() != 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
    {
        bounds[i] = std::stoi(pieces[i]);
        if (std::abs(bounds[i]) > SimpleFilledComponent::kMaxBound)
            THROW_EXCEPTION(std::string("attribute ") + attribute + " out of range: " + pieces[i] + " (max " +
                            std::to_string(SimpleFilledComponent::kMaxBound) + ")");
    }
    return true;
}

int TextWidth(const juce::Font& font, const std::string& text)
{
    // The text is decoded as UTF-8 so that an accented letter is measured as one character, and
    // the width is rounded up so that 41.2 becomes 42 and the last glyph is not cut.
    return static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()))));
}

juce::Colour WithAlpha(juce::Colour colour, uint8_t alpha)
{
    // The mask clears the old alpha byte and the shift puts the new one in its place: 0xFF336699
    // with alpha 0x99 gives 0x99336699.
    return juce::Colour((colour.getARGB() & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24));
}

// A title is a child of the panel, so hiding the item alone would leave its title on screen. The
// fill, the flow layout and the paging all switch items through here for that reason.
void ShowWithChildren(EditableButton& item, bool shown)
{
    item.setVisible(shown);
    // Titles are owned by the item but drawn as children of the panel.
    for (size_t i = 0; i < item.GetRelativeChildCount(); ++i)
        if (SmartComponent* child = item.GetChildWithRelativeBoundsAt(i))
            child->setVisible(shown);
}
} // namespace

SimpleFilledComponent::SimpleFilledComponent(const std::string& name, const SFilledComponentData& data)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mElemByRow(data.mElemByRow),
      mItemHeight(data.mItemHeight), mPadding(data.mPadding), mBottomPadding(data.mBottomPadding),
      mItemActiveColour(data.mItemActiveColour), mItemBgColour(data.mItemBgColour),
      mItemHoverColour(data.mItemHoverColour), mItemDisableColour(data.mItemDisableColour),
      mTitleTextColour(data.mTitleTextColour), mTitleTextSelectedColour(data.mTitleTextSelectedColour),
      mTextColourHover(data.mTextColourHover), mTextColourActive(data.mTextColourActive),
      mBorderColourActive(data.mBorderColourActive), mIconAttributes(data.mIconAttributes),
      mItemBgImgOn(data.mItemBgImgOn), mItemBgImgOff(data.mItemBgImgOff), mItemBgImgOnHover(data.mItemBgImgOnHover),
      mItemBgImgOffHover(data.mItemBgImgOffHover), mItemBgImgDisable(data.mItemBgImgDisable),
      mDefaultSelected(data.mDefaultSelected), mNotMatching(data.mNotMatching),
      mMultipleSelection(data.mMultipleSelection), mMultipleSelectionUsingCommand(data.mMultipleSelectionUsingCommand),
      mEnableIcon(data.mEnableIcon), mNbCharBeforeEllipsize(data.mNbCharBeforeEllipsize),
      mLastElement(data.mLastElement), mLastElementName(data.mLastElementName), mDynamicWidth(data.mDynamicWidth),
      mDisplayTitleOutOfElement(data.mDisplayTitleOutOfElement), mTitleFontsizeRatio(data.mTitleFontsizeRatio),
      mTitleJustification(data.mTitleJustification), mElementResize(data.mElementResize),
      mImagePath(data.mImagePath), mImageType(data.mImageType), mSeparator(data.mSeparator),
      mSeparatorColour(data.mSeparatorColour), mCross(data.mCross),
      mFindImage([](const std::string& file, std::string& path) {
          return KelvoraImageManager::Instance()->FindImagePath(file, path, false, false);
      })
{
    mHasTitleBounds = !data.mTitleBounds.empty() && ParseBounds(data.mTitleBounds, "title-bounds", mTitleBounds);
    mHasElementBounds =
        !data.mElementBounds.empty() && ParseBounds(data.mElementBounds, "element-bounds", mElementBounds);
    // The bounds are never read when absent: the option then acts as off.
    auto needsBounds = [&](bool& option, bool has, const char* optionName, const char* boundsName) {
        if (!option || has)
            return;
        option = false;
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "SimpleFilledComponent ", name, ": \"", optionName,
                                          "\" without four \"", boundsName, "\": option off");
    };
    needsBounds(mDisplayTitleOutOfElement, mHasTitleBounds, "display-title-out-of-element", "title-bounds");
    needsBounds(mElementResize, mHasElementBounds, "element-resize", "element-bounds");
    if (!mImageType.empty() && !IsSafePresetPathComponent(mImageType))
        THROW_EXCEPTION("attribute image-type is not a file name extension: " + mImageType);
    // An index of -1 means no paging everywhere in this class. Setting 0 turns paging on, starting
    // at the first item.
    if (data.mOneRowOnly)
        mFirstVisibleIndex = 0;
    SetHeight(mItemHeight);
}

SimpleFilledComponent::~SimpleFilledComponent()
{
    // The items go first, while the panel still listens to them.
    mItems.clear();
    mSeparators.clear();
    mItemDrawables.clear();
}

void SimpleFilledComponent::UpdateAfterChildrenLoading()
{
    // The drawables the element declared are drawn in every item, not in the panel.
    mItemDrawables = std::move(mGraphics);
    // A moved-from container is only guaranteed to be valid, not empty; the clear makes sure the
    // panel draws none of them itself.
    mGraphics.clear();
    RebaseItemDrawables();
    // A font that follows the height would follow the rows once the panel grows with them.
    mItemBaseFont = GetFont();
}

void SimpleFilledComponent::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    SmartComponent* found = rootView == nullptr ? nullptr : rootView->FindOptionalChild("MessagePopup", true);
    // The cast gives null both for a missing component and for one of another type, so a single
    // test covers the two.
    mMessagePopup = dynamic_cast<MessagePopup*>(found);
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
    if (mFirstVisibleIndex != -1)
    {
        mFirstVisibleIndex = std::max(0, mFirstVisibleIndex + 1 - mElemByRow);
        EmitPaging();
    }
    // The width at this moment becomes scale 1. LayoutChildren leaves the items alone until the
    // flag below is set, so fills made earlier are first placed by a later layout.
    mReferenceWidth = static_cast<float>(getWidth());
    mReferenceWidthSet = true;
}

// Brings every item to the current scale, then places them. The order matters: fonts come before
// RebuildItems because it measures texts with them, and separators come last because they are
// placed from the tops of the items.
void SimpleFilledComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // RebuildItems changes the panel's height while mIsRebuilding is set; a layout reached from
    // there stops here instead of starting another rebuild. The width test also keeps the division
    // below from dividing by zero.
    if (!mReferenceWidthSet || mIsRebuilding || mReferenceWidth <= 0)
        return;
    // With a reference width of 400, a panel 600 wide has scale 1.5, and an item height of 20
    // becomes 30.
    mScale = static_cast<float>(getWidth()) / mReferenceWidth;
    const int h = ScaledItemHeight();
    const juce::Font font = ItemFont();
    const std::string titles = getName().toStdString() + " title ";
    for (auto& item : mItems)
    {
        item->setSize(h, h);
        ApplyIconSize(*item);
        // Items made before the first layout took the font of a panel not sized yet.
        item->SetFont(font);
        // Titles are found by panel name and item text, so this works only while the title's name
        // matches the text; UpdateTitle keeps the two in step. TitleFont reads the item's font,
        // which is why that font is set first.
        if (SmartComponent* title = item->FindOptionalChild(titles + item->GetFullText(), false))
            title->SetFont(TitleFont(*item));
        item->UpdateImages();
    }
    RebuildItems();
    LayoutSeparators();
}

int SimpleFilledComponent::ScaledItemHeight() const
{
    return static_cast<int>(static_cast<float>(mItemHeight) * mScale);
}

juce::Font SimpleFilledComponent::ItemFont() const
{
    // Scaling starts from the stored unscaled font each time, so repeated layouts do not multiply
    // the scale into itself. Before that font is stored, the panel's own font serves.
    juce::Font font = mItemBaseFont.value_or(GetFont());
    font.setHeight(std::clamp(mScale * font.getHeight(), 0.1f, 10000.0f));
    return font;
}

juce::Font SimpleFilledComponent::TitleFont(const EditableButton& item) const
{
    // The item's font already carries the scale, so only the ratio is applied: an item font of 18
    // with a ratio of 0.5 gives a title of 9.
    juce::Font font = item.GetFont();
    font.setHeight(std::clamp(font.getHeight() * mTitleFontsizeRatio, 0.1f, 10000.0f));
    return font;
}

// Builds one item, styles it, makes the panel its parent and listener, and appends it to the pool.
// The index only goes into the name, so the caller has to pass the current pool size for names and
// positions to agree, as FillWithNames does.
EditableButton* SimpleFilledComponent::CreateItem(size_t index)
{
    auto item = std::make_unique<EditableButton>(getName().toStdString() + " filters button" + std::to_string(index),
                                                 false);
    const int h = ScaledItemHeight();
    item->setSize(h, h);
    item->SetFont(ItemFont());
    Button::SetAppearance(*item, mIconAttributes);
    ApplyIconSize(*item);
    ButtonAttributes toggle;
    toggle.imageOn = mItemBgImgOn;
    toggle.imageOff = mItemBgImgOff;
    // Without a hover picture the normal one of the same state is used, so the picture does not
    // vanish under the mouse.
    toggle.imageHoverOn = mItemBgImgOnHover.empty() ? mItemBgImgOn : mItemBgImgOnHover;
    toggle.imageHoverOff = mItemBgImgOffHover.empty() ? mItemBgImgOff : mItemBgImgOffHover;
    toggle.imageDisable = mItemBgImgDisable;
    Button::SetToggleAttributes(*item, toggle);
    // The toggle images may have sized it.
    item->setSize(h, h);
    ApplyItemStyle(*item);
    item->SetMaxDisplayChars(mNbCharBeforeEllipsize);
    item->SetJustification(GetJustification());
    if (GetBorder() && GetBorderThickness() * mScale > 0)
        ApplyBorderColours(*item, mTextColourActive);
    // Each item receives its own copies, as the originals stay in mItemDrawables for the items
    // made later.
    for (const auto& drawable : mItemDrawables)
        item->AddGraphic(SmartComponent::CopyDrawable(drawable.get()));
    if (!mItemDrawables.empty())
        item->LayoutChildren();
    item->setVisible(true);
    // The raw pointer given to the panel stays valid after the move below, because moving a
    // unique_ptr does not move the object it owns.
    addAndMakeVisible(item.get());
    item->toFront(false);
    mItems.push_back(std::move(item));
    // mCells runs parallel to mItems and is indexed with the same number, so the two must grow
    // together.
    mCells.emplace_back();
    return mItems.back().get();
}

void SimpleFilledComponent::ApplyBorderColours(EditableButton& item, juce::Colour fallback)
{
    // An unset border colour follows the fallback, which is the active text colour at both call
    // sites. The second state gets the same colour at alpha 0x99, that is 153 of 255 or 60
    // percent.
    const juce::Colour on = IsUnset(mBorderColourActive) ? fallback : mBorderColourActive;
    item.SetStateBorderColours(on, WithAlpha(on, 0x99));
}

void SimpleFilledComponent::ApplyItemStyle(EditableButton& item)
{
    item.SetStateTextColours(mTextColourActive, GetEnabledTextColour(), mTextColourHover);
    item.SetTextDisabledColour(GetTextDisabledColour());
    item.SetStateBackgrounds(mItemActiveColour, mItemBgColour);
    item.SetBgColour(mItemBgColour);
    item.SetDisabledBackgroundColour(mItemDisableColour);
    item.SetHoverColour(mItemHoverColour);
    item.SetBorderColour(mBorderColour);
    item.SetBorder(GetBorder());
    item.SetBorderThickness(GetBorder() ? GetBorderThickness() : 0.0f);
    item.SetRoundedCorners(GetRoundedCorners());
    item.SetRoundedCornersSize(GetRoundedCornersSize());
    // This registration is what brings an item's clicks to onSmartComponentClicked.
    item.AddListener(this);
}

// Shows the given names, reusing the items already made. It adds the missing items and separators,
// shows or hides the difference to the last fill, writes texts and states, lays everything out and
// finally signals the visible selection. Items left over from a longer fill stay in the pool, so
// code that walks mItems must stop at mNbItems when it wants current values.
void SimpleFilledComponent::FillWithNames(const std::vector<std::string>& source, bool keepToggleHistory,
                                          bool clearToggleHistory)
{
    std::vector<std::string> names = source;
    if (mLastElement)
        names.push_back(mLastElementName);
    const size_t n = names.size();
    const size_t held = mItems.size();
    mItems.reserve(n);
    if (mElemByRow > 0)
        mSeparators.reserve(n / static_cast<size_t>(mElemByRow));
    // Only the shortfall is created: with 5 items held and 8 names, items 5, 6 and 7 are made.
    for (size_t i = held; i < n; ++i)
        CreateItem(i);
    if (mSeparator && mElemByRow > 0)
    {
        const size_t N = static_cast<size_t>(mElemByRow);
        // One separator is kept for each full row: 10 names at 4 to a row need 10 / 4 = 2.
        // Existing ones are kept when the list shrinks, and LayoutSeparators decides which are
        // seen.
        for (size_t r = mSeparators.size(); r < n / N; ++r)
        {
            auto separator =
                std::make_unique<SmartComponent>(getName().toStdString() + " filters button" + std::to_string(r));
            separator->setSize(getWidth(), std::max(1, static_cast<int>(2 * mScale)));
            separator->SetBgColour(mSeparatorColour);
            separator->setInterceptsMouseClicks(false, false);
            // Added without being made visible; LayoutSeparators shows it once it has a place.
            addChildComponent(separator.get());
            mSeparators.push_back(std::move(separator));
        }
    }
    if (mNbItems < n)
    {
        // Items made in this call are visible already, hence the limit at held. With 5 shown, 8
        // held and 7 names, items 5 and 6 come back.
        for (size_t i = mNbItems; i < std::min(n, held); ++i)
            ShowWithChildren(*mItems[i], true);
    }
    else
    {
        // A name no longer shown is no longer selected either.
        for (size_t i = n; i < std::min(mItems.size(), mNbItems); ++i)
        {
            mItems[i]->SetToggleState(false);
            ShowWithChildren(*mItems[i], false);
        }
    }
    // Set before the signal below, so that a handler asking for names or selection gets the new
    // count. The texts are still those of the previous fill at that point.
    mNbItems = n;
    if (!Emit(mPanelSignals.mIsEmpty, n == 0 ? 1 : 0))
        return;
    for (size_t j = 0; j < n; ++j)
    {
        EditableButton& item = *mItems[j];
        item.SetText(names[j]);
        const bool additional = names[j] == GetAdditionalElementText();
        // A reused item may still have its editor open from when it was the additional element; an
        // ordinary name must not show one.
        if (!additional && item.IsEditorShowing())
            item.HideEditor();
        item.SetAdditionalElement(additional);
        item.SetTextOffsetX(0);
        item.SetIcon({}, false);
        item.UpdateImages();
        item.SetJustification(GetJustification());
        // Comes after SetText, since UpdateItem takes the name from the item to decide selection,
        // matching, picture and title.
        UpdateItem(j);
    }
    UpdateListenersColour();
    LayoutChildren();
    mKeepToggleHistory = keepToggleHistory;
    if (clearToggleHistory)
        mToggleHistory.clear();
    if (mPanelSignals.mComponentChanged != nullptr)
    {
        std::vector<std::string> selected = GetSelectedNames();
        std::vector<std::string> visible;
        for (size_t i = 0; i < mNbItems; ++i)
            if (mItems[i]->isVisible())
                visible.push_back(mItems[i]->GetFullText());
        // Sorted because binary_search requires it. With A and C selected and C hidden, the signal
        // carries "A" alone.
        std::sort(visible.begin(), visible.end());
        std::string joined;
        for (const std::string& name : selected)
            if (std::binary_search(visible.begin(), visible.end(), name))
                joined += (joined.empty() ? "" : ",") + name;
        Emit(mPanelSignals.mComponentChanged, joined);
    }
}

// Places the items in one of two ways. Without a number per row, items flow, each as wide as its
// text, and wrap at the panel's edge; otherwise they sit in equal columns, possibly one page at a
// time. The panel's height then follows from the rows used.
void SimpleFilledComponent::RebuildItems()
{
    const juce::ScopedValueSetter<bool> rebuilding(mIsRebuilding, true);
    const int N = mElemByRow;
    const int h = ScaledItemHeight();
    const float W = static_cast<float>(getWidth());
    const bool rounded = GetRoundedCorners() != 0;
    // Rounded ends take room from the text, so both layouts add the corner size to the measured
    // width.
    const int radius = rounded ? static_cast<int>(GetRoundedCornersSize()) : 0;
    int rows = 0;
    int lowestBottom = 0;
    auto place = [&](size_t i, juce::Rectangle<int> cell) {
        // The cell is stored before LayoutElement runs, because ElementBoundsOf reads it.
        // LayoutElement comes last so that its own border and corner size win over the general
        // ones set here.
        mCells[i] = cell;
        lowestBottom = std::max(lowestBottom, cell.getBottom());
        mItems[i]->setBounds(cell);
        mItems[i]->SetBorderThickness(GetBorder() ? GetBorderThickness() : 0.0f);
        mItems[i]->SetRoundedCornersSize(GetRoundedCornersSize());
        LayoutElement(i);
    };
    if (N < 1)
    {
        // The gap is at least one pixel. With height 20, padding 4 and scale 1.5 the gap is 6 and
        // rows start 36 apart.
        const float g = std::max(static_cast<float>(mPadding) * mScale, 1.0f);
        const float pitch = static_cast<float>(mItemHeight) * mScale + g;
        int row = 1;
        int x = 0;
        bool placed = false;
        for (size_t i = 0; i < mNbItems; ++i)
        {
            EditableButton& item = *mItems[i];
            item.setSize(item.getWidth(), h);
            // An item with nothing to display takes no room in the flow, and its title goes with
            // it.
            if (item.GetDisplayedText().empty())
            {
                ShowWithChildren(item, false);
                continue;
            }
            // Under kHide a hidden item was hidden by UpdateItem and stays so; under the other
            // modes it is shown again, for instance after its text had been empty.
            if (!item.isVisible() && mNotMatching != kHide)
                ShowWithChildren(item, true);
            int w = TextWidth(item.GetFont(), item.GetDisplayedText()) + 10 + radius;
            if (item.HasIcon() && !item.GetIconText().empty() && !mIconAttributes.vertical)
                w += TextWidth(item.GetIconFont(), item.GetIconText()) + 18;
            // The additional element never shrinks below the width it already has, which is why
            // only the height was changed above.
            if (item.IsAdditionalElement())
                w = std::max(w, item.getWidth());
            if (!item.isVisible())
                continue;
            // Keeps short texts from giving a narrow item: at height 30 the item is at least 60
            // wide.
            w = std::max(w, 2 * item.getHeight());
            const bool lastElement = mLastElement && i + 1 == mNbItems;
            if (mCross)
            {
                if (lastElement)
                    item.SetCross(nullptr);
                else
                    w += static_cast<int>(30 * mScale);
            }
            // The gap counts as part of the width needed. In a panel 300 wide with a gap of 4, an
            // item at x 200 fits with width 90 (294) and wraps with 97 (301).
            if (static_cast<float>(x + w) + g > W)
            {
                ++row;
                x = 0;
            }
            // The top is computed from the row number and truncated once, so fractions do not add
            // up: a pitch of 25.5 gives 0, 25, 51.
            place(i, {x, static_cast<int>(static_cast<float>(row - 1) * pitch), w, h});
            if (mCross && !lastElement)
                item.SetTextOffsetX(static_cast<int>(-24 * mScale));
            placed = true;
            x += w + static_cast<int>(g);
        }
        rows = placed ? row : 0;
    }
    else
    {
        // The padding first sizes the whole-pixel columns, then the gap is recomputed to take up
        // the rounding. For width 311, 3 columns and padding 5, a column is 100 and the gap grows
        // from 5 to 5.5, so columns start at 0, 105 and 211 and the last ends exactly at 311. With
        // one column there is nothing to spread and the padding stays as the gap between rows.
        float d = std::max(static_cast<float>(mPadding) * mScale, 1.0f);
        const int c = static_cast<int>((W - d * static_cast<float>(N - 1)) / static_cast<float>(N));
        if (N != 1)
            d = (W - static_cast<float>(N * c)) / static_cast<float>(N - 1);
        const bool paging = mFirstVisibleIndex != -1;
        const size_t first = paging ? static_cast<size_t>(mFirstVisibleIndex) : 0;
        const size_t end = paging ? std::min(mNbItems, first + static_cast<size_t>(N)) : mNbItems;
        int k = 0;
        for (size_t i = first; i < end; ++i)
        {
            EditableButton& item = *mItems[i];
            // Without paging a hidden item uses no cell and the following ones close up. With
            // paging the window is counted by index, whatever the visibility, and the loop further
            // down sets what is shown.
            if (!paging && !item.isVisible())
                continue;
            if (paging && k >= N)
                break;
            const int column = k % N;
            const int row = k / N;
            int w = c;
            // Only narrows the item inside its column; the next one still starts at the regular
            // column position.
            if (mDynamicWidth)
                w = std::min(c, TextWidth(item.GetFont(), item.GetDisplayedText()) + 10 + radius);
            place(i, {static_cast<int>(static_cast<float>(column) * (static_cast<float>(c) + d)),
                      static_cast<int>(static_cast<float>(row) * (static_cast<float>(mItemHeight) * mScale + d)), w,
                      h});
            ++k;
        }
        if (paging)
            for (size_t i = 0; i < mNbItems; ++i)
                ShowWithChildren(*mItems[i], i >= first && i < end);
        // Rounds up: 7 items at 3 to a row make 3 rows.
        rows = (k + N - 1) / N;
    }
    // Padding above, below and between the rows. For 3 rows, padding 4 and height 20 this is 16
    // and the height 76 before scaling; with bottom padding it becomes 2 * 16 + 10 = 42 and the
    // height 102.
    int extra = (rows + 1) * mPadding;
    if (mBottomPadding)
        extra = 2 * extra + mItemHeight / 2;
    int height = rows == 0 ? static_cast<int>(mScale)
                           : static_cast<int>(static_cast<float>(rows * mItemHeight + extra) * mScale);
    // Rows keep at least a pixel apart where the padding scales below one: the panel grows to
    // hold its last row whole.
    if (rows > 0)
        height = std::max(height, lowestBottom);
    SetHeight(height);
    // Sent after the height is set, so a listener reads the final size.
    Emit(mPanelSignals.mReorganized);
}

// Offsets are always taken from the stored cell and not from the item's present position, so
// applying them repeatedly does not push the item further. A cell at (100, 30) with bounds
// 10,5,40,20 and scale 1.5 gives (115, 37, 60, 30).
juce::Rectangle<int> SimpleFilledComponent::ElementBoundsOf(size_t index) const
{
    const juce::Rectangle<int> cell = mCells[index];
    if (!mElementResize)
        return cell;
    return {cell.getX() + static_cast<int>(static_cast<float>(mElementBounds[0]) * mScale),
            cell.getY() + static_cast<int>(static_cast<float>(mElementBounds[1]) * mScale),
            static_cast<int>(static_cast<float>(mElementBounds[2]) * mScale),
            static_cast<int>(static_cast<float>(mElementBounds[3]) * mScale)};
}

void SimpleFilledComponent::LayoutElement(size_t index)
{
    EditableButton& item = *mItems.at(index);
    if (mElementResize)
    {
        item.setBounds(ElementBoundsOf(index));
        // A pill-shaped outline.
        item.SetRoundedCornersSize(200);
        item.SetBorderThickness(2);
    }
    if (mDisplayTitleOutOfElement)
    {
        SmartComponent* title =
            item.FindOptionalChild(getName().toStdString() + " title " + item.GetFullText(), false);
        // The title is created by UpdateTitle, so an item not updated since its text changed has
        // none under this name yet.
        if (title == nullptr)
            return;
        const float s = mScale;
        // In the panel with this name a title is as wide as its text plus 20, the same rule
        // UpdateTitle uses when creating it; elsewhere the width comes from the title bounds.
        const int width = getName() == "Types Filter" ? TextWidth(title->GetFont(), item.GetFullText()) + 20
                                                      : static_cast<int>(static_cast<float>(mTitleBounds[2]) * s);
        title->setBounds(item.getX() + static_cast<int>(static_cast<float>(mTitleBounds[0]) * s),
                         static_cast<int>(static_cast<float>(item.getY()) + static_cast<float>(mTitleBounds[1]) * s),
                         width, static_cast<int>(static_cast<float>(mTitleBounds[3]) * s));
    }
}

void SimpleFilledComponent::LayoutSeparators()
{
    SSeparatorLayout layout;
    layout.mSeparator = mSeparator;
    layout.mElemByRow = mElemByRow;
    // Only visible items count, in index order, so hidden values do not leave a line behind them.
    // The tops are read from the items, which is why RebuildItems must have run before.
    for (size_t i = 0; i < std::min(mNbItems, mItems.size()); ++i)
        if (mItems[i]->isVisible())
            layout.mVisibleTops.push_back(mItems[i]->getY());
    layout.mSeparatorCount = mSeparators.size();
    layout.mWidth = getWidth();
    layout.mHasTitleBounds = mHasTitleBounds;
    layout.mTitleTop = mTitleBounds[1];
    layout.mVerticalScale = mScale;
    const std::vector<SSeparatorPlace> places = PlaceSeparators(layout);
    for (size_t r = 0; r < places.size(); ++r)
    {
        // Place r belongs to separator r. A separator that is not shown keeps its old bounds.
        SmartComponent& separator = *mSeparators[r];
        if (places[r].mVisible)
            separator.setBounds(places[r].mX, places[r].mY, places[r].mWidth, places[r].mHeight);
        separator.setVisible(places[r].mVisible);
    }
}

// Looks for the value's own picture, then for the folder's default, and gives an empty path when
// neither exists. The folder and name are joined without a slash, so the image path must end with
// one: "tags/" with "Bass" and "png" gives "tags/Bass.png", or "tags/hover/Bass.png" for hover.
std::string SimpleFilledComponent::GetItemImagePath(const std::string& name, bool hover)
{
    const std::string key = hover ? name + "_hover" : name;
    if (auto cached = mImagePathCache.find(key); cached != mImagePathCache.end())
        return cached->second;
    if (mImagePath.empty())
        return {};
    const std::string folder = hover ? mImagePath + "hover" + "/" : mImagePath;
    std::string path;
    // A value name becomes a file name: one that could leave the folder is not looked up.
    const bool found = (IsSafePresetPathComponent(name) && mFindImage(folder + name + "." + mImageType, path)) ||
                       mFindImage(folder + "default." + mImageType, path);
    if (!found)
        path.clear();
    // A miss is cached as an empty path too, so a value without a picture is not searched for at
    // each update. A picture added later is not noticed while the entry remains.
    mImagePathCache[key] = path;
    return path;
}

void SimpleFilledComponent::RemoveFromParent()
{
    // JUCE only detaches the child here; the panel is not deleted and its owner stays responsible
    // for it.
    if (juce::Component* parent = getParentComponent())
        parent->removeChildComponent(this);
}
} // namespace JuceKelvoraLib

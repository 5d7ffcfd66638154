/*
 * Binds a column list to the buttons found among the header's children, paints the titles and
 * arrows, and turns button clicks into reports to the listeners. UpdateAfterChildrenLoading is the
 * hinge: it fills the button pointers in mColumns, takes column shares from placed buttons and
 * enables painting, so SetColumns has to come before it. After that a sort button click goes
 * through onSmartComponentClicked to the listeners, while a select button click opens a menu whose
 * later answer returns through ApplyChoice. Painting and layout both read mColumns, whose pixel
 * positions are recomputed from width shares whenever the children are laid out.
 */
#include "jucekelvoralib/src/widgets/lists/ResultListHeader.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kSortButtonSuffix = " Sort Button ";
constexpr const char* kSelectButtonSuffix = " Sel Button ";
constexpr const char* kListenerSuffix = "_Listener";
constexpr const char* kHeaderSlotSetTitleColor = "SetTitleColor";
constexpr const char* kHeaderSlotSetTextActiveColor = "SetTextActiveColor";
// The bar sits this many layout units above the bottom.
constexpr float kBarInset = 4.0f;
} // namespace

ResultListHeader::ResultListHeader(const std::string& name, const SResultListInfos& infos)
    : SmartComponent(name), ISmartComponentListener(name + kListenerSuffix), mInfos(infos)
{
}

ResultListHeader::~ResultListHeader()
{
    // UpdateAfterChildrenLoading registered the header on these buttons, so a button that outlives
    // the header would otherwise call a destroyed listener. The cast is the one used when
    // registering, so both calls pass the same pointer.
    for (SResultListColumn& column : mColumns)
        for (Button* button : {column.mSortButton, column.mSelectButton})
            if (button != nullptr)
                button->RemoveListener(static_cast<ISmartComponentListener*>(this));
}

void ResultListHeader::AddListener(IListener* listener)
{
    // Null is kept out of the set, so telling the listeners needs no check of its own. The set
    // also means that a listener added twice is told once.
    if (listener != nullptr)
        mListeners.insert(listener);
}

void ResultListHeader::RemoveListener(IListener* listener)
{
    mListeners.erase(listener);
}

int ResultListHeader::DeclaredWidth() const
{
    // Without a declared width the current width stands in. The ratio in TitleHeight and
    // TextHeight is then 1 and the font sizes apply unscaled.
    const int declared = GetLayoutBounds().getWidth();
    return declared > 0 ? declared : getWidth();
}

float ResultListHeader::TitleHeight() const
{
    // Ratios to the declared width: a header 0 wide while its children load draws no text.
    const int declared = DeclaredWidth();
    // Text grows with the header: a font size of 14 declared for a width of 400 becomes 21 when
    // the header is 600 wide.
    return declared > 0 ? static_cast<float>(getWidth()) * mInfos.mTitleFontSize / static_cast<float>(declared)
                        : 0.0f;
}

float ResultListHeader::TextHeight() const
{
    const int declared = DeclaredWidth();
    return declared > 0 ? static_cast<float>(getWidth()) * mInfos.mFontSize / static_cast<float>(declared) : 0.0f;
}

juce::Font ResultListHeader::FontOf(const std::string& name, float height) const
{
    // An empty name selects JUCE's default font; the requested height replaces the font's own in
    // both cases.
    const juce::Font font = name.empty() ? juce::Font() : KFont::Instance()->GetFont(name);
    return font.withHeight(height);
}

void ResultListHeader::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    for (size_t index = 0; index < mColumns.size(); ++index)
    {
        SResultListColumn& column = mColumns[index];
        // Button names count from 1 while columns count from 0: in a header named H, column 0
        // looks for "H Sort Button 1" and "H Sel Button 1".
        const std::string number = std::to_string(index + 1);
        // A child that is absent or is not a Button leaves the pointer null, and the rest of the
        // class reads null as a column without that button.
        column.mSortButton = dynamic_cast<Button*>(FindOptionalChild(name + kSortButtonSuffix + number, true));
        column.mSelectButton = dynamic_cast<Button*>(FindOptionalChild(name + kSelectButtonSuffix + number, true));
        for (Button* button : {column.mSortButton, column.mSelectButton})
            if (button != nullptr)
                button->AddListener(static_cast<ISmartComponentListener*>(this));
    }
    // The order matters: following the buttons and colouring them both need the pointers set
    // above, and PaintBackground draws nothing until mInitialised is set.
    FollowSortButtons();
    SetSortColumn(0);
    mInitialised = true;
}

int ResultListHeader::LayoutXOf(const juce::Component& child) const
{
    // Layout units of the header: the child's and its parents' declared positions.
    int x = 0;
    // Positions add up from the child to just below the header: a button at 10 inside a panel at
    // 120 gives 130.
    for (const juce::Component* at = &child; at != nullptr && at != this; at = at->getParentComponent())
    {
        const auto* smart = dynamic_cast<const SmartComponent*>(at);
        if (smart == nullptr)
            return -1;
        x += smart->GetLayoutBounds().getX();
    }
    return x;
}

void ResultListHeader::FollowSortButtons()
{
    // Everything here is in declared layout units, not current pixels, because LayoutXOf returns
    // such units. The resulting shares hold at whatever width the header has.
    const int width = DeclaredWidth();
    const int pad = static_cast<int>(static_cast<float>(width) * mInfos.mMargin);
    const int inner = width - 2 * pad;
    // inner is the divisor of the shares below, so a header without usable width keeps the shares
    // it was given.
    if (mColumns.empty() || inner <= 0)
        return;
    // Each column's left edge: its sort button's where the layout places one, else where
    // the shares before it end. The first column starts at the margin.
    std::vector<double> lefts(mColumns.size(), pad);
    bool followed = false;
    for (size_t index = 1; index < mColumns.size(); ++index)
    {
        // With width 400 and a margin of 0.05, pad is 20 and inner 360. Shares 0.5, 0.25, 0.25 put
        // the left edges at 20, 200 and 290. If the second column's button sits at 240, its edge
        // becomes 240 and the third, without a button, moves to 330.
        lefts[index] = lefts[index - 1] + static_cast<double>(mColumns[index - 1].mWidthFraction) * inner;
        const Button* button = mColumns[index].mSortButton;
        if (button == nullptr || button->GetLayoutBounds().getWidth() <= 0)
            continue;
        // With a margin of zero or more, the -1 for a button under a plain component is below the
        // previous edge and takes the same exit. Only the local lefts has changed by then, so
        // leaving midway never applies half of the new edges.
        const int x = LayoutXOf(*button);
        // A button out of order or outside the header leaves the shares as they are.
        if (x < lefts[index - 1] || x > pad + inner)
            return;
        lefts[index] = x;
        followed = true;
    }
    if (!followed)
        return;
    mFollowsSortButtons = true;
    // A quarter of a pixel over: the layout truncates each width, and a share that falls a
    // rounding error short would end a column one pixel before its button.
    const auto share = [inner](double pixels) { return static_cast<float>((pixels + 0.25) / inner); };
    // Each share is the distance to the next edge: edges 20, 240 and 330 over an inner width of
    // 360 give about 0.612 and 0.251.
    for (size_t index = 0; index + 1 < mColumns.size(); ++index)
        mColumns[index].mWidthFraction = share(lefts[index + 1] - lefts[index]);
    // The last column, once it follows a button, runs to the margin.
    SResultListColumn& last = mColumns.back();
    // A last column without a placed button keeps the share it was given, even when the columns
    // before it have moved.
    if (mColumns.size() >= 2 && last.mSortButton != nullptr && last.mSortButton->GetLayoutBounds().getWidth() > 0)
        last.mWidthFraction = share(pad + inner - lefts.back());
    // The shares have changed, so the pixel positions are worked out again, this time for the
    // current width.
    LayoutResultListColumns(mColumns, getWidth(), mInfos.mMargin);
}

juce::Colour ResultListHeader::SortColour(size_t column) const
{
    // With no grey configured, every arrow takes the header's text colour and the sort column no
    // longer stands out by colour.
    if (column == mSortColumn || mInfos.mGreyTextColour.getARGB() == kUnsetColour)
        return GetTextColour();
    return mInfos.mGreyTextColour;
}

void ResultListHeader::SetSortColumn(size_t column)
{
    // An index out of range leaves the previous sort column in place. It also makes the initial
    // SetSortColumn(0) harmless for a header with no columns.
    if (column >= mColumns.size())
        return;
    // Set before the loop, because SortColour compares each column with mSortColumn.
    mSortColumn = column;
    for (size_t index = 0; index < mColumns.size(); ++index)
    {
        Button* button = mColumns[index].mSortButton;
        if (button == nullptr)
            continue;
        const juce::Colour colour = SortColour(index);
        button->SetStateTextColours(colour, colour);
        button->SetTextColour(colour);
        button->repaint();
    }
    repaint();
}

void ResultListHeader::ShowSortDirection(size_t column, bool up)
{
    if (column >= mColumns.size())
        return;
    mColumns[column].mSortUp = up;
    SetSortColumn(column);
}

void ResultListHeader::SetSortDirection(size_t column, bool up)
{
    if (column >= mColumns.size())
        return;
    // The new state is in place before the listeners hear of it, so one that asks GetSortColumn
    // gets the new column. A click does it the other way round.
    ShowSortDirection(column, up);
    const size_t choice = mColumns[column].mChoice;
    TellListeners([&](IListener& listener) { listener.OnSortColumnChanged(column, choice, up); });
}

void ResultListHeader::SetColumnChoice(size_t column, size_t choice)
{
    if (column >= mColumns.size())
        return;
    SResultListColumn& info = mColumns[column];
    // A choice outside the column's list falls back to 0 and leaves the title as it was; only a
    // valid choice renames the column.
    info.mChoice = 0;
    if (choice < info.mChoices.size())
    {
        info.mChoice = choice;
        info.mTitle = info.mChoices[choice];
    }
}

size_t ResultListHeader::GetColumnChoice(size_t column) const
{
    return column < mColumns.size() ? mColumns[column].mChoice : 0;
}

void ResultListHeader::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        for (size_t index = 0; index < mColumns.size(); ++index)
        {
            SResultListColumn& column = mColumns[index];
            // The null check is needed because a column without a button holds null, which a null
            // component would match.
            if (component != nullptr && component == column.mSortButton)
            {
                // Only a click on the current sort column flips the direction. A click on another
                // column reports the direction stored there, and a second click then reverses it.
                if (index == mSortColumn)
                    column.mSortUp = !column.mSortUp;
                repaint();
                // Copied out before the call: column refers into mColumns, which a listener may
                // replace through SetColumns.
                const bool up = column.mSortUp;
                const size_t choice = column.mChoice;
                juce::Component::SafePointer<juce::Component> self(this);
                // Listeners are told before SetSortColumn runs, so GetSortColumn still gives the
                // previous column during the call. A listener may also delete the header, hence
                // the check before it is touched again.
                TellListeners([&](IListener& listener) { listener.OnSortColumnChanged(index, choice, up); });
                if (self != nullptr)
                    SetSortColumn(index);
                return;
            }
            if (component != nullptr && component == column.mSelectButton)
            {
                ShowChoices(index);
                return;
            }
        }
    });
}

void ResultListHeader::ShowChoices(size_t column)
{
    const SResultListColumn& info = mColumns[column];
    if (info.mSelectButton == nullptr || mMenuPresenter == nullptr)
        return;
    std::vector<SMenuItem> items;
    for (size_t choice = 0; choice < info.mChoices.size(); ++choice)
    {
        // Item ids start at 1 because JUCE menus report 0 when dismissed. Choice 2 is shown with
        // id 3, and ApplyChoice takes the 1 off again.
        SMenuItem item(static_cast<int>(choice) + 1, info.mChoices[choice]);
        item.mTicked = choice == info.mChoice;
        items.push_back(std::move(item));
    }
    SMenuOptions options;
    options.mStandardItemHeight = static_cast<int>(TextHeight() / std::max(1, getWidth()));
    // The menu answers later: the header may be gone by then.
    juce::Component::SafePointer<ResultListHeader> self(this);
    mMenuPresenter->Show(*info.mSelectButton, items,
                         [self, column](int result) {
                             if (self != nullptr)
                                 self->ApplyChoice(column, result);
                         },
                         options);
}

void ResultListHeader::ApplyChoice(size_t column, int result)
{
    GuardGui(*this, "menu choice", [&] {
        // The columns may have been replaced while the menu was open, so both the column and the
        // choice are checked again here. A dismissed menu ends here too.
        if (result <= 0 || column >= mColumns.size())
            return;
        const size_t choice = static_cast<size_t>(result - 1);
        if (choice >= mColumns[column].mChoices.size())
            return;
        // Stored before the listeners are told, so GetColumnChoice already returns the new choice
        // inside their callback.
        SetColumnChoice(column, choice);
        juce::Component::SafePointer<juce::Component> self(this);
        TellListeners([&](IListener& listener) { listener.OnColumnTypeChanged(column, choice, true); });
        if (self != nullptr)
            repaint();
    });
}

void ResultListHeader::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    for (const SResultListColumn& column : mColumns)
        for (Button* button : {column.mSortButton, column.mSelectButton})
            if (button != nullptr)
                button->LayoutChildren();
    // The pixel positions that painting reads follow the current width, so they have to be
    // refreshed on each layout pass.
    LayoutResultListColumns(mColumns, getWidth(), mInfos.mMargin);
}

int ResultListHeader::ColumnTitlesTop() const
{
    // Dividing before doubling matches the bands in PaintBackground: a height of 50 gives 24, not
    // 25, so the column titles start exactly where the title band ends.
    return mTitle.empty() ? 0 : 2 * (getHeight() / 4);
}

void ResultListHeader::PaintBackground(juce::Graphics& graphics)
{
    if (!mInitialised)
        return;
    const int width = getWidth();
    const int height = getHeight();
    const int pad = static_cast<int>(static_cast<float>(width) * mInfos.mMargin);
    // The title takes the second quarter of the height and the column titles the rest: at height
    // 48 the title runs from 12 to 24 and the columns from 24 to 48. Without a title both edges
    // are 0, which leaves the subtitle a band of no height.
    const int a = mTitle.empty() ? 0 : height / 4;
    const int b = 2 * a;
    const juce::Colour background = GetBgColour();
    graphics.setColour(background);
    graphics.fillRect(graphics.getClipBounds());

    const float titleHeight = TitleHeight();
    if (mInfos.mDisplayTitle && titleHeight > 0.0f)
    {
        if (!mTitle.empty())
        {
            graphics.setFont(FontOf(mInfos.mTitleFont, titleHeight));
            graphics.setColour(mInfos.mTitleColour);
            graphics.drawText(juce::String::fromUTF8(mTitle.c_str()), pad, a, width - 2 * pad, b - a,
                              juce::Justification::centredLeft, false);
        }
        if (!mSubtitle.empty())
        {
            // q counts from the header's left edge: at width 400 with a pad of 20 the subtitle
            // starts at 90 and is 270 wide.
            const int q = static_cast<int>(0.25 * (width - 2 * pad));
            graphics.setFont(FontOf(mInfos.mFont, titleHeight));
            graphics.setColour(mInfos.mSelectedTextColour);
            graphics.drawText(juce::String::fromUTF8(mSubtitle.c_str()), q, a, width - 2 * pad - q, b - a,
                              juce::Justification::centredLeft, false);
        }
    }
    const int top = ColumnTitlesTop();
    const float textHeight = TextHeight();
    if (textHeight > 0.0f)
    {
        const juce::Font titleFont = FontOf(mInfos.mFont, textHeight);
        graphics.setFont(titleFont);
        graphics.setColour(mInfos.mHeaderColour);
        for (const SResultListColumn& column : mColumns)
            graphics.drawText(juce::String::fromUTF8(column.mTitle.c_str()), column.mTextX, top, column.mTextWidth,
                              height - top, column.mJustification, false);
        PaintSortArrows(graphics, titleFont, top);
    }
    if (mColumns.size() >= 2 && top < height)
    {
        graphics.setColour(background);
        // The separators are one-pixel gaps in the background colour. They are drawn after the
        // titles and arrows so that they cut through whatever reaches a column's left edge.
        for (size_t index = 1; index < mColumns.size(); ++index)
            graphics.fillRect(mColumns[index].mX, top, 1, height - top);
    }
    if (pad < width - pad)
    {
        graphics.setColour(mInfos.mBarColour);
        // The inset scales with the header: at height 48 and scale 1.5 the bar is drawn at 42.
        graphics.fillRect(pad, static_cast<int>(static_cast<float>(height) - kBarInset * GetScale()),
                          width - 2 * pad, 1);
    }
}

void ResultListHeader::PaintSortArrows(juce::Graphics& graphics, const juce::Font& titleFont, int top) const
{
    // The icon buttons' face: the arrows' code points are that face's.
    static const std::string face = ButtonIconAttributes().fontName;
    const juce::Font arrows = KFont::Instance()->GetFontOr(face, juce::Font()).withHeight(titleFont.getHeight());
    // Rounded up to whole pixels: a text height of 14 gives 8.4, so a gap of 9.
    const int gap = static_cast<int>(std::ceil(kSortArrowGap * titleFont.getHeight()));
    graphics.setFont(arrows);
    for (size_t index = 0; index < mColumns.size(); ++index)
    {
        const SResultListColumn& column = mColumns[index];
        if (column.mSortButton == nullptr)
            continue;
        // Where the title's text ends, as drawText places it in its box.
        const int titleWidth = std::min(
            column.mTextWidth,
            static_cast<int>(std::ceil(titleFont.getStringWidthFloat(juce::String::fromUTF8(column.mTitle.c_str())))));
        // In a box at 100 that is 80 wide, a title of 30 starts at 100, 125 or 150 when left,
        // centred or right aligned. With a gap of 9 the arrow then starts at 139, 164 or 189, and
        // the last of these is skipped if the column ends at 180.
        int titleLeft = column.mTextX;
        if (column.mJustification.testFlags(juce::Justification::horizontallyCentred))
            titleLeft += (column.mTextWidth - titleWidth) / 2;
        else if (column.mJustification.testFlags(juce::Justification::right))
            titleLeft += column.mTextWidth - titleWidth;
        const juce::String glyph = juce::String::fromUTF8(column.mSortUp ? kSortUpGlyph : kSortDownGlyph);
        const int left = titleLeft + titleWidth + (column.mTitle.empty() ? 0 : gap);
        const int width = static_cast<int>(std::ceil(arrows.getStringWidthFloat(glyph)));
        // Never over the title nor into the next column: without room there is no arrow.
        if (width <= 0 || left + width > column.mX + column.mWidth)
            continue;
        graphics.setColour(SortColour(index));
        graphics.drawText(glyph, left, top, width, getHeight() - top, juce::Justification::centredLeft, false);
    }
}

bool ResultListHeader::RegisterSlotImpl(const std::string& name)
{
    auto add = [&](juce::Colour& field) {
        // The slot keeps a reference to a field of mInfos and writes it directly, so it is usable
        // only while this header exists. The repaint makes the new colour show at once.
        RegisterSlot(name, e_void_string, SlotOf<e_void_string>([this, &field](const std::string& text) {
                         field = ParseSlotColour(text);
                         repaint();
                     }));
        return true;
    };
    if (name == kHeaderSlotSetTitleColor)
        return add(mInfos.mTitleColour);
    if (name == kHeaderSlotSetTextActiveColor)
        return add(mInfos.mSelectedTextColour);
    // Other names go to the base class, whose slots would otherwise be out of reach for a header.
    return SmartComponent::RegisterSlotImpl(name);
}
} // namespace JuceKelvoraLib

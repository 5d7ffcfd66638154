// A filter panel's selection and item states: what an item shows, the clicks, the paging, the
// committing of a typed name, the active colour, and the signals and slots that carry them.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/FilterPanelLooks.h"

#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include <algorithm>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// The pieces of a "," list, empty ones dropped.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // The search result is clamped to the text's size, so the last piece needs no comma after it
    // and the loop ends one step past the end. "a,,b," gives "a" and "b", and an empty text gives
    // no pieces. Blanks are not trimmed: "a, b" yields " b".
    while (start <= text.size())
    {
        const size_t end = std::min(text.find(',', start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string Join(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}
} // namespace

EditableButton* SimpleFilledComponent::GetItem(size_t index) const
{
    // The limit is the pool and not the current fill, so an index at or past mNbItems can still
    // return a hidden item. The panel keeps ownership.
    return index < mItems.size() ? mItems[index].get() : nullptr;
}

SmartComponent* SimpleFilledComponent::GetSeparator(size_t index) const
{
    return index < mSeparators.size() ? mSeparators[index].get() : nullptr;
}

// ---- Reading the selection ----

std::vector<std::string> SimpleFilledComponent::GetSelectedNames()
{
    std::vector<std::string> names;
    const std::string plus = GetAdditionalElementText();
    // Items beyond the last fill keep stale texts: they are not values of the panel.
    for (size_t i = 0; i < std::min(mNbItems, mItems.size()); ++i)
    {
        const EditableButton& item = *mItems[i];
        const std::string& text = item.GetFullText();
        // Neither the additional element nor the last element is a value, so they are left out
        // even when their button is toggled on.
        if (item.GetToggleState() && text != plus && text != mLastElementName)
            names.push_back(text);
    }
    // Sorting lets unique drop repeated names, as it only removes neighbours. The result is
    // therefore alphabetical and not in panel order.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> SimpleFilledComponent::GetNames()
{
    // Unlike the selection, this keeps panel order and repeats, and includes the additional and
    // last elements when they are shown. AddName depends on that, as it looks at the last entry.
    std::vector<std::string> names;
    for (size_t i = 0; i < std::min(mNbItems, mItems.size()); ++i)
        names.push_back(mItems[i]->GetFullText());
    return names;
}

std::vector<std::string> SimpleFilledComponent::GetItemNames() const
{
    // Calls the non-const version, so the rules for reading names exist only once.
    return const_cast<SimpleFilledComponent*>(this)->GetNames();
}

std::vector<std::string> SimpleFilledComponent::GetSelectedNames() const
{
    return const_cast<SimpleFilledComponent*>(this)->GetSelectedNames();
}

bool SimpleFilledComponent::IsMatching(const std::string& /*name*/)
{
    // With this answer UpdateItem never reaches the branches that hide, untoggle or dim a name for
    // not matching.
    return true;
}

bool SimpleFilledComponent::IsSelected(const std::string& name)
{
    // What GetSelectedNames holds, without building it: every fill asks once per item.
    if (name == GetAdditionalElementText() || name == mLastElementName)
        return false;
    for (size_t i = 0; i < std::min(mNbItems, mItems.size()); ++i)
        if (mItems[i]->GetToggleState() && mItems[i]->GetFullText() == name)
            return true;
    return false;
}

bool SimpleFilledComponent::IsDisabled(const std::string& name)
{
    // The first item with this text decides, and a name that no item holds counts as not disabled.
    for (const auto& item : mItems)
        if (item->GetFullText() == name)
            return !item->isEnabled();
    return false;
}

std::string SimpleFilledComponent::JoinedSelection()
{
    return Join(GetSelectedNames());
}

// ---- What an item shows ----

void SimpleFilledComponent::UpdateItem(size_t index)
{
    if (index >= mItems.size())
        throw std::out_of_range("SmartFilledComponent: index out of range");
    // The setter restores the previous value on every way out, including an exception.
    const juce::ScopedValueSetter<bool> updating(mIsUpdatingItem, true);
    EditableButton& item = *mItems[index];
    const std::string name = item.GetFullText();
    // Read before the switch changes the toggle state, since IsSelected itself looks at the
    // toggles of the items.
    bool selected = IsSelected(name);
    const bool matching = IsMatching(name);
    const bool inUse = index < mNbItems;
    const juce::Colour text = GetEnabledTextColour();
    switch (mNotMatching)
    {
    case kHide:
        item.setVisible(matching);
        item.SetToggleState(selected);
        if (!matching)
        {
            // A hidden name is also untoggled, so it drops out of GetSelectedNames; the local copy
            // is cleared so that the title and OnItemUpdated see the same state.
            selected = false;
            item.SetToggleState(false);
        }
        break;
    // Here matching has no influence on the item: each one within the current fill is visible and
    // keeps its selection.
    case kShow:
        item.setVisible(inUse);
        item.SetToggleState(selected);
        item.SetBgColour(GetItemBackgroundColour(index, selected));
        break;
    default:
        item.setVisible(inUse);
        item.SetToggleState(selected);
        // A selected name stays enabled even when it does not match, so it is not dimmed and can
        // still be switched off by a click.
        if (selected || matching)
        {
            item.SetToggledOffTextColour(text);
            item.setEnabled(true);
        }
        else
        {
            // Dimmed, not veiled: a button's light disabled veil would draw a text value like a
            // chosen one. A value drawn as its own picture keeps the veil, its only dimming.
            const juce::Colour dimmed = text.withAlpha(static_cast<uint8_t>(0x66));
            item.SetToggledOffTextColour(dimmed);
            item.SetTextDisabledColour(dimmed);
            if (!item.HasImage("bg-image"))
                item.SetDisabledOverlayColour(juce::Colours::transparentBlack);
            item.setEnabled(false);
        }
        item.SetBgColour(GetItemBackgroundColour(index, selected));
        break;
    }
    if (mNotMatching != kShow)
    {
        // The show-selected-only option is tested first and reads the toggle state set by the
        // switch above, so it must stay below it.
        if (mShowSelectedOnly && !item.GetToggleState())
            item.setVisible(false);
        else if (mNotMatching == kObscure)
            item.setVisible(inUse);
    }
    if (mElementResize)
    {
        // A layout may not follow this update, so the bounds are taken again from the stored cell.
        item.setBounds(ElementBoundsOf(index));
        item.SetTextOffsetX(item.getX() + item.getWidth() + 30);
        const std::string path = GetItemImagePath(name, false);
        if (!path.empty())
        {
            item.SetImagePath("bg-image", path);
            item.SetClipBackgroundImageToCorners(true);
        }
        else
        {
            // The item is reused between fills and may still carry the picture of an earlier name.
            item.RemoveImage("bg-image");
            item.RemoveImage("bg-image-hover");
        }
    }
    // Comes after the enabled state is settled, because UpdateTitle copies it from the item.
    if (mDisplayTitleOutOfElement)
        UpdateTitle(item, name, selected, matching);
    OnItemUpdated(&item, name, selected, matching);
    item.repaint();
}

void SimpleFilledComponent::UpdateItem(int index)
{
    // A negative index is turned into the pool size, which the other overload rejects, so both
    // overloads report a bad index with the same exception.
    UpdateItem(static_cast<size_t>(index < 0 ? mItems.size() : static_cast<size_t>(index)));
}

// Keeps one title per item in step with its name. Children left from earlier names are removed, a
// missing title is created, and text, colour and states are refreshed on each call. In the panel
// named "Types Filter" the title is a button that can be clicked; elsewhere it is a plain label.
void SimpleFilledComponent::UpdateTitle(EditableButton& item, const std::string& name, bool selected,
                                        bool matching)
{
    const std::string panel = getName().toStdString();
    const std::string titleName = panel + " title " + name;
    const std::string subName = panel + " subtypes filter " + name;
    // Walks backwards because removing a child shifts the ones after it; the indexes still to
    // visit are not affected.
    for (size_t i = item.GetRelativeChildCount(); i-- > 0;)
    {
        SmartComponent* child = item.GetChildWithRelativeBoundsAt(i);
        // The cross is also a child of the item but is no title, so it is kept whatever the name
        // is.
        if (child == nullptr || child == item.GetCross())
            continue;
        const std::string childName = child->getName().toStdString();
        if (childName == titleName || childName == subName)
            continue;
        child->RemoveListener(this);
        item.RemoveChildWithRelativeBounds(child);
    }
    SmartComponent* title = item.FindOptionalChild(titleName, false);
    const float s = mScale;
    const auto bound = [&](int i) { return static_cast<float>(mTitleBounds[static_cast<size_t>(i)]) * s; };
    const bool types = panel == "Types Filter";
    // A null title fails the cast as well, so this covers a missing title and one of the wrong
    // type; the latter is removed before its replacement is added under the same name.
    if (types && dynamic_cast<Button*>(title) == nullptr)
    {
        if (title != nullptr)
            item.RemoveChildWithRelativeBounds(title);
        auto* button = new Button(titleName, true);
        button->SetJustification(mTitleJustification);
        const juce::Font font = TitleFont(item);
        button->SetFont(font);
        button->SetStateTextColours(mTextColourActive, GetEnabledTextColour());
        // Lets a click on the title arrive at onSmartComponentClicked, where it counts as a click
        // on the value.
        button->AddListener(this);
        // The title's position is given relative to the item but set in the panel's coordinates.
        // With the item at (40, 60), title bounds starting 5,30 and scale 2, the title goes to
        // (50, 120).
        button->setBounds(item.getX() + static_cast<int>(bound(0)), static_cast<int>(item.getY() + bound(1)),
                          static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(name.c_str())))) +
                              20,
                          static_cast<int>(bound(3)));
        item.AddChildWithRelativeBounds(button);
        // The item owns the title, yet the panel is its parent for drawing, so it can lie outside
        // the item's area without being clipped by it.
        addAndMakeVisible(button);
        title = button;
    }
    else if (!types && title == nullptr)
    {
        auto* plain = new SmartComponent(titleName);
        // A plain title takes no clicks; they go to whatever lies beneath it.
        plain->setInterceptsMouseClicks(false, false);
        plain->SetJustification(mTitleJustification);
        const juce::Font font = TitleFont(item);
        plain->SetFont(font);
        plain->SetTextDisabledColour(item.GetTextDisabledColour());
        plain->setBounds(item.getX() + static_cast<int>(bound(0)), static_cast<int>(item.getY() + bound(1)),
                         static_cast<int>(bound(2)), static_cast<int>(bound(3)));
        item.AddChildWithRelativeBounds(plain);
        addAndMakeVisible(plain);
        title = plain;
    }
    // The button has its own toggle state, which is brought in line with the item's so that the
    // next click on either starts from the same state.
    if (auto* button = dynamic_cast<Button*>(title))
        button->SetToggleState(selected);
    // The title is not null here: for both kinds of panel it was either found or has just been
    // created.
    title->SetText(name);
    title->SetTextColour(selected ? mTextColourActive : GetEnabledTextColour());
    title->setEnabled(item.isEnabled());
    title->setVisible(matching);
}

juce::Colour SimpleFilledComponent::GetItemBackgroundColour(size_t /*index*/, bool selected)
{
    // The active colour is used only under kObscure and for a selected item; in the other modes
    // the selection shows by the item's toggle state and not by this colour.
    return mNotMatching == kObscure && selected ? mItemActiveColour : mItemBgColour;
}

// ---- Clicks and toggles ----

void SimpleFilledComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    Guarded("click", [&] {
        // The last element acts as a command and not as a value: a click on it sends its own
        // signal and changes no selection. Only the last item of the current fill can be it, hence
        // mNbItems - 1 and not the end of the pool.
        if (mNbItems > 0 && mLastElement && mNbItems <= mItems.size() && component == mItems[mNbItems - 1].get())
        {
            Emit(mPanelSignals.mLastAdditionalElementClicked);
            return;
        }
        // The click's own modifiers: Ctrl on Linux.
        const bool commandDown =
            mAllowCommandClick && mMultipleSelectionUsingCommand && event.mods.isCommandDown();
        auto* item = dynamic_cast<EditableButton*>(component);
        auto* button = dynamic_cast<Button*>(component);
        // Handlers of the signals sent by SetNameToggled may delete the panel. The pointer then
        // becomes null, and no member may be touched after that.
        juce::Component::SafePointer<juce::Component> self(this);
        // The item's own toggle state is passed on as the new state of the name. Titles are told
        // apart from other buttons by the " title " part of their name, and their text is the
        // value.
        if (item != nullptr)
            SetNameToggled(item->GetToggleState(), item->GetFullText(), commandDown, true);
        else if (button != nullptr && component->getName().contains(getName() + " title "))
            SetNameToggled(button->GetToggleState(), button->GetText(), commandDown, true);
        else
            return;
        if (self != nullptr)
            Emit(mPanelSignals.mElementClicked);
    });
}

// Passed on to the panel's own listeners with the panel as the source, so they do not see which
// item was hit except through the event.
void SimpleFilledComponent::onSmartComponentDoubleClicked(SmartComponent* /*component*/,
                                                          const juce::MouseEvent& event)
{
    Guarded("double click", [&] {
        const juce::MouseEvent copy = event;
        NotifyListeners(
            [&](ISmartComponentListener* listener) { listener->onSmartComponentDoubleClicked(this, copy); });
    });
}

// Records and announces a change of selection; it does not toggle an item itself. The caller has
// to have the buttons in their new state first, because the second signal is built from them.
void SimpleFilledComponent::SetNameToggled(bool toggled, const std::string& name, bool /*commandDown*/, bool notify)
{
    if (name.empty() || name == GetAdditionalElementText())
        return;
    if (mKeepToggleHistory)
    {
        // There is one record per name, holding its latest state: switching "Bass" on and then off
        // leaves a single entry with false.
        auto found = std::find_if(mToggleHistory.begin(), mToggleHistory.end(),
                                  [&](const SToggleRecord& record) { return record.mName == name; });
        if (found != mToggleHistory.end())
            found->mToggled = toggled;
        else
            mToggleHistory.push_back({name, toggled});
    }
    // The notify flag silences only this signal. When Emit returns false nothing more is done, the
    // selection signal included.
    if (notify && !Emit(mPanelSignals.mAddOrRemoveNames, name, toggled ? 1 : 0))
        return;
    // The test avoids collecting and sorting the selection when nobody registered the signal.
    if (mPanelSignals.mSelectedNames != nullptr)
        Emit(mPanelSignals.mSelectedNames, JoinedSelection());
}

void SimpleFilledComponent::SetNamesToggled(const std::vector<std::string>& names, bool commandDown, bool notify)
{
    juce::Component::SafePointer<juce::Component> self(this);
    for (const std::string& name : names)
    {
        SetNameToggled(true, name, commandDown, notify);
        // Each name may run handlers that delete the panel, so this is checked before the next
        // one.
        if (self == nullptr)
            return;
    }
}

// Replaces the whole selection: items named in the list go on, all others go off. Only toggle
// states change; colours and titles need UpdateItem afterwards.
void SimpleFilledComponent::SelectNames(const std::vector<std::string>& names, bool silent)
{
    juce::Component::SafePointer<juce::Component> self(this);
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        EditableButton& item = *mItems[i];
        // Leftover items beyond the current fill are switched off even if their stale text is in
        // the list, so they do not come back selected when a longer fill shows them again.
        const bool on = i < mNbItems && std::find(names.begin(), names.end(), item.GetFullText()) != names.end();
        item.SetToggleState(on);
        // The listeners follow the selection item by item.
        if (!silent && mPanelSignals.mSelectedNames != nullptr &&
            (!Emit(mPanelSignals.mSelectedNames, JoinedSelection()) || self == nullptr))
            return;
    }
}

void SimpleFilledComponent::ClearSelection()
{
    // Silent, so the selection signal is not sent. The loop then refreshes each item in use, as
    // SelectNames leaves their looks alone.
    SelectNames({}, true);
    for (size_t i = 0; i < mNbItems; ++i)
        UpdateItem(i);
}

// ---- Paging ----

void SimpleFilledComponent::EmitPaging()
{
    const int nb = static_cast<int>(mNbItems);
    if (!Emit(mPanelSignals.mDisablePrevious, mFirstVisibleIndex == 0 ? 1 : 0))
        return;
    Emit(mPanelSignals.mDisableNext, nb - mElemByRow == mFirstVisibleIndex ? 1 : 0);
}

void SimpleFilledComponent::ScrollPrevious()
{
    if (mFirstVisibleIndex != -1)
    {
        // A page moves by one less than its size, so one item stays in view as a link between
        // pages. At 4 to a page the index goes 6, 3, 0 and is held at 0.
        mFirstVisibleIndex = std::max(mFirstVisibleIndex + 1 - mElemByRow, 0);
        juce::Component::SafePointer<juce::Component> self(this);
        EmitPaging();
        if (self == nullptr)
            return;
    }
    // Done after the signals and also without paging, where it just places the items again.
    RebuildItems();
}

void SimpleFilledComponent::ScrollNext()
{
    if (mFirstVisibleIndex != -1)
    {
        const int nb = static_cast<int>(mNbItems);
        // The upper limit keeps the last page full: with 10 items at 4 to a page the index goes 0,
        // 3, 6 and stays there. The inner max keeps the limit at 0 when all items fit on one page.
        mFirstVisibleIndex = std::min(std::max(nb - mElemByRow, 0), mFirstVisibleIndex + mElemByRow - 1);
        juce::Component::SafePointer<juce::Component> self(this);
        EmitPaging();
        if (self == nullptr)
            return;
    }
    RebuildItems();
}

// ---- A typed name, the active colour ----

void SimpleFilledComponent::AddName(const std::string& name)
{
    // The typed text is already the last item's text by now, so it is read back with the others,
    // and the parameter serves only to look for a duplicate before it.
    std::vector<std::string> names = GetNames();
    const std::string plus = GetAdditionalElementText();
    // A last " + " means nothing was typed: the same names again.
    if (names.empty() || names.back() != plus)
    {
        // The last entry is left out of the search, since it is the typed name itself. For Bass,
        // Lead, Bass the last one turns back into the additional element; for Bass, Lead, Pad the
        // name stays and a new additional element follows it.
        const bool duplicate =
            names.size() > 1 && std::find(names.begin(), names.end() - 1, name) != names.end() - 1;
        if (duplicate)
            names.back() = plus;
        else
            names.push_back(plus);
    }
    // The toggle history starts afresh and recording is switched off by this fill.
    FillWithNames(names, false, true);
}

void SimpleFilledComponent::SetTextColourActive(const std::string& text)
{
    // The text is converted before any member changes, so a conversion that throws leaves the
    // colours as they were.
    const juce::Colour colour = ParseSlotColour(text);
    mTextColourActive = colour;
    mTitleTextSelectedColour = colour;
    // The same condition as in CreateItem, so that existing items and ones made later get their
    // border colours by one rule.
    const bool border = GetBorder() && GetBorderThickness() * mScale > 0;
    for (const auto& item : mItems)
    {
        item->SetToggledOnTextColour(colour);
        if (border)
            ApplyBorderColours(*item, colour);
    }
    // The colour signal may lead to the panel's deletion, so the repaint is done only if it still
    // exists.
    juce::Component::SafePointer<juce::Component> self(this);
    UpdateListenersColour();
    if (self != nullptr)
        repaint();
}

void SimpleFilledComponent::UpdateListenersColour()
{
    if (mPanelSignals.mUpdateListenersColor == nullptr)
        return;
    STitleColours colours;
    colours.mTitleText = mTitleTextColour.getARGB();
    colours.mDrawableText = GetTextColour().getARGB();
    colours.mTitleTextSelected = mTitleTextSelectedColour.getARGB();
    colours.mTextActive = mTextColourActive.getARGB();
    // The choice depends on whether at least one value is selected, so this must run again after a
    // fill; FillWithNames calls it once the items are updated.
    Emit(mPanelSignals.mUpdateListenersColor, ColourToText(ChooseTitleColour(colours, !GetSelectedNames().empty())));
}

// ---- What the browser's controllers ask ----

void SimpleFilledComponent::SetItems(const std::vector<std::string>& items, int /*first*/, bool /*notify*/)
{
    // The start index and the notify flag have no effect here: the whole list replaces the current
    // names and the toggle history is cleared.
    FillWithNames(items, false, true);
}

void SimpleFilledComponent::SetHighlighted(int index)
{
    for (size_t i = 0; i < std::min(mNbItems, mItems.size()); ++i)
    {
        // Every item is set and not just the chosen one, so the previous highlight disappears. An
        // index of -1 clears them all and scrolls nowhere.
        mItems[i]->SetForcedHover(static_cast<int>(i) == index);
        mItems[i]->repaint();
    }
    if (index < 0 || static_cast<size_t>(index) >= std::min(mNbItems, mItems.size()))
        return;
    juce::Component* parent = getParentComponent();
    juce::Component* grandParent = parent != nullptr ? parent->getParentComponent() : nullptr;
    // The scrolling view is expected exactly three levels above the panel. In any other
    // arrangement the item is highlighted without scrolling.
    auto* zoomable = dynamic_cast<ZoomableComponent*>(grandParent != nullptr ? grandParent->getParentComponent() : nullptr);
    juce::Component* viewed = zoomable != nullptr ? zoomable->GetViewport().getViewedComponent() : nullptr;
    if (viewed == nullptr)
        return;
    const EditableButton& item = *mItems[static_cast<size_t>(index)];
    // The item's top left corner is converted to the coordinates of the scrolled content, which
    // already takes in every parent in between.
    const juce::Point<int> place = viewed->getLocalPoint(&item, juce::Point<int>());
    zoomable->AutoScrollViewport(place.x, place.y, item.getHeight(), kHighlightScrollSpeed);
}

SScreenRect SimpleFilledComponent::GetItemScreenBounds(int index) const
{
    // The limit is the current fill, so a hidden leftover item gives an empty rectangle instead of
    // its old place.
    if (index < 0 || static_cast<size_t>(index) >= std::min(mNbItems, mItems.size()))
        return {};
    const juce::Rectangle<int> bounds = mItems[static_cast<size_t>(index)]->getScreenBounds();
    return {bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight()};
}

// ---- Signals and slots ----

bool SimpleFilledComponent::RegisterSignalImpl(const std::string& name)
{
    // Creates the signal object on first request and registers it under the requested name and
    // type. A signal nobody asks for keeps a null member, which is why some callers test the
    // pointer before doing costly work.
    auto make = [&](auto& member, FunctionType type) {
        using Pointer = std::decay_t<decltype(member)>;
        member = Pointer(new typename Pointer::element_type());
        RegisterSignal(name, type, member.get());
        return true;
    };
    SPanelSignals& s = mPanelSignals;
    if (name == "UpdateListenersColor")
        return make(s.mUpdateListenersColor, e_void_string);
    if (name == "IsEmpty")
        return make(s.mIsEmpty, e_void_int);
    if (name == "Reorganized")
        return make(s.mReorganized, e_void_void);
    if (name == "ElementClicked")
        return make(s.mElementClicked, e_void_void);
    if (name == "LastAdditionalElementClicked")
        return make(s.mLastAdditionalElementClicked, e_void_void);
    if (name == "AddOrRemoveNames")
        return make(s.mAddOrRemoveNames, e_void_string_int);
    if (name == "SelectedNames")
        return make(s.mSelectedNames, e_void_string);
    if (name == "DisablePrevious")
        return make(s.mDisablePrevious, e_void_int);
    if (name == "DisableNext")
        return make(s.mDisableNext, e_void_int);
    if (name == "ComponentChanged")
        return make(s.mComponentChanged, e_void_string);
    // Names unknown to the panel go to the base class, whose answer is returned.
    return SmartComponent::RegisterSignalImpl(name);
}

bool SimpleFilledComponent::RegisterSlotImpl(const std::string& name)
{
    // The slot is wrapped in Guarded in the same way as the clicks. It holds the panel's raw this
    // pointer, so it may be called only while the panel lives.
    auto addVoid = [&](const char* where, void (SimpleFilledComponent::*call)()) {
        RegisterSlot(name, e_void_void,
                     SlotOf<e_void_void>([this, where, call] { Guarded(where, [&] { (this->*call)(); }); }));
        return true;
    };
    // The callable is stored by value in the slot, because it runs long after this function has
    // returned.
    auto addString = [&](const char* where, std::function<void(const std::string&)> call) {
        RegisterSlot(name, e_void_string, SlotOf<e_void_string>([this, where, call](const std::string& text) {
                         Guarded(where, [&] { call(text); });
                     }));
        return true;
    };
    if (name == "FillWithNames")
        return addString("FillWithNames", [this](const std::string& text) {
            const std::vector<std::string> names = SplitList(text);
            juce::Component::SafePointer<juce::Component> self(this);
            FillWithNames(names, false, true);
            // A fill sends signals, so the panel may be gone by now. Otherwise all the names just
            // filled are selected, without a selection signal: "Bass,Lead" shows two items, both
            // on.
            if (self != nullptr)
                SelectNames(names, true);
        });
    if (name == "SelectedNames")
        return addString("SelectedNames", [this](const std::string& text) { SelectNames(SplitList(text), true); });
    if (name == "SetTextColorActive")
        return addString("SetTextColorActive", [this](const std::string& text) { SetTextColourActive(text); });
    if (name == "ClearSelection")
        return addVoid("ClearSelection", &SimpleFilledComponent::ClearSelection);
    if (name == "ScrollPrevious")
        return addVoid("ScrollPrevious", &SimpleFilledComponent::ScrollPrevious);
    if (name == "ScrollNext")
        return addVoid("ScrollNext", &SimpleFilledComponent::ScrollNext);
    return SmartComponent::RegisterSlotImpl(name);
}
} // namespace JuceKelvoraLib

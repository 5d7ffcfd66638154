// The combo box's menus: the banks, or the types with their subtypes and a " + New" entry,
// and the choice acted on against the lists the menu was built from.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
constexpr const char* kNewSubtypeText = " + New";
// Banks of every kind in sound-design mode, else the user's own.
constexpr int kAllPacks = 2;
constexpr int kUserPacks = 1;
} // namespace

// Expects empty lists, since the running totals are appended without clearing. In Types mode the
// item ids run through all subtypes first. With type A holding a and b, and type B holding c, the
// subtypes get 1, 2 and 3, the totals are 2 and 3, and the entries for a new subtype get 4 for A
// and 5 for B.
std::vector<SMenuItem> BrowserCombobox::BuildMenu(SMenuLists& lists)
{
    std::vector<SMenuItem> items;
    if (mMode != EMode::kTypes)
    {
        // kNone leaves this list empty, and with it the menu.
        mCurrentList.clear();
        if (mMode == EMode::kPacks)
            mCurrentList = mController.BuildPacksQuery(mPresetManager.GetSoundDesignMode() ? kAllPacks : kUserPacks);
        const std::string current = GetBoxText();
        for (size_t i = 0; i < mCurrentList.size(); ++i)
        {
            SMenuItem item(static_cast<int>(i) + 1, mCurrentList[i]);
            item.mTicked = mCurrentList[i] == current;
            items.push_back(std::move(item));
        }
        lists.mNames = mCurrentList;
        return items;
    }

    mCurrentList.clear();
    mController.ListTypeNames(mCurrentList);
    mFlatSubtypes.clear();
    int next = 1;
    for (const std::string& type : mCurrentList)
    {
        mScratch.clear();
        mController.ListSubtypeNames(type, mScratch);
        // The type's own row has id 0, which OnMenuChosen does not take as a choice.
        SMenuItem sub(0, type);
        sub.mKind = SMenuItem::kSubMenu;
        for (const std::string& subtype : mScratch)
        {
            sub.mSubItems.emplace_back(next++, subtype);
            mFlatSubtypes.push_back(subtype);
        }
        lists.mSubtypeTotals.push_back(mFlatSubtypes.size());
        items.push_back(std::move(sub));
    }
    // These ids need the full subtype count, so they are given out in a second pass.
    const int total = static_cast<int>(mFlatSubtypes.size());
    for (size_t i = 0; i < items.size(); ++i)
        items[i].mSubItems.emplace_back(total + 1 + static_cast<int>(i), kNewSubtypeText);
    lists.mNames = mCurrentList;
    lists.mFlatSubtypes = mFlatSubtypes;
    return items;
}

void BrowserCombobox::ShowMenu()
{
    SMenuLists lists;
    const std::vector<SMenuItem> items = BuildMenu(lists);
    SMenuOptions options;
    options.mMinimumWidth = getWidth();
    options.mMaximumColumns = 1;
    juce::Component::SafePointer<BrowserCombobox> self(this);
    // The callback owns its copy of the lists, and the SafePointer covers a control destroyed
    // while the menu was open.
    mMenuPresenter->Show(*this, items, [self, lists = std::move(lists)](int id) {
        if (self != nullptr)
            GuardGui(*self, "menu", [&] { self->OnMenuChosen(lists, id); });
    }, options);
}

void BrowserCombobox::ChooseText(const std::string& text)
{
    if (mTextBox == nullptr)
        return;
    // Setting the text may destroy the control, so self is tested before mTextBox is read again.
    juce::Component::SafePointer<juce::Component> self(this);
    mTextBox->SetText(text);
    // As after Return: the box's listeners, this one first, hear an accepted edit.
    if (self != nullptr && mTextBox != nullptr)
        mTextBox->NotifyEditingEnded(true);
}

void BrowserCombobox::OnMenuChosen(const SMenuLists& lists, int id)
{
    // 0: dismissed; an id outside the lists the menu showed is no choice either.
    if (id < 1)
        return;
    const size_t chosen = static_cast<size_t>(id - 1);
    if (mMode != EMode::kTypes)
    {
        if (chosen >= lists.mNames.size())
            return;
        mSelectedIndex = static_cast<int>(chosen);
        ChooseText(lists.mNames[chosen]);
        return;
    }

    const size_t total = lists.mFlatSubtypes.size();
    if (chosen < total)
    {
        // Finds the first type whose running total reaches the id. With totals 2, 2 and 3, id 3
        // goes to the third type; the second, which has no subtypes, is passed over.
        const auto owner = std::lower_bound(lists.mSubtypeTotals.begin(), lists.mSubtypeTotals.end(), chosen + 1);
        if (owner == lists.mSubtypeTotals.end())
            return;
        const std::string& type = lists.mNames[static_cast<size_t>(owner - lists.mSubtypeTotals.begin())];
        mCurrentList.clear();
        mController.ListTypeNames(mCurrentList);
        // Set before ChooseText, whose listeners may ask for the chosen type. The reference points
        // into the menu's own lists, so refilling mCurrentList leaves it valid.
        mChosenType = type;
        mScratch.clear();
        mController.ListSubtypeNames(type, mScratch);
        ChooseText(lists.mFlatSubtypes[chosen]);
        return;
    }
    // Ids past the subtypes stand for the types in order: with three subtypes, id 4 gives index 0,
    // the first type.
    const size_t typeIndex = chosen - total;
    if (typeIndex >= lists.mNames.size() || mTextBox == nullptr)
        return;
    mCurrentList.clear();
    mController.ListTypeNames(mCurrentList);
    // Saved before it is overwritten, so that onTextBoxEditingEnded can bring it back if nothing
    // is typed.
    mPreviousType = mChosenType;
    mChosenType = lists.mNames[typeIndex];
    juce::Component::SafePointer<juce::Component> self(this);
    mTextBox->SetText(std::string());
    if (self == nullptr || mTextBox == nullptr)
        return;
    mTextBox->SetEditable(true);
    if (!mTextIsEditable.Emit(*this, 1) || mTextBox == nullptr)
        return;
    // Comes last, when the box is empty and editable, so typing can start at once.
    mTextBox->mEditor.grabKeyboardFocus();
}
} // namespace JuceKelvoraLib

/*
 * Routes text, keys and focus between a search bar, its completion dialog and the preset browser's
 * result list. InitAfterAllGUILoaded has to find the dialog first; until then its pointer is null
 * and the search methods return at once. UpdateSearchResults opens or closes the dialog for the
 * current text, while keyPressed passes keys to HandleKey, which moves the selection, applies an
 * entry or hands the focus on. The selection is an index kept in the dialog, with -1 for none.
 * ApplyPendingTextWithoutCompletion reports whether the bar survived, and its callers stop at once
 * when it did not.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBarPresetBrowser.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SearchResultDialog.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

// A null root is accepted here: InitAfterAllGUILoaded fills it in from the view it is given.
SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& name, const STextBoxAttribute& attributes,
                                                         SmartComponent* root, PresetBrowserController* controller)
    : SmartSearchBar(name, attributes), mRootComponent(root), mBrowserController(controller)
{
}

SmartSearchBarPresetBrowser* SmartSearchBarPresetBrowser::Create(const XmlTools::Node* node, const std::string& name,
                                                                 IPresetManager& manager, SShared& shared)
{
    PresetBrowserController& controller = BrowserControllerOf(manager);
    // The unique_ptr holds the bar until ReadRefreshDelay has returned, so an exception there
    // frees it. After release() the raw pointer is the caller's to own.
    auto bar = std::make_unique<SmartSearchBarPresetBrowser>(name, GetTextBoxAttribute(node, shared),
                                                             shared.mRootComponent, &controller);
    bar->ReadRefreshDelay(node);
    return bar.release();
}

void SmartSearchBarPresetBrowser::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    if (mRootComponent == nullptr)
        mRootComponent = rootView;
    SmartComponent* found =
        mRootComponent != nullptr ? mRootComponent->FindOptionalChild("SearchResultDialog", true) : nullptr;
    // The cast gives null for a missing child and for one of another type, so one test covers
    // both. Past that test mRootComponent is non-null too, as the child was found through it.
    mSearchResultDialog = dynamic_cast<SearchResultDialog*>(found);
    if (mSearchResultDialog == nullptr)
        throw std::runtime_error("Mandatory component SearchResultDialog not found.");
    // The dialog becomes a direct child of the root because SearchCurrentText places it in root
    // coordinates. addChildComponent does not make it visible, and toFront(false) raises it
    // without taking the keyboard focus.
    mRootComponent->addChildComponent(mSearchResultDialog);
    mSearchResultDialog->toFront(false);
    mSearchResultDialog->mSearchBar = this;
    LayoutChildren();
}

void SmartSearchBarPresetBrowser::SearchCurrentText()
{
    if (mSearchResultDialog == nullptr || mRootComponent == nullptr)
        return;
    // The dialog hangs from the bar's bottom left corner and takes its width: a bar 24 high at
    // (20, 10) in the root gives (20, 34).
    const juce::Point<int> corner = mRootComponent->getLocalPoint(this, juce::Point<int>(0, getHeight()));
    mSearchResultDialog->Search(GetText(), corner.x, corner.y, getWidth());
}

void SmartSearchBarPresetBrowser::UpdateSearchResults()
{
    if (mSearchResultDialog == nullptr)
        return;
    // While mHoldCompletion is set, even a non-empty text closes the dialog instead of searching.
    if (GetText().empty() || mHoldCompletion)
    {
        mSearchResultDialog->Close();
        return;
    }
    SearchCurrentText();
}

// A running timer means a typed text still waits for its delay; without one there is nothing to
// apply and the answer is true. Otherwise the timer's work is done now, with completion held back.
bool SmartSearchBarPresetBrowser::ApplyPendingTextWithoutCompletion()
{
    if (!isTimerRunning())
        return true;
    juce::Component::SafePointer<juce::Component> self(this);
    mHoldCompletion = true;
    timerCallback();
    // The callback may have destroyed the bar, so this test comes before mHoldCompletion is
    // written again.
    if (self == nullptr)
        return false;
    mHoldCompletion = false;
    return true;
}

void SmartSearchBarPresetBrowser::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "SmartSearchBarPresetBrowser::mouseDown", [&] {
        if (!GetText().empty())
            SearchCurrentText();
    });
    // Stands outside the guarded block, so the text box gets its click whether or not a search was
    // made.
    TextBox::mouseDown(event);
}

void SmartSearchBarPresetBrowser::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    if (mSearchResultDialog != nullptr)
        mSearchResultDialog->Close();
    TextBox::textEditorEscapeKeyPressed(editor);
}

void SmartSearchBarPresetBrowser::textEditorFocusLost(juce::TextEditor& editor)
{
    if (mSearchResultDialog != nullptr)
        mSearchResultDialog->Close();
    TextBox::textEditorFocusLost(editor);
}

// Needs a found dialog, as the pointer is used unchecked. The selection is dropped and the dialog
// closed before the filter runs.
void SmartSearchBarPresetBrowser::ApplyResult(const SearchResultComponent& entry)
{
    // The entry may go with the next search: its filter is kept aside first.
    const FilterCallback filter = entry.mFilterCallback;
    SearchResultDialog& dialog = *mSearchResultDialog;
    dialog.mSelectedIndex = -1;
    dialog.RefreshHighlight();
    dialog.Close();
    filter.Invoke();
    // The filter replaces the typed text. Calling the timer's work directly makes the emptied bar
    // take effect without waiting for the delay.
    SetText(std::string());
    timerCallback();
}

// The caller's flag goes from false to true at the first miss and is never reset: miss one logs,
// miss two is silent. Dialog and list have a flag each, so one being missing does not hide the
// other.
bool SmartSearchBarPresetBrowser::Present(bool present, bool& logged)
{
    if (!present && !logged)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError,
                                          "Missing components in SmartSearchBarPresetBrowser::keyPressed.");
    logged = logged || !present;
    return present;
}

bool SmartSearchBarPresetBrowser::HasDialog()
{
    return Present(mSearchResultDialog != nullptr && mBrowserController != nullptr, mMissingDialogLogged);
}

bool SmartSearchBarPresetBrowser::HasResultList()
{
    return Present(mBrowserController != nullptr && mBrowserController->HasResultList(), mMissingListLogged);
}

void SmartSearchBarPresetBrowser::TakeFocusBack()
{
    SetEditingState(true);
    setWantsKeyboardFocus(true);
    mEditor.grabKeyboardFocus();
}

// Goes to the first entry of the next section, or to entry 0 when nothing is selected. A hidden
// dialog or a selection in the last section changes nothing, yet the key still counts as used.
bool SmartSearchBarPresetBrowser::MoveDown()
{
    SearchResultDialog& dialog = *mSearchResultDialog;
    if (!dialog.mIsShown)
        return true;
    const int count = static_cast<int>(dialog.mEntries.size());
    if (dialog.mSelectedIndex == -1 && count > 0)
        dialog.mSelectedIndex = 0;
    else
    {
        const int section = dialog.GetSelectedSection();
        if (section == kSectionCount - 1 || section == kNoSection)
            return true;
        // With three entries in section 0 and two in section 1, index 1 steps through 2 to 3. The
        // count is tested first, so the walk stops at the list's end.
        while (dialog.mSelectedIndex < count && dialog.GetSelectedSection() == section)
            ++dialog.mSelectedIndex;
    }
    dialog.RefreshHighlight();
    return true;
}

// Goes to the first entry of the section above; from section 0 the selection is dropped and the
// focus returns to the text.
bool SmartSearchBarPresetBrowser::MoveUp()
{
    SearchResultDialog& dialog = *mSearchResultDialog;
    if (!dialog.mIsShown)
        return true;
    const int section = dialog.GetSelectedSection();
    if (dialog.mSelectedIndex == -1 || section == 0)
        dialog.mSelectedIndex = -1;
    else
    {
        // The walk ends on the last entry of the section above, and the correction moves to its
        // first. With sections of three and two entries, index 4 walks to 2, then 2 + 1 - 3 gives
        // 0.
        while (dialog.mSelectedIndex >= 0 && dialog.GetSelectedSection() == section)
            --dialog.mSelectedIndex;
        if (dialog.mSelectedIndex >= 0)
            dialog.mSelectedIndex += 1 - dialog.CountSectionEntries(dialog.GetSelectedSection());
    }
    dialog.RefreshHighlight();
    if (dialog.mSelectedIndex == -1)
        TakeFocusBack();
    return true;
}

// A step of 1 or -1 looks for the nearest entry that fits. If none does, the selection stays where
// it was; it does not wrap round.
bool SmartSearchBarPresetBrowser::MoveAcross(int step)
{
    SearchResultDialog& dialog = *mSearchResultDialog;
    if (!dialog.mIsShown)
        return true;
    const int count = static_cast<int>(dialog.mEntries.size());
    // Entries beyond the dialog's right edge are passed over.
    for (int next = dialog.mSelectedIndex + step; next >= 0 && next < count; next += step)
        if (dialog.mEntries[static_cast<size_t>(next)]->getRight() <= dialog.getWidth())
        {
            dialog.mSelectedIndex = next;
            break;
        }
    dialog.RefreshHighlight();
    return true;
}

bool SmartSearchBarPresetBrowser::HandleKey(const juce::KeyPress& key)
{
    const juce::ModifierKeys modifiers = key.getModifiers();
    const bool plain =
        !modifiers.isShiftDown() && !modifiers.isCtrlDown() && !modifiers.isAltDown() && !modifiers.isCommandDown();
    const int code = key.getKeyCode();
    // Tested ahead of the plain-key check so that Shift+Tab works like Tab.
    if (code == juce::KeyPress::tabKey && !modifiers.isCtrlDown() && !modifiers.isAltDown() &&
        !modifiers.isCommandDown())
    {
        if (!HasResultList())
            return false;
        // False means the bar is gone: the key was used, and no member may be read any more. The
        // Escape and Return branches follow the same rule.
        if (!ApplyPendingTextWithoutCompletion())
            return true;
        mBrowserController->FocusResultList();
        if (mSearchResultDialog != nullptr)
            mSearchResultDialog->Close();
        return true;
    }
    if (!plain)
        return false;
    const bool arrow = code == juce::KeyPress::downKey || code == juce::KeyPress::upKey ||
                       code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey;
    // Only keys that work on the dialog ask for it, so ordinary typing never logs a miss.
    if (arrow || code == juce::KeyPress::escapeKey || code == juce::KeyPress::returnKey)
        if (!HasDialog())
            return false;
    SearchResultDialog& dialog = *mSearchResultDialog;
    if (code == juce::KeyPress::downKey)
        return MoveDown();
    if (code == juce::KeyPress::upKey)
        return MoveUp();
    // With no entry selected, Left and Right are reported unused and stay free for the text caret.
    if ((code == juce::KeyPress::rightKey || code == juce::KeyPress::leftKey) && dialog.mSelectedIndex != -1)
        return MoveAcross(code == juce::KeyPress::rightKey ? 1 : -1);
    if (code == juce::KeyPress::escapeKey)
    {
        // Escape works in two stages: the first press closes a shown dialog and keeps the focus in
        // the bar, the next one moves to the result list and passes the key on to it.
        if (dialog.mIsShown)
        {
            if (!ApplyPendingTextWithoutCompletion())
                return true;
            dialog.Close();
            TakeFocusBack();
            return true;
        }
        if (!HasResultList())
            return false;
        if (!ApplyPendingTextWithoutCompletion())
            return true;
        mBrowserController->FocusResultList();
        mBrowserController->PassKeyToResultList(key.getKeyCode());
        return true;
    }
    if (code == juce::KeyPress::returnKey)
    {
        // The editor tells its text's changes a turn of the loop later: keys read together with
        // Return have not reached the bar yet.
        juce::Component::SafePointer<juce::Component> self(this);
        CommitText();
        if (self == nullptr)
            return true;
        if (dialog.mIsShown)
        {
            const int selected = dialog.mSelectedIndex;
            // An index outside the entries, -1 included, counts as no selection.
            if (selected >= 0 && static_cast<size_t>(selected) < dialog.mEntries.size())
                ApplyResult(*dialog.mEntries[static_cast<size_t>(selected)]);
            else if (isTimerRunning())
            {
                // Typed on before the delay ran out: the search and the completion take the
                // whole text now.
                timerCallback();
                if (self == nullptr)
                    return true;
            }
            TakeFocusBack();
            return true;
        }
        // A text typed before the delay ran out is searched first: the first listed preset is
        // then one the text finds, and no completion opens after the load.
        if (!ApplyPendingTextWithoutCompletion())
            return true;
        // The emptiness test guarantees that row 0 exists before it is selected and activated.
        if (HasResultList() && !mBrowserController->GetModel().mEntries.empty())
        {
            mBrowserController->SelectResultRow(0);
            mBrowserController->ActivateCurrentRow();
        }
        return false;
    }
    return false;
}

bool SmartSearchBarPresetBrowser::keyPressed(const juce::KeyPress& key)
{
    bool used = false;
    const bool returned = GuardGui(*this, "SmartSearchBarPresetBrowser::keyPressed", [&] { used = HandleKey(key); });
    // The result is tested first because HandleKey can return normally after the bar was
    // destroyed; the member is read only when the handler did not finish. In that case the key is
    // reported unused.
    if (!returned && mSearchResultDialog != nullptr)
        mSearchResultDialog->Close();
    return used;
}

namespace DeclarativeUI
{
SmartComponent* CreateSmartSearchBarPresetBrowser(const SWidgetArgs& args)
{
    if (args.mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return SmartSearchBarPresetBrowser::Create(args.mElement, args.mComponentName, *args.mPresetManager, *args.mShared);
}

SmartComponent* CreateSearchResultDialog(const SWidgetArgs& args)
{
    if (args.mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return SearchResultDialog::Create(args.mElement, args.mComponentName, *args.mPresetManager, *args.mShared);
}

bool FocusIfSearchBar(SmartComponent* component)
{
    // A null component also casts to null and answers false.
    auto* bar = dynamic_cast<SmartSearchBar*>(component);
    if (bar == nullptr)
        return false;
    bar->Focus();
    return true;
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

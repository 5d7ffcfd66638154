/*
 * Turns the undo system's state into button states, tooltips and list rows, and turns clicks back
 * into undo, redo or jump calls. Both widgets listen to the same IUndoSystem: a click only asks it
 * to move, and OnUndoSystemChanged then reads everything afresh, so neither widget keeps a history
 * position of its own. The button panel registers once its children are loaded, the list already
 * in its constructor, and each unregisters in its destructor. A step may rebuild the editor and
 * destroy the widget that asked for it, so the call into the undo system comes last in the click
 * paths. Both accept a null undo system and then do nothing on clicks.
 */
#include "jucekelvoralib/src/widgets/displays/UndoSystemDisplay.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// The verb and the description of the given state in quotes: "Undo" with a state described as
// Cutoff gives Undo "Cutoff".
std::string Quoted(const std::string& verb, const IPresetManager::IUndoSystem& undo, unsigned state)
{
    return verb + " \"" + undo.GetTransactionDescription(state) + "\"";
}

void SetEnabledIfChanged(Button* button, bool enabled)
{
    if (button != nullptr && button->isEnabled() != enabled)
        button->setEnabled(enabled);
}
} // namespace

// ---- The buttons ----

UndoSystemDisplay::UndoSystemDisplay(const std::string& name, IPresetManager::IUndoSystem* undoSystem)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mUndoSystem(undoSystem)
{
}

UndoSystemDisplay::~UndoSystemDisplay()
{
    // The panel registers in UpdateAfterChildrenLoading, not in the constructor, so one destroyed
    // before that has nothing to remove.
    if (mListening && mUndoSystem != nullptr)
        mUndoSystem->RemoveListener(this);
}

std::string UndoSystemDisplay::CutTooltip(const std::string& text)
{
    if (text.size() < kTooltipMaxBytes)
        return text;
    // Back to the first byte of a character: continuation bytes are 10xxxxxx.
    size_t end = kTooltipKeptBytes;
    // Reading text[end] is in range, as the text has at least kTooltipMaxBytes bytes here. If a
    // three-byte character fills bytes 146 to 148, byte 147 is a continuation byte, so end drops
    // to 146 and the result is 146 bytes plus the dots, 149 in all.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
        --end;
    return text.substr(0, end) + "...";
}

// Gives null when the layout has no such child or the child is not a Button, so the panel works
// with some of its buttons left out.
Button* UndoSystemDisplay::FindButton(const char* name)
{
    auto* button = dynamic_cast<Button*>(FindOptionalChild(name, false));
    if (button != nullptr)
        button->AddListener(this);
    return button;
}

void UndoSystemDisplay::UpdateAfterChildrenLoading()
{
    // The flag keeps a second load from registering again and tells the destructor that there is a
    // registration to undo.
    if (mUndoSystem != nullptr && !mListening)
    {
        mUndoSystem->AddListener(this);
        mListening = true;
    }
    mUndoButton = FindButton("Undo");
    mRedoButton = FindButton("Redo");
    mShowHistoryButton = FindButton("ShowHistory");
    // Brings the buttons up to date at once, since the history may have changed before the panel
    // began to listen.
    OnUndoSystemChanged();
}

void UndoSystemDisplay::InitAfterAllGUILoaded(SmartComponent* root)
{
    // The popup is searched from the root because it belongs to the layout and not to this panel.
    // Without a root or a popup the pointer is null, and OnUndoStepFailed writes to the log
    // instead.
    mMessagePopup = root != nullptr ? dynamic_cast<IMessagePopup*>(root->FindOptionalChild("MessagePopup", true))
                                    : nullptr;
}

void UndoSystemDisplay::OnUndoStepFailed(const std::string& message)
{
    IMessagePopup* popup = mMessagePopup.getComponent();
    if (popup == nullptr)
    {
        CLog::Instance()->Log("gui", CLog::kWarning, "Undo: no MessagePopup to tell: ", message);
        return;
    }
    GuardGui(*this, "OnUndoStepFailed", [&] {
        popup->ShowInfo();
        popup->SetTitleText("Error");
        popup->GetMessageComponent().SetTextMultiline(true);
        popup->SetMessage(message);
        popup->OpenComponent(std::string());
    });
}

void UndoSystemDisplay::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    // The null test on component also guards the comparison below: a null component would equal an
    // mUndoButton that the layout does not have, and count as a click on it.
    if (mUndoSystem == nullptr || component == nullptr)
        return;
    // Only these two buttons act here. A click on the ShowHistory button also arrives, because
    // FindButton registers for it, but it is dropped.
    const bool undo = component == mUndoButton;
    if (!undo && component != mRedoButton)
        return;
    GuardGui(*this, "onSmartComponentClicked", [&] {
        // The toggle goes off first: an undone preset load rebuilds the editor and frees the
        // button, so nothing of the display or the button is touched after the step.
        static_cast<Button*>(component)->SetToggleState(false);
        IPresetManager::IUndoSystem* history = mUndoSystem;
        if (undo)
            history->Undo();
        else
            history->Redo();
    });
}

void UndoSystemDisplay::OnUndoSystemChanged()
{
    if (mUndoSystem == nullptr)
        return;
    const bool canUndo = mUndoSystem->CanUndo();
    const bool canRedo = mUndoSystem->CanRedo();
    // A negative number is taken as state 0; cast directly to unsigned it would become a huge
    // state number.
    const auto current = static_cast<unsigned>(std::max(0, mUndoSystem->GetCurrentTransactionNumber()));
    if (mUndoButton != nullptr)
    {
        SetEnabledIfChanged(mUndoButton, canUndo);
        // State n is the result of transaction n, so at state 3 the undo tooltip names transaction
        // 3 and the redo tooltip names transaction 4. The description is asked for only when the
        // step is possible, so current + 1 never goes out as a state that cannot be redone to.
        mUndoButton->SetTooltipText(CutTooltip(canUndo ? Quoted("Undo", *mUndoSystem, current) : "Undo"));
    }
    if (mRedoButton != nullptr)
    {
        SetEnabledIfChanged(mRedoButton, canRedo);
        mRedoButton->SetTooltipText(CutTooltip(canRedo ? Quoted("Redo", *mUndoSystem, current + 1) : "Redo"));
    }
}

// ---- The list of states ----

UndoSystemDisplayList::UndoSystemDisplayList(const std::string& name, IPresetManager::IUndoSystem* undoSystem,
                                             const SResultListInfos& infos)
    : ResultList(name, infos, *this), mUndoSystem(undoSystem)
{
    // Without an undo system OnUndoSystemChanged returns before it rebuilds the rows, so this
    // blank row is what the list keeps.
    mRows.push_back({});
    if (mUndoSystem != nullptr)
        mUndoSystem->AddListener(this);
    SetColumns({SResultListColumn{1.0f, 0.005f, juce::Justification::centredLeft}});
    // A click goes to its state at once.
    SetDelayedClick(false);
    SetMultiSelection(false);
    SetDeleteKeyEnabled(false);
    SetHoverLongTexts(true);
    SetExtraRows(0);
    OnUndoSystemChanged();
}

UndoSystemDisplayList::~UndoSystemDisplayList()
{
    if (mUndoSystem != nullptr)
        mUndoSystem->RemoveListener(this);
}

UndoSystemDisplayList* UndoSystemDisplayList::Create(const XmlTools::Node* node, const std::string& name,
                                                     SShared& shared, IPresetManager::IUndoSystem* undoSystem)
{
    return new UndoSystemDisplayList(name, undoSystem, SResultListInfos::Read(node, shared));
}

void UndoSystemDisplayList::OnUndoSystemChanged()
{
    if (mUndoSystem == nullptr)
        return;
    const int current = std::max(0, mUndoSystem->GetCurrentTransactionNumber());
    const uint64_t count = mUndoSystem->GetNumberOfTransactions();
    mRows.clear();
    mRows.reserve(static_cast<size_t>(count) + 1);
    // The bound is inclusive because state 0, before any transaction, has a row too: 4
    // transactions give 5 rows, and a row's index is its state number. NotifySelectionChanged
    // relies on that match.
    for (uint64_t state = 0; state <= count; ++state)
        mRows.push_back({mUndoSystem->GetTransactionDescription(static_cast<unsigned>(state))});
    SetSelectedRows({current}, false);
    Refresh();

    // The current state stands as the third row whenever the list is long enough.
    if (juce::Viewport* viewport = GetContainingViewport())
    {
        // At state 7 the first visible row is 5, which at a row height of 20 puts the view at y =
        // 100. At states 0 and 1 the difference is negative and the view stays at the top.
        const int first = std::max(current - 2, 0);
        const bool exists = static_cast<size_t>(first) < mRows.size() + static_cast<size_t>(GetExtraRows());
        const int y = exists ? static_cast<int>(static_cast<float>(first) * GetRowHeight()) : 0;
        viewport->setViewPosition(0, y);
    }
}

void UndoSystemDisplayList::RefreshRows()
{
    Refresh();
}

void UndoSystemDisplayList::NotifySelectionChanged(const std::vector<int>& rows)
{
    // The base class's notification may end in this list being deleted, so self is tested first
    // below, before any member or the rows are read.
    juce::Component::SafePointer<juce::Component> self(this);
    ResultList::NotifySelectionChanged(rows);
    if (self == nullptr || rows.empty() || mUndoSystem == nullptr || rows.front() < 0)
        return;
    // Last: going to a state may rebuild the editor and free this list.
    mUndoSystem->GoToTransaction(static_cast<unsigned>(rows.front()));
}

// With 5 rows the factors are 0.6 for row 0, 0.8 for row 2 and 1.0 for row 4. The test for fewer
// than two rows also avoids dividing by count - 1 = 0.
void UndoSystemDisplayList::AdjustRowColours(juce::Colour& colour, juce::Colour& /*other*/, int row)
{
    const size_t count = mRows.size();
    // One row is both the oldest and the newest state: its own colour.
    const float factor =
        count < 2 ? 1.0f : 0.6f + 0.4f * static_cast<float>(row) / static_cast<float>(count - 1);
    colour = colour.withMultipliedBrightness(factor);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateUndoSystemDisplay(const SWidgetArgs& args)
{
    return new UndoSystemDisplay(args.mComponentName, args.mUndoSystem);
}

// The list reaches the undo system through the builder's preset manager, unlike the button panel,
// which takes it from args. With no builder or no preset manager it stays null.
SmartComponent* CreateUndoSystemDisplayList(const SWidgetArgs& args)
{
    IPresetManager::IUndoSystem* undo = nullptr;
    if (args.mShared != nullptr && args.mShared->mBuilder != nullptr)
        if (IPresetManager* presets = args.mShared->mBuilder->GetPresetManager())
            undo = presets->GetUndoSystem();
    return UndoSystemDisplayList::Create(args.mElement, args.mComponentName, *args.mShared, undo);
}
} // namespace JuceKelvoraLib::DeclarativeUI

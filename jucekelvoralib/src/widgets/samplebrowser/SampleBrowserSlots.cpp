// The browser's slots, keys and signals: stepping through the banks' samples, the other
// slots, the signals and slots made on demand, and the refresh deferred after a removal.
#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowser.h"

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"

#include "basictools/StringUtils.h"

#include <functional>

namespace JuceKelvoraLib
{
// ---- Other slots ----

void SampleBrowser::ShowPopup(const std::string& title, const std::string& text)
{
    // Without a popup the text is dropped here; failures that came through NoteFailure are already
    // logged.
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText(title);
    mMessagePopup->GetMessageComponent().SetFitHeightToText(true);
    mMessagePopup->SetMessage(text);
    mMessagePopup->SetButton(0, "OK", [] { return true; }, true, true);
    mMessagePopup->OpenComponent(std::string());
}

void SampleBrowser::ShowLoadingError(const std::string& message)
{
    // An empty message gives "Failed to load sample."; "bad header" gives "Failed to load sample:
    // bad header".
    ShowPopup("Loading failed", "Failed to load sample" + (message.empty() ? std::string(".") : ": " + message));
}

void SampleBrowser::NoteFailure(const std::string& text)
{
    // Logged at once and kept for ShowFileFailures, so that several failures can share one popup.
    LogError(text);
    mFileFailures.push_back(text);
}

void SampleBrowser::ShowFileFailures()
{
    if (mFileFailures.empty())
        return;
    std::string text;
    for (const std::string& failure : mFileFailures)
        text += (text.empty() ? "" : "\n") + failure;
    // Emptied before the popup so that each failure is shown once.
    mFileFailures.clear();
    ShowPopup("Import or removal failed", text);
}

void SampleBrowser::LoadInSampleRoot(const std::string& text)
{
    std::vector<std::string> pieces;
    StringUtils::Split(text, pieces, "/", false);
    // Drums/Kick.wav names a bank and a sample; a text with fewer or more pieces is ignored.
    if (pieces.size() != 2)
        return;
    // The browser may be destroyed while the bank is selected, so this is checked before mSettings
    // is read.
    const juce::Component::SafePointer<juce::Component> self(this);
    OnBankSelected(pieces[0], true);
    if (self != nullptr)
        OnSampleSelected(pieces[1], pieces[1] == mSettings.mDefaultSample);
}

void SampleBrowser::ViewFactoryBankList(int32_t value)
{
    if (mSwitchingBankList)
        return;
    // Zero and negative values mean the user banks.
    const bool factory = value > 0;
    mShownBankFolder = factory ? FactoryFolder() : UserFolder();
    mCurrentBankList = factory ? mFactoryBankList : mUserBankList;
    const std::string selected = mCurrentBankList != nullptr ? mCurrentBankList->GetSelectedName() : std::string();
    // The list's own selection wins; without one, the default bank of that side is shown.
    mShownBankName = !selected.empty() ? selected : factory ? mSettings.mDefaultBank : mSettings.mDefaultUserBank;
    Refresh(true, true);
}

// ---- Stepping ----

void SampleBrowser::SelectRow(SampleBrowserList& list, int64_t position)
{
    // GetItem gives null outside the list, so callers pass a position from 0 to count - 1.
    list.SelectItem(list.GetItem(static_cast<size_t>(position)));
    // Written last, so the position stepped to stands whatever index SelectItem left.
    list.mSelectedIndex = position;
}

// Moves one row in the direction of delta's sign and wraps at both ends: of three rows, 2 goes
// forward to 0 and 0 goes back to 2. With nothing selected, both directions pick row 0. StepSample
// has checked mCurrentBankList for null before it calls this.
bool SampleBrowser::StepBank(int32_t delta)
{
    const int64_t rows = static_cast<int64_t>(mCurrentBankList->GetItemCount());
    if (rows == 0)
        return false;
    const int64_t at = mCurrentBankList->mSelectedIndex;
    int64_t next = 0;
    if (delta < 0)
        next = at < 0 ? 0 : at == 0 ? rows - 1 : at - 1;
    else
        next = at < 0 ? 0 : (at + 1) % rows;
    SelectRow(*mCurrentBankList, next);
    return true;
}

void SampleBrowser::StepSample(int32_t delta)
{
    // The bank on show may differ from the loaded one; stepping starts from the loaded one, so
    // that is shown first.
    if (mShownBankFolder != mLoadedBankFolder || mShownBankName != mLoadedBankName)
    {
        ShowBank(mLoadedBankFolder, mLoadedBankName);
        Refresh(false, false);
    }
    if (mSampleList == nullptr || mCurrentBankList == nullptr)
        return;
    // With four samples, row 3 plus 1 gives 4 and leaves the bank. With no selection the index is
    // -1: a step forward lands on row 0, a step back gives -2 and moves to another bank.
    const int64_t target = mSampleList->mSelectedIndex + delta;
    const int64_t rows = static_cast<int64_t>(mSampleList->GetItemCount());
    if (target >= 0 && target < rows)
    {
        SelectRow(*mSampleList, target);
        return;
    }
    // On to the next bank that has samples, at most once round the banks.
    if (!StepBank(delta))
        return;
    const size_t banks = mCurrentBankList->GetItemCount();
    // The sample count is read anew after each bank step; the counter ends the loop when all banks
    // are empty.
    for (size_t tries = 0; mSampleList->GetItemCount() == 0 && tries <= banks; ++tries)
        StepBank(delta);
    const int64_t found = static_cast<int64_t>(mSampleList->GetItemCount());
    if (found == 0)
        return;
    if (delta < 0)
    {
        const int64_t selected = mSampleList->mSelectedIndex;
        // Going back, a bank with no selection or with row 0 selected yields its last row, index 4
        // of five; a selection above 0 is kept.
        SelectRow(*mSampleList, selected > 0 ? selected : found - 1);
        return;
    }
    const int64_t selected = mSampleList->mSelectedIndex;
    // Going forward, no selection yields row 0; otherwise the row after the selected one is taken,
    // and the last wraps to 0.
    SelectRow(*mSampleList, selected < 0 ? 0 : (selected + 1) % found);
}

bool SampleBrowser::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;
    // An arrow key counts as handled whatever the step did; other keys return false above and go
    // on to the parent component.
    Guarded("keyPressed", [&] { StepSample(code == juce::KeyPress::upKey ? -1 : 1); });
    return true;
}

// ---- Signals and slots on demand ----

bool SampleBrowser::RegisterSignalImpl(const std::string& name)
{
    using DeclarativeUI::e_void_int;
    using DeclarativeUI::e_void_string;
    using DeclarativeUI::e_void_void;
    // The signal's type is deduced from the unique_ptr member, which owns the object, while the
    // registration gets a raw pointer. A second call for the same name replaces the object the
    // member held.
    const auto make = [&](auto& member, DeclarativeUI::FunctionType type) {
        using SignalType = typename std::decay_t<decltype(member)>::element_type;
        member = std::make_unique<SignalType>();
        RegisterSignal(name, type, member.get());
        return true;
    };
    if (name == "FileNameChanged")
        return make(mFileNameChanged, e_void_string);
    if (name == "OpenFolderNavigator")
        return make(mOpenFolderNavigator, e_void_void);
    if (name == "OpenFileNavigator")
        return make(mOpenFileNavigator, e_void_void);
    if (name == "RemovedSample")
        return make(mRemovedSample, e_void_string);
    if (name == "RemovedFolder")
        return make(mRemovedFolder, e_void_string);
    if (name == "SwitchedToFactoryBankList")
        return make(mSwitchedToFactoryBankList, e_void_int);
    return DeclarativeUI::SmartComponent::RegisterSignalImpl(name);
}

bool SampleBrowser::RegisterSlotImpl(const std::string& name)
{
    using DeclarativeUI::e_void_int;
    using DeclarativeUI::e_void_string;
    using DeclarativeUI::e_void_void;
    using DeclarativeUI::SlotOf;
    // Each slot runs guarded: what it throws is logged and the browser stays as it was.
    const auto textSlot = [&](std::function<void(SampleBrowser&, const std::string&)> call) {
        // The callable and the name are stored in the slot itself, because the parameters are gone
        // by the time it fires. It also holds a bare this, so it must not be called after the
        // browser is destroyed.
        RegisterSlot(name, e_void_string,
                     SlotOf<e_void_string>([this, call = std::move(call), slot = name](const std::string& text) {
                         Guarded(slot.c_str(), [&] { call(*this, text); });
                     }));
        return true;
    };
    const auto stepSlot = [&](int32_t delta) {
        RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this, delta, slot = name] {
                         Guarded(slot.c_str(), [&] { StepSample(delta); });
                     }));
        return true;
    };
    // A lambda supplies the fixed flags; members that take only the text are passed as pointers,
    // which std::function calls on self.
    if (name == "AddFolder")
        return textSlot([](SampleBrowser& self, const std::string& text) { self.AddFolder(text, true); });
    if (name == "AddSample")
        return textSlot([](SampleBrowser& self, const std::string& text) { self.AddSample(text, true, true); });
    if (name == "AddSamples")
        return textSlot(&SampleBrowser::AddSamples);
    if (name == "AddMultipleSamples")
        return textSlot(&SampleBrowser::AddMultipleSamples);
    if (name == "LoadPrevious")
        return stepSlot(-1);
    if (name == "LoadNext")
        return stepSlot(1);
    if (name == "LoadingFailed")
    {
        // This slot carries no text, so the popup shows the bare sentence.
        RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this] {
                         Guarded("LoadingFailed", [&] { ShowLoadingError(std::string()); });
                     }));
        return true;
    }
    if (name == "LoadInSampleRoot")
        return textSlot(&SampleBrowser::LoadInSampleRoot);
    if (name == "ViewFactoryBankList")
    {
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this](int value) {
                         Guarded("ViewFactoryBankList", [&] { ViewFactoryBankList(value); });
                     }));
        return true;
    }
    return DeclarativeUI::SmartComponent::RegisterSlotImpl(name);
}

// ---- Deferred refresh ----

void SampleBrowser::handleMessage(const juce::Message& message)
{
    Guarded("handleMessage", [&] {
        const auto* browserMessage = dynamic_cast<const SampleBrowserMessage*>(&message);
        if (browserMessage == nullptr)
            return;
        // A removed bank sets Refresh's first flag and a removed sample the second; any other kind
        // does nothing.
        if (browserMessage->mKind == SampleBrowserMessage::kBankRemoved)
            Refresh(true, false);
        else if (browserMessage->mKind == SampleBrowserMessage::kSampleRemoved)
            Refresh(false, true);
    });
}
} // namespace JuceKelvoraLib

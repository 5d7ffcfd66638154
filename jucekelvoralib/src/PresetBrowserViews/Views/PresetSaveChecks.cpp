// OK of the save popup: the entries are checked in a fixed order, the identity is built from
// them, and a preset that exists already is met with a question before it is handed on.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"
#include "jucekelvoralib/src/Preset/Manager/SavePopupListener.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "basictools/Log.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
// Starts with the apostrophe because the field's name is put before it, as in "Author's name is
// mandatory."
constexpr const char* kMandatory = "'s name is mandatory.";
constexpr const char* kCanceled = "Action canceled";

bool IsBlank(const std::string& text)
{
    // An empty text counts as blank, since all_of is true for an empty range. Only the space
    // character counts; a tab does not.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string WithoutTrailingSpaces(std::string text)
{
    // For a text of spaces alone the search returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased. "Pad  " has its last other character at 2 and is cut from 3 on.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string Lowered(std::string text)
{
    // The parameter is unsigned char because tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The name becomes a file or folder name: the menus can put in what the typing filter keeps out.
bool IsUsableName(const std::string& text)
{
    return IsValidPresetFileName(text) && IsSafeNameComponent(text);
}
} // namespace

// Shows first and second joined as one message; either may be empty. The save popup stays open
// beneath with its entries.
void PresetSavePopup::ShowErrorMessage(const std::string& first, const std::string& title, const std::string& second)
{
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText(title);
    mMessagePopup->SetMessage(first + second);
    mMessagePopup->OpenComponent(std::string());
}

// Each failed check returns at once, so the user sees one message at a time, in the order of the
// checks. Nothing reaches the listener until the entries have passed and no existing preset is in
// the way.
void PresetSavePopup::OnOk()
{
    const std::string name = mNameEditor->GetText();
    const std::string author = mAuthorEditor->GetText();
    const std::string bank = mPackSelector->GetBoxText();
    const std::string subtype = mTypeSelector->GetBoxText();
    const bool soundDesign = mPresetManager.GetSoundDesignMode();
    const std::pair<const std::string*, const char*> mandatory[] = {
        {&name, "Preset Name"}, {&author, "Author"}, {&bank, "Bank"}, {&subtype, "Type"}};
    // The order of the array decides which missing field is reported first.
    for (const auto& [text, field] : mandatory)
        if (IsBlank(*text))
            return ShowErrorMessage(field, "Missing information", kMandatory);
    if (!soundDesign && Lowered(bank) == "factory")
        return ShowErrorMessage(bank, "Reserved bank name", " is a reserved bank name");
    PresetBrowserController& controller = BrowserControllerOf(mPresetManager);
    if (!IsUsableName(bank))
        return ShowErrorMessage("", kCanceled, "This bank name is not allowed");
    if (!IsUsableName(name))
        return ShowErrorMessage("", kCanceled, "This preset name is not allowed");

    // Built after the entry checks, because building may also write a type it has found back into
    // the type selector.
    const PresetDataId id = BuildPresetDataId();
    // Without an mFileExists function this check is skipped. On a file system that ignores case,
    // "pad" typed where "Pad" is stored finds the file, while the controller has no path for that
    // exact id.
    if (mFileExists && mFileExists(mPresetManager.GetPresetRootFolder(), id) &&
        controller.FindPresetFilePath(id, true).empty())
    {
        // The path is taken by a preset the browser does not show under exactly this name.
        mMessagePopup->ShowInfo();
        mMessagePopup->SetTitleText("Overwriting (Case-Sensitive)");
        mMessagePopup->SetMessage("You are trying to update to an existing preset.\nOperation not permitted.");
        mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
        mMessagePopup->OpenComponent(std::string());
        return;
    }
    const bool exists = !controller.FindPresetFilePath(id, true).empty();
    // Has to come before the general question, whose condition also covers this case. In
    // sound-design mode BuildPresetDataId marks the id as factory, so a preset that began as a
    // user one would replace a factory one here.
    if (soundDesign && !mBaseId.mFactory && exists)
        return AskOverwrite("Overwrite Factory file ?",
                            "You are trying to save a modified USER preset under a FACTORY preset with the SAME "
                            "PRESET and BANK name. This will erase the FACTORY preset. Are you sure you want to "
                            "overwrite it ? This operation can not be reverted.");
    if (exists)
    {
        const std::string suffix = soundDesign ? std::string(" (") + (id.mFactory ? "FACTORY" : "USER") + ")" : "";
        return AskOverwrite("Overwrite existing file ?", "The preset you chose already exists" + suffix +
                                                             ". Are you sure you want to overwrite it ? This "
                                                             "operation can not be reverted.");
    }
    // The listener may destroy this popup during PopupSaveOk; the safe pointer then turns null and
    // no member is touched after the call. Without a listener the save counts as done and the
    // popup closes.
    juce::Component::SafePointer<juce::Component> self(this);
    // A save that failed leaves the popup open with its entries, under the listener's message.
    const bool saved = mListener == nullptr || mListener->PopupSaveOk(id);
    if (self != nullptr && saved)
        CloseComponent(std::string());
}

// Swaps the save popup for the question: it closes first, and both answers come back to a handler
// of this popup. The entries stay in their widgets meanwhile, which is what the handlers rely on.
void PresetSavePopup::AskOverwrite(const std::string& title, const std::string& text)
{
    // Checked before closing, so that a missing message popup does not leave the user with neither
    // window.
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
    juce::Component::SafePointer<PresetSavePopup> self(this);
    CloseComponent(std::string());
    // Closing calls the listener, which may have destroyed this popup.
    if (self == nullptr)
        return;
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText(title);
    mMessagePopup->SetMessage(text);
    // The popup may be gone by the time the question is answered.
    mMessagePopup->SetButton(0, "Ok", [self] { return self == nullptr || self->OnOverwriteConfirmed(); }, true, true);
    mMessagePopup->SetButton(1, "Cancel", [self] { return self == nullptr || self->OnOverwriteCancelled(); }, true,
                             true);
    mMessagePopup->OpenComponent(std::string());
}

bool PresetSavePopup::OnOverwriteConfirmed()
{
    // Built afresh from the widgets, so the save time is that of the confirmation, not of the
    // first click on OK.
    const PresetDataId id = BuildPresetDataId();
    juce::Component::SafePointer<juce::Component> self(this);
    // The order matters: self is tested after PopupSaveOk has run, since that call may destroy the
    // popup. A missing listener or a completed save ends here with the popup left closed.
    if (mListener == nullptr || mListener->PopupSaveOk(id) || self == nullptr)
        return true;
    // Not saved: the popup comes back with its entries, the listener's message over it.
    OpenComponent(std::string());
    // Opening the popup again could cover the listener's message, so a message that is showing is
    // opened once more.
    if (self != nullptr && mMessagePopup != nullptr && mMessagePopup->isVisible())
        mMessagePopup->OpenComponent(std::string());
    return true;
}

bool PresetSavePopup::OnOverwriteCancelled()
{
    juce::Component::SafePointer<juce::Component> self(this);
    OpenComponent(std::string());
    if (self == nullptr)
        return true;
    // This id serves the log line alone; nothing is saved on this path.
    const PresetDataId id = BuildPresetDataId();
    CSingleton<CLog>::Instance()->Log("preset", CLog::kInfo,
                                      "save action canceled by the user to not overwrite another preset " +
                                          ToLogString(id));
    return true;
}

// Starts from the id given to OpenSaveAs, so whatever the popup has no entry for is carried over.
// Type and subtype are settled in steps: a chosen type wins, then a typed text that is itself a
// type, then the type the table gives for the subtype, and last "Custom".
PresetDataId PresetSavePopup::BuildPresetDataId()
{
    PresetDataId id = mBaseId;
    id.mName = WithoutTrailingSpaces(mNameEditor->GetText());
    id.mSoundDesigner = WithoutTrailingSpaces(mAuthorEditor->GetText());
    id.mPack = WithoutTrailingSpaces(mPackSelector->GetBoxText());
    id.mSubtype = WithoutTrailingSpaces(mTypeSelector->GetBoxText());
    id.mType = mTypeSelector->GetChosenType();
    // The box shows the type of a preset without a subtype ("Template", "Custom"): it stays without.
    if (!id.mType.empty() && id.mSubtype == id.mType)
        id.mSubtype.clear();
    // Typing the name of a type without choosing one makes it the type and leaves the subtype
    // empty.
    if (id.mType.empty() && kPresetTypes.count(id.mSubtype) != 0)
    {
        id.mType = id.mSubtype;
        id.mSubtype.clear();
    }
    if (id.mType.empty())
    {
        // A type found for the subtype is also stored in the selector, so a later build starts
        // with it as the chosen type. An unknown subtype is kept as typed, under "Custom".
        const auto [type, found] = PresetBrowserController::FindTypeOfSubtypeInTable(id.mSubtype);
        if (found)
        {
            mTypeSelector->SetChosenType(type);
            mTypeSelector->SetPreviousType(type);
            id.mType = type;
        }
        else
            id.mType = "Custom";
    }
    id.mComment = mCommentEditor->GetText();
    // The base preset's characteristics are dropped first. A list with nothing selected still gets
    // its key, with an empty value.
    id.mCharacteristics.clear();
    for (const auto& [key, list] : mCharacteristicLists)
        id.mCharacteristics[key] = list->GetSelectedNames();
    id.mSaveTime = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    if (mPresetManager.GetSoundDesignMode())
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kNotice, "Sound Design Mode : save into Factory");
        id.mFactory = true;
        return id;
    }
    id.mFactory = false;
    // A user copy of a factory preset records where it came from. When the base is a user preset,
    // the origin it already carries stays: factory "Pad" saved as "Mine" and then as "Mine 2"
    // still points to "Pad".
    if (mBaseId.mFactory)
    {
        id.mOriginalPackName = mBaseId.mPack;
        id.mOriginalPresetName = mBaseId.mName;
    }
    return id;
}
} // namespace JuceKelvoraLib

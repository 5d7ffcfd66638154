#pragma once

// The dialog in which the user describes a preset before it is saved: name, author, bank,
// type and subtype, comment and up to three characteristic lists. OK checks the entries, asks
// before an existing preset is overwritten and hands the finished identity to the listener,
// which does the saving; the popup itself writes nothing.

#include "jucekelvoralib/src/Preset/Manager/IPresetSavePopup.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/widgets/panels/KTopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class BrowserCombobox;
class Button;
class IPresetManager;
class MessagePopup;
class SavePopupListener;
class SimpleFilledComponent;
class TextBox;

class PresetSavePopup : public KTopLevelComponent, public IPresetSavePopup, private juce::Timer
{
public:
    // Whether a preset file exists for the identity under the preset root; on a file system
    // that ignores letter case, a name differing only in case counts.
    using FileExistsProbe = std::function<bool(const std::string& root, const PresetDataId& id)>;

    static constexpr uint8_t kOptions = kCloseOnClick | kCloseOnEscape | kDarkenParent | kCenterOnOpening;
    static constexpr int kFocusDelayMs = 500;

    PresetSavePopup(const std::string& name, IPresetManager& manager);
    ~PresetSavePopup() override;

    static PresetSavePopup* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                                   IPresetManager& manager);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    // Opening starts the timer that focuses the name editor; every closing tells the listener
    // and ends the typing of a new subtype.
    void OpenComponent(const std::string& effect) override;
    void CloseComponent(const std::string& effect) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onTextBoxReturnKeyPressed(DeclarativeUI::SmartComponent* component) override;

    // Copies the identity in, fills the fields from it and keeps the listener (not owned).
    void OpenSaveAs(const PresetDataId& id, SavePopupListener* listener, int single) override;
    void ForgetListener(SavePopupListener* listener) override;

    void SetListener(SavePopupListener* listener) { mListener = listener; }
    SavePopupListener* GetListener() const { return mListener; }
    void SetBaseId(const PresetDataId& id) { mBaseId = id; }
    const PresetDataId& GetBaseId() const { return mBaseId; }
    bool GetEditableCharacteristics() const { return mEditableCharacteristics; }
    void SetFileExistsProbe(FileExistsProbe probe) { mFileExists = std::move(probe); }

    // The checks, then the overwrite questions or the hand-over.
    void OnOk();
    // The identity the fields describe, on the base identity.
    PresetDataId BuildPresetDataId();
    bool OnOverwriteConfirmed();
    bool OnOverwriteCancelled();
    void FocusNameEditor();
    // The message popup with one "Ok" that only closes it; this popup stays open.
    void ShowErrorMessage(const std::string& first, const std::string& title, const std::string& second);

    // The focus timer's tick, as the toolkit delivers it.
    void timerCallback() override;
    bool IsFocusTimerRunning() const { return isTimerRunning(); }

    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetAuthorEditor() const { return mAuthorEditor; }
    TextBox* GetCommentEditor() const { return mCommentEditor; }
    BrowserCombobox* GetPackSelector() const { return mPackSelector; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    Button* GetCancelButton() const { return mCancelButton; }
    Button* GetOkButton() const { return mOkButton; }
    Button* GetTitle() const { return mTitle; }
    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    const std::vector<std::pair<std::string, SimpleFilledComponent*>>& GetCharacteristicLists() const
    {
        return mCharacteristicLists;
    }

private:
    // A guarded call at a toolkit boundary: what it throws is logged and the popup stays.
    template <class Call>
    void AtBoundary(const char* where, Call&& call);
    void AskOverwrite(const std::string& title, const std::string& text);
    void EndSubtypeEntry();
    std::vector<DeclarativeUI::SmartComponent*> WatchedComponents() const;

    IPresetManager& mPresetManager;
    SavePopupListener* mListener = nullptr;
    PresetDataId mBaseId;
    TextBox* mNameEditor = nullptr;
    TextBox* mAuthorEditor = nullptr;
    TextBox* mCommentEditor = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    std::vector<std::pair<std::string, SimpleFilledComponent*>> mCharacteristicLists;
    Button* mCancelButton = nullptr;
    Button* mOkButton = nullptr;
    Button* mTitle = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    bool mEditableCharacteristics = true;
    FileExistsProbe mFileExists;
};
} // namespace JuceKelvoraLib

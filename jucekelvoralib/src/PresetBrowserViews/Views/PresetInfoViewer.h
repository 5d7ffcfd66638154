#pragma once

// The browser's information panel: name, bank, type, designer, comment, favourite,
// characteristics and tags of the selected presets (of the edited preset while fewer than two
// rows are selected), merged where several differ. It opens its editors for user presets and
// in sound-design mode, deletes the shown presets after a question and toggles their
// favourite flag. Its editors, selectors and lists are ordinary widgets of the layout that it
// finds by name. Message thread only.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetInfoSelection.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ViewSignal.h"

#include "basictools/XmlTools.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class BrowserCombobox;
class Button;
class MessagePopup;
class PlaylistController;
class PresetBrowserController;
class SmartFilledComponent;
class TextBox;

namespace DeclarativeUI
{
struct SShared;
} // namespace DeclarativeUI

using SPresetInfos = SPresetInfoFields;

class PresetInfoViewer : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public IPresetManager::IListener
{
public:
    // The preset naming's sets, one object each.
    static constexpr const char* const& kAllowedNameCharacters = kPresetNameCharacters;
    static constexpr const char* const& kCommentPunctuation = kPresetTextExtraCharacters;
    static constexpr const char* kMultipleSelection = "Multiple Selection";
    static constexpr int kNameLength = 32;
    static constexpr int kDesignerLength = 21;
    static constexpr int kCommentLength = 250;
    static constexpr int kTypeLength = 20;
    static constexpr int kBankLength = 22;
    static constexpr int kItemNameLength = 16;
    static constexpr int kSaveStepMs = 10;

    // Throws std::runtime_error without a browser controller.
    PresetInfoViewer(const std::string& name, IPresetManager& manager);
    ~PresetInfoViewer() override;

    static PresetInfoViewer* Create(const XmlTools::Node* node, const std::string& name,
                                    const DeclarativeUI::SShared& shared, IPresetManager& manager);

    // ---- Builder hooks; a missing mandatory child throws std::runtime_error ----
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void InitAsynchronouslyAtTheEnd() override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool ShouldSaveBounds() const override { return false; }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onTextBoxEditingEnded(DeclarativeUI::SmartComponent* source, bool committed) override;
    void OnSlotPresetSelected(const PresetDataId& id, int32_t slot, int32_t single) override;

    // ---- What the slots and the later edits run ----
    void UpdateInfo();
    void ShowInfos(const SPresetInfos& infos);
    void UpdateEditState();
    void ShowMessage(const std::string& title, const std::string& text);
    // The message for presets the library could not change or delete (their files and rows
    // are left as they were).
    static std::string NotChangedText(const std::vector<std::string>& names, const std::string& done);
    // What a deletion question asked about, taken when it was asked: a refresh while it is
    // open changes nothing of it.
    struct SPendingDeletion
    {
        std::vector<std::pair<std::string, std::string>> mKeysAndPaths;
        // The shown playlist entry's file: the question was about it alone.
        std::string mPlaylistPath;
    };
    bool OnDeleteConfirmed(const SPendingDeletion& deletion);
    // Writes the editors' changes to the shown presets; false when nothing is shown, no
    // browser panel is attached or a check refused the edit (with a message).
    bool ApplyChanges();
    void SetPresetFavorite(int value);
    void SavePreset(int value);
    void DeletePresets(int value);
    void SaveAndLoadNextPreset();
    bool IsEditable() const;
    bool IsMultipleSelection() const;

    // ---- The lists ----
    void FillCharacteristicsView(bool editable);
    void FillCharacteristicsSets();
    void FillTagsView(bool editable);
    void FillTagsSet();
    void AddOrRemoveCharacteristicsView(const std::string& name, int state);
    void AddOrRemoveCharacteristicsSet(const std::string& name, int state);
    void AddOrRemoveTagsView(const std::string& name, int state);
    void AddOrRemoveTagsSet(const std::string& name, int state);

    // ---- State tests and later edits read ----
    const SPresetInfos& GetShownInfos() const { return mInfo.mFields; }
    bool IsEditing() const { return mEditing; }
    void SetEditing(bool editing) { mEditing = editing; }
    bool GetEditableCharacteristics() const { return mEditableCharacteristics; }
    const std::map<std::string, std::string>& GetCharacteristicKeys() const { return mCharacteristicKeys; }
    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetDesignerEditor() const { return mDesignerEditor; }
    TextBox* GetCommentEditor() const { return mCommentEditor; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    BrowserCombobox* GetBankSelector() const { return mBankSelector; }
    Button* GetFavoriteButton() const { return mFavoriteButton; }
    SmartFilledComponent* GetCharacteristicsView() const { return mCharacteristicsView; }
    SmartFilledComponent* GetTagsView() const { return mTagsView; }
    SmartFilledComponent* GetTagsSet() const { return mTagsSet; }
    const std::vector<std::pair<std::string, SmartFilledComponent*>>& GetCharacteristicsSets() const
    {
        return mCharacteristicsSets;
    }

private:
    PresetBrowserController& Controller() const;
    void RegisterSlots();
    void ReadCharacteristicKeys();
    TextBox* FindMandatoryTextBox(const std::string& name, int maxLength, bool comment);
    BrowserCombobox* FindMandatoryCombobox(const std::string& name, int maxLength);
    void MergeSelectedRows(const std::vector<int32_t>& rows);
    void ShowEditedPreset();
    void FollowEditable();
    std::vector<std::string> ShownCharacteristics();
    std::vector<std::string> ShownTags();
    void NotifyEditedPresetChanged();
    SPendingDeletion CaptureDeletion();
    // True when they were written: a multiple selection whose lists have no item keeps its own.
    bool WriteCharacteristics(const std::vector<std::string>& keys, bool multiple);
    bool WriteTags(const std::vector<std::string>& keys, bool multiple);
    // A playlist copy renamed: its entry and the playlists file take the copy's new file name,
    // or the copy's file and row go back to the name before; false then.
    bool FollowRenamedCopy(PlaylistController& playlists, int32_t playlist, int32_t position, const std::string& key,
                           const std::string& before);

    PresetInfoSelection mInfo;
    IPresetManager& mPresetManager;
    Button* mFavoriteButton = nullptr;
    SmartFilledComponent* mCharacteristicsView = nullptr;
    std::vector<std::pair<std::string, SmartFilledComponent*>> mCharacteristicsSets;
    SmartFilledComponent* mTagsView = nullptr;
    SmartFilledComponent* mTagsSet = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    DeclarativeUI::SmartComponent* mPlaylistTitle = nullptr;
    TextBox* mNameEditor = nullptr;
    TextBox* mDesignerEditor = nullptr;
    TextBox* mCommentEditor = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    BrowserCombobox* mBankSelector = nullptr;
    std::map<std::string, std::string> mCharacteristicKeys;
    bool mEditing = false;
    // An update waits for the browser's first lists.
    bool mInfoAwaitsLists = false;
    bool mEditableCharacteristics = true;
    // Set while the favourite button shows the record: its toggle signal is then no user's.
    bool mShowingFavorite = false;
    // Children this viewer listens to: taken out again at its end.
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mListened;
    juce::Component::SafePointer<juce::Component> mMessagePopupAlive;

    ViewSignal<DeclarativeUI::e_void_void> mSave;
    ViewSignal<DeclarativeUI::e_void_void> mSaveAs;
    ViewSignal<DeclarativeUI::e_void_void> mDisableEdit;
    ViewSignal<DeclarativeUI::e_void_int> mShowHideFavorite;
};
} // namespace JuceKelvoraLib

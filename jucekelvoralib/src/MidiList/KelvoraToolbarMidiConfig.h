#pragma once

// The editor's MIDI configuration toolbar: the current configuration's name (with "*" while
// it has unsaved changes) and a menu button that saves, saves under a new name, deletes,
// imports, exports and switches configurations. It drives the layout's "MidiSavePopup" for
// names and the shared "MessagePopup" for its questions, and republishes every assignment
// through "ParamIdMidiAssignmentChanged" whenever the current configuration changes, so that
// the bound widgets show their controllers. The configuration work itself is the manager's.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/Support/FileChooser.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;
class IMidiAssignmentManager;
class MessagePopup;
class TextBox;

namespace DeclarativeUI
{
class IParameterControllerGenerator;
struct SShared;
} // namespace DeclarativeUI

class KelvoraToolbarMidiConfig : public DeclarativeUI::SmartComponent,
                                 public DeclarativeUI::IViewControlled,
                                 public DeclarativeUI::ISmartComponentListener,
                                 public MidiConfigManager::IListener,
                                 public juce::TextEditor::Listener,
                                 public juce::Timer
{
public:
    enum EMenuItem
    {
        kSaveAsItem = 1,
        kSaveItem = 2,
        kDeleteItem = 3,
        kImportItem = 4,
        kExportItem = 5,
        kFirstConfigItem = 6,
    };
    static constexpr int kFocusDelayMs = 500;
    // Bytes of a configuration name, as its buffer holds them.
    static constexpr size_t kMaxNameBytes = 127;

    KelvoraToolbarMidiConfig(const std::string& name, const std::string& extension, IMidiAssignmentManager& manager,
                             DeclarativeUI::IParameterControllerGenerator* generator);
    ~KelvoraToolbarMidiConfig() override;

    static KelvoraToolbarMidiConfig* Create(const XmlTools::Node* node, const std::string& name,
                                            IMidiAssignmentManager& manager, DeclarativeUI::SShared& shared);

    // The name cut to its last whole UTF-8 character within kMaxNameBytes.
    static std::string CutConfigName(const std::string& name);

    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    void SetFileChooser(std::unique_ptr<IFileChooser> chooser) { mFileChooser = std::move(chooser); }
    const std::string& GetExtension() const { return mExtension; }
    // "*." + extension, or "*" without one.
    std::string FilePattern() const;

    // ---- Build hooks ----
    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error without a "MidiSavePopup" or a "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;

    // ---- Events ----
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    // The toolbar only writes its parameter.
    void OnParamValueChanged(uint32_t /*paramId*/) override {}
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void timerCallback() override;

    // ---- MIDI learn ----
    void OnMidiConfigsChanged() override {}
    void OnParamSelectedForMidiAssignment(uint32_t /*paramId*/) override {}
    void OnMidiCCAssignmentChanged(uint32_t paramId, int32_t controller, int32_t channel, float min,
                                   float max) override;
    void OnMidiAssignmentRangeChanged(int32_t controller, int32_t channel, float min, float max) override;

    // ---- Operations ----
    void onMidiConfigsButtonClicked();
    // The menu's rows for the manager's state of now, and the configuration names they list.
    std::vector<SMenuItem> BuildMenu(std::vector<std::string>& listed);
    void OnMenuChosen(int id, const std::vector<std::string>& listed);
    void ValidateSaveConfigName();
    bool SaveCurrentConfigAs();
    bool DeleteCurrentConfig();
    void OpenPopupSaveConfig(std::function<void()> pending);
    void RestoreMidiSavePopupDefaultState();
    void UpdateConfigNameLabel();
    void UpdateMidiAssignmentDisplay();
    void ClearMidiAssignmentDisplay();
    void ImportFile(const std::string& path);
    void ExportFile(const std::string& path);

    bool IsSavePopupShowing() const;

private:
    // Calls visit(controller, channel, paramId, min, max, relative) for every assigned pair
    // of the plug-in configuration.
    void ForEachAssignment(const std::function<void(int32_t, int32_t, uint32_t, float, float, bool)>& visit);
    void Publish(uint32_t paramId, int32_t controller, int32_t channel, float min, float max, bool relative);
    void ShowSavePopup(const std::string& name);
    void HideSavePopup();
    std::string TypedName() const;
    void SetNameEditorText(const std::string& text);
    void Ask(const std::string& title, const std::string& message);
    void ShowExportFailure(const std::string& path);
    // The list as this change left it goes to the user's file at once; a failure, or a file
    // written beside an unreadable one, is told under the change's title.
    void WriteUserConfigs(const std::string& title);
    void LaunchChooser(const SFileChooserRequest& request, std::function<void(const std::string&)> onChosen);
    // The action run after the save popup's answer, once; cancelled by resetting it.
    void CancelPending();

    std::string mExtension;
    IMidiAssignmentManager* mManager;
    uint32_t mParamId;
    juce::Component::SafePointer<Button> mMenuButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mConfigNameLabel;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSavePopup;
    juce::Component::SafePointer<Button> mDiscardButton;
    juce::Component::SafePointer<Button> mCancelButton;
    juce::Component::SafePointer<Button> mOkButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSaveTitle;
    std::string mDefaultSaveTitle;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSaveLabel;
    std::string mDefaultSaveLabel;
    juce::Component::SafePointer<TextBox> mNameEditor;
    std::function<void()> mPendingAction = [] {};
    juce::Component::SafePointer<MessagePopup> mMessagePopup;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
    std::unique_ptr<IFileChooser> mFileChooser;
};
} // namespace JuceKelvoraLib

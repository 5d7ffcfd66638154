#pragma once

// Voices in groups that share their settings: each voice has a group selector (a combo box
// showing its group) and an edit button, lit for the voices of the group being edited. A
// click on a selector offers the groups in use and a new group, created as a copy of the
// edited group.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;
class IComboboxItems;
class IMenuPresenter;
class IPresetManager;

class GroupVoiceManager : public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::IViewControlled
{
public:
    static constexpr int32_t kMaxVoices = 1024;

    struct SVoiceChild
    {
        int32_t mVoiceIndex = 0;
        Button* mEditButton = nullptr;
        DeclarativeUI::SmartComponent* mGroupComponent = nullptr;
        IComboboxItems* mGroupCombobox = nullptr;
    };

    static GroupVoiceManager* Create(const XmlTools::Node* element, const std::string& name,
                                     IPresetManager* presetManager, DeclarativeUI::SShared& shared);

    GroupVoiceManager(const std::string& name, int32_t nbVoices, IPresetManager* presetManager,
                      DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId);
    ~GroupVoiceManager() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;
    void OnParamValueChanged(uint32_t paramId) override;

    // The group of that voice; 0 (and a log) for an unknown voice or a group out of range.
    int32_t GetVoiceGroupIdx(int32_t voice);
    int32_t GetCurrentEditedGroup() const { return mCurrentEditedGroup; }
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter);

private:
    void AddVoice(DeclarativeUI::SmartComponent* groupComponent, IComboboxItems* combobox, Button* editButton);
    void RefreshEditState();
    void EditGroupOfFirstVoice();
    void OpenAssignPopup(size_t voice);
    void Assign(size_t voice, int32_t chosenId);

    int32_t mNbVoices;
    std::string mGroupPrefix = "G";
    std::vector<SVoiceChild> mVoices;
    int32_t mCurrentEditedGroup = -1;
    IPresetManager* mPresetManager;
    std::shared_ptr<IMenuPresenter> mMenuPresenter;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mCurrentEditedGroupChanged;
    // Held weakly by an open popup: its answer finds no manager once the editor is rebuilt.
    std::shared_ptr<GroupVoiceManager*> mToken = std::make_shared<GroupVoiceManager*>(this);
};
} // namespace JuceKelvoraLib

#pragma once

// The editor widget that shows the singles of a Multi preset side by side: one row of
// controls per single (its preset loader, the on/off "Single" button, previous and next,
// save, reset and a group label), all children of the layout found by name. Singles that
// play the same preset form a group; a preset chosen in a row loads into its whole group.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/SavePopupListener.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;
class IPresetSavePopup;
class MessagePopup;
class PresetLoaderComponent;

namespace DeclarativeUI
{
struct SShared;
}

struct PresetMultiLoaderAttributes
{
    int mNbChild = 0;
    std::string mSingleType = "single";
    std::string mResetPresetName;
};

class PresetMultiLoaderComponent : public DeclarativeUI::SmartComponent,
                                   public DeclarativeUI::ISmartComponentListener,
                                   public IPresetManager::IListener,
                                   public SavePopupListener,
                                   public PresetMultiLoaderAttributes
{
public:
    // Layouts with more rows than this are refused.
    static constexpr int kMaximumSingles = 128;

    struct SingleControls
    {
        int mIndex = -1;
        Button* mNextButton = nullptr;
        Button* mPreviousButton = nullptr;
        Button* mSaveButton = nullptr;
        Button* mResetButton = nullptr;
        Button* mSingleButton = nullptr;
        PresetLoaderComponent* mLoader = nullptr;
        PresetDataId mPresetId;
        DeclarativeUI::SmartComponent* mGroupComponent = nullptr;
        int mGroupId = -1;
        bool mHasGroupSuffix = false;
    };

    PresetMultiLoaderComponent(const std::string& name, IPresetManager& manager,
                               const PresetMultiLoaderAttributes& attributes, unsigned slot);
    ~PresetMultiLoaderComponent() override;

    // "nb-child" (required, 0 to 128), "single-type", "reset-preset-name".
    static PresetMultiLoaderComponent* Create(const XmlTools::Node* node, const std::string& name,
                                              IPresetManager& manager, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void OnPresetManagerChanged() override;
    void OnEditedPresetChanged() override;
    void OnSlotPresetSelected(const PresetDataId& id, int32_t slot, int32_t single) override;
    bool PopupSaveOk(const PresetDataId& id) override;

    void SendSingleStateChanged();
    void RefreshSingleModifiedMark(int single);
    void LoadPresetIntoGroup(const std::string& loaderName);
    void StoreSinglesInEditedPreset();

    void AssignGroupId(int single, int group);
    // -1 previous, +1 next, 0 keep the current group while one of its singles is enabled.
    void SelectCurrentGroup(int direction);
    PresetDataId GetSinglePresetId(int index) const;
    void SetSingleName(const std::string& name, int index);
    std::vector<SingleControls> BuildGroupTable() const;

    // The group menu's presenter; tests put a recording one in its place.
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mPresenter = std::move(presenter); }

    const std::vector<SingleControls>& GetSingles() const { return mSingles; }
    int GetCurrentGroupId() const { return mCurrentGroupId; }
    unsigned GetSlot() const { return mSlot; }

private:
    using IntIntSignal = DeclarativeUI::SignalOf<DeclarativeUI::e_void_int_int>;
    using StringSignal = DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>;
    using IntSignal = DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>;

    // The identity and the single list the rows show, from the edited preset.
    // References into the edited preset: valid until it next changes.
    const PresetDataId& ShownIdentity() const;
    const std::vector<PresetDataId>& ShownSingles() const;
    bool IsEnabled(const SingleControls& single) const;
    // Single i's loader and record show the identity; notify false.
    void ShowSingle(int single, const PresetDataId& id);
    void RemoveRowListeners();

    // The click handlers.
    void OpenGroupMenu(int single);
    void ApplyGroupChoice(int single, int result);
    void StepPreset(int single, bool next);
    void OpenSavePopup(int single);
    void ConfirmReset(int single);
    bool ResetSingle(int single);
    // Moves a single that starts a new group away from another single's name.
    void RenameForNewGroup(SingleControls& single, int group);
    void CopyGroupOnto(SingleControls& single, int group, int source);
    // Writes the name of single `single` into the edited preset and announces it.
    static void WriteSingleName(IPresetManager& manager, unsigned slot, int single, const std::string& name);
    // Re-shows single i from the edited preset with its modified mark.
    void ShowNameFromEditedPreset(int single);

    IPresetManager& mPresetManager;
    IPresetSavePopup* mSavePopup = nullptr;
    juce::Component::SafePointer<juce::Component> mSavePopupComponent;
    MessagePopup* mMessagePopup = nullptr;
    juce::Component::SafePointer<juce::Component> mMessagePopupComponent;
    int mPendingSaveIndex = -1;
    unsigned mSlot = 0;
    std::vector<SingleControls> mSingles;
    int mCurrentGroupId = -1;
    // Shared: an emission keeps its signal alive even when a slot deletes the widget.
    std::shared_ptr<IntIntSignal> mChildrenStateChanged = std::make_shared<IntIntSignal>();
    std::shared_ptr<StringSignal> mCurrentGroupChangedPresetName = std::make_shared<StringSignal>();
    std::shared_ptr<StringSignal> mCurrentGroupChangedId = std::make_shared<StringSignal>();
    std::shared_ptr<IntSignal> mSingleWasReset = std::make_shared<IntSignal>();
    std::shared_ptr<IMenuPresenter> mPresenter = AsyncMenuPresenter();
};
} // namespace JuceKelvoraLib

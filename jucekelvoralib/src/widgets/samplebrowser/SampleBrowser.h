#pragma once

// The editor panel in which the user picks the sample file that a sample parameter holds,
// steps through the banks' samples, imports files and folders into user banks and deletes
// user samples and banks. It writes the chosen file's path into the bound parameter and
// follows the parameter when it changes elsewhere; its lists, buttons and popup belong to the
// layout.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/samplebrowser/SampleLists.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IMessagePopup;
class IParameterControllerGenerator;
struct SShared;
} // namespace DeclarativeUI

class SampleBrowser : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener,
                      public SampleBankList::Owner,
                      public SampleList::Owner,
                      public juce::MessageListener
{
public:
    // The longest path the samples manager keeps in a sample reference.
    static constexpr size_t kMaxSamplePathLength = 256;
    // Candidates tried for a free name before an import gives up on a file or folder.
    static constexpr int32_t kMaxFreeNameCandidates = 10000;

    struct SSettings
    {
        std::string mSampleRootFolder;
        std::string mDefaultBank;
        std::string mDefaultSample;
        std::string mDefaultUserBank;
        std::string mBankSubfolder;
    };

    // Throws CException for a slot selector whose value count is not the number of sample
    // parameters, a sample parameter that is not a data parameter, or an empty root folder.
    SampleBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<uint32_t>& paramIds, const SSettings& settings);
    ~SampleBrowser() override;

    static SampleBrowser* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // ---- Component and smart component ----
    bool keyPressed(const juce::KeyPress& key) override;
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    // Finds the lists and the three buttons; throws CException for a missing one.
    void UpdateAfterChildrenLoading() override;
    // Takes up the parameter's value; throws std::runtime_error without the layout's popup.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void OpenComponent(const std::string& effect) override;
    void CloseComponent(const std::string& effect) override;

    // ---- Bound parameters, buttons, lists, messages ----
    void OnParamValueChanged(uint32_t paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnBankSelected(const std::string& name, bool isFactoryBank) override;
    void OnRemoveBank(const std::string& name) override;
    void OnSampleSelected(const std::string& name, bool isEmptyEntry) override;
    void OnRemoveSample(const std::string& name) override;
    bool CanRemoveSample(const std::string& path) const override;
    void OnSampleDoubleClicked(const std::string& name) override;
    void handleMessage(const juce::Message& message) override;

    // ---- Operations the slots run ----
    void StepSample(int32_t delta);
    void ShowLoadingError(const std::string& message);
    // The failures of a removal or an import noted so far, in the popup under "Import or
    // removal failed", one per line; nothing when none was noted.
    void ShowFileFailures();
    void LoadInSampleRoot(const std::string& text);
    void ViewFactoryBankList(int32_t value);
    // Imports a folder as a new user bank.
    void AddFolder(const std::string& source, bool refresh);
    // Imports one file into the shown bank (the default user bank while factory banks are
    // shown, outside the sound-design mode); select makes it the current sample.
    void AddSample(const std::string& source, bool refresh, bool select);
    void AddSamples(const std::string& list);
    void AddMultipleSamples(const std::string& list);

    uint32_t GetCurrentSampleParamId() const;
    std::string GetBankSubfolderSuffix() const;

    bool IsSingleParam() const { return mIsSingleParam; }
    uint32_t GetNbSamples() const { return mNbSamples; }
    const std::string& GetSampleRootFolder() const { return mSettings.mSampleRootFolder; }
    const std::string& GetLoadedBankFolder() const { return mLoadedBankFolder; }
    const std::string& GetLoadedBankName() const { return mLoadedBankName; }
    const std::string& GetLoadedSampleName() const { return mLoadedSampleName; }
    const std::string& GetShownBankFolder() const { return mShownBankFolder; }
    const std::string& GetShownBankName() const { return mShownBankName; }
    bool IsFactoryListShown() const { return mFactoryListShown; }
    SampleBankList* GetCurrentBankList() const { return mCurrentBankList; }
    SampleList* GetSampleList() const { return mSampleList; }
    DeclarativeUI::IMessagePopup* GetMessagePopup() const { return mMessagePopup; }

    // The name itself when the folder has no entry of that name, else name(N) (folders) or
    // stem(N)extension (files) for the first free N; none after kMaxFreeNameCandidates.
    static std::optional<std::string> FreeName(const std::string& folder, const std::string& name, bool isFolder);

private:
    // One line at level "error" in the category "sample".
    static void LogError(const std::string& text);
    // Logged and noted for ShowFileFailures.
    void NoteFailure(const std::string& text);
    void ShowPopup(const std::string& title, const std::string& text);
    std::string GetRoot() const;
    // A descendant by component name: placed children first, then the component tree.
    DeclarativeUI::SmartComponent* FindPart(const std::string& name);
    void ShowBank(const std::string& folder, const std::string& bank);
    void ShowBankList(bool factory, const std::string& bank);
    void Refresh(bool forceBanks, bool forceSamples);
    void TakeUpValue(const std::string& value);
    bool LiesBelowRoot(const std::string& value) const;
    void SelectRow(SampleBrowserList& list, int64_t position);
    // Moves the bank list one row back or on; false when it has no rows.
    bool StepBank(int32_t delta);
    // "Factory" or "User" with the bank subfolder.
    std::string FactoryFolder() const
    {
        return std::string(SampleBrowserList::kFactoryFolder) + GetBankSubfolderSuffix();
    }
    std::string UserFolder() const { return std::string(SampleBrowserList::kUserFolder) + GetBankSubfolderSuffix(); }
    std::string ShownBankPath() const;
    // Copies the accepted sample files directly inside source into target.
    void CopyFolderSamples(const std::string& source, const std::string& target);
    bool IsAcceptedSample(const std::string& path) const;
    void RegisterImportSlots();

    bool mIsSingleParam;
    uint32_t mNbSamples;
    SSettings mSettings;
    std::string mLoadedBankFolder;
    std::string mLoadedBankName;
    std::string mLoadedSampleName;
    // The parameter's text as last taken up: the loaded sample's row is found by it.
    std::string mLoadedSamplePath;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>> mFileNameChanged;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mOpenFolderNavigator;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mOpenFileNavigator;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>> mRemovedSample;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>> mRemovedFolder;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mSwitchedToFactoryBankList;
    std::string mShownBankFolder;
    std::string mShownBankName;
    bool mFactoryListShown = false;
    SampleBankList* mCurrentBankList = nullptr;
    SampleList* mSampleList = nullptr;
    SampleBankList* mFactoryBankList = nullptr;
    SampleBankList* mUserBankList = nullptr;
    DeclarativeUI::SmartComponent* mCloseButton = nullptr;
    DeclarativeUI::SmartComponent* mImportFolderButton = nullptr;
    DeclarativeUI::SmartComponent* mImportSampleButton = nullptr;
    DeclarativeUI::IMessagePopup* mMessagePopup = nullptr;
    std::vector<std::string> mFileFailures;
    bool mSlotSwitching = false;
    bool mSwitchingBankList = false;
};
} // namespace JuceKelvoraLib

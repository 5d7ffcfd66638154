#pragma once

// The tutorial action: the non-visual object that reads the tutorials, offers the first-start
// tour and plays a tutorial over the live editor through the tutorial widgets. Each ".xml"
// file below the tutorials folder is one tutorial; reading fills the records and collects the
// ids of every parameter the tutorials name, so that the action can follow them. Everything
// runs on the message thread.

#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;
class TutoFocusComponent;
class TutoListComponent;
class TutoTextDisplay;
class ZoomableComponent;

namespace DeclarativeUI
{
class IParameterControllerGenerator;
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

class TutorialAction : public DeclarativeUI::ISmartComponentListener,
                       public DeclarativeUI::IViewControlled,
                       public DeclarativeUI::Slots,
                       public DeclarativeUI::Signals,
                       public DeclarativeUI::ITutorialAction,
                       public juce::Timer
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;

    struct tutorial
    {
        // The file name without ".xml".
        std::string name;
        std::string category = "Learn The Instrument";
        std::string path;
        // Loaded when the tutorial starts.
        std::string preset;
        std::vector<TutorialScreen> screens;
        // Applied when the tutorial closes.
        TutorialScreen onClose;
    };

    // Name and full path.
    using TutorialFile = std::pair<std::string, std::string>;
    // Path and the reason its reading failed.
    using SkippedFile = std::pair<std::string, std::string>;

    enum class ReadMode
    {
        // The first error ends the reading (the author's checks).
        kStrict,
        // A file whose reading failed is logged and left out (the player's start).
        kLenient,
    };

    // Files are read whole into memory; a larger one is refused.
    static constexpr uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;
    static constexpr size_t kMaxFiles = 1000;
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;
    static constexpr const char* kPreActionPrefix = "__Internal_PreAction";
    // The pre-action signal suffixes by call signature.
    static constexpr std::array<const char*, DeclarativeUI::kFunctionTypeCount> kPreActionSuffixes = {
        "void",   "int",           "int_int",    "int_float",      "string", "string_string",
        "string_int", "string_int_int", "double", "double_double", "double_int"};

    // The ".xml" files below the folder, sorted by full path (byte order), no link followed;
    // nothing for an empty text, a missing folder or a file.
    static std::vector<TutorialFile> ListTutorialFiles(const std::string& folder);
    // The files of both folders by their path relative to its folder, in that order: a user
    // file hides the shipped file of the same relative path.
    static std::vector<TutorialFile> ListMergedTutorialFiles(const std::string& folder, const std::string& userFolder);

    // Appends one record per readable file and the ids of the parameters the tutorials name,
    // duplicates included. Strict mode passes every error on (records read before stay);
    // lenient mode appends each failed file to skipped when given.
    static void GetTutosAndParams(const std::vector<TutorialFile>& files, std::vector<tutorial>& tutorials,
                                  std::vector<uint32_t>& params, DeclarativeUI::SShared& shared,
                                  ReadMode mode = ReadMode::kStrict, std::vector<SkippedFile>* skipped = nullptr);

    // Reads one "set" or "set_on_close" element into the screen.
    static void ReadSetNode(const XmlTools::Node* element, std::vector<uint32_t>& params,
                            DeclarativeUI::SShared& shared, TutorialScreen& screen);

    // Reads one "screen" element of the tutorial; screenIndex counts the screens read before.
    static TutorialScreen::Content ReadScreenContent(const XmlTools::Node* element, const tutorial& record,
                                                     size_t screenIndex, std::vector<uint32_t>& params,
                                                     DeclarativeUI::SShared& shared);

    // ---- Building ----
    // From the "tuto_action" element; CException for a "tuto-folder" outside the shared-data
    // folder and for reader errors of the construction.
    static TutorialAction* Create(const XmlTools::Node* element, const std::string& name,
                                  IPresetManager* presetManager, DeclarativeUI::SShared& shared);
    // userTutorialsFolder: the user's copy merged over the folder ("" for none).
    TutorialAction(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   IPresetManager& presetManager, const std::vector<uint32_t>& paramIds,
                   const std::vector<tutorial>& tutorials, DeclarativeUI::SShared& shared,
                   const std::string& tutorialsFolder, const std::string& userTutorialsFolder = std::string(),
                   std::vector<SkippedFile> skipped = {});
    ~TutorialAction() override;

    // ---- Listener and toolkit entries (guarded: nothing leaves them) ----
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDown(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;
    // Finds the tutorial widgets and offers the first-start tour; throws what the Part names.
    void onAllGUILoaded() override;
    bool RegisterSignalImpl(const std::string& name) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;
    // The list's Next, Close and tutorial buttons.
    void PressNext();
    void PressClose();
    void PressTutorial(const std::string& name);

    // ---- Lists ----
    std::vector<std::string> GetTutorialList() const override;
    std::vector<std::string> GetScreens() const override;
    std::vector<SkippedFile> GetSkippedTutorials() const override { return mSkipped; }
    static std::string GetTutorialDisplayName(const tutorial& record);
    std::map<std::string, std::vector<std::string>> GetTutorialsByCategory() const;

    // ---- Playback (these throw; the entries above catch) ----
    void LoadTuto(int index) override;
    void ShouldOverrideCurrentPresetAndLoadTuto(int index);
    void LoadTutoByName(const std::string& name);
    // Never throws: whatever fails is logged, and the action is idle afterwards.
    void CloseTuto();
    void EndTour() override;
    void ShowScreen() override;
    void ApplyScreenSettings(const TutorialScreen* screen);
    void DisconnectStepCondition();
    void ReloadTutorials(DeclarativeUI::SShared& shared);
    int FindTutorialByPath(const std::string& path) const;
    std::vector<std::pair<std::string, std::string>> GetTutorialPaths() const;
    // An empty record for an empty list; the first one for an index outside it.
    tutorial GetTutorial(int index) const;
    const std::string& GetTutorialsFolder() const { return mTutorialsFolder; }
    const std::string& GetUserTutorialsFolder() const { return mUserTutorialsFolder; }
    const std::string& GetHelpTutoName() const { return mHelpTutoName; }
    // The help name a host text gives.
    static std::string HelpNameFromHostText(const std::string& text);
    // Every piece between separators, empty ones included.
    static std::vector<std::string> SplitAt(const std::string& text, char separator);

    // ---- State ----
    int32_t GetCurrentTutorialIdx() const { return mCurrentTutorialIdx; }
    const TutorialScreen* GetCurrentScreen() const { return mCurrentScreen; }
    size_t GetCurrentScreenIdx() const { return mCurrentScreenIdx; }
    bool IsDragged() const { return mDragged; }
    uint32_t GetDraggedParamId() const { return mDraggedParamId; }
    const std::set<SmartComponent*>& GetListenedComponents() const { return mListenedComponents; }
    SmartComponent* GetMainComponent() const { return mMainComponent; }
    TutoFocusComponent* GetFocusComponent() const { return mFocusComponent; }
    TutoListComponent* GetTutoList() const { return mTutoList; }

private:
    template <class Seq>
    struct PreActionSignalsOf;
    template <int... kType>
    struct PreActionSignalsOf<std::integer_sequence<int, kType...>>
    {
        using Type = std::tuple<std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::FunctionType(kType)>>...>;
    };
    using PreActionSignals =
        PreActionSignalsOf<std::make_integer_sequence<int, DeclarativeUI::kFunctionTypeCount>>::Type;

    // Logs what the call threw under "Tutorials" and closes the tutorial.
    void Guard(const char* where, FunctionRef call);
    // The screen's condition is met.
    void AdvanceOnCondition();
    bool WidgetsFound() const;
    bool PlaceholderMode() const;
    void StopListening();
    void Listen(SmartComponent* component);
    void CallSlot(const TutorialSlotCall& call);
    // CException when the action does not follow the parameter.
    IParameterController* BoundController(uint32_t paramId) const;
    float NormalizedValue(const TutorialParamValue& value);
    int HelpTutorialIndex() const;
    // The help name from the host parameter's current item, and the list's "Routing Help" after it.
    void FollowHostParam();
    void ShowFirstStartPrompt();
    // The screen's preset and values, the part of its settings that needs no widget.
    // False when the screen's preset could not be loaded (its values are set all the same).
    bool ApplyScreenSound(const TutorialScreen& screen);
    // The message popup says the preset could not be loaded; the log too.
    void ShowPresetFailure(const std::string& preset);
    // The tour ends with the action as Close ends it, without the widgets.
    void EndTourWithTheEditor();

    std::vector<tutorial> mTutorials;
    tutorial* mCurrentTutorial = nullptr;
    std::string mName;
    std::vector<TutorialScreen> mScreens;
    TutorialScreen* mCurrentScreen = nullptr;
    size_t mCurrentScreenIdx = 0;
    int32_t mCurrentTutorialIdx = -1;
    std::set<SmartComponent*> mListenedComponents;
    DeclarativeUI::SShared* mShared;
    TutoFocusComponent* mFocusComponent = nullptr;
    SmartComponent* mMainComponent = nullptr;
    TutoListComponent* mTutoList = nullptr;
    TutoTextDisplay* mTextDisplay = nullptr;
    SmartComponent* mTitleComponent = nullptr;
    ZoomableComponent* mTextViewport = nullptr;
    IPresetManager* mPresetManager;
    DeclarativeUI::Signal<void(int)> mTutoLaunched;
    DeclarativeUI::Signal<void()> mTutoLaunchedVoid;
    DeclarativeUI::Signal<void()> mTutoClosedVoid;
    DeclarativeUI::Signal<void()> mTutoHelpLaunched;
    DeclarativeUI::Signal<void(const std::string&, int)> mLoadPreset;
    PreActionSignals mPreActionSignals;
    bool mDragged = false;
    uint32_t mDraggedParamId = kNoParam;
    std::string mTutorialsFolder;
    std::string mHelpTutoName;
    std::string mUserTutorialsFolder;
    std::vector<SkippedFile> mSkipped;
    // The screen on show has its step signal connected (it is disconnected once).
    bool mStepSignalConnected = false;
    // While CloseTuto runs: a close reached from inside it (a slot of "set_on_close") does nothing.
    bool mClosing = false;
    // The parameter whose value names the host (the element's own); none when it names none.
    uint32_t mHostParamId = kNoParam;
};
} // namespace JuceKelvoraLib

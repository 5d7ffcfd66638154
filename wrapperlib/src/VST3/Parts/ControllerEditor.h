#pragma once

// The controller's editor: the view component and slot 0's builder, built once and kept between
// openings, a new editor view for each createView, the host's editor callbacks and the rebuild,
// and the parts' interfaces inside the main editor. Message thread; the object knows of the
// controller only what its hooks below offer, its reserved-id tables, its preset manager and
// the open editor view's pointer.

#include "wrapperlib/src/GUI/IEditorViewHost.h"
#include "wrapperlib/src/VST3/Controller/ParametersModifierData.h"
#include "wrapperlib/src/VST3/Plugin/HostApplication.h"
#include "enginelib/src/Params/ParamValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace juce
{
class Timer;
}

namespace Steinberg
{
class IPlugView;
namespace Vst
{
class EditorView;
}
} // namespace Steinberg

namespace JuceKelvoraLib
{
class IPresetManager;
class ISampleMissingPopup;
class ISamplesManager;
namespace DeclarativeUI
{
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class JucedUIBuilder;
class JucedViewComp;
class ParamInterface;
class ParamMappingMgr;

// What the editor needs of its controller.
class IControllerEditorHooks
{
public:
    // The controller the SDK's editor view references.
    virtual Steinberg::Vst::EditController* GetEditController() = 0;
    virtual UndoSystem* GetUndoSystem() = 0;
    virtual ParamMappingMgr& GetMappingManager() = 0;
    // The change road.
    virtual int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) = 0;
    // Null for an id without parameter.
    virtual ParamInterface* LookUpParam(uint32_t paramId) const = 0;
    // Every parameter of the slot is announced again.
    virtual void NotifySlotParameters(uint32_t slot, int32_t reason) = 0;
    // The controller's record of the slot's builder (not owned; null: none).
    virtual void SetSlotUIBuilder(uint32_t slot, JucedUIBuilder* builder) = 0;
    virtual JuceKelvoraLib::ISamplesManager* GetSlotSamplesManager(uint32_t slot) = 0;
    virtual void SetSlotEditorOpen(uint32_t slot, bool open) = 0;
    // The slot's description has an instrument.
    virtual bool HasInstrumentDescription(uint32_t slot) const = 0;
    virtual const std::string& GetHostName() const = 0;
    virtual HostApplication DetectHostApplication() const = 0;
    // The main layout named after the plug-in file; "" when none was found.
    virtual const std::string& GetGUIXML() const = 0;
    virtual const std::string& GetResourcesVersion() const = 0;
    virtual bool IsTerminating() const = 0;
    // "GUI Visible" and the hardware's view of the editor.
    virtual void SetGuiVisible(bool visible) = 0;
    virtual bool IsNksHost() const = 0;
    virtual void StartNksRefresh() = 0;
    virtual bool NeedsSampleRateWarning() const = 0;
    virtual void ShowSampleRateWarning() = 0;
    virtual void RegisterSamplesManagers() = 0;
    virtual std::unique_ptr<IComputerKeyboard> CreateComputerKeyboard() = 0;
    // The controller's replaceable steps (a product or a test replaces them).
    virtual Steinberg::IPlugView* CreateEditorView(bool guiLoaded) = 0;
    virtual void CreateViewComp() = 0;
    virtual void CreateUIBuilder(uint32_t slot, const std::string& name,
                                 JuceKelvoraLib::DeclarativeUI::SmartComponent* root) = 0;
    virtual bool LoadSlotGui(uint32_t slot, const std::string& name, bool record) = 0;

protected:
    ~IControllerEditorHooks() = default;
};

class ControllerEditor : public IEditorViewHost
{
public:
    static constexpr uint32_t kSlotCount = ParametersModifierData::kSlotCount;

    // The tables, the preset manager's holder and the view pointer are the controller's and
    // outlive the object.
    ControllerEditor(IControllerEditorHooks& hooks,
                     const std::unique_ptr<JuceKelvoraLib::IPresetManager>& presetManager,
                     const ParametersModifierData::SlotIdTable<ParametersModifierData::kMandatoryCount>& mandatoryIds,
                     const ParametersModifierData::SlotIdTable<ParametersModifierData::kControllerInternalCount>&
                         controllerInternalIds,
                     Steinberg::IPlugView*& plugView);
    ~ControllerEditor() override;
    ControllerEditor(const ControllerEditor&) = delete;
    ControllerEditor& operator=(const ControllerEditor&) = delete;

    // The plug-in version the resources must match.
    static std::string GetPluginVersionString();
    // The host's editor calls.
    Steinberg::IPlugView* createView();
    void editorAttached(Steinberg::Vst::EditorView* editor);
    void editorRemoved(Steinberg::Vst::EditorView* editor);
    // Acts only for the current view: a stale view destroyed after a new one was made must not
    // blank the new editor.
    void editorDestroyed(Steinberg::Vst::EditorView* editor);

    // IEditorViewHost: what the editor view asks of its controller.
    Steinberg::Vst::EditController* GetEditController() override { return mHooks.GetEditController(); }
    JuceKelvoraLib::DeclarativeUI::UIBuilder* GetSlotUIBuilder(uint32_t slot) override;
    JuceKelvoraLib::DeclarativeUI::ViewComp* GetRootView() override;
    std::string GetWrapperName() const override { return mHooks.GetHostName(); }
    int32_t GetHostKind() const override;
    UndoSystem* GetUndoSystem() override { return mHooks.GetUndoSystem(); }
    void SetEditorVisible(bool visible) override { mHooks.SetGuiVisible(visible); }
    bool HasPresetManager() override { return mPresetManager != nullptr; }
    bool HasPresetBrowserController() override;
    void ForgetBrowserViews() override;
    std::unique_ptr<IComputerKeyboard> CreateComputerKeyboard() override;
    std::unique_ptr<JuceKelvoraLib::DeclarativeUI::IDebugToolbar> CreateDebugToolbar() override;
    void ShowEditorMessage(const std::string& text, int hideAfterMs) override;
    void HideParameterTooltip(int delayMs) override;
    // A new view component and a new slot-0 builder, built from the layout; true when built.
    bool LoadGui(bool record) override;
    // Takes the part's interface apart and destroys its builder.
    void ClearSlotGui(uint32_t slot) override;

    // A hardware control moved a mapped parameter: the hover tooltip gives way to it.
    void ReleaseTooltipForHardwareControl();
    // The open editor's rebuild; false without an editor or when the rebuild fails (the GUI
    // shown stays).
    bool ReloadGui();
    // The default steps the controller's replaceable ones take.
    Steinberg::IPlugView* CreateEditorView(bool guiLoaded);
    void CreateViewComp();
    // Makes the builder the slot's, destroying the one it replaces.
    void InstallUIBuilder(uint32_t slot, std::unique_ptr<JucedUIBuilder> builder);
    // Throws std::runtime_error when the slot has no builder.
    JuceKelvoraLib::DeclarativeUI::SShared& GetSShared(uint32_t slot);
    // 0 when "Minimalistic View" does not exist.
    int32_t SetMinimalisticView(bool on);
    JucedViewComp* GetViewComp() const { return mViewComp.get(); }
    JucedUIBuilder* GetUIBuilder(uint32_t slot) const
    {
        return slot < kSlotCount ? mSlotBuilders[slot].get() : nullptr;
    }
    // The layout the next LoadGui reads: the main one, or a reduced one in the minimalistic view.
    std::string ChooseGuiLayout() const;
    // The main editor's popup, while it is built.
    JuceKelvoraLib::ISampleMissingPopup* GetSampleMissingPopup();
    // Takes the interfaces of the parts and then slot 0 apart, the builders before the view
    // component.
    void DestroyGui();
    bool IsGuiBuilding(uint32_t slot) const { return slot < kSlotCount && mGuiBuilding[slot]; }
    // Only the controller's own message thread builds an editor.
    static bool CanBuildEditorHere();

    // --- Part slots' interfaces inside the main editor (slots 1 and 2).
    // The edited part changed: shows the splash, then builds the part's interface on a
    // one-shot 100 ms step (a newer selection, a close or terminate cancels it).
    void BuildSlotGui(uint32_t part);
    bool LoadSlotGui(uint32_t slot, const std::string& name, bool record);
    // The instrument whose interface the slot shows; "" when none.
    const std::string& GetSlotGuiInstrument(uint32_t slot) const { return mSlotGuiInstruments[slot]; }
    // Runs the pending part build now (the 100 ms step), when one waits.
    void RunPendingSlotBuild();
    bool HasPendingSlotBuild() const;

private:
    // The editor left the host's window (removed, or its view destroyed): a tour ends.
    void EndTutorialTour();
    void FinishSlotBuild(uint32_t part, uint64_t generation);
    // Moves the part's toolbars, message manager and settings panel into the main layout;
    // false when the specific toolbar is wider than its place.
    bool PlaceSlotToolbars(uint32_t slot, JucedUIBuilder& builder);
    void RecolourSlotToolbar(uint32_t slot, JucedUIBuilder& builder,
                             JuceKelvoraLib::DeclarativeUI::SmartComponent& toolbar);

    IControllerEditorHooks& mHooks;
    const std::unique_ptr<JuceKelvoraLib::IPresetManager>& mPresetManager;
    const ParametersModifierData::SlotIdTable<ParametersModifierData::kMandatoryCount>& mMandatoryParamIds;
    const ParametersModifierData::SlotIdTable<ParametersModifierData::kControllerInternalCount>&
        mControllerInternalParamIds;
    // Not owned: the open editor view, the controller's.
    Steinberg::IPlugView*& mPlugView;
    // The builders are declared after the view component, so that they go first: the builders
    // before the tree they built.
    std::unique_ptr<JucedViewComp> mViewComp;
    std::array<std::unique_ptr<JucedUIBuilder>, kSlotCount> mSlotBuilders;
    std::array<std::string, kSlotCount> mSlotGuiInstruments;
    std::array<bool, kSlotCount> mGuiBuilding{};
    // Each selection of a part advances it; a waiting build runs only while it is still its own.
    uint64_t mSlotBuildGeneration = 0;
    // The 100 ms step of a part's build; none while no build waits.
    std::unique_ptr<juce::Timer> mPendingSlotBuild;
};
} // namespace WrapperLib

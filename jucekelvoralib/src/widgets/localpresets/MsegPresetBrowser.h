#pragma once

// A strip of buttons, one per shipped preset of a local preset manager, shown a few at a time
// in placeholder slots and scrolled sideways by two buttons. A click loads its preset into the
// manager's target chosen by a discrete parameter, as one undo step, and signals
// "PresetLoaded" then and whenever that step is undone or redone.

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SafeInterfacePointer.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/localpresets/ILocalPresetSource.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class MsegPresetBrowser : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public ILocalPresetSource::GuiHandler
{
public:
    static MsegPresetBrowser* Create(const XmlTools::Node* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    MsegPresetBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<uint32_t>& paramIds, size_t scrollStep);
    ~MsegPresetBrowser() override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    void LayoutPresetButtons();
    // Loads factory preset index into the target; false (the error shown) when refused.
    bool LoadPreset(size_t index);

    size_t GetFirstShown() const { return mFirstShown; }
    int GetTarget() const { return mTarget; }

private:
    // Leaves the buttons, but the dying one, and forgets them.
    void Forget(const DeclarativeUI::SmartComponent* dying);

    std::vector<DeclarativeUI::SmartComponent*> mSlots;
    std::vector<DeclarativeUI::SmartComponent*> mPresetButtons;
    DeclarativeUI::SmartComponent* mScrollLeft = nullptr;
    DeclarativeUI::SmartComponent* mScrollRight = nullptr;
    DeclarativeUI::SafeInterfacePointer<DeclarativeUI::IMessagePopup> mMessagePopup;
    size_t mFirstShown = 0;
    int mTarget = 0;
    size_t mScrollStep = 1;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mPresetLoaded;
    // The undo steps' emissions hold it weakly: they outlive the strip.
    std::shared_ptr<MsegPresetBrowser*> mAlive;
};
} // namespace JuceKelvoraLib

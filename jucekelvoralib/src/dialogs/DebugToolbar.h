#pragma once

// The developer toolbar a layout can ask for ("debugtoolbar"): a strip above the editor with a
// "Save" and a "Rebuild" button, the component mover and the parameter editor. An Alt-click on
// a built component selects it for inspection; Save writes the selected component's place back
// into its layout file and the edited display names into the parameter description. A plain
// click selects nothing.

#include "jucekelvoralib/src/DeclarativeUI/IDebugToolbar.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/dialogs/DebugToolbarTools.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class DebugToolbar : public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IDebugToolbar
{
public:
    static constexpr int kWidth = 1400;
    static constexpr int kHeight = 60;
    static constexpr int kFirstButtonX = 900;
    static constexpr int kButtonPitch = 102;
    static constexpr int kButtonWidth = 100;

    DebugToolbar();
    ~DebugToolbar() override;

    // IDebugToolbar.
    DeclarativeUI::SmartComponent& GetComponent() override { return *this; }
    DeclarativeUI::ISmartComponentListener& GetViewComponentListener() override { return *this; }
    void SetRootComponent(DeclarativeUI::SmartComponent* root) override;
    // The Alt-selected component; null when none is or it was deleted.
    DeclarativeUI::SmartComponent* GetCurrentComponent() const override { return mSelected.getComponent(); }
    void SaveGuiXml(const std::function<void(DeclarativeUI::SmartComponent&)>& save) override;

    DeclarativeUI::SmartComponent* GetRootComponent() const { return mRoot.getComponent(); }
    const std::vector<std::unique_ptr<Button>>& GetButtons() const { return mButtons; }
    SmartComponentMover* GetMover() const { return mMover.get(); }
    SmartComponentParamEditor* GetParamEditor() const { return mParamEditor.get(); }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    void AddButton(const std::string& name);
    bool IsOwnButton(const DeclarativeUI::SmartComponent* component) const;
    void Select(DeclarativeUI::SmartComponent* component);
    // Both tools on the selection (or on none), refreshed.
    void RetargetTools();
    void ClearSelection();

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSelected;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mRoot;
    std::unique_ptr<SmartComponentMover> mMover;
    std::unique_ptr<SmartComponentParamEditor> mParamEditor;
    std::vector<std::unique_ptr<Button>> mButtons;
};
} // namespace JuceKelvoraLib

#pragma once

// The button through which the user shows, edits and removes the sound design tips: a press
// opens a menu that writes the shared switch parameters the highlight containers read. It
// also watches one named component: while the mouse rests on it every marked area lights up.

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SafeInterfacePointer.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{

class HighlightMenu : public Button,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum ERole : size_t
    {
        kOnRole,
        kEditRole,
        kHoverRole,
        kRoleCount
    };
    enum EItem
    {
        kShowTips = 1,
        kEditTips = 2,
        kRemoveAll = 3
    };

    static const std::vector<std::string>& RoleNames();
    static HighlightMenu* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    HighlightMenu(const std::string& name, bool isToggle, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<uint32_t>& paramIds, const std::vector<std::string>& paramNames);
    ~HighlightMenu() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;

    void OnParamValueChanged(uint32_t /*paramId*/) override {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // Reads the switches now (the ticks) and shows the menu; the choice acts later.
    void ShowMenu();
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    DeclarativeUI::SmartComponent* GetWatchedComponent() const { return mWatched.getComponent(); }
    const std::string& GetWatchedName() const { return mWatchedName; }

private:
    void OnChosen(int id, bool on, bool edit);
    void AskRemoveAll();
    void WriteRole(size_t role, float value);

    std::string mWatchedName;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mWatched;
    DeclarativeUI::SafeInterfacePointer<DeclarativeUI::IMessagePopup> mPopup;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mRemoveAll;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
};
} // namespace JuceKelvoraLib

#pragma once

// The tutorial panel's list and the step controls of its text box: it finds the box's step
// counter and its Next and Close buttons once the editor is built, keeps the Next button's
// caption from the layout, and hands the buttons' clicks to the tutorial action "Tutorial".

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class TutorialAction;

class TutoListComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;

    TutoListComponent(const std::string& name, const DeclarativeUI::SShared& shared);
    ~TutoListComponent() override;

    static TutoListComponent* Create(const XmlTools::Node* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    // CException when the text box or one of its three controls is missing.
    void InitAfterAllGUILoaded(SmartComponent* rootView) override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    // The "Routing Help" category follows the host's name (filled with the list's entries).
    void RefreshRoutingHelp() {}
    void SetNextButtonVisible(bool visible);
    // "Close" on the last step, else the caption from the layout.
    void SetNextButtonShowsClose(bool last);

    SmartComponent* GetTextBox() const { return mTextBox; }
    SmartComponent* GetNextButton() const { return mNextButton; }
    SmartComponent* GetCloseButton() const { return mCloseButton; }
    SmartComponent* GetStepsLabel() const { return mStepsLabel; }
    const std::string& GetNextCaption() const { return mNextCaption; }
    TutorialAction* GetTutorialAction() const { return mTutorialAction; }

private:
    const DeclarativeUI::SShared* mShared;
    SmartComponent* mTextBox = nullptr;
    SmartComponent* mNextButton = nullptr;
    SmartComponent* mCloseButton = nullptr;
    SmartComponent* mStepsLabel = nullptr;
    std::string mNextCaption;
    TutorialAction* mTutorialAction = nullptr;
};
} // namespace JuceKelvoraLib

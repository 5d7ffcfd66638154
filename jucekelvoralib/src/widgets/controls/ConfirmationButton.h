#pragma once

// A bound button that asks before it acts: a press opens the interface's message popup with
// the layout's question, and only its "Ok" plays the press and its release on the button.

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"

#include <memory>
#include <string>

namespace JuceKelvoraLib
{

class ConfirmationButton : public ButtonControlled
{
public:
    ConfirmationButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       uint32_t paramId);
    ~ConfirmationButton() override;

    static ConfirmationButton* Create(const XmlTools::Node* node, const std::string& name,
                                      IMidiAssignmentManager* midiAssignments, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;

    const std::string& GetInfoText() const { return mInfoText; }
    void SetInfoText(const std::string& text) { mInfoText = text; }

private:
    // The popup's "Ok": the waiting press, then its release, as a click would give them.
    void Confirm();

    DeclarativeUI::IMessagePopup* mPopup = nullptr;
    std::string mInfoText;
    std::unique_ptr<juce::MouseEvent> mPendingPress;
};
} // namespace JuceKelvoraLib

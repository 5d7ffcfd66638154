/*
 * Holds back a press on a bound button until the user confirms it. The popup is looked up once the
 * whole interface is loaded; from then on a mouse press is stored as an event of its own and the
 * popup opens with the layout's text. "Ok" leads to Confirm, which takes the stored press and
 * plays it through the base class as a press and a release. "Cancel" plays nothing.
 */
#include "jucekelvoralib/src/widgets/controls/ConfirmationButton.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

ConfirmationButton::ConfirmationButton(const std::string& name, IParameterControllerGenerator* generator,
                                       uint32_t paramId)
    : ButtonControlled(name, false, generator, paramId)
{
}

ConfirmationButton::~ConfirmationButton() = default;

// Builds the button from its layout node. The unique_ptr frees it if a step throws; on success the
// caller receives the raw pointer and with it the ownership.
ConfirmationButton* ConfirmationButton::Create(const XmlTools::Node* node, const std::string& name,
                                               IMidiAssignmentManager* midiAssignments, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    ButtonAttributes record = GetToggleAttribute(node, shared);
    // Always monostable, whatever the layout says: the popup stands for one click.
    record.isToggle = false;
    record.triggerOnMouseDown = true;
    auto button = std::make_unique<ConfirmationButton>(name, shared.mBuilder, params.mParamId);
    Init(*button, node, name, midiAssignments, shared, record, params, true);
    button->mIsToggle = false;
    // When the lookup finds no text, mInfoText stays empty and the popup opens with an empty
    // message.
    if (const XmlTools::Attribute* info = Utils::FindAttribute("info-text", node, style))
        button->mInfoText = LayoutXml::ValueOf(info);
    return button.release();
}

// The popup is another component below the root view, so it can be searched for only after
// loading. A null root, a missing child and a child of another type all end in the exception.
void ConfirmationButton::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    ButtonControlled::InitAfterAllGUILoaded(rootView);
    mPopup = rootView == nullptr ? nullptr : dynamic_cast<DeclarativeUI::IMessagePopup*>(rootView->FindChild("MessagePopup", true));
    if (mPopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
}

// Does not call the base class: the bound parameter must not react before "Ok".
void ConfirmationButton::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        if (!isEnabled())
            return;
        if (mPopup == nullptr)
        {
            CLog::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " ConfirmationButton ", getName().toStdString(),
                                  ": no MessagePopup");
            return;
        }
        const juce::Point<float> position = event.position.roundToInt().toFloat();
        const juce::Point<float> downPosition = event.mouseDownPosition.roundToInt().toFloat();
        // The answer comes after this call, when the toolkit's event may be gone, so the press is
        // rebuilt as an owned object. The final false marks it as not dragged. A newer press
        // replaces one still waiting.
        mPendingPress = std::make_unique<juce::MouseEvent>(
            juce::Desktop::getInstance().getMainMouseSource(), position, event.mods, event.pressure,
            event.orientation, event.rotation, event.tiltX, event.tiltY, event.eventComponent,
            event.originalComponent, event.eventTime, downPosition, event.mouseDownTime,
            event.getNumberOfClicks(), false);

        DeclarativeUI::IMessagePopup& popup = *mPopup;
        popup.ShowInfo();
        popup.SetTitleText("Warning");
        popup.SetMessage(mInfoText);
        // The popup may outlive the button (a rebuild while it is open): Ok then does nothing.
        juce::Component::SafePointer<ConfirmationButton> self(this);
        popup.SetButton(
            0, "Ok",
            [self] {
                if (self != nullptr)
                    self->Confirm();
                return true;
            },
            true, true);
        // Cancel leaves the stored press in place; without Confirm nothing plays it, and the next
        // press overwrites it.
        popup.SetButton(1, "Cancel", [] { return true; }, true, true);
        popup.OpenComponent(std::string());
    });
}

void ConfirmationButton::Confirm()
{
    // Moving the press out empties the member, so a second call returns at the check below. The
    // local also keeps the event alive if playing it deletes the button.
    const std::unique_ptr<juce::MouseEvent> press = std::move(mPendingPress);
    if (press == nullptr)
        return;
    juce::Component::SafePointer<ConfirmationButton> self(this);
    GuardGui(*this, "Confirm", [&] {
        // The explicit base call is needed: this class's own mouseDown would open the popup again.
        ButtonControlled::mouseDown(*press);
        if (self == nullptr)
            return;
        // The bound button's release also tells "MouseUpVoid" and the listeners, once, as
        // for a click.
        ButtonControlled::mouseUp(*press);
    });
}

namespace DeclarativeUI
{
SmartComponent* CreateConfirmationButton(const SWidgetArgs& args)
{
    return ConfirmationButton::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager,
                                      *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

#pragma once

// Answers a zoom request for several envelope editors at once: on "LastPtPositionAsked" it
// emits "SendLastPtPosition" with the farthest last point among its editors, for a connected
// ruler to zoom to.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class MultiEnvAutoZoom : public DeclarativeUI::Signals,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::ISmartComponentListener
{
public:
    static MultiEnvAutoZoom* Create(const XmlTools::Node* element, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    explicit MultiEnvAutoZoom(const std::string& name);

    // The owner must be a component: it is skipped once that component is gone.
    void AddOwner(DraggablePoint::Owner* owner);
    // The slot's body.
    void SendLastPointPosition();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

private:
    // The editors are not listened to: each is watched through its component.
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, DraggablePoint::Owner*>> mOwners;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_double> mSendLastPtPosition;
};
} // namespace JuceKelvoraLib

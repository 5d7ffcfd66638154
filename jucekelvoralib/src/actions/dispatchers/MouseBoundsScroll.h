#pragma once

// Scrolls a zoomed time ruler while the user drags an envelope point past the visible part
// of the time axis: as long as the button is held and the point lies beyond the visible
// width (less half the point's diameter), a 33 ms timer moves the ruler and replays the last
// drag, so that the point follows the mouse while the view scrolls.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class IMouseBoundsScrollComp;
class TimeRuler;

class MouseBoundsScroll : public DeclarativeUI::ISmartComponentListener, public juce::Timer
{
public:
    static constexpr int kIntervalMs = 33;

    static MouseBoundsScroll* Create(const XmlTools::Node* element, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    // Throws for a null component or one without the scroll interface.
    MouseBoundsScroll(const std::string& name, TimeRuler* timeRuler, DeclarativeUI::SmartComponent* draggedComp);
    ~MouseBoundsScroll() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void timerCallback() override;

private:
    // False, with the timer stopped, once the editor or the ruler is gone.
    bool Alive();
    int ScrollStep();

    // Neither is owned; the ruler is not listened to, so both are watched for deletion.
    juce::Component::SafePointer<TimeRuler> mTimeRuler;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mDraggedComp;
    IMouseBoundsScrollComp* mScrollComp = nullptr;
    int mStep = 0;
    bool mInTimerCallback = false;
};
} // namespace JuceKelvoraLib

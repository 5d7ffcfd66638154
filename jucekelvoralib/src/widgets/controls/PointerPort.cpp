/*
 * Forwards pointer requests to JUCE, through the event's input source or the desktop.
 */
#include "jucekelvoralib/src/widgets/controls/PointerPort.h"

namespace JuceKelvoraLib
{
namespace
{
class SystemPointerPort : public IPointerPort
{
public:
    bool CanMoveUnbounded(const juce::MouseEvent& event) override { return event.source.canDoUnboundedMovement(); }
    void SetUnbounded(const juce::MouseEvent& event, bool unbounded) override
    {
        // A MouseInputSource is a light handle, so the copy drives the same pointer.
        juce::MouseInputSource source = event.source;
        source.enableUnboundedMouseMovement(unbounded, false);
    }
    void MovePointerTo(juce::Point<float> screenPosition) override
    {
        juce::Desktop::setMousePosition(screenPosition.roundToInt());
    }
};
} // namespace

IPointerPort& IPointerPort::System()
{
    // One stateless instance, created on first use and shared by its callers, who must not delete
    // it.
    static SystemPointerPort port;
    return port;
}
} // namespace JuceKelvoraLib

#pragma once

// "midi-port-choice": the MIDI port the current hardware controller uses, as its name; a click
// offers the present ports the controller's names match, the one in use ticked, and the
// choice goes to the output MIDI manager, which keeps it. "-" while the controller uses no
// port ("None"), "No port" while none of its ports is there.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMenuPresenter;
}

namespace WrapperLib
{
class IMidiPortChoice;

class MidiPortChoice : public JuceKelvoraLib::DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    static constexpr const char* kNoController = "-";
    static constexpr const char* kNoPort = "No port";
    static constexpr const char* kNoneListed = "No matching port is plugged in";
    // After the name of a port that did not open or has gone.
    static constexpr const char* kNotOpen = " (not open)";
    // The port in use can change under it (a controller chosen, a device gone): read again so often.
    static constexpr int kRefreshMs = 250;

    // Null ports: a choice that shows "-" and offers nothing.
    MidiPortChoice(const std::string& name, IMidiPortChoice* ports);
    ~MidiPortChoice() override;

    // Tests put a recording presenter here.
    void SetMenuPresenter(std::shared_ptr<JuceKelvoraLib::IMenuPresenter> presenter);
    // The text from the manager's state now.
    void Refresh();
    void mouseDown(const juce::MouseEvent& event) override;

private:
    void timerCallback() override;
    void OpenMenu();

    IMidiPortChoice* mPorts;
    std::shared_ptr<JuceKelvoraLib::IMenuPresenter> mMenuPresenter;
};
} // namespace WrapperLib

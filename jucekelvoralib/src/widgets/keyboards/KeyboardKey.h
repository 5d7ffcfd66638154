#pragma once

// One key of the bitmap keyboard: a toggle button bound to the key's note parameter whose
// state follows that parameter only. Presses and releases only tell its listeners (the
// keyboard, which writes the velocities); the key itself never writes.

#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"

#include "basictools/Log.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class KeyboardKey : public ButtonControlled
{
public:
    KeyboardKey(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId,
                unsigned note);

    unsigned GetNote() const { return mNote; }

    void mouseDown(const juce::MouseEvent& event) override { SmartComponent::mouseDown(event); }
    void mouseUp(const juce::MouseEvent& event) override { SmartComponent::mouseUp(event); }

    // Writes the value into the key's parameter as one gesture.
    void WriteValue(float value);

    // "<kind> key clicked, param:<name> velocity:<value>"; kind names the keyboard.
    static void LogClick(CLog& log, const std::string& paramName, float value, const std::string& kind = "Keyboard");

protected:
    // kind names the keyboard in the refusal of a discrete parameter.
    KeyboardKey(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId,
                unsigned note, const std::string& kind);

private:
    unsigned mNote;
};
} // namespace JuceKelvoraLib

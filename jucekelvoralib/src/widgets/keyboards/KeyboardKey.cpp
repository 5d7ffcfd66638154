/*
 * Builds one key as a button bound to its note's parameter, and gives its owner a way to write
 * that parameter. Construction refuses a parameter with discrete items, then makes the button
 * click on the press. WriteValue encloses the write in a gesture, and LogClick reports a click
 * under "gui_event".
 */
#include "jucekelvoralib/src/widgets/keyboards/KeyboardKey.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

namespace JuceKelvoraLib
{
KeyboardKey::KeyboardKey(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         uint32_t paramId, unsigned note)
    : KeyboardKey(name, generator, paramId, note, "Keyboard")
{
}

KeyboardKey::KeyboardKey(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         uint32_t paramId, unsigned note, const std::string& kind)
    : ButtonControlled(name, true, generator, paramId), mNote(note)
{
    // A discrete parameter turns on at its middle step: the upper half of the key, where the
    // velocities stay below 0.5, would sound nothing.
    if (IParameterController* controller = CurrentController(); controller != nullptr && controller->HasItems())
        throw CException("Do not use a discrete parameter for " + kind +
                             " keys - it makes the top part of the keys inactive due to a velocity < 0.5",
                         "KeyboardKey", __LINE__);
    SetClickOnMouseDown(true);
    SetHoverColour(juce::Colour(DeclarativeUI::kUnsetColour));
    SetPlacementMode(2);
}

void KeyboardKey::WriteValue(float value)
{
    // The write may end with this key deleted, so the pointer is tested before the member call
    // that closes the gesture. The id is kept from the start so that the end names the same
    // parameter as the beginning.
    juce::Component::SafePointer<juce::Component> alive(this);
    const uint32_t id = BeginGestureOn(DeclarativeUI::kCurrentParamId);
    SetActiveParamsValue(true, value);
    if (alive != nullptr)
        EndGestureOn(id);
}

void KeyboardKey::LogClick(CLog& log, const std::string& paramName, float value, const std::string& kind)
{
    log.Log("gui_event", CLog::kNotice, kind, " key clicked, param:", paramName, " velocity:", value);
}
} // namespace JuceKelvoraLib

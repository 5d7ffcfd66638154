#pragma once

// The computer keyboard of an editor view: notes played from the keys while the editor has
// the keyboard focus. Its destructor releases the notes still held.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/KeyPressWithNativeCode.h"

namespace WrapperLib
{
class IComputerKeyboard
{
public:
    virtual ~IComputerKeyboard() = default;
    // True when the key played or released a note.
    virtual bool KeyPressed(const JuceKelvoraLib::DeclarativeUI::SKeyPress& key) = 0;
    virtual void KeyStateChanged(bool keyDown) = 0;
    virtual void FocusLost() = 0;
    virtual void FocusOfChildChanged() = 0;
};
} // namespace WrapperLib

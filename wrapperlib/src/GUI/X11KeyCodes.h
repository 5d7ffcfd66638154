#pragma once

// The computer keyboard's keys are found by their place on the keyboard, not by the letter a
// layout gives them: a press's native code is the place's code, as the key table lists them.

namespace juce
{
class KeyPress;
}

namespace WrapperLib
{
// The table's code of the key at an X11 key code's place (the standard PC keyboard's codes,
// letters only); -1 for any other key.
int KeyTableCodeOfX11KeyCode(int x11KeyCode);

// The native code of a letter key press: the table code of the key that gives the letter in
// the X server's current layout; -1 for other keys or without an X display.
int NativeKeyCodeOf(const juce::KeyPress& key);
} // namespace WrapperLib

#include "wrapperlib/src/GUI/X11KeyCodes.h"

// JUCE's X11 layer (its display connection and the symbols it loaded) comes with its module
// header once the X headers are asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <utility>

namespace WrapperLib
{
namespace
{
// X11 key code of each letter's place on a standard PC keyboard, with the table code of the
// same place.
constexpr std::array<std::pair<int, int>, 26> kLetterPlaces{{
    {38, 0},  // A
    {39, 1},  // S
    {40, 2},  // D
    {41, 3},  // F
    {43, 4},  // H
    {42, 5},  // G
    {52, 6},  // Z
    {53, 7},  // X
    {54, 8},  // C
    {55, 9},  // V
    {56, 11}, // B
    {24, 12}, // Q
    {25, 13}, // W
    {26, 14}, // E
    {27, 15}, // R
    {29, 16}, // Y
    {28, 17}, // T
    {32, 31}, // O
    {30, 32}, // U
    {31, 34}, // I
    {33, 35}, // P
    {46, 37}, // L
    {44, 38}, // J
    {45, 40}, // K
    {57, 45}, // N
    {58, 46}, // M
}};
} // namespace

int KeyTableCodeOfX11KeyCode(int x11KeyCode)
{
    for (const auto& [x11, table] : kLetterPlaces)
        if (x11 == x11KeyCode)
            return table;
    return -1;
}

int NativeKeyCodeOf(const juce::KeyPress& key)
{
    int letter = key.getKeyCode();
    if (letter >= 'A' && letter <= 'Z')
        letter += 'a' - 'A';
    if (letter < 'a' || letter > 'z')
        return -1;
    juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return -1;
    // The Latin letters' key symbols are their lower-case characters.
    KeyCode code = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        code = juce::X11Symbols::getInstance()->xKeysymToKeycode(display, static_cast<KeySym>(letter));
    }
    return code == 0 ? -1 : KeyTableCodeOfX11KeyCode(code);
}
} // namespace WrapperLib

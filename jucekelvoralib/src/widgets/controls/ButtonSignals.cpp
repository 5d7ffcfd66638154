// The button's named signals and slots, created when a connection first asks for them.

#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Hexadecimal ARGB from the start of the text (leading blanks and "0x" accepted, what follows
// the number ignored); no number, or one beyond 64 bits, is the unset colour.
juce::Colour ParseColourText(const std::string& text)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    const char* digits = begin;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits += 2;
    if (!std::isxdigit(static_cast<unsigned char>(*digits)))
        return juce::Colour(kUnsetColour);
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(begin, &end, 16);
    if (errno == ERANGE || end == begin)
        return juce::Colour(kUnsetColour);
    return juce::Colour(static_cast<uint32_t>(value & 0xFFFFFFFFull));
}
} // namespace

bool Button::RegisterSignalImpl(const std::string& name)
{
    auto intSignal = [&](std::shared_ptr<SignalOf<e_void_int>>& member) {
        if (member == nullptr)
            member = std::make_shared<SignalOf<e_void_int>>();
        RegisterSignal(name, e_void_int, member.get());
        return true;
    };
    auto voidSignal = [&](std::shared_ptr<SignalOf<e_void_void>>& member) {
        if (member == nullptr)
            member = std::make_shared<SignalOf<e_void_void>>();
        RegisterSignal(name, e_void_void, member.get());
        return true;
    };
    if (name == "ToggleStateChanged")
        return intSignal(mToggleStateChanged);
    if (name == "ToggleStateChangedInverted")
        return intSignal(mToggleStateChangedInverted);
    if (name == "ToggleOn")
        return voidSignal(mToggleOn);
    if (name == "ToggleOff")
        return voidSignal(mToggleOff);
    if (name == "ToggleStatus")
        return intSignal(mToggleStatus);
    return SmartComponent::RegisterSignalImpl(name);
}

bool Button::RegisterSlotImpl(const std::string& name)
{
    auto addVoid = [&](SlotOf<e_void_void> slot) { RegisterSlot(name, e_void_void, slot); };
    auto addInt = [&](SlotOf<e_void_int> slot) { RegisterSlot(name, e_void_int, slot); };
    auto addDouble = [&](SlotOf<e_void_double> slot) { RegisterSlot(name, e_void_double, slot); };
    auto addString = [&](SlotOf<e_void_string> slot) { RegisterSlot(name, e_void_string, slot); };
    // Runs the change, then repaints when the button is still there.
    auto thenRepaint = [this](auto change) {
        juce::Component::SafePointer<juce::Component> self(this);
        change();
        if (self != nullptr)
            repaint();
    };

    if (name == "SwitchOn")
        addVoid([this] { SetToggleState(true); });
    else if (name == "SwitchOff")
        addVoid([this] { SetToggleState(false); });
    else if (name == "InverseToggleState")
        addVoid([this] { SetToggleState(!mToggleState); });
    else if (name == "ChangeToggleState")
        addInt([this](int value) { SetToggleState(value != 0); });
    else if (name == "ChangeToggleStateReversed")
        addInt([this](int value) { SetToggleState(value == 0); });
    else if (name == "ChangeToggleStateBasedOnMiddle")
        addDouble([this](double value) { SetToggleState(!(value <= 0.5)); });
    else if (name == "SetTextInactive")
        addString([this, thenRepaint](const std::string& text) {
            thenRepaint([&] {
                mTextInactive = text;
                if (!mToggleState)
                    SetText(text);
            });
        });
    else if (name == "SetTextActive")
        addString([this, thenRepaint](const std::string& text) {
            thenRepaint([&] {
                mTextActive = text;
                if (mToggleState)
                    SetText(text);
            });
        });
    else if (name == "SetTextColorInactive")
        addString([this](const std::string& text) {
            mManageTextColours = true;
            mTextColourInactive = ParseColourText(text);
            if (!mToggleState)
                SetTextColour(mTextColourInactive);
            repaint();
        });
    else if (name == "SetTextColorActive")
        addString([this](const std::string& text) {
            mManageTextColours = true;
            mTextColourActive = ParseColourText(text);
            if (mToggleState)
                SetTextColour(mTextColourActive);
            repaint();
        });
    else if (name == "SetBackgroundColorInactive")
        addString([this](const std::string& text) {
            mManageBackgroundColours = true;
            mBackgroundColourInactive = ParseColourText(text);
            if (!mToggleState)
                SetBgColour(mBackgroundColourInactive);
            repaint();
        });
    else if (name == "SetBackgroundColorActive")
        addString([this](const std::string& text) {
            mManageBackgroundColours = true;
            mBackgroundColourActive = ParseColourText(text);
            if (mToggleState)
                SetBgColour(mBackgroundColourActive);
            repaint();
        });
    else if (name == "SetBorderColorInactive")
        addString([this](const std::string& text) {
            mManageBorderColours = true;
            mBorderColourInactive = ParseColourText(text);
            if (!mToggleState)
                SetBorderColour(mBorderColourInactive);
            repaint();
        });
    else if (name == "SetBorderColorActive")
        addString([this](const std::string& text) {
            mManageBorderColours = true;
            mBorderColourActive = ParseColourText(text);
            if (mToggleState)
                SetBorderColour(mBorderColourActive);
            repaint();
        });
    else if (name == "SetIconText")
        addString([this](const std::string& text) {
            SetIconText(text);
            repaint();
        });
    else if (name == "DisplayHoverImage")
        addInt([this](int value) {
            SetForcedHover(value > 0);
            repaint();
        });
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}
} // namespace JuceKelvoraLib

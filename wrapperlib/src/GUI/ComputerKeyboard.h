#pragma once

// In a stand-alone host, fifteen letter keys of the computer keyboard play notes of
// the instrument through its note parameters, with X and Z for an octave up and down. The
// keys are found by their native (position-based) key codes.

#include "wrapperlib/src/GUI/IComputerKeyboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

namespace WrapperLib
{
class IBaseController;
class ComputerKeyboard;

// Releases the keyboard's notes when a popup menu takes the keyboard focus (the editor then
// hears no key-up).
class GlobalMouseHandler : public juce::FocusChangeListener
{
public:
    explicit GlobalMouseHandler(ComputerKeyboard* keyboard) : mKeyboard(keyboard) {}
    void globalFocusChanged(juce::Component* focused) override;

private:
    ComputerKeyboard* mKeyboard;
};

class ComputerKeyboard : public IComputerKeyboard, public juce::Timer
{
public:
    static constexpr int kTimerMilliseconds = 50;
    static constexpr int kOctaveUpKey = 7;   // X
    static constexpr int kOctaveDownKey = 6; // Z
    static constexpr int32_t kLowestOctave = -3;
    static constexpr int32_t kHighestOctave = 2;

    struct SKeyEntry
    {
        int mMacKeyCode;
        int mNote;
        bool mDown = false;
        int mToolkitKeyCode = -1;
    };

    // The toolkit's state queries, replaceable for tests.
    struct SKeyState
    {
        std::function<bool(int toolkitKeyCode)> mIsKeyDown;
        std::function<juce::ModifierKeys()> mModifiers;
        std::function<bool()> mModalShown;
        // An editable text field has the keyboard focus.
        std::function<bool()> mTextFieldFocused;
    };

    explicit ComputerKeyboard(IBaseController* controller);
    // Releases every note still held: an editor closed while a key is down must not leave
    // its note sounding.
    ~ComputerKeyboard() override;
    ComputerKeyboard(const ComputerKeyboard&) = delete;
    ComputerKeyboard& operator=(const ComputerKeyboard&) = delete;

    // A stand-alone host and no modifier held.
    bool IsActive() const;
    bool IsStandalone() const;
    bool HandleKeyPress(const JuceKelvoraLib::DeclarativeUI::SKeyPress& key);
    // IComputerKeyboard: what the editor view passes on.
    bool KeyPressed(const JuceKelvoraLib::DeclarativeUI::SKeyPress& key) override { return HandleKeyPress(key); }
    // A key went up: its note goes off.
    void KeyStateChanged(bool keyDown) override;
    void FocusLost() override;
    void FocusOfChildChanged() override;
    // Notes whose key is no longer held go off.
    void ReleaseReleasedKeys();
    void ReleaseAllNotes();

    int32_t GetOctave() const { return mOctave; }
    const std::array<SKeyEntry, 15>& GetKeys() const { return mKeys; }
    void SetKeyState(SKeyState state) { mKeyState = std::move(state); }
    // Forces the standalone switch (a test plays without the standalone application).
    void SetStandalone(bool standalone)
    {
        mStandalone = standalone;
        mFollowsAttachedHost = false;
        if (standalone)
            startTimer(kTimerMilliseconds);
        else
            stopTimer();
    }

    // Sends a note through the controller's note parameters in one edit gesture; an off for
    // a note already off sends nothing.
    static void PlayNoteViaParameter(IBaseController* controller, int note, bool on);

private:
    void timerCallback() override;
    void Release(SKeyEntry& entry);

    IBaseController* mController;
    int32_t mOctave = 0;
    std::array<SKeyEntry, 15> mKeys;
    bool mStandalone;
    // Off once a test forces the switch.
    bool mFollowsAttachedHost = true;
    SKeyState mKeyState;
    GlobalMouseHandler mFocusHandler{this};
};
} // namespace WrapperLib

// The computer keyboard of the standalone application: letter keys play the instrument's note
// parameters, X and Z move the octave within -3..2, modifiers and other hosts play nothing,
// and notes still held when the editor closes are released.

#include "EditorTestSupport.h"

#include "wrapperlib/src/GUI/ComputerKeyboard.h"

#include <set>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace EditorTest;
using JuceKelvoraLib::DeclarativeUI::SKeyPress;
using WrapperLib::ComputerKeyboard;

namespace
{
constexpr float kKeyboardNoteOn = 100.0f / 127.0f;

class ComputerKeyboardTest : public EditorFixture
{
protected:
    std::unique_ptr<ComputerKeyboard> MakeKeyboard(bool standalone = true)
    {
        auto keyboard = std::make_unique<ComputerKeyboard>(mController);
        keyboard->SetStandalone(standalone);
        ComputerKeyboard::SKeyState state;
        state.mIsKeyDown = [this](int code) { return mHeld.count(code) != 0; };
        state.mModifiers = [this] { return mModifiers; };
        state.mModalShown = [] { return false; };
        keyboard->SetKeyState(state);
        return keyboard;
    }

    // The native code of a letter and the toolkit's code of the press.
    static SKeyPress Press(int nativeCode, int toolkitCode) { return SKeyPress{juce::KeyPress(toolkitCode), nativeCode}; }

    float Note(int note)
    {
        WrapperLib::ParamInterface* base = mController->GetMandatoryParam(0, 0);
        return base == nullptr ? -1.0f : mController->GetParamValue(base->GetId() + static_cast<uint32_t>(note));
    }

    std::set<int> mHeld;
    juce::ModifierKeys mModifiers;
};

TEST_F(ComputerKeyboardTest, ALetterPlaysItsNoteAndTheOctaveKeysStopAtTheirLimits)
{
    ASSERT_NE(mController->GetMandatoryParam(0, 0), nullptr) << "the note parameters exist";
    auto keyboard = MakeKeyboard();
    mHeld.insert('A');
    EXPECT_TRUE(keyboard->HandleKeyPress(Press(0, 'A')));
    EXPECT_FLOAT_EQ(Note(48), kKeyboardNoteOn);
    // The octave changes only after the held note went off.
    EXPECT_TRUE(keyboard->HandleKeyPress(Press(ComputerKeyboard::kOctaveUpKey, 'X')));
    EXPECT_FLOAT_EQ(Note(48), 0.0f);
    EXPECT_EQ(keyboard->GetOctave(), 1);
    EXPECT_TRUE(keyboard->HandleKeyPress(Press(ComputerKeyboard::kOctaveUpKey, 'X')));
    EXPECT_FALSE(keyboard->HandleKeyPress(Press(ComputerKeyboard::kOctaveUpKey, 'X'))) << "2 is the highest";
    EXPECT_EQ(keyboard->GetOctave(), 2);
    EXPECT_TRUE(keyboard->HandleKeyPress(Press(ComputerKeyboard::kOctaveDownKey, 'Z')));
    EXPECT_EQ(keyboard->GetOctave(), 1);
    EXPECT_TRUE(keyboard->HandleKeyPress(Press(37, 'L')));
    EXPECT_FLOAT_EQ(Note(62 + 12), kKeyboardNoteOn);
    // L went up: its note goes off.
    keyboard->KeyStateChanged(false);
    EXPECT_FLOAT_EQ(Note(62 + 12), 0.0f);
}

TEST_F(ComputerKeyboardTest, NotesStillHeldWhenTheEditorClosesAreReleased)
{
    auto keyboard = MakeKeyboard();
    mHeld = {'A', 'S'};
    keyboard->HandleKeyPress(Press(0, 'A'));
    keyboard->HandleKeyPress(Press(1, 'S'));
    ASSERT_FLOAT_EQ(Note(50), kKeyboardNoteOn);
    keyboard.reset();
    EXPECT_FLOAT_EQ(Note(48), 0.0f);
    EXPECT_FLOAT_EQ(Note(50), 0.0f);
}

TEST_F(ComputerKeyboardTest, OtherHostsModifiersAndKeysWithoutNativeCodePlayNothing)
{
    auto host = MakeKeyboard(false);
    EXPECT_FALSE(host->HandleKeyPress(Press(0, 'A')));
    auto keyboard = MakeKeyboard();
    EXPECT_FALSE(keyboard->HandleKeyPress(Press(-1, 'A')));
    mModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    EXPECT_FALSE(keyboard->HandleKeyPress(Press(0, 'A')));
    EXPECT_FLOAT_EQ(Note(48), 0.0f);
}
} // namespace
#endif

// The product's keyboard strip, built from "Vexo V_gui.xml" against the real controller: C3 to
// C5 below the four panels, played with the mouse or the computer keyboard through the note
// parameters, which become notes for the processor and light the keys whoever plays them.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/keyboards/SoftKeyboard.h"
#include "tests/support/Waits.h"
#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::SoftKeyboard;
using PixelChecks::NearColour;

// Plays the strip of the built layout and checks what comes of it: the MIDI packets queued for the
// processor, the widget's pressed keys and the painted pixels. The fixture finds the strip,
// empties the queue and turns the layout's constants into points, in editor coordinates for
// snapshots and in the strip's own for mouse events. Tests send events, drain the queue into SNote
// values with TakeNotes, and let Lit or Unlit pump messages before they read the colour of a
// played key.
struct SNote
{
    uint8_t mStatus;
    uint8_t mNote;
    uint8_t mVelocity;
    bool operator==(const SNote& other) const
    {
        return mStatus == other.mStatus && mNote == other.mNote && mVelocity == other.mVelocity;
    }
};
// GoogleTest prints a failed comparison through this operator: {0x90, 48, 63} reads "on 48 63".
// The int casts keep the bytes from being written as characters.
std::ostream& operator<<(std::ostream& out, const SNote& note)
{
    return out << (note.mStatus == 0x90 ? "on " : "off ") << int(note.mNote) << " " << int(note.mVelocity);
}

class ProductKeyboardTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        StartWithBuiltLayout();
        // A fatal assertion inside a helper returns from that helper alone, so the failure is
        // asked for here before mBuilder is used.
        if (HasFatalFailure())
            return;
        mKeyboard = dynamic_cast<SoftKeyboard*>(mBuilder->FindComponent("Keyboard"));
        ASSERT_NE(mKeyboard, nullptr);
        // Drops the notes queued while the plug-in started, so that the exact comparisons in the
        // tests see their own notes.
        TakeNotes();
    }

    // The notes queued for the main slot's processor since the last call.
    std::vector<SNote> TakeNotes()
    {
        std::vector<SNote> notes;
        Processor::KelvoraMIDIPacket packet{};
        // Popping consumes the packets, so each call starts where the last one ended.
        while (mController->GetProcessDataManager()->GetSlotQueues().mMidiInputQueue[0].pop(packet))
            notes.push_back({packet.mStatus, packet.mData1, packet.mData2});
        return notes;
    }

    // A point of the editor, from the layout's constants: the keys' pitch is the strip's width
    // over its 15 white keys.
    double Pitch() const { return Constant("KEYS_W") / 15.0; }
    // The half step puts x in the middle of the white key and five sixths of the height keeps y
    // clear of the black keys: index 0 gives (185, 652).
    juce::Point<int> WhiteKey(int whiteIndex) const
    {
        return {static_cast<int>(Constant("KEYS_LEFT") + Pitch() * (whiteIndex + 0.5)),
                static_cast<int>(Constant("KEYS_TOP") + Constant("KEYS_H") * 5 / 6)};
    }
    // C sharp: across the edge between C and D, in the black keys' upper part.
    juce::Point<int> CSharp() const
    {
        return {static_cast<int>(Constant("KEYS_LEFT") + Pitch()), static_cast<int>(Constant("KEYS_TOP") + 20)};
    }
    // Valid as long as the strip's position is given in editor coordinates, which the first test
    // checks through getBounds().
    juce::Point<float> OnKeyboard(juce::Point<int> editorPoint) const
    {
        return (editorPoint - mKeyboard->getPosition()).toFloat();
    }
    juce::Colour At(juce::Point<int> point)
    {
        return mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f).getPixelAt(point.x, point.y);
    }
    // Keys count in semitones from the strip's lowest, so key 0 is note 48 and key 2 is note 50.
    bool Lit(int key) { return TestWaits::PumpUntil([&] { return mKeyboard->GetPressed()[static_cast<size_t>(key)]; }); }
    bool Unlit(int key)
    {
        return TestWaits::PumpUntil([&] { return !mKeyboard->GetPressed()[static_cast<size_t>(key)]; });
    }

    // Borrowed from the built layout, so it must not be used once the builder and the root are
    // reset.
    SoftKeyboard* mKeyboard = nullptr;
};

TEST_F(ProductKeyboardTest, TheStripLiesBelowThePanelsFromC3ToC5)
{
    EXPECT_EQ(Pixels("EDITOR_H"), 684);
    EXPECT_EQ(Pixels("PANEL_H"), 476) << "the panels keep their height";
    EXPECT_EQ(mRoot->getHeight(), Pixels("EDITOR_H"));
    EXPECT_EQ(mKeyboard->getBounds(),
              juce::Rectangle<int>(Pixels("KEYS_LEFT"), Pixels("KEYS_TOP"), Pixels("KEYS_W"), Pixels("KEYS_H")));
    EXPECT_EQ(Pixels("KEYS_TOP"), Pixels("PANEL_TOP") + Pixels("PANEL_H") + Pixels("GAP"));
    // Two octaves and the closing C: keys 0 to 24 are notes 48 to 72, and 2 * 7 + 1 gives the 15
    // white keys that Pitch() divides by.
    EXPECT_EQ(mKeyboard->NoteOfKey(0), 48);
    EXPECT_EQ(mKeyboard->NoteOfKey(24), 72);
    EXPECT_EQ(mKeyboard->GetWhiteKeyCount(), 15);

    EXPECT_EQ(WhiteKey(0), juce::Point<int>(185, 652)) << "right of the pitch ribbon";
    EXPECT_EQ(CSharp(), juce::Point<int>(218, 592));
    EXPECT_TRUE(NearColour(At(WhiteKey(0)), Colour("INK_BRIGHT"))) << "C3 white";
    EXPECT_TRUE(NearColour(At(CSharp()), Colour("BG_EDITOR"))) << "C#3 black";
    EXPECT_TRUE(NearColour(At(WhiteKey(14)), Colour("INK_BRIGHT"))) << "C5 white";
}

TEST_F(ProductKeyboardTest, APressPlaysItsNoteWithTheVelocityOfItsHeightAndLightsTheKey)
{
    // Half the height stands for half the velocity: 127 / 2 is 63.5, and the note carries 63.
    const juce::Point<int> c3(WhiteKey(0).x, Pixels("KEYS_TOP") + Pixels("KEYS_H") / 2);
    mKeyboard->mouseDown(ProductLayoutSupport::PressEvent(*mKeyboard, OnKeyboard(c3), OnKeyboard(c3)));
    EXPECT_EQ(TakeNotes(), (std::vector<SNote>{{0x90, 48, 63}}));
    // The parameter's number is one above its note, so KeyboardNote49 holds note 48, with the
    // velocity scaled to 0..1.
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("KeyboardNote49")), 63.0f / 127.0f);
    ASSERT_TRUE(Lit(0));
    EXPECT_TRUE(NearColour(At(WhiteKey(0)), Colour("ACCENT")));

    mKeyboard->mouseUp(ProductLayoutSupport::PressEvent(*mKeyboard, OnKeyboard(c3), OnKeyboard(c3)));
    EXPECT_EQ(TakeNotes(), (std::vector<SNote>{{0x80, 48, 0}}));
    ASSERT_TRUE(Unlit(0));
    EXPECT_TRUE(NearColour(At(WhiteKey(0)), Colour("INK_BRIGHT")));
}

TEST_F(ProductKeyboardTest, ADragFromC3ToD3MovesTheNote)
{
    const juce::Point<float> c3 = OnKeyboard(WhiteKey(0));
    const juce::Point<float> d3 = OnKeyboard(WhiteKey(1));
    mKeyboard->mouseDown(ProductLayoutSupport::PressEvent(*mKeyboard, c3, c3));
    // The old note has to end before the new one starts, so the queue reads on 48, off 48, on 50,
    // off 50.
    mKeyboard->mouseDrag(ProductLayoutSupport::PressEvent(*mKeyboard, d3, c3));
    mKeyboard->mouseUp(ProductLayoutSupport::PressEvent(*mKeyboard, d3, c3));
    const std::vector<SNote> notes = TakeNotes();
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].mNote, 48);
    EXPECT_EQ(notes[1], (SNote{0x80, 48, 0}));
    EXPECT_EQ(notes[2].mStatus, 0x90);
    EXPECT_EQ(notes[2].mNote, 50);
    EXPECT_EQ(notes[3], (SNote{0x80, 50, 0}));
}

TEST_F(ProductKeyboardTest, TypingTheComputerKeysNoteLightsTheSameKey)
{
    WrapperLib::ComputerKeyboard typing(mController);
    typing.SetStandalone(true);
    std::set<int> held{'A'};
    WrapperLib::ComputerKeyboard::SKeyState state;
    // The test's own set answers whether a key is down, so the real keyboard has no say.
    state.mIsKeyDown = [&](int code) { return held.count(code) != 0; };
    state.mModifiers = [] { return juce::ModifierKeys(); };
    state.mModalShown = [] { return false; };
    typing.SetKeyState(state);

    // The key of the computer keyboard's C3 (native code 0, the letter A).
    ASSERT_TRUE(typing.HandleKeyPress({juce::KeyPress('A'), 0}));
    ASSERT_TRUE(Lit(0));
    EXPECT_TRUE(NearColour(At(WhiteKey(0)), Colour("ACCENT")));
    EXPECT_EQ(TakeNotes(), (std::vector<SNote>{{0x90, 48, 100}}));
    held.clear();
    // The call names no key: the release is found by asking mIsKeyDown again, so the set must be
    // emptied first.
    typing.KeyStateChanged(false);
    ASSERT_TRUE(Unlit(0));
    EXPECT_EQ(TakeNotes(), (std::vector<SNote>{{0x80, 48, 0}}));
}
} // namespace
#endif

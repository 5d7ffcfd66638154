// The drawn keyboard: the keys' spans, the four images stretched into them and the shade over
// the keys that cannot play, velocities from the press height without gestures, the note moved
// by a drag, keys lit by their parameters, the movable window of parameters, and the layouts
// it refuses.
#include "KeyboardTestSupport.h"

#include "jucekelvoralib/src/widgets/keyboards/SoftKeyboard.h"

#include <limits>

using JuceKelvoraLib::SoftKeyboard;
using namespace KeyboardTest;

namespace
{
// Four opaque colours, all different, so that one pixel tells both the kind of key and its state.
// Each image is a plain fill, which stretching leaves unchanged, so the tests can compare pixels
// exactly.
const juce::Colour kSoftWhiteUp(0xFFF0F0F0u);
const juce::Colour kSoftWhiteDown(0xFF40A0F0u);
const juce::Colour kSoftBlackUp(0xFF181818u);
const juce::Colour kSoftBlackDown(0xFF204080u);
using Span = SoftKeyboard::SSpan;

// Builds keyboards from an element's text and plays them by calling the mouse handlers directly.
// What a key writes is read back with TakeCalls(), and Feed() stands in for a parameter that
// changes by other means. The tests count keys from 0 at the left and name notes by MIDI number,
// so with the default first note of 60 key 2 is note 62.
class SoftKeyboardTest : public KeyboardFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the images below are written into what it prepares.
        KeyboardFixture::SetUp();
        // The image sizes matter as well as the colours: a black key gets 14 / 24 of the white
        // pitch, so other widths here would move every black span the tests expect.
        WritePng("soft/white.png", 24, 96, kSoftWhiteUp);
        WritePng("soft/white_down.png", 24, 96, kSoftWhiteDown);
        WritePng("soft/black.png", 14, 60, kSoftBlackUp);
        WritePng("soft/black_down.png", 14, 60, kSoftBlackDown);
    }
    // The attributes given, then the defaults of those not given.
    static std::string Element(const std::string& attributes)
    {
        // The title "k" is the name the expected log line and error messages carry.
        std::string element = "<soft-keyboard title=\"k\" param=\"KeyboardNote61\" " + attributes;
        // A default is left out when its name followed by "=" occurs in the given text, because an
        // attribute given twice is not well-formed XML. The "=" must therefore follow the name
        // directly, with no blank between.
        const std::pair<const char*, const char*> defaults[] = {{"first-midi-note", "60"},
                                                                {"white-margin", "0"},
                                                                {"white-pressed", "soft/white_down.png"},
                                                                {"white-released", "soft/white.png"},
                                                                {"black-pressed", "soft/black_down.png"},
                                                                {"black-released", "soft/black.png"}};
        for (const auto& [name, value] : defaults)
            if (attributes.find(std::string(name) + "=") == std::string::npos)
                element += std::string(" ") + name + "=\"" + value + "\"";
        return element + "/>";
    }
    // An octave from C4 (C4 is KeyboardNote61), 700 x 96: white keys 100 wide, black keys 60 high.
    std::unique_ptr<SoftKeyboard> MakeKeyboard(const std::string& attributes = "nb-keys=\"12\"", int width = 700)
    {
        auto keyboard = Make<SoftKeyboard>(Element(attributes), &SoftKeyboard::Create, width, 96);
        // Drops whatever was recorded while the keyboard was built, so that a test sees just the
        // writes it causes itself.
        TakeCalls();
        return keyboard;
    }
    // The message with which building fails. The defaults fill in the rest of the element, so the
    // attributes given are what the message is about.
    std::string Error(const std::string& attributes) { return BuildError<SoftKeyboard>(Element(attributes), &SoftKeyboard::Create); }

    static void Press(SoftKeyboard& keyboard, float x, float y) { keyboard.mouseDown(MouseOn(keyboard, {x, y})); }
    static void Drag(SoftKeyboard& keyboard, juce::Point<float> from, juce::Point<float> to)
    {
        // MouseOn() takes the current position first and the place of the press second, the
        // reverse of this helper's own order.
        keyboard.mouseDrag(MouseOn(keyboard, to, from));
    }
    static void Release(SoftKeyboard& keyboard, juce::Point<float> from, juce::Point<float> at)
    {
        keyboard.mouseUp(MouseOn(keyboard, at, from));
    }
    static void SetStartNoteOffset(SoftKeyboard& keyboard, int offset)
    {
        UI::SignalSlotEntry entry;
        // In a void helper a failed ASSERT leaves the helper alone: the test goes on, with the
        // offset unchanged.
        ASSERT_TRUE(keyboard.GetSlot("SetStartNoteOffset", entry));
        // any_cast needs the exact slot type and throws on another, so a changed signature of the
        // slot shows up here.
        boost::any_cast<UI::Slot<void(int)>>(entry.object)(offset);
    }
    // A change of the note's parameter from elsewhere.
    void Feed(SoftKeyboard& keyboard, int note, float value)
    {
        // The notification carries just the id, so the new value has to be in place before the
        // keyboard is told.
        Params().mValues[IdOfNote(note)] = value;
        keyboard.OnParamValueChanged(IdOfNote(note));
    }
    // The call expected for a note, where velocity 0 is the release. Tests compare whole lists of
    // these, so an extra write or a wrong order fails too.
    static SCall Wrote(int note, int velocity) { return Write(IdOfNote(note), velocity); }
};

// Key images whose upper and lower halves differ: each key shows its image stretched to its
// own span and height, also after a resize and a press.
TEST_F(SoftKeyboardTest, KeyImagesAreStretchedToTheKeysAtEverySize)
{
    const juce::Colour top(0xFFE0E0E0u);
    const juce::Colour bottom(0xFF909090u);
    juce::Image banded(juce::Image::ARGB, 24, 96, true);
    banded.clear({0, 0, 24, 48}, top);
    banded.clear({0, 48, 24, 48}, bottom);
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat().writeImageToStream(banded, bytes);
    // The length is passed along because PNG data contains zero bytes, at which a string made from
    // the pointer alone would end. The file must exist before the keyboard that names it is built.
    WriteResource("soft/banded.png", std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    auto keyboard = MakeKeyboard("nb-keys=\"12\" white-released=\"soft/banded.png\"");

    // The bands meet at y 48, so 40 and 80 lie on either side. The column x 50 is clear of C#4,
    // which starts at 66.
    juce::Image shot = Snapshot(*keyboard);
    EXPECT_EQ(shot.getPixelAt(50, 40), top) << "above the middle of the 96-pixel key, left of C#4";
    EXPECT_EQ(shot.getPixelAt(50, 80), bottom);
    EXPECT_EQ(shot.getPixelAt(650, 80), bottom) << "the last key, B4";

    // The bands now meet at y 96: the pixel at y 80 changes from the lower band to the upper,
    // which an image kept at its old size would not show.
    keyboard->setSize(700, 192); // the same spans, twice the height
    shot = Snapshot(*keyboard);
    EXPECT_EQ(shot.getPixelAt(50, 80), top) << "the middle moved down with the height";
    EXPECT_EQ(shot.getPixelAt(50, 150), bottom);
    EXPECT_EQ(shot.getPixelAt(650, 150), bottom) << "the last key";

    Feed(*keyboard, 62, 0.01f); // D4 from elsewhere
    shot = Snapshot(*keyboard);
    EXPECT_EQ(shot.getPixelAt(150, 150), kSoftWhiteDown) << "the lit key shows its own image";
    EXPECT_EQ(shot.getPixelAt(50, 150), bottom) << "C4 stays released";
}

TEST_F(SoftKeyboardTest, AnOctaveLaysItsWhiteKeysOutEvenlyAndTheBlackKeysAcrossTheirEdges)
{
    auto keyboard = MakeKeyboard();
    EXPECT_EQ(keyboard->GetWhiteKeyCount(), 7);
    EXPECT_EQ(keyboard->GetBlackKeyHeight(), 60);
    const std::vector<Span>& spans = keyboard->GetSpans();
    // Semitones of the white keys above C, which are also their indices among all twelve keys.
    const int whites[] = {0, 2, 4, 5, 7, 9, 11};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(spans[static_cast<size_t>(whites[k])], (Span{100 * k, 100 * (k + 1)})) << whites[k];
    // Black keys 14 / 24 of the pitch wide: 58.
    const int bw = 58;
    // 0.6 * 58 is 34.8, cut to 34, so C#4 covers 66 to 124 and leans towards C4.
    EXPECT_EQ(spans[1], (Span{100 - static_cast<int>(0.6 * bw), 100 - static_cast<int>(0.6 * bw) + bw}));
    // 0.4 * 58 is cut to 23, so D#4 covers 177 to 235 and leans towards E4.
    EXPECT_EQ(spans[3], (Span{200 - static_cast<int>(0.4 * bw), 200 - static_cast<int>(0.4 * bw) + bw}));
    // G#4 sits centred on its edge: 29 to either side of 500, from 471 to 529.
    EXPECT_EQ(spans[8], (Span{500 - static_cast<int>(0.5 * bw), 500 - static_cast<int>(0.5 * bw) + bw}));

    const juce::Image shot = Snapshot(*keyboard);
    EXPECT_EQ(shot.getPixelAt(50, 80), kSoftWhiteUp);
    EXPECT_EQ(shot.getPixelAt(95, 30), kSoftBlackUp) << "C#4 over C4 and D4";
    EXPECT_EQ(shot.getPixelAt(95, 70), kSoftWhiteUp) << "below the black key";
}

TEST_F(SoftKeyboardTest, KeysBelowTheFirstActiveNoteLieUnderAShadeAndIgnorePresses)
{
    auto keyboard = MakeKeyboard("nb-keys=\"12\" first-active-midi-note=\"64\"");
    const juce::Image shot = Snapshot(*keyboard);
    // The expected colour is computed by the same blend as a half-transparent black laid over the
    // white key, which roughly halves its brightness.
    const juce::Colour shaded = kSoftWhiteUp.overlaidWith(juce::Colour(0x7F000000u));
    for (const int x : {50, 150})
        EXPECT_EQ(shot.getPixelAt(x, 80), shaded) << x;
    // C#4 is note 61 and does not play either, yet it keeps its plain colour, so the shade alone
    // does not show which black keys are silent.
    EXPECT_EQ(shot.getPixelAt(95, 30), kSoftBlackUp) << "the black keys over the shade";
    EXPECT_EQ(shot.getPixelAt(250, 80), kSoftWhiteUp) << "E4 plays";

    // C, C#, D and D#.
    for (const juce::Point<float> at : {juce::Point<float>{50, 80}, {95, 30}, {150, 80}, {195, 30}})
    {
        Press(*keyboard, at.x, at.y);
        Release(*keyboard, at, at);
    }
    EXPECT_TRUE(TakeCalls().empty());
    // Note 64 is itself the first that plays, so the limit is inclusive. E4 is pressed at x 250
    // because D#4 reaches to 235.
    Press(*keyboard, 250, 48);
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(64, 63)}));
}

TEST_F(SoftKeyboardTest, APressWritesTheVelocityOfItsHeightWithoutAGestureAndTheReleaseZero)
{
    auto keyboard = MakeKeyboard();
    // Half the white key's height, half the black key's.
    Press(*keyboard, 50, 48);
    // 48 of 96 is half of 127, 63.5, cut to 63. The black key below gives the same at 30 of its
    // own 60, so the height is measured against the key that was hit.
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(60, 63)}));
    Release(*keyboard, {50, 48}, {50, 48});
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(60, 0)}));
    Press(*keyboard, 95, 30);
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(61, 63)}));
    Release(*keyboard, {95, 30}, {95, 30});
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(61, 0)}));
    // A finished press must leave no entry behind, unlike a drag off the keys with the button
    // still down.
    EXPECT_TRUE(keyboard->GetHeldKeys().empty());
}

TEST_F(SoftKeyboardTest, ADragMovesTheNoteAndOffTheKeysSilencesIt)
{
    auto keyboard = MakeKeyboard();
    Press(*keyboard, 50, 48);
    TakeCalls();
    Drag(*keyboard, {50, 48}, {150, 72});
    // The old note is silenced before the new one starts, and the new velocity comes from the
    // height of the drag: 72 / 96 * 127 is 95.25, cut to 95.
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(60, 0), Wrote(62, 95)}));
    Release(*keyboard, {50, 48}, {150, 72});
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(62, 0)}));

    Press(*keyboard, 50, 48);
    TakeCalls();
    // x 750 is beyond the 700 wide keyboard, so no key lies under the mouse.
    Drag(*keyboard, {50, 48}, {750, 48});
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(60, 0)}));
    // The press keeps its entry while the button is down, with -1 for no key. The release that
    // follows then finds nothing to silence.
    EXPECT_EQ(keyboard->GetHeldKeys().at(0), -1);
    Release(*keyboard, {50, 48}, {750, 48});
    EXPECT_TRUE(TakeCalls().empty()) << "nothing sounds, nothing to release";
}

TEST_F(SoftKeyboardTest, ANoteFromElsewhereLightsItsKeyAndRepaintsOnlyItsSpan)
{
    auto keyboard = MakeKeyboard();
    // Any value above zero lights the key, even one this small.
    Feed(*keyboard, 62, 0.01f);
    EXPECT_TRUE(keyboard->GetPressed()[2]);
    // This is D4's span over the full height. It has to be read before the next Feed(), which
    // repaints another key.
    EXPECT_EQ(keyboard->GetLastKeyRepaint(), juce::Rectangle<int>(100, 0, 100, 96));
    juce::Image shot = Snapshot(*keyboard);
    EXPECT_EQ(shot.getPixelAt(150, 80), kSoftWhiteDown);
    EXPECT_EQ(shot.getPixelAt(50, 80), kSoftWhiteUp);
    Feed(*keyboard, 61, 1.0f);
    EXPECT_EQ(Snapshot(*keyboard).getPixelAt(95, 30), kSoftBlackDown);
    Feed(*keyboard, 62, 0.0f);
    EXPECT_EQ(Snapshot(*keyboard).getPixelAt(150, 80), kSoftWhiteUp);
    EXPECT_TRUE(TakeCalls().empty()) << "a change from elsewhere writes nothing back";
}

TEST_F(SoftKeyboardTest, TheStartOffsetMovesTheWindowButAReleaseFollowsItsPress)
{
    auto keyboard = MakeKeyboard("nb-keys=\"12\" nb-keys-handled=\"24\"");
    // C5 sounds from elsewhere, outside the window; the moved window shows it on key 0.
    Feed(*keyboard, 72, 0.5f);
    // Key 0 still stands for note 60, so note 72 has no key in the window.
    EXPECT_FALSE(keyboard->GetPressed()[0]);
    SetStartNoteOffset(*keyboard, 12);
    // No new notification came in between: moving the window must work out the lit keys afresh
    // from the parameters' present values.
    EXPECT_TRUE(keyboard->GetPressed()[0]);
    Feed(*keyboard, 72, 0.0f);
    Press(*keyboard, 50, 48);
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(72, 63)})) << "key 0 stands for parameter index 12";
    Release(*keyboard, {50, 48}, {50, 48});
    TakeCalls();

    // The window moves while C4 is held: its release still silences C4.
    SetStartNoteOffset(*keyboard, 0);
    Press(*keyboard, 50, 48);
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(60, 63)}));
    SetStartNoteOffset(*keyboard, 12);
    Release(*keyboard, {50, 48}, {50, 48});
    // The release goes to the note the press started. Worked out from the moved window it would
    // write note 72 and leave note 60 sounding.
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(60, 0)}));
}

TEST_F(SoftKeyboardTest, AFailingWriteIsLoggedAndLeavesTheMouseHandler)
{
    auto keyboard = MakeKeyboard();
    Params().mWritesThrow = true;
    EXPECT_NO_THROW(Press(*keyboard, 50, 48));
    EXPECT_TRUE(LoggedLine("soft-keyboard k [ mouseDown ] the write failed"));
    // The keyboard is destroyed after this line, and going can write a release of its own, so
    // writes have to work again by then.
    Params().mWritesThrow = false;
}

TEST_F(SoftKeyboardTest, APressHeldWhenTheKeyboardGoesIsReleased)
{
    auto keyboard = MakeKeyboard();
    Press(*keyboard, 250, 48);
    TakeCalls();
    // Nobody releases the mouse here. The keyboard itself has to silence the note as it goes, or
    // it would sound on.
    keyboard.reset();
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Wrote(64, 0)}));
}

TEST_F(SoftKeyboardTest, TheMarginIsGivenAtTheFirstWidthTheKeyboardHas)
{
    // Loaded before the layout gave it a width.
    const UITest::Xml element(Element("nb-keys=\"12\" white-margin=\"4\""));
    std::unique_ptr<SoftKeyboard> keyboard(SoftKeyboard::Create(element.Root(), "k", Shared()));
    keyboard->UpdateAfterChildrenLoading();
    // With no width yet the spans are empty, and the margin must not be scaled against this zero.
    EXPECT_EQ(keyboard->GetSpans()[0], (Span{0, 0}));
    keyboard->setBounds(0, 0, 700, 96);
    // 700 / 7 gives a pitch of 100, less the margin of 4. From here on 700 is the width the margin
    // is measured against.
    EXPECT_EQ(keyboard->GetSpans()[0], (Span{0, 96}));
    keyboard->setBounds(0, 0, 350, 96);
    // The pitch is 50 and the margin 4 * 350 / 700 = 2, which leaves 48.
    EXPECT_EQ(keyboard->GetSpans()[0], (Span{0, 48})) << "half as wide, half the margin";
}

TEST_F(SoftKeyboardTest, OffsetsBeyondTheMidiNotesPlayNothing)
{
    // The largest int as offset: added to note 60 it no longer fits an int, and signed overflow is
    // undefined in C++. The smallest int below tries the other end.
    auto keyboard = MakeKeyboard("nb-keys=\"12\" start-note-offset=\"2147483647\" white-margin=\"2147483647\"");
    Press(*keyboard, 50, 48);
    SetStartNoteOffset(*keyboard, std::numeric_limits<int>::min());
    Press(*keyboard, 50, 48);
    Feed(*keyboard, 60, 1.0f);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_FALSE(keyboard->GetPressed()[0]);
}

TEST_F(SoftKeyboardTest, LayoutsItCannotPlayAreRefused)
{
    EXPECT_EQ(Error("nb-keys=\"200\""), "attribute nb-keys too big: 200 (max 128)");
    EXPECT_EQ(Error("nb-keys=\"12\" nb-keys-handled=\"129\""), "attribute nb-keys-handled too big: 129 (max 128)");
    // The width is shared out among the white keys, so a range without one has no layout. The next
    // case has one key, but note 61 is a black one.
    EXPECT_EQ(Error("nb-keys=\"0\""), "soft-keyboard k: no white key in the range");
    EXPECT_EQ(Error("nb-keys=\"1\" first-midi-note=\"61\""), "soft-keyboard k: no white key in the range");
    // Text that is no number is refused with the attribute's name instead of being read as 0.
    EXPECT_EQ(Error("nb-keys=\"twelve\""),
              "soft-keyboard k: attribute nb-keys not well formed: twelve (a whole decimal number)");
    EXPECT_EQ(Error("nb-keys=\"12\" white-pressed=\"soft/none.png\""),
              "Can't find image soft/none.png for soft-keyboard k");
}
} // namespace

// The keyboard selector's layout checks, key geometry, zone editing by mouse and slots, its
// signals, and the playable keys.
#include "KeyboardSelectorTestSupport.h"

#include <gmock/gmock.h>

using namespace KeyboardSelectorTest;
using UITest::MessageOf;
using UITest::ThrownText;

namespace
{
// The helpers call the mouse handlers directly, so nothing here depends on a window or a real
// mouse. The test itself has to supply the order of events, and a press is not preceded by a hover
// unless the test makes one.
class KeyboardSelectorTests : public Fixture
{
protected:
    // 40..50 from 36 over 61 keys, 700 wide.
    std::unique_ptr<KeyboardSelector> MakeWide(const std::string& extra, const std::string& roles)
    {
        return Make(R"(nb-keys="61" first-key="36" )" + kColours + extra, roles);
    }
    void Press(KeyboardSelector& keyboard, juce::Point<float> at) { keyboard.mouseDown(Event(keyboard, at)); }
    void Drag(KeyboardSelector& keyboard, juce::Point<float> at) { keyboard.mouseDrag(Event(keyboard, at)); }
    void Release(KeyboardSelector& keyboard, juce::Point<float> at) { keyboard.mouseUp(Event(keyboard, at)); }
    static std::pair<int, int> Zone(const KeyboardSelector& keyboard)
    {
        return {keyboard.GetZoneFirstNote(), keyboard.GetZoneLastNote()};
    }
    // No button is held, which sets a hover apart from the default left-button event.
    void Hover(KeyboardSelector& keyboard, juce::Point<float> at) { keyboard.mouseMove(Event(keyboard, at, 0)); }
};
} // namespace

TEST_F(KeyboardSelectorTests, ALayoutItCannotShowIsRefusedWithItsText)
{
    const std::string colours = kColours;
    // Most rows break a single rule. With 7 keys from 61 the last key, 67, is white and only the
    // first is wrong; with 12 from 120 the last would be 131, white but out of range. The count
    // 256 would turn into 0 if it were cut to eight bits, and the text would then be the one for
    // too small.
    const struct
    {
        std::string mAttributes;
        std::string mRoles;
        std::string mText;
    } cases[] = {
        {colours, "", "kb: Attribute (nb-keys) required not defined"},
        {R"(nb-keys="300" )" + colours, "", "kb: attribute nb-keys too big: 300 (max 128)"},
        {R"(nb-keys="256" )" + colours, "", "kb: attribute nb-keys too big: 256 (max 128)"},
        {R"(nb-keys="0" )" + colours, "", "kb: attribute nb-keys too small: 0 (min 1)"},
        {R"(nb-keys="7" first-key="200" )" + colours, "", "attribute first-key too big: 200 (max 127)"},
        {R"(nb-keys="7" first-key="61" )" + colours, "", "kb: first key must be white"},
        {R"(nb-keys="2" first-key="60" )" + colours, "", "kb: last key must be white"},
        {R"(nb-keys="12" first-key="120" )" + colours, "", "kb: keys must be in [0,127]"},
        {R"(nb-keys="12" white-inactive="FFFFFFFF" black-inactive="FF000000" black-active="FFFF0000")", "",
         "kb: Attribute (white-active) required not defined"},
        {R"(nb-keys="12" black-height="1.5" )" + colours, "", "attribute black-height too big: 1.500000 (max 1.000000)"},
        {R"(nb-keys="12" )" + colours, Role("First", "Foo"), "kb : unsupported parameter Foo"},
        {R"(nb-keys="12" is-real-kbd="1" )" + colours, kZoneRoles, "kb: Can't be real kbd if no note linked"},
        {R"(nb-keys="12" )" + colours, kZoneRoles + Role("Low", "LowFading"),
         "kb: You need to provide both 2 fading parameters or none"},
        {R"(nb-keys="12" )" + colours, Role("Key0", "NotePressed") + Role("Root", "RootNote"),
         "kb: NotePressed must be the last parameter."},
        {R"(nb-keys="12" )" + colours, Role("First", "FirstNote"),
         "kb: KeyboardSelector require both FirstNote and LastNote parameters, or none of them."},
        {R"(nb-keys="12" )" + colours, kFadeRoles, "kb: fading parameters need FirstNote and LastNote"},
    };
    // The attributes and roles are added to a failure because the loop gives no other hint as to
    // which row it was.
    for (const auto& each : cases)
        EXPECT_EQ(MessageOf(ThrownText<CException>([&] { Make(each.mAttributes, each.mRoles); })), each.mText)
            << each.mAttributes << each.mRoles;
}

TEST_F(KeyboardSelectorTests, NotesWrittenByTheWidgetReadBackAsTheSameNote)
{
    // Notes travel as float parameter values, so the two conversions have to undo each other
    // exactly. A note that came back one lower would move the zone each time it was written and
    // read.
    for (int note : {0, 1, 60, 126, 127})
        EXPECT_EQ(KeyboardSelector::NoteOfValue(KeyboardSelector::ValueOfNote(note)), note);
    EXPECT_EQ(KeyboardSelector::NoteOfValue(1.0f), 127);
    // A value below the range gives the lowest note and not a negative one.
    EXPECT_EQ(KeyboardSelector::NoteOfValue(-0.5f), 0);
}

TEST_F(KeyboardSelectorTests, KeysArePlacedLikeAPianoOrEquallyWide)
{
    auto octave = MakeOctave("", kZoneRoles);
    // Seven white keys share 700 pixels, 100 each, and a black key is 70 wide. C sharp is not
    // centred on the border at 100: 40 pixels lie to its left and 30 to its right. G sharp, from
    // 465, is centred on 500, and the other black keys lean to one side or the other.
    EXPECT_EQ(octave->GetKeyBounds(61), juce::Rectangle<int>(60, 0, 70, 50));
    EXPECT_EQ(octave->GetKeyBounds(63).getX(), 170);
    EXPECT_EQ(octave->GetKeyBounds(66).getX(), 355);
    EXPECT_EQ(octave->GetKeyBounds(68).getX(), 465);
    EXPECT_EQ(octave->GetKeyBounds(70).getX(), 575);
    // An even split would start D at 100. It starts one pixel earlier and keeps the full width of
    // 100.
    EXPECT_EQ(octave->GetKeyBounds(62), juce::Rectangle<int>(99, 0, 100, 100));
    // A note that is not on the keyboard has empty bounds, which is what On relies on at the ends.
    EXPECT_TRUE(octave->GetKeyBounds(59).isEmpty());

    // Keys 36 to 96 are five octaves of seven white keys and the closing C.
    EXPECT_EQ(MakeWide("", kZoneRoles)->GetWhiteKeyCount(), 36);

    // Twelve keys over 120 pixels give 10 each, and black keys are then as wide and as tall as
    // white ones.
    auto equal = Make(R"(nb-keys="12" first-key="60" constant-spaced-notes="1" )" + kColours, kZoneRoles, 120, 40);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(equal->GetKeyBounds(60 + i), juce::Rectangle<int>(10 * i, 0, 10, 40)) << i;
}

TEST_F(KeyboardSelectorTests, TheRootMarkerSitsOnItsKeyByTheBlackKeysHeight)
{
    // With black keys at half the height the marker lies below them, centred on the whole of E:
    // 214 plus 35 is 249. At 0.6 it moves up beside D sharp and centres on what that key leaves
    // free, 240 to 299, with its middle at y 30, half of the black key's 60.
    for (const auto& [height, expected] : {std::pair{"0.5", juce::Rectangle<int>(214, 67, 70, 16)},
                                           std::pair{"0.6", juce::Rectangle<int>(234, 22, 70, 16)}})
    {
        auto keyboard = MakeOctave(std::string("black-height=\"") + height + "\"", Role("Root", "RootNote"));
        Report(*keyboard, kRootId, KeyboardSelector::ValueOfNote(64));
        EXPECT_EQ(keyboard->GetRootMarkerBounds(), expected) << height;
    }
}

TEST_F(KeyboardSelectorTests, HoverChoosesWhatADragEditsAndShowsItAsTheCursorNeedsDisplay)
{
    auto keyboard = MakeWide("", kZoneRoles);
    const auto cursor = [](juce::MouseCursor::StandardCursorType type) { return juce::MouseCursor(type); };
    // State 0 takes the first note, 1 the last, and 7 moves the whole zone. In a zone from 40 to
    // 50, note 43 is three from the first and takes that edge, while 44 is four away and takes the
    // zone. Outside the zone the nearer edge is taken, so 38 gives 0 and 52 gives 1.
    const struct
    {
        int mFirst, mLast, mHover, mState;
        juce::MouseCursor::StandardCursorType mCursor;
    } cases[] = {
        {40, 50, 43, 0, juce::MouseCursor::RightEdgeResizeCursor},
        {40, 50, 44, 7, juce::MouseCursor::UpDownLeftRightResizeCursor},
        {40, 50, 47, 1, juce::MouseCursor::LeftEdgeResizeCursor},
        {40, 50, 38, 0, juce::MouseCursor::RightEdgeResizeCursor},
        {40, 50, 52, 1, juce::MouseCursor::LeftEdgeResizeCursor},
        {40, 49, 46, 1, juce::MouseCursor::LeftEdgeResizeCursor},
    };
    for (const auto& each : cases)
    {
        SetZone(*keyboard, each.mFirst, each.mLast);
        Hover(*keyboard, On(*keyboard, each.mHover));
        EXPECT_EQ(keyboard->GetMouseState(), each.mState) << each.mHover;
        EXPECT_TRUE(keyboard->getMouseCursor() == cursor(each.mCursor)) << each.mHover;
    }

    auto root = MakeWide("", kZoneRoles + Role("Root", "RootNote"));
    Report(*root, kRootId, KeyboardSelector::ValueOfNote(45));
    // The marker has a state of its own, 2, so a press on it drags the root and leaves the zone
    // alone.
    Hover(*root, root->GetRootMarkerBounds().getCentre().toFloat());
    EXPECT_EQ(root->GetMouseState(), 2);
    EXPECT_TRUE(root->getMouseCursor() == cursor(juce::MouseCursor::DraggingHandCursor));
    root->mouseExit(Event(*root, {0, 0}, 0));
    // Leaving the widget brings back 7, the same number that a hover over the middle of the zone
    // gives.
    EXPECT_EQ(root->GetMouseState(), 7);
}

TEST_F(KeyboardSelectorTests, WithFadesTheKeysTakeTheLowerPartAndTheBandPicksTheNearerFadePoint)
{
    auto keyboard = MakeWide("", kZoneRoles + kFadeRoles);
    // Of the 100 pixels the band for the fades takes the upper 20, so y 10 below is in the band
    // and y 30 is on the keys.
    EXPECT_EQ(keyboard->GetKeyBounds(36).getHeight(), 80);
    SetZone(*keyboard, 40, 50);
    const int low = keyboard->GetKeyBounds(40).getX();
    const int high = keyboard->GetKeyBounds(50).getRight();
    Hover(*keyboard, {static_cast<float>(low + 2), 10.0f});
    EXPECT_EQ(keyboard->GetMouseState(), 3);
    Hover(*keyboard, {static_cast<float>(high - 2), 10.0f});
    EXPECT_EQ(keyboard->GetMouseState(), 4);
    Hover(*keyboard, {static_cast<float>((low + high) / 2), 10.0f});
    // The halving drops the fraction. With an even distance the point is exactly in the middle, a
    // true tie; with an odd one it falls half a pixel nearer to the low point, which then wins.
    EXPECT_EQ(keyboard->GetMouseState(), (high - low) % 2 == 0 ? 4 : 3) << "the high point on a tie";
    Hover(*keyboard, {static_cast<float>(low + 2), 30.0f});
    EXPECT_EQ(keyboard->GetMouseState(), 0) << "below the band: the keys";
}

TEST_F(KeyboardSelectorTests, AMovedZoneKeepsItsWidthAndStopsAtTheEnds)
{
    // Dragging from 15 to 0 asks for a shift of 15 down, which would put the first note at -5. The
    // shift is cut to 10, so the zone becomes 0 to 10 and is not squeezed. Towards 127 the last
    // note stops there and the first at 117.
    const struct
    {
        int mFirst, mLast, mFrom, mState, mTo, mNewFirst, mNewLast;
    } cases[] = {
        {10, 20, 15, 7, 0, 0, 10},
        {10, 20, 15, 7, 127, 117, 127},
        // A one-key zone is taken by its edge: its first note pulls the last along.
        {40, 40, 40, 0, 41, 41, 41},
    };
    for (const auto& each : cases)
    {
        // A new keyboard for each row, because no release follows the drag and a held state would
        // carry over.
        auto keyboard = Make(R"(nb-keys="128" first-key="0" )" + kColours, kZoneRoles, 1280, 100);
        SetZone(*keyboard, each.mFirst, each.mLast);
        Press(*keyboard, On(*keyboard, each.mFrom));
        // The press picks the state by itself, without a hover before it. If it picked another
        // one, the drag would edit something else, so the row stops here.
        ASSERT_EQ(keyboard->GetMouseState(), each.mState) << each.mFirst;
        Drag(*keyboard, On(*keyboard, each.mTo));
        EXPECT_EQ(keyboard->GetZoneFirstNote(), each.mNewFirst) << each.mFirst << " to " << each.mTo;
        EXPECT_EQ(keyboard->GetZoneLastNote(), each.mNewLast) << each.mFirst << " to " << each.mTo;
        // The parameters have to agree with the widget, or the zone shown would differ from the
        // one stored.
        EXPECT_EQ(KeyboardSelector::NoteOfValue(Value(kFirstId)), each.mNewFirst);
        EXPECT_EQ(KeyboardSelector::NoteOfValue(Value(kLastId)), each.mNewLast);
    }
}

TEST_F(KeyboardSelectorTests, FadesAreCountedFromTheZoneAndNeverCross)
{
    auto keyboard = MakeWide("", kZoneRoles + kFadeRoles);
    Report(*keyboard, kLowId, KeyboardSelector::ValueOfNote(8));
    Report(*keyboard, kHighId, KeyboardSelector::ValueOfNote(8));
    SetZone(*keyboard, 40, 50);
    // Eight up from 40 is 48 and eight down from 50 is 42, so the two points have crossed. The
    // lower one is reported as the low fade and the upper as the high one, while the parameters
    // keep their 8.
    EXPECT_EQ(keyboard->GetLowFadeNote(), 42);
    EXPECT_EQ(keyboard->GetHighFadeNote(), 48);
    EXPECT_EQ(KeyboardSelector::NoteOfValue(Value(kLowId)), 8);
    EXPECT_EQ(KeyboardSelector::NoteOfValue(Value(kHighId)), 8);

    // With both distances at 0 the fade points lie on the ends of the zone, so a press at its left
    // end takes the low one.
    Report(*keyboard, kLowId, 0.0f);
    Report(*keyboard, kHighId, 0.0f);
    TakeWrites();
    Press(*keyboard, {static_cast<float>(keyboard->GetKeyBounds(40).getX() + 1), 5.0f});
    ASSERT_EQ(keyboard->GetMouseState(), 3);
    Drag(*keyboard, {On(*keyboard, 45).x, 5.0f});
    // The parameter holds the distance from the first note, 45 minus 40, and not the note itself.
    // The press adds no write, as it leaves the distance at 0.
    EXPECT_EQ(TakeWrites(), (std::vector<SWrite>{{kLowId, KeyboardSelector::ValueOfNote(5)}}));
    EXPECT_EQ(keyboard->GetLowFadeNote(), 45);
}

TEST_F(KeyboardSelectorTests, AFirstNoteAboveTheLastPullsTheLastAlongOnce)
{
    auto keyboard = MakeWide("", kZoneRoles);
    SetZone(*keyboard, 40, 50);
    TakeWrites();
    JuceKelvoraLib::IParameterController* first = keyboard->GetParamController(kFirstId);
    // Goes through the controller and not through Report, so that this first write is logged too.
    // The widget's write to the last note notifies it again, and exactly two entries show that it
    // does not answer a second time.
    first->SetValue(KeyboardSelector::ValueOfNote(60), true);
    const float sixty = KeyboardSelector::ValueOfNote(60);
    EXPECT_EQ(TakeWrites(), (std::vector<SWrite>{{kFirstId, sixty}, {kLastId, sixty}}));
    EXPECT_EQ(keyboard->GetZoneFirstNote(), 60);
    EXPECT_EQ(keyboard->GetZoneLastNote(), 60);
}

TEST_F(KeyboardSelectorTests, SignalsFollowTheMouseEdits)
{
    auto keyboard = MakeWide("", kZoneRoles + Role("Root", "RootNote"));
    SignalRecorder signals(*keyboard);
    SetZone(*keyboard, 40, 50);
    signals.Take();

    // A press announces the zone even when no note changes, so a listener learns that a drag has
    // begun. Drag steps are announced only when the note changes.
    Press(*keyboard, On(*keyboard, 40));
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"zone 40 50"}) << "a press that keeps the note";
    Drag(*keyboard, On(*keyboard, 40));
    EXPECT_TRUE(signals.Take().empty()) << "a drag step that keeps it";
    Drag(*keyboard, On(*keyboard, 38));
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"zone 38 50"});
    Release(*keyboard, On(*keyboard, 38));
    // A first note of 127 above a last of 0 cannot be a real zone, and it marks the end of the
    // drag.
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"zone 127 0"});

    Report(*keyboard, kRootId, KeyboardSelector::ValueOfNote(45));
    const juce::Point<float> marker = keyboard->GetRootMarkerBounds().getCentre().toFloat();
    Press(*keyboard, marker);
    // Only x moves, from the key of 45 to that of 47. The 255 sent on release lies outside the
    // notes and ends the root drag as 127 and 0 end a zone drag.
    Drag(*keyboard, {On(*keyboard, 47).x, marker.y});
    Release(*keyboard, marker);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"root 45", "root 47", "root 255"}));

    auto fades = MakeWide("", kZoneRoles + kFadeRoles);
    SignalRecorder fadeSignals(*fades);
    SetZone(*fades, 40, 50);
    const juce::Point<float> band(static_cast<float>(fades->GetKeyBounds(40).getX() + 1), 5.0f);
    Press(*fades, band);
    Drag(*fades, {band.x + 30.0f, band.y});
    Release(*fades, band);
    EXPECT_TRUE(fadeSignals.Take().empty()) << "a fade drag says nothing";

    fades->InitAfterAllGUILoaded(nullptr);
    // Once the layout is loaded, listeners get the same pair as after a release, so they start
    // from the state without a drag.
    EXPECT_EQ(fadeSignals.Take(), std::vector<std::string>{"zone 127 0"});
}

TEST_F(KeyboardSelectorTests, SlotsSetTheZoneAndTheColours)
{
    auto keyboard = MakeWide("", kZoneRoles);
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(keyboard->GetSlot("SetActiveZone", entry));
    auto zone = boost::any_cast<UI::SlotOf<UI::e_void_int_int>>(entry.object);
    // Only the low eight bits of 300 count: 300 minus 256 is 44.
    zone(300, 60);
    EXPECT_EQ(Zone(*keyboard), (std::pair<int, int>(44, 60)));
    // A last note of 130 is beyond the notes and ends as 0. The first note may not stay above it,
    // so 10 goes down to 0 as well.
    zone(10, 130);
    EXPECT_EQ(Zone(*keyboard), (std::pair<int, int>(0, 0)));
    EXPECT_EQ(Value(kFirstId), 0.0f);
    EXPECT_EQ(Value(kLastId), 0.0f);

    ASSERT_TRUE(keyboard->GetSlot("SetActiveNote", entry));
    boost::any_cast<UI::SlotOf<UI::e_void_int>>(entry.object)(64);
    EXPECT_EQ(Zone(*keyboard), (std::pair<int, int>(64, 64)));

    const auto colourSlot = [&](const std::string& name, const std::string& text) {
        // The assertion leaves only this lambda; the test goes on with its next line.
        ASSERT_TRUE(keyboard->GetSlot(name, entry));
        boost::any_cast<UI::SlotOf<UI::e_void_string>>(entry.object)(text);
    };
    colourSlot("SetBlackActiveColor", "ff00ff00");
    EXPECT_EQ(keyboard->mBlackActive.getARGB(), 0xFF00FF00u);
    colourSlot("SetBlackActiveColor", "#ff00ff00");
    // A leading hash is not understood, and the colour becomes a fully transparent white instead
    // of keeping the green set before.
    EXPECT_EQ(keyboard->mBlackActive.getARGB(), 0x00FFFFFFu);
    // The first two digits are the alpha, so 80 makes the colour half transparent.
    colourSlot("SetWhiteActiveColor", "80123456");
    EXPECT_EQ(keyboard->mWhiteActive.getARGB(), 0x80123456u);
    colourSlot("SetAllPressedColor", "ff112233");
    for (juce::Colour pressed : {keyboard->mWhitePressedActive, keyboard->mWhitePressedInactive,
                                 keyboard->mBlackPressedActive, keyboard->mBlackPressedInactive})
        EXPECT_EQ(pressed.getARGB(), 0xFF112233u);
}

TEST_F(KeyboardSelectorTests, PlayableKeysWriteOneWhileHeld)
{
    const std::string real = R"(is-real-kbd="1" )";
    auto keyboard = MakeWide(real, Role("Key0", "NotePressed"));
    Press(*keyboard, On(*keyboard, 60));
    EXPECT_EQ(TakeWrites(), (std::vector<SWrite>{{kKeyId + 24, 1.0f}}));
    Drag(*keyboard, On(*keyboard, 62));
    // The old key is let go before the new one is pressed, so the two are not held together during
    // a slide.
    EXPECT_EQ(TakeWrites(), (std::vector<SWrite>{{kKeyId + 24, 0.0f}, {kKeyId + 26, 1.0f}}));
    Drag(*keyboard, On(*keyboard, 62, 80.0f));
    EXPECT_TRUE(TakeWrites().empty()) << "the same key";
    Release(*keyboard, On(*keyboard, 62));
    EXPECT_EQ(TakeWrites(), (std::vector<SWrite>{{kKeyId + 26, 0.0f}}));

    // Half the range already counts as pressed, and 0 does not. Key parameter 3 is note 39 on a
    // keyboard from 36.
    Report(*keyboard, kKeyId + 3, 0.5f);
    EXPECT_TRUE(keyboard->IsPressed(39));
    Report(*keyboard, kKeyId + 3, 0.0f);
    EXPECT_FALSE(keyboard->IsPressed(39));

    Press(*keyboard, On(*keyboard, 40));
    TakeWrites();
    // Setting a visibility that is already in force does nothing, so the widget is shown first to
    // make the hiding a real change.
    keyboard->setVisible(true);
    keyboard->setVisible(false);
    EXPECT_EQ(TakeWrites(), (std::vector<SWrite>{{kKeyId + 4, 0.0f}})) << "hidden while held";

    Press(*keyboard, On(*keyboard, 41));
    TakeWrites();
    // The log belongs to the builder and can still be read after the widget is gone. Without the
    // write from the destructor the note would stay on.
    keyboard.reset();
    EXPECT_EQ(TakeWrites(), (std::vector<SWrite>{{kKeyId + 5, 0.0f}})) << "destroyed while held";
}

TEST_F(KeyboardSelectorTests, WithoutMouseInteractionTheZoneStaysAndTheKeysStillPlayNeedsDisplay)
{
    auto selector = MakeWide(R"(selector-mouse-interaction="0" )", kZoneRoles);
    SetZone(*selector, 40, 50);
    const juce::MouseCursor before = selector->getMouseCursor();
    // On a zone from 40 to 50 this press would take the first note and the drag would pull it to
    // 30. Here neither the cursor nor the zone changes.
    Press(*selector, On(*selector, 40));
    Drag(*selector, On(*selector, 30));
    EXPECT_TRUE(selector->getMouseCursor() == before);
    EXPECT_EQ(selector->GetZoneFirstNote(), 40);

    auto playable = MakeWide(R"(is-real-kbd="1" selector-mouse-interaction="0" )", kZoneRoles + Role("Key0", "NotePressed"));
    // Drops whatever was written while the keyboard was built, so that only the press is compared.
    TakeWrites();
    Press(*playable, On(*playable, 36));
    EXPECT_EQ(TakeWrites(), (std::vector<SWrite>{{kKeyId, 1.0f}}));
}

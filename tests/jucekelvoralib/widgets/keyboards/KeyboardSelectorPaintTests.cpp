// What the keyboard selector shows: keys inside and outside the zone, the zone lines, pressed
// keys, the root marker, and the keyboard hidden behind a zone that covers it.
#include "KeyboardSelectorTestSupport.h"

using namespace KeyboardSelectorTest;

namespace
{
// These are the four key colours that kColours sets, so a pixel tells both the kind of key and
// whether it lies in the zone. The zone lines are checked against red as well, so a line has to be
// sampled away from an active black key.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

class KeyboardSelectorPaintTests : public Fixture
{
protected:
    static uint32_t At(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getARGB(); }
};
} // namespace

TEST_F(KeyboardSelectorPaintTests, KeysInsideTheZoneTakeTheActiveColours)
{
    auto keyboard = MakeOctave("", kZoneRoles);
    SetZone(*keyboard, 62, 67);
    const juce::Image image = Snapshot(*keyboard);
    EXPECT_EQ(At(image, 250, 80), kYellow) << "E inside";
    EXPECT_EQ(At(image, 50, 80), kWhite) << "C outside";
    EXPECT_EQ(At(image, 205, 20), kRed) << "D sharp inside";
    EXPECT_EQ(At(image, 95, 20), kBlack) << "C sharp outside";
    // D sharp covers x 170 to 240, so at x 250 red can only come from the zone line and not from
    // the active black key.
    EXPECT_EQ(At(image, 250, 0), kRed) << "the zone line";
    EXPECT_EQ(At(image, 50, 0), kBlack) << "the top line";
    EXPECT_EQ(At(image, 250, 99), kRed) << "the zone's bottom line";
}

TEST_F(KeyboardSelectorPaintTests, AnInvertedZonePaintsEveryKeyOutsideAndNoZoneLines)
{
    // Without zone parameters nothing corrects the slot's notes.
    auto keyboard = MakeOctave("", Role("Root", "RootNote"));
    keyboard->SetActiveZone(67, 62);
    // The painting has to meet a first note of 67 above a last note of 62. Had the slot swapped or
    // joined them, the pixels below would be judging another case.
    ASSERT_GT(keyboard->GetZoneFirstNote(), keyboard->GetZoneLastNote());
    const juce::Image image = Snapshot(*keyboard);
    EXPECT_EQ(At(image, 250, 80), kWhite);
    EXPECT_EQ(At(image, 205, 20), kBlack);
    EXPECT_EQ(At(image, 250, 0), kBlack);
}

TEST_F(KeyboardSelectorPaintTests, AKeyboardBehindAZoneThatCoversItIsHidden)
{
    const std::string attributes = R"(nb-keys="61" first-key="36" dontDisplayIfAllRangeAvailable="1" )" + kColours;
    auto keyboard = Make(attributes, kZoneRoles);
    SetZone(*keyboard, 0, 127);
    const int x = keyboard->GetKeyBounds(60).getCentreX();
    EXPECT_EQ(Snapshot(*keyboard).getPixelAt(x, 80).getAlpha(), 0) << "only the background";
    // This zone matches the 61 drawn keys exactly, 36 to 96, and they are still shown. A zone that
    // merely reaches both ends of the keyboard does not hide it, while 0 to 127 does.
    SetZone(*keyboard, 36, 96);
    EXPECT_EQ(At(Snapshot(*keyboard), x, 80), kYellow);

    // A playable keyboard hides by default, but without zone parameters it has nothing to
    // hide behind.
    auto playable = Make(R"(nb-keys="61" first-key="36" is-real-kbd="1" )" + kColours, Role("Key0", "NotePressed"));
    EXPECT_EQ(At(Snapshot(*playable), x, 80), kYellow) << "the full default zone";
}

TEST_F(KeyboardSelectorPaintTests, AnUnfilledPressedBlackKeyKeepsItsOutline)
{
    auto keyboard = MakeOctave(R"(fill-black-notes="0" black-pressed-active="FF0000FF" black-h-reduc="3" )",
                               kZoneRoles + Role("Key0", "NotePressed"));
    SetZone(*keyboard, 62, 67);
    // Key parameters count up from the first key, 60, so the third after it is D sharp, 63: a
    // black key, pressed and inside the zone.
    Report(*keyboard, kKeyId + 3, 1.0f);
    const juce::Image image = Snapshot(*keyboard);
    // D sharp: (170, 0, 70, 50).
    EXPECT_EQ(At(image, 170, 25), kRed) << "outline";
    EXPECT_EQ(At(image, 205, 49), kRed) << "outline";
    EXPECT_EQ(At(image, 205, 25), 0xFF0000FFu) << "inner part";
    EXPECT_EQ(image.getPixelAt(205, 2).getAlpha(), 0) << "the inset: no white key paints under a black one";
}

TEST_F(KeyboardSelectorPaintTests, TheRootMarkerTakesTheColourOfTheKeysItLiesOver)
{
    auto keyboard = MakeOctave(R"(black-height="0.6" root-active="FF00FF00" root-inactive="FF0000FF" )",
                               kZoneRoles + Role("Root", "RootNote"));
    SetZone(*keyboard, 64, 67);
    Report(*keyboard, kRootId, KeyboardSelector::ValueOfNote(64));
    // The marker runs from x 234 to 304 and D sharp ends at 240, so its first six pixels lie over
    // a key outside the zone and the rest over E. Both pixel checks below depend on this place.
    ASSERT_EQ(keyboard->GetRootMarkerBounds(), juce::Rectangle<int>(234, 22, 70, 16));
    const juce::Image image = Snapshot(*keyboard);
    EXPECT_EQ(At(image, 270, 30), 0xFF00FF00u) << "over E, inside";
    EXPECT_EQ(At(image, 236, 30), 0xFF0000FFu) << "over D sharp, outside";
}

TEST_F(KeyboardSelectorPaintTests, CKeysTakeTheirBorderColourWhateverTheZone)
{
    auto keyboard = Make(R"(nb-keys="13" first-key="60" c-border-color="FF00FF00" )" + kColours, kZoneRoles);
    // The upper C, 72, lies inside this zone and D, 62, outside it. At y 80 the left edge of each
    // is clear of the black keys, so the pixel there is the border itself.
    SetZone(*keyboard, 70, 80);
    const juce::Image image = Snapshot(*keyboard);
    EXPECT_EQ(At(image, keyboard->GetKeyBounds(72).getX(), 80), 0xFF00FF00u);
    EXPECT_EQ(At(image, keyboard->GetKeyBounds(62).getX(), 80), kBlack);
}

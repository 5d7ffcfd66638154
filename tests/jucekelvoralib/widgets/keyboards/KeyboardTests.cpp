// The bitmap keyboard: the key table read from the image folder's file names, the keys' places
// and sizes, velocities from the press height, the note moved by a drag, keys lit by their
// parameters, and the layouts it refuses.
#include "KeyboardTestSupport.h"

#include "jucekelvoralib/src/widgets/keyboards/Keyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardKey.h"

using JuceKelvoraLib::Keyboard;
using JuceKelvoraLib::KeyboardKey;
using namespace KeyboardTest;

namespace
{
// Four distinct opaque colours, so that one pixel of a snapshot tells which kind of key lies there
// and whether it shows its up or its down image.
const juce::Colour kWhiteUp(0xFFEEEEEEu);
const juce::Colour kWhiteDown(0xFF3399FFu);
const juce::Colour kBlackUp(0xFF111111u);
const juce::Colour kBlackDown(0xFF0044AAu);

// Writes key images into "kbd" and builds keyboards from them. The keyboard reads the folder while
// it is built, so the marker and the images must be in place before MakeKeyboard or Error is
// called.
class BitmapKeyboardTest : public KeyboardFixture
{
protected:
    // The note's two images in the folder "kbd": "up" w x h at x, "down" downW x h.
    void WriteKey(int note, int x, int w, int h, juce::Colour up, juce::Colour down, int downW = -1)
    {
        // The end position in a file name is inclusive: note 60 at 0 with width 20 gives
        // "60_bounds_0_19". The sum is done in long long because one test places a key at
        // 2147483647, where adding the width would overflow an int.
        const std::string bounds = std::to_string(note) + "_bounds_" + std::to_string(x) + "_" +
                                   std::to_string(static_cast<long long>(x) + w - 1);
        WritePng("kbd/key_up_" + bounds + ".png", w, h, up);
        // A negative downW means the same width as the up image. The name carries the up image's
        // bounds even when the down image is wider.
        WritePng("kbd/key_down_" + bounds + ".png", downW < 0 ? w : downW, h, down);
    }
    // A folder without info.txt is refused as not found, so each test writes this marker before it
    // builds.
    void WriteMarker() { WriteResource("kbd/info.txt", "keys"); }

    // Parameter names count from 1 and MIDI notes from 0, so KeyboardNote61 is the parameter of
    // note 60, with id 100 + 60 = 160.
    std::unique_ptr<Keyboard> MakeKeyboard(const std::string& attributes, int width = 100, int height = 100)
    {
        return Make<Keyboard>("<keyboard title=\"k\" param=\"KeyboardNote61\" img-path=\"kbd\" midi-first=\"60\" " +
                                  attributes + "/>",
                              &Keyboard::Create, width, height);
    }
    std::string Error(const std::string& attributes)
    {
        return BuildError<Keyboard>("<keyboard title=\"k\" param=\"KeyboardNote61\" img-path=\"kbd\" midi-first=\"60\" " +
                                        attributes + "/>",
                                    &Keyboard::Create);
    }

    // C4, C#4 and D4, the black key in front of D4 only.
    std::unique_ptr<Keyboard> ThreeKeys()
    {
        WriteMarker();
        // C4 covers 0..19, C#4 14..25 and D4 21..40, so the black key overlaps both white ones.
        // The down image of C4 is 24 wide, which lets a test see the key change its size.
        WriteKey(60, 0, 20, 100, kWhiteUp, kWhiteDown, 24);
        WriteKey(61, 14, 12, 100, kBlackUp, kBlackDown);
        WriteKey(62, 21, 20, 100, kWhiteUp, kWhiteDown);
        auto keyboard = MakeKeyboard("nb-keys=\"3\"");
        // Built keyboards are shown: the drag finds its keys among the visible ones.
        keyboard->setVisible(true);
        keyboard->InitAsynchronouslyAtTheEnd();
        // Empties the record, so that a test sees just the calls its own presses and drags cause.
        TakeCalls();
        return keyboard;
    }
    // The handler is called directly with a point in the key's own coordinates, so y is the height
    // within the key, whose images are 100 pixels high.
    static void Press(KeyboardKey& key, float y) { key.mouseDown(MouseOn(key, {5.0f, y})); }
    static void Release(KeyboardKey& key) { key.mouseUp(MouseOn(key, {5.0f, 50.0f})); }
};

TEST_F(BitmapKeyboardTest, TheFolderNamesTheKeysOrTheBuildFailsWithItsRule)
{
    const std::string wrongCount = "Nb keys in xml (2) is different of nb resources files (1)";
    const std::string badName = "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";
    struct SCase
    {
        std::vector<std::string> mFiles;
        int mNbKeys;
        std::string mResult;
        std::string mBadFile;
    };
    // File names, nb-keys and expected result. Note 30 lies below midi-first 60 and is left out,
    // so one key remains and the build succeeds. Note 62 has an up image without its down image
    // and does not count, so 2 keys asked for meet 1 found.
    const std::vector<SCase> cases = {
        {{"key_up_60_bounds_0_23.png", "key_down_60_bounds_0_23.png"}, 1, "built", ""},
        {{"key_up_60_bounds_0_23.png", "key_down_60_bounds_0_23.png"}, 2, wrongCount, ""},
        {{"key_left_60_bounds_0_23.png"}, 1, badName, "key_left_60_bounds_0_23.png"},
        {{"note_up_60_bounds_0_23.png"}, 1, badName, "note_up_60_bounds_0_23.png"},
        {{"key_up_x_bounds_0_23.png"}, 1, badName, "key_up_x_bounds_0_23.png"},
        {{"key_up_30_bounds_0_23.png", "key_up_60_bounds_0_23.png", "key_down_60_bounds_0_23.png"}, 1, "built", ""},
        {{"key_up_61_bounds_0_23.png", "key_down_61_bounds_0_23.png", "key_up_62_bounds_30_53.png"}, 2, wrongCount, ""},
        {{}, 0, "Keyboard k: nb-keys must be at least 1", ""},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Removes the previous case's images, which would otherwise change the count. The marker
        // goes with them and has to be written again.
        std::filesystem::remove_all(ResourceFile("kbd"));
        WriteMarker();
        for (const std::string& file : cases[i].mFiles)
            WritePng("kbd/" + file, 24, 100, kWhiteUp);
        const std::string attributes = "nb-keys=\"" + std::to_string(cases[i].mNbKeys) + "\"";
        // A badly named file is reported with its full path, which is known only at run time and
        // is therefore appended here.
        const std::string expected =
            cases[i].mBadFile.empty() ? cases[i].mResult : cases[i].mResult + ResourceFile("kbd/" + cases[i].mBadFile);
        EXPECT_EQ(Error(attributes), expected);
        if (expected == "built")
        {
            // Error drops the widget it builds, so a layout that succeeds is built a second time
            // to look at its keys.
            auto keyboard = MakeKeyboard(attributes);
            ASSERT_EQ(keyboard->GetKeys().size(), 1u);
            EXPECT_EQ(keyboard->GetKeys().begin()->first, 60);
            keyboard->InitAsynchronouslyAtTheEnd();
            ASSERT_NE(keyboard->GetKey(60), nullptr);
            EXPECT_EQ(keyboard->GetKey(60)->getX(), 0);
        }
    }
}

TEST_F(BitmapKeyboardTest, TheFolderScanReadsOnlyRegularFilesAndStopsAtItsCap)
{
    WriteMarker();
    WriteKey(60, 0, 20, 100, kWhiteUp, kWhiteDown);
    // C#4's images are a link and a folder: neither counts.
    std::filesystem::create_symlink(ResourceFile("kbd/key_up_60_bounds_0_19.png"),
                                    ResourceFile("kbd/key_up_61_bounds_14_25.png"));
    // Both names are well formed and would make a complete pair for note 61, so the count staying
    // at 1 shows that the kind of entry decides.
    std::filesystem::create_directories(ResourceFile("kbd/key_down_61_bounds_14_25.png"));
    EXPECT_EQ(Error("nb-keys=\"2\""), "Nb keys in xml (2) is different of nb resources files (1)");
    EXPECT_EQ(Error("nb-keys=\"1\""), "built");

    for (int i = 0; i < Keyboard::kMaxFolderEntries; ++i)
        WriteResource("kbd/extra" + std::to_string(i) + ".txt", "");
    // The folder already held five entries before the extra files, so it is now past the cap. The
    // result of this build is not checked, just the log line.
    Error("nb-keys=\"1\"");
    EXPECT_TRUE(LoggedLine("more than 1024 entries in " + ResourceFile("kbd") + ", the rest is not read"));
}

TEST_F(BitmapKeyboardTest, TheCountsAndNumbersOfTheElementAreChecked)
{
    WriteMarker();
    WriteKey(60, 0, 20, 100, kWhiteUp, kWhiteDown);
    EXPECT_EQ(Error("nb-keys=\"200\""), "attribute nb-keys too big: 200 (max 128)");
    EXPECT_EQ(Error("nb-keys=\"1x\""), "Keyboard k: attribute nb-keys not well formed: 1x (a whole decimal number)");
    EXPECT_EQ(BuildError<Keyboard>("<keyboard title=\"k\" param=\"KeyboardNote61\" img-path=\"none\" midi-first=\"60\" "
                                   "nb-keys=\"1\"/>",
                                   &Keyboard::Create),
              "Can't find image folder none (no info.txt) for keyboard k");
    // Must come before the build, because a NoteController picks its value names from mDiscrete in
    // its constructor.
    Params().mDiscrete.insert(kFirstKeyId + 60);
    EXPECT_EQ(Error("nb-keys=\"1\""), "Do not use a discrete parameter for Keyboard keys - it makes the top part of "
                                      "the keys inactive due to a velocity < 0.5");
}

TEST_F(BitmapKeyboardTest, APressGivesTheVelocityOfItsHeightAndTheReleaseZeroEachAsAGesture)
{
    auto keyboard = ThreeKeys();
    KeyboardKey& c = *keyboard->GetKey(60);
    KeyboardKey& sharp = *keyboard->GetKey(61);
    const uint32_t cId = IdOfNote(60);
    const uint32_t sharpId = IdOfNote(61);
    struct SCase
    {
        KeyboardKey* mKey;
        uint32_t mId;
        float mY;
        int mVelocity;
    };
    // The top, middle and bottom of a white key; a black key's middle already plays in full.
    const SCase cases[] = {{&c, cId, 0.0f, 1}, {&c, cId, 50.0f, 63}, {&c, cId, 100.0f, 127}, {&sharp, sharpId, 50.0f, 127}};
    for (const SCase& each : cases)
    {
        SCOPED_TRACE(each.mY);
        Press(*each.mKey, each.mY);
        EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Begin(each.mId), Write(each.mId, each.mVelocity), End(each.mId)}));
        // SetValue in the stub stores the value without telling the key, so the key stays unlit
        // until OnParamValueChanged is called.
        EXPECT_FALSE(each.mKey->GetToggleState()) << "the key follows its parameter only";
        Release(*each.mKey);
        EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Begin(each.mId), Write(each.mId, 0), End(each.mId)}));
    }
    EXPECT_TRUE(keyboard->GetHeldNotes().empty());
}

TEST_F(BitmapKeyboardTest, ADragMovesTheNoteToTheKeyUnderThePointer)
{
    auto keyboard = ThreeKeys();
    KeyboardKey& c = *keyboard->GetKey(60);
    Press(c, 50.0f);
    TakeCalls();
    // Over D4, right of the black key, at mid height.
    c.mouseDrag(MouseOn(c, {35.0f, 50.0f}, {5.0f, 50.0f}));
    // The old note is ended before the new one begins. C4 lies at x 0, so 35 in its coordinates is
    // also 35 on the keyboard, past the black key's last pixel 25 and within D4's 21..40. Half
    // height gives 63 again.
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Begin(IdOfNote(60)), Write(IdOfNote(60), 0), End(IdOfNote(60)),
                                               Begin(IdOfNote(62)), Write(IdOfNote(62), 63), End(IdOfNote(62))}));
    // The pointer is lower now, and a fresh press there would give about 76, but within one key a
    // drag does not write a new velocity.
    c.mouseDrag(MouseOn(c, {36.0f, 60.0f}, {5.0f, 50.0f}));
    EXPECT_TRUE(TakeCalls().empty()) << "still on D4";
    // JUCE sends drags and the release to the component that took the press, so C4 gets this event
    // although D4 is the note that must be ended.
    Release(c);
    EXPECT_EQ(TakeCalls(), (std::vector<SCall>{Begin(IdOfNote(62)), Write(IdOfNote(62), 0), End(IdOfNote(62))}));
}

TEST_F(BitmapKeyboardTest, AFailingWriteIsLoggedAndLeavesTheMouseHandler)
{
    auto keyboard = ThreeKeys();
    // Set after the build, so the failures come from the press and the release alone. Both write,
    // and neither exception may leave its handler.
    Params().mWritesThrow = true;
    EXPECT_NO_THROW(Press(*keyboard->GetKey(60), 50.0f));
    EXPECT_NO_THROW(Release(*keyboard->GetKey(60)));
    EXPECT_TRUE(LoggedLine("Keyboard k [ onSmartComponentClicked ] the write failed"));
}

TEST_F(BitmapKeyboardTest, ANoteFromElsewhereLightsTheKeyInItsDownImageAndSize)
{
    auto keyboard = ThreeKeys();
    KeyboardKey& c = *keyboard->GetKey(60);
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(0, 0, 20, 100));
    // The value goes in before the notification, because the key reads it back through GetValue
    // when it is told of a change.
    Params().mValues[IdOfNote(60)] = 0.5f;
    c.OnParamValueChanged(IdOfNote(60));
    EXPECT_TRUE(c.GetToggleState());
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(0, 0, 24, 100)) << "the down image is 24 wide";
    const juce::Image shot = Snapshot(*keyboard);
    EXPECT_EQ(shot.getPixelAt(5, 90), kWhiteDown);
    // Pixel 30 lies right of the black key's last pixel 25 and of the widened C4, so D4 is what
    // shows there.
    EXPECT_EQ(shot.getPixelAt(30, 90), kWhiteUp) << "D4 stays up";
    Params().mValues[IdOfNote(60)] = 0.0f;
    c.OnParamValueChanged(IdOfNote(60));
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(0, 0, 20, 100));
    EXPECT_TRUE(TakeCalls().empty()) << "a change from elsewhere writes nothing back";
}

TEST_F(BitmapKeyboardTest, HigherNotesLieBehindLowerOnesUnlessTransparent)
{
    auto keyboard = ThreeKeys();
    // C4 covers the black key's left part, the black key covers D4.
    EXPECT_GT(keyboard->getIndexOfChildComponent(keyboard->GetKey(60)),
              keyboard->getIndexOfChildComponent(keyboard->GetKey(61)));
    EXPECT_GT(keyboard->getIndexOfChildComponent(keyboard->GetKey(61)),
              keyboard->getIndexOfChildComponent(keyboard->GetKey(62)));
    const juce::Image shot = Snapshot(*keyboard);
    // Pixel 16 is shared by C4 and C#4, pixel 23 by C#4 and D4. In each pair the lower note must
    // show.
    EXPECT_EQ(shot.getPixelAt(16, 10), kWhiteUp);
    EXPECT_EQ(shot.getPixelAt(23, 10), kBlackUp);

    // Uses the images ThreeKeys left in the folder. Among three keys, index 2 is the frontmost.
    auto transparent = MakeKeyboard("nb-keys=\"3\" transparency=\"1\"");
    transparent->InitAsynchronouslyAtTheEnd();
    // The first half (one key) in front of all.
    EXPECT_EQ(transparent->getIndexOfChildComponent(transparent->GetKey(60)), 2);
}

TEST_F(BitmapKeyboardTest, FilePositionsScale)
{
    WriteMarker();
    WriteKey(60, 0, 20, 100, kWhiteUp, kWhiteDown);
    WriteKey(61, 101, 12, 100, kBlackUp, kBlackDown);
    auto keyboard = MakeKeyboard("nb-keys=\"2\" scale-keys-pos-x=\"0.5\"");
    // 101 * 0.5 is 50.5, cut to 50. The table is filled by the build itself, so no
    // InitAsynchronouslyAtTheEnd is needed to read it.
    EXPECT_EQ(keyboard->GetKeys().at(61).mUpX, 50);
    EXPECT_EQ(keyboard->GetKeys().at(61).mDownX, 50);
}

TEST_F(BitmapKeyboardTest, PositionsAndSpacingsBeyondReachAreKeptWithinIt)
{
    WriteMarker();
    WriteKey(60, 0, 20, 100, kWhiteUp, kWhiteDown);
    // Scaled by 1000000 this position is about 2.1e15, far beyond an int. The key must end at the
    // limit 1 << 24, which is 16777216, even with the largest int as spacing.
    WriteKey(61, 2147483647, 12, 100, kBlackUp, kBlackDown);
    WriteKey(62, 21, 20, 100, kWhiteUp, kWhiteDown);
    auto keyboard = MakeKeyboard("nb-keys=\"3\" scale-keys-pos-x=\"1000000\" adjust-spacing=\"1\" "
                                 "minimal-spacing=\"2147483647\"");
    keyboard->InitAsynchronouslyAtTheEnd();
    EXPECT_EQ(keyboard->GetKey(61)->getX(), 1 << 24);
}

TEST_F(BitmapKeyboardTest, AdjustedSpacingGivesEveryWhiteNeighbourTheSmallestGapOrTheMinimum)
{
    WriteMarker();
    // Gaps of 2, 3 and 5 pixels between C and D, D and E, E and F.
    WriteKey(60, 0, 20, 100, kWhiteUp, kWhiteDown);
    WriteKey(61, 14, 12, 100, kBlackUp, kBlackDown);
    WriteKey(62, 22, 20, 100, kWhiteUp, kWhiteDown);
    WriteKey(63, 36, 12, 100, kBlackUp, kBlackDown);
    WriteKey(64, 45, 20, 100, kWhiteUp, kWhiteDown);
    WriteKey(65, 70, 20, 100, kWhiteUp, kWhiteDown);
    // Without a minimum the smallest gap found, 2, is used for all pairs. A minimum of 4 is larger
    // than 2 and replaces it.
    for (const auto& [attributes, gap] : {std::pair<std::string, int>{"", 2}, {" minimal-spacing=\"4\"", 4}})
    {
        SCOPED_TRACE(gap);
        auto keyboard = MakeKeyboard("nb-keys=\"6\" adjust-spacing=\"1\"" + attributes);
        keyboard->InitAsynchronouslyAtTheEnd();
        // E and F (64 and 65) are neighbours with no black key between them and get the same gap.
        // The check compares edges, so it holds wherever the first key lies.
        for (const auto& [left, right] : {std::pair{60, 62}, {62, 64}, {64, 65}})
            EXPECT_EQ(keyboard->GetKey(right)->getX() - keyboard->GetKey(left)->getRight(), gap) << left;
    }
}
} // namespace

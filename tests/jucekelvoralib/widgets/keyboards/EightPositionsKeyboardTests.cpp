// The eight-position keyboard: the key table read from the image folders, the keys' images,
// hits and sizes, velocities by the press height, the shading of a pressed key's neighbours,
// the note moved by a drag, the notes released when the keyboard goes, and the layouts it
// refuses.
#include "KeyboardTestSupport.h"

#include "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboardKey.h"
#include "jucekelvoralib/src/Catalogue/WidgetClasses.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include <filesystem>

using JuceKelvoraLib::EightPositionsKeyboard;
using JuceKelvoraLib::EightPositionsKeyboardKey;
using namespace KeyboardTest;

namespace
{
// The test keyboard's keys, side by side in the images (D reaches over both black keys):
// C 0..30, C# 30..50, D 45..85, D# 80..100, E 100..130; white keys 200 high, black keys 100
// high with ink in their upper 60 rows.
struct SKeyShape
{
    // The MIDI note, which also names the image folder: 60 is read from key_60.
    int mNote;
    int mX;
    int mWidth;
};
// D starts at 45 while C# ends at 50, so these five columns belong to both keys. The hit and
// stacking tests depend on that overlap.
constexpr SKeyShape kFiveKeys[] = {{60, 0, 30}, {61, 30, 20}, {62, 45, 40}, {63, 80, 20}, {64, 100, 30}};
constexpr int kImagesWidth = 130;

// One flat colour per key and position.
juce::Colour ColourOf(int note, int position)
{
    // Red tells the note and green the position, so one pixel identifies the image on screen: D at
    // position 5 has red 124 and green 150. Position 8 gives 240, which still fits a byte, and
    // full opacity keeps the colours exact in snapshots.
    return juce::Colour(static_cast<juce::uint8>(note * 2), static_cast<juce::uint8>(position * 30), 0x80, 1.0f);
}

// The tests write key images to the resource folder, build a keyboard from them, send mouse events
// straight to its keys and compare the parameter calls that come out. Params() plays the host's
// side, and TakeCalls() hands over what was recorded since the last time it was called.
class EightPositionsKeyboardTest : public KeyboardFixture
{
protected:
    void SetUp() override
    {
        KeyboardFixture::SetUp();
        // The tests look for lines of these categories, debug ones included, so the levels are
        // opened before a keyboard is built.
        Configure("LogInRelease 1\ngui debug\ninternal debug\ngui_event debug\nmidi debug\n");
    }

    void WriteImage(const std::string& relative, const juce::Image& image) const
    {
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
        // string would end.
        WriteResource(relative, std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    }
    // A folder without info.txt is refused, so even the tests that write only one image need this
    // file.
    void WriteMarker() { WriteResource("kbd/info.txt", "keys"); }

    // The five keys, eight positions each; C's second position lies 2 further right and is 28 wide.
    void WriteFiveKeys()
    {
        WriteMarker();
        for (const SKeyShape& key : kFiveKeys)
            for (int p = 1; p <= 8; ++p)
            {
                const bool black = JuceKelvoraLib::IsBlackNote(key.mNote);
                // One key gets a different place and width in its pressed image, so a test can see
                // the bounds follow the image and not just the picture change.
                const bool shifted = key.mNote == 60 && p == 2;
                const int x = shifted ? key.mX + 2 : key.mX;
                // The last argument clears the image to transparent, which leaves the rows of a
                // black key below 60 without ink.
                juce::Image image(juce::Image::ARGB, shifted ? 28 : key.mWidth, black ? 100 : 200, true);
                image.clear({0, 0, image.getWidth(), black ? 60 : 200}, ColourOf(key.mNote, p));
                // The file name carries both the position and the x offset: the second image of C
                // is kbd/key_60/pos_2_x_2.png.
                WriteImage("kbd/key_" + std::to_string(key.mNote) + "/pos_" + std::to_string(p) + "_x_" +
                               std::to_string(x) + ".png",
                           image);
            }
    }

    // KeyboardNote61 is the parameter of MIDI note 60, as the log line of a released C shows, so
    // the names run one ahead of the notes.
    std::unique_ptr<EightPositionsKeyboard> MakeKeyboard(const std::string& attributes, int width, int height)
    {
        return Make<EightPositionsKeyboard>("<eight-positions-keyboard title=\"k\" param=\"KeyboardNote61\" "
                                            "img-path=\"kbd\" " +
                                                attributes + "/>",
                                            &EightPositionsKeyboard::Create, width, height);
    }
    // Gives the message of a failed build, or "built" when nothing was thrown.
    std::string Error(const std::string& attributes)
    {
        return BuildError<EightPositionsKeyboard>("<eight-positions-keyboard title=\"k\" param=\"KeyboardNote61\" "
                                                  "img-path=\"kbd\" " +
                                                      attributes + "/>",
                                                  &EightPositionsKeyboard::Create);
    }

    // Built and shown, as the UI builder leaves it: the drag finds its keys among the visible ones.
    std::unique_ptr<EightPositionsKeyboard> FiveKeys(const std::string& extra = "", int width = kImagesWidth)
    {
        // The images must be on disk before the build, which reads the folder. The keys themselves
        // appear only in InitAfterAllGUILoaded, so GetUpperKey has nothing to return before that
        // call.
        WriteFiveKeys();
        auto keyboard = MakeKeyboard("midi-first=\"60\" nb-keys=\"5\" " + extra, width, 200);
        keyboard->setVisible(true);
        keyboard->InitAfterAllGUILoaded(keyboard.get());
        // Drops whatever the setup recorded, so each test starts from an empty list.
        TakeCalls();
        return keyboard;
    }

    EightPositionsKeyboardKey& Key(EightPositionsKeyboard& keyboard, uint32_t note)
    {
        EightPositionsKeyboardKey* key = keyboard.GetUpperKey(note);
        EXPECT_NE(key, nullptr) << note;
        return *key;
    }
    // A press, drag or release at a point of the key layer.
    static void Press(EightPositionsKeyboardKey& key, int x, int y)
    {
        // x is given in the layer's coordinates and made relative to the key, so a test can use
        // the positions of the images. y needs no shift, as the keys start at the top of the
        // layer.
        key.mouseDown(MouseOn(key, {static_cast<float>(x - key.getX()), static_cast<float>(y)}));
    }
    // The key that took the press is passed for the whole drag, as JUCE keeps sending the events
    // to that component even when the pointer is over another one.
    static void Drag(EightPositionsKeyboardKey& key, int x, int y)
    {
        key.mouseDrag(MouseOn(key, {static_cast<float>(x - key.getX()), static_cast<float>(y)}, {1.0f, 1.0f}));
    }
    // The point is fixed because the tests expect a release to end the note wherever it happens.
    static void Release(EightPositionsKeyboardKey& key) { key.mouseUp(MouseOn(key, {1.0f, 1.0f})); }

    // The parameter of the note changed from elsewhere (a host, a MIDI keyboard).
    void SetFromElsewhere(EightPositionsKeyboard& keyboard, uint32_t note, float value)
    {
        // The value goes in first, then both parts of the key are told; a key without lower images
        // has no lower part to tell.
        Params().mValues[IdOfNote(static_cast<int>(note))] = value;
        for (EightPositionsKeyboardKey* key : {keyboard.GetUpperKey(note), keyboard.GetLowerKey(note)})
            if (key != nullptr)
                key->OnParamValueChanged(IdOfNote(static_cast<int>(note)));
    }

    // One complete edit of a parameter: begin, a single write, end. A velocity of 0 is the note's
    // release.
    static std::vector<SCall> Gesture(int note, int velocity)
    {
        const uint32_t id = IdOfNote(note);
        return {Begin(id), Write(id, velocity), End(id)};
    }
    // Puts two gestures in order, which lets a test require that the old note ends before the new
    // one begins.
    static std::vector<SCall> Joined(std::vector<SCall> first, const std::vector<SCall>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
};

// The count covers folders from midi-first to midi-first + nb-keys - 1, and a folder that is not a
// key ends the scan. So a_extra, which sorts ahead of the keys, leaves 0 of them, while notes and
// key_x come after and only log a line. A key out of range is passed over with its files unread,
// which is why key_30/bad.txt does no harm.
TEST_F(EightPositionsKeyboardTest, TheFolderNamesTheKeysOrTheBuildFailsWithItsRule)
{
    const std::string badName = "EightPositionsKeyboard bitmap name not well formed : "
                                "key_up_MIDI_bounds_POSXSTART_POSXEND ";
    struct SCase
    {
        std::vector<std::string> mFolders;
        std::vector<std::string> mExtraFiles;
        int mNbKeys;
        std::string mResult;
        std::string mLog;
    };
    const std::vector<SCase> cases = {
        {{"key_60"}, {}, 1, "built", ""},
        {{"key_60"}, {}, 2, "Nb keys in xml (2) is different of nb resources files (1)", ""},
        // Out of the range 60..60: not counted.
        {{"key_61"}, {}, 1, "Nb keys in xml (1) is different of nb resources files (0)", ""},
        {{"key_60"}, {"key_60/pos_9_x_0.png"}, 1, badName + ResourceFile("kbd/key_60/pos_9_x_0.png"), ""},
        {{"key_60"}, {"key_60/pos_x_x_0.png"}, 1, badName + ResourceFile("kbd/key_60/pos_x_x_0.png"), ""},
        {{"key_60"}, {"key_60/pos_1_x_-4.png"}, 1, badName + ResourceFile("kbd/key_60/pos_1_x_-4.png"), ""},
        {{"key_60"}, {"key_60/pos_1_x_100001.png"}, 1, badName + ResourceFile("kbd/key_60/pos_1_x_100001.png"), ""},
        {{"key_60"}, {"key_60/.DS_Store"}, 1, badName + ResourceFile("kbd/key_60/.DS_Store"), ""},
        {{"key_60", "key_61", "notes", "key_62"}, {}, 3, "built",
         "Folder found in EightPositionsKeyboard path is not a key : notes"},
        {{"key_60", "a_extra", "key_61"}, {}, 2, "Nb keys in xml (2) is different of nb resources files (0)",
         "Folder found in EightPositionsKeyboard path is not a key : a_extra"},
        {{"key_60", "key_x"}, {}, 1, "built", "Folder found in EightPositionsKeyboard path is not a key : key_x"},
        {{"key_60", "key_900"}, {}, 1, "built", "Folder found in EightPositionsKeyboard path is not a key : key_900"},
        {{"key_30", "key_60"}, {"key_30/bad.txt"}, 1, "built", ""},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        // The cases have no names, so a failure is reported with the index into the list.
        SCOPED_TRACE(i);
        // Folders left from the case before would be counted too. The marker goes with them and is
        // written again.
        std::filesystem::remove_all(ResourceFile("kbd"));
        WriteMarker();
        for (const std::string& folder : cases[i].mFolders)
        {
            WritePng("kbd/" + folder + "/pos_1_x_0.png", 20, 100, ColourOf(60, 1));
            WritePng("kbd/" + folder + "/pos_2_x_0.png", 20, 100, ColourOf(60, 2));
        }
        // The extra files are empty, so a refusal can come only from the name.
        for (const std::string& file : cases[i].mExtraFiles)
            WriteResource("kbd/" + file, "");
        const std::string attributes = "midi-first=\"60\" nb-keys=\"" + std::to_string(cases[i].mNbKeys) + "\"";
        EXPECT_EQ(Error(attributes), cases[i].mResult);
        if (!cases[i].mLog.empty())
            EXPECT_TRUE(LoggedLine(cases[i].mLog));
        if (cases[i].mResult == "built")
        {
            // Error() has already let go of its keyboard, so a second one is built to look into
            // the table.
            auto keyboard = MakeKeyboard(attributes, 100, 100);
            ASSERT_EQ(keyboard->GetPositions().size(), static_cast<size_t>(cases[i].mNbKeys));
            const EightPositionsKeyboard::Position& c = keyboard->GetPositions().at(60);
            // Position n of the file name is stored at index n - 1, and a name without a prefix
            // counts as an upper image.
            EXPECT_EQ(c.upperPaths[0], ResourceFile("kbd/key_60/pos_1_x_0.png"));
            EXPECT_EQ(c.upperPaths[1], ResourceFile("kbd/key_60/pos_2_x_0.png"));
            EXPECT_TRUE(c.lowerPaths[0].empty());
        }
    }
}

// The table holds one key from a good build, then the folder is read again with a position 9 in
// it. The throw must leave the table empty, not with the earlier key or half of the new one.
TEST_F(EightPositionsKeyboardTest, ABadImageNameLeavesNothingInTheTable)
{
    WriteMarker();
    WritePng("kbd/key_60/pos_1_x_0.png", 20, 100, ColourOf(60, 1));
    auto keyboard = MakeKeyboard("midi-first=\"60\" nb-keys=\"1\"", 100, 100);
    ASSERT_EQ(keyboard->GetPositions().size(), 1u);
    WritePng("kbd/key_60/pos_9_x_0.png", 20, 100, ColourOf(60, 1));
    EXPECT_THROW(keyboard->FillMapKeysInfos(ResourceFile("kbd")), CException);
    EXPECT_TRUE(keyboard->GetPositions().empty());
}

// A position can be split into an upper and a lower image by the prefix of the file name. Both
// name the same offset, 120, and the table keeps one posX for the two.
TEST_F(EightPositionsKeyboardTest, UpperAndLowerImagesOfAPositionShareItsOffset)
{
    WriteMarker();
    for (const char* file : {"pos_1_x_0", "upper_pos_3_x_120", "lower_pos_3_x_120"})
        WritePng(std::string("kbd/key_60/") + file + ".png", 20, 100, ColourOf(60, 1));
    auto keyboard = MakeKeyboard("midi-first=\"60\" nb-keys=\"1\"", 100, 100);
    const EightPositionsKeyboard::Position& c = keyboard->GetPositions().at(60);
    EXPECT_EQ(c.upperPaths[2], ResourceFile("kbd/key_60/upper_pos_3_x_120.png"));
    EXPECT_EQ(c.lowerPaths[2], ResourceFile("kbd/key_60/lower_pos_3_x_120.png"));
    EXPECT_EQ(c.posX[2], 120);
    EXPECT_TRUE(c.lowerPaths[0].empty());
}

TEST_F(EightPositionsKeyboardTest, ALowerPartKeepsItsImagesOnTheirPositions)
{
    WriteMarker();
    // No lower image for position 2: position 3's lower image must not move into its place.
    for (int p = 1; p <= 3; ++p)
        WritePng("kbd/key_60/pos_" + std::to_string(p) + "_x_0.png", 20, 200, ColourOf(60, p));
    WritePng("kbd/key_60/lower_pos_1_x_0.png", 20, 80, ColourOf(1, 1));
    WritePng("kbd/key_60/lower_pos_3_x_0.png", 20, 90, ColourOf(1, 3));
    auto keyboard = MakeKeyboard("midi-first=\"60\" nb-keys=\"1\"", 20, 200);
    // The lower part is a component of its own, made here together with the upper one.
    keyboard->InitAfterAllGUILoaded(keyboard.get());
    EightPositionsKeyboardKey* lower = keyboard->GetLowerKey(60);
    ASSERT_NE(lower, nullptr);
    ASSERT_EQ(lower->mPositionPaths.size(), 3u);
    // The gap is kept as an empty path, so that an index means the same position in both parts. If
    // the list closed up, a key at position 2 would show the lower half of position 3.
    EXPECT_TRUE(lower->mPositionPaths[1].empty());
    EXPECT_EQ(lower->mPositionPaths[2], ResourceFile("kbd/key_60/lower_pos_3_x_0.png"));
    EXPECT_EQ(keyboard->GetPositions().at(60).lowerHeight[2], 90);
    EXPECT_EQ(keyboard->GetPositions().at(60).lowerHeight[1], 0);
}

// The count is limited before the range is looked at: 129 alone is too many, while 40 keys from
// note 100 would end at 139. The text 1x is refused as a whole and not read as 1.
TEST_F(EightPositionsKeyboardTest, TheElementsCountsAndFolderAreChecked)
{
    WriteMarker();
    WritePng("kbd/key_60/pos_1_x_0.png", 20, 100, ColourOf(60, 1));
    EXPECT_EQ(Error("midi-first=\"60\" nb-keys=\"129\""), "attribute nb-keys too big: 129 (max 128)");
    EXPECT_EQ(Error("midi-first=\"100\" nb-keys=\"40\""),
              "EightPositionsKeyboard k: midi-first (100) and nb-keys (40) must stay within the MIDI notes 0 to 127");
    EXPECT_EQ(Error("midi-first=\"60\" nb-keys=\"1x\""),
              "EightPositionsKeyboard k: attribute nb-keys not well formed: 1x (a whole decimal number)");
    // The marker is removed last, so that the cases above fail for their own reasons.
    std::filesystem::remove(ResourceFile("kbd/info.txt"));
    EXPECT_EQ(Error("midi-first=\"60\" nb-keys=\"1\""), "EightPositionsKeyboard k: kbd/info.txt not found");
}

// With no images their total width is 0, and a scale computed from it would divide by zero. The
// scale has to stay at 1 instead.
TEST_F(EightPositionsKeyboardTest, AnEmptyKeyboardBuildsAndNeverRescales)
{
    WriteMarker();
    auto keyboard = MakeKeyboard("midi-first=\"60\" nb-keys=\"0\"", 100, 100);
    keyboard->InitAfterAllGUILoaded(keyboard.get());
    EXPECT_TRUE(keyboard->GetPositions().empty());
    EXPECT_EQ(keyboard->GetImagesWidth(), 0);
    EXPECT_FLOAT_EQ(keyboard->GetScaleX(), 1.0f);
}

TEST_F(EightPositionsKeyboardTest, TheScaleOfTheKeyOffsetsReadsTheSameUnderAnyLocale)
{
    WriteFiveKeys();
    // Must be active before the build, as the attribute is read there. Where a comma is the
    // decimal mark, a reader that follows the locale would stop at the point in 0.5 and give 0.
    UiTest::ScopedCommaLocale comma(mDir.Path());
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma";
    auto keyboard = MakeKeyboard("midi-first=\"60\" nb-keys=\"5\" scale-keys-pos-x=\"0.5\"", 100, 200);
    EXPECT_FLOAT_EQ(keyboard->GetScaleKeysPosX(), 0.5f);
}

// Adds nothing to the fixture; it gathers the tests that look at a single key without a keyboard
// around it.
class EightPositionsKeyTest : public EightPositionsKeyboardTest
{
};

// The key is twice the size of its image, so a point is halved before the pixel is read: (10, 60)
// looks at (5, 30) and (12, 60) at (6, 30). An alpha of 64 is the lowest that counts as a hit.
TEST_F(EightPositionsKeyTest, AKeyIsHitWhereItsImageIsOpaque)
{
    EightPositionsKeyboardKey key("key", 60, mBuilder.get(), IdOfNote(60));
    key.setSize(40, 200);
    // Without an image: hit where the background colour is not transparent.
    EXPECT_FALSE(key.hitTest(10, 60));
    // An alpha of 1 is already enough here; the threshold of 64 applies to images only.
    key.SetBgColour(juce::Colour(0x01000000u));
    EXPECT_TRUE(key.hitTest(10, 60));

    juce::Image image(juce::Image::ARGB, 20, 100, true);
    image.setPixelAt(5, 30, juce::Colour(0x3F000000u));
    image.setPixelAt(6, 30, juce::Colour(0x40000000u));
    key.mImage = image;
    EXPECT_FALSE(key.hitTest(10, 60)) << "alpha 63";
    EXPECT_TRUE(key.hitTest(12, 60)) << "alpha 64";
    EXPECT_FALSE(key.hitTest(30, 150)) << "transparent";
}

// Eight paths make 0 to 7 the valid indices. The __SIZE__ part of a path is replaced by the image
// manager's size when the path is asked for; index 8 gives an empty path, a log line and an
// invalid image.
TEST_F(EightPositionsKeyTest, APositionBeyondTheListYieldsNoPath)
{
    EightPositionsKeyboardKey key("key", 60, mBuilder.get(), IdOfNote(60));
    key.mPositionPaths.assign(8, "kbd/__SIZE__/a.png");
    EXPECT_EQ(key.GetKeyPositionImagePath(7), "kbd/" + JuceKelvoraLib::KelvoraImageManager::Instance()->GetSize() + "/a.png");
    EXPECT_EQ(key.GetKeyPositionImagePath(8), "");
    EXPECT_TRUE(LoggedLine("[EightPositionsKeyboard] Trying to access an element at an invalid position, "
                           "mPositionPaths size : 8 , position : 8"));
    EXPECT_FALSE(key.GetKeyPositionImage(8).isValid());
}

TEST_F(EightPositionsKeyTest, AKeyRefusesADiscreteParameterAndNeverWritesByItself)
{
    Params().mDiscrete.insert(IdOfNote(60));
    try
    {
        EightPositionsKeyboardKey key("key", 60, mBuilder.get(), IdOfNote(60));
        // Reached only if the constructor accepts the discrete parameter, as a throw skips this
        // line.
        ADD_FAILURE() << "built";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(UITest::MessageOf(error.what()),
                  "Do not use a discrete parameter for EightPositionsKeyboard keys - it makes the top part of the "
                  "keys inactive due to a velocity < 0.5");
    }
    // This key stands alone. Its mouse events change neither its own state nor a parameter,
    // because the notes are written by the keyboard that owns the keys.
    EightPositionsKeyboardKey key("key", 61, mBuilder.get(), IdOfNote(61));
    key.setSize(20, 100);
    key.mouseDown(MouseOn(key, {5.0f, 50.0f}));
    key.mouseUp(MouseOn(key, {5.0f, 50.0f}));
    EXPECT_FALSE(key.GetToggleState());
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(EightPositionsKeyboardTest, ADiscreteKeyParameterFailsTheBuildersFinalPassAndLeavesNoKeys)
{
    // The keys are made once the whole layout is built: the refusal fails the build.
    WriteFiveKeys();
    WriteResource("layout.xml", R"(<rootnode><components x="0" y="0" w="PW" h="PH">)"
                                R"(<eight-positions-keyboard title="k" x="0" y="0" w="130" h="200" )"
                                R"(param="KeyboardNote61" img-path="kbd" midi-first="60" nb-keys="5"/>)"
                                "</components></rootnode>");
    // Declared ahead of the builder that receives its address, so it is destroyed after it.
    UI::SmartComponent root("root");
    root.setSize(400, 300);
    NoteBuilder builder(&mPresets, &root);
    builder.SetResourcesPath(mResources);
    // The refused note is the third of five. Keys for 60 and 61 could already exist when it is
    // reached, which is what the check for leftover keys at the end is about.
    builder.mParams.mDiscrete.insert(IdOfNote(62));
    EXPECT_FALSE(builder.BuildUI(ResourceFile("layout.xml"), "", false));
    auto* keyboard = dynamic_cast<EightPositionsKeyboard*>(builder.FindComponent("k"));
    ASSERT_NE(keyboard, nullptr);

    // One line, the builder's, and none in the keyboard's own words.
    std::vector<std::string> refusals;
    // Category, level and text are joined, so one string shows who logged the refusal and how
    // often.
    for (const UiTest::SLogLine& line : Logged())
        if (line.mText.find("Do not use a discrete parameter") != std::string::npos)
            refusals.push_back(line.mCategory + " " + line.mLevel + " " + line.mText);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].find("gui error "), std::string::npos) << refusals[0];
    EXPECT_NE(refusals[0].find("[ BuildUI ] [XML] Error on parse file " + ResourceFile("layout.xml") +
                               " : Do not use a discrete parameter for EightPositionsKeyboard keys"),
              std::string::npos)
        << refusals[0];
    for (uint32_t note = 60; note <= 64; ++note)
        EXPECT_EQ(keyboard->GetUpperKey(note), nullptr) << "keys are all or none, " << note;
    EXPECT_EQ(keyboard->GetKeyLayer().getNumChildComponents(), 0);
}

// The velocity is the press height over the key's 200 pixels, times 127 and cut to a whole number:
// 100 gives 63.5, so 63. The top edge gives 1 and not 0, as a 0 would be a release, and a point
// below the key is held at 127.
TEST_F(EightPositionsKeyboardTest, APressWritesTheVelocityOfItsHeightAndTheReleaseZero)
{
    auto keyboard = FiveKeys();
    struct SCase
    {
        int mY;
        int mVelocity;
    };
    for (const SCase& each : {SCase{0, 1}, {100, 63}, {200, 127}, {250, 127}})
    {
        SCOPED_TRACE(each.mY);
        EightPositionsKeyboardKey& c = Key(*keyboard, 60);
        Press(c, 10, each.mY);
        EXPECT_EQ(TakeCalls(), Gesture(60, each.mVelocity));
        Release(c);
        EXPECT_EQ(TakeCalls(), Gesture(60, 0));
    }
    // Each release must also take its note off the held list, or the keyboard would end it again
    // when it goes.
    EXPECT_TRUE(keyboard->GetHeldNotes().empty());
    EXPECT_TRUE(LoggedLine("EightPositionsKeyboard key clicked, param:KeyboardNote61 velocity:0"));
}

// The ratio says what part of the height is playable. Without the attribute it is 1.0 until a
// black key is pressed, then 60 inked rows out of 100 give 0.6. A press at 30 is halfway down the
// ink, so 63, and one at 60 already reaches 127.
TEST_F(EightPositionsKeyboardTest, ABlackKeyPlaysInFullBelowItsInk)
{
    {
        // Given: 60 of 200 pixels.
        auto keyboard = FiveKeys("black-key-height=\"60\"");
        EXPECT_FLOAT_EQ(keyboard->GetBlackKeyRatio(), 0.3f);
    }
    auto keyboard = FiveKeys();
    EXPECT_FLOAT_EQ(keyboard->GetBlackKeyRatio(), 1.0f);
    EightPositionsKeyboardKey& sharp = Key(*keyboard, 61);
    Press(sharp, 35, 30);
    EXPECT_FLOAT_EQ(keyboard->GetBlackKeyRatio(), 0.6f) << "learnt from the image at the first press";
    EXPECT_EQ(TakeCalls(), Gesture(61, 63));
    Release(sharp);
    TakeCalls();
    Press(sharp, 35, 60);
    EXPECT_EQ(TakeCalls(), Gesture(61, 127));
}

// An image index is the position less one: 0 at rest, 1 pressed, 2 beside a black key held on the
// left, 4 beside a white one, 6 with both down. D has C and C# to its left, so it passes through
// all of these states except pressed.
TEST_F(EightPositionsKeyboardTest, APressedKeyShadesItsRightNeighbour)
{
    auto keyboard = FiveKeys();
    EightPositionsKeyboardKey& c = Key(*keyboard, 60);
    EightPositionsKeyboardKey& d = Key(*keyboard, 62);
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(0, 0, 30, 200));

    // From the mouse: the write comes back to the key as its parameter's change.
    Press(c, 10, 100);
    SetFromElsewhere(*keyboard, 60, 63.0f / 127.0f);
    EXPECT_EQ(c.mImageIndex, 1u);
    EXPECT_EQ(d.mImageIndex, 4u) << "left white down: pos_5";
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(2, 0, 28, 200)) << "the second position's place and size";
    const juce::Image shot = Snapshot(*keyboard);
    // Row 150 lies below the black keys, so the two points show C and D with nothing over them.
    EXPECT_EQ(shot.getPixelAt(10, 150), ColourOf(60, 2));
    EXPECT_EQ(shot.getPixelAt(65, 150), ColourOf(62, 5));

    SetFromElsewhere(*keyboard, 61, 1.0f);
    EXPECT_EQ(Key(*keyboard, 61).mImageIndex, 1u);
    EXPECT_EQ(d.mImageIndex, 6u) << "both neighbours down: pos_7";
    // C goes up while C# is still down, so D must fall back to the state for C# alone and not to
    // rest.
    SetFromElsewhere(*keyboard, 60, 0.0f);
    EXPECT_EQ(d.mImageIndex, 2u) << "left black down: pos_3";
    SetFromElsewhere(*keyboard, 61, 0.0f);
    EXPECT_EQ(c.mImageIndex, 0u);
    EXPECT_EQ(d.mImageIndex, 0u);
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(0, 0, 30, 200));
    EXPECT_EQ(Snapshot(*keyboard).getPixelAt(65, 150), ColourOf(62, 1));
}

TEST_F(EightPositionsKeyboardTest, ADragMovesTheNoteAlongTheKeys)
{
    auto keyboard = FiveKeys();
    EightPositionsKeyboardKey& c = Key(*keyboard, 60);
    Press(c, 10, 30);
    TakeCalls();
    // Moving within the same key writes nothing; a gesture here would strike the note again.
    Drag(c, 20, 30);
    EXPECT_TRUE(TakeCalls().empty()) << "still on C";
    // C# takes 30 of its 100 rows, so 38. Its ratio is still 1.0, as the ink is measured on a
    // press and C# has only been dragged onto. D is 200 high, and the same y gives 19 there.
    Drag(c, 40, 30);
    EXPECT_EQ(TakeCalls(), Joined(Gesture(60, 0), Gesture(61, 38)));
    Drag(c, 70, 30);
    EXPECT_EQ(TakeCalls(), Joined(Gesture(61, 0), Gesture(62, 19)));
    Drag(c, 65, 150);
    EXPECT_TRUE(TakeCalls().empty()) << "moving left, low, over the sounding key";
    // The release arrives at C, which took the press, but has to end D, the note sounding now.
    Release(c);
    EXPECT_EQ(TakeCalls(), Gesture(62, 0));

    const std::vector<std::string> lines = SinkLines();
    // Gives the index of the first line with the text, or the number of lines if there is none.
    // The check that move is below that number comes first; release, being smaller still, is then
    // valid as an index too.
    const auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(text) != std::string::npos; }) -
               lines.begin();
    };
    const auto release = at("Drag kbd - release note 60");
    const auto move = at("Drag event from 60 to 61(velo:38)");
    ASSERT_LT(move, static_cast<long>(lines.size()));
    EXPECT_LT(release, move);
    EXPECT_NE(lines[static_cast<size_t>(release)].find("gui_event"), std::string::npos);
    EXPECT_NE(lines[static_cast<size_t>(move)].find("gui_event"), std::string::npos);
}

// A note left on would go on sounding in the host, so the keyboard ends what it holds when it is
// destroyed or hidden. After a glissando only the note under the pointer is held: 61 gets its
// release, and 60 had it during the drag.
TEST_F(EightPositionsKeyboardTest, HeldNotesEndWhenTheKeyboardGoesOrHides)
{
    {
        auto keyboard = FiveKeys();
        Press(Key(*keyboard, 60), 10, 100);
        TakeCalls();
    }
    EXPECT_EQ(TakeCalls(), Gesture(60, 0)) << "destroyed during a press";
    {
        auto keyboard = FiveKeys();
        EightPositionsKeyboardKey& c = Key(*keyboard, 60);
        Press(c, 10, 30);
        Drag(c, 40, 30);
        TakeCalls();
    }
    EXPECT_EQ(TakeCalls(), Gesture(61, 0)) << "destroyed during a glissando";

    auto keyboard = FiveKeys();
    Press(Key(*keyboard, 62), 60, 100);
    TakeCalls();
    keyboard->setVisible(false);
    EXPECT_EQ(TakeCalls(), Gesture(62, 0));
    // The mouse button comes up after hiding has already ended the note, so this must not write a
    // second release.
    Release(Key(*keyboard, 62));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(LoggedLine("Midi Note sent not enabled on EightPositionsKeyboard"));
    EXPECT_TRUE(LoggedLine("[LOG] ## key = 4294967295"));
}

TEST_F(EightPositionsKeyboardTest, TheMiddleKeysLieInFrontAndTheLayerScalesToTheWidth)
{
    // Remembered before the build and compared after it, as the test's own starting focus may be
    // none at all.
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    auto keyboard = FiveKeys("", 2 * kImagesWidth);
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), focused) << "the build takes no focus";
    juce::Component& layer = keyboard->GetKeyLayer();
    // A higher child index is nearer the front in JUCE. The order falls off from the middle note,
    // 62, towards both ends.
    const auto z = [&](uint32_t note) { return layer.getIndexOfChildComponent(keyboard->GetUpperKey(note)); };
    EXPECT_GT(z(62), z(61));
    EXPECT_GT(z(62), z(63));
    EXPECT_GT(z(61), z(60));
    EXPECT_GT(z(63), z(64));

    EXPECT_EQ(keyboard->GetImagesWidth(), kImagesWidth);
    // The keyboard is 260 wide and the images 130, so the layer is scaled by 2. Points below are
    // given in image pixels and doubled.
    EXPECT_FLOAT_EQ(keyboard->GetScaleX(), 2.0f);
    // D reaches over C# from x 45: the overlap belongs to D, the inner key.
    EXPECT_EQ(keyboard->getComponentAt(juce::Point<int>(2 * 47, 2 * 30)), keyboard->GetUpperKey(62));
    // At 40 there is only C#, since D begins at 45; this proves that the hit above was decided by
    // the stacking.
    EXPECT_EQ(keyboard->getComponentAt(juce::Point<int>(2 * 40, 2 * 30)), keyboard->GetUpperKey(61));
    const juce::Image shot = Snapshot(*keyboard);
    EXPECT_EQ(shot.getPixelAt(2 * 120, 2 * 50), ColourOf(64, 1));
}

TEST_F(EightPositionsKeyboardTest, ALayoutBuildsItThroughTheRegistry)
{
    WriteFiveKeys();
    EXPECT_EQ(BuildError<JuceKelvoraLib::DeclarativeUI::SmartComponent>(
                  "<eight-positions-keyboard title=\"k\" param=\"KeyboardNote61\" img-path=\"kbd\" midi-first=\"60\" "
                  "nb-keys=\"5\"/>",
                  [](const XmlTools::Node* node, const std::string& name, JuceKelvoraLib::DeclarativeUI::SShared& shared) {
                      // The registry's function takes one struct, so the lambda packs the three
                      // arguments BuildError supplies into it. The braces zero the fields that are
                      // not set here.
                      JuceKelvoraLib::DeclarativeUI::SWidgetArgs args{};
                      args.mElement = node;
                      args.mComponentName = name;
                      args.mShared = &shared;
                      return JuceKelvoraLib::DeclarativeUI::CreateEightPositionsKeyboard(args);
                  }),
              "built");
}
} // namespace

// The joystick: its frame follows both values on a square grid of image files, drags move both
// values relative to the press inside edit gestures, a double-click centres them, its texts use
// its display mappings, and the MIDI-learn overlay takes the frame's shape.

#include "XYTestSupport.h"

#include "../../FakeMidiAssignmentManager.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/widgets/xy/Joystick.h"

#include "basictools/StringUtils.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include <clocale>
#include <string>

using JuceKelvoraLib::Joystick;
namespace UI = JuceKelvoraLib::DeclarativeUI;
using namespace XYTest;

namespace
{
// Opaque, with blue at only 0x40, which lets the overlay test see the learning colour as a rise in
// blue.
const juce::Colour kFrameColour(0xFF20A040u);

class JoystickTest : public XYFixture
{
protected:
    void SetUp() override
    {
        // The base sets up first, then the name is set; it appears in the expected messages, as in
        // "joystick J: 2 parameters expected, got 1".
        XYFixture::SetUp();
        mWidgetName = "J";
    }
    // Frames stem1.png .. stemN.png of one colour, the top-left 4 x 4 corner transparent.
    void WriteFrames(const std::string& stem, int frames, int size = 40)
    {
        juce::Image image(juce::Image::ARGB, size, size, true);
        image.clear(image.getBounds(), kFrameColour);
        // Image::clear replaces pixels and does not blend, so the corner really ends up with alpha
        // 0.
        image.clear({0, 0, 4, 4}, juce::Colours::transparentBlack);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        // The length is passed because PNG data contains zero bytes, at which a plain C string
        // would end.
        const std::string png(static_cast<const char*>(bytes.getData()), bytes.getDataSize());
        // Numbers start at 1 and each file holds the same picture, so tests tell frames apart by
        // GetCurrentImageIndex(), not by pixels.
        for (int k = 1; k <= frames; ++k)
            WriteResource(stem + std::to_string(k) + ".png", png);
    }
    std::unique_ptr<Joystick> MakeJoystick(const std::string& attributes, int size = 40)
    {
        return Make<Joystick>("<joystick " + attributes + ">" + TwoParams() + "</joystick>", &Factory, size, size);
    }
    // The plain 25-frame grid.
    std::unique_ptr<Joystick> MakeGrid(const std::string& more = "")
    {
        // The frame number follows the whole stem: the files are stick_251.png to stick_2525.png,
        // while the attribute names stick_25.png, which is not itself written.
        WriteFrames("stick_25", 25);
        return MakeJoystick(R"(image="stick_25.png" )" + more);
    }
    void Set(Joystick& joystick, float x, float y)
    {
        // Both values are in the model before the single notification for X, so the joystick has
        // to read Y again as well, though only X is announced.
        Param(kX).mValue = x;
        Param(kY).mValue = y;
        joystick.OnParamValueChanged(kX);
    }
    static Joystick* Factory(const XmlTools::Node* node, const std::string& name, UI::SShared& shared)
    {
        // Static, so that it outlives each joystick built with its address while Factory stays a
        // plain function without state.
        static UiTest::FakeMidiAssignmentManager midi;
        return Joystick::Create(node, name, &midi, shared);
    }
};
} // namespace

TEST_F(JoystickTest, TheFrameFollowsBothValuesOnTheGrid)
{
    WriteFrames("stick", 10);
    // Frames count from 1, row by row from the top left, and Y = 1 is the top row. With 25 frames
    // the grid is 5 x 5: the centre is 2 * 5 + 2 + 1 = 13, and X = 1 stays in column 4, giving 0 *
    // 5 + 4 + 1 = 5. Ten frames give 3 x 3, so the last reachable frame is 9 and the tenth is left
    // over. Rotated, (1, 1) lands at the right end of the middle row: 2 * 5 + 4 + 1 = 15.
    const struct
    {
        const char* mWhat;
        const char* mAttributes;
        float mX;
        float mY;
        int mFrame;
    } cases[] = {
        {"top left", R"(image="stick_25.png")", 0.0f, 1.0f, 1},
        {"bottom right", R"(image="stick_25.png")", 1.0f, 0.0f, 25},
        {"centre", R"(image="stick_25.png")", 0.5f, 0.5f, 13},
        {"X exactly 1 is column 4 of the top row", R"(image="stick_25.png")", 1.0f, 1.0f, 5},
        {"10 frames: a 3 x 3 grid", R"(image="stick.png" image-nb="10")", 1.0f, 0.0f, 9},
        {"45 degrees: the centre", R"(image="stick_25.png" rotate="1")", 0.5f, 0.5f, 13},
        {"45 degrees: X up the diagonal", R"(image="stick_25.png" rotate="1")", 1.0f, 1.0f, 15},
    };
    WriteFrames("stick_25", 25);
    for (const auto& c : cases)
    {
        auto joystick = MakeJoystick(c.mAttributes);
        // Moves to another position first, so the frame checked below results from an update and
        // not just from the state after building.
        Set(*joystick, 0.3f, 0.3f);
        Set(*joystick, c.mX, c.mY);
        EXPECT_EQ(joystick->GetCurrentImageIndex(), c.mFrame) << c.mWhat;
    }
}

TEST_F(JoystickTest, TheFrameCountComesFromTheFileNameOrImageNb)
{
    WriteFrames("stick_25", 25);
    WriteFrames("stick", 2);
    // One file exists under a name that claims 5000 frames; the expected failure is the limit of
    // 4096, not a missing image.
    WriteFrames("stick_5000", 1);
    EXPECT_EQ(MakeJoystick(R"(image="stick_25.png")")->GetFrameCount(), 25);
    EXPECT_EQ(MakeJoystick(R"(image="stick_25.png" image-nb="9")")->GetFrameCount(), 25) << "the name wins";
    // The name stick.png carries no count, which is what makes image-nb required here.
    EXPECT_EQ(BuildFailure<Joystick>(R"(<joystick image="stick.png">)" + TwoParams() + "</joystick>", &Factory),
              "Attribute (image-nb) required not defined");
    EXPECT_EQ(BuildFailure<Joystick>(R"(<joystick image="gone_25.png">)" + TwoParams() + "</joystick>", &Factory),
              "Can't find image gone_25.png for joystick J");
    EXPECT_EQ(BuildFailure<Joystick>(R"(<joystick image="stick_5000.png">)" + TwoParams() + "</joystick>", &Factory),
              "attribute image-nb too big: 5000 (max 4096)");
    // The limit holds for a count from the attribute too, with 4097 as the first value refused.
    EXPECT_EQ(BuildFailure<Joystick>(R"(<joystick image="stick.png" image-nb="4097">)" + TwoParams() + "</joystick>",
                                     &Factory),
              "attribute image-nb too big: 4097 (max 4096)");
    // Two parameters are a precondition of building: with only PX bound the joystick is refused,
    // not built with one dead axis.
    EXPECT_EQ(BuildFailure<Joystick>(R"(<joystick image="stick_25.png" param="PX"/>)", &Factory),
              "joystick J: 2 parameters expected, got 1");
}

TEST_F(JoystickTest, DragsMoveBothValuesFromThePressValues)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys ctrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // A plain drag covers the full range in 250 pixels, with Ctrl in 4000. From X = 0.2, 250
    // pixels right give 1.2, clamped to 1, or with Ctrl 0.2 + 250 / 4000 = 0.2625. Screen y grows
    // downwards, so -25 pixels raise Y by 25 / 250, from 0.3 to 0.4.
    const struct
    {
        const char* mWhat;
        const char* mAttributes;
        juce::ModifierKeys mMods;
        float mDx;
        float mDy;
        float mX;
        float mY;
    } cases[] = {
        {"250 px right: clamped at 1", "", left, 250, 0, 1.0f, 0.3f},
        {"with Ctrl: 250 / 4000", "", ctrl, 250, 0, 0.2625f, 0.3f},
        {"up raises Y", "", left, 0, -25, 0.2f, 0.4f},
        {"no movement moves nothing", "", left, 0, 0, 0.2f, 0.3f},
        {"no movement at 45 degrees", R"(rotate="1")", left, 0, 0, 0.2f, 0.3f},
    };
    for (const auto& c : cases)
    {
        auto joystick = MakeGrid(c.mAttributes);
        // Set again for each row, since the previous row's drag has changed the model, and before
        // the press, whose values the drag starts from.
        Param(kX).mValue = 0.2f;
        Param(kY).mValue = 0.3f;
        PressAndDrag(*joystick, c.mMods, 10, 10, 10 + c.mDx, 10 + c.mDy);
        EXPECT_NEAR(Param(kX).mValue, c.mX, 1e-5f) << c.mWhat;
        EXPECT_NEAR(Param(kY).mValue, c.mY, 1e-5f) << c.mWhat;
    }

    // At 45 degrees a horizontal or vertical drag moves both values. X grows towards the upper
    // right and Y towards the lower right, so moving right raises both, while moving down lowers X
    // and raises Y. Only the directions are checked.
    auto rotated = MakeGrid(R"(rotate="1")");
    Param(kX).mValue = 0.5f;
    Param(kY).mValue = 0.5f;
    PressAndDrag(*rotated, left, 10, 10, 30, 10);
    EXPECT_GT(Param(kX).mValue, 0.5f) << "right raises X at 45 degrees";
    EXPECT_GT(Param(kY).mValue, 0.5f) << "and Y";
    // Back to the centre, so that the second drag is judged from the same start as the first.
    Param(kX).mValue = 0.5f;
    Param(kY).mValue = 0.5f;
    PressAndDrag(*rotated, left, 10, 10, 10, 30);
    EXPECT_LT(Param(kX).mValue, 0.5f) << "down lowers X at 45 degrees";
    EXPECT_GT(Param(kY).mValue, 0.5f) << "and raises Y";
}

TEST_F(JoystickTest, APressAndReleaseOpenAndCloseBothGestures)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    auto joystick = MakeGrid();
    Param(kX).mValue = 0.2f;
    Param(kY).mValue = 0.3f;
    // Take() empties the journal, so the list compared below starts with the press.
    Model().Take();
    PressAndDrag(*joystick, left, 10, 10, 20, 10);
    Release(*joystick, left, 10, 10, 20, 10);
    // Ten pixels make 10 / 250 = 0.04, hence X at 0.24. Y is written as well, with its old value,
    // although the mouse did not move vertically. The release adds no write, only the two ends.
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"begin 1", "begin 2", "select 1", "set 1 0.24 notify",
                                                         "set 2 0.3 notify", "end 1", "end 2"}));

    const juce::ModifierKeys shift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    // A press without a drag: both gestures open and close with no value written, and only the
    // selected parameter differs from the plain press.
    joystick->mouseDown(StripTest::PointerAt(*joystick, shift, 10, 10, 10, 10));
    Release(*joystick, shift, 10, 10, 10, 10);
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"begin 1", "begin 2", "select 2", "end 1", "end 2"}))
        << "Shift selects Y for MIDI learn";
}

TEST_F(JoystickTest, InMidiLearnModeGesturesRunButNoValueChanges)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    auto joystick = MakeGrid();
    Param(kX).mValue = 0.2f;
    Param(kY).mValue = 0.3f;
    // Learn mode is switched on through X alone, yet the drag below may write neither value.
    joystick->GetMidiAssignable(kX).SetMidiLearnMode(true);
    Model().Take();
    PressAndDrag(*joystick, left, 10, 10, 200, 0);
    Release(*joystick, left, 10, 10, 200, 0);
    // The begin and end pairs and the selection remain, because a press is how a parameter is
    // picked for learning; only the "set" entries are absent.
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"begin 1", "begin 2", "select 1", "end 1", "end 2"}));
    joystick->mouseDoubleClick(StripTest::PointerAt(*joystick, left, 10, 10, 10, 10, 2));
    EXPECT_TRUE(Model().Take().empty()) << "no reset while learning";
}

TEST_F(JoystickTest, DisablingOrDestroyingMidDragEndsTheGesturesOnce)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    auto joystick = MakeGrid();
    PressAndDrag(*joystick, left, 10, 10, 20, 10);
    // Drops the begins and the writes of the drag, leaving just what disabling adds.
    Model().Take();
    joystick->setEnabled(false);
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"end 1", "end 2"}));
    // Neither the late release nor the destructor may end the gestures again: each begin is
    // matched by exactly one end.
    Release(*joystick, left, 10, 10, 20, 10);
    joystick.reset();
    EXPECT_TRUE(Model().Take().empty()) << "ended once";

    joystick = MakeGrid();
    PressAndDrag(*joystick, left, 10, 10, 20, 10);
    Model().Take();
    // Destroyed with the button still down, the joystick has to close both gestures itself, as no
    // release will reach it.
    joystick.reset();
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"end 1", "end 2"}));
}

TEST_F(JoystickTest, ADoubleClickCentresBothValues)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys ctrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    auto joystick = MakeGrid();
    Param(kX).mValue = 0.2f;
    Param(kY).mValue = 0.9f;
    Model().Take();
    // With Ctrl the current values are written back, and the entries lack "notify", unlike those
    // of the real reset below.
    joystick->mouseDoubleClick(StripTest::PointerAt(*joystick, ctrl, 10, 10, 10, 10, 2));
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"set 1 0.2", "set 2 0.9"})) << "Ctrl keeps the values";
    joystick->mouseDoubleClick(StripTest::PointerAt(*joystick, left, 10, 10, 10, 10, 2));
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"set 1 0.5 notify", "set 2 0.5 notify"}));
    // One parameter that refuses the reset blocks both: X is resetable and off centre at 0.2, but
    // is not written either.
    Param(kY).mResetable = false;
    Param(kX).mValue = 0.2f;
    joystick->mouseDoubleClick(StripTest::PointerAt(*joystick, left, 10, 10, 10, 10, 2));
    EXPECT_TRUE(Model().Take().empty()) << "one parameter not resetable";
}

TEST_F(JoystickTest, TextsUseTheMappingOfTheirAxis)
{
    // Linear from 20 to 20000 with no decimals: 0.5 gives 20 + 0.5 * 19980 = 10010. X has no
    // mapping, so its text is the plain value.
    MappingTools::GetPotardMapping(Param(kY).mMapping, "linear", 0, 20.0f, 20000.0f);
    auto joystick = MakeGrid();
    Param(kX).mValue = 0.5f;
    Param(kY).mValue = 0.5f;
    EXPECT_EQ(joystick->GetParamValueText(kY), "10010");
    EXPECT_EQ(joystick->GetParamValueText(kX), StringUtils::FloatToString(0.5f, -1));
    // An id that belongs to neither axis gives the text of 0 and does not fail.
    EXPECT_EQ(joystick->GetParamValueText(77), StringUtils::FloatToString(0.0f, -1));

    // The parameter's own 20 to 20000 mapping is still set on Y, so "0.50" instead of "10010"
    // shows that the layout's mapping wins.
    auto mapped = MakeGrid(R"(mapping-min="0" mapping-max="1" mapping-precision="2")");
    EXPECT_EQ(mapped->GetParamValueText(kY), "0.50") << "the layout's mapping for both axes";

    // Called with null, setlocale only reports the current locale. The name is copied because
    // later calls may overwrite the returned string.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8"})
    {
        // German numbers use a decimal comma, which must not get into the text. If the system
        // lacks this locale, setlocale changes nothing and the pass repeats the "C" case.
        std::setlocale(LC_NUMERIC, locale);
        std::vector<UI::SParamInfo> infos;
        mapped->GetParamInfos(infos);
        // Both axes share one entry, which takes its id and name from X.
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos[0].mValueString, "X:0.500, Y:0.500") << locale;
        EXPECT_EQ(infos[0].mParamId, static_cast<int32_t>(kX));
        EXPECT_EQ(infos[0].mName, "PX");
    }
    std::setlocale(LC_NUMERIC, saved.c_str());

    // At X = 1 the mapped value is 1e30, whose fixed notation has 31 digits before the point, so
    // the text must not be cut to a short buffer. A float holds 1e30 only approximately, hence the
    // check of the leading digits and of the ".000" before Y.
    MappingTools::GetPotardMapping(Param(kX).mMapping, "linear", -1, 0.0f, 1e30f);
    Param(kX).mValue = 1.0f;
    auto huge = MakeGrid();
    std::vector<UI::SParamInfo> infos;
    huge->GetParamInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    const std::string& text = infos[0].mValueString;
    EXPECT_EQ(text.rfind("X:1000000", 0), 0u) << text;
    EXPECT_NE(text.find(".000, Y:"), std::string::npos) << text;
}

TEST_F(JoystickTest, TheFrameFillsTheBoundsAndTheOverlayTakesItsShape)
{
    // Frames of 20 pixels in a 40 pixel widget are drawn at twice their size. The point (38, 38)
    // has colour only if the frame is scaled, and the 4 x 4 transparent corner grows to 8 x 8,
    // which still contains (2, 2).
    WriteFrames("stick_25", 25, 20);
    auto joystick = MakeJoystick(R"(image="stick_25.png")", 40);
    Set(*joystick, 0.5f, 0.5f);
    juce::Image image = Snapshot(*joystick);
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(38, 38), kFrameColour, 2)) << "scaled to the bounds";
    EXPECT_EQ(image.getPixelAt(2, 2).getAlpha(), 0) << "the frame's transparent corner";

    joystick->GetMidiAssignable(kX).SetMidiLearnMode(true);
    image = Snapshot(*joystick);
    // The middle of the widget, where the frame is opaque and the overlay therefore shows; at (2,
    // 2) the frame's alpha of 0 must keep it away.
    const juce::Colour learning = image.getPixelAt(20, 20);
    EXPECT_FALSE(PixelChecks::NearColour(learning, kFrameColour, 8)) << "the overlay colour over the frame";
    EXPECT_GT(learning.getBlue(), kFrameColour.getBlue());
    EXPECT_EQ(image.getPixelAt(2, 2).getAlpha(), 0) << "a transparent frame pixel stays transparent";
}

TEST_F(JoystickTest, AFailingWriteIsLoggedAndTheGestureStillEnds)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    auto joystick = MakeGrid();
    // X is written first, so its exception also stops the write of Y: the journal at the end has
    // no "set 2".
    Param(kX).mThrows = true;
    Model().Take();
    EXPECT_NO_THROW(PressAndDrag(*joystick, left, 10, 10, 20, 10));
    // Comes while the drag's gesture is still open, and its failure is logged under the handler's
    // own name, apart from the drag's.
    EXPECT_NO_THROW(joystick->mouseDoubleClick(StripTest::PointerAt(*joystick, left, 10, 10, 10, 10, 2)));
    Release(*joystick, left, 10, 10, 20, 10);
    EXPECT_EQ(CountLogged("gui", "error", "J mouseDrag: parameter 1 is gone"), 1);
    EXPECT_EQ(CountLogged("gui", "error", "J mouseDoubleClick: parameter 1 is gone"), 1);
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"begin 1", "begin 2", "select 1", "end 1", "end 2"}));
}

TEST_F(JoystickTest, TheAttributeTableAddsTheFrameCountAndTheRotation)
{
    auto joystick = MakeGrid(R"(rotate="1")");
    // The table's getters and setters take the joystick as an argument, so each call below names
    // the object it works on.
    const JuceKelvoraLib::AttributesMap& table = joystick->GetAttributesMap();
    EXPECT_EQ(table.GetName(), "joystick");
    EXPECT_NE(table.FindEntry("fg-color"), nullptr) << "the component's own entries";
    // The layout did not set image-nb; the 25 comes from the file name and is still readable
    // through the attribute.
    EXPECT_EQ(table.GetEntry("image-nb").mGetter(*joystick).ToIntValue(), 25);
    EXPECT_TRUE(table.GetEntry("rotate").mGetter(*joystick).ToBool());
    table.GetEntry("image-nb").mSetter(*joystick, JuceKelvoraLib::AttributeValue(int64_t{9}));
    table.GetEntry("rotate").mSetter(*joystick, JuceKelvoraLib::AttributeValue(false));
    EXPECT_EQ(joystick->GetFrameCount(), 9);
    EXPECT_FALSE(joystick->IsRotated());
    // The default belongs to the table entry, so it stays 1 whatever count the joystick holds.
    EXPECT_EQ(table.GetEntry("image-nb").mDefault.ToIntValue(), 1);
}

TEST_F(JoystickTest, TheTableReadsTheCountAsAWideIntegerAndRefusesWhatNoIntHolds)
{
    auto joystick = MakeGrid();
    const JuceKelvoraLib::AttributesMap& table = joystick->GetAttributesMap();
    const auto& count = table.GetEntry("image-nb");
    // Starts from a known count of 4, against which the refused write is compared at the end.
    count.mSetter(*joystick, JuceKelvoraLib::AttributeValue(int64_t{4}));
    const JuceKelvoraLib::AttributeValue read = count.mGetter(*joystick);
    EXPECT_EQ(read.Index(), JuceKelvoraLib::AttributeValue::kSigned);
    EXPECT_EQ(read.ToIntValue(), 4);
    try
    {
        // 1 << 40 is 1099511627776, far above the largest int. Its low 32 bits are all zero, so a
        // silent narrowing would set the count to 0.
        count.mSetter(*joystick, JuceKelvoraLib::AttributeValue(int64_t{1} << 40));
        ADD_FAILURE() << "no failure";
    }
    catch (const std::exception& error)
    {
        // The try block is there for this comparison: the message has to quote the refused value
        // in full.
        EXPECT_STREQ(error.what(), "Attribute value '1099511627776' doesn't fit in an int.");
    }
    EXPECT_EQ(joystick->GetFrameCount(), 4) << "the count stays";

    const auto& rotate = table.GetEntry("rotate");
    // The rotation also accepts numbers: a nonzero integer such as 2 turns it on and 0.0 turns it
    // off.
    rotate.mSetter(*joystick, JuceKelvoraLib::AttributeValue(int64_t{2}));
    EXPECT_TRUE(joystick->IsRotated());
    rotate.mSetter(*joystick, JuceKelvoraLib::AttributeValue(0.0));
    EXPECT_FALSE(joystick->IsRotated());
}

TEST_F(JoystickTest, ADragLogsBothAxesXFirstOnlyWhileTheCategoryIsOn)
{
    // Builds a fresh joystick at the centre, drags it 10 pixels to the right and returns only the
    // "gui_event" lines of that drag, each with its level in front.
    const auto dragLines = [this](juce::ModifierKeys mods) {
        auto joystick = MakeGrid();
        Param(kX).mValue = 0.5f;
        Param(kY).mValue = 0.5f;
        // Logged() returns the whole log so far. Its length is taken after the joystick is built,
        // so lines from building it or from earlier drags are left out.
        const size_t earlier = Logged().size();
        PressAndDrag(*joystick, mods, 10, 10, 20, 10);
        const std::vector<UiTest::SLogLine> logged = Logged();
        std::vector<std::string> texts;
        for (size_t i = earlier; i < logged.size(); ++i)
            if (logged[i].mCategory == "gui_event")
                texts.push_back(logged[i].mLevel + " " + logged[i].mText);
        return texts;
    };
    Configure("LogInRelease 1\ngui debug\ngui_event notice\n");
    const std::vector<std::string> left = dragLines(juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ(left.size(), 2u);
    // 10 / 250 = 0.04 takes X from 0.5 to 0.54. One log entry spans four lines of text, so two
    // entries mean one per axis.
    EXPECT_EQ(left[0], "notice Joystick::MouseDrag mGuiOldValueNormalizedX=0.5 - mParamFloatValue=0.54\n"
                       "[LOG] ## sensitivity = 250\n[LOG] ## mouseDiffX = 0.04\n[LOG] ## offsetX = 10");
    // Y does not move, so its value stays at 0.5. Only the start is compared, which leaves the
    // number after mouseDiffY open.
    EXPECT_EQ(left[1].rfind("notice Joystick::MouseDrag mGuiOldValueNormalizedY=0.5 - mParamFloatValue=0.5\n", 0), 0u)
        << left[1];
    EXPECT_NE(left[1].find("\n[LOG] ## mouseDiffY = "), std::string::npos);

    // A drag with the right button has the fine sensitivity of 4000, the same as Ctrl with the
    // left button.
    const std::vector<std::string> right = dragLines(juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ(right.size(), 2u);
    EXPECT_NE(right[0].find("\n[LOG] ## sensitivity = 4000\n"), std::string::npos) << right[0];

    // Warning ranks above notice, so the same drag leaves no line, although the gui category is
    // still at debug.
    Configure("LogInRelease 1\ngui debug\ngui_event warning\n");
    EXPECT_TRUE(dragLines(juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier)).empty());
}

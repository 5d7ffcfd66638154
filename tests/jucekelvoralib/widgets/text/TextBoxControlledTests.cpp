// The text box bound to a parameter: what a committed text writes, what the box shows after,
// the edit gesture around one editing, and the factory's choices and refusals.

#include "TextBoxTestSupport.h"

#include <algorithm>
#include <functional>

using namespace TextBoxTest;

namespace
{
// A typical test builds a box with Bound, drives it, then compares the journal with the exact
// lines expected. One write, gesture line or notify flag too many therefore fails just as a
// missing one does.
class BoundTextBoxTest : public TextBoxFixture
{
protected:
    void SetUp() override
    {
        TextBoxFixture::SetUp();
        // The fields are name, item count, data size, value and bytes. Eight items give the
        // indices 0 to 7, and index i is held as the value i/7.
        mTextModel.mParams[1] = {"Disc8", 8, 0, 0.0f, {}};
        mTextModel.mParams[2] = {"Disc1", 1, 0, 0.0f, {}};
        // The byte block is made as long as the declared size, because the controller reports the
        // two from separate fields.
        mTextModel.mParams[3] = {"Data2", 0, 2, 0.0f, std::vector<unsigned char>(2)};
        mTextModel.mParams[4] = {"Data4", 0, 4, 0.0f, std::vector<unsigned char>(4)};
        mTextModel.mParams[5] = {"Data8", 0, 8, 0.0f, std::vector<unsigned char>(8)};
        // With neither items nor a data size this parameter is continuous, the kind the factory
        // refuses.
        mTextModel.mParams[6] = {"Cont", 0, 0, 0.0f, {}};
    }

    // The journal's writes, without the gesture lines.
    std::vector<std::string> Writes()
    {
        // Take empties the whole journal, so the gesture lines skipped here are gone as well and a
        // later Gestures() would not see them.
        std::vector<std::string> writes;
        for (const std::string& line : mTextModel.Take())
            if (line != "begin" && line != "end")
                writes.push_back(line);
        return writes;
    }

    // The journal's gesture lines.
    std::vector<std::string> Gestures()
    {
        // As in Writes(), the journal is emptied: the write lines are dropped for good.
        std::vector<std::string> gestures;
        for (const std::string& line : mTextModel.Take())
            if (line == "begin" || line == "end")
                gestures.push_back(line);
        return gestures;
    }
};
} // namespace

TEST_F(BoundTextBoxTest, ACommittedTextWritesTheParameterAndShowsWhatItHolds)
{
    mTextModel.mParams[1].mValue = 3.0f / 7.0f;
    // With offset 1, typing 3 means index 2, written as 2/7 = 0.285714. Typing 9 means index 8,
    // which is clamped to 7, written as 1 and shown as 8. Numbers go into data blocks lowest byte
    // first: 305419896 is 0x12345678 and becomes 78 56 34 12. The string ending in a two-byte
    // character needs five bytes, so in a block of four that character is left out whole and the
    // last byte stays zero.
    const struct
    {
        const char* mAttributes;
        const char* mTyped;
        // In these rows "notify" appears where the typed number was out of range and had to be
        // clamped; an index in range is written without it.
        std::vector<std::string> mWritten;
        const char* mTextAfter;
    } cases[] = {
        {R"(param="Disc8" discrete-offset="1" data-type="dec")", "3", {"set 0.285714"}, "3"},
        {R"(param="Disc8" discrete-offset="1" data-type="dec")", "9", {"set 1 notify"}, "8"},
        {R"(param="Disc8" discrete-offset="1" data-type="dec")", "0", {"set 0 notify"}, "1"},
        {R"(param="Disc1" discrete-offset="1" data-type="dec")", "5", {"set 0 notify"}, "1"},
        {R"(param="Disc8" data-type="dec")", "1234567890", {}, "3"},
        {R"(param="Disc8" data-type="hex")", "5", {"set 0.714286"}, "0x5"},
        // The offset is added and taken away in 64 bits: no overflow at the int limits.
        {R"(param="Disc8" discrete-offset="2147483647" data-type="dec")", "5", {"set 0 notify"}, "2147483647"},
        {R"(param="Data4" data-type="hex")", "ff", {"data FF 00 00 00"}, "0xff"},
        {R"(param="Data2" data-type="hex")", "ff", {"data FF 00"}, "0xff"},
        {R"(param="Data8" data-type="string")", "abc", {"data 61 62 63 00 00 00 00 00"}, "abc"},
        {R"(param="Data4" data-type="string")", "abc\xC3\xA9", {"data 61 62 63 00"}, "abc"},
        {R"(param="Data4" data-type="dec")", "305419896", {"data 78 56 34 12"}, "305419896"},
        {R"(param="Data4" data-type="dec")", "99999999999", {"data FF FF FF FF"}, "4294967295"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(std::string(each.mAttributes) + " typed " + each.mTyped);
        // The rows share one model, so each must start from index 3 again. The row typing 0 leaves
        // Disc8 at 0, and the ten-digit row, which writes nothing, expects the untouched 3.
        mTextModel.mParams[1].mValue = 3.0f / 7.0f;
        // Only the contents are cleared; the blocks keep their sizes, which the box reads through
        // GetData.
        for (uint32_t id : {3u, 4u, 5u})
            std::fill(mTextModel.mParams[id].mData.begin(), mTextModel.mParams[id].mData.end(), 0);
        auto box = Bound(std::string("<textbox editable=\"1\" ") + each.mAttributes + "/>");
        box->SetText(each.mTyped);
        EXPECT_EQ(Writes(), each.mWritten);
        EXPECT_EQ(box->GetText(), each.mTextAfter);
        // The editor has to show the corrected text too, not what was typed.
        EXPECT_EQ(box->mEditor.getText().toStdString(), each.mTextAfter);
    }
}

TEST_F(BoundTextBoxTest, TheTextFollowsTheParameterWithoutWritingBack)
{
    auto box = Bound(R"(<textbox editable="1" param="Data8"/>)");
    TextRecorder recorder;
    recorder.Watch(*box, "TextChanged");
    // This refers to the model's own bytes, so assigning to it changes what the controller returns
    // without passing through SetData or leaving a journal line.
    auto& data = mTextModel.mParams[5].mData;
    data = {'h', 'i', 0, 'x', 0, 0, 0, 0};
    box->OnParamValueChanged(5);
    EXPECT_EQ(box->GetText(), "hi") << "the text ends at the first zero byte";
    // 0xC3 opens a two-byte UTF-8 character, but a zero follows it, so the character is
    // incomplete.
    data = {'o', 'k', 0xC3, 0, 0, 0, 0, 0};
    box->OnParamValueChanged(5);
    EXPECT_EQ(box->GetText(), "ok\xEF\xBF\xBD") << "a broken character reads as U+FFFD";
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"TextChanged hi", "TextChanged ok\xEF\xBF\xBD"}));
    // The whole journal is checked, so a gesture opened by a mere refresh would fail here as well.
    EXPECT_TRUE(mTextModel.Take().empty());

    // The offset is added for display: value 1 is index 7, and 7 - 3 gives 0x4. Value 0 is index 0
    // and gives -3, written with the sign before the prefix.
    auto discrete = Bound(R"(<textbox param="Disc8" data-type="hex" discrete-offset="-3"/>)");
    mTextModel.mParams[1].mValue = 1.0f;
    discrete->OnParamValueChanged(1);
    EXPECT_EQ(discrete->GetText(), "0x4");
    mTextModel.mParams[1].mValue = 0.0f;
    discrete->OnParamValueChanged(1);
    EXPECT_EQ(discrete->GetText(), "-0x3");
    EXPECT_TRUE(mTextModel.Take().empty());
}

TEST_F(BoundTextBoxTest, AnEllipsizedBoundBoxWritesNothingForAClickInAndOut)
{
    const std::string full = "A long preset comment of forty letters..";
    // The text takes 40 of the 64 bytes, and the zeros after it mark where it ends.
    std::vector<unsigned char> block(64, 0);
    std::copy(full.begin(), full.end(), block.begin());
    mTextModel.mParams[7] = {"Data64", 0, 64, 0.0f, block};
    auto box = Bound(R"(<textbox editable="1" ellipsize="1" param="Data64"/>)", 60);
    box->OnParamValueChanged(7);
    ASSERT_EQ(box->GetText(), full);
    ASSERT_TRUE(box->mTextShortened);
    // Whatever loading the text may have journaled is discarded, so that the check below covers
    // the click alone.
    mTextModel.Take();
    box->mouseDown(ButtonTest::MouseAt(*box, ButtonTest::LeftButton()));
    // The listener method is called directly, which ends the editing without needing a second
    // component to take the focus.
    box->textEditorFocusLost(box->mEditor);
    Flush();
    // Writes() ignores gesture lines, so an empty begin and end pair would be accepted; a data
    // line, above all one holding the shortened text, would not.
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(box->GetText(), full);
    EXPECT_TRUE(box->mTextShortened) << "shown shortened again once the editing is over";
}

TEST_F(BoundTextBoxTest, OneGestureSpansEveryWriteOfOneEditing)
{
    using Ender = std::function<void(std::unique_ptr<TextBoxControlled>&)>;
    // The enders take the owning pointer by reference, so that the last one can destroy the box
    // itself.
    const std::pair<const char*, Ender> enders[] = {
        {"return", [](auto& box) { Press(*box, juce::KeyPress::returnKey); }},
        {"escape", [](auto& box) { Press(*box, juce::KeyPress::escapeKey); }},
        {"a plain focus loss", [](auto& box) { box->textEditorFocusLost(box->mEditor); }},
        {"SetEditable(false)", [](auto& box) { box->SetEditable(false); }},
        {"disabling", [](auto& box) { box->setEnabled(false); }},
        {"destruction", [](auto& box) { box.reset(); }},
    };
    for (const auto& [name, end] : enders)
    {
        SCOPED_TRACE(name);
        // The model outlives each box, so the text left by the previous ender is cleared to make
        // the expected bytes the same for each case.
        std::fill(mTextModel.mParams[5].mData.begin(), mTextModel.mParams[5].mData.end(), 0);
        auto box = Bound(R"(<textbox editable="1" param="Data8"/>)");
        box->mouseDown(ButtonTest::MouseAt(*box, ButtonTest::LeftButton()));
        // A message per key: keys typed faster than the messages run are committed together.
        for (const char* key : {"a", "b"})
        {
            Type(*box, key);
            Flush();
        }
        // Two writes but a single "begin": the gesture stays open between keystrokes. The journal
        // is read in place here and emptied just below.
        EXPECT_EQ(mTextModel.mJournal,
                  (std::vector<std::string>{"begin", "data 61 00 00 00 00 00 00 00", "data 61 62 00 00 00 00 00 00"}));
        mTextModel.Take();
        end(box);
        Flush();
        const std::vector<std::string> gestures = Gestures();
        // An ender may write once more before it closes the gesture, as Escape does, so the checks
        // ask only for a final "end" and for no second one.
        ASSERT_FALSE(gestures.empty());
        EXPECT_EQ(gestures.back(), "end");
        EXPECT_EQ(std::count(gestures.begin(), gestures.end(), "end"), 1);
        // After the destruction case there is no box left to ask.
        if (box != nullptr)
            EXPECT_FALSE(box->IsGestureOpen());
    }
}

TEST_F(BoundTextBoxTest, EscapeWritesTheRestoredTextInsideTheGesture)
{
    auto box = Bound(R"(<textbox editable="1" param="Data4" data-type="hex" immediate-text-update="0"/>)");
    // This commits 0xa before the editing starts; its write is then cleared from the journal.
    box->SetText("a");
    mTextModel.Take();
    box->SetEditingState(true);
    Type(*box, "b");
    Press(*box, juce::KeyPress::escapeKey);
    Flush();
    // The uncommitted "b" never reaches the parameter. Escape writes the old value 0x0A again, and
    // that write has to lie between "begin" and "end".
    EXPECT_EQ(mTextModel.Take(), (std::vector<std::string>{"begin", "data 0A 00 00 00", "end"}));
    EXPECT_EQ(box->GetText(), "0xa");
}

TEST_F(BoundTextBoxTest, SetEditableFalseCommitsWithoutOpeningAGesture)
{
    auto box = Bound(R"(<textbox editable="1" param="Data4" data-type="dec" immediate-text-update="0"/>)");
    Type(*box, "12");
    box->SetEditable(false);
    // There is no Flush before this check, so SetEditable itself must have committed the text. 12
    // is 0x0C.
    EXPECT_EQ(mTextModel.Take(), (std::vector<std::string>{"data 0C 00 00 00"}));
}

TEST_F(BoundTextBoxTest, AControllerThatThrowsIsLoggedAndEndsTheGesture)
{
    auto box = Bound(R"(<textbox editable="1" param="Data8"/>)");
    // This is set after the box is built, so that only the write caused by typing fails.
    mTextModel.mThrowOnWrite = true;
    Type(*box, "a");
    Flush();
    // The controller throws before it journals anything, so no data line appears. The "end" shows
    // that the gesture is closed even when the write inside it fails.
    EXPECT_EQ(mTextModel.Take(), (std::vector<std::string>{"begin", "end"}));
    EXPECT_FALSE(box->IsGestureOpen());
    // Exactly one line is wanted: the failure must be reported, but not again by a caller further
    // up.
    int lines = 0;
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "error" &&
            line.mText.find("[ textEditorTextChanged ] textbox t: the host refused") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(BoundTextBoxTest, TheFactoryBuildsPlainBoxesBoundBoxesOrRefuses)
{
    // A data type alone does not bind a box; without a parameter both element names give the plain
    // class.
    for (const char* xml : {R"(<textbox data-type="hex"/>)", R"(<data_message_textbox data-type="dec"/>)"})
    {
        auto box = Box(xml);
        EXPECT_EQ(dynamic_cast<TextBoxControlled*>(box.get()), nullptr) << xml;
    }
    // Here the parameter decides, whichever of the three element names is used.
    for (const char* xml : {R"(<data_message_textbox param="Data4"/>)", R"(<textboxcontrolled param="Data4"/>)",
                            R"(<textbox param="Disc8" data-type="hex"/>)"})
    {
        auto box = Box(xml);
        EXPECT_NE(dynamic_cast<TextBoxControlled*>(box.get()), nullptr) << xml;
    }
    const UITest::Xml style(R"(<style param="Disc8" data-type="dec"/>)");
    // The map holds a bare pointer into the style's document, so style must stay alive while the
    // box is being built.
    TextShared().mPredefinedStyles["bound"] = const_cast<XmlTools::Node*>(style.Root());
    EXPECT_NE(dynamic_cast<TextBoxControlled*>(Box(R"(<textbox predefined-style="bound"/>)").get()), nullptr)
        << "the parameter may come from the style";

    // Cont has no items and no data size, so it fails both conditions.
    EXPECT_EQ(BuildFailure(R"(<textbox param="Cont" data-type="dec"/>)"), "t: TextBox parameter must be data or discrete.");
    EXPECT_EQ(BuildFailure(R"(<textbox param="Disc8" data-type="string"/>)"),
              "t: TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".");
    // BuildFailure compares the message alone; the full text is fetched here to check that it also
    // names the source location.
    const std::string thrown =
        UITest::ThrownText<CException>([&] { Box(R"(<textbox param="Cont" data-type="dec"/>)"); });
    EXPECT_NE(thrown.find("(jucekelvoralib/src/widgets/TextBox:"), std::string::npos) << thrown;
}

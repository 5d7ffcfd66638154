// The text box alone: what a commit makes of a text by data type, the ellipsis, the editing
// states with their signals and listener calls, and the look outside editing. Keys go
// through the editor's own key handling; its listener calls arrive as messages.

#include "TextBoxTestSupport.h"

#include <utf8.h>

#include <cmath>
#include <functional>

using namespace TextBoxTest;

namespace
{
// The helpers here read back what a box leaves outside its own state: log lines and painted
// pixels. The filter table is a member so that two tests can run it, once under the usual locale
// and once under one with a decimal comma.
class TextBoxTests : public TextBoxFixture
{
protected:
    // The lines the box logged under "gui" at that level, from the sink's line `from` on.
    std::vector<std::string> GuiLines(const std::string& level, size_t from) const
    {
        std::vector<std::string> all = SinkLines();
        // The start is capped at the number of lines, so a position past the end gives an empty
        // result and not an invalid range.
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())));
        std::vector<std::string> lines;
        // The text must begin with the source file's name, so lines that other widgets write under
        // "gui" are not counted.
        for (const UiTest::SLogLine& line : UiTest::ParseLines(all))
            if (line.mCategory == "gui" && line.mLevel == level && line.mText.find("TextBox.cpp:") == 0)
                lines.push_back(line.mText);
        return lines;
    }

    // The brightest red channel inside the box.
    static int BrightestRed(juce::Component& component)
    {
        const juce::Image image = ButtonFixture::Snapshot(component);
        int brightest = 0;
        // A border of two pixels is left out, so that a frame is not taken for text. The text in
        // these tests is white or grey, so one colour channel is enough to measure it.
        for (int y = 2; y < image.getHeight() - 2; ++y)
            for (int x = 2; x < image.getWidth() - 2; ++x)
                brightest = std::max(brightest, static_cast<int>(image.getPixelAt(x, y).getRed()));
        return brightest;
    }

    void CheckFilterTable()
    {
        // 23 digits overflow even 64 bits, which brings the warning. 99999999999 still fits in 64
        // bits and is lowered to 4294967295, the largest unsigned 32-bit number, without a word in
        // the log.
        const std::string digits23 = "12345678901234567890123";
        struct SCase
        {
            const char* mAttributes;
            std::string mInput;
            const char* mCommitted;
            // Null means that the row must log neither an error nor a warning.
            const char* mLevel;
            std::string mLog;
        };
        // In " +17x" the leading space and the plus are accepted and reading stops at the x,
        // giving 17. "0x" has a prefix but no digit, so it counts as an error and commits an empty
        // text. The filename row first loses its forbidden characters, leaving abcdefghij, and is
        // then cut to eight. In the last row max-length counts characters: the four that are kept
        // take six bytes.
        const SCase cases[] = {
            {R"(data-type="dec")", "0042", "42", nullptr, ""},
            {R"(data-type="dec")", "abc", "", "error", "the text entered in textbox is non decimal : abc"},
            {R"(data-type="dec")", "99999999999", "4294967295", nullptr, ""},
            {R"(data-type="dec")", digits23, "4294967295", "warning",
             "the integer entered in textbox is too big : " + digits23 + "."},
            {R"(data-type="dec")", " +17x", "17", nullptr, ""},
            {R"(data-type="hex")", "ff", "0xff", nullptr, ""},
            {R"(data-type="hex")", "0X1A", "0x1a", nullptr, ""},
            {R"(data-type="hex")", "0x", "", "error", "the text entered in textbox is non hexadecimal : 0x"},
            {R"(data-type="filename" max-length="8")", "a/b:c*d?e\"f<g>h|ij", "abcdefgh", nullptr, ""},
            {R"(data-type="limited-string")", "\xC3\x89t\xC3\xA9 1", "t 1", nullptr, ""},
            {R"(data-type="string" max-length="4")", "\xC3\x89t\xC3\xA9 1", "\xC3\x89t\xC3\xA9 ", nullptr, ""},
        };
        for (const SCase& each : cases)
        {
            SCOPED_TRACE(std::string(each.mAttributes) + " " + each.mInput);
            // The log keeps growing across rows, so the position is noted before the box exists
            // and only this row's lines are examined.
            const size_t from = SinkLines().size();
            auto box = Box(std::string("<textbox editable=\"1\" ") + each.mAttributes + "/>");
            box->SetText(each.mInput);
            EXPECT_EQ(box->GetText(), each.mCommitted);
            EXPECT_EQ(box->mEditor.getText().toStdString(), each.mCommitted);
            // Both levels are checked for each row, so a message logged at the wrong level fails
            // twice: once as missing and once as unexpected.
            for (const char* level : {"error", "warning"})
            {
                const std::vector<std::string> lines = GuiLines(level, from);
                if (each.mLevel != nullptr && std::string(level) == each.mLevel)
                {
                    ASSERT_EQ(lines.size(), 1u);
                    EXPECT_NE(lines[0].find(" [ FilterInputText ] " + each.mLog), std::string::npos) << lines[0];
                    // The line must also end with the expected text, so nothing may follow the
                    // quoted input.
                    EXPECT_EQ(lines[0].substr(lines[0].size() - each.mLog.size()), each.mLog);
                }
                else
                    EXPECT_TRUE(lines.empty()) << level << ": " << ::testing::PrintToString(lines);
            }
        }
    }
};
} // namespace

TEST_F(TextBoxTests, ACommitNormalisesTheTextByDataType)
{
    CheckFilterTable();
}

TEST_F(TextBoxTests, ACommitNormalisesTheSameUnderACommaLocale)
{
    UiTest::ScopedCommaLocale comma(mDir.Path());
    // Without this check the test would pass on a machine that lacks the locale, having only
    // repeated the previous one.
    ASSERT_TRUE(comma.Active()) << "scripts/setup generates de_DE.UTF-8";
    CheckFilterTable();
}

TEST_F(TextBoxTests, TypedCharactersOutsideTheDataTypeAreDropped)
{
    // Immediate update is off, so what the editor shows is the work of the key filter and not of a
    // commit. The minus sign is dropped along with the letters and the space.
    auto decimal = Box(R"(<textbox editable="1" data-type="dec" immediate-text-update="0"/>)");
    Type(*decimal, "a1-b2 3");
    EXPECT_EQ(decimal->mEditor.getText(), "123");
    auto name = Box(R"(<textbox editable="1" data-type="filename" max-length="5" immediate-text-update="0"/>)");
    Type(*name, "x/y:z*w?v<u");
    // Six of the typed characters are allowed in a filename; the sixth, u, exceeds the limit of
    // five.
    EXPECT_EQ(name->mEditor.getText(), "xyzwv") << "the length counts what is kept";
}

TEST_F(TextBoxTests, AnEllipsizedTextShowsAPrefixWhileListenersGetTheWholeText)
{
    auto box = Box(R"(<textbox editable="1" ellipsize="1"/>)", 60);
    TextRecorder recorder;
    recorder.Watch(*box, "TextChanged");
    box->AddListener(&recorder);
    const std::string full = "The quick brown fox jumps over the lazy dog";
    const juce::Font font = box->mEditor.getFont();
    // The test needs a text far wider than the box of 60 pixels; a very narrow font would make the
    // checks below meaningless.
    ASSERT_GT(font.getStringWidthFloat(full), 150.0f);
    // The editor's own width is used, since that is the space the text is fitted into.
    const int width = box->mEditor.getWidth();

    box->SetText(full);
    EXPECT_EQ(box->GetText(), full);
    EXPECT_TRUE(box->mTextShortened);
    // Listener and signal both carry the whole text, the listener first, and each is told once.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"onTextChanged " + full, "TextChanged " + full}));
    const juce::String shown = box->mEditor.getText();
    ASSERT_TRUE(shown.endsWith("..."));
    const juce::String kept = shown.dropLastCharacters(3);
    EXPECT_TRUE(juce::String(full).startsWith(kept));
    // The kept part is the longest that fits, less the three characters the dots replace.
    const juce::String fitting = juce::String(full).substring(0, kept.length() + 3);
    // If n characters are kept, the first n + 3 must fit and the first n + 4 must not. The widths
    // are rounded up before they are compared.
    const juce::String oneMore = juce::String(full).substring(0, kept.length() + 4);
    EXPECT_LE(std::ceil(font.getStringWidthFloat(fitting)), width);
    EXPECT_GT(std::ceil(font.getStringWidthFloat(oneMore)), width);

    box->SetText("Hi");
    EXPECT_FALSE(box->mTextShortened);
    EXPECT_EQ(box->mEditor.getText(), "Hi");
}

TEST_F(TextBoxTests, AnEllipsizedBoxNeverCommitsItsShortenedText)
{
    // The text has to be too wide for 60 pixels, so that the box holds one text and shows another.
    const std::string full = "A long preset comment of forty letters..";
    using Step = std::function<void(TextBox&)>;
    const struct
    {
        const char* mName;
        Step mEdit;
        std::string mCommitted;
    } rows[] = {
        {"a click in, then the focus away", [](TextBox& box) { box.textEditorFocusLost(box.mEditor); }, full},
        {"Return without typing", [](TextBox& box) { Press(box, juce::KeyPress::returnKey); }, full},
        {"one character typed at the end",
         [](TextBox& box) {
             // The caret is moved explicitly because typing inserts at the caret, and the expected
             // result has the mark at the end.
             box.mEditor.moveCaretToEnd(false);
             Type(box, "!");
         },
         full + "!"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mName);
        auto box = Box(R"(<textbox editable="1" ellipsize="1" immediate-text-update="1"/>)", 60);
        // The text is set before the recorder is attached, so this first change is not among the
        // recorded events.
        box->SetText(full);
        ASSERT_TRUE(box->mTextShortened);
        TextRecorder recorder;
        recorder.Watch(*box, "TextChanged");
        box->AddListener(&recorder);
        box->mouseDown(ButtonTest::MouseAt(*box, ButtonTest::LeftButton()));
        EXPECT_EQ(box->mEditor.getText().toStdString(), full) << "the editor holds the whole text while edited";
        row.mEdit(*box);
        Flush();
        EXPECT_EQ(box->GetText(), row.mCommitted);
        // Ending an editing also sends events that say nothing about the text. The search keeps
        // lines containing "TextChanged", which matches the signal and the listener call alike.
        std::vector<std::string> changes;
        for (const std::string& event : recorder.Take())
            if (event.find("TextChanged") != std::string::npos)
                changes.push_back(event);
        // Committing the same text again must be silent; only the row that really changes it may
        // report, and then once on each path.
        if (row.mCommitted == full)
            EXPECT_TRUE(changes.empty()) << ::testing::PrintToString(changes);
        else
            EXPECT_EQ(changes,
                      (std::vector<std::string>{"onTextChanged " + row.mCommitted, "TextChanged " + row.mCommitted}));
        // The recorder is declared after the box and so is destroyed first; once removed, it
        // cannot be called while the box goes away.
        box->RemoveListener(&recorder);
    }
}

TEST_F(TextBoxTests, TheEllipsisCutsBetweenWholeCharacters)
{
    // The literals are split because a hex escape takes in as many hex digits as follow, and the
    // "a" of "and" would be read as part of it.
    const std::string full = "\xC3\x91" "and\xC3\xBA \xC3\x91" "and\xC3\xBA \xC3\x91" "and\xC3\xBA";
    // The widths run from 20 to 118 in steps of 7, which moves the cut through the text and past
    // its two-byte characters.
    for (int width = 20; width <= 120; width += 7)
    {
        SCOPED_TRACE(width);
        auto box = Box(R"(<textbox ellipsize="1"/>)", width);
        box->SetText(full);
        const std::string shown = box->mEditor.getText().toStdString();
        ASSERT_TRUE(box->mTextShortened);
        // A cut inside a two-byte character would leave its first byte alone, which is not valid
        // UTF-8.
        EXPECT_TRUE(utf8::is_valid(shown.begin(), shown.end()));
        // The size is unsigned, so taking 3 from a shorter text would wrap round in the next
        // check.
        ASSERT_GE(shown.size(), 3u);
        // A reverse search limited to position 0 finds the text only at the very start, so this
        // tests for a prefix. It also holds when nothing but the dots is left.
        EXPECT_EQ(full.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
        EXPECT_EQ(box->GetText(), full);
    }
}

TEST_F(TextBoxTests, AClickStartsEditingUnlessOnlyADoubleClickMay)
{
    auto box = Box(R"(<textbox editable="1"/>)");
    box->mouseDown(ButtonTest::MouseAt(*box, ButtonTest::LeftButton()));
    EXPECT_TRUE(box->IsEditing());

    auto guarded = Box(R"(<textbox editable="1" dont-edit-on-simple-click="1"/>)");
    // A single click must leave this box alone; the double click after it shows that editing is
    // still possible.
    guarded->mouseDown(ButtonTest::MouseAt(*guarded, ButtonTest::LeftButton()));
    EXPECT_FALSE(guarded->IsEditing());
    guarded->mouseDoubleClick(ButtonTest::MouseAt(*guarded, ButtonTest::LeftButton()));
    EXPECT_TRUE(guarded->IsEditing());

    auto fixed = Box(R"(<textbox/>)");
    // Both kinds of click are tried, since each of them can start an editing in one of the boxes
    // above.
    fixed->mouseDown(ButtonTest::MouseAt(*fixed, ButtonTest::LeftButton()));
    fixed->mouseDoubleClick(ButtonTest::MouseAt(*fixed, ButtonTest::LeftButton()));
    EXPECT_FALSE(fixed->IsEditing()) << "a box that is not editable never edits";
}

TEST_F(TextBoxTests, ReturnCommitsThenTellsSignalsAndListenersInOrder)
{
    auto box = Box(R"(<textbox editable="1" immediate-text-update="0"/>)");
    TextRecorder recorder;
    recorder.WatchAll(*box);
    box->AddListener(&recorder);
    box->SetEditingState(true);
    Type(*box, "abc");
    Flush();
    // The queued notifications have been delivered by now, so the silence is due to immediate
    // update being off and not to messages still waiting.
    EXPECT_TRUE(recorder.Take().empty()) << "nothing is committed while typing";
    EXPECT_EQ(box->GetText(), "");

    Press(*box, juce::KeyPress::returnKey);
    Flush();
    // The text is committed first, so whoever hears of the Return key can already read the new
    // text from the box. The end of editing is reported as validated, and the listener's Return
    // call comes last.
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"onTextChanged abc", "TextChanged abc", "ReturnKeyPressed",
                                        "onEditingEnded validated", "TextValidatedSuccessfully abc",
                                        "onReturnKeyPressed"}));
    EXPECT_FALSE(box->IsEditing());
}

TEST_F(TextBoxTests, EscapeRestoresTheCommittedTextWithoutValidating)
{
    auto box = Box(R"(<textbox editable="1" immediate-text-update="0"/>)");
    box->SetText("keep");
    TextRecorder recorder;
    recorder.WatchAll(*box);
    box->AddListener(&recorder);
    box->SetEditingState(true);
    Type(*box, "xyz");
    Flush();
    // The new letters land in front because the caret stands at the start when the editing begins.
    ASSERT_EQ(box->mEditor.getText(), "xyzkeep");

    Press(*box, juce::KeyPress::escapeKey);
    Flush();
    EXPECT_EQ(box->mEditor.getText(), "keep");
    EXPECT_EQ(box->GetText(), "keep");
    EXPECT_FALSE(box->IsEditing());
    // The listener is told of the restored text, but no TextChanged signal is sent, because the
    // committed text never changed. The editing ends without the validated mark.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"onTextChanged keep", "EscapeKeyPressed", "onEditingEnded"}));
}

TEST_F(TextBoxTests, ReturnInAMultiLineBoxStartsALineAndCommitsNothing)
{
    // The box needs both attributes here: one allows several lines, the other gives Return to the
    // text. The extra height makes room for them.
    auto box = Box(R"(<textbox editable="1" multiline="1" return-starts-new-line="1" immediate-text-update="0"/>)",
                   200, 80);
    TextRecorder recorder;
    recorder.WatchAll(*box);
    box->SetEditingState(true);
    Type(*box, "a");
    Press(*box, juce::KeyPress::returnKey);
    Type(*box, "b");
    Flush();
    EXPECT_EQ(box->mEditor.getText(), "a\nb");
    EXPECT_EQ(box->GetText(), "");
    // ReturnKeyPressed is among the watched signals, so the box must not announce the key when it
    // only starts a new line.
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_TRUE(box->IsEditing());
}

TEST_F(TextBoxTests, ImmediateUpdateCommitsEachKeystroke)
{
    // The attribute for immediate update is left out, so this also shows that it is on by default.
    auto box = Box(R"(<textbox editable="1" data-type="hex"/>)");
    TextRecorder recorder;
    recorder.Watch(*box, "TextChanged");
    Type(*box, "1");
    // Each key gets its own Flush, as two keys waiting together would be committed as one change.
    Flush();
    Type(*box, "F");
    Flush();
    // The second key is typed behind the rewritten text: "0x1" plus "F" is committed as 0x1f in
    // lower case.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"TextChanged 0x1", "TextChanged 0x1f"}));
    EXPECT_EQ(box->mEditor.getText(), "0x1f") << "the editor shows the committed form";
}

TEST_F(TextBoxTests, AnUnfocusedBoxShowsItsTextOrItsPlaceholder)
{
    auto box = Box(R"(<textbox editable="1" hide-editor-if-not-focused="1" empty-text="Search"/>)", 200, 30);
    // With no text the editor stays visible despite hide-editor-if-not-focused, because it shows
    // the placeholder.
    EXPECT_TRUE(box->mEditor.isVisible());
    EXPECT_FALSE(box->GetTextDisplay());
    // White text on black: the placeholder is drawn at alpha 0xB3.
    EXPECT_NEAR(BrightestRed(*box), 0xB3, 3);

    box->SetText("hello");
    EXPECT_FALSE(box->mEditor.isVisible());
    EXPECT_TRUE(box->GetTextDisplay()) << "the drawable paints the text";
    // Committed text is drawn opaque, so its brightest pixel is close to full white; the margin
    // allows for smoothed edges.
    EXPECT_GE(BrightestRed(*box), 0xF0);

    // While editing the two change places, so that the text is never painted twice.
    box->SetEditingState(true);
    EXPECT_TRUE(box->mEditor.isVisible());
    EXPECT_FALSE(box->GetTextDisplay());
}

TEST_F(TextBoxTests, SlotsSetTheTextTheEditableStateAndTheEditor)
{
    auto box = Box(R"(<textbox editable="1" data-type="dec"/>)");
    ButtonTest::CallSlot<void(const std::string&)>(*box, "SetTextBoxText", std::string("007"));
    // The slot goes through the same filter as SetText: "007" loses its zeros, and the tooltip
    // shows the committed form.
    EXPECT_EQ(box->GetText(), "7");
    EXPECT_EQ(box->GetTooltipText(), "7");

    ButtonTest::CallSlot<void(int)>(*box, "OpenEditor", 1);
    EXPECT_TRUE(box->IsEditing());
    // The same slot opens the editor with 1 and closes it with 0.
    ButtonTest::CallSlot<void(int)>(*box, "OpenEditor", 0);
    EXPECT_FALSE(box->IsEditing());

    ButtonTest::CallSlot<void(int)>(*box, "SetEditable", 0);
    EXPECT_FALSE(box->IsEditable());
    // The key goes straight to the editor, past the mouse handling, so the editor itself has to
    // refuse it.
    Type(*box, "5");
    EXPECT_EQ(box->mEditor.getText(), "7") << "typing into a box that is not editable does nothing";
    box->mouseDown(ButtonTest::MouseAt(*box, ButtonTest::LeftButton()));
    EXPECT_FALSE(box->IsEditing());
}

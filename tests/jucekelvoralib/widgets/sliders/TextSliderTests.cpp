// The text slider: the text it shows for a value, the typed entry (items, numbers, the one
// edit a typed value makes), its keys and states, the desktop listener it leaves behind, and
// what it paints (corner marks, the value marker line, the span bar).

#include "SliderTestSupport.h"

#include "basictools/math/mapping/PotardMappingUtils.h"
#include "tests/support/Waits.h"

#include <clocale>
#include <optional>

namespace SliderTest
{
namespace TextSliderCases
{
using JuceKelvoraLib::TextSlider;

// A typed entry runs through the helpers in a fixed order: Arm clicks the slider, Type sends the
// first character to it and the rest to the editor that opens, PressReturn applies the text. The
// slider has no window here, so handlers are called directly and the message queue is pumped
// wherever the slider or its editor answers later.
class TextSliders : public SliderFixture
{
protected:
    std::unique_ptr<TextSlider> Text(const std::string& attributes, int w = 88, int h = 18)
    {
        // Ownership is handed over by release below, and the pointer returned to the test takes it
        // up again under the derived type.
        std::unique_ptr<ISlider> slider = Build("<textslider param=\"P\" " + attributes + "/>", w, h);
        auto* text = dynamic_cast<TextSlider*>(slider.release());
        EXPECT_NE(text, nullptr);
        return std::unique_ptr<TextSlider>(text);
    }

    void SetValue(TextSlider& slider, float value)
    {
        // The model is set without a write by the slider, so the journal of a test holds only what
        // the slider itself did. The shown text follows at the notification.
        mModel.mParams[1].mValue = value;
        slider.OnParamValueChanged(1);
    }

    // A press and release on the slider arms it; the journal starts after them.
    void Arm(TextSlider& slider)
    {
        slider.mouseDown(Event(slider, 5, 5, kLeft, 5, 5));
        slider.mouseUp(Event(slider, 5, 5, kLeft, 5, 5));
        mModel.mJournal.clear();
    }

    // The character is given both as key code and as text, because a text editor inserts the text
    // character and not the code.
    static juce::KeyPress Key(juce::juce_wchar c) { return juce::KeyPress(static_cast<int>(c), 0, c); }

    // The first character through the armed slider, the rest into the editor it opens.
    void Type(TextSlider& slider, const std::string& text)
    {
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(slider.keyPressed(Key(static_cast<juce::juce_wchar>(text[0])))) << text;
        // The editor opens through the message queue, not inside keyPressed, so GetEditor is used
        // only after this wait.
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return slider.IsEditing(); })) << text;
        for (size_t i = 1; i < text.size(); ++i)
            slider.GetEditor()->keyPressed(Key(static_cast<juce::juce_wchar>(text[i])));
    }

    void PressReturn(TextSlider& slider)
    {
        // The editor passes Return on as a queued message. Without running the queue a test would
        // look at the state from before the entry was applied.
        slider.GetEditor()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
};

TEST_F(TextSliders, TheTextForAValue)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mUnit;
        float mValue;
        // Empty: the slider's own value text, with the unit when given.
        std::string mText;
        bool mWithUnit;
    };
    // The unit is added only to the parameter's own value text: with display-mapping off, "0.500"
    // stays bare even with display-unit on. A bare position has three decimals unless
    // precision-displayed says otherwise. A value without a matching text, 0.5 between 0 and 1,
    // falls back to the value text, and on a reversed slider value 0 takes the text given for 1.
    const SCase cases[] = {
        {"display-unit=\"1\"", "Hz", 0.5f, "", true},
        {"display-unit=\"1\"", "", 0.5f, "", false},
        {"", "Hz", 0.5f, "", false},
        {"display-mapping=\"0\" precision-displayed=\"2\"", "", 0.25f, "0.25", false},
        {"display-mapping=\"0\" precision-displayed=\"2\"", "", 1.0f, "1.00", false},
        {"display-mapping=\"0\" display-unit=\"1\"", "Hz", 0.5f, "0.500", false},
        {"text-for-value=\"0;Off\" text-for-value=\"1;Max\"", "", 0.0f, "Off", false},
        {"text-for-value=\"0;Off\" text-for-value=\"1;Max\"", "", 1.0f, "Max", false},
        {"text-for-value=\"0;Off\" text-for-value=\"1;Max\"", "", 0.5f, "", false},
        {"text-for-value=\"0;Off\" text-for-value=\"1;Max\" reverse=\"1\"", "", 0.0f, "Max", false},
        {"text-for-value=\"1 - 1;Off\" text-for-value=\"0;Min\"", "", 0.0f, "Min", false},
    };
    for (const SCase& each : cases)
    {
        // No row uses 0.1, so each SetValue is a real change and a text left from the build can't
        // pass for the right one.
        SParam& param = Param(1, "P", 0.1f);
        param.mUnit = each.mUnit;
        auto slider = Text(each.mAttributes);
        SetValue(*slider, each.mValue);
        // The fallback is asked of the slider after SetValue, so it is the value text of the row's
        // own value.
        std::string expected = each.mText;
        if (expected.empty())
            expected = slider->GetParamValueText(1) + (each.mWithUnit ? std::string(" ") + each.mUnit : "");
        EXPECT_EQ(slider->GetText(), expected) << each.mAttributes << " at " << each.mValue;
    }
}

TEST_F(TextSliders, TheBarePositionIgnoresADecimalCommaLocale)
{
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // returns.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // The locale is set before the slider is built, so reading the attributes is covered as well
    // as formatting the number.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    Param(1, "P", 0.25f);
    auto slider = Text("display-mapping=\"0\" precision-displayed=\"2\"");
    SetValue(*slider, 0.25f);
    const std::string text = slider->GetText();
    // The locale belongs to the whole process. It is put back before the check so that neither the
    // report nor a later test runs with decimal commas.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(text, "0.25");
}

TEST_F(TextSliders, ATextIsLeftAsItIsWhenThereIsNothingToShow)
{
    // A tooltip line the slider does not give.
    Param(1, "P", 0.5f);
    // The text is to come from the tooltip, but the slider's own tooltip line is off, so there is
    // no line to copy and the old text must stay.
    auto tooltip = Text("display-tooltip=\"1\" slider-tooltip=\"0\"");
    tooltip->SetText("kept");
    SetValue(*tooltip, 0.75f);
    EXPECT_EQ(tooltip->GetText(), "kept");

    // An item index outside the list.
    SParam& items = Param(1, "P", 0.0f, 3);
    items.mItemTexts = {"Saw", "Square", "Triangle"};
    auto slider = Text("");
    // With three items, 0.5 is the middle one, index 1.
    SetValue(*slider, 0.5f);
    EXPECT_EQ(slider->GetText(), "Square");
    // 3 is the first index past the end, -1 the first before the start.
    for (int32_t outside : {3, -1, 1000})
    {
        // The index set here takes precedence over the value. 1.0 alone would be the last item,
        // Triangle, and the text must not move to it either.
        mModel.mParams[1].mItemIndex = outside;
        SetValue(*slider, 1.0f);
        EXPECT_EQ(slider->GetText(), "Square") << outside;
    }
}

TEST_F(TextSliders, AMalformedTextForAValueFailsTheBuildAndTheSlotSwitchesToThePosition)
{
    Param(1, "P", 0.5f);
    // The text lacks the semicolon that separates the value from its text.
    EXPECT_EQ(BuildError("<textslider param=\"P\" text-for-value=\"0.5 Off\"/>"),
              "text-for-value attribute malformed in K. Should be 'value_in_float;text'.");
    // BuildError answers "built" when the element loads, so this asks only for some error and
    // leaves its wording free.
    EXPECT_NE(BuildError("<textslider param=\"P\" precision-displayed=\"21\"/>"), "built") << "above the cap";

    // On a linear mapping from 0 to 100 the value 0.5 shows as 50.0. Once the slot switches the
    // mapping off, the same value shows as its position, 0.500.
    MappingTools::GetPotardMapping(mModel.mParams[1].mMapping, "linear", 1, 0.0f, 100.0f);
    auto slider = Text("");
    EXPECT_EQ(slider->GetText(), "50.0");
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(slider->GetSlot("DisplayMapping", entry));
    // The cast must name the slot's exact type, or boost throws bad_any_cast. The text is checked
    // straight afterwards with no notification in between, so the slot itself has to refresh it.
    boost::any_cast<UI::Slot<void(int)>>(entry.object)(0);
    EXPECT_EQ(slider->GetText(), "0.500");
}

TEST_F(TextSliders, TypedNumbersSelectItemsAndValues)
{
    struct SCase
    {
        std::vector<std::string> mItems;
        const char* mTyped;
        // The written normalised value; nothing: no write, the editor stays open.
        std::optional<float> mWritten;
    };
    const std::vector<std::string> up = {"1", "2", "4", "8"};
    const std::vector<std::string> down = {"8", "4", "2", "1"};
    const std::vector<std::string> unordered = {"1", "4", "2"};
    const std::vector<std::string> names = {"Saw", "Square", "Triangle"};
    // In a sorted list of numbers the first item at or beyond the typed one wins, in list order: 3
    // picks 4 in the rising list and 2 in the falling one, both index 2 of 0 to 3, so 2/3. Past
    // the last item the last one is taken. An unsorted list needs an exact match. In a list of
    // names the number is the index, cut to a whole number and clamped: 1.7 gives 1 of 0 to 2, so
    // 0.5, and 7 gives 1.0.
    const std::vector<SCase> cases = {
        {up, "3", 2.0f / 3.0f},      {up, "100", 1.0f},       {up, "-5", 0.0f},
        {down, "3", 2.0f / 3.0f},    {down, "0", 1.0f},       {unordered, "2", 1.0f},
        {unordered, "3", std::nullopt}, {names, "1", 0.5f},   {names, "7", 1.0f},
        {names, "-2", 0.0f},         {names, "1.7", 0.5f},
    };
    for (const SCase& each : cases)
    {
        // The parameter starts at 0, so the rows that write 0.0 also show that an unchanged value
        // still makes a complete edit.
        SParam& param = Param(1, "P", 0.0f, static_cast<int32_t>(each.mItems.size()));
        param.mItemTexts = each.mItems;
        auto slider = Text("");
        Arm(*slider);
        Type(*slider, each.mTyped);
        PressReturn(*slider);
        if (!each.mWritten)
        {
            // A refused entry opens no edit at all, and the text stays in the editor to be
            // corrected.
            EXPECT_TRUE(mModel.mJournal.empty()) << each.mTyped;
            EXPECT_TRUE(slider->IsEditing()) << each.mTyped;
            EXPECT_EQ(slider->GetEditor()->getText(), juce::String(each.mTyped));
            continue;
        }
        // The three lines are the begin, a single write and the end.
        ASSERT_EQ(mModel.mJournal.size(), 3u) << each.mTyped;
        EXPECT_EQ(mModel.mJournal.front(), "begin 1");
        EXPECT_EQ(mModel.mJournal.back(), "end 1");
        ASSERT_EQ(mModel.Writes(1).size(), 1u);
        EXPECT_NEAR(mModel.Writes(1).front(), *each.mWritten, 1e-5f) << each.mTyped;
        EXPECT_FALSE(slider->IsArmed());
        EXPECT_FALSE(slider->IsEditing());
    }
}

TEST_F(TextSliders, ATypedFrequencyGoesThroughTheMappingsInverseInOneEdit)
{
    // The same number is expected with and without reverse: a typed frequency names the
    // parameter's value, so it must not be mirrored on its way to the host.
    for (const char* reverse : {"", "reverse=\"1\""})
    {
        SParam& param = Param(1, "P", 0.8f);
        MappingTools::GetPotardMapping(param.mMapping, "Exp(6.907755)", 0, 20.0f, 20000.0f);
        auto slider = Text(reverse);
        Arm(*slider);
        Type(*slider, "440");
        PressReturn(*slider);
        EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"})) << reverse;
        ASSERT_EQ(mModel.Writes(1).size(), 1u) << reverse;
        EXPECT_NEAR(mModel.Writes(1).front(), param.mMapping.ToNormalized(440.0f), 1e-5f) << reverse;
        // The value is mapped back from the model as a second check, this time in Hz.
        EXPECT_NEAR(param.mMapping.ToPlain(mModel.mParams[1].mValue), 440.0f, 0.01f) << reverse;
    }
}

TEST_F(TextSliders, OnAReversedSliderTheTypedTextIsShownAfterReturn)
{
    struct SRow
    {
        const char* mAttributes;
        const char* mTyped;
        // Empty: the value text of the typed number, then " Hz".
        std::string mShown;
        bool mFrequency;
        std::vector<std::string> mItems;
    };
    // The rows cover the three ways to read a number on a reversed slider: as a bare position, as
    // a plain value through the mapping, and as an item index, where 0 must still be the first
    // item, A.
    const SRow rows[] = {
        {"display-mapping=\"0\"", "0.3", "0.300", false, {}},
        {"display-unit=\"1\"", "440", "", true, {}},
        {"", "0", "A", false, {"A", "B", "C"}},
    };
    for (const SRow& row : rows)
    {
        // A row without items passes a count of 0 and gets a continuous parameter.
        SParam& param = Param(1, "P", 0.8f, static_cast<int32_t>(row.mItems.size()));
        param.mItemTexts = row.mItems;
        if (row.mFrequency)
        {
            MappingTools::GetPotardMapping(param.mMapping, "Exp(6.907755)", 0, 20.0f, 20000.0f);
            param.mUnit = "Hz";
        }
        auto slider = Text(std::string("reverse=\"1\" ") + row.mAttributes);
        Arm(*slider);
        Type(*slider, row.mTyped);
        PressReturn(*slider);
        ASSERT_FALSE(slider->IsEditing()) << row.mTyped;
        // The host's notification of the write.
        slider->OnParamValueChanged(1);
        std::string expected = row.mShown;
        if (expected.empty())
        {
            // The value text of what was written, which is 440 Hz.
            EXPECT_NEAR(param.mMapping.ToPlain(param.mValue), 440.0f, 0.01f);
            expected = slider->GetParamValueText(1) + " Hz";
        }
        EXPECT_EQ(slider->GetText(), expected) << row.mAttributes << " typed " << row.mTyped;
    }
}

TEST_F(TextSliders, AFailedWriteIsLoggedClosesItsEditAndLeavesTheEditorOpen)
{
    // Param returns the model's own parameter, so the flag holds for the writes the slider makes
    // later.
    Param(1, "P", 0.5f).mRefusesWrites = true;
    auto slider = Text("");
    Arm(*slider);
    Type(*slider, "0.25");
    PressReturn(*slider);
    int logged = 0;
    // rfind with position 0 matches only at the start of the line, so the text must begin with the
    // slider's name and the rest of the message may vary.
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "error" && line.mText.rfind("K apply: write refused", 0) == 0)
            ++logged;
    EXPECT_EQ(logged, 1) << "under the slider's name, not on the standard output";
    // The end must follow even when the write between them throws or fails, otherwise the host
    // would be left with an open edit.
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"}));
    EXPECT_TRUE(slider->IsEditing());
    EXPECT_EQ(slider->GetEditor()->getText(), "0.25");
}

TEST_F(TextSliders, TheKeysOfTheEntry)
{
    Param(1, "P", 0.5f);
    auto slider = Text("");
    // Returning false lets the toolkit offer the key to the parent components, such as a window
    // with shortcuts.
    EXPECT_FALSE(slider->keyPressed(Key('1'))) << "idle: the key travels on";

    // Six characters at most, digits only.
    Arm(*slider);
    // The letter is dropped without using up a place, so the six characters kept are 1 to 6. A
    // point and a leading minus are accepted too, as the entries 0.25 and -5 in the tests above
    // need them.
    Type(*slider, "12a3456789");
    EXPECT_EQ(slider->GetEditor()->getText(), "123456");
    EXPECT_FALSE(slider->keyPressed(Key('1'))) << "editing: the editor takes the keys";

    // A letter while armed closes and travels on.
    slider->textEditorEscapeKeyPressed(*slider->GetEditor());
    Arm(*slider);
    EXPECT_TRUE(slider->IsArmed());
    EXPECT_TRUE(slider->IsListeningToDesktop());
    EXPECT_FALSE(slider->keyPressed(Key('a')));
    EXPECT_FALSE(slider->IsArmed());
    EXPECT_FALSE(slider->IsListeningToDesktop());

    // Return alone keeps it armed; Escape closes it.
    Arm(*slider);
    EXPECT_FALSE(slider->keyPressed(juce::KeyPress(juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE(slider->IsArmed()) << "shift and Return is another key";
    Arm(*slider);
    // The queue is run before the check, so a close that was merely posted would show up here.
    slider->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(slider->IsArmed());
    // Unlike the letter, Escape may close a little later, so the test waits for the state instead
    // of reading it at once.
    slider->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !slider->IsArmed(); }));
    EXPECT_TRUE(mModel.Writes(1).empty());
}

TEST_F(TextSliders, APressElsewhereOrFocusLossClosesWithoutApplying)
{
    Param(1, "P", 0.5f);
    auto slider = Text("");
    juce::Component other;
    other.setBounds(0, 0, 10, 10);

    Arm(*slider);
    Type(*slider, "7");
    // This listener hears presses anywhere on the desktop, including those on the slider, and has
    // to tell them apart by the component the event carries.
    juce::MouseListener& desktop = slider->GetOutsidePressListener();
    desktop.mouseDown(Event(*slider->GetEditor(), 1, 1));
    desktop.mouseDown(Event(*slider, 1, 1));
    EXPECT_TRUE(slider->IsEditing()) << "the slider's and the editor's own presses";
    // The editor holds a 7 that was never confirmed. Closing must throw it away, which the check
    // for no writes at the end of the test covers.
    desktop.mouseDown(Event(other, 1, 1));
    EXPECT_FALSE(slider->IsEditing());
    EXPECT_FALSE(slider->IsArmed());
    EXPECT_FALSE(slider->IsListeningToDesktop());

    Arm(*slider);
    Type(*slider, "7");
    slider->textEditorFocusLost(*slider->GetEditor());
    EXPECT_FALSE(slider->IsArmed());
    EXPECT_TRUE(mModel.Writes(1).empty());
}

TEST_F(TextSliders, NoDesktopListenerOutlivesTheEntry)
{
    Param(1, "P", 0.5f);
    // The count is shared by all text sliders, so the tests compare it with its value at the start
    // instead of with zero.
    const int before = TextSlider::DesktopListenerCount();
    {
        auto slider = Text("");
        Arm(*slider);
        EXPECT_EQ(TextSlider::DesktopListenerCount(), before + 1);
        // A second click on an armed slider must not register the listener again, or one removal
        // would leave the other behind.
        Arm(*slider);
        EXPECT_EQ(TextSlider::DesktopListenerCount(), before + 1) << "armed once";
    }
    EXPECT_EQ(TextSlider::DesktopListenerCount(), before) << "destroyed while armed";

    juce::Component parent;
    auto slider = Text("");
    parent.addAndMakeVisible(*slider);
    Arm(*slider);
    // Removing a child does not delete it: the slider lives on in its unique_ptr, so here it has
    // to disarm without the help of its destructor.
    parent.removeChildComponent(slider.get());
    EXPECT_FALSE(slider->IsArmed());
    EXPECT_EQ(TextSlider::DesktopListenerCount(), before) << "removed from its parent while armed";
}

TEST_F(TextSliders, ArmedShowsCornerMarksAndEditingShowsTheEditor)
{
    constexpr int w = 100;
    constexpr int h = 40;
    auto alphaAt = [](const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getAlpha(); };
    // Inside each corner's two legs, and the middles of the edges.
    auto cornersOf = [](int a) {
        return std::vector<juce::Point<int>>{{3, 0}, {0, 3}, {w - 4, 0}, {w - 1, 3},
                                             {w - 4, a - 1}, {w - 1, a - 4}, {3, a - 1}, {0, a - 4}};
    };
    // The middles of the edges stay empty, which tells corner marks from a complete frame.
    const std::vector<juce::Point<int>> middles = {{w / 2, 0}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h / 2}};
    Param(1, "P", 0.5f);
    // The text is switched off, so whatever is painted can only be the marks. The green text
    // colour then shows where they take their colour from.
    auto slider = Text("text-color=\"FF00FF00\" text-display=\"0\"", w, h);
    for (juce::Point<int> p : cornersOf(h))
        EXPECT_EQ(alphaAt(SnapshotOf(*slider), p.x, p.y), 0) << "idle " << p.toString();
    Arm(*slider);
    const juce::Image armed = SnapshotOf(*slider);
    for (juce::Point<int> p : cornersOf(h))
    {
        EXPECT_GT(alphaAt(armed, p.x, p.y), 0) << p.toString();
        EXPECT_GT(armed.getPixelAt(p.x, p.y).getGreen(), 0) << p.toString();
    }
    for (juce::Point<int> p : middles)
        EXPECT_EQ(alphaAt(armed, p.x, p.y), 0) << p.toString();

    auto rounded = Text("text-color=\"FF00FF00\" text-display=\"0\" rounded-corners=\"1\"", w, h);
    Arm(*rounded);
    const juce::Image noMarks = SnapshotOf(*rounded);
    for (juce::Point<int> p : cornersOf(h))
        EXPECT_EQ(alphaAt(noMarks, p.x, p.y), 0) << "rounded " << p.toString();

    auto editing = Text("text-color=\"FF00FF00\"", w, h);
    Arm(*editing);
    Type(*editing, "5");
    // The slider's own text is hidden while the editor covers the same area, or the two would be
    // drawn over each other. Escape has to bring it back.
    EXPECT_FALSE(editing->GetTextDisplay());
    EXPECT_TRUE(editing->GetEditor()->isVisible());
    EXPECT_EQ(editing->GetEditor()->getBounds(), editing->GetTextArea());
    editing->textEditorEscapeKeyPressed(*editing->GetEditor());
    EXPECT_TRUE(editing->GetTextDisplay());
    EXPECT_FALSE(editing->GetEditor()->isVisible());
}

TEST_F(TextSliders, TheValueMarkerTakesTheLowerHalf)
{
    constexpr int w = 100;
    constexpr int h = 40;
    Param(1, "P", 0.5f);
    auto slider = Text("value-marker=\"1\" text-color=\"FF00FF00\" text-display=\"0\"", w, h);
    // The height is rounded up: 40 gives 20, and 41 would give 21.
    EXPECT_EQ(slider->GetTextH(), (h + 1) / 2);
    Arm(*slider);
    const juce::Image armed = SnapshotOf(*slider);
    // The point is on row 19, the last of the upper half. Row 39, at the bottom of the slider,
    // must stay empty.
    EXPECT_GT(armed.getPixelAt(1, (h + 1) / 2 - 1).getAlpha(), 0) << "marks around the upper half";
    EXPECT_EQ(armed.getPixelAt(1, h - 1).getAlpha(), 0);

    // The image starts transparent and the second colour passed has an alpha of 0, so each pixel
    // with some alpha belongs to the marker.
    juce::Image marker(juce::Image::ARGB, w, h, true);
    {
        // The inner block ends the Graphics before the pixels are read.
        juce::Graphics graphics(marker);
        slider->PaintValueMarker(graphics, juce::Colours::red, juce::Colour(0x00FFFFFFu), UI::kCurrentParamId, 0.5f);
    }
    int upper = 0;
    int lower = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (marker.getPixelAt(x, y).getAlpha() > 0)
                ++(y < h / 2 ? upper : lower);
    EXPECT_EQ(upper, 0);
    EXPECT_GT(lower, 0);
}

TEST_F(TextSliders, TheSpanBarStartsAtTheCentre)
{
    Param(1, "P", 0.5f);
    // The width is odd, so the centre falls at 50.5, in the middle of a pixel. A span height of
    // 0.2 of 40 gives the 8 pixels used below.
    auto slider = Text("span-height=\"0.2\"", 101, 40);
    auto paint = [&](bool mirrored) {
        juce::Image image(juce::Image::ARGB, 101, 40, true);
        juce::Graphics graphics(image);
        slider->PaintRange(graphics, juce::Colours::blue, juce::Colour(0x00FFFFFFu), mirrored, 0.9f, 0.5f);
        return image;
    };
    auto blue = [](const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getBlue(); };
    // s = 8: the bar covers y 31..39 and x 50.5..75.25.
    const juce::Image bar = paint(false);
    // The probes keep clear of columns 50 and 75, which the bar covers only in part and which
    // would be blended.
    EXPECT_EQ(blue(bar, 60, 35), 255);
    EXPECT_EQ(blue(bar, 74, 35), 255);
    EXPECT_EQ(blue(bar, 49, 35), 0);
    EXPECT_EQ(blue(bar, 76, 35), 0);
    EXPECT_EQ(blue(bar, 60, 30), 0);
    EXPECT_EQ(blue(bar, 40, 37), 0) << "one side only";
    // Mirrored: s2 = 4, y 35..39, x 25.75..50.5.
    const juce::Image both = paint(true);
    // The mirrored half is on the left and half as high, so row 37 is filled there and row 33 is
    // not. The right side keeps its full height, which the last check confirms at row 33.
    EXPECT_EQ(blue(both, 40, 37), 255);
    EXPECT_EQ(blue(both, 26, 37), 255);
    EXPECT_EQ(blue(both, 24, 37), 0);
    EXPECT_EQ(blue(both, 40, 33), 0);
    EXPECT_EQ(blue(both, 60, 33), 255);
}

TEST_F(TextSliders, ItemAnalysis)
{
    struct SCase
    {
        std::vector<std::string> mItems;
        bool mNumeric;
        int32_t mOrder;
    };
    // The order is 1 for rising, 2 for falling and 0 for neither. A single number counts as
    // rising, two equal ones as neither, and one item that is not a number makes the whole list
    // not numeric.
    const std::vector<SCase> cases = {
        {{"1", "2", "4", "8"}, true, 1}, {{"8", "4", "2", "1"}, true, 2}, {{"1", "4", "2"}, true, 0},
        {{"1.5", "x"}, false, 1},        {{"x", "1"}, false, 1},         {{"-3"}, true, 1},
        {{}, false, 0},                  {{"2", "2"}, true, 0},
    };
    for (const SCase& each : cases)
    {
        const TextSlider::SItemAnalysis analysis = TextSlider::AnalyseItems(each.mItems);
        EXPECT_EQ(analysis.mNumeric, each.mNumeric) << ::testing::PrintToString(each.mItems);
        // The order means nothing for a list that is not numeric, so the value in those rows is
        // only a filler.
        if (each.mNumeric)
        {
            EXPECT_EQ(analysis.mOrder, each.mOrder) << ::testing::PrintToString(each.mItems);
        }
    }
}

TEST_F(TextSliders, AGhostTextSliderArmsAtThePressLikeAPlainOne)
{
    Param(1, "P", 0.5f);
    // The empty string builds the plain slider, which serves as the measure for the ghost one.
    for (const char* type : {"", "type=\"ghost\""})
    {
        auto slider = Text(type);
        Arm(*slider);
        EXPECT_TRUE(slider->IsArmed()) << type;
    }
}
} // namespace TextSliderCases
} // namespace SliderTest

namespace SliderTest
{
namespace TextSliderCases
{
// In a window: the press arms through the toolkit's own path, a press on another component
// reaches the slider through the desktop and closes the entry, and once an armed slider is
// deleted the desktop's presses and moves reach nothing of it.
class TextSlidersOnScreen : public SliderFixture
{
protected:
    void TearDown() override
    {
        // The window goes while the display is still held, and the base fixture is torn down last.
        mWindow.reset();
        mDisplay.reset();
        SliderFixture::TearDown();
    }
    bool Open(TextSlider& slider)
    {
        // This is asked before the display lock is taken, so without a display nothing is opened
        // and the test fails with its own message.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        mDisplay.emplace();
        mWindow = std::make_unique<juce::Component>();
        mWindow->setBounds(40, 40, 200, 60);
        // The slider covers x 0 to 88 and the other component starts at 100, so a click at x 10
        // hits the first and one at x 150 the second.
        slider.setBounds(0, 0, 88, 18);
        mWindow->addAndMakeVisible(slider);
        mOther.setBounds(100, 0, 100, 60);
        mWindow->addAndMakeVisible(mOther);
        mWindow->addToDesktop(0);
        mWindow->setVisible(true);
        // The peer exists only once the component is on the desktop.
        juce::ComponentPeer* peer = mWindow->getPeer();
        // Focus is granted by the window system in its own time, so it is asked for again on each
        // round until it arrives.
        return peer != nullptr && TestWaits::PumpUntil([&] {
                   peer->grabFocus();
                   return peer->isFocused();
               });
    }
    void Mouse(juce::Point<float> at, bool down)
    {
        // The real pointer is moved to the same spot, so the toolkit's own idea of the mouse
        // position agrees with the event.
        juce::Desktop::setMousePosition(mWindow->localPointToGlobal(at.roundToInt()));
        // Going through the peer lets the toolkit find the component under the point and tell the
        // desktop's listeners, which the direct calls in the other tests skip. The time grows with
        // every event so that they stay in order.
        mWindow->getPeer()->handleMouseEvent(
            juce::MouseInputSource::InputSourceType::mouse, at,
            down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++mTime);
    }
    void Click(juce::Point<float> at)
    {
        Mouse(at, true);
        Mouse(at, false);
    }

    std::optional<UiTest::DisplayLock> mDisplay;
    std::unique_ptr<juce::Component> mWindow;
    juce::Component mOther;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

TEST_F(TextSlidersOnScreen, APressElsewhereClosesAndADeletedSliderHearsNothingNeedsDisplay)
{
    Param(1, "P", 0.5f);
    std::unique_ptr<ISlider> built = Build("<textslider param=\"P\"/>", 88, 18);
    std::unique_ptr<TextSlider> slider(dynamic_cast<TextSlider*>(built.release()));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(Open(*slider)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    const int before = TextSlider::DesktopListenerCount();

    Click({10.0f, 9.0f});
    EXPECT_TRUE(slider->IsArmed());
    // Passing true also accepts focus held by a child of the slider.
    EXPECT_TRUE(slider->hasKeyboardFocus(true));
    Click({150.0f, 30.0f});
    EXPECT_FALSE(slider->IsArmed()) << "the other component's press";
    EXPECT_EQ(TextSlider::DesktopListenerCount(), before);

    Click({10.0f, 9.0f});
    ASSERT_TRUE(slider->IsArmed());
    // The slider is deleted while armed and while still a child of the window, so its destructor
    // has to undo both ties.
    slider.reset();
    EXPECT_EQ(TextSlider::DesktopListenerCount(), before);
    // Nothing is compared after this point. A listener left behind would be called on a deleted
    // slider, and the press, the move without a button and the short pump give it the chance to
    // show.
    Click({150.0f, 30.0f});
    Mouse({160.0f, 40.0f}, false);
    TestWaits::PumpFor(50);
}
} // namespace TextSliderCases
} // namespace SliderTest

/*
 * Builds a piano roll on fake parameters, feeds it values and mouse events, and collects what it
 * emits and writes back. A test sizes the data blocks first, because the roll checks their sizes
 * while it is built, then makes the roll and connects a recorder if it wants the signals. Values
 * go in through the fake parameter followed by a notification that carries just the id; edits come
 * back as bytes in the same parameter. The grid helpers share the row and step counts of the
 * latest MakeGrid, so a second roll of another size changes what they index.
 */
#pragma once

// Piano rolls built from layout snippets on recording parameters: the pattern blocks are data
// parameters whose bytes the tests set and read as floats, the other roles plain values.
// Changes from elsewhere are reported to the roll by hand, as the controllers do.

#include "../../DeclarativeUI/FakeParameterController.h"
#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/widgets/sequencers/PianoRoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace PianoRollTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::PianoRoll;

// Tests address a parameter by these ids, layouts by the names Builder registers for them, so the
// two lists have to stay in step.
constexpr uint32_t kRunningId = 1;
constexpr uint32_t kCurrentId = 2;
constexpr uint32_t kInStepId = 3;
constexpr uint32_t kStateId = 4;
constexpr uint32_t kParam1Id = 5;
constexpr uint32_t kParam2Id = 6;
constexpr uint32_t kTrackId = 7;
constexpr uint32_t kPolyId = 8;
constexpr uint32_t kOnOffId = 9;
// Kept as ints because Event wraps them in ModifierKeys itself; 0 there means no button and no
// key.
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
constexpr int kAlt = juce::ModifierKeys::altModifier;

// Registers every parameter a role may name, whether or not a test's layout binds it. An unbound
// one can still be given data, and the roll takes no notice of it.
class Builder : public UITest::ParamBuilder
{
public:
    explicit Builder(JuceKelvoraLib::IPresetManager* presets) : ParamBuilder(presets)
    {
        Add(kRunningId, "Running");
        Add(kCurrentId, "Current");
        Add(kInStepId, "InStep");
        Add(kStateId, "State");
        Add(kParam1Id, "Param1");
        Add(kParam2Id, "Param2");
        Add(kTrackId, "Track");
        Add(kPolyId, "Poly");
        Add(kOnOffId, "OnOff");
    }
};

// The param is a name registered by Builder and the role is what the roll looks up. Both go into
// the XML unescaped, so they must hold no quotes or markup.
inline std::string Role(const std::string& param, const std::string& role)
{
    return "<multiple_params param=\"" + param + "\" title=\"" + role + "\"/>";
}

// The roll refuses a layout that lacks one of these four; the two lists below are optional
// additions.
inline const std::string kRequiredRoles = Role("Running", "IsRunning") + Role("Current", "PositionPointerCurrentStep") +
                                          Role("InStep", "PositionPointerInStep") + Role("State", "SequencerState");
inline const std::string kValueRoles = Role("Param1", "SequencerParam1State") + Role("Param2", "SequencerParam2State");
inline const std::string kPolyRoles = Role("Track", "TrackLength") + Role("Poly", "SequencerPolyrhythm");

// The emissions of the roll's signals, in order, as text.
class SignalRecorder
{
public:
    // The slots capture this, so the recorder must stay where it is and must not be destroyed
    // while the roll can still emit. Emissions made before it is constructed are not recorded.
    explicit SignalRecorder(PianoRoll& roll)
    {
        Connect<UI::e_void_int>(roll, "CurrentEditedNoteOn", [this](int value) { Add("NoteOn " + std::to_string(value)); });
        Connect<UI::e_void_int>(roll, "CurrentStepChanged", [this](int value) { Add("Step " + std::to_string(value)); });
        Connect<UI::e_void_double>(roll, "CurrentEditedLength", [this](double value) { Add("Length " + Text(value)); });
        Connect<UI::e_void_double>(roll, "CurrentEditedParam1", [this](double value) { Add("Param1 " + Text(value)); });
        Connect<UI::e_void_double>(roll, "CurrentEditedParam2", [this](double value) { Add("Param2 " + Text(value)); });
        Connect<UI::e_void_string>(roll, "CurrentEditedStepInfo", [this](const std::string& text) { Add("Info " + text); });
    }
    // Leaves the list empty, so the next call returns just the emissions made in between.
    std::vector<std::string> Take() { return std::exchange(mLines, {}); }

private:
    template <UI::FunctionType kType, class Call>
    void Connect(PianoRoll& roll, const std::string& name, Call call)
    {
        UI::SignalSlotEntry entry;
        EXPECT_TRUE(roll.GetSignal(name, entry)) << name;
        // The cast needs the exact signal type; a kType that differs from the signal's own throws
        // boost::bad_any_cast.
        boost::any_cast<UI::SignalOf<kType>*>(entry.object)->connect(call);
    }
    static std::string Text(double value)
    {
        char text[32];
        // %g keeps six significant digits and drops trailing zeros, so 3/16 reads "0.1875" and a
        // float widened to double shows no stray digits.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    void Add(std::string line) { mLines.push_back(std::move(line)); }

    std::vector<std::string> mLines;
};

class Fixture : public WidgetTestSupport::BuilderWidgetFixture<Builder>
{
protected:
    // Whether a line of the "gui" category at that level holds the text.
    bool LoggedUnderGui(const std::string& level, const std::string& text) const
    {
        const std::vector<std::string> lines = SinkLines();
        // The bars and blanks tie the category and level to their own columns, so the bare word
        // "gui" in a message does not count. All three texts must be on one line.
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("| gui ") != std::string::npos && line.find("| " + level + " ") != std::string::npos &&
                   line.find(text) != std::string::npos;
        });
    }

    void SetUp() override
    {
        WidgetTestSupport::BuilderWidgetFixture<Builder>::SetUp();
        // The roll's messages start with this name, as in "roll: attribute steps-count too small:
        // 0 (min 1)".
        mWidgetName = "roll";
    }

    // Gives the live parameter, so a change is there for the roll to read at once. An id that was
    // never registered throws std::out_of_range.
    UITest::SFakeParam& Param(uint32_t id) { return mBuilder->mParams.at(id); }
    // A data parameter of that many bytes, all zero.
    void Data(uint32_t id, size_t bytes)
    {
        Param(id).mIsData = true;
        Param(id).mData.assign(bytes, 0);
    }
    void SetFloats(uint32_t id, const std::vector<float>& values)
    {
        Param(id).mIsData = true;
        // The block takes the size of the values, not of the grid, which lets a test report one
        // that is too short or too long.
        Param(id).mData.resize(values.size() * sizeof(float));
        std::memcpy(Param(id).mData.data(), values.data(), Param(id).mData.size());
    }
    std::vector<float> Floats(uint32_t id) { return FloatsOf(Param(id).mData); }
    static std::vector<float> FloatsOf(const std::vector<unsigned char>& bytes)
    {
        // Bytes that do not fill a whole float are dropped: 10 bytes give 2 values.
        std::vector<float> values(bytes.size() / sizeof(float));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
        return values;
    }
    // Writes the parameter received since the last call.
    size_t TakeDataWrites(uint32_t id) { return std::exchange(Param(id).mDataWrites, {}).size(); }

    // A roll of the element's attributes and role children, of that size.
    std::unique_ptr<PianoRoll> Make(const std::string& attributes, const std::string& roles, int width = 160,
                                    int height = 40)
    {
        return BuilderWidgetFixture::Make<PianoRoll>("<pianoroll " + attributes + ">" + roles + "</pianoroll>",
                                                     &PianoRoll::Create, width, height);
    }

    // Rows by steps, the note grid and both value grids bound and sized.
    std::unique_ptr<PianoRoll> MakeGrid(const std::string& attributes = "", const std::string& roles = kValueRoles,
                                        uint32_t rows = 4, uint32_t steps = 16, int width = 160, int height = 40)
    {
        // Kept for Grid and Cell, which turn a row and step into an index with them.
        mRows = rows;
        mSteps = steps;
        // Sized before the roll is made, which refuses another size: 4 x 16 x 4 is 256 bytes. This
        // also zeroes earlier contents. Per-row blocks such as the track lengths are left to the
        // test.
        for (uint32_t id : {kStateId, kParam1Id, kParam2Id})
            Data(id, size_t{rows} * steps * sizeof(float));
        return Make("rows-count=\"" + std::to_string(rows) + "\" steps-count=\"" + std::to_string(steps) + "\" " +
                        attributes,
                    kRequiredRoles + roles, width, height);
    }

    // A block reported to the roll, as a preset or the host would change it.
    void Report(PianoRoll& roll, uint32_t id, const std::vector<float>& values)
    {
        // The bytes must be in place before the notification, which passes no value.
        SetFloats(id, values);
        roll.OnParamValueChanged(id);
    }
    void ReportValue(PianoRoll& roll, uint32_t id, float value)
    {
        Param(id).mValue = value;
        roll.OnParamValueChanged(id);
    }
    // A grid of the last MakeGrid's size with the given cells set.
    struct SCellValue
    {
        int mRow, mStep;
        float mValue;
    };
    std::vector<float> Grid(const std::vector<SCellValue>& cells, float fill = 0.0f) const
    {
        std::vector<float> values(size_t{mRows} * mSteps, fill);
        // Cells lie row by row: row 1, step 14 of 16 is index 30. A cell named twice keeps its
        // last value, and cells must lie inside the grid, as nothing checks them here.
        for (const SCellValue& cell : cells)
            values[static_cast<size_t>(cell.mRow) * mSteps + static_cast<size_t>(cell.mStep)] = cell.mValue;
        return values;
    }
    float Cell(const std::vector<float>& grid, int row, int step) const
    {
        // Unlike Grid, an index past the end throws.
        return grid.at(static_cast<size_t>(row) * mSteps + static_cast<size_t>(step));
    }

    static juce::MouseEvent Event(juce::Component& component, juce::Point<float> at, int mods = kLeft,
                                  std::optional<juce::Point<float>> from = std::nullopt)
    {
        // A given from becomes the position of the press and marks the event as dragged; without
        // it the press is at the same point and the event counts as a plain click.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(mods), 0.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(),
                                from.value_or(at), juce::Time::getCurrentTime(), 1, from.has_value());
    }
    static void Hover(PianoRoll& roll, juce::Point<float> at) { roll.mouseMove(Event(roll, at, 0)); }
    // Hover, press, drag in the given steps and release, all with the modifiers.
    static void Gesture(PianoRoll& roll, juce::Point<float> from, const std::vector<juce::Point<float>>& path,
                        int mods = kLeft)
    {
        Hover(roll, from);
        roll.mouseDown(Event(roll, from, mods));
        // With an empty path the release happens at the starting point, which makes the gesture a
        // click.
        juce::Point<float> at = from;
        for (juce::Point<float> each : path)
        {
            at = each;
            roll.mouseDrag(Event(roll, at, mods, from));
        }
        roll.mouseUp(Event(roll, at, mods, from));
    }

    uint32_t mRows = 4;
    uint32_t mSteps = 16;
};
} // namespace PianoRollTest

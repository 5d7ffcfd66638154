// The feedback feature: the history and its statistics over a data parameter's block, the
// single fed-back value and its mirrors, the assigned parameter and the slot that show and
// hide it, the layout's errors, and what it asks the view to paint.

#include "FeedbackTestSupport.h"

#include <cmath>
#include <limits>

namespace SliderTest
{
namespace FeedbackCases
{
using JuceKelvoraLib::SFeedbackStatistics;
using JuceKelvoraLib::WithFeedback;

constexpr uint32_t kMain = 1;
constexpr uint32_t kFed = 2;
constexpr uint32_t kAssigned = 3;

// P is the painted parameter, F the one that is fed back and A the one that switches the display.
// F holds a single value at first; a test that wants a history gives it a data block before
// building, because the layout is checked against the block's size at build time.
class FeedbackFeature : public FeatureRecordingFixture
{
protected:
    void SetUp() override
    {
        FeatureRecordingFixture::SetUp();
        Param(kMain, "P", 0.5f);
        Param(kFed, "F", 0.0f);
        Param(kAssigned, "A", 0.6f);
    }
    // The assigned parameter is optional: sliders built without it still paint their markers and
    // trails, so only the show and hide test asks for it.
    static std::string Element(const std::string& attributes, bool assigned = false)
    {
        return "<slider param=\"P\" type=\"feedback\" " + attributes +
               "><multiple_params param=\"F\" title=\"feedback\"/>" +
               (assigned ? "<multiple_params param=\"A\" title=\"assigned\"/>" : "") + "</slider>";
    }
    // The block changes and the slider hears of it.
    void Update(ISlider& slider, const std::vector<float>& values)
    {
        // The data goes in before the notification, which carries only the id and leaves the
        // slider to read the block from the model.
        SetFloatData(mModel.mParams[kFed], values);
        slider.OnParamValueChanged(kFed);
    }
    // In these tests a value of 0.6 shows the feedback and 0.4 hides it.
    void Assign(ISlider& slider, float value)
    {
        mModel.mParams[kAssigned].mValue = value;
        slider.OnParamValueChanged(kAssigned);
    }
};

// Positions are fractions of the history's capacity, with the newest value at 1. They are compared
// as well as the values, because equal extremes differ only in where they lie.
void ExpectStatistics(const SFeedbackStatistics& s, float lowest, float lowestAt, float highest, float highestAt,
                      float average, const char* name)
{
    EXPECT_NEAR(s.mLowest, lowest, 1e-6f) << name;
    EXPECT_NEAR(s.mLowestPosition, lowestAt, 1e-6f) << name;
    EXPECT_NEAR(s.mHighest, highest, 1e-6f) << name;
    EXPECT_NEAR(s.mHighestPosition, highestAt, 1e-6f) << name;
    EXPECT_NEAR(s.mAverage, average, 1e-6f) << name;
}

TEST_F(FeedbackFeature, HistoryAndStatisticsOverTheBlock)
{
    struct SCase
    {
        const char* mName;
        std::string mAttributes;
        bool mBytes;
        std::vector<std::vector<float>> mUpdates;
        std::vector<float> mHistory;
        float mLowest, mLowestAt, mHighest, mHighestAt, mAverage;
    };
    // Bytes are scaled by 255, so 255 becomes 1. Mirroring changes the statistics and not the
    // history: 0 and 1 stay stored as they are, but the lowest reads 1 and the highest 0. Where no
    // history size is given, two bytes make a history of two, which puts the first at 0.5.
    const SCase cases[] = {
        {"bytes", "feedback-data-type=\"byte\"", true, {{0, 255}}, {0.0f, 1.0f}, 0.0f, 0.5f, 1.0f, 1.0f, 0.5f},
        {"bytes mirrored", "feedback-data-type=\"byte\" feedback-reverse=\"1\"", true, {{0, 255}}, {0.0f, 1.0f},
         1.0f, 0.5f, 0.0f, 1.0f, 0.5f},
        {"oldest dropped", "feedback-history-size=\"4\" feedback-data-size=\"12\"", false,
         {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}}, {0.3f, 0.4f, 0.5f, 0.6f}, 0.3f, 0.25f, 0.6f, 1.0f, 0.45f},
        {"equal lows: the newer", "feedback-history-size=\"4\" feedback-data-size=\"16\"", false,
         {{0.2f, 0.5f, 0.2f, 0.7f}}, {0.2f, 0.5f, 0.2f, 0.7f}, 0.2f, 0.75f, 0.7f, 1.0f, 0.4f},
        {"one value", "feedback-history-size=\"4\" feedback-data-size=\"4\"", false, {{0.4f}}, {0.4f}, 0.4f, 1.0f,
         0.4f, 1.0f, 0.4f},
        {"window above the count", "feedback-history-size=\"16\" feedback-data-size=\"20\" feedback-smooth-window=\"8\"",
         false, {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 0.1f, 12.0f / 16, 0.5f, 1.0f, 0.3f},
        {"window of the newest 8",
         "feedback-history-size=\"16\" feedback-data-size=\"40\" feedback-smooth-window=\"8\"", false,
         {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
         {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}, 0.1f, 7.0f / 16, 1.0f, 1.0f, 0.65f},
        {"8 bytes from offset 4: two floats", "feedback-history-size=\"4\" feedback-data-offset=\"4\" "
                                              "feedback-data-size=\"8\"",
         false, {{0.1f, 0.2f, 0.3f, 0.4f}}, {0.2f, 0.3f}, 0.2f, 0.75f, 0.3f, 1.0f, 0.25f},
        {"update above the history", "feedback-history-size=\"4\" feedback-data-size=\"24\"", false,
         {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}}, {0.3f, 0.4f, 0.5f, 0.6f}, 0.3f, 0.25f, 0.6f, 1.0f, 0.45f},
        // Float data keeps its own range: the extremes start from the values, not from 0..1.
        {"floats above 1", "feedback-history-size=\"4\" feedback-data-size=\"16\"", false,
         {{1.5f, 2.0f, 1.8f, 2.5f}}, {1.5f, 2.0f, 1.8f, 2.5f}, 1.5f, 0.25f, 2.5f, 1.0f, 1.95f},
        {"floats below 0", "feedback-history-size=\"4\" feedback-data-size=\"16\"", false,
         {{-0.5f, -0.2f, -0.8f, -0.1f}}, {-0.5f, -0.2f, -0.8f, -0.1f}, -0.8f, 0.75f, -0.1f, 1.0f, -0.4f},
    };
    for (const SCase& each : cases)
    {
        // The block the layout is checked against: as large as one update.
        if (each.mBytes)
            SetByteData(mModel.mParams[kFed], std::vector<uint8_t>(each.mUpdates[0].size(), 0));
        else
            SetFloatData(mModel.mParams[kFed], std::vector<float>(each.mUpdates[0].size(), 0.0f));
        // Built after the block is set, because feedback-data-offset and feedback-data-size are
        // refused when they exceed it.
        auto slider = BuildRecorded<RecordedFeedback>(Element(each.mAttributes));
        for (const std::vector<float>& update : each.mUpdates)
        {
            if (each.mBytes)
            {
                // The float values of the byte rows are whole numbers from 0 to 255, so the
                // conversion to uint8_t loses nothing.
                std::vector<uint8_t> bytes(update.begin(), update.end());
                SetByteData(mModel.mParams[kFed], bytes);
                slider->OnParamValueChanged(kFed);
            }
            else
            {
                Update(*slider, update);
            }
        }
        const std::vector<float> history = slider->GetFeedbackHistory();
        // Stops the test on a different length, as the loop below indexes both vectors by the same
        // i.
        ASSERT_EQ(history.size(), each.mHistory.size()) << each.mName;
        for (size_t i = 0; i < history.size(); ++i)
            EXPECT_NEAR(history[i], each.mHistory[i], 1e-6f) << each.mName << " at " << i;
        ExpectStatistics(slider->GetFeedbackStatistics(), each.mLowest, each.mLowestAt, each.mHighest,
                         each.mHighestAt, each.mAverage, each.mName);
        EXPECT_GE(slider->mRangeRepaints, 1) << each.mName;
        slider->PaintOnce();
        ASSERT_EQ(slider->mTrails.size(), 1u) << each.mName;
        // The view must be handed the same statistics the getter reports, so painting works from
        // the values checked above.
        EXPECT_EQ(slider->mTrails[0].mStatistics, slider->GetFeedbackStatistics()) << each.mName;
    }
}

// Two floats are 8 bytes, so an offset of 8 is still accepted and leaves nothing to read. An
// update then changes nothing, and the average keeps the -1 that marks absent statistics.
TEST_F(FeedbackFeature, EmptySliceAppendsNothingAndPaintsNoMarker)
{
    // The offset at the block's end leaves a data size of 0.
    SetFloatData(mModel.mParams[kFed], {0.1f, 0.2f});
    auto slider = BuildRecorded<RecordedFeedback>(Element("feedback-history-size=\"4\" feedback-data-offset=\"8\""));
    EXPECT_EQ(slider->GetFeedbackDataSize(), 0u);
    Update(*slider, {0.3f, 0.4f});
    EXPECT_TRUE(slider->GetFeedbackHistory().empty());
    EXPECT_EQ(slider->GetFeedbackStatistics().mAverage, -1.0f);
    slider->PaintOnce();
    EXPECT_TRUE(slider->mMarkers.empty());
    EXPECT_TRUE(slider->mTrails.empty());
}

// The layout asks for bytes 8 to 16, which the four floats provide at build time. Afterwards the
// block holds only 4 bytes, less than the offset itself, and its one float is taken from the start
// instead.
TEST_F(FeedbackFeature, BlockShorterThanTheSliceIsReadWholeNeverPastItsEnd)
{
    SetFloatData(mModel.mParams[kFed], {0.0f, 0.0f, 0.0f, 0.0f});
    auto slider = BuildRecorded<RecordedFeedback>(
        Element("feedback-history-size=\"8\" feedback-data-offset=\"8\" feedback-data-size=\"8\""));
    // At run time the block has shrunk to one float.
    Update(*slider, {0.9f});
    EXPECT_EQ(slider->GetFeedbackHistory(), std::vector<float>{0.9f});
}

// Each reverse attribute turns v into 1 - v, so one of them shows 0.3 at 0.7 and both together
// bring it back to 0.3.
TEST_F(FeedbackFeature, SingleValueRepaintsItsMarkersAndIsMirroredOnceForEachReverse)
{
    struct SCase
    {
        const char* mAttributes;
        float mShown;
    };
    for (const SCase& each : {SCase{"", 0.3f}, SCase{"reverse=\"1\"", 0.7f}, SCase{"feedback-reverse=\"1\"", 0.7f},
                              SCase{"reverse=\"1\" feedback-reverse=\"1\"", 0.3f}})
    {
        // The value differs from 0.3 during the build, so the later notification brings a real
        // change and the repaint cannot stem from the start value.
        mModel.mParams[kFed].mValue = 0.0f;
        auto slider = BuildRecorded<RecordedFeedback>(Element(each.mAttributes));
        mModel.mParams[kFed].mValue = 0.3f;
        slider->OnParamValueChanged(kFed);
        ASSERT_FALSE(slider->mMarkerRepaints.empty()) << each.mAttributes;
        // The pair holds the old and the new marker position. This is the first value the slider
        // is told of, so the old one is -1, for none.
        EXPECT_EQ(slider->mMarkerRepaints.back().first, -1.0f) << each.mAttributes;
        EXPECT_NEAR(slider->mMarkerRepaints.back().second, each.mShown, 1e-6f) << each.mAttributes;
        const size_t repaints = slider->mMarkerRepaints.size();
        slider->OnParamValueChanged(kFed);
        // A notification without a change must not ask for a repaint; the count taken before it
        // shows that nothing was added.
        EXPECT_EQ(slider->mMarkerRepaints.size(), repaints) << each.mAttributes << ": the same value again";
        slider->PaintOnce();
        ASSERT_EQ(slider->mMarkers.size(), 1u) << each.mAttributes;
        EXPECT_NEAR(slider->mMarkers[0].mPosition, each.mShown, 1e-6f) << each.mAttributes;
        EXPECT_EQ(slider->mMarkers[0].mParamId, kFed);
    }
}

// Hiding through the parameter does three things that are checked in turn: it empties the history,
// returns the statistics to -1 and stops further updates from being gathered. Showing it again
// does not bring the old values back.
TEST_F(FeedbackFeature, AssignedParameterShowsAndHidesAndHidingClearsTheHistory)
{
    SetFloatData(mModel.mParams[kFed], {0.2f, 0.4f});
    auto slider = BuildRecorded<RecordedFeedback>(
        Element("feedback-history-size=\"8\" feedback-hide-main-param=\"1\"", true));
    Assign(*slider, 0.6f);
    EXPECT_TRUE(slider->IsFeedbackShown());
    Update(*slider, {0.2f, 0.4f});
    EXPECT_EQ(slider->GetFeedbackHistory().size(), 2u);

    Assign(*slider, 0.4f);
    EXPECT_FALSE(slider->IsFeedbackShown());
    EXPECT_TRUE(slider->GetFeedbackHistory().empty());
    EXPECT_EQ(slider->GetFeedbackStatistics().mLowest, -1.0f);
    EXPECT_EQ(slider->GetFeedbackStatistics().mHighest, -1.0f);
    EXPECT_EQ(slider->GetFeedbackStatistics().mAverage, -1.0f);
    // With feedback-hide-main-param set, the main display state follows the feedback: 0 while it
    // is hidden, and 2 again once it is shown.
    EXPECT_EQ(slider->GetMainDisplayState(), 0);
    Update(*slider, {0.5f, 0.5f});
    EXPECT_TRUE(slider->GetFeedbackHistory().empty()) << "nothing is gathered while hidden";
    // Neither a trail nor a single marker may remain, although the block still holds values that
    // could be painted.
    slider->PaintOnce();
    EXPECT_TRUE(slider->mMarkers.empty() && slider->mTrails.empty());

    Assign(*slider, 0.6f);
    EXPECT_EQ(slider->GetMainDisplayState(), 2);
}

// The slot takes 0 to hide and 1 to show. Hiding discards 0.2 and 0.3, so the history after
// showing again holds 0.9 alone and not three values.
TEST_F(FeedbackFeature, SlotHidingStartsANewHistory)
{
    SetFloatData(mModel.mParams[kFed], {0.2f});
    auto slider = BuildRecorded<RecordedFeedback>(Element("feedback-history-size=\"8\""));
    Update(*slider, {0.2f});
    Update(*slider, {0.3f});
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(slider->GetSlot("ShowHideFeedback", entry));
    // The cast throws unless the entry holds exactly this slot type, so a changed slot signature
    // shows up here.
    auto slot = boost::any_cast<UI::Slot<void(int)>>(entry.object);
    slot(0);
    EXPECT_TRUE(slider->GetFeedbackHistory().empty());
    slot(1);
    Update(*slider, {0.9f});
    EXPECT_EQ(slider->GetFeedbackHistory(), std::vector<float>{0.9f});
}

// Each text is compared whole. "K" is the component name the fixture builds with; the last row's
// error comes from reading the number itself and names the attribute without the component.
TEST_F(FeedbackFeature, LayoutErrorsNameTheComponentAndTheNumbers)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mText;
    };
    // Attribute values are evaluated as arithmetic: 4294967296 * 2147483648 is 2^63, and 1/0 gives
    // inf. Offset and size of 2^63 each add up to 2^64, which the message must print in full
    // although 64 bits cannot hold it.
    const SCase cases[] = {
        {"feedback-data-size=\"6\"", "K: feedback-data-size must be a multiple of 4 for float data-type. Got 6 bytes."},
        {"feedback-data-offset=\"8\" feedback-data-size=\"16\"",
         "K: bad data size. Param has size 16, feedback-data-offset is 8, feedback-data-size is 16(total: 24)."},
        // The sum wraps to 0 in 64 bits: still too large for the block.
        {"feedback-data-type=\"byte\" feedback-data-offset=\"4294967296*2147483648\" "
         "feedback-data-size=\"4294967296*2147483648\"",
         "K: bad data size. Param has size 16, feedback-data-offset is 9223372036854775808, feedback-data-size is "
         "9223372036854775808(total: 18446744073709551616)."},
        {"feedback-data-type=\"word\"", "K: feedback-data-type unknown: word"},
        {"feedback-history-size=\"100000\"", "K: feedback-history-size too big (100000, at most 65536)."},
        {"feedback-smooth-window=\"1/0\"", "attribute feedback-smooth-window too big: inf (max 4294967295)"},
    };
    // Four floats give the 16 bytes that the expected texts quote, so the block has to be set
    // before the first build.
    SetFloatData(mModel.mParams[kFed], {0.0f, 0.0f, 0.0f, 0.0f});
    for (const SCase& each : cases)
        EXPECT_EQ(BuildError(Element(each.mAttributes)), each.mText) << each.mAttributes;

    // A history the block would make too large is refused the same way.
    SetByteData(mModel.mParams[kFed], std::vector<uint8_t>(70000, 0));
    // No history size is given here; it follows from the block, where 70000 bytes mean 70000
    // values, more than the 65536 allowed.
    EXPECT_EQ(BuildError(Element("feedback-data-type=\"byte\"")),
              "K: feedback-history-size too big (70000, at most 65536).");
}

// Three states are painted in turn by one slider: no history yet, a history, and disabled. The
// first and last give a marker and the middle one a trail, so each step also checks that the other
// kind is absent or replaced.
TEST_F(FeedbackFeature, PaintsTheDisabledValueTheLastValueOrTheTrail)
{
    SetFloatData(mModel.mParams[kFed], {0.2f, 0.8f});
    auto slider = BuildRecorded<RecordedFeedback>(Element("feedback-history-size=\"8\" feedback-color=\"FF00FF00\""));
    slider->PaintOnce();
    ASSERT_EQ(slider->mMarkers.size(), 1u) << "no history yet: the slice's last value";
    EXPECT_FLOAT_EQ(slider->mMarkers[0].mPosition, 0.8f);
    EXPECT_EQ(slider->mMarkers[0].mColour, 0xFF00FF00u);
    // No overlay colour is set in the layout, and the view then receives fully transparent white.
    EXPECT_EQ(slider->mMarkers[0].mOverlay, 0x00FFFFFFu);

    Update(*slider, {0.2f, 0.8f});
    slider->PaintOnce();
    ASSERT_EQ(slider->mTrails.size(), 1u);
    EXPECT_EQ(slider->mTrails[0].mColour, 0xFF00FF00u);
    EXPECT_EQ(slider->mTrails[0].mOverlay, 0x00FFFFFFu);
    // The average of 0.2 and 0.8, which shows that the update reached the trail.
    EXPECT_FLOAT_EQ(slider->mTrails[0].mStatistics.mAverage, 0.5f);

    // Disabling must win over an existing history: the trail disappears and a single marker stands
    // in for it.
    slider->setEnabled(false);
    slider->PaintOnce();
    EXPECT_TRUE(slider->mTrails.empty());
    ASSERT_EQ(slider->mMarkers.size(), 1u);
    EXPECT_FLOAT_EQ(slider->mMarkers[0].mPosition, 0.5f) << "the painted parameter's value";
}
} // namespace FeedbackCases
} // namespace SliderTest

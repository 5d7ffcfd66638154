// The highlighted region: its bounds dragged and pushed along, the double click and the
// container's creation and removal, the 8-byte parameter it lives in, the signal that tells
// whether it shows, when it can be edited, and what a knob draws of it.

#include "SliderTestSupport.h"

#include <cmath>
#include <cstring>

namespace SliderTest
{
namespace HighlightCases
{
using JuceKelvoraLib::Highlightable;
using JuceKelvoraLib::WithHighlightedRegion;
using Region = std::pair<float, float>;

// Builds highlight knobs, drives them with mouse events, slots and parameter notifications, and
// checks the region bytes in the model, its journal of writes, or the painted pixels. A region is
// a start and an end stored as two floats, and -1, -1 stands for none. Highlight() refills the
// parameters with ids 1 to 5 on each call, so a test that needs other values sets them after
// building. Many tests clear the journal after that setup, so that only the writes of the step
// under test remain.
constexpr uint32_t kMain = 1;
constexpr uint32_t kRegion = 2;
constexpr uint32_t kOn = 3;
constexpr uint32_t kEdit = 4;
constexpr uint32_t kHover = 5;
// The default child of Highlight(); a test that passes other children without it gets a slider
// with no edit parameter.
constexpr const char* kEditChild = "<multiple_params param=\"E\" title=\"highlight-edit\"/>";

class HighlightFeature : public SliderFixture
{
protected:
    // The parameters On, E and Hover are put in the model in any case, but the slider is bound to
    // them only through the children passed in.
    std::unique_ptr<ISlider> Highlight(Region region, float main = 0.5f, const std::string& children = kEditChild,
                                       const std::string& attributes = "")
    {
        Param(kMain, "P", main);
        SetFloatData(Param(kRegion, "H"), {region.first, region.second});
        Param(kOn, "On", 1.0f);
        Param(kEdit, "E", 1.0f);
        Param(kHover, "Hover", 0.0f);
        return Build("<softknob param=\"P\" type=\"highlight\"" + attributes +
                     "><multiple_params param=\"H\" title=\"highlighted-region\"/>" + children + "</softknob>");
    }
    // The cast to a reference throws std::bad_cast when the slider lacks the feature, so a wrong
    // kind fails the test at once.
    static WithHighlightedRegion& FeatureOf(ISlider& slider) { return dynamic_cast<WithHighlightedRegion&>(slider); }
    // What the parameter holds.
    Region Stored()
    {
        const std::vector<uint8_t>& data = mModel.mParams[kRegion].mData;
        float region[2] = {0.0f, 0.0f};
        // A block of another size leaves 0, 0, which differs from the -1, -1 of a removed region.
        if (data.size() == sizeof region)
            std::memcpy(region, data.data(), sizeof region);
        return {region[0], region[1]};
    }
    int DataWrites() const
    {
        // rfind with position 0 matches only at the start of the line, so this counts lines such
        // as "data 2 -1 -1".
        return static_cast<int>(std::count_if(mModel.mJournal.begin(), mModel.mJournal.end(),
                                              [](const std::string& line) { return line.rfind("data", 0) == 0; }));
    }
    void ExpectRegion(Region expected, const std::string& where)
    {
        EXPECT_NEAR(Stored().first, expected.first, 1e-5f) << where;
        EXPECT_NEAR(Stored().second, expected.second, 1e-5f) << where;
    }
    void Press(ISlider& slider, int mods = kLeft) { slider.mouseDown(Event(slider, 60, 300, mods, 60, 300)); }
    // y is absolute and the press stays at 300, so successive calls give total distances, not
    // steps. The expected values put 250 pixels to the full range: y = 350 is 50 pixels down, or
    // -0.2.
    void DragTo(ISlider& slider, float y, int mods = kLeft)
    {
        slider.mouseDrag(Event(slider, 60, y, mods, 60, 300, 1, true));
    }
};

TEST_F(HighlightFeature, DraggingTheEndOntoTheStartPushesItAlong)
{
    auto slider = Highlight({0.3f, 0.5f});
    Press(*slider);
    DragTo(*slider, 350);
    // The end goes from 0.5 to 0.3 and meets the start, which must stay 0.05 below it and so moves
    // to 0.25.
    ExpectRegion({0.25f, 0.3f}, "the start pushed, 0.05 below the end");
    DragTo(*slider, 400);
    ExpectRegion({0.05f, 0.1f}, "further down");
    DragTo(*slider, 500);
    // 200 pixels down would take the end to 0.5 - 0.8 = -0.3; it stops at 0.05, which leaves the
    // start its smallest distance above 0.
    ExpectRegion({0.0f, 0.05f}, "at the bottom");
    slider->mouseUp(Event(*slider, 60, 500, kLeft, 60, 300, 1, true));
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 2", "end 2"})) << "one gesture on the region";
    EXPECT_TRUE(mModel.Writes(kMain).empty());
}

TEST_F(HighlightFeature, ShiftDragsTheStartAndPushesTheEnd)
{
    auto slider = Highlight({0.3f, 0.5f});
    Press(*slider, kLeft | kShift);
    DragTo(*slider, 250, kLeft | kShift);
    // 50 pixels up adds 0.2 to the start, which reaches 0.5 and pushes the end to 0.55.
    ExpectRegion({0.5f, 0.55f}, "the end pushed");
    DragTo(*slider, 100, kLeft | kShift);
    ExpectRegion({0.95f, 1.0f}, "at the top");
}

TEST_F(HighlightFeature, SwitchingTheModifierMidDragContinuesFromTheOtherBound)
{
    auto slider = Highlight({0.3f, 0.5f});
    Press(*slider);
    DragTo(*slider, 275);
    ExpectRegion({0.3f, 0.6f}, "the end moved");
    // The same y with another modifier: the new bound must take this point as its origin, or it
    // would jump by the 25 pixels already dragged.
    DragTo(*slider, 275, kLeft | kShift);
    ExpectRegion({0.3f, 0.6f}, "taking the modifier moves nothing");
    DragTo(*slider, 250, kLeft | kShift);
    ExpectRegion({0.4f, 0.6f}, "the start follows from where it was");
    DragTo(*slider, 250);
    ExpectRegion({0.4f, 0.6f}, "letting it go moves nothing");
    DragTo(*slider, 225);
    // Counted from the last switch at 250, 25 pixels up add 0.1 to the end's 0.6; counted from the
    // press, they would add 0.3.
    ExpectRegion({0.4f, 0.7f}, "the end follows from where it was");
}

TEST_F(HighlightFeature, DoubleClickAndInitPlaceTheRegionAtTheValue)
{
    struct SCase
    {
        float mValue;
        Region mDoubleClick;
        Region mInit;
    };
    // At 0.3 both ways give 0.3 to 0.3 + 0.25 = 0.55. At 0.8 the sum 1.05 passes the top: init
    // keeps the start and cuts the end at 1, while the double click ends as the narrowest region,
    // 0.95 to 1.
    for (const SCase& each : {SCase{0.8f, {0.95f, 1.0f}, {0.8f, 1.0f}}, SCase{0.3f, {0.3f, 0.55f}, {0.3f, 0.55f}}})
    {
        auto clicked = Highlight({0.1f, 0.2f}, each.mValue);
        clicked->mouseDoubleClick(Event(*clicked, 60, 60, kLeft, 60, 60, 2));
        ExpectRegion(each.mDoubleClick, "double click at " + std::to_string(each.mValue));
        EXPECT_TRUE(mModel.Writes(kMain).empty()) << "the click is the region's, not a reset";

        // Starts without a region, because InitHighlight leaves an existing one alone.
        auto created = Highlight({-1.0f, -1.0f}, each.mValue);
        static_cast<Highlightable&>(FeatureOf(*created)).InitHighlight();
        ExpectRegion(each.mInit, "init at " + std::to_string(each.mValue));
    }
    // A region that exists stays.
    auto existing = Highlight({0.1f, 0.2f});
    mModel.mJournal.clear();
    FeatureOf(*existing).InitHighlight();
    EXPECT_EQ(DataWrites(), 0);
}

TEST_F(HighlightFeature, RemovingWritesOnlyWhenThereIsARegion)
{
    auto none = Highlight({-1.0f, -1.0f});
    mModel.mJournal.clear();
    UI::SignalSlotEntry slot;
    // ASSERT stops the test here, since the any_cast below would throw on an entry that was not
    // filled.
    ASSERT_TRUE(none->GetSlot("RemoveHighlight", slot));
    boost::any_cast<UI::Slot<void()>>(slot.object)();
    EXPECT_EQ(DataWrites(), 0);

    auto some = Highlight({0.1f, 0.2f});
    mModel.mJournal.clear();
    ASSERT_TRUE(some->GetSlot("RemoveHighlight", slot));
    boost::any_cast<UI::Slot<void()>>(slot.object)();
    // The whole journal is compared, so one write of -1, -1 is allowed and nothing else beside it.
    EXPECT_EQ(mModel.mJournal, std::vector<std::string>{"data 2 -1 -1"});
    // The container finds the interface on the slider itself.
    auto* highlightable = dynamic_cast<Highlightable*>(some.get());
    ASSERT_NE(highlightable, nullptr);
    EXPECT_EQ(highlightable->GetHighlightParamId(), kRegion);
}

TEST_F(HighlightFeature, HasHighlightIsToldOnChangesOnly)
{
    auto slider = Highlight({-1.0f, -1.0f});
    // Highlight() sets the edit parameter to 1, so it is switched off here, before the signal is
    // connected.
    mModel.mParams[kEdit].mValue = 0.0f;
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(slider->GetSignal("HasHighlight", entry));
    std::vector<int> emitted;
    boost::any_cast<UI::Signal<void(int)>*>(entry.object)->connect([&](int on) { emitted.push_back(on); });

    FeatureOf(*slider).InitHighlight();
    slider->OnParamValueChanged(kRegion);
    EXPECT_TRUE(emitted.empty()) << "not editing: not shown";
    mModel.mParams[kEdit].mValue = 1.0f;
    slider->OnParamValueChanged(kEdit);
    slider->OnParamValueChanged(kEdit);
    // The second notification finds the state unchanged and must not emit again.
    EXPECT_EQ(emitted, std::vector<int>{1});
    FeatureOf(*slider).RemoveHighlight();
    slider->OnParamValueChanged(kRegion);
    slider->OnParamValueChanged(kRegion);
    EXPECT_EQ(emitted, (std::vector<int>{1, 0}));
}

TEST_F(HighlightFeature, EditingFollowsTheOnEditAndHoverParameters)
{
    struct SCase
    {
        bool mWithOn;
        bool mWithHover;
        float mOn;
        float mEdit;
        float mHover;
        bool mEditing;
    };
    // Editing needs edit above one half and, where an on parameter is bound, on or hover above one
    // half too. On 0.2 with hover 0.8 edits, while edit at exactly 0.5 does not. An unbound on
    // parameter is ignored, as the first case shows with on 0.
    const SCase cases[] = {
        {false, false, 0.0f, 1.0f, 0.0f, true},  {false, false, 0.0f, 0.4f, 0.0f, false},
        {true, false, 1.0f, 1.0f, 0.0f, true},   {true, false, 0.2f, 1.0f, 0.0f, false},
        {true, true, 0.2f, 1.0f, 0.8f, true},    {true, true, 0.2f, 1.0f, 0.3f, false},
        {true, true, 0.8f, 0.5f, 0.0f, false},
    };
    for (const SCase& each : cases)
    {
        std::string children = kEditChild;
        if (each.mWithOn)
            children += "<multiple_params param=\"On\" title=\"highlight-on\"/>";
        if (each.mWithHover)
            children += "<multiple_params param=\"Hover\" title=\"highlight-hover\"/>";
        auto slider = Highlight({0.2f, 0.4f}, 0.5f, children);
        mModel.mParams[kOn].mValue = each.mOn;
        mModel.mParams[kEdit].mValue = each.mEdit;
        mModel.mParams[kHover].mValue = each.mHover;
        EXPECT_EQ(FeatureOf(*slider).IsEditing(), each.mEditing)
            << "on " << each.mOn << " edit " << each.mEdit << " hover " << each.mHover;
    }
    // E still holds 1 in the model, but without the binding the slider does not edit.
    auto withoutEdit = Highlight({0.2f, 0.4f}, 0.5f, "");
    EXPECT_FALSE(FeatureOf(*withoutEdit).IsEditing());
}

TEST_F(HighlightFeature, ABlockOfAnotherSizeHoldsNoRegion)
{
    auto slider = Highlight({0.3f, 0.5f});
    // Three floats make 12 bytes, which must not be read as a region from their first 8.
    SetFloatData(mModel.mParams[kRegion], {0.3f, 0.5f, 0.7f});
    slider->OnParamValueChanged(kRegion);
    EXPECT_EQ(FeatureOf(*slider).GetRegion(), (Region{-1.0f, -1.0f}));
    mModel.mJournal.clear();
    slider->mouseDoubleClick(Event(*slider, 60, 60, kLeft, 60, 60, 2));
    EXPECT_EQ(DataWrites(), 0) << "no region: the double click is the slider's";
    EXPECT_EQ(mModel.Writes(kMain), std::vector<float>{0.0f}) << "its reset to the default";
    // The double click has just reset the main value to 0, so it is set back to make the new
    // region 0.5 to 0.75.
    mModel.mParams[kMain].mValue = 0.5f;
    FeatureOf(*slider).InitHighlight();
    ExpectRegion({0.5f, 0.75f}, "a new region replaces the block");
}

TEST_F(HighlightFeature, LoadErrorsNameTheComponent)
{
    Param(kMain, "P", 0.5f);
    // One float is 4 bytes: the parameter exists, so the second build gets past the lookup and
    // fails on the size.
    SetFloatData(Param(kRegion, "H"), {0.0f});
    EXPECT_EQ(BuildError("<softknob param=\"P\" type=\"highlight\"/>"),
              "WithHighlightedRegion: Can't find highlighted-region parameter for component K");
    EXPECT_EQ(BuildError("<softknob param=\"P\" type=\"highlight\"><multiple_params param=\"H\" "
                         "title=\"highlighted-region\"/></softknob>"),
              "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & max "
              "value)K");
}

TEST_F(HighlightFeature, TheKnobDrawsTheRegionInsideItsRing)
{
    // No edit child is passed, so the region must be drawn even when it cannot be edited. The
    // value 0.9 lies beyond all three probed positions.
    auto slider = Highlight({0.2f, 0.4f}, 0.9f, "");
    const juce::Image image = SnapshotOf(*slider);
    // The region's arc: radius factors 0.98 - T - T / 2 to 0.98 - T with the ring T = 0.4 of
    // the half size m = 60; its middle is 0.48 m.
    const float r = (0.98f - 0.4f - 0.1f) * 60.0f;
    const auto at = [&](float position) {
        // 2.6703539 is 153 degrees in radians, so position 0.5 points straight up and 0.3 gives
        // -61.2 degrees, the pixel (35, 46).
        const float theta = (2.0f * position - 1.0f) * 2.6703539f;
        return image
            .getPixelAt(static_cast<int>(std::lround(60.0f + r * std::sin(theta))),
                        static_cast<int>(std::lround(60.0f - r * std::cos(theta))))
            .getARGB();
    };
    // Compared without tolerance, so the probed pixel has to be opaque yellow with no blending
    // from an edge.
    EXPECT_EQ(at(0.3f), 0xFFFFFF00u);
    EXPECT_NE(at(0.1f), 0xFFFFFF00u);
    EXPECT_NE(at(0.5f), 0xFFFFFF00u);
}
} // namespace HighlightCases
} // namespace SliderTest

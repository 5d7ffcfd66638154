// Where a hardware control stands, as the binding hands it to a slider: which ids count, how
// the value becomes the ghost's position, what is dropped, and what the ghost kinds repaint.

#include "SliderTestSupport.h"

#include <cmath>
#include <limits>

namespace SliderTest
{
namespace GhostEntryCases
{
// Hands values to sliders through OnParamValueReceived and compares the stored ghost and the
// recorded repaint areas with the expected ones. The fixture sets up ids 1 and 2, and Ghost()
// binds both to a slider, with id 1 as its main parameter. One test runs each value over five view
// and kind pairs, another takes a kind that stores without repainting, and the last compares
// pixels of a knob before and after the ghost arrives.
constexpr const char* kGhostViews[] = {"slider", "softbar", "softknob", "softimageknob"};

class GhostEntry : public SliderFixture
{
protected:
    void SetUp() override
    {
        SliderFixture::SetUp();
        Param(1, "Main", 0.7f);
        Param(2, "Other", 0.1f);
    }
    // Binds Other as a second parameter, so the case with id 2 tests an id the slider knows but
    // must not take as its ghost.
    std::unique_ptr<ISlider> Ghost(const std::string& view, const std::string& type = "ghost",
                                   const std::string& attributes = "")
    {
        return Build("<" + view + " param=\"Main\" type=\"" + type + "\" " + attributes +
                         "><multiple_params param=\"Other\" title=\"other\"/></" + view + ">",
                     56, 56);
    }
};

TEST_F(GhostEntry, ThePaintedValueBecomesTheGhostPositionAndRepaintsOnce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct SCase
    {
        const char* mWhat;
        uint32_t mId;
        float mValue;
        const char* mAttributes;
        // The ghost after the call; NaN: the ghost before it.
        float mGhost;
        bool mRepaints;
    };
    // Exactly -1 passes through as the cleared ghost, while -0.5 is clamped to 0 and 1.5 to 1.
    // Infinity is dropped, not clamped, and reversing turns 0.3 into 1 - 0.3 = 0.7.
    const SCase cases[] = {
        {"main 0.3", 1, 0.3f, "", 0.3f, true},
        {"main 0.3 reversed", 1, 0.3f, "reverse=\"1\"", 0.7f, true},
        {"cleared", 1, -1.0f, "", -1.0f, true},
        {"not a number", 1, nan, "", nan, false},
        {"infinite", 1, inf, "", nan, false},
        {"above the range", 1, 1.5f, "", 1.0f, true},
        {"below the range", 1, -0.5f, "", 0.0f, true},
        {"another bound id", 2, 0.3f, "", nan, false},
    };
    std::vector<std::pair<std::string, std::string>> sliders;
    for (const char* view : kGhostViews)
        sliders.emplace_back(view, "ghost");
    sliders.emplace_back("softbar", "ghostfader");
    for (const auto& [view, type] : sliders)
        for (const SCase& each : cases)
        {
            const std::string fader = type == "ghostfader" ? " fader-size=\"10\"" : "";
            auto slider = Ghost(view, type, each.mAttributes + fader);
            // A ghost already there: what is dropped must leave it.
            slider->SetGhostValue(0.55f);
            const float before = slider->GetGhostValue();
            // Created after SetGhostValue, so only repaints caused by the received value are
            // counted.
            RepaintRecorder recorder(*slider);
            slider->OnParamValueReceived(each.mId, each.mValue);
            // NaN never compares equal to itself, so the marker for an unchanged ghost needs
            // isnan.
            const float expected = std::isnan(each.mGhost) ? before : each.mGhost;
            EXPECT_NEAR(slider->GetGhostValue(), expected, 1e-6f) << view << " " << type << ": " << each.mWhat;
            // Comparing the whole list rejects a partial area as well as a second repaint.
            if (each.mRepaints)
                EXPECT_EQ(recorder.mAreas, std::vector<juce::Rectangle<int>>{slider->getLocalBounds()})
                    << view << " " << type << ": " << each.mWhat;
            else
                EXPECT_TRUE(recorder.mAreas.empty()) << view << " " << type << ": " << each.mWhat;
        }
}

TEST_F(GhostEntry, AKindWithoutTheGhostStoresTheValueWithoutARepaint)
{
    auto slider = Ghost("slider", "fader", "fader-size=\"10\"");
    RepaintRecorder recorder(*slider);
    slider->OnParamValueReceived(1, 0.3f);
    EXPECT_FLOAT_EQ(slider->GetGhostValue(), 0.3f);
    EXPECT_TRUE(recorder.mAreas.empty());
}

// A point on the middle of a w x w knob's ring at the position v.
juce::Point<int> RingPoint(int w, float v)
{
    // The sweep runs from -153 to 153 degrees with 0 at the top, so v = 0.5 on a 120 pixel knob
    // gives the point (60, 12).
    const float theta = (-153.0f + 306.0f * v) * 3.14159265f / 180.0f;
    const float c = static_cast<float>(w) / 2.0f;
    const float r = 0.4f * static_cast<float>(w);
    return {static_cast<int>(std::lround(c + r * std::sin(theta))), static_cast<int>(std::lround(c - r * std::cos(theta)))};
}

void ExpectNear(juce::Colour actual, juce::Colour expected, const std::string& what)
{
    EXPECT_NEAR(actual.getRed(), expected.getRed(), 2) << what;
    EXPECT_NEAR(actual.getGreen(), expected.getGreen(), 2) << what;
    EXPECT_NEAR(actual.getBlue(), expected.getBlue(), 2) << what;
}

TEST_F(GhostEntry, TheKnobBlendsTheGhostOverTheSpanBetweenTheHardwareAndTheValue)
{
    auto knob = Build("<softknob param=\"Main\" type=\"ghost\" bg-color=\"FF404040\" fg-color=\"FF2080F0\"/>");
    // Main is 0.7 and the ghost will be 0.3, so 0.5 lies inside the span and 0.9 outside it.
    const juce::Point<int> inside = RingPoint(120, 0.5f);
    const juce::Point<int> outside = RingPoint(120, 0.9f);
    const juce::Image before = SnapshotOf(*knob);
    knob->OnParamValueReceived(1, 0.3f);
    const juce::Image after = SnapshotOf(*knob);
    // White at alpha 0x3F, about a quarter, laid over the pixel as it was without a ghost.
    const juce::Colour blend = before.getPixelAt(inside.x, inside.y).overlaidWith(juce::Colour(0x3FFFFFFFu));
    ExpectNear(after.getPixelAt(inside.x, inside.y), blend, "between the ghost and the value");
    // The tolerance in ExpectNear could hide a very faint blend, so the pixel must also differ.
    EXPECT_NE(before.getPixelAt(inside.x, inside.y), after.getPixelAt(inside.x, inside.y));
    ExpectNear(after.getPixelAt(outside.x, outside.y), before.getPixelAt(outside.x, outside.y), "beyond the value");
}
} // namespace GhostEntryCases
} // namespace SliderTest

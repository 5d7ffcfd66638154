// Which feature of a composed slider decides a gesture when several could: the modulation
// display before the secondary parameter, the fader's rate before the secondary's, magnets on
// the painted parameter, the ghost fader's unsnapped jump, and a knob centre that keeps the
// hooks out, on the bar and knob views.

#include "SliderTestSupport.h"

#include <set>

namespace SliderTest
{
namespace FeatureHookOrderCases
{
using Journal = std::vector<std::string>;

// The knob centre test spells these ids out in its journal strings, "begin 1" and "end 1" for
// kMain, so a changed id must be changed there too.
constexpr uint32_t kMain = 1;
constexpr uint32_t kSecondary = 2;
constexpr uint32_t kAmount = 4;
constexpr const char* kFourViews[] = {"slider", "softbar", "softknob", "softimageknob"};
const std::string kSecondaryChild = "<multiple_params param=\"Sec\" title=\"secondary\"/>";
const std::string kAmountChild = "<multiple_params param=\"M\" title=\"mod-amount\"/>";

// All three parameters start at 0.5, so a drag's travel times its rate reads directly as the
// distance from 0.5, and an untouched parameter is recognised by still being there. The model
// outlives the sliders built inside a loop, so a test has to reset whatever value an earlier pass
// moved.
class FeatureHookOrder : public SliderFixture
{
protected:
    void SetUp() override
    {
        SliderFixture::SetUp();
        Param(kMain, "Main", 0.5f);
        Param(kSecondary, "Sec", 0.5f);
        Param(kAmount, "M", 0.5f);
    }
    std::unique_ptr<ISlider> Make(const std::string& view, const std::string& type, const std::string& attributes,
                                  const std::string& children, int w = 40, int h = 150)
    {
        auto slider = Build("<" + view + " param=\"Main\" type=\"" + type + "\" " + attributes + ">" + children + "</" +
                                view + ">",
                            w, h);
        // Drops whatever the build itself journalled, so that Gestures() and Writes() report only
        // what the test's own events cause.
        mModel.mJournal.clear();
        return slider;
    }
    static bool Selected(ISlider& slider)
    {
        // A cast to a reference throws std::bad_cast when the built slider has no secondary
        // feature, so a wrong type name fails the test instead of reading as "not selected".
        return dynamic_cast<JuceKelvoraLib::WithSecondaryParam&>(slider).IsSecondarySelected();
    }
    // Press at y 100 and drag 50 px up, the secondary's selection seen mid-drag.
    bool DragUp(ISlider& slider, int mods)
    {
        slider.mouseDown(Event(slider, 10, 100, mods, 10, 100));
        slider.mouseDrag(Event(slider, 10, 50, mods, 10, 100, 1, true));
        // Has to be read before mouseUp: the release clears the selection, and the answer would
        // then be false for each case.
        const bool selected = Selected(slider);
        slider.mouseUp(Event(slider, 10, 50, mods, 10, 100, 1, true));
        return selected;
    }
};

// The amount moves 50 * 0.0026666669 = 0.1333, to 0.6333, and the secondary 50 * 0.004 = 0.2, to
// 0.7. Because the rates differ, the final value tells which rate was applied as well as which
// parameter was edited.
TEST_F(FeatureHookOrder, TheModulationDisplayChoosesBeforeTheSecondary)
{
    struct SCase
    {
        const char* mName;
        bool mAssigned;
        int mMods;
        uint32_t mEdited;
        float mPerPixel;
        bool mSelected;
    };
    // With the modulation assigned, a plain press takes the amount and shift passes the press on
    // to the secondary. Without the assignment, shift reaches the secondary directly. Only the
    // first row leaves the secondary unselected.
    const SCase cases[] = {
        {"plain press: the amount", true, kLeft, kAmount, 0.0026666669f, false},
        {"shift press: the base click, then the secondary", true, kLeft | kShift, kSecondary, 0.004f, true},
        {"not assigned, shift press: the secondary", false, kLeft | kShift, kSecondary, 0.004f, true},
    };
    for (const char* view : kFourViews)
        for (const SCase& each : cases)
        {
            const std::string where = std::string(view) + ", " + each.mName;
            // The previous case left one of the three at 0.6333 or 0.7, and the expected values
            // below count from 0.5.
            for (uint32_t id : {kMain, kSecondary, kAmount})
                mModel.mParams[id].mValue = 0.5f;
            auto slider = Make(view, "doubleandmod", each.mAssigned ? "mod-assign-always-on=\"1\"" : "",
                               kAmountChild + kSecondaryChild);
            EXPECT_EQ(DragUp(*slider, each.mMods), each.mSelected) << where;
            // The whole list is compared, so a gesture opened on a second parameter, or a second
            // pair on the right one, fails as well.
            EXPECT_EQ(mModel.Gestures(), (Journal{"begin " + std::to_string(each.mEdited),
                                                  "end " + std::to_string(each.mEdited)}))
                << where;
            EXPECT_NEAR(mModel.mParams[each.mEdited].mValue, 0.5f + 50.0f * each.mPerPixel, 1e-4f) << where;
            EXPECT_FALSE(Selected(*slider)) << where << ": cleared at the release";
        }
}

TEST_F(FeatureHookOrder, TheFadersRateComesBeforeTheSecondarys)
{
    mModel.mParams[kSecondary].mItems = 5;
    for (const char* view : kFourViews)
    {
        auto slider = Make(view, "doublemodfader", "mod-assign-always-on=\"1\" fader-size=\"10\"", kAmountChild + kSecondaryChild, 30,
                           200);
        // Shift is what selects the secondary, so both the fader and the secondary have a rate to
        // offer for the same event.
        const int shift = kLeft | kShift;
        slider->mouseDown(Event(*slider, 10, 100, shift, 10, 100));
        // Establishes the contested state first; with the secondary unselected, the rate below
        // would say nothing about the order of the two features.
        EXPECT_TRUE(Selected(*slider)) << view;
        // The expected rate depends on the height of 200 px given to Make: 0.5 / 200 = 0.0025 per
        // px, against the 0.004 a shift drag of the secondary has in the test above. The
        // comparison is exact, so a new height must be entered in both places.
        EXPECT_EQ(slider->ComputeSensitivity(Event(*slider, 10, 100, shift), kSecondary), 0.5f / 200.0f) << view;
        slider->mouseUp(Event(*slider, 10, 100, shift, 10, 100));
    }
}

// The zones belong to the painted parameter. While the secondary is painted they pull its drag to
// 0.5; with both shown the main stays painted, and the secondary moves linearly by 30 * 0.004 =
// 0.12, from 0.4 to 0.52.
TEST_F(FeatureHookOrder, MagnetsHoldTheSecondaryOnlyWhileItIsPainted)
{
    // A single-value zone over 0.45 ... 0.55 between two linear ones.
    const std::string zones = "<zone from=\"0\" to=\"0.45\" val-from=\"0\" val-to=\"0.5\"/>"
                              "<zone from=\"0.45\" to=\"0.55\" val=\"0.5\"/>"
                              "<zone from=\"0.55\" to=\"1\" val-from=\"0.5\" val-to=\"1\"/>";
    for (const char* view : kFourViews)
        for (const bool showBoth : {false, true})
        {
            const std::string where = std::string(view) + (showBoth ? ", both shown" : ", secondary painted");
            // Only the secondary needs a reset per pass, since the last check of the loop requires
            // the main to stay at 0.5.
            mModel.mParams[kSecondary].mValue = 0.4f;
            auto slider = Make(view, "doublemagnetic", showBoth ? "show-both-params=\"1\"" : "",
                               zones + kSecondaryChild);
            const int shift = kLeft | kShift;
            // 0.4 lies at axis point 0.36; 30 px at 0.004 reach axis point 0.48, in the zone,
            // and 0.52 of the value without magnets.
            slider->mouseDown(Event(*slider, 10, 100, shift, 10, 100));
            slider->mouseDrag(Event(*slider, 10, 70, shift, 10, 100, 1, true));
            slider->mouseUp(Event(*slider, 10, 70, shift, 10, 100, 1, true));
            EXPECT_NEAR(mModel.mParams[kSecondary].mValue, showBoth ? 0.52f : 0.5f, 1e-4f) << where;
            EXPECT_FLOAT_EQ(mModel.mParams[kMain].mValue, 0.5f) << where;
        }
}
TEST_F(FeatureHookOrder, TheGhostFadersJumpIsNotSnappedItsDragIs)
{
    for (const char* view : kFourViews)
    {
        mModel.mJournal.clear();
        // Set before the build, so that the thumb already stands at 0.9, near the top, when the
        // press lands at 0.37.
        mModel.mParams[kMain].mValue = 0.9f;
        const int h = 200;
        auto slider = Make(view, "ghostfader", "steps=\"5\" fader-size=\"10\"", "", 30, h);
        // Far below the thumb at 0.9: the press jumps to 0.37.
        const float y0 = (1.0f - 0.37f) * static_cast<float>(h);
        slider->mouseDown(Event(*slider, 15, y0, kLeft, 15, y0));
        // Down past the bottom, then up past the top, 10 px at a time.
        std::vector<float> ys;
        // Runs from 136 to 226, beyond the bottom edge at 200; the second loop climbs from 216 to
        // -74, beyond the top edge at 0. Both ends are overshot so that the steps 0 and 1 are
        // reached too.
        for (float y = y0 + 10.0f; y <= y0 + 100.0f; y += 10.0f)
            ys.push_back(y);
        for (float y = y0 + 90.0f; y >= y0 - 200.0f; y -= 10.0f)
            ys.push_back(y);
        for (float y : ys)
            slider->mouseDrag(Event(*slider, 15, y, kLeft, 15, y0, 1, true));
        slider->mouseUp(Event(*slider, 15, ys.back(), kLeft, 15, y0, 1, true));
        const std::vector<float> writes = mModel.Writes(kMain);
        // Guards the accesses below: writes[0] and writes.begin() + 1 both need a first write to
        // exist.
        ASSERT_GE(writes.size(), 2u) << view;
        EXPECT_NEAR(writes[0], 0.37f, 1e-5f) << view << ": the jump as pressed";
        // The first write is left out because it is the unsnapped jump. The set folds repeated
        // steps together, while a single unsnapped drag value would add a sixth element and fail
        // the comparison.
        std::set<float> steps(writes.begin() + 1, writes.end());
        EXPECT_EQ(steps, (std::set<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f})) << view;
    }
}

// The knob knows its centre once a hover hook names another parameter than the centre's (here
// the amount); a press there then reaches no hook without "features-intercept-center".
TEST_F(FeatureHookOrder, AKnobCentreKeepsThePressFromTheHooks)
{
    for (const char* view : {"softknob", "softimageknob"})
    {
        // The drag of the previous view left the main at 0.6. The other two parameters are checked
        // to stay at 0.5 and need no reset.
        mModel.mParams[kMain].mValue = 0.5f;
        auto knob = Make(view, "doubleandmod", "mod-assign-always-on=\"1\" center-color=\"FFFFFFFF\"",
                         kAmountChild + kSecondaryChild, 120, 120);
        // Has to come before the press, with no button held: this hover is what makes the knob
        // know its centre, here (60, 60) of a 120 px square.
        knob->mouseMove(Event(*knob, 60, 60, 0));
        const int shift = kLeft | kShift;
        knob->mouseDown(Event(*knob, 60, 60, shift, 60, 60));
        knob->mouseDrag(Event(*knob, 60, 35, shift, 60, 60, 1, true));
        // Shift is held, which would select the secondary if the press reached that feature's
        // hook.
        EXPECT_FALSE(Selected(*knob)) << view;
        knob->mouseUp(Event(*knob, 60, 35, shift, 60, 60, 1, true));
        EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "end 1"})) << view;
        // 25 px up at 0.004 per px add 0.1 to the main.
        EXPECT_NEAR(mModel.mParams[kMain].mValue, 0.6f, 1e-4f) << view;
        EXPECT_FLOAT_EQ(mModel.mParams[kSecondary].mValue, 0.5f) << view;
        EXPECT_FLOAT_EQ(mModel.mParams[kAmount].mValue, 0.5f) << view;
    }
}
} // namespace FeatureHookOrderCases
} // namespace SliderTest

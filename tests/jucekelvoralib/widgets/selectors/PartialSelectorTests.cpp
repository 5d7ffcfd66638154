// The partial selector: each item's state from the active, selection and disabling
// parameters, the pick written back, hover, blinking, and the refusals.
#include "SelectorTestSupport.h"

#include "../keyboards/KeyboardTestSupport.h"

#include "jucekelvoralib/src/widgets/effects/ComponentFlasher.h"
#include "jucekelvoralib/src/widgets/selectors/PartialSelector.h"

using JuceKelvoraLib::PartialSelector;

namespace
{
// The parameters run from 30 to 42 without a gap, in the order in which Element lists them. For
// item i, counted from 0, the flag is 31 + i and the disabling values are 35 + i and 39 + i.
constexpr uint32_t kActive = 30;
// Then 4 selection flags, 4 first and 4 second disabling values.
constexpr uint32_t kFlag = 31;
constexpr uint32_t kFirstDisabling = 35;
constexpr uint32_t kSecondDisabling = 39;
constexpr uint32_t kDefault = 0xFF101010u;
constexpr uint32_t kHover = 0xFF202020u;
constexpr uint32_t kSelected = 0xFF303030u;
constexpr uint32_t kActiveColour = 0xFF404040u;

class PartialSelectorTest : public SelectorTest::SelectorFixture
{
protected:
    void SetUp() override
    {
        SelectorFixture::SetUp();
        // Five values for four items: index 0 means no active item, and index k means item k - 1.
        AddParam(kActive, "Active", 5, 0);
        // These twelve are continuous, so a test can store 1.0 or 0.0 in them directly.
        for (uint32_t i = 0; i < 12; ++i)
            AddParam(kFlag + i, "P" + std::to_string(i), 0, 0);
        // The file names count items from 1 while GetItem counts from 0, so item 2 shows the files
        // beginning with 3.
        for (const char* suffix : {"_def", "_sel", "_dis", "_act"})
            for (int i = 1; i <= 4; ++i)
                WritePng(std::string("parts/") + std::to_string(i) + suffix + ".png", 4, 4, juce::Colours::grey);
    }
    // ids counts the active parameter too: 13 is the full set, and 3 gives Active with P0 and P1,
    // too few to build.
    static std::string Element(const std::string& attributes, int ids = 13, const std::string& itemAttributes = "")
    {
        std::string xml = R"(<partialselector title="W" x="0" y="0" w="100" h="40" nb-partial="4" )" + attributes +
                          "><multiple_params param=\"Active\" title=\"A\"/>";
        for (int i = 0; i < ids - 1; ++i)
            xml += "<multiple_params param=\"P" + std::to_string(i) + "\" title=\"T" + std::to_string(i) + "\"/>";
        // The items carry the selector's title and a number from 1, and are stacked 10 pixels high
        // to fill its height of 40.
        for (int k = 1; k <= 4; ++k)
            xml += "<smartcomponent title=\"W_Item_" + std::to_string(k) + "\" x=\"0\" y=\"" +
                   std::to_string((k - 1) * 10) + "\" w=\"100\" h=\"10\" " + itemAttributes + "/>";
        return xml + "</partialselector>";
    }
    static std::string Colours()
    {
        return R"(partial-default-color="FF101010" partial-hover-color="FF202020" )"
               R"(partial-selected-color="FF303030" partial-active-color="FF404040")";
    }
    static std::string Images()
    {
        return R"(partial-img-path="parts" partial-default-img="_def" partial-selected-img="_sel" )"
               R"(partial-disabled-img="_dis" partial-active-img="_act")";
    }
    PartialSelector* Make(const std::string& attributes, const std::string& itemAttributes = "")
    {
        PartialSelector* selector = Build<PartialSelector>(Element(attributes, 13, itemAttributes));
        if (selector != nullptr)
        {
            // From here notified writes of the selector come back to it. The listeners are added
            // after the build, so the first looks it sets are not recorded.
            Notify(*selector);
            mSignals.ListenIntInt(*selector, "PartialSelect_ItemStatus");
            mSignals.ListenInt(*selector, "PartialSelect_LastActiveSignal");
        }
        return selector;
    }
    void Set(PartialSelector& selector, uint32_t id, float value)
    {
        // Storing the value writes nothing, so no hook runs and the selector is told directly.
        Param(id).mValue = value;
        selector.OnParamValueChanged(id);
    }
    // The file name of each item's background image, without the folder.
    static std::string ImageOf(PartialSelector& selector, int item)
    {
        const std::string path = selector.GetItem(item)->GetBackgroundImagePath();
        // For a path without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text
        // is returned.
        return path.substr(path.rfind('/') + 1);
    }
    static uint32_t ColourOf(PartialSelector& selector, int item)
    {
        return selector.GetItem(item)->GetBgColour().getARGB();
    }

    SelectorTest::SignalRecorder mSignals;
};
} // namespace

TEST_F(PartialSelectorTest, TheActivePartialTakesTheActiveLook)
{
    PartialSelector* selector = Make(Colours());
    ASSERT_NE(selector, nullptr);
    // Index 2 is item 1. The signal carries the item and its state, where 3 is active; the tests
    // below show 0 for the default look and 2 for hover.
    SetIndex(kActive, 2);
    selector->OnParamValueChanged(kActive);
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"PartialSelect_ItemStatus 1 3"});
    EXPECT_EQ(ColourOf(*selector, 1), kActiveColour);
}

TEST_F(PartialSelectorTest, IndexZeroActivatesNothingAndBlinksNothing)
{
    PartialSelector* selector = Make(Colours());
    ASSERT_NE(selector, nullptr);
    selector->InitAfterAllGUILoaded(mRoot.get());
    const std::vector<std::string> events = mSignals.Take();
    for (int i = 0; i < 4; ++i)
    {
        // Looks each event up instead of comparing the list, so the order and any further events
        // are left open.
        EXPECT_NE(std::find(events.begin(), events.end(), "PartialSelect_ItemStatus " + std::to_string(i) + " 0"),
                  events.end())
            << i;
        EXPECT_EQ(ColourOf(*selector, i), kDefault) << i;
    }
    // No item is active at index 0, so there is nothing to blink and the timer is not started.
    selector->BlinkActive();
    EXPECT_FALSE(selector->isTimerRunning());
}

TEST_F(PartialSelectorTest, APickIsWrittenToTheActiveParameterAndTheSelectionFlags)
{
    PartialSelector* selector = Make(Colours());
    ASSERT_NE(selector, nullptr);
    selector->SelectIndex(2, false);
    selector->SelectPartial(2);
    const std::vector<std::string> events = mSignals.Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "PartialSelect_LastActiveSignal 2");
    // Item 2 is index 3 of five values, written as 3 / 4 = 0.75.
    EXPECT_EQ(Param(kActive).mWrites, std::vector<float>{0.75f});
    EXPECT_EQ(Param(kActive).mNotified, std::vector<bool>{true});
    // A pick writes all four flags, 1 for the picked item and 0 for the others, so an earlier
    // selection cannot stay on beside it.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Param(kFlag + i).mWrites, std::vector<float>{i == 2 ? 1.0f : 0.0f}) << i;
    // The notified writes reached the view: item 2 is active.
    EXPECT_EQ(ColourOf(*selector, 2), kActiveColour);

    // Items run from 0 to 3. A pick on either side of that range neither writes nor signals, so
    // the single write from before stays the only one.
    for (int outside : {-5, 4})
        selector->SelectPartial(outside);
    EXPECT_EQ(Param(kActive).mWrites.size(), 1u);
    EXPECT_TRUE(mSignals.Take().empty());
}

TEST_F(PartialSelectorTest, DisablingValuesShowItemsDisabledUnlessActiveOrSelected)
{
    PartialSelector* selector = Make(Images());
    ASSERT_NE(selector, nullptr);
    Set(*selector, kFirstDisabling + 2, 1.0f);
    EXPECT_EQ(ImageOf(*selector, 2), "3_dis.png");
    EXPECT_EQ(ImageOf(*selector, 1), "2_def.png");
    // The disabling value is still 1 through the rest of this test. The selection outranks it
    // here, and the active state does so below, after the flag is cleared again.
    Set(*selector, kFlag + 2, 1.0f);
    EXPECT_EQ(ImageOf(*selector, 2), "3_sel.png");
    Set(*selector, kFlag + 2, 0.0f);
    SetIndex(kActive, 3);
    selector->OnParamValueChanged(kActive);
    EXPECT_EQ(ImageOf(*selector, 2), "3_act.png");
}

TEST_F(PartialSelectorTest, ASecondDisablingValueOfOneShowsEveryOtherItemDisabled)
{
    PartialSelector* selector = Make(Images());
    ASSERT_NE(selector, nullptr);
    // This flag and the active index are stored without telling the selector. The one call made
    // for the disabling value has to read all the parameters again, or items 1 and 3 would keep
    // their old look.
    Param(kFlag + 1).mValue = 1.0f;
    SetIndex(kActive, 4);
    Set(*selector, kSecondDisabling + 0, 1.0f);
    EXPECT_TRUE(selector->IsExclusive());
    // Item 0 owns the value that is 1 and keeps its default look. Item 1 is selected and item 3
    // active, which leaves item 2 as the one shown disabled.
    EXPECT_EQ(ImageOf(*selector, 0), "1_def.png");
    EXPECT_EQ(ImageOf(*selector, 1), "2_sel.png");
    EXPECT_EQ(ImageOf(*selector, 2), "3_dis.png");
    EXPECT_EQ(ImageOf(*selector, 3), "4_act.png");
    Set(*selector, kSecondDisabling + 0, 0.0f);
    EXPECT_FALSE(selector->IsExclusive());
    EXPECT_EQ(ImageOf(*selector, 2), "3_def.png");
}

TEST_F(PartialSelectorTest, HoverShowsAndLeavesWithTheMouse)
{
    PartialSelector* selector = Make(Colours());
    ASSERT_NE(selector, nullptr);
    SelectorTest::UI::SmartComponent* item = selector->GetItem(3);
    // The forced hover is set before the enter event and cleared before the exit event, so it
    // agrees with each event at the time it is handled.
    item->SetForcedHover(true);
    item->mouseEnter(KeyboardTest::MouseOn(*item, {5.0f, 5.0f}));
    EXPECT_EQ(ColourOf(*selector, 3), kHover);
    item->SetForcedHover(false);
    item->mouseExit(KeyboardTest::MouseOn(*item, {5.0f, 5.0f}));
    EXPECT_EQ(ColourOf(*selector, 3), kDefault);
    EXPECT_EQ(mSignals.Take(),
              (std::vector<std::string>{"PartialSelect_ItemStatus 3 2", "PartialSelect_ItemStatus 3 0"}));
    // The colour with the flag set is checked after the mouse has left, as an item under the mouse
    // could show the hover colour.
    Set(*selector, kFlag + 3, 1.0f);
    EXPECT_EQ(ColourOf(*selector, 3), kSelected);
}

TEST_F(PartialSelectorTest, BlinkingAlternatesTheActiveAndDisabledImagesThenStops)
{
    PartialSelector* selector = Make(Images());
    ASSERT_NE(selector, nullptr);
    selector->Blink(0);
    ASSERT_TRUE(selector->isTimerRunning());
    EXPECT_EQ(selector->getTimerInterval(), 200);
    std::vector<std::string> images;
    for (int tick = 0; tick < 5; ++tick)
    {
        // The ticks are called by hand, so the test neither waits for the 200 milliseconds nor
        // needs a running message loop.
        selector->timerCallback();
        images.push_back(ImageOf(*selector, 0));
    }
    // Four ticks alternate, starting with the disabled image. The fifth puts back the item's real
    // look, the default one since no item is active, and stops the timer.
    EXPECT_EQ(images, (std::vector<std::string>{"1_dis.png", "1_act.png", "1_dis.png", "1_act.png", "1_def.png"}));
    EXPECT_FALSE(selector->isTimerRunning());

    // Index 1 is item 0. This blink has a slower tick and begins with the active image, and its
    // fourth tick ends on the active image because that is now the item's real look.
    SetIndex(kActive, 1);
    selector->BlinkActive();
    EXPECT_EQ(selector->getTimerInterval(), 300);
    images.clear();
    for (int tick = 0; tick < 4; ++tick)
    {
        selector->timerCallback();
        images.push_back(ImageOf(*selector, 0));
    }
    EXPECT_EQ(images, (std::vector<std::string>{"1_act.png", "1_dis.png", "1_act.png", "1_act.png"}));
    EXPECT_FALSE(selector->isTimerRunning());
    // 12 and -1 are no items, so the timer stays stopped.
    selector->Blink(12);
    selector->Blink(-1);
    EXPECT_FALSE(selector->isTimerRunning());
}

TEST_F(PartialSelectorTest, ABlinkingItemIsFlashedOnEachTick)
{
    PartialSelector* selector = Make(Images() + R"( flash-partial="1")");
    ASSERT_NE(selector, nullptr);
    JuceKelvoraLib::ComponentFlasher* flasher = selector->GetFlasher();
    ASSERT_NE(flasher, nullptr);
    EXPECT_FALSE(flasher->IsFlashing());
    selector->Blink(0);
    // The flash is checked after a tick, since it is the tick that triggers it.
    selector->timerCallback();
    EXPECT_TRUE(flasher->IsFlashing());
    // Ends the flash here, so that none is left running when the widgets are destroyed.
    flasher->StopFlashing();
}

TEST_F(PartialSelectorTest, WithAlphasTheActiveItemShowsItsOwnOverlay)
{
    PartialSelector* selector = Make(Colours() + R"( uses-alphas="1")", R"(fg-color="80FF0000" bg-color="FF00FF00")");
    ASSERT_NE(selector, nullptr);
    // Each item is given a half transparent red overlay in the layout, but until it is active its
    // alpha is held at 0.
    EXPECT_EQ(selector->GetItem(1)->GetForegroundColour().getAlpha(), 0);
    SetIndex(kActive, 2);
    selector->OnParamValueChanged(kActive);
    SelectorTest::UI::SmartComponent* item = selector->GetItem(1);
    EXPECT_EQ(item->GetForegroundColour().getARGB(), 0x80FF0000u);
    // The gradient is the overlay's red at three quarters of its alpha: 0x80 is 128, and 0x60 is
    // 96.
    EXPECT_EQ(item->GetGradientColour().getARGB(), 0x60FF0000u);
    // In this mode the overlay marks the active item, and its background keeps the default colour
    // instead of taking kActiveColour.
    EXPECT_EQ(ColourOf(*selector, 1), kDefault);
    Set(*selector, kFlag + 0, 1.0f);
    // A selected item shows its own bg-color, the green from the layout, and not kSelected.
    EXPECT_EQ(ColourOf(*selector, 0), 0xFF00FF00u);
}

TEST_F(PartialSelectorTest, RefusesTooFewParametersAContinuousActiveOneAndBadImages)
{
    EXPECT_EQ(BuildFailure(Element(Colours(), 3)), "W: partialselector needs 5 parameters, got 3");
    EXPECT_EQ(BuildFailure(Element(R"(partial-img-path="parts")")), "Partial Editor - Missing default image suffix");
    // A suffix becomes part of a file name, so one that could lead out of the image folder is
    // refused. The next case does the same for an optional suffix, behind a default one that
    // passes.
    EXPECT_EQ(BuildFailure(Element(R"(partial-img-path="parts" partial-default-img="../x")")),
              "W: bad image suffix '../x'");
    EXPECT_EQ(BuildFailure(Element(R"(partial-img-path="parts" partial-default-img="a" partial-active-img="..")")),
              "W: bad image suffix '..'");
    // Without value names the active parameter has no indices, so it could not name an item.
    AddParam(kActive, "Active", 0, 0);
    EXPECT_EQ(BuildFailure(Element(Colours())), "W: the active-partial parameter must be discrete");
}

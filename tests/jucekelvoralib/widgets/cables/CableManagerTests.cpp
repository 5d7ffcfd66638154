// The cable manager built from layouts: its layout errors, its jacks and cables following the
// parameters, its submenu flags and its writes, as the builder makes it.

#include "CableTestSupport.h"

#include "basictools/Exception.h"

using namespace CableTest;
using JuceKelvoraLib::CableInput;
using JuceKelvoraLib::CableOutput;

namespace
{
// Adds to the cable fixture a way to split the error a build throws, a wrapper for the manager
// element, and searches in the captured log.
class CableManagerTest : public CableFixture
{
protected:
    // What the build throws: the message and the source location.
    std::pair<std::string, std::string> Failure(const std::string& xml)
    {
        Fresh();
        const std::string text = UITest::ThrownText<CException>([&] { Build(xml); });
        // The location is the last parenthesis of the text. Searching from the end matters because
        // messages hold parentheses of their own, such as "(max 256)" or "(attached to M)".
        const size_t cut = text.rfind('(');
        if (cut == std::string::npos)
            return {text, ""};
        // Searched from the parenthesis on, since the message itself may hold colons. A text
        // ending in "too big: 300 (max 256)(CableManager:N)" gives the message up to "(max 256)"
        // and the location "CableManager".
        const size_t colon = text.find(':', cut);
        return {text.substr(0, cut), text.substr(cut + 1, colon - cut - 1)};
    }

    static std::string Manager(const std::string& attributes, const std::string& children)
    {
        // The fixed title M is what the expected messages name, and the 200 by 100 size is the
        // basis for the pixel positions checked further down.
        return R"(<cablemanager title="M" x="0" y="0" w="200" h="100" )" + attributes + ">" + children +
               "</cablemanager>";
    }

    // Returns a count rather than a flag, so a test can tell one report from a repeated one.
    int ErrorsContaining(const std::string& text) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == "gui" && line.mLevel == "error" && line.mText.find(text) != std::string::npos)
                ++count;
        return count;
    }
    bool WarnedAbout(const std::string& text) const
    {
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == "gui" && line.mLevel == "warning" && line.mText.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// The usual setup: two inputs, four outputs, and item 0 meaning that nothing is connected.
const char* const kCounts = R"(nb-inputs="2" nb-outputs="4" none-index="0")";
const std::string kTwo = Params({"Patch 1", "Patch 2"});
const std::string kTwoJacks = Jacks(2, {"Patch 1", "Patch 2"}, {"None", "Osc", "Lfo", "Env"});
} // namespace

// Most cases take a layout that would build and break one thing in it, so the expected text
// belongs to that one cause.
TEST_F(CableManagerTest, LayoutErrorsNameTheirCauseAndWhereTheyWereFound)
{
    const std::string file = "jucekelvoralib/src/widgets/CableManager";
    struct SCase
    {
        std::string mXml;
        std::string mMessage;
        std::string mLocation;
    };
    // Shared start of the submenu errors; each row adds the offending order text and its own
    // ending.
    const std::string prefix = "display-order ";
    // Indexes in a display order start at 0, so 2 is too high for two inputs and 4 for four
    // outputs. A -1 ends up in an unsigned 32-bit index and is reported as 4294967295. The count
    // of twenty nines does not fit 64 bits and must still be reported as too big, with its
    // original digits, instead of wrapping to a small number. A negative count has a message of
    // its own.
    const SCase cases[] = {
        {Manager(kCounts, Params({"Patch 1"})),
         "Cable Manager - The number of cable inputs does not match the number of parameters", file},
        {Manager(kCounts, Params({"Patch 1", "Patch 2", "Patch 3"})),
         "Cable Manager - If you define an additional parameter, it must be at the end, be PresetLoading param and "
         "have the title PresetLoading",
         file},
        {Manager(kCounts, Params({"Patch 1", "Plain"})),
         "IViewControlled - The parameter Plain(attached to M) should be discrete but isn't, maybe you forgot to "
         "assign an item list for this parameter.",
         ""},
        {Manager(kCounts, kTwo + R"(<input-submenu title="T" display-order="0_1_0_1_0"/>)"),
         prefix + "0_1_0_1_0 attribute on component M not well formed (idxVstX_idxVstY_...)", "AddInputSubMenu"},
        {Manager(kCounts, kTwo + R"(<input-submenu title="T" display-order="0_2"/>)"),
         prefix + "0_2 attribute on component M out of order for indexParam 2", "AddInputSubMenu"},
        {Manager(kCounts, kTwo + R"(<input-submenu title="T" display-order="-1"/>)"),
         prefix + "-1 attribute on component M out of order for indexParam 4294967295", "AddInputSubMenu"},
        {Manager(R"(nb-inputs="3" nb-outputs="2" none-index="0")",
                 Params({"Short 1", "Short 2", "Short 3"}) + R"(<output-submenu title="T" display-order="0_1_0"/>)"),
         prefix + "0_1_0 attribute on component M out of order for indexDisplay 2", "AddOutputSubMenu"},
        {Manager(kCounts, kTwo + R"(<output-submenu title="T" display-order="0_4"/>)"),
         prefix + "0_4 attribute on component M out of order for indexParam 4", "AddOutputSubMenu"},
        {Manager(kCounts, kTwo + R"(<output-submenu title="T" display-order="0_1_2"/>)"),
         prefix + "0_1_2 attribute on component M not well formed (idxVstX_idxVstY_...)", "AddOutputSubMenu"},
        {Manager(kCounts, kTwo + R"(<output-submenu title="T" display-order="0__2"/>)"),
         prefix + "0__2 attribute on component M not well formed (idxVstX_idxVstY_...)", "AddOutputSubMenu"},
        {Manager(kCounts, kTwo + R"(<input-submenu title="T" display-order="x"/>)"),
         prefix + "x attribute on component M not well formed (idxVstX_idxVstY_...)", "AddInputSubMenu"},
        {Manager(kCounts, kTwo + Jacks(1, {"Patch 1"}, {})), "Cable Manager - Cable input not found: M In 2", file},
        {Manager(kCounts, kTwo + Jacks(2, {"Patch 1", "Patch 3"}, {})),
         "Cable Manager - Param id for cable input: M In 2 not found in the cable manager param list", file},
        {Manager(kCounts, kTwo + Jacks(2, {"Patch 1", "Patch 2"}, {"None", "Osc", "Lfo"})),
         "Cable Manager - Cable output not found: M Out 4", file},
        {Manager(kCounts, kTwo + Jacks(2, {"Patch 1", "Patch 2"}, {"None", "Osc", "Saw", "Env"})),
         "Cable Manager - Target : Saw, for cable ouput: M Out 3 not found in the cable manager out target list",
         file},
        {Manager(R"(nb-outputs="4" none-index="0")", kTwo), "Attribute (nb-inputs) required not defined", file},
        {Manager(R"(nb-inputs="2" nb-outputs="300" none-index="0")", kTwo),
         "attribute nb-outputs too big: 300 (max 256)", file},
        {Manager(R"(nb-inputs="99999999999999999999" nb-outputs="4" none-index="0")", kTwo),
         "attribute nb-inputs too big: 99999999999999999999 (max 256)", file},
        {Manager(R"(nb-inputs="-2" nb-outputs="4" none-index="0")", kTwo),
         "Cable Manager - nb-inputs must not be negative", file},
        {Manager(R"(nb-inputs="2" nb-outputs="4")", kTwo), "Attribute (none-index) required not defined", file},
        {Manager(kCounts, kTwo + R"(<cableoutput title="M Out 1" x="0" y="0" w="5" h="5"/>)"),
         "Attribute (out-target) required not defined", "jucekelvoralib/src/widgets/CableJacks"},
    };
    for (const SCase& each : cases)
    {
        const auto [message, location] = Failure(each.mXml);
        EXPECT_EQ(message, each.mMessage) << each.mXml;
        // An empty location means the row does not check it; the discrete-parameter case uses
        // this.
        if (!each.mLocation.empty())
            EXPECT_EQ(location, each.mLocation) << each.mXml;
    }
}

TEST_F(CableManagerTest, SubMenusReadTheirOrderFromTheChildOrTheStyle)
{
    Shared().mPredefinedStyles.clear();
    // The style map holds a bare pointer into this document, so the document has to stay alive
    // until the build is done.
    const UITest::Xml styleWithOrder(R"(<style display-order="1"/>)");
    // Root gives a const node while the map stores non-const ones, hence the cast.
    Shared().mPredefinedStyles["menus"] = const_cast<XmlTools::Node*>(styleWithOrder.Root());
    // A brings its own order and B falls back to the style's "1". The leading underscore of "_0_1"
    // is accepted and adds no entry of its own.
    CableManager* manager = Standard(R"(predefined-style="menus")",
                                     R"(<input-submenu title="A" display-order="_0_1"/>)"
                                     R"(<input-submenu title="B"/>)"
                                     R"(<input-submenu display-order="0"/>)"
                                     R"(<output-submenu title="C" display-order="_0_2"/>)"
                                     R"(<output-submenu title="D" display-order="3a"/>)");
    ASSERT_NE(manager, nullptr);
    const auto& inputs = manager->GetInputSubMenus();
    ASSERT_EQ(inputs.size(), 2u) << "B takes its order from the style; no title is no menu";
    EXPECT_EQ(inputs[0].mTitle, "A");
    // Each entry pairs an item index with its enabled flag, and flags start out true.
    EXPECT_EQ(inputs[0].mEntries, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
    EXPECT_EQ(inputs[1].mTitle, "B");
    EXPECT_EQ(inputs[1].mEntries, (std::vector<std::pair<int, bool>>{{1, true}}));
    const auto& outputs = manager->GetOutputSubMenus();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].mEntries, (std::vector<std::pair<int, bool>>{{0, true}, {2, true}}));
    EXPECT_EQ(outputs[1].mEntries, (std::vector<std::pair<int, bool>>{{3, true}})) << "3a reads as 3";
    EXPECT_TRUE(outputs[1].mEnabled);
}

TEST_F(CableManagerTest, ATrailingPresetLoadingParameterGetsNoCable)
{
    // Three parameters for two inputs are accepted here only because the last one carries the
    // title PresetLoading.
    CableManager* manager =
        Build(Manager(kCounts, Params({"Patch 1", "Patch 2"}) +
                                   R"(<multiple_params param="Preset Loading" title="PresetLoading"/>)" + kTwoJacks));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetCableParamIds(), (std::vector<uint32_t>{kPatch1, kPatch2}));
    EXPECT_EQ(manager->GetPresetLoadingParamId(), std::optional<uint32_t>(kPresetLoading));
    // Index 2 is where the third parameter would sit; it has been set apart, so no cable exists
    // there.
    EXPECT_EQ(manager->GetCable(2), nullptr);
    ASSERT_NE(manager->GetCable(1), nullptr);
}

TEST_F(CableManagerTest, InputsSitAtTheirParametersPositionAndCablesKeepTheirNumber)
{
    // The jacks are listed in another order than the parameters: "M In 1" serves Patch 2, "M In 2"
    // Patch 3 and "M In 3" Patch 1.
    CableManager* manager =
        Build(Manager(R"(nb-inputs="3" nb-outputs="4" none-index="0")",
                      Params({"Patch 1", "Patch 2", "Patch 3"}) +
                          Jacks(3, {"Patch 2", "Patch 3", "Patch 1"}, {"None", "Osc", "Lfo", "Env"})));
    ASSERT_NE(manager, nullptr);
    // Position 0 belongs to Patch 1, the first parameter, and so holds "M In 3". Its cable is
    // named after the jack's number, not after the position.
    EXPECT_EQ(manager->GetInput(0)->getName(), "M In 3");
    EXPECT_EQ(manager->GetCable(0)->GetStyle().getName(), "Cable Input 3");
    EXPECT_EQ(manager->GetInput(1)->getName(), "M In 1");
    EXPECT_EQ(manager->GetCable(1)->GetStyle().getName(), "Cable Input 1");
    // Outputs are ordered by the item they stand for, so index 2 is the third item, Lfo.
    EXPECT_EQ(manager->GetOutput(2)->GetTarget(), "Lfo");
    EXPECT_TRUE(manager->GetInput(0)->HasListener(manager));
    EXPECT_TRUE(manager->GetOutput(3)->HasListener(manager));
    // JUCE paints the last child on top, so the cable being dragged has to be the last one.
    EXPECT_EQ(manager->getIndexOfChildComponent(&manager->GetCurrentCable().GetStyle()),
              manager->getNumChildComponents() - 1)
        << "the dragged cable above all others";
}

TEST_F(CableManagerTest, AnIndexAboveNoneShowsAStraightCableThatThenSags)
{
    CableManager* manager = Standard();
    ASSERT_NE(manager, nullptr);
    CableRope& cable = *manager->GetCable(0);
    EXPECT_FALSE(cable.GetStyle().isVisible()) << "item 0 is the none index";

    // Item 2 is the third in the list and leads to "M Out 3".
    Select(*manager, kPatch1, 2);
    ASSERT_TRUE(cable.GetStyle().isVisible());
    EXPECT_TRUE(IsStraight(cable));
    // From the centre of "M In 1" (10, 10, 6, 6) to that of "M Out 3" (180, 50, 6, 6).
    EXPECT_EQ(cable.GetParticles().front().mX, 13.0);
    EXPECT_EQ(cable.GetParticles().front().mY, 13.0);
    EXPECT_EQ(cable.GetParticles().back().mX, 183.0);
    EXPECT_EQ(cable.GetParticles().back().mY, 53.0);
    // The first shade is the cable's colour at half brightness.
    EXPECT_EQ(cable.GetStyle().GetShade(0), juce::Colour(0xFF3060C0u).withMultipliedBrightness(0.5f));
    // A single step is enough to take the rope off the straight line it starts on.
    cable.Update(mNow);
    EXPECT_FALSE(IsStraight(cable));
    // The ends lie at y 13 and y 53, so the middle of the chord is at 33. In JUCE y grows
    // downwards, so a larger value means the cable hangs.
    EXPECT_GT(cable.GetParticles()[20].mY, 33.0 + 1.0) << "below the chord";

    Select(*manager, kPatch1, 0);
    EXPECT_FALSE(cable.GetStyle().isVisible());
    EXPECT_TRUE(mBuilder->mParams.at(kPatch1).mWrites.empty()) << "the manager only reads";
}

TEST_F(CableManagerTest, AHiddenJackHidesTheCableAndLeavesTheParameter)
{
    // Either end can be the hidden one, and each gets a build of its own.
    for (const bool hideInput : {true, false})
    {
        Fresh();
        CableManager* manager = Standard();
        ASSERT_NE(manager, nullptr);
        Select(*manager, kPatch2, 3);
        ASSERT_TRUE(manager->GetCable(1)->GetStyle().isVisible());
        if (hideInput)
            manager->GetInput(1)->setVisible(false);
        else
            manager->GetOutput(3)->setVisible(false);
        // Hiding a jack does not change the parameter, so the test sends the notification itself
        // to make the manager look again.
        manager->OnParamValueChanged(kPatch2);
        EXPECT_FALSE(manager->GetCable(1)->GetStyle().isVisible()) << hideInput;
        EXPECT_TRUE(mBuilder->mParams.at(kPatch2).mWrites.empty()) << hideInput;
        // Select leaves the value in the middle of the item's share: item 3 of 4 covers 0.75 to 1,
        // so 3.5 / 4 = 0.875. Finding it unchanged shows that hiding the cable did not reset the
        // choice.
        EXPECT_EQ(mBuilder->mParams.at(kPatch2).mValue, 3.5f / 4) << hideInput;
    }
}

TEST_F(CableManagerTest, AnItemWithoutAnOutputHidesTheCableAndIsReportedOnce)
{
    // Three slots for four items: the last item has no place.
    CableManager* manager = Build(Manager(R"(nb-inputs="2" nb-outputs="3" none-index="0")",
                                          kTwo + Jacks(2, {"Patch 1", "Patch 2"}, {"None", "Osc", "Lfo"})));
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(WarnedAbout("Cable Manager - M: 4 items but nb-outputs 3"));
    // The same item is selected twice on purpose: the cable stays hidden, but the error is logged
    // only the first time.
    Select(*manager, kPatch1, 3);
    Select(*manager, kPatch1, 3);
    EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());
    EXPECT_EQ(ErrorsContaining("input M In 1 selects item 3, which has no cable output"), 1);
    // Another input with the same item is a new pair, so it gets its own report.
    Select(*manager, kPatch2, 3);
    EXPECT_EQ(ErrorsContaining("input M In 2 selects item 3"), 1) << "once per input and item";

    // Two outputs on one target leave a slot empty.
    Fresh();
    // Both middle jacks stand for Osc, item 1, which leaves nothing for Lfo, item 2.
    manager = Build(Manager(kCounts, kTwo + Jacks(2, {"Patch 1", "Patch 2"}, {"None", "Osc", "Osc", "Env"})));
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(WarnedAbout("two cable outputs share a target"));
    Select(*manager, kPatch1, 2);
    EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());
    EXPECT_EQ(ErrorsContaining("input M In 1 selects item 2, which has no cable output"), 1);
    // The doubled target itself still works: item 1 finds an output and its cable is shown.
    Select(*manager, kPatch1, 1);
    EXPECT_TRUE(manager->GetCable(0)->GetStyle().isVisible());

    // Two inputs on one parameter leave a parameter without an input.
    Fresh();
    // Both jacks belong to Patch 1, so the position of Patch 2 stays empty.
    manager = Build(Manager(kCounts, kTwo + Jacks(2, {"Patch 1", "Patch 1"}, {"None", "Osc", "Lfo", "Env"})));
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(WarnedAbout("two cable inputs share a parameter"));
    // A change of the parameter without an input must pass without touching a cable, since there
    // is none at that position.
    Select(*manager, kPatch2, 2);
    EXPECT_EQ(manager->GetCable(1), nullptr);
}

TEST_F(CableManagerTest, AResizeGivesEveryCableTheInputsWidthAndRestartsTheVisibleOnesStraight)
{
    CableManager* manager = Standard();
    ASSERT_NE(manager, nullptr);
    Select(*manager, kPatch1, 1);
    CableRope& cable = *manager->GetCable(0);
    // Lets the cable sag first; otherwise the check for a straight cable after the resize would
    // prove nothing.
    cable.Update(mNow);
    ASSERT_FALSE(IsStraight(cable));
    EXPECT_EQ(cable.GetStyle().GetThickness(), 6) << "the width of the input at position 0";

    // Doubles both sides of the 200 by 100 manager, so the jacks grow from 6 to 12 pixels.
    manager->setSize(400, 200);
    EXPECT_TRUE(IsStraight(cable));
    const int width = manager->GetInput(0)->getWidth();
    EXPECT_EQ(width, 12) << "the jacks scale with the manager";
    EXPECT_EQ(cable.GetStyle().GetThickness(), width);
    // This cable is hidden, as its parameter was never selected, and still gets the new width, so
    // it is right when it appears later. The dragged cable is treated the same way.
    EXPECT_EQ(manager->GetCable(1)->GetStyle().GetThickness(), width);
    EXPECT_EQ(manager->GetCurrentCable().GetStyle().GetThickness(), width);
    // The jack's left edge moves from 10 to 20, and half of its new width of 12 adds 6.
    EXPECT_EQ(cable.GetParticles().front().mX, 20.0 + 6.0);
}

TEST_F(CableManagerTest, TheSlotsChangeOnlyTheAddressedFlags)
{
    // Item slots count through all submenus of a side in layout order. For the inputs, A holds
    // indexes 0 and 1 and B holds 2; for the outputs, C holds 0 and D holds 1 and 2. The index is
    // this position, not the number in the display order.
    const std::string menus = R"(<input-submenu title="A" display-order="0_1"/>)"
                              R"(<input-submenu title="B" display-order="1"/>)"
                              R"(<output-submenu title="C" display-order="3"/>)"
                              R"(<output-submenu title="D" display-order="2_0"/>)";
    struct SCase
    {
        const char* mSlot;
        int mIndex;
        bool mInputs;
        // (menu, entry) of the flag that changes; entry -1 for the menu's own flag, menu -1
        // for none.
        int mMenu, mEntry;
    };
    // Input index 2 skips the two entries of A and lands on the first entry of B. Output index 2
    // skips the one of C and lands on the second entry of D. Index 3 is past the end on both sides
    // and, like -1, must change nothing.
    const SCase cases[] = {
        {"SetInputMenuItemEnabled", 0, true, 0, 0},   {"SetInputMenuItemEnabled", 2, true, 1, 0},
        {"SetInputMenuItemEnabled", 3, true, -1, 0},  {"SetInputMenuItemEnabled", -1, true, -1, 0},
        {"SetInputSubMenuEnabled", 1, true, 1, -1},   {"SetInputSubMenuEnabled", 2, true, -1, 0},
        {"SetOutputMenuItemEnabled", 2, false, 1, 1}, {"SetOutputMenuItemEnabled", 3, false, -1, 0},
        {"SetOutputSubMenuEnabled", 0, false, 0, -1}, {"SetOutputSubMenuEnabled", -1, false, -1, 0},
    };
    for (const SCase& each : cases)
    {
        Fresh();
        CableManager* manager = Standard("", menus);
        ASSERT_NE(manager, nullptr);
        JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(manager->GetSlot(each.mSlot, entry)) << each.mSlot;
        // The second argument is the new state, here off. The cast throws if the slot was
        // registered with another signature, so the type is checked as well.
        boost::any_cast<JuceKelvoraLib::DeclarativeUI::Slot<void(int, int)>>(entry.object)(each.mIndex, 0);
        // Both sides are examined, so a slot that reached the other side's menus would be caught.
        for (bool inputs : {true, false})
        {
            const auto& menus = inputs ? manager->GetInputSubMenus() : manager->GetOutputSubMenus();
            for (size_t m = 0; m < menus.size(); ++m)
            {
                const bool menuHit = inputs == each.mInputs && static_cast<int>(m) == each.mMenu;
                // A submenu's own flag and its entries are separate: with mEntry at -1 the menu
                // must be off while all of its entries stay on.
                EXPECT_EQ(menus[m].mEnabled, !(menuHit && each.mEntry == -1)) << each.mSlot << " " << each.mIndex;
                for (size_t e = 0; e < menus[m].mEntries.size(); ++e)
                    EXPECT_EQ(menus[m].mEntries[e].second, !(menuHit && static_cast<int>(e) == each.mEntry))
                        << each.mSlot << " " << each.mIndex << " menu " << m << " entry " << e;
            }
        }
        // The same slot called with 1 switches the flag back on; for an index that hits nothing,
        // this call has no effect either.
        boost::any_cast<JuceKelvoraLib::DeclarativeUI::Slot<void(int, int)>>(entry.object)(each.mIndex, 1);
        for (const auto& menu : manager->GetInputSubMenus())
            EXPECT_TRUE(menu.mEnabled && std::all_of(menu.mEntries.begin(), menu.mEntries.end(),
                                                     [](const auto& item) { return item.second; }));
    }
}

TEST_F(CableManagerTest, WritesSelectAnItemWithinTheParametersRange)
{
    CableManager* manager = Standard();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetInput(0)->GetNoneIndex(), -1) << "no none-index on the jack";
    struct SCase
    {
        int mIndex;
        float mValue;
    };
    // Four items span the range in three steps, so item 2 is written as 2 / 3 and item 3 as 1.
    // Indexes outside are pulled to the nearest end: -1 gives 0 and 7 gives 1.
    for (const SCase& each : {SCase{2, 2.0f / 3}, SCase{-1, 0.0f}, SCase{3, 1.0f}, SCase{7, 1.0f}})
    {
        manager->WriteItemIndex(0, each.mIndex, false);
        EXPECT_FLOAT_EQ(mBuilder->mParams.at(kPatch1).mWrites.back(), each.mValue) << each.mIndex;
    }
    // The count is taken first, so the call below can be shown to add no write.
    const size_t writes = mBuilder->mParams.at(kPatch1).mWrites.size();
    manager->WriteItemIndex(5, 1, false);
    EXPECT_EQ(mBuilder->mParams.at(kPatch1).mWrites.size(), writes) << "no input at that position";
}

TEST_F(CableManagerTest, JacksReadTheirIndexesColourAndResolvedTarget)
{
    // A name given as out-target is looked up among the string constants, so OUT_A must come back
    // as "Lfo".
    Shared().mStringConstants["OUT_A"] = "Lfo";
    Shared().mPredefinedStyles.clear();
    // Has to outlive both Create calls that use the style, since the map only points into it.
    const UITest::Xml style(R"(<style bypass-index="2" cable-color="FF102030"/>)");
    Shared().mPredefinedStyles["jack"] = const_cast<XmlTools::Node*>(style.Root());
    // The none index comes from the element and the bypass index from the style, so one jack reads
    // from both places.
    const UITest::Xml input(R"(<cableinput title="I" predefined-style="jack" none-index="1" param="Patch 2"/>)");
    std::unique_ptr<CableInput> in(CableInput::Create(input.Root(), "I", Shared()));
    EXPECT_EQ(in->GetParamId(), kPatch2);
    EXPECT_EQ(in->GetNoneIndex(), 1);
    EXPECT_EQ(in->GetBypassIndex(), 2) << "from the style";

    const UITest::Xml output(R"(<cableoutput title="O" predefined-style="jack" out-target="OUT_A"/>)");
    std::unique_ptr<CableOutput> out(CableOutput::Create(output.Root(), "O", Shared()));
    EXPECT_EQ(out->GetTarget(), "Lfo");
    // The colour text is read as hexadecimal with the alpha first.
    EXPECT_EQ(out->GetCableColour(), juce::Colour(0xFF102030u));

    const UITest::Xml plain(R"(<cableoutput title="O" out-target="Osc"/>)");
    std::unique_ptr<CableOutput> bare(CableOutput::Create(plain.Root(), "O", Shared()));
    EXPECT_EQ(bare->GetCableColour(), juce::Colour(0u)) << "invisible cables";
}

TEST_F(CableManagerTest, ManagersAndJacksDieInEitherOrder)
{
    // The jacks sit in a panel of their own, so all of them can be removed at once while the
    // manager lives on.
    const std::string panel = R"(<smartcomponent title="Panel" x="0" y="0" w="200" h="100">)" +
                              Jacks(4, {"Patch 1", "Patch 2", "Patch 3", "Short 1"}, {"None", "Osc", "Lfo", "Env"}) +
                              "</smartcomponent>";
    // Even cycles destroy the whole tree at once; odd cycles take the jacks away first. The
    // repetition gives a stale pointer many chances to show.
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        Fresh();
        CableManager* manager = Build(Manager(R"(nb-inputs="4" nb-outputs="4" none-index="0")",
                                              Params({"Patch 1", "Patch 2", "Patch 3", "Short 1"}) +
                                                  panel));
        ASSERT_NE(manager, nullptr) << cycle;
        Select(*manager, kPatch1, 1);
        Select(*manager, kPatch3, 3);
        if (cycle % 2 == 1)
        {
            // The jacks' parent first: the manager then finds no jacks and draws no cables.
            manager->RemoveChildWithRelativeBounds(manager->FindChild("Panel", false));
            // The cables were connected before the panel went, so this change makes the manager
            // look for jacks that no longer exist. The cable object is still there and must merely
            // be hidden.
            Select(*manager, kPatch1, 2);
            EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());
            // One animation step without jacks must also get by without the ends it used to
            // follow.
            Tick(*manager);
        }
        // Destroys the manager, in odd cycles after its jacks are already gone.
        mRoot.reset();
    }
}

TEST_F(CableManagerTest, ItemFlagsCountAcrossSubmenusAndOutliveTheirSubmenusFlag)
{
    // Repeated items are separate entries: A holds the positions 0 to 2 and B holds 3 and 4, five
    // in all.
    CableManager* manager = Standard("", R"(<input-submenu title="A" display-order="0_1_0"/>)"
                                         R"(<input-submenu title="B" display-order="1_0"/>)");
    ASSERT_NE(manager, nullptr);
    using SetFlag = JuceKelvoraLib::DeclarativeUI::Slot<void(int, int)>;
    // Looks the slot up anew for each call. A failed ASSERT_TRUE leaves only this lambda, not the
    // test.
    const auto call = [manager](const char* slot, int index, int value) {
        JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(manager->GetSlot(slot, entry)) << slot;
        boost::any_cast<SetFlag>(entry.object)(index, value);
    };
    // Draws the flags as text: square brackets for an enabled submenu and round ones for a
    // disabled one, with a plus or minus for each entry.
    const auto flags = [manager] {
        std::string text;
        for (const auto& menu : manager->GetInputSubMenus())
        {
            text += menu.mEnabled ? "[" : "(";
            for (const auto& item : menu.mEntries)
                text += item.second ? "+" : "-";
            text += menu.mEnabled ? "]" : ")";
        }
        return text;
    };
    ASSERT_EQ(flags(), "[+++][++]");
    call("SetInputMenuItemEnabled", 3, 0);
    EXPECT_EQ(flags(), "[+++][-+]") << "the first item of the second submenu";
    // With five entries, 5 is the first index past the end, and with two submenus, 2 is.
    call("SetInputMenuItemEnabled", 5, 0);
    call("SetInputMenuItemEnabled", -1, 0);
    call("SetInputSubMenuEnabled", 2, 0);
    EXPECT_EQ(flags(), "[+++][-+]") << "past the end or negative: nothing";
    // Switched off first, so the following call with 2 has something to turn back on.
    call("SetInputMenuItemEnabled", 0, 0);
    call("SetInputMenuItemEnabled", 0, 2);
    EXPECT_EQ(flags(), "[+++][-+]") << "any non-zero value enables";
    call("SetInputSubMenuEnabled", 1, 0);
    // An entry can be changed while its submenu is off: position 4 is the second entry of B and
    // joins the one switched off earlier.
    call("SetInputMenuItemEnabled", 4, 0);
    EXPECT_EQ(flags(), "[+++](--)");
    // Enabling the submenu brings back only its own flag; both entries stay off until they are
    // enabled one by one.
    call("SetInputSubMenuEnabled", 1, 1);
    EXPECT_EQ(flags(), "[+++][--]") << "the items keep their own flags";
}

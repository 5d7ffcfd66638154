// The module manager: modules placed in the slots their parameters name, a module taken from
// the slot that showed it, the announcements of what is shown, and the refusals.
#include "SelectorTestSupport.h"

#include "jucekelvoralib/src/widgets/selectors/ModuleManager.h"

using JuceKelvoraLib::ModuleManager;

namespace
{
constexpr uint32_t kSlot0 = 10;
constexpr uint32_t kSlot1 = 11;

class ModuleManagerTest : public SelectorTest::SelectorFixture
{
protected:
    // Two slots on parameters of that many values, three modules 150 wide, empty index 2.
    ModuleManager* Standard(int values, int slot0, int slot1)
    {
        AddParam(kSlot0, "Slot A", values, slot0);
        AddParam(kSlot1, "Slot B", values, slot1);
        // Three modules share two slots, so at least one module is hidden at any time.
        ModuleManager* manager = Build<ModuleManager>(Element(R"(empty-index="2")", 2, 3));
        if (manager != nullptr)
        {
            Notify(*manager);
            // The recorder is connected after the build, so what the manager announces while it is
            // being built is not in mSignals.
            mSignals.ListenIntInt(*manager, "ModuleChanged");
        }
        return manager;
    }
    static std::string Element(const std::string& attributes, int slots, int modules)
    {
        // The manager is 400 wide with two slots, so slot 1 starts at x = 200; that is the 200 the
        // tests expect from Shown.
        std::string xml = R"(<modulemanager title="W" x="0" y="0" w="400" h="100" )" + attributes + ">";
        for (int s = 0; s < slots; ++s)
            xml += std::string("<multiple_params param=\"Slot ") + static_cast<char>('A' + s) + "\" title=\"S" +
                   std::to_string(s) + "\"/>";
        for (int m = 0; m < modules; ++m)
            xml += "<smartcomponent title=\"Module " + std::to_string(m) + "\" x=\"0\" y=\"10\" w=\"150\" h=\"80\"/>";
        return xml + "</modulemanager>";
    }
    void Choose(ModuleManager& manager, uint32_t slot, int module)
    {
        // SetIndex stores the value without going through a write, so the manager has to be told
        // of the change by hand.
        SetIndex(slot, module);
        manager.OnParamValueChanged(slot);
    }
    static std::string Shown(ModuleManager& manager)
    {
        // One entry for each module in module order: its x when visible, a dash when hidden. "0
        // 200 - " reads as module 0 in slot 0, module 1 in slot 1 and module 2 hidden.
        std::string text;
        for (JuceKelvoraLib::DeclarativeUI::SmartComponent* module : manager.GetModules())
            text += module->isVisible() ? std::to_string(module->getX()) + " " : "- ";
        return text;
    }

    SelectorTest::SignalRecorder mSignals;
};
} // namespace

TEST_F(ModuleManagerTest, PlacesTheChosenModulesAndHidesTheOthers)
{
    ModuleManager* manager = Standard(3, 0, 1);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Shown(*manager), "0 200 - ");
    EXPECT_TRUE(manager->GetModules()[0]->isAlwaysOnTop());
    // The pass after the children, again with the recorder listening.
    manager->UpdateAfterChildrenLoading();
    // The signal carries a module index, then 1 for shown or 0 for hidden. The two placements come
    // first, followed by a round over all three modules.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"ModuleChanged 0 1", "ModuleChanged 1 1",
                                                         "ModuleChanged 0 1", "ModuleChanged 1 1",
                                                         "ModuleChanged 2 0"}));
    manager->InitAfterAllGUILoaded(mRoot.get());
    EXPECT_EQ(mSignals.Take(),
              (std::vector<std::string>{"ModuleChanged 0 1", "ModuleChanged 1 1", "ModuleChanged 2 0"}));
}

TEST_F(ModuleManagerTest, AModuleChosenForAnotherSlotLeavesItsOwnQuietly)
{
    ModuleManager* manager = Standard(3, 0, 1);
    ASSERT_NE(manager, nullptr);
    // Module 0 is in slot 0 when slot 1 asks for it. A module can be in one place only, so slot 0
    // has to give it up.
    Choose(*manager, kSlot1, 0);
    // Slot 0 is emptied without notification: the empty index 2 of three values.
    EXPECT_EQ(Param(kSlot0).mWrites, std::vector<float>{1.0f});
    // Without notification the hook from Notify does not call the manager back while it is still
    // handling the first change.
    EXPECT_EQ(Param(kSlot0).mNotified, std::vector<bool>{false});
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"ModuleChanged 1 0", "ModuleChanged 0 1"}));
    EXPECT_EQ(Shown(*manager), "200 - - ");
    // Slot 0 holds 2 here, yet module 2 stays hidden: the empty index wins over the module of the
    // same number.
    EXPECT_EQ(manager->GetShownPerSlot(), (std::vector<int32_t>{2, 0}));

    // The emptied slot showed nothing since: its next choice hides no module.
    Choose(*manager, kSlot0, 1);
    // Module 0, still in slot 1, is announced again as shown although it did not move.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"ModuleChanged 1 1", "ModuleChanged 0 1"}));
    EXPECT_EQ(Shown(*manager), "200 0 - ");

    Choose(*manager, kSlot0, 2);
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"ModuleChanged 1 0", "ModuleChanged 0 1"}));
    EXPECT_EQ(Shown(*manager), "200 - - ");
}

TEST_F(ModuleManagerTest, TheEmptyIndexIsWrittenInTheSlotParametersOwnValues)
{
    ModuleManager* manager = Standard(4, 0, 1);
    ASSERT_NE(manager, nullptr);
    Choose(*manager, kSlot1, 0);
    ASSERT_EQ(Param(kSlot0).mWrites.size(), 1u);
    // An index is written as index / (values - 1): 2 / 3 with four values, where three values gave
    // 2 / 2 = 1 in the test above.
    EXPECT_FLOAT_EQ(Param(kSlot0).mWrites[0], 2.0f / 3.0f);
    EXPECT_EQ(manager->GetParamController(kSlot0)->GetItemIndex(), 2);
}

TEST_F(ModuleManagerTest, AnIndexNamingNoModuleIsLoggedAndMovesNothing)
{
    ModuleManager* manager = Standard(4, 0, 1);
    ASSERT_NE(manager, nullptr);
    // Empties the recorder, so that the check for no signals below covers this choice alone.
    mSignals.Take();
    // Four values allow the index 3, but the modules are 0 to 2 and the empty index is 2, so 3
    // names nothing.
    Choose(*manager, kSlot1, 3);
    EXPECT_TRUE(LogHas("parameters", "Module Manager - Incorrect index value"));
    EXPECT_EQ(Shown(*manager), "0 200 - ");
    EXPECT_TRUE(mSignals.Take().empty());
    EXPECT_EQ(manager->GetShownPerSlot(), (std::vector<int32_t>{0, 1}));
}

TEST_F(ModuleManagerTest, RefusesOneSlotAndSlotParametersOfOneValue)
{
    AddParam(kSlot0, "Slot A", 3);
    EXPECT_EQ(BuildFailure(Element("", 1, 2)), "Module Manager - This component must contain at least two modules");
    // With a single value the index / (values - 1) scale would divide by zero, so such a slot
    // could not be written.
    AddParam(kSlot0, "Slot A", 1);
    AddParam(kSlot1, "Slot B", 1);
    EXPECT_EQ(BuildFailure(Element("", 2, 2)), "Module Manager - slot parameters must have at least two values");
}

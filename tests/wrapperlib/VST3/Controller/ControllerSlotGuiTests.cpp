// The parts' interfaces inside the main editor: built once per instrument after the splash
// step, refused for the minimalistic view and for parts without a description, reported when
// the main layout has no place for them; the toolbar that must fit its place; the constant of
// the preset host's own instrument; and the part's connections ended with it.

#include "EditorTestSupport.h"
#include "TestPartResources.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace EditorTest;
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::PresetDataId;

namespace
{
// Checks how the main editor builds, refuses and takes down the interface of a single part. The
// fixture writes a main layout and a part layout as files, and helpers load a two-part preset and
// select a part. Selection goes through BuildSlotGui, which leaves a pending step that
// RunPendingSlotBuild or the message loop completes; other tests call LoadSlotGui and get the
// result directly. Outcomes are read from the recorded signals of the view component, the log, the
// builder of the part and the component tree. Builder 0 belongs to the main layout, builders 1 and
// 2 to the parts.
constexpr int32_t kSlotPartInstrument = 47;   // "Test Instrument": the reference processor, copied
constexpr int32_t kSlotBrokenInstrument = 48; // "Test Effect": a description that does not parse

class SplashBrowser : public JuceKelvoraLib::IPresetBrowserController
{
public:
    JuceKelvoraLib::IPlaylistController* GetPlaylistController() override { return nullptr; }
    std::string GetSplashName(int32_t instrumentIndex) const override
    {
        // An empty mSplash means no override, so the base class supplies the name; a test sets
        // mSplash to feed in a name of its own.
        return mSplash.empty() ? IPresetBrowserController::GetSplashName(instrumentIndex) : mSplash;
    }
    void SetGuiActive(bool active) override { mActive.push_back(active); }
    std::string mSplash;
    std::vector<bool> mActive;
};

std::string MainLayout(int toolbarPlaceWidth = 200, bool withSlotView = true)
{
    // Slot 1 alone gets a toolbar place, while both slots get a view. Without the views the
    // toolbar place stays, so a failing build can be put down to the missing view.
    return LayoutWith(std::string(withSlotView ? R"(<smartcomponent title="Slot 1 View" x="0" y="100" w="400" h="300"/>
                                                 <smartcomponent title="Slot 2 View" x="400" y="100" w="400" h="300"/>)"
                                               : "") +
                      R"(<smartcomponent title="Slot 1 Toolbar_Specific" x="0" y="0" w=")" +
                      std::to_string(toolbarPlaceWidth) + R"(" h="40"/>)");
}

std::string PartLayout(int toolbarWidth = 200, const std::string& extra = "")
{
    // The declared toolbar width and the reach of its content differ on purpose: the button ends
    // at 10 + 110 = 120, while the toolbar claims 200 by default. The connection at the end lets a
    // test see, through PartLabel, whether a signal of the view component still arrives in the
    // part.
    return LayoutWith(R"(<smartcomponent title="toolbarfile" x="0" y="0" w="300" h="40">
        <smartcomponent title="Toolbar_BG" x="0" y="0" w="300" h="40">
          <smartcomponent title="Toolbar_Specific" x="0" y="0" w=")" +
                          std::to_string(toolbarWidth) + R"(" h="32">
            <smartcomponent title="Part Button" x="10" y="0" w="110" h="30"/>
          </smartcomponent>
        </smartcomponent>
      </smartcomponent>
      <smartcomponent title="PartLabel" x="0" y="50" w="100" h="20"/>)" +
                          extra,
                      R"(<actions><connect title="inactive" src="View Component" signal="CurrentGuiNotActivated" dest="PartLabel"
                           slot="OpenComponentVoid"/></actions>)");
}

class SlotGuiTest : public EditorFixture
{
protected:
    // The main description names the processor of the part instrument, whose own description
    // and library sit in a folder of its name; "Test Effect" does not parse.
    void PrepareResources(const std::string& resources) override
    {
        EditorFixture::PrepareResources(resources);
        TestPartResources::InstallTestPart(resources, "Test Instrument");
        // The text breaks off inside an attribute, so the file exists but cannot be parsed.
        CoreTest::WriteFile(resources + "/Test Effect.xml", "<rootnode version=\"1.0.0\"><processor instance=");
        WriteLayout(MainLayout());
        WriteLayout(PartLayout(), "Test Instrument_gui.xml");
    }

    void SetUp() override
    {
        EditorFixture::SetUp();
        auto browser = std::make_unique<SplashBrowser>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr null. The
        // preset manager owns the browser from then on; mBrowser just observes it.
        mBrowser = browser.get();
        mController->GetPresetManager()->SetPresetBrowserController(std::move(browser));
    }

    void LoadMulti(int32_t part1, int32_t part2)
    {
        PresetData preset = TestPartResources::MultiPreset("Two Parts", part1, part2);
        ASSERT_TRUE(mController->Presets().Load(preset, 0));
        TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); });
        // Completes a build the load may have left waiting, so that a test starts with none
        // pending and counts only what its own selections cause.
        mController->GetEditor().RunPendingSlotBuild();
    }

    // Selects the part and runs the build step at once.
    void Select(uint32_t part)
    {
        mController->GetEditor().BuildSlotGui(part);
        // This holds for parts that are refused as well, since the tests of refusal also select
        // through this helper.
        EXPECT_TRUE(mController->GetEditor().HasPendingSlotBuild()) << "the build waits for the splash";
        mController->GetEditor().RunPendingSlotBuild();
    }

    // The part builder's error, or why there is none, for a failure's message.
    std::string BuildError(uint32_t part)
    {
        const auto* builder = mController->GetEditor().GetUIBuilder(part);
        return builder != nullptr ? builder->GetLastError() : "no builder; log:\n" + LoggedText();
    }

    SplashBrowser* mBrowser = nullptr;
};

TEST_F(SlotGuiTest, SelectingThePartTwiceBuildsItsInterfaceOnce)
{
    Open();
    LoadMulti(kSlotPartInstrument, kSlotPartInstrument);
    SignalRecorder recorder;
    recorder.Listen(*mController->GetEditor().GetViewComp());
    // Taken after the load, so that builders made by loading do not count towards the selection.
    const int before = Editor().mBuilders[1];
    Select(1);
    ASSERT_EQ(mController->GetEditor().GetSlotGuiInstrument(1), "Test Instrument") << BuildError(1);
    Select(1);
    EXPECT_EQ(Editor().mBuilders[1], before + 1);
    const std::string splash = "CurrentGuiVariation:bitmap/bmp/100%/instrument_splash/Test Instrument.jpg";
    // Both selections send the same three signals: the slot, the splash picture, then an empty
    // variation that ends the splash. The second selection therefore repeats the splash although
    // no new builder is made.
    EXPECT_EQ(recorder.mEvents, (std::vector<std::string>{"CurrentSlotEdited:1", splash, "CurrentGuiVariation:",
                                                          "CurrentSlotEdited:1", splash, "CurrentGuiVariation:"}));
    WrapperLib::JucedViewComp* viewComp = mController->GetEditor().GetViewComp();
    JuceKelvoraLib::DeclarativeUI::SmartComponent* container = viewComp->FindChild("Slot 1 View", true);
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->FindChild("Slot 1 View Comp", false), nullptr);
    EXPECT_NE(viewComp->FindChild("Part Button", true), nullptr);
    EXPECT_TRUE(mController->IsSlotEditorOpen(1));
}

TEST_F(SlotGuiTest, ANewerSelectionCancelsTheBuildStillWaiting)
{
    Open();
    LoadMulti(kSlotPartInstrument, kSlotPartInstrument);
    // Summed over both parts, so that before + 1 proves a single build in total, whichever part it
    // was for.
    const int before = Editor().mBuilders[1] + Editor().mBuilders[2];
    mController->GetEditor().BuildSlotGui(1);
    mController->GetEditor().BuildSlotGui(2);
    // The message loop runs the 100 ms step; only the last selection builds.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->GetEditor().HasPendingSlotBuild(); }));
    EXPECT_EQ(mController->GetEditor().GetSlotGuiInstrument(1), "");
    EXPECT_EQ(mController->GetEditor().GetSlotGuiInstrument(2), "Test Instrument") << BuildError(2);
    EXPECT_EQ(Editor().mBuilders[1] + Editor().mBuilders[2], before + 1);
}

TEST_F(SlotGuiTest, ClosingTheEditorCancelsTheWaitingBuild)
{
    WrapperLib::JucedBaseView* view = Open();
    LoadMulti(kSlotPartInstrument, kSlotPartInstrument);
    mController->GetEditor().BuildSlotGui(1);
    // The step is still pending here because the message loop has not been given a chance to run
    // it since the selection.
    Close(view);
    EXPECT_FALSE(mController->GetEditor().HasPendingSlotBuild());
    EXPECT_EQ(mController->GetEditor().GetSlotGuiInstrument(1), "");
}

TEST_F(SlotGuiTest, TheMinimalisticViewAndAPartWithoutDescriptionLeaveThePartInactive)
{
    Open();
    LoadMulti(kSlotPartInstrument, kSlotBrokenInstrument);
    SignalRecorder recorder;
    recorder.Listen(*mController->GetEditor().GetViewComp());
    // The broken part is selected while the normal view is still on, so the missing description is
    // the sole reason for this refusal.
    Select(2);
    EXPECT_EQ(recorder.Count("CurrentGuiNotActivated"), 1) << "no description for the part";
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(2), nullptr);

    mController->GetEditor().SetMinimalisticView(true);
    // Part 1 has a valid description and would build in the normal view. The recorder is not
    // reset, so the count goes from 1 to 2.
    Select(1);
    EXPECT_EQ(recorder.Count("CurrentGuiNotActivated"), 2);
    EXPECT_EQ(mController->GetEditor().GetSlotGuiInstrument(1), "");
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(1), nullptr);
}

TEST_F(SlotGuiTest, AMainLayoutWithoutTheSlotViewReportsAnInvalidBuild)
{
    // Replaces the layout the fixture wrote, and must come before Open so that the editor is
    // opened with it.
    WriteLayout(MainLayout(200, false));
    Open();
    LoadMulti(kSlotPartInstrument, kSlotPartInstrument);
    SignalRecorder recorder;
    recorder.Listen(*mController->GetEditor().GetViewComp());
    Select(1);
    EXPECT_EQ(Logged("The GUI file does not contain any instrument View").size(), 1u);
    EXPECT_EQ(Logged("Building gui failed for Test Instrument").size(), 1u);
    // A build that starts and fails has its own signal, distinct from CurrentGuiNotActivated for a
    // part that is refused.
    EXPECT_EQ(recorder.Count("CurrentGuiBuildInvalid"), 1);
    EXPECT_EQ(mController->GetEditor().GetSlotGuiInstrument(1), "");
}

TEST_F(SlotGuiTest, ASplashNameThatIsNoPlainNameIsRefused)
{
    Open();
    LoadMulti(kSlotPartInstrument, kSlotPartInstrument);
    SignalRecorder recorder;
    recorder.Listen(*mController->GetEditor().GetViewComp());
    for (const char* name : {"../../secret", "sub/dir"})
    {
        mBrowser->mSplash = name;
        // Selecting the same part again still announces a splash, as the test of the double
        // selection shows, so the second name is really tried.
        Select(1);
    }
    for (const std::string& event : recorder.mEvents)
        EXPECT_THAT(event, testing::Not(testing::HasSubstr("instrument_splash"))) << event;
}

TEST_F(SlotGuiTest, OnlyThePresetHostsOwnInstrumentSeesTheBottomPadding)
{
    Open();
    for (const char* name : {"Brelo V", "Other V"})
        WriteLayout(PartLayout(), std::string(name) + "_gui.xml");
    ASSERT_TRUE(mController->LoadSlotGui(1, "Brelo V", false)) << BuildError(1);
    const auto& brelo = mController->GetEditor().GetUIBuilder(1)->GetShared().mConstants;
    // Must be fatal: at() in the next check would throw if the constant were missing.
    ASSERT_EQ(brelo.count("QUODECK_BOTTOM_PADDING"), 1u);
    EXPECT_EQ(brelo.at("QUODECK_BOTTOM_PADDING"), 30.0);
    // Takes the first interface down, so the second load has to set up its constants anew and a
    // leftover padding would show.
    mController->GetEditor().ClearSlotGui(1);
    ASSERT_TRUE(mController->LoadSlotGui(1, "Other V", false));
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(1)->GetShared().mConstants.count("QUODECK_BOTTOM_PADDING"), 0u);
}

TEST_F(SlotGuiTest, ASpecificToolbarMustFitItsPlace)
{
    struct SCase
    {
        int mPlace;
        bool mAccepted;
    };
    // The two cases sit on either side of the limit: a declared width of 200 is accepted in a
    // place of 200 and refused in one of 199.
    for (const SCase& each : {SCase{200, true}, SCase{199, false}})
    {
        WriteLayout(MainLayout(each.mPlace));
        // Loads the main layout again in each round, since the file has just been rewritten with
        // another width.
        ASSERT_TRUE(mController->GetEditor().LoadGui(false));
        // A refused toolbar makes the load return false, yet the builder of the part stays, and
        // the checks below use it.
        EXPECT_EQ(mController->LoadSlotGui(1, "Test Instrument", false), each.mAccepted) << each.mPlace;
        // The place width is part of the text, so a message from one round cannot be counted in
        // the other.
        EXPECT_EQ(Logged("Error when loading specific toolbar - w:200 must be < " + std::to_string(each.mPlace)).size(),
                  each.mAccepted ? 0u : 1u);
        // The toolbar is placed in the main layout either way, as wide as its children reach.
        JuceKelvoraLib::DeclarativeUI::SmartComponent* place =
            mController->GetEditor().GetUIBuilder(0)->FindComponent("Slot 1 Toolbar_Specific");
        ASSERT_NE(place, nullptr);
        JuceKelvoraLib::DeclarativeUI::SmartComponent* toolbar = place->FindChild("Toolbar_Specific", false);
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(toolbar->getWidth(), 120);
        // Right-aligned with a gap of 32 / 4 = 8: x is 200 - 120 - 8 = 72 in the first round and
        // 199 - 120 - 8 = 71 in the second.
        EXPECT_EQ(toolbar->getX(), each.mPlace - 120 - 32 / 4);
        EXPECT_FALSE(mController->GetEditor().GetUIBuilder(1)->FindComponent("toolbarfile")->isVisible());
        mController->GetEditor().ClearSlotGui(1);
        // The place belongs to builder 0, so the pointer outlives the cleared part.
        EXPECT_EQ(place->FindChild("Toolbar_Specific", false), nullptr) << "moved back with the part";
    }
}

TEST_F(SlotGuiTest, ClearingThePartEndsItsConnectionsAndItsBuilderGoesFirst)
{
    Open();
    ASSERT_TRUE(mController->LoadSlotGui(1, "Test Instrument", false)) << BuildError(1);
    WrapperLib::JucedViewComp* viewComp = mController->GetEditor().GetViewComp();
    auto* label = mController->GetEditor().GetUIBuilder(1)->FindComponent("PartLabel");
    ASSERT_NE(label, nullptr);
    const auto toPart = [&] {
        int count = 0;
        // The keys store the receiver as a Slots pointer, so the label is converted to that base
        // before comparing; the addresses of an object and its base may differ.
        for (const auto& key : viewComp->GetConnectionKeys())
            count += key.mSlotOwner == static_cast<JuceKelvoraLib::DeclarativeUI::Slots*>(label) ? 1 : 0;
        return count;
    };
    // Hidden first, so that being visible afterwards can only come from the signal.
    label->setVisible(false);
    viewComp->EmitCurrentGuiNotActivated();
    EXPECT_TRUE(label->isVisible()) << "the part's layout is connected to the view component";
    EXPECT_EQ(toPart(), 1);

    mController->GetEditor().ClearSlotGui(1);
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(1), nullptr);
    EXPECT_EQ(viewComp->FindChild("Slot 1 View Comp", true), nullptr);
    // The label is gone by now, so the whole list is checked instead of calling toPart. It can be
    // empty because the main layout declares no connections.
    EXPECT_TRUE(viewComp->GetConnectionKeys().empty());
    // The signal no longer reaches the part's freed components.
    viewComp->EmitCurrentGuiNotActivated();
    EXPECT_FALSE(mController->IsSlotEditorOpen(1));
}
// A part's interface points at its actions: taking the part down clears the interface first,
// load after load.
TEST_F(SlotGuiTest, APartTakenDownByALoadLeavesNoInterfaceBehind)
{
    // Opened once, outside the loop, so one editor goes through all fifty rounds of filling and
    // emptying part 2.
    Open();
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        SCOPED_TRACE(cycle);
        LoadMulti(kSlotPartInstrument, kSlotPartInstrument);
        ASSERT_TRUE(mController->LoadSlotGui(2, "Test Instrument", false)) << BuildError(2);
        ASSERT_NE(mController->GetEditor().GetUIBuilder(2), nullptr);

        // Instrument 0 leaves part 2 empty. The load itself has to take the interface down, as
        // ClearSlotGui is not called here.
        LoadMulti(kSlotPartInstrument, 0);
        EXPECT_EQ(mController->GetEditor().GetUIBuilder(2), nullptr);
        EXPECT_FALSE(mController->IsSlotEditorOpen(2));
        EXPECT_EQ(mController->GetSlotInstrumentName(2), "");
    }
}
} // namespace
#endif

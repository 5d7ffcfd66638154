// Patching with the cable manager: drags between jacks and the writes and undo steps they
// make, the jack menus through a recording presenter, and unplugging hidden jacks.

#include "CableTestSupport.h"

#include "tests/support/RecordingMenuPresenter.h"

#include "jucekelvoralib/src/widgets/cables/StackableCableEnds.h"

#include <algorithm>
#include <map>

using namespace CableTest;
using JuceKelvoraLib::CableInput;
using JuceKelvoraLib::CableOutput;

namespace
{
// The ids must stay consecutive and in input order: the parameter names come from id - kIn1 + 1,
// so 22 gives "In 2", and one test finds the input jack from id - kIn1.
constexpr uint32_t kIn1 = 21;
constexpr uint32_t kIn2 = 22;
constexpr uint32_t kIn3 = 23;
const uint32_t kPatchIns[] = {kIn1, kIn2, kIn3};
// Far apart, so a cable drawn in the wrong output's colour shows.
const char* const kPatchColours[] = {"FF3060C0", "FFC06030", "FF30C060"};

// Builds an event that can be handed straight to a jack's handler. The position is in the jack's
// own coordinates and doubles as the mouse-down position, and the event counts as a single click
// that has not been dragged.
juce::MouseEvent PatchJackEvent(juce::Component& jack, juce::Point<float> at, juce::ModifierKeys mods)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &jack, &jack, now, at, now, 1, false);
}

// Calls a slot by name, as a UI signal would. The cast needs the exact signature void(int, int)
// and throws for a slot registered with another. ASSERT_TRUE requires a function returning void,
// and its failure leaves this helper but not the calling test.
void CallCableSlot(CableManager& manager, const char* name, int index, int enabled)
{
    JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(manager.GetSlot(name, entry)) << name;
    boost::any_cast<JuceKelvoraLib::DeclarativeUI::Slot<void(int, int)>>(entry.object)(index, enabled);
}

const juce::ModifierKeys kPatchLeft(juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kPatchRight(juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys kPatchCtrlLeft(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

// The base is a parameter so that the same rig can stand on the off-screen and the on-screen
// fixture. Members of a dependent base are not found by plain name lookup, hence the `this->`
// throughout.
template <class Base>
class PatchingRig : public Base
{
protected:
    // Three inputs on their own parameters and three outputs, one per item unless `targets`
    // names other items of `items`.
    CableManager* Rig(const std::string& attributes = "", const std::string& children = "",
                      const std::string& inputAttributes = "",
                      const std::vector<std::string>& items = {"None", "Osc", "Lfo"},
                      const std::vector<std::string>& targets = {"None", "Osc", "Lfo"})
    {
        // The parameters are added before the build because the jacks in the XML refer to them by
        // name.
        for (uint32_t id : kPatchIns)
            this->mBuilder->Add(id, "In " + std::to_string(id - kIn1 + 1), items);
        std::string xml = R"(<cablemanager title="M" x="0" y="0" w="200" h="100" nb-inputs="3" nb-outputs="3" none-index="0" )" +
                          attributes + ">" + Params({"In 1", "In 2", "In 3"});
        // Inputs stand at x 10 and outputs at x 180, on rows 10, 30 and 50. Each jack is 6 pixels
        // wide and high, so its centre is (3, 3), the point that the event helpers use.
        for (int i = 0; i < 3; ++i)
            xml += "<cableinput title=\"M In " + std::to_string(i + 1) + "\" x=\"10\" y=\"" +
                   std::to_string(10 + 20 * i) + "\" w=\"6\" h=\"6\" param=\"In " + std::to_string(i + 1) + "\" " +
                   inputAttributes + "/>";
        for (size_t j = 0; j < 3; ++j)
            xml += "<cableoutput title=\"M Out " + std::to_string(j + 1) + "\" x=\"180\" y=\"" +
                   std::to_string(10 + 20 * j) + "\" w=\"6\" h=\"6\" out-target=\"" + targets.at(j) +
                   "\" cable-color=\"" + kPatchColours[j] + "\"/>";
        CableManager* manager = this->Build(xml + children + "</cablemanager>");
        // A failed build is returned as nullptr for the test to assert on, since ASSERT macros
        // cannot be used in a function that returns a value. Each successful call installs a new
        // presenter, so recorded menus do not carry over from one rig to the next.
        if (manager != nullptr)
        {
            mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
            manager->SetMenuPresenter(mPresenter);
        }
        return manager;
    }

    // Puts the normalised value in the middle of the item's step, away from rounding at the
    // borders: index 2 of 3 gives 2.5 / 3 = 0.833. The field is assigned directly, so nothing is
    // added to mWrites. Values written by the manager look different: they are index / (items -
    // 1), so index 2 appears as 1.0.
    void SetIndex(uint32_t id, int index)
    {
        UITest::SFakeParam& param = this->mBuilder->mParams.at(id);
        param.mValue = (static_cast<float>(index) + 0.5f) / static_cast<float>(param.mItems.size());
    }
    std::vector<float>& Writes(uint32_t id) { return this->mBuilder->mParams.at(id).mWrites; }
    void ClearWrites()
    {
        for (uint32_t id : kPatchIns)
            Writes(id).clear();
    }

    // A jack by its name: "in 1" or "out 2" (outputs by item slot from 0).
    SmartComponent* Jack(CableManager& manager, const std::string& name)
    {
        // The two kinds count differently: "in 1" becomes GetInput(0), while "out 2" stays
        // GetOutput(2), which in the default rig is the third output jack. A name without a number
        // makes stoi throw.
        const size_t number = static_cast<size_t>(std::stoi(name.substr(name.find(' ') + 1)));
        if (name.rfind("in", 0) == 0)
            return manager.GetInput(number - 1);
        return manager.GetOutput(number);
    }

    // The pointer released over the centre of `over`, or far from any jack.
    void ReleaseOver(CableManager& manager, SmartComponent* over)
    {
        // Below the last row of jacks but still inside the 100 pixel high manager.
        if (over == nullptr)
            this->mPointer.mPosition = {100.0f, 95.0f};
        else
            this->mPointer.mPosition =
                manager.getTopLevelComponent()->getLocalPoint(over, juce::Point<int>(3, 3)).toFloat();
    }

    // Sends a drag without a mouse-down before it; the tests start a drag with the first such
    // event. `dx` is the distance from the jack's centre.
    void Drag(SmartComponent& jack, juce::ModifierKeys mods, float dx = 20.0f)
    {
        jack.mouseDrag(PatchJackEvent(jack, {3.0f + dx, 3.0f}, mods));
    }

    // Releases with the left button whatever the drag used. A right-button release is how the
    // tests open a jack's menu, so the ignored right drags end here without one.
    void Release(SmartComponent& jack) { jack.mouseUp(PatchJackEvent(jack, {3.0f, 3.0f}, kPatchLeft)); }

    // Returned by reference so that a test can clear the list between cases.
    std::vector<std::string>& UndoCalls() { return this->mUndoPresets.mUndo.mCalls; }

    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter;
};

class CablePatchingTest : public PatchingRig<CableFixture>
{
};
// Stands on the on-screen fixture because its test needs the manager to be really showing before a
// jack is hidden.
class CableHidingTest : public PatchingRig<CableOnScreenFixture>
{
};

// An unnamed transaction undone in reverse, closed without merging.
const std::vector<std::string> kOneUndoPair = {"begin  reverse", "end no merge"};
} // namespace

TEST_F(CablePatchingTest, DragsWriteTheConnectionAndGroupInputDragsInOneUndoStep)
{
    // One drag from start to release. mState is the drag state expected while dragging: 1 from an
    // unpatched input, 2 from a patched input, 3 from an output, 0 when no drag starts. mWrites
    // lists the parameters that are written, in order; a parameter missing from the map must not
    // be written at all.
    struct SCase
    {
        std::string mStart;
        int mStartIndex;
        std::string mOver;
        juce::ModifierKeys mMods;
        int mState;
        std::map<uint32_t, std::vector<float>> mWrites;
        std::vector<std::string> mUndo;
    };
    // Dragging an input writes 0 at once to unplug it, then the new slot on the drop. In the first
    // row that is 0.0, then slot 2 as 2 / (3 - 1) = 1.0. In the third, the cable moves from In 1
    // to In 3, so the two writes go to different parameters and one undo step must hold both. A
    // drag from an output makes a single write and opens no step. Right and ctrl-left drags do
    // nothing.
    const SCase cases[] = {
        {"in 1", 0, "out 2", kPatchLeft, 1, {{kIn1, {0.0f, 1.0f}}}, kOneUndoPair},
        {"in 1", 0, "", kPatchLeft, 1, {{kIn1, {0.0f}}}, kOneUndoPair},
        {"in 1", 2, "in 3", kPatchLeft, 2, {{kIn1, {0.0f}}, {kIn3, {1.0f}}}, kOneUndoPair},
        {"in 1", 2, "in 1", kPatchLeft, 2, {{kIn1, {0.0f, 1.0f}}}, kOneUndoPair},
        {"out 2", 0, "in 3", kPatchLeft, 3, {{kIn3, {1.0f}}}, {}},
        {"out 1", 0, "out 2", kPatchLeft, 3, {}, {}},
        {"in 1", 2, "in 3", kPatchRight, 0, {}, {}},
        {"in 1", 0, "out 2", kPatchCtrlLeft, 0, {}, {}},
        {"out 2", 0, "in 3", kPatchRight, 0, {}, {}},
    };
    for (const SCase& each : cases)
    {
        const std::string label = each.mStart + " at " + std::to_string(each.mStartIndex) + " over " + each.mOver;
        Fresh();
        // Cleared so that each case compares only the calls made by its own drag.
        UndoCalls().clear();
        CableManager* manager = Rig();
        ASSERT_NE(manager, nullptr);
        // Set before the drag, as the start index decides between states 1 and 2.
        SetIndex(kIn1, each.mStartIndex);
        SmartComponent* start = Jack(*manager, each.mStart);
        SmartComponent* over = each.mOver.empty() ? nullptr : Jack(*manager, each.mOver);
        Drag(*start, each.mMods);
        // A second event of the same drag must not unplug again or open another undo step; the
        // expected lists hold just one leading 0.0 and one begin.
        Drag(*start, each.mMods, 40.0f);
        EXPECT_EQ(manager->GetDragState(), each.mState) << label;
        EXPECT_EQ(manager->GetCurrentCable().GetStyle().isVisible(), each.mState != 0) << label;
        ReleaseOver(*manager, over);
        Release(*start);
        for (uint32_t id : kPatchIns)
        {
            // The lookup is guarded because at() throws for a parameter that the case does not
            // list.
            const auto expected = each.mWrites.count(id) != 0 ? each.mWrites.at(id) : std::vector<float>{};
            EXPECT_EQ(Writes(id), expected) << label << " parameter " << id;
        }
        EXPECT_EQ(UndoCalls(), each.mUndo) << label;
        // The release must leave nothing of the drag behind, whether it connected, missed or never
        // started.
        EXPECT_EQ(manager->GetDragState(), 0) << label;
        EXPECT_FALSE(manager->GetCurrentCable().GetStyle().isVisible()) << label;
    }
}

TEST_F(CablePatchingTest, DraggingHighlightsTheJacksTheCableCanReachUntilTheRelease)
{
    // An unpatched input looks for an output, so the outputs light up. A patched input keeps its
    // cable on the output and moves the other end, so the inputs light up, as they do for a drag
    // from an output.
    struct SCase
    {
        std::string mStart;
        int mIndex;
        bool mInputsLit;
    };
    for (const SCase& each : {SCase{"in 2", 0, false}, SCase{"in 2", 1, true}, SCase{"out 1", 0, true}})
    {
        Fresh();
        CableManager* manager = Rig();
        ASSERT_NE(manager, nullptr);
        SetIndex(kIn2, each.mIndex);
        SmartComponent* start = Jack(*manager, each.mStart);
        Drag(*start, kPatchLeft);
        // Both sides are checked each time: one must be lit in full, the dragged jack included,
        // and the other must stay dark.
        for (size_t k = 0; k < 3; ++k)
        {
            EXPECT_EQ(manager->GetInput(k)->GetBorder(), each.mInputsLit) << each.mStart << " " << k;
            EXPECT_EQ(manager->GetOutput(k)->GetBorder(), !each.mInputsLit) << each.mStart << " " << k;
        }
        // Dropped away from the jacks, so the highlights must go even when no connection is made.
        ReleaseOver(*manager, nullptr);
        Release(*start);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_FALSE(manager->GetInput(k)->GetBorder() || manager->GetOutput(k)->GetBorder()) << k;
    }
}

TEST_F(CablePatchingTest, AnInputOnASlotWithoutAnOutputIsDraggedAsUnpatched)
{
    // Item 3 of four has no output among the three jacks.
    CableManager* manager = Rig();
    ASSERT_NE(manager, nullptr);
    auto& param = mBuilder->mParams.at(kIn1);
    // The list grows after the build, so the jacks still cover slots 0 to 2. SetIndex divides by
    // the size of the list and must therefore come afterwards: 3.5 / 4 = 0.875 selects slot 3.
    param.mItems = {"None", "Osc", "Lfo", "Env"};
    SetIndex(kIn1, 3);
    Drag(*manager->GetInput(0), kPatchLeft);
    // State 1 is that of an unpatched input, although the parameter is not on the none slot. The
    // outputs light up to match, and the start of the drag still writes 0.
    EXPECT_EQ(manager->GetDragState(), 1);
    EXPECT_TRUE(manager->GetOutput(1)->GetBorder());
    EXPECT_EQ(Writes(kIn1), std::vector<float>{0.0f});
}

TEST_F(CablePatchingTest, AnUnpatchedInputDragsACableInTheColourOfItsSlotOrTheFirstOutput)
{
    // The lightest shade of the cable drawn in an output's colour.
    const auto lightest = [](juce::Colour colour) {
        JuceKelvoraLib::CableStyle style("reference", 6, 2);
        style.SetColour(colour);
        return style.GetShade(255);
    };
    struct SCase
    {
        std::string mLabel;
        bool mOutputOnNoneSlot;
        bool mAfterADragFromOutput2;
        std::string mColourOf;
    };
    // The second case leaves the dragged cable with output 2's colour first, so a drag that failed
    // to set the colour anew would show. The third has no output for "None", and the colour must
    // then come from slot 1, the first slot that has a jack.
    const SCase cases[] = {
        {"first drag, an output on the none slot", true, false, "out 0"},
        {"right after a drag from output 2", true, true, "out 0"},
        {"no output on the none slot", false, false, "out 1"},
    };
    for (const SCase& each : cases)
    {
        Fresh();
        // The second rig has four items and puts its three outputs on slots 1 to 3, leaving slot 0
        // without one.
        CableManager* manager =
            each.mOutputOnNoneSlot ? Rig() : Rig("", "", "", {"None", "Osc", "Lfo", "Env"}, {"Osc", "Lfo", "Env"});
        ASSERT_NE(manager, nullptr) << each.mLabel;
        if (each.mAfterADragFromOutput2)
        {
            Drag(*manager->GetOutput(2), kPatchLeft);
            ReleaseOver(*manager, nullptr);
            Release(*manager->GetOutput(2));
        }
        Drag(*manager->GetInput(0), kPatchLeft);
        ASSERT_EQ(manager->GetDragState(), 1) << each.mLabel;
        const CableOutput* source = each.mColourOf == "out 0" ? manager->GetOutput(0) : manager->GetOutput(1);
        ASSERT_NE(source, nullptr) << each.mLabel;
        EXPECT_EQ(manager->GetCurrentCable().GetStyle().GetShade(255), lightest(source->GetCableColour()))
            << each.mLabel;
        // Guards the comparison above: two fully transparent shades could be equal without a cable
        // being visible.
        EXPECT_NE(manager->GetCurrentCable().GetStyle().GetShade(255).getAlpha(), 0) << each.mLabel;
    }
}

TEST_F(CablePatchingTest, AnAbandonedDragEndsItsUndoStepOnce)
{
    // A drag can end without a release in two ways: its manager is destroyed, or its jack is
    // hidden. In both, the step that was begun must be ended exactly once.
    for (const bool destroy : {true, false})
    {
        Fresh();
        UndoCalls().clear();
        CableManager* manager = Rig();
        ASSERT_NE(manager, nullptr);
        SmartComponent* input = manager->GetInput(0);
        Drag(*input, kPatchLeft);
        // The step is open at this point: one begin and no end.
        ASSERT_EQ(UndoCalls().size(), 1u);
        if (destroy)
            mRoot.reset();
        else
        {
            // Hiding the jack must cancel the drag at once: state, cable and highlights are
            // cleared before any mouse-up arrives.
            input->setVisible(false);
            EXPECT_EQ(manager->GetDragState(), 0);
            EXPECT_FALSE(manager->GetCurrentCable().GetStyle().isVisible());
            EXPECT_FALSE(manager->GetOutput(1)->GetBorder());
            // The late mouse-up finds no drag to finish and must not add a second end.
            Release(*input);
        }
        EXPECT_EQ(UndoCalls(), kOneUndoPair) << (destroy ? "destroyed" : "hidden");
    }
}

TEST_F(CablePatchingTest, WithoutAnUndoSystemADragStillPatches)
{
    // Set before the rig is built. The writes must equal those of a drag with undo: 0 to unplug,
    // then slot 1 as 1 / (3 - 1) = 0.5.
    mUndoPresets.mHasUndo = false;
    CableManager* manager = Rig();
    ASSERT_NE(manager, nullptr);
    Drag(*manager->GetInput(1), kPatchLeft);
    ReleaseOver(*manager, manager->GetOutput(1));
    Release(*manager->GetInput(1));
    EXPECT_EQ(Writes(kIn2), (std::vector<float>{0.0f, 0.5f}));
}

TEST_F(CablePatchingTest, AnOutputMenuOffersTheInputSubmenusAndRemovesItsConnections)
{
    // display-order lists input indexes joined by underscores, and a menu row's id is 10 plus that
    // index. "0_1" therefore gives rows 10 and 11, and "2" gives row 12.
    CableManager* manager = Rig("", R"(<input-submenu title="Voices" display-order="0_1"/>)"
                                    R"(<input-submenu title="Fx" display-order="2"/>)");
    ASSERT_NE(manager, nullptr);
    // The two slots count different things: this one takes an input index and greys out In 2, the
    // next takes a submenu index and greys out Fx.
    CallCableSlot(*manager, "SetInputMenuItemEnabled", 1, 0);
    CallCableSlot(*manager, "SetInputSubMenuEnabled", 1, 0);
    SmartComponent* out = manager->GetOutput(2);
    out->mouseUp(PatchJackEvent(*out, {3.0f, 3.0f}, kPatchRight));
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"header Lfo", "sub Voices", "  10 In 1",
                                                             "  11 In 2 disabled", "sub Fx disabled", "  12 In 3"}));
    // Answer 10 is input 0. It receives the slot of the output whose menu was opened, slot 2,
    // written as 1.0.
    mPresenter->Choose(10);
    EXPECT_EQ(Writes(kIn1), std::vector<float>{1.0f});

    // Two inputs now hang on output 2, so its menu gains the removal row. SetIndex does not notify
    // through a write, and the menu has to read the values when it opens.
    SetIndex(kIn1, 2);
    SetIndex(kIn3, 2);
    ClearWrites();
    out->mouseUp(PatchJackEvent(*out, {3.0f, 3.0f}, kPatchRight));
    const auto rows = mPresenter->Rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(rows.end() - 2, rows.end()),
              (std::vector<std::string>{"separator", "2 Remove Connections"}));
    mPresenter->Choose(2);
    // Removal writes 0 to both inputs on this output and leaves In 2 alone, which is not connected
    // to it.
    EXPECT_EQ(Writes(kIn1), std::vector<float>{0.0f});
    EXPECT_TRUE(Writes(kIn2).empty());
    EXPECT_EQ(Writes(kIn3), std::vector<float>{0.0f});
}

TEST_F(CablePatchingTest, AnInputMenuTicksTheCurrentOutputAndOffersRemovalAndBypass)
{
    CableManager* manager =
        Rig("", R"(<output-submenu title="Sources" display-order="1_2"/><output-submenu title="Off" display-order="0"/>)",
            R"(bypass-index="1")");
    ASSERT_NE(manager, nullptr);
    SmartComponent* in = manager->GetInput(0);
    // In 1 is on slot 2, Lfo. The tick must appear on its row and on the submenu that holds it.
    // Output rows are numbered like input rows, 10 plus the slot, and the submenus keep their XML
    // order.
    SetIndex(kIn1, 2);
    in->mouseUp(PatchJackEvent(*in, {3.0f, 3.0f}, kPatchRight));
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"header In 1", "sub Sources ticked", "  11 Osc",
                                                             "  12 Lfo ticked", "sub Off", "  10 None",
                                                             "separator", "2 Remove Connection"}))
        << "the input's own none index is -1: away from it, removal is offered";

    // On the none slot, the menu ends with the bypass row. Its answer writes the bypass index 1 as
    // 1 / (3 - 1) = 0.5.
    SetIndex(kIn1, 0);
    in->mouseUp(PatchJackEvent(*in, {3.0f, 3.0f}, kPatchRight));
    const auto rows = mPresenter->Rows();
    EXPECT_EQ(rows.back(), "1 Bypass Default Connection");
    mPresenter->Choose(1);
    EXPECT_EQ(Writes(kIn1), std::vector<float>{0.5f});
}

TEST_F(CablePatchingTest, MenuAnswersWriteOnlyWhatTheMenuStillOffers)
{
    CableManager* manager = Rig("", R"(<output-submenu title="Sources" display-order="1_2"/>)", R"(none-index="0")");
    ASSERT_NE(manager, nullptr);
    SmartComponent* in = manager->GetInput(1);
    struct SCase
    {
        int mIndex;
        int mAnswer;
        std::vector<float> mWrites;
    };
    // From slot 1, answer 12 writes slot 2 and answer 2 removes. Nothing is written for 0, a
    // dismissed menu, for 7, which is no row, for 13, whose slot 3 has no output, or for 1, as no
    // bypass index is set. From the none slot, 2 has nothing to remove, and 10 names slot 0, which
    // the submenu does not list.
    const SCase cases[] = {
        {1, 12, {1.0f}}, {1, 2, {0.0f}}, {1, 0, {}}, {1, 7, {}}, {1, 13, {}}, {1, 1, {}}, {0, 2, {}}, {0, 10, {}},
    };
    for (const SCase& each : cases)
    {
        SetIndex(kIn2, each.mIndex);
        ClearWrites();
        in->mouseUp(PatchJackEvent(*in, {3.0f, 3.0f}, kPatchRight));
        // The presenter passes on whatever answer it is given, even one the menu did not show, so
        // it is the manager that has to reject it.
        mPresenter->Choose(each.mAnswer);
        EXPECT_EQ(Writes(kIn2), each.mWrites) << each.mIndex << " answered " << each.mAnswer;
    }
}

TEST_F(CablePatchingTest, AMenuAnsweredAfterTheManagerWentDoesNothing)
{
    CableManager* manager = Rig("", R"(<output-submenu title="Sources" display-order="1_2"/>)");
    ASSERT_NE(manager, nullptr);
    SmartComponent* in = manager->GetInput(0);
    in->mouseUp(PatchJackEvent(*in, {3.0f, 3.0f}, kPatchRight));
    // Makes sure that a menu is waiting for its answer; without one, the rest of the test would
    // prove nothing.
    ASSERT_EQ(mPresenter->mShowCount, 1);
    mRoot.reset();
    // The answer arrives after the tree is gone, so the callback has to notice this before it uses
    // the jack or the manager. The parameters live in the builder and can still be read.
    mPresenter->Choose(11);
    EXPECT_TRUE(Writes(kIn1).empty());
}

TEST_F(CablePatchingTest, WithoutSubmenusTheInputMenuHoldsTheHeaderTheSeparatorAndTheFixedItems)
{
    CableManager* manager = Rig("", "", R"(none-index="0")");
    ASSERT_NE(manager, nullptr);
    SmartComponent* in = manager->GetInput(2);
    in->mouseUp(PatchJackEvent(*in, {3.0f, 3.0f}, kPatchRight));
    // With no submenu configured, the outputs are not listed at all. The separator stays although
    // nothing follows it, because In 3 is on its none index and there is no connection to remove.
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"header In 3", "separator"}));
    SetIndex(kIn3, 1);
    in->mouseUp(PatchJackEvent(*in, {3.0f, 3.0f}, kPatchRight));
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"header In 3", "separator", "2 Remove Connection"}));
    mPresenter->Choose(2);
    EXPECT_EQ(Writes(kIn3), std::vector<float>{0.0f});
}

TEST_F(CablePatchingTest, RemovingTheConnectionOfAnInputWithoutANoneIndexWritesZero)
{
    CableManager* manager = Rig();
    ASSERT_NE(manager, nullptr);
    SetIndex(kIn1, 2);
    SmartComponent* in = manager->GetInput(0);
    in->mouseUp(PatchJackEvent(*in, {3.0f, 3.0f}, kPatchRight));
    // The input has no none-index attribute and keeps -1, which is no item, so removal falls back
    // to slot 0.
    mPresenter->Choose(2);
    EXPECT_EQ(Writes(kIn1), std::vector<float>{0.0f});
}

TEST_F(CableHidingTest, HidingAJackUnplugsItUnlessThePanelHidesOrAPresetLoadsNeedsDisplay)
{
    struct SCase
    {
        std::string mWhat;
        std::map<uint32_t, std::vector<float>> mWrites;
    };
    // In 1 and In 3 are on slot 2 and In 2 on slot 1. Hiding output 2 thus unplugs the first two,
    // and hiding the second input unplugs In 2 alone. The "loading" case hides the same output
    // while PresetLoading is on and must write nothing. The "panel" case hides the parent, so the
    // jacks stop showing without being hidden themselves.
    const SCase cases[] = {
        {"output", {{kIn1, {0.0f}}, {kIn3, {0.0f}}}},
        {"panel", {}},
        {"loading", {}},
        {"input", {{kIn2, {0.0f}}}},
    };
    for (const SCase& each : cases)
    {
        Fresh();
        // 0.9 falls in the upper of the two items, "on", and 0.0 in "off".
        mBuilder->Add(kPresetLoading, "PresetLoading", {"off", "on"}, each.mWhat == "loading" ? 0.9f : 0.0f);
        auto* panel = new SmartComponent("panel");
        panel->setBounds(0, 0, 300, 200);
        mRoot->addAndMakeVisible(panel);
        mRoot->AddChildWithRelativeBounds(panel);
        for (uint32_t id : kPatchIns)
            mBuilder->Add(id, "In " + std::to_string(id - kIn1 + 1), {"None", "Osc", "Lfo"});
        // Written out here instead of using Rig, since the manager has to be built inside `panel`
        // for the case that hides its parent.
        const UITest::Xml element(
            R"(<cablemanager title="M" x="0" y="0" w="200" h="100" nb-inputs="3" nb-outputs="3" none-index="0">)" +
            Params({"In 1", "In 2", "In 3"}) + R"(<multiple_params param="PresetLoading" title="PresetLoading"/>)" +
            [] {
                std::string jacks;
                const char* const targets[] = {"None", "Osc", "Lfo"};
                for (int i = 0; i < 3; ++i)
                    jacks += "<cableinput title=\"M In " + std::to_string(i + 1) + "\" x=\"10\" y=\"" +
                             std::to_string(10 + 20 * i) + "\" w=\"6\" h=\"6\" param=\"In " + std::to_string(i + 1) +
                             "\"/><cableoutput title=\"M Out " + std::to_string(i + 1) + "\" x=\"180\" y=\"" +
                             std::to_string(10 + 20 * i) + "\" w=\"6\" h=\"6\" out-target=\"" + targets[i] + "\"/>";
                return jacks;
            }() +
            "</cablemanager>");
        mBuilder->BuildComponentNode(element.Root(), panel, 0);
        auto* manager = dynamic_cast<CableManager*>(mRoot->FindChild("M", true));
        ASSERT_NE(manager, nullptr) << each.mWhat;
        // The window has to be open before a jack is hidden; otherwise the manager would not be
        // showing and the cases that expect no write could pass for the wrong reason.
        ASSERT_TRUE(Open()) << "no display: this test needs one";
        ASSERT_TRUE(manager->isShowing());
        SetIndex(kIn1, 2);
        SetIndex(kIn2, 1);
        SetIndex(kIn3, 2);
        // Drops whatever was written before, so that the lists hold the effect of the hiding
        // alone.
        ClearWrites();
        if (each.mWhat == "input")
            manager->GetInput(1)->setVisible(false);
        else if (each.mWhat == "panel")
            panel->setVisible(false);
        else
            manager->GetOutput(2)->setVisible(false);
        for (uint32_t id : kPatchIns)
        {
            const auto expected = each.mWrites.count(id) != 0 ? each.mWrites.at(id) : std::vector<float>{};
            EXPECT_EQ(Writes(id), expected) << each.mWhat << " parameter " << id;
        }
    }
}

// An output that stacks two cables, as the cable manager drives it: two drags patch it, a
// third leaves its input free; while a cable is dragged, the ring of an end that can take it
// shows; a preset that patches two inputs counts two.
TEST_F(CablePatchingTest, AStackingOutputTakesCablesUpToItsMaximum)
{
    for (uint32_t id : kPatchIns)
        mBuilder->Add(id, "In " + std::to_string(id - kIn1 + 1), {"None", "Osc", "Lfo"});
    std::string xml = R"(<cablemanager title="M" x="0" y="0" w="200" h="100" nb-inputs="3" nb-outputs="3" none-index="0">)" +
                      Params({"In 1", "In 2", "In 3"});
    for (int i = 0; i < 3; ++i)
        xml += "<cableinput title=\"M In " + std::to_string(i + 1) + "\" x=\"10\" y=\"" + std::to_string(10 + 20 * i) +
               "\" w=\"6\" h=\"6\" param=\"In " + std::to_string(i + 1) + "\"/>";
    xml += R"(<cableoutput title="M Out 1" x="180" y="10" w="6" h="6" out-target="None"/>)"
           R"(<stackable_cableoutput title="M Out 2" x="150" y="30" w="30" h="30" out-target="Osc" stack-max="2"/>)"
           R"(<cableoutput title="M Out 3" x="180" y="70" w="6" h="6" out-target="Lfo"/></cablemanager>)";
    CableManager* manager = Build(xml);
    ASSERT_NE(manager, nullptr);
    auto* stack = dynamic_cast<JuceKelvoraLib::StackableCableOutput*>(manager->GetOutput(1));
    ASSERT_NE(stack, nullptr);
    // The ring's right-hand point: a third of the side from the centre, green at alpha 153.
    const auto ringAlpha = [&] {
        return stack->createComponentSnapshot(stack->getLocalBounds(), true, 1.0f).getPixelAt(25, 15).getAlpha();
    };
    EXPECT_EQ(ringAlpha(), 0) << "no ring before a drag";
    const float osc = 0.5f;
    // The first two drags patch and the count rises to the maximum of 2. The third finds the
    // output full: no ring appears, the drop is refused, and the last write to In 3 is the 0.0
    // that unplugged it.
    const struct
    {
        uint32_t mId;
        float mWritten;
        int mCount;
        int mRingAlpha;
    } drags[] = {{kIn1, osc, 1, 153}, {kIn2, osc, 2, 153}, {kIn3, 0.0f, 2, 0}};
    for (const auto& each : drags)
    {
        SmartComponent* input = manager->GetInput(each.mId - kIn1);
        Drag(*input, kPatchLeft);
        EXPECT_NEAR(ringAlpha(), each.mRingAlpha, 12) << "mid-drag of input " << each.mId;
        if (each.mRingAlpha > 0)
        {
            // Over the end, the ring moves toward white.
            const juce::Point<int> over = input->getLocalPoint(stack, juce::Point<int>(15, 15));
            // The event belongs to the dragged input, so the centre of the end, (15, 15), is first
            // converted to that input's coordinates.
            input->mouseDrag(PatchJackEvent(*input, over.toFloat(), kPatchLeft));
            // Red is measured because it rises when a green ring shifts toward white.
            EXPECT_GT(stack->createComponentSnapshot(stack->getLocalBounds(), true, 1.0f).getPixelAt(25, 15).getRed(), 60)
                << "brighter under the pointer";
        }
        ReleaseOver(*manager, stack);
        Release(*input);
        // The last write decides: each drag starts by writing 0, so a refused drop leaves that as
        // the final value.
        EXPECT_EQ(Writes(each.mId).back(), each.mWritten) << "input " << each.mId;
        EXPECT_EQ(stack->GetNbCables(), each.mCount) << "after input " << each.mId;
        EXPECT_EQ(ringAlpha(), 0) << "no ring after the release";
    }

    // A preset's values: the manager recounts from the connections.
    Select(*manager, kIn3, 1);
    EXPECT_EQ(stack->GetNbCables(), 2) << "three patched, never beyond its maximum";
    // With In 1 and In 3 on the none slot, only In 2 is left, so the count must be 1. Merely
    // subtracting from the capped 2 for both changes would give 0.
    Select(*manager, kIn1, 0);
    Select(*manager, kIn3, 0);
    EXPECT_EQ(stack->GetNbCables(), 1);
    Select(*manager, kIn3, 1);
    EXPECT_EQ(stack->GetNbCables(), 2);
}

// Whoever plugs asks a stacking end first: a full output's menu entries are disabled and their
// answers write nothing, as a drag onto it is refused; the rings lit by a drag are those a
// release takes, the dragged-from input (free once unplugged) among them, none for a full
// output's cable.
TEST_F(CablePatchingTest, AFullStackingOutputIsRefusedByMenusAndTheRingsShowWhatAReleaseTakes)
{
    for (uint32_t id : kPatchIns)
        mBuilder->Add(id, "In " + std::to_string(id - kIn1 + 1), {"None", "Osc", "Lfo"});
    std::string xml = R"(<cablemanager title="M" x="0" y="0" w="200" h="100" nb-inputs="3" nb-outputs="3" none-index="0">)" +
                      Params({"In 1", "In 2", "In 3"}) +
                      R"(<input-submenu title="Voices" display-order="0_1_2"/><output-submenu title="Sources" display-order="1_2"/>)";
    for (int i = 0; i < 3; ++i)
        xml += "<stackable_cableinput title=\"M In " + std::to_string(i + 1) + "\" x=\"10\" y=\"" +
               std::to_string(10 + 20 * i) + "\" w=\"6\" h=\"6\" param=\"In " + std::to_string(i + 1) + "\"/>";
    xml += R"(<cableoutput title="M Out 1" x="180" y="10" w="6" h="6" out-target="None"/>)"
           R"(<stackable_cableoutput title="M Out 2" x="150" y="30" w="30" h="30" out-target="Osc" stack-max="2"/>)"
           R"(<cableoutput title="M Out 3" x="180" y="70" w="6" h="6" out-target="Lfo"/></cablemanager>)";
    CableManager* manager = Build(xml);
    ASSERT_NE(manager, nullptr);
    mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    manager->SetMenuPresenter(mPresenter);
    // Reads the marker flag directly instead of rendering. The cast to a reference throws if a
    // jack is not a stacking one, so a wrong rig cannot pass unnoticed.
    const auto ringed = [&](size_t input) {
        return dynamic_cast<JuceKelvoraLib::IStackableCableIO&>(*manager->GetInput(input)).mShowMarker;
    };
    // In 1 and In 2 fill Osc; In 3 hangs on Lfo.
    Select(*manager, kIn1, 1);
    Select(*manager, kIn2, 1);
    Select(*manager, kIn3, 2);
    ClearWrites();

    struct SMenuCase
    {
        const char* mJack;
        int mAnswer;
        std::string mRow;
        uint32_t mWritten; // the parameter the answer writes; 0 for none
    };
    // Outputs go by slot here, so "out 1" is Osc, the full one, and "out 2" is Lfo. A full output
    // refuses In 3 from either side, but In 1 is already on it and keeps an enabled row; choosing
    // that row writes the same connection again. Likewise, choosing the ticked Lfo writes In 3.
    const SMenuCase menus[] = {
        {"in 3", 11, "  11 Osc disabled", 0},
        {"in 3", 12, "  12 Lfo ticked", kIn3},
        {"in 1", 11, "  11 Osc ticked", kIn1},
        {"out 1", 12, "  12 In 3 disabled", 0},
        {"out 1", 10, "  10 In 1", kIn1},
        {"out 2", 12, "  12 In 3", kIn3},
    };
    for (const SMenuCase& each : menus)
    {
        SCOPED_TRACE(std::string(each.mJack) + " answered " + std::to_string(each.mAnswer));
        ClearWrites();
        SmartComponent* jack = Jack(*manager, each.mJack);
        jack->mouseUp(PatchJackEvent(*jack, {3.0f, 3.0f}, kPatchRight));
        const std::vector<std::string> rows = mPresenter->Rows();
        EXPECT_NE(std::find(rows.begin(), rows.end(), each.mRow), rows.end());
        mPresenter->Choose(each.mAnswer);
        // Each parameter must be written exactly when it is the expected one. A mWritten of 0
        // matches no id, so then all three lists must be empty.
        for (uint32_t id : kPatchIns)
            EXPECT_EQ(Writes(id).empty(), id != each.mWritten) << "In " << id - kIn1 + 1;
        // Choosing a connection that already exists must not count its cable twice, and a refused
        // one must not count at all.
        EXPECT_EQ(dynamic_cast<JuceKelvoraLib::IStackableCableIO&>(*manager->GetOutput(1)).GetNbCables(), 2);
    }

    // Dragging In 3 off Lfo: its own ring is lit, as a drop back on it is taken.
    SmartComponent* in3 = manager->GetInput(2);
    // The start of the drag unplugs In 3, so it has room again and a drop back on it is possible.
    // In 1 still holds its cable and stays unlit.
    Drag(*in3, kPatchLeft);
    EXPECT_TRUE(ringed(2)) << "the dragged-from input";
    EXPECT_FALSE(ringed(0)) << "a full input";
    ReleaseOver(*manager, in3);
    Release(*in3);
    EXPECT_FALSE(ringed(2)) << "no ring after the release";

    // From the full output: no input is lit, and a release on a free one changes nothing.
    Select(*manager, kIn3, 0);
    ClearWrites();
    SmartComponent* out2 = manager->GetOutput(1);
    Drag(*out2, kPatchLeft);
    for (size_t k = 0; k < 3; ++k)
    {
        // Border and ring are separate marks, and both must stay off: lighting either would
        // promise a drop that the release does not take.
        EXPECT_FALSE(manager->GetInput(k)->GetBorder()) << k;
        EXPECT_FALSE(ringed(k)) << k;
    }
    ReleaseOver(*manager, in3);
    Release(*out2);
    EXPECT_TRUE(Writes(kIn3).empty());
}

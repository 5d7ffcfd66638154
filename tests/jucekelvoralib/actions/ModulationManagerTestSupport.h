/*
 * Builds a complete modulation matrix from layout text and lets a test drive it through the fake
 * model. Static helpers compose the manager's XML, BuildMatrix adds the widgets and builds both,
 * and the selection helpers then change the two selection parameters. What happens comes back by
 * two routes: signals of the manager are logged in mEvents, slot calls on the widgets in mCalls.
 * The accessors for manager and widgets need a finished BuildMatrix, and a further build replaces
 * the layout and its root.
 */
#pragma once

// A modulation matrix built from a layout: three source buttons bound to the source
// selection (four values), three amount knobs, four recording destination widgets with
// select buttons bound to the destination selection (five values), and cell families from
// id 1000 on the fake model. The destination widgets record what the manager tells them and
// what they are rebound to; every widget offers the slots "Flash", "FlashInt", "FlashText".

#include "../DeclarativeUI/LayoutTestSupport.h"
#include "ActionsTestSupport.h"
#include "FakeParamModel.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/actions/modulation/ModulationManager.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/sliders/ModulationManagerDest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ModulationTest
{
using DispatchersTest::FakeParamModel;
using JuceKelvoraLib::ButtonControlled;
using JuceKelvoraLib::ModulationManager;
using JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator;
using JuceKelvoraLib::DeclarativeUI::IViewControlled;
using LayoutSupport::SmartComponent;
namespace UI = JuceKelvoraLib::DeclarativeUI;

using Events = std::vector<std::string>;

constexpr uint32_t kSrcSelect = 900;
constexpr uint32_t kDestSelect = 901;
// Each family takes twelve consecutive ids from its first, here 1000 to 1011, so steps of 100 keep
// the families apart.
constexpr uint32_t kAmount = 1000;
constexpr uint32_t kActivated = 1100;
// SetUp puts no parameters into the model for this family.
constexpr uint32_t kAssigned = 1200;
constexpr uint32_t kSidechain = 1300;
constexpr uint32_t kScAmount = 1400;
constexpr int kSources = 3;
constexpr int kDestinations = 4;

// The source runs fastest: source 2 of destination 1 in the family at 1000 is 1000 + 2 + 3 * 1 =
// 1005. Indices are not checked, and source 3 of destination 0 would land on source 0 of
// destination 1.
inline uint32_t Cell(uint32_t first, int src, int dest)
{
    return first + static_cast<uint32_t>(src + kSources * dest);
}

// A controller whose descriptor may be reversed.
class MatrixController : public DispatchersTest::FakeController
{
public:
    MatrixController(FakeParamModel& model, uint32_t id, IViewControlled* view, const std::set<uint32_t>& reversed)
        : FakeController(model, id, view), mReversed(reversed)
    {
    }
    // Looked up on each call with the current id, so the answer follows both a rebind and a later
    // change of the set. The set is only referenced and has to outlive the controller.
    bool IsReversed() const override { return mReversed.count(mParamId) != 0; }

private:
    const std::set<uint32_t>& mReversed;
};

class MatrixBuilder : public LayoutSupport::LayoutBuilder
{
public:
    MatrixBuilder(JuceKelvoraLib::IPresetManager* presets, JuceKelvoraLib::IMidiAssignmentManager* midi,
                  SmartComponent* root, FakeParamModel& model, const std::set<uint32_t>& reversed)
        : LayoutBuilder(presets, midi, root, 0), mModel(model), mReversed(reversed)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        return new MatrixController(mModel, id, view, mReversed);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // The widget keeps its controller object and only the id changes, which is how
        // Knob::BoundAt can show where a position was rebound to.
        controller->mParamId = id;
    }

private:
    FakeParamModel& mModel;
    const std::set<uint32_t>& mReversed;
};

// "Flash", "FlashInt" and "FlashText" append "<name>.<slot>(<argument>)"; the signal "Active"
// is emitted by the test.
template <class Owner>
void RegisterFlashSlots(Owner& owner, const std::string& name, Events& calls)
{
    // The name is copied into each slot, but the list is referenced, so it has to exist for as
    // long as a slot can be called.
    owner.RegisterSlot("Flash", UI::e_void_void,
                       UI::SlotOf<UI::e_void_void>([&calls, name] { calls.push_back(name + ".Flash()"); }));
    owner.RegisterSlot("FlashInt", UI::e_void_int, UI::SlotOf<UI::e_void_int>([&calls, name](int value) {
                           calls.push_back(name + ".FlashInt(" + std::to_string(value) + ")");
                       }));
    owner.RegisterSlot("FlashText", UI::e_void_string,
                       UI::SlotOf<UI::e_void_string>([&calls, name](const std::string& text) {
                           calls.push_back(name + ".FlashText(" + text + ")");
                       }));
}

// "Mixed" takes an int on knobs and a text on source buttons.
inline void RegisterMixedSlot(UI::Slots& owner, const std::string& name, Events& calls, bool takesText)
{
    // One slot name with two signatures: a connection whose argument fits the knobs does not fit
    // the source buttons. The recorded word differs too, "MixedText" against "Mixed".
    if (takesText)
        owner.RegisterSlot("Mixed", UI::e_void_string, UI::SlotOf<UI::e_void_string>([&calls, name](const std::string& text) {
                               calls.push_back(name + ".MixedText(" + text + ")");
                           }));
    else
        owner.RegisterSlot("Mixed", UI::e_void_int, UI::SlotOf<UI::e_void_int>([&calls, name](int value) {
                               calls.push_back(name + ".Mixed(" + std::to_string(value) + ")");
                           }));
}

class SourceButton : public ButtonControlled
{
public:
    SourceButton(const std::string& name, IParameterControllerGenerator* generator, uint32_t id, Events& calls)
        : ButtonControlled(name, true, generator, id)
    {
        RegisterFlashSlots(*this, name, calls);
        RegisterMixedSlot(*this, name, calls, true);
    }
};

// A parameter-bound widget that records the ids it is told of.
class Knob : public SmartComponent, public IViewControlled
{
public:
    Knob(const std::string& name, IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids,
         Events& calls)
        : SmartComponent(name), IViewControlled(generator, ids, this)
    {
        RegisterFlashSlots(*this, name, calls);
        RegisterMixedSlot(*this, name, calls, false);
        // Registered by address, so the signal has to be a member that lives as long as the knob.
        RegisterSignal("Active", UI::e_void_int, &mActive);
    }
    // Repeats are kept, so the list also shows how often a parameter was reported.
    void OnParamValueChanged(uint32_t id) override { mShown.push_back(id); }
    // The position counts from 0 in the order of the ids given at construction and has to lie
    // within them.
    uint32_t BoundAt(int position) const { return GetControlledParams()[static_cast<size_t>(position)].mParamId; }

    std::vector<uint32_t> mShown;
    UI::SignalOf<UI::e_void_int> mActive;
};

// A destination: its own parameter at 0, the amount at 1, the activation at 2, the
// assignment at 3.
class RecordingDest : public Knob, public JuceKelvoraLib::ModulationManagerDest
{
public:
    RecordingDest(const std::string& name, IParameterControllerGenerator* generator, uint32_t own, Events& calls)
        : Knob(name, generator, {own, own, own, own}, calls)
    {
    }
    int32_t GetModAmountParamIdx() const override { return 1; }
    int32_t GetModActivatedParamIdx() const override { return mActivatedIdx; }
    int32_t GetAssignedParamIdx() const override { return mAssignedIdx; }
    void SetDestIndex(uint64_t index) override { mDestIndices.push_back(index); }
    float GetNeutralAmount() const override { return mNeutral; }
    void SetHasModulation(bool on) override { mHasModulation.push_back(on); }

    // The two positions are plain fields, so a test can change what the getters report for a
    // single destination.
    int32_t mActivatedIdx = 2;
    int32_t mAssignedIdx = 3;
    // The same value the amount cells get in SetUp, so every cell starts at neutral.
    float mNeutral = 0.5f;
    // Every call is appended, so a test can check the order and number of calls as well as the
    // last value.
    std::vector<uint64_t> mDestIndices;
    std::vector<bool> mHasModulation;
};

class ModulationManagerTest : public LayoutSupport::LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutTestBase::SetUp();
        Configure("LogInRelease 1\ngui info\nparam info\n");
        // Item 0 is "None", which shifts the rest by one: source s is item s + 1, and the same
        // holds for the destinations below.
        mModel.mParams[kSrcSelect] = {"Source", {"None", "LFO 1", "LFO 2", "Env"}, 0.0f, false, {}};
        mModel.mParams[kDestSelect] = {"Dest", {"None", "D0", "D1", "D2", "D3"}, 0.0f, false, {}};
        for (int s = 0; s < kSources; ++s)
            for (int d = 0; d < kDestinations; ++d)
            {
                // Source first, then destination: "Amount2_1" is the amount of source 2 on
                // destination 1.
                const std::string cell = std::to_string(s) + "_" + std::to_string(d);
                mModel.mParams[Cell(kAmount, s, d)] = {"Amount" + cell, {}, 0.5f, false, {}};
                mModel.mParams[Cell(kActivated, s, d)] = {"Active" + cell, {}, 0.0f, false, {}};
                // After "none" the items carry the titles of the source buttons, S0 to S2.
                mModel.mParams[Cell(kSidechain, s, d)] = {"Chain" + cell, {"none", "S0", "S1", "S2"}, 0.0f, false, {}};
                mModel.mParams[Cell(kScAmount, s, d)] = {"ChainAmount" + cell, {}, 0.5f, false, {}};
            }
    }

    static std::string Param(const char* role, uint32_t id)
    {
        return std::string("<multiple_params title=\"") + role + "\" param=\"" + std::to_string(id) + "\"/>";
    }
    // Every family but the sidechain ones, which a test adds when it needs them.
    static std::string Params(const std::string& extra = "")
    {
        // Sidechain parameters come in through extra, for instance as further Param texts.
        return Param("first-amount", kAmount) + Param("current-mod-src", kSrcSelect) +
               Param("current-mod-dest", kDestSelect) + Param("first-activated", kActivated) + extra;
    }
    static std::string Sources()
    {
        std::string text;
        // Ties button S0 to amount knob A0 with group 1. The group counts from 1 and equals the
        // item that SelectSource picks for that source.
        for (int s = 0; s < kSources; ++s)
            text += "<src title=\"S" + std::to_string(s) + "\" amount=\"A" + std::to_string(s) + "\" group=\"" +
                    std::to_string(s + 1) + "\"/>";
        return text;
    }
    static std::string Destinations()
    {
        std::string text;
        // Pairs each destination with its select button, D0 with Sel0, and numbers the groups from
        // 1 like the items of the destination selection.
        for (int d = 0; d < kDestinations; ++d)
            text += "<dest title=\"D" + std::to_string(d) + "\" select=\"Sel" + std::to_string(d) + "\" group=\"" +
                    std::to_string(d + 1) + "\"/>";
        return text;
    }
    static std::string Manager(const std::string& attributes, const std::string& body)
    {
        // The title "M" is the name under which the other Manager overload finds the built action.
        return "<modulationmanager title=\"M\" " + attributes + ">" + body + "</modulationmanager>";
    }
    static std::string Standard(const std::string& attributes = "", const std::string& extra = "")
    {
        // The extra text lands behind the destinations, inside the manager element.
        return Manager(attributes, Params() + Sources() + Destinations() + extra);
    }

    // The widgets, then the actions.
    bool BuildMatrix(const std::string& actions, const std::string& extraWidgets = "", const std::string& styles = "")
    {
        // A former layout is released while the root it was built on still exists; only then is
        // the root replaced. References to earlier widgets are void from here on.
        mLayout.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        mLayout = std::make_unique<MatrixBuilder>(&mPresets, &mMidi, mRoot.get(), mModel, mReversed);
        mLayout->SetResourcesPath(mDir.Path() + "/");
        mLayout->mCustomWidget = [this](const XmlTools::Node* element, const std::string& name) -> SmartComponent* {
            const std::string kind = UI::LayoutXml::NameOf(element);
            // Called only once the kind has matched, because stoul throws on a text that is no
            // number.
            const auto param = [&] {
                return static_cast<uint32_t>(std::stoul(UI::LayoutXml::ValueOf(UI::LayoutXml::Own(element, "param"))));
            };
            if (kind == "testsource")
                return new SourceButton(name, mLayout.get(), param(), mCalls);
            if (kind == "testknob")
                return new Knob(name, mLayout.get(), {param()}, mCalls);
            if (kind == "testdest")
                return new RecordingDest(name, mLayout.get(), param(), mCalls);
            // Elements of any other kind are left to the builder, signalled by null.
            return nullptr;
        };
        // Styles go in front of the components element, while extra widgets go inside it behind
        // the standard ones.
        std::string widgets = styles + R"(<components x="0" y="0" w="PW" h="PH">)"
                              R"(<smartcomponent title="Row" x="0" y="0" w="120" h="40">)";
        // Three buttons of 40 fill the row's width of 120 exactly. All are bound to 900, the
        // source selection.
        for (int s = 0; s < kSources; ++s)
            widgets += "<testsource title=\"S" + std::to_string(s) + "\" param=\"900\" x=\"" + std::to_string(s * 40) +
                       "\" y=\"0\" w=\"40\" h=\"40\"/>";
        widgets += "</smartcomponent>";
        // The knobs start on the cells of destination 0, so A2 is bound to 1002.
        for (int s = 0; s < kSources; ++s)
            widgets += "<testknob title=\"A" + std::to_string(s) + "\" param=\"" + std::to_string(Cell(kAmount, s, 0)) +
                       "\" x=\"" + std::to_string(s * 40) + "\" y=\"50\" w=\"30\" h=\"30\"/>";
        for (int d = 0; d < kDestinations; ++d)
        {
            const std::string x = std::to_string(d * 40);
            // The destinations' own parameters are 60 to 63, outside every cell family.
            widgets += "<testdest title=\"D" + std::to_string(d) + "\" param=\"" + std::to_string(60 + d) + "\" x=\"" +
                       x + "\" y=\"100\" w=\"30\" h=\"30\"/>";
            // All four buttons share 901, the destination selection.
            widgets += "<buttoncontrolled title=\"Sel" + std::to_string(d) + "\" param=\"901\" x=\"" + x +
                       "\" y=\"140\" w=\"30\" h=\"20\"/>";
        }
        const bool built = Build(widgets + extraWidgets + "</components><actions>" + actions + "</actions>");
        // A layout can build without a manager titled "M"; presenter and listeners are then
        // skipped and the result is still true.
        if (built && Manager() != nullptr)
        {
            Manager()->SetMenuPresenter(mPresenter);
            // Listening begins after the build, so signals emitted while building do not appear in
            // mEvents.
            for (const char* signal : {"FocusedSrc", "HoveredDest"})
                mLog.Listen(*Manager(), signal);
            UI::SignalSlotEntry entry;
            // This signal is asked for first, since a manager need not offer it, unlike the two
            // above.
            if (Manager()->GetSignal("SrcAssignedToCurrentDst", entry))
                mLog.Listen(*Manager(), "SrcAssignedToCurrentDst");
        }
        return built;
    }

    // Null when the layout has no action "M" or when that action is of another type.
    ModulationManager* Manager() const { return dynamic_cast<ModulationManager*>(mLayout->FindAction("M")); }
    // This and the accessors below expect the widget to be there, so they must not be used for one
    // that was taken out with Remove.
    SourceButton& Source(int s) const { return *dynamic_cast<SourceButton*>(Find("S" + std::to_string(s))); }
    Knob& AmountKnob(int s) const { return *dynamic_cast<Knob*>(Find("A" + std::to_string(s))); }
    RecordingDest& Dest(int d) const { return *dynamic_cast<RecordingDest*>(Find("D" + std::to_string(d))); }
    ButtonControlled& Select(int d) const { return *dynamic_cast<ButtonControlled*>(Find("Sel" + std::to_string(d))); }

    // Deleted by its parent, as a part rebuild does.
    static void Remove(SmartComponent& component)
    {
        // The component needs a parent, and references to it are dead after this call.
        dynamic_cast<SmartComponent&>(*component.getParentComponent()).RemoveChildWithRelativeBounds(&component);
    }
    // SelectSource(0) picks item 1, "LFO 1"; passing -1 picks "None".
    void SelectSource(int s) { mModel.ChangeItem(kSrcSelect, s + 1); }
    void SelectDest(int d) { mModel.ChangeItem(kDestSelect, d + 1); }
    float Value(uint32_t id) { return mModel.Param(id).mValue; }

    // The texts logged at that category and level, in order.
    std::vector<std::string> LoggedTexts(const std::string& category, const std::string& level) const
    {
        std::vector<std::string> texts;
        // Reads the whole log on each call and removes nothing, so earlier matches turn up again.
        for (const UiTest::SLogLine& line : UiTest::ParseLines(SinkLines()))
            if (line.mCategory == category && line.mLevel == level)
                texts.push_back(line.mText);
        return texts;
    }
    Events TakeEvents()
    {
        Events taken;
        // Swapping empties the member without replacing it, so the log that refers to it keeps
        // working and the next call returns only newer events.
        taken.swap(mEvents);
        return taken;
    }
    Events TakeCalls()
    {
        Events taken;
        taken.swap(mCalls);
        return taken;
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    FakeParamModel mModel;
    // Empty at first; an id added here counts at once, even for controllers that already exist.
    std::set<uint32_t> mReversed;
    // Declared before mLog, which is constructed with a reference to it.
    Events mEvents;
    Events mCalls;
    ActionTest::SignalLog mLog{mEvents};
    // Shared with the manager, so a test can still inspect it after the layout is gone, and a
    // later build uses the same one.
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
};
} // namespace ModulationTest

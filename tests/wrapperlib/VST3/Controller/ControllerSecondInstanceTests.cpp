// A second instance in the process that holds the first, as a host makes it for a second
// track: the description is read once and shared, every instance's values are its own.

#include "PresetPluginTestSupport.h"
#include "StateStreamFakes.h"

#include "wrapperlib/src/VST3/HostState/StateTextCache.h"
#include "wrapperlib/src/VST3/Plugin/ControllerCreation.h"
#include "wrapperlib/src/VST3/Plugin/ProcessFactory.h"

#include "enginelib/src/Params/VstParam.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include "base/source/updatehandler.h"
#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;
using StateFakes::MemoryStream;

namespace
{
// Adds a second live controller next to mController, which the fixture already has running when a
// test body starts. Tests compare the two through what a host can read, through the controllers'
// own getters, or by address.
class ControllerSecondInstanceTest : public PluginFixture
{
protected:
    void TearDown() override
    {
        // Not every test starts a second instance, so the pointer may still be null. The second
        // was initialized with the fixture's mContext, so it is terminated and released before the
        // base class takes its own things down.
        if (mSecond != nullptr)
        {
            mSecond->terminate();
            mSecond->release();
        }
        PluginFixture::TearDown();
    }

    // Call it at most once per test: mSecond holds the one reference that TearDown gives back, and
    // a second call would overwrite it. The description files must be located before initialize. A
    // failure is only an EXPECT, since ASSERT cannot be used in a function that returns a value.
    PluginController& StartSecond()
    {
        mSecond = new PluginController;
        mSecond->LocateDescriptionFiles("Vexo V.so");
        EXPECT_EQ(mSecond->initialize(mContext.get()), Steinberg::kResultOk) << LoggedText();
        return *mSecond;
    }

    static std::string State(PluginController& controller)
    {
        MemoryStream stream;
        EXPECT_EQ(controller.getState(&stream), Steinberg::kResultOk);
        return stream.Bytes();
    }

    // The state as a capture makes it anew, without what the process kept of an earlier one.
    static std::string FreshState(PluginController& controller)
    {
        // The cache belongs to the process, so this drops the kept text for both instances.
        // Comparing the result with a plain State call shows whether a kept text equals a rebuilt
        // one.
        WrapperLib::StateTextCache::Process().Clear();
        return State(controller);
    }

    static JuceKelvoraLib::PresetData Parse(const std::string& bytes)
    {
        JuceKelvoraLib::PresetData record;
        std::istringstream text(bytes);
        JuceKelvoraLib::LoadPresetDataFromStream(record, text);
        return record;
    }

    // What a host lists of every host parameter: id, title, unit, steps, default and flags.
    static std::vector<std::string> HostListing(PluginController& controller)
    {
        // Rows stay in index order, so comparing two listings also checks that the parameters come
        // in the same order.
        std::vector<std::string> rows;
        for (Steinberg::int32 index = 0; index < controller.getParameterCount(); ++index)
        {
            Steinberg::Vst::ParameterInfo info{};
            EXPECT_EQ(controller.getParameterInfo(index, info), Steinberg::kResultOk);
            char titleText[256]{};
            char unitText[256]{};
            Steinberg::UString(info.title, 128).toAscii(titleText, sizeof titleText);
            Steinberg::UString(info.units, 128).toAscii(unitText, sizeof unitText);
            // The last field is the current normalized value, so an edit changes the row too. A
            // row reads like "7 Cutoff [Hz] 0 0.500000 1 0.750000". std::to_string keeps six
            // decimals, so smaller differences do not show.
            rows.push_back(std::to_string(info.id) + " " + titleText + " [" + unitText + "] " +
                           std::to_string(info.stepCount) + " " + std::to_string(info.defaultNormalizedValue) + " " +
                           std::to_string(info.flags) + " " + std::to_string(controller.getParamNormalized(info.id)));
        }
        return rows;
    }

    PluginController* mSecond = nullptr;
};

TEST_F(ControllerSecondInstanceTest, ASecondInstanceListsTheFirstsParametersAtTheirDefaults)
{
    // Taken before the edit, so it holds the first instance's starting values.
    const std::vector<std::string> before = HostListing(*mController);
    const uint32_t cutoff = IdOf("Cutoff");
    // The new value is at least 0.25 away from the old one whatever that is: 0.4 becomes 0.75, 0.5
    // becomes 0.25. The edit can therefore never be a change to the same value.
    const double edited = mController->getParamNormalized(cutoff) < 0.5 ? 0.75 : 0.25;
    ASSERT_EQ(mController->setParamNormalized(cutoff, edited), Steinberg::kResultOk);

    // Started after the edit: if the values were shared, or copied from the running instance, the
    // Cutoff row would show the edited value and differ from the listing taken earlier.
    PluginController& second = StartSecond();
    EXPECT_EQ(HostListing(second), before);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(cutoff), edited);
}

TEST_F(ControllerSecondInstanceTest, EditingOneInstanceLeavesTheOtherAsItWas)
{
    // Here both instances exist before anything is edited, so a change that spread between live
    // controllers would show.
    PluginController& second = StartSecond();
    const uint32_t cutoff = IdOf("Cutoff");
    const double initial = second.getParamNormalized(cutoff);
    // Captured before any edit; it serves first as the reference for an unchanged second instance
    // and later as the state given back to it.
    const std::string secondState = State(second);
    const double edited = initial < 0.5 ? 0.75 : 0.25;

    // The host's road on the first, the controller's own road on the second.
    ASSERT_EQ(mController->setParamNormalized(cutoff, edited), Steinberg::kResultOk);
    EXPECT_DOUBLE_EQ(second.getParamNormalized(cutoff), initial);
    EXPECT_FLOAT_EQ(second.GetParamValue(cutoff), static_cast<float>(initial));
    EXPECT_EQ(State(second), secondState);

    const uint32_t resonance = IdOf("Resonance");
    const float firstResonance = mController->GetParamValue(resonance);
    // Chosen to differ clearly from the first instance's value: 0.3 gives 0.8, 0.5 gives 0.2.
    const float secondResonance = firstResonance < 0.5f ? 0.8f : 0.2f;
    second.SetParamValue(WrapperLib::kSourceProgrammatic, resonance, WrapperLib::ParamValue(secondResonance));
    EXPECT_FLOAT_EQ(second.GetParamValue(resonance), secondResonance);
    EXPECT_FLOAT_EQ(mController->GetParamValue(resonance), firstResonance);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(cutoff), edited);

    // A state given to one is not the other's either.
    const std::string firstState = State(*mController);
    // These bytes predate the Resonance edit on the second instance and hold the unedited Cutoff.
    // If setState reached the first instance as well, its edited Cutoff would be lost and its
    // state would no longer match firstState.
    MemoryStream saved(secondState);
    ASSERT_EQ(second.setState(&saved), Steinberg::kResultOk);
    EXPECT_EQ(State(*mController), firstState);
    EXPECT_DOUBLE_EQ(second.getParamNormalized(cutoff), initial);
}

TEST_F(ControllerSecondInstanceTest, NamesAndUnitsGivenToOneInstanceAreShownByItAlone)
{
    PluginController& second = StartSecond();
    const uint32_t cutoff = IdOf("Cutoff");
    const uint32_t resonance = IdOf("Resonance");
    const std::vector<std::string> before = HostListing(second);
    // Each instance gets a new name for a different parameter, so the checks below can catch a
    // leak in either direction.
    mController->SetParamName(cutoff, "Brightness");
    second.SetParamName(resonance, "Peak");
    second.SetParamUnit(cutoff, "steps");

    EXPECT_EQ(mController->FindParam(cutoff)->GetName(), "Brightness");
    EXPECT_EQ(mController->FindParam(resonance)->GetName(), "Resonance");
    EXPECT_EQ(second.FindParam(cutoff)->GetName(), "Cutoff");
    EXPECT_EQ(second.FindParam(resonance)->GetName(), "Peak");
    // The cast is to a reference, so a parameter of another type throws and fails the test instead
    // of giving a null pointer to read through.
    EXPECT_EQ(dynamic_cast<WrapperLib::BaseParameter&>(*second.FindParam(cutoff)).GetUnit(), "steps");
    EXPECT_EQ(dynamic_cast<WrapperLib::BaseParameter&>(*mController->FindParam(cutoff)).GetUnit(),
              mController->GetParamDescriptor(cutoff).mUnit);

    // Only the Resonance title is expected to change. The unit set on Cutoff is read back through
    // GetUnit, while the host's listing is expected to keep the unit it had.
    std::vector<std::string> expected = before;
    // The row is found by its whole id and title at position 0. With id 12, "12 Resonance [" has
    // its nine-letter title at position 3, and the replacement gives "12 Peak [".
    for (std::string& row : expected)
        if (row.rfind(std::to_string(resonance) + " Resonance ", 0) == 0)
            row.replace(std::to_string(resonance).size() + 1, 9, "Peak");
    EXPECT_EQ(HostListing(second), expected);
}

TEST_F(ControllerSecondInstanceTest, ListTextsOutliveTheInstanceMadeFirst)
{
    // Every list parameter's item texts as the first instance gives them to a host.
    auto itemTexts = [](PluginController& controller) {
        std::vector<std::string> texts;
        for (Steinberg::int32 index = 0; index < controller.getParameterCount(); ++index)
        {
            Steinberg::Vst::ParameterInfo info{};
            controller.getParameterInfo(index, info);
            // A stepCount of 3 asks for the values 0, 1/3, 2/3 and 1, so four texts. Parameters
            // with no steps are skipped, which also keeps the division below from dividing by
            // zero.
            for (Steinberg::int32 step = 0; step <= info.stepCount && info.stepCount > 0; ++step)
            {
                Steinberg::Vst::String128 text{};
                EXPECT_EQ(controller.getParamStringByValue(info.id, static_cast<double>(step) / info.stepCount, text),
                          Steinberg::kResultOk);
                char ascii[256]{};
                Steinberg::UString(text, 128).toAscii(ascii, sizeof ascii);
                texts.push_back(std::to_string(info.id) + ":" + ascii);
            }
        }
        return texts;
    };
    const std::vector<std::string> first = itemTexts(*mController);
    // Without this, two empty lists would compare equal and the test would prove nothing.
    ASSERT_FALSE(first.empty());
    PluginController& second = StartSecond();

    // The first instance is shut down in the order a host uses: processing off, inactive,
    // terminate, release. The second was started while it lived, so any text it only borrowed from
    // the first would now be gone.
    mController->setProcessing(false);
    mController->setActive(false);
    mController->terminate();
    mController->release();
    // The fixture's reference has been given up, so the pointer must not be left dangling for
    // TearDown.
    mController = nullptr;
    EXPECT_EQ(itemTexts(second), first);
}

TEST_F(ControllerSecondInstanceTest, AnUntouchedSecondInstanceWritesTheStateAFreshCaptureWrites)
{
    const std::string first = State(*mController);
    PluginController& second = StartSecond();
    const std::string given = State(second);
    EXPECT_EQ(given, first);
    // Clearing the cache forces the text to be built from the second instance itself, so the match
    // above cannot rest on the first one's kept text alone.
    EXPECT_EQ(FreshState(second), given);
    // Asked again with nothing changed, and with the first instance asked in between.
    EXPECT_EQ(State(*mController), first);
    EXPECT_EQ(State(second), given);
}

TEST_F(ControllerSecondInstanceTest, EachChangeAfterAGivenStateIsInTheNextOne)
{
    const std::string firstState = State(*mController);
    PluginController& second = StartSecond();
    const uint32_t cutoff = IdOf("Cutoff");
    const double edited = second.getParamNormalized(cutoff) < 0.5 ? 0.75 : 0.25;
    // One step of the test: what to call it in a failure, how to change the second instance, and
    // what the parsed state must then hold.
    struct SChange
    {
        const char* mWhat;
        std::function<void()> mMake;
        std::function<void(const JuceKelvoraLib::PresetData&)> mCheck;
    };
    // The steps run in this order and none is undone, so later states carry the earlier changes
    // too. The lambdas capture locals by reference and are used only within this test.
    const std::vector<SChange> changes = {
        {"a host parameter", [&] { second.setParamNormalized(cutoff, edited); },
         [&](const JuceKelvoraLib::PresetData& state) { EXPECT_FLOAT_EQ(state.mValues.at("Cutoff"), edited); }},
        {"the modified mark", [&] { second.Presets().SetEditedPresetModified(true); },
         [](const JuceKelvoraLib::PresetData& state) {
             // A missing entry makes at() throw, which fails the test rather than comparing with
             // an empty text.
             EXPECT_EQ(state.mId.mMetadata.at("__STATE__RESERVED__MODIFIED"), "1");
         }},
        {"the favourite mark", [&] { second.Presets().SetEditedPresetFavorite(true); },
         [](const JuceKelvoraLib::PresetData& state) { EXPECT_TRUE(state.mId.mFavorite); }},
        {"the preset's name",
         [&] {
             // Works on a copy of the current id, so the fields not set here go back unchanged.
             JuceKelvoraLib::PresetDataId id = second.Presets().GetEditedPreset().mPreset.mId;
             id.mName = "Renamed";
             id.mPack = "User Pack";
             second.Presets().SetEditedPresetId(id);
         },
         [](const JuceKelvoraLib::PresetData& state) { EXPECT_EQ(state.mId.mName, "Renamed"); }},
    };
    std::string before = State(second);
    for (const SChange& change : changes)
    {
        SCOPED_TRACE(change.mWhat);
        change.mMake();
        const std::string after = State(second);
        // Catches a kept text handed out again after the change. Comparing inside EXPECT_TRUE
        // keeps a failure from printing both whole states.
        EXPECT_TRUE(after != before);
        change.mCheck(Parse(after));
        // The state given after the change must equal one rebuilt with an empty cache. The rebuilt
        // text is then the kept one for the next step.
        EXPECT_TRUE(FreshState(second) == after);
        before = after;
    }
    // The first instance, left as it was, still writes its own state.
    EXPECT_TRUE(State(*mController) == firstState);
}

// What does not change per instance is the process's one copy: each host parameter's descriptor,
// name, unit, item list and curve are at the same address in both instances, not copied.
TEST_F(ControllerSecondInstanceTest, BothInstancesReadTheSameReadOnlyTables)
{
    PluginController& second = StartSecond();
    // The loop uses one index for both controllers, so a difference in count ends the test here.
    ASSERT_EQ(second.getParameterCount(), mController->getParameterCount());
    int lists = 0;
    for (Steinberg::int32 index = 0; index < second.getParameterCount(); ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        ASSERT_EQ(mController->getParameterInfo(index, info), Steinberg::kResultOk);
        SCOPED_TRACE(info.id);
        EXPECT_EQ(&second.GetParamDescriptor(info.id), &mController->GetParamDescriptor(info.id));
        auto* mine = dynamic_cast<WrapperLib::VstParam*>(mController->FindParam(info.id));
        auto* theirs = dynamic_cast<WrapperLib::VstParam*>(second.FindParam(info.id));
        ASSERT_TRUE(mine != nullptr && theirs != nullptr);
        // The parameter objects are separate, since each carries its instance's own value; only
        // the tables they read are shared.
        EXPECT_NE(mine, theirs);
        // No name or unit has been set in this test, so both getters must return references to the
        // same shared text.
        EXPECT_EQ(&theirs->GetName(), &mine->GetName());
        EXPECT_EQ(&theirs->GetUnit(), &mine->GetUnit());
        EXPECT_EQ(&theirs->GetItems(), &mine->GetItems());
        EXPECT_EQ(theirs->GetMapping().curve, mine->GetMapping().curve);
        lists += mine->GetItems().empty() ? 0 : 1;
    }
    // At least one parameter must have items, or the item list comparison would only have covered
    // empty lists.
    EXPECT_GT(lists, 0);
}

TEST_F(ControllerSecondInstanceTest, TheDescriptionIsReadOncePerProcess)
{
    const std::vector<std::string> before = HostListing(*mController);
    // Rewritten on disk while the first instance lives: the process keeps what it read.
    std::ofstream(mController->GetParamXML(), std::ios::trunc) << "<not a description";
    // The temporary stream is closed at the end of its statement, so the broken text is on disk
    // before this start. Reading the file again could not give the listing taken before.
    PluginController& second = StartSecond();
    EXPECT_EQ(HostListing(second), before);
}

// A host closes an instance and opens the next in one process: the closed one's program list
// must not stay a key of the process-wide update handler naming it, or a later object placed
// at the list's address calls the freed controller when it changes.
TEST_F(ControllerSecondInstanceTest, AClosedInstanceLeavesTheUpdateHandlerNothingThatNamesIt)
{
    // Reaches the dependent the test hooks on the held list once the controller is gone.
    class UpdateProbe : public Steinberg::FObject
    {
    public:
        void PLUGIN_API update(Steinberg::FUnknown* changed, Steinberg::int32) override { mSeen.push_back(changed); }
        std::vector<Steinberg::FUnknown*> mSeen;
    };

    Steinberg::UpdateHandler& handler = *Steinberg::UpdateHandler::instance();
    // The running first instance may have dependencies of its own, so later counts are compared
    // with this one rather than with zero.
    const size_t totalBefore = handler.countDependencies();
    // createInstance is used here in place of StartSecond's plain new, so this controller is not
    // in mSecond and the test must terminate and release it itself. owned takes over the factory's
    // reference without adding one.
    Steinberg::IPtr<Steinberg::IPluginFactory> factory =
        Steinberg::owned(WrapperLib::GetProcessFactory(&WrapperLib::CreateControllerInstance<PluginController>));
    Steinberg::TUID cid;
    // The class id is exactly sixteen characters, the size of a TUID, so the copy leaves out the
    // terminating zero.
    std::memcpy(cid, "KelvAVISVexoProc", sizeof(Steinberg::TUID));
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(cid, Steinberg::Vst::IEditController::iid, &object), Steinberg::kResultOk);
    // The void pointer holds an IEditController, so it is first cast back to that and only then
    // down to the derived class. Casting straight to PluginController could give a wrong address
    // where the bases are laid out at different offsets.
    auto* closed = static_cast<PluginController*>(static_cast<Steinberg::Vst::IEditController*>(object));
    closed->LocateDescriptionFiles("Vexo V.so");
    ASSERT_EQ(closed->initialize(mContext.get()), Steinberg::kResultOk) << LoggedText();

    // This reference keeps the list alive after the controller is freed, so its address can still
    // be looked up in the handler.
    Steinberg::IPtr<Steinberg::Vst::ProgramList> list = closed->getProgramList(0);
    ASSERT_NE(list.get(), nullptr);
    // The link must exist at this point, otherwise the zero count after terminate would prove
    // nothing.
    ASSERT_EQ(handler.countDependencies(list->unknownCast()), 1u);

    EXPECT_EQ(closed->terminate(), Steinberg::kResultOk);
    // A count of zero means nothing else holds the controller, so it is really freed here.
    EXPECT_EQ(closed->release(), 0u);
    // An ASSERT, because with a dependent left the changed() call below could run into freed
    // memory.
    ASSERT_EQ(handler.countDependencies(list->unknownCast()), 0u);
    EXPECT_EQ(handler.countDependencies(), totalBefore);

    // A change of the list reaches its own dependent alone, never the freed controller.
    UpdateProbe probe;
    list->addDependent(&probe);
    list->changed();
    // The probe lives on the stack, so it must be unhooked before it goes out of scope; this also
    // brings the total back to the starting count.
    list->removeDependent(&probe);
    // Exactly one entry shows that the probe was called once, and with the list as the changed
    // object.
    EXPECT_EQ(probe.mSeen, std::vector<Steinberg::FUnknown*>{list->unknownCast()});
    EXPECT_EQ(handler.countDependencies(), totalBefore);
}
} // namespace
#endif

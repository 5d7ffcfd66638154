// The processing set-up of initialize and the host's audio calls.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Log.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <string>

namespace WrapperLib
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// ASCII widened into a 128-character UTF-16 name.
void CopyName(const std::string& text, String128 name)
{
    // Stops after 127 characters to leave room for the closing zero; a longer text is cut without
    // notice.
    size_t i = 0;
    for (; i < text.size() && i < 127; ++i)
        name[i] = static_cast<TChar>(static_cast<signed char>(text[i]));
    name[i] = 0;
}

constexpr const char* kInitProcessingFunction = "bool Kelvora::WrapperLib::BaseController::InitProcessing()";
} // namespace

bool BaseController::InitProcessing()
{
    // Result 2 is the only one that stops the set-up here. The resources version is taken before
    // that test, so it is stored even then.
    CLog& log = Logger();
    const int result = mContentLoader->Load(mParamXML, mHostName);
    mResourcesVersion = mContentLoader->GetInstrumentParamDesc().GetGeneratedVersion();
    if (result == 2)
        return false;
    // Slot 0 must know its instrument before the init preset is loaded and the parameters are
    // created.
    mSlots[0].mInstrumentIndex = JuceKelvoraLib::kThisInstrumentId;
    LoadInitPreset("");
    if (!CreateAndAddAllParameters(0, 0))
        return false;

    // One buffer serves every name below, since Unit and ProgramList copy the text they are given.
    // The controller takes ownership of the units and the list handed to it.
    String128 name{};
    CopyName("Root", name);
    addUnit(new Unit(name, kRootUnitId, kNoParentUnitId, kNoProgramListId));
    CopyName("Program", name);
    addUnit(new Unit(name, 1, kRootUnitId, 0));
    CopyName("ProgramList", name);
    // List 0 belongs to unit 1, the unit added just above with program list 0. Both ids must
    // agree, or the host cannot tie the 128 programs to their unit.
    auto* programs = new ProgramList(name, 0, 1);
    for (int program = 1; program <= 128; ++program)
    {
        CopyName("ProgramChange" + std::to_string(program), name);
        programs->addProgram(name);
    }
    addProgramList(programs);

    CreateAndAddAllParamActions(0, "");

    // Event buses carry 16 channels: some hosts see no MIDI input on a bus without channels.
    AddAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
    AddEventInput(STR16("Midi In"), 16);

    // The mixer holds references to the other two objects, so on a repeated set-up it goes first,
    // and it is built last.
    mPlugInsMixer.reset();
    mProcessDataManager.reset();
    mPlugInsManager = std::make_unique<PlugInsManager>();
    mProcessDataManager = std::make_unique<ProcessDataManager>();
    mPlugInsMixer = std::make_unique<PlugInsMixer>(*mPlugInsManager, *mProcessDataManager);
    mPlugInsMixer->SetController(this);

    // From here a failure is logged and remembered but does not stop the work: the remaining buses
    // are still added, and the caller gets false at the end.
    bool ok = true;
    if (!mPlugInsManager->Init(this))
    {
        log.Log("init", CLog::kError, "mPlugInsManager->Init(this) failed: ", "BaseController.cpp", ':', __LINE__,
                " [ ", kInitProcessingFunction, " ] ");
        ok = false;
    }
    if (!mPlugInsManager->LoadPlugInsFactories())
    {
        log.Log("init", CLog::kError, "mPlugInsManager->LoadPlugInsFactories() failed: ", "BaseController.cpp", ':',
                __LINE__, " [ ", kInitProcessingFunction, " ] ");
        ok = false;
    }
    mProcessDataManager->SetUp(this);
    mPlugInsMixer->SetCpuParamId(static_cast<int32_t>(GetReservedInternalParam(6, 0)->GetId())); // "CPU"

    if (mPlugInsManager->GetSlotCount() == 0)
    {
        log.Log("process", CLog::kError, "invalid processor slot id");
    }
    else if (PlugInHandler* handler = mPlugInsManager->GetHandler(0))
    {
        const Processor::ProcessorInfo& info = handler->GetProcessorInfo();
        // The streams must exist before the loop fetches each one to set its rate.
        mProcessDataManager->ResizeFeedbackStreams(0, info.mFeedbackNumber);
        for (uint32_t stream = 0; stream < info.mFeedbackNumber; ++stream)
            mProcessDataManager->GetFeedbackStream(0, stream)->SetSampleRate(0.0);
        // Buses are numbered in the order they are added: the sidechain is audio input 1 after a
        // stereo input, and input 0 without one.
        if (info.mInputNumber != 0)
            AddAudioInput(STR16("Stereo In"), SpeakerArr::kStereo);
        if (info.mAuxInputNumber != 0)
        {
            // Under the VST2 wrapper the sidechain is always a main bus. In the standalone it is
            // one only when the instrument has no other input: with mInputNumber 0 it is kMain,
            // with 1 it is kAux.
            const bool main = mHostName == "VST2 Wrapper" ||
                              (mHostName == "Standalone Kelvora" && info.mInputNumber == 0);
            AddAudioInput(STR16("Sidechain"), IsAAXWrapper() ? SpeakerArr::kMono : SpeakerArr::kStereo,
                          main ? kMain : kAux);
        }
        if (info.mRebufferedOutputEvents != 0)
            AddEventOutput(STR16("Midi Out"), 16);
    }
    return ok;
}

void BaseController::RemoveUnitsAndProgramLists()
{
    units.clear();
    // Each list is unhooked from the process-wide update handler first, as the SDK's terminate
    // does: a list freed while still naming this controller leaves the handler an entry keyed by
    // its address, and a later object allocated there calls this controller once it is gone.
    for (const auto& programList : programLists)
        if (programList)
            programList->removeDependent(this);
    programLists.clear();
    // The map holds positions in the list vector, so it must be emptied along with it.
    programIndexMap.clear();
}

tresult PLUGIN_API BaseController::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID& unitId)
{
    // Every bus and channel leads to unit 1, which carries the program list made in
    // InitProcessing.
    unitId = 1;
    return kResultOk;
}
} // namespace WrapperLib

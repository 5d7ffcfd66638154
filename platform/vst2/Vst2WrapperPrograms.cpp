// The VST2 host's programs: the controller's program list, whose program p is preset p of the
// playlist's current bank, selected as a MIDI program change p selects it. The controller
// loads on its own thread only: a program the host selects on its audio thread waits for that
// thread.

#include "platform/vst2/Vst2Wrapper.h"

#include "pluginterfaces/vst/ivstunits.h"

namespace Steinberg
{
namespace Vst
{
void Vst2Wrapper::ReadProgramNames()
{
    mProgramNames.clear();
    FUnknownPtr<IUnitInfo> units(mController);
    ProgramListInfo list{};
    if (!units || units->getProgramListCount() <= 0 || units->getProgramListInfo(0, list) != kResultOk)
        return;
    for (int32 program = 0; program < list.programCount; ++program)
    {
        String128 name{};
        mProgramNames.push_back(units->getProgramName(list.id, program, name) == kResultOk ? Utf8(name) : "");
    }
    mEffect.numPrograms = static_cast<int32>(mProgramNames.size());
}

bool Vst2Wrapper::ProgramName(int32 program, std::string& name) const
{
    if (program < 0 || program >= static_cast<int32>(mProgramNames.size()))
        return false;
    name = mProgramNames[static_cast<size_t>(program)];
    return true;
}

void Vst2Wrapper::SetProgram(intptr_t program)
{
    if (program < 0 || program >= mEffect.numPrograms)
        return;
    const auto selected = static_cast<int32>(program);
    // The program the instance plays already (hosts select it again at start and after a
    // chunk load): its sound, edited or not, stays.
    if (mProgram.exchange(selected) == selected)
        return;
    mPendingProgram.store(selected);
    if (OnControllerThread())
        SelectPendingProgram();
    else if (!OnAudioThread())
        PostCatchUp();
}

void Vst2Wrapper::SelectPendingProgram()
{
    const int32 program = mPendingProgram.exchange(-1);
    if (program < 0 || !mController)
        return;
    const int32 channel = mAwareController != nullptr ? mAwareController->ProgramChannel() : 0;
    ParamID id = kNoParamId;
    ParamValue value = 0.0;
    if (!mEventInput.ProgramChange(channel, program, id, value))
        return;
    // The host's values set before it come first: the preset replaces them.
    ApplyPendingValues();
    mController->setParamNormalized(id, value);
}
} // namespace Vst
} // namespace Steinberg

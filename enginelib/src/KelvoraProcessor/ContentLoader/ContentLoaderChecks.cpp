/*
 * Checks the parameter table for entries the engine depends on and adjusts the flags of a few. The
 * check reads the table from GetInstrumentParamDesc, so it has to run after the parameters have
 * been added. It logs the reason and returns false at the first failure; flags changed up to then
 * stay changed.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

namespace WrapperLib
{
namespace
{
constexpr const char* kDescription = "description";
constexpr uint32_t kKeyboardNoteCount = 128;

// Parameters that describe the moment, never a sound: kept out of state and presets.
void MakeTransient(InstrumentParamDesc& table, uint32_t id)
{
    if (ParamDescriptor* descriptor = table.FindDescriptor(id))
    {
        descriptor->mFlags &= ~(kSavedInState | kSavedInPreset);
        descriptor->mFlags |= kIgnoreOnLoad;
    }
}

// The gui handles a keyboard only when all 128 parameters follow each other in order.
bool IsCompleteRun(const InstrumentParamDesc& table, const std::string& stem)
{
    uint32_t first = 0;
    // Without a first entry the family counts as unused, which passes. Otherwise the ids must be
    // consecutive: "KeyboardNote1" at id 40 puts "KeyboardNote128" at 167.
    if (!table.FindParamIdByName(stem + "1", first))
        return true;
    for (uint32_t i = 0; i < kKeyboardNoteCount; ++i)
    {
        const ParamDescriptor* descriptor = table.FindDescriptor(first + i);
        if (descriptor == nullptr || descriptor->mName != stem + std::to_string(i + 1))
            return false;
    }
    return true;
}
} // namespace

bool ContentLoader::CheckKelvoraMandatoryParameterDescriptors()
{
    CLog& log = *CSingleton<CLog>::Instance();
    log.Log(kDescription, CLog::kInfo, "[XML] Check Internal Params Mandatory.");
    InstrumentParamDesc& table = GetInstrumentParamDesc();

    // Returns false in every case, so a failed check can log and leave in one statement.
    auto fail = [&]() {
        log.Log(kDescription, CLog::kNotice,
                "[XML] CheckKelvoraMandatoryParameterDescriptors failed, exit.", mFilePath);
        return false;
    };

    // This parameter is optional: its absence is no failure, unlike that of the two names at the
    // end.
    uint32_t id = 0;
    if (table.FindParamIdByName("PresetLoading", id))
        MakeTransient(table, id);

    if (!IsCompleteRun(table, "KeyboardNote"))
    {
        log.Log(kDescription, CLog::kError,
                "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle "
                "the keyboard gui automatically");
        return fail();
    }
    if (!IsCompleteRun(table, "NoteColor"))
    {
        log.Log(kDescription, CLog::kError,
                "[XML] One parameter NoteColor is defined - 128 need to be defined to handle "
                "the keyboard colors automatically");
        return fail();
    }

    // Required of the instrument with index 0, and not in the test binary.
    if (mInstrumentIndex == 0 && !CSingleton<Resources>::Instance()->IsWrapperLibTestBinary())
    {
        for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"})
        {
            if (!table.FindParamIdByName(name, id))
            {
                log.Log(kDescription, CLog::kError, "[XML] Cannot find mandatory parameter ", name);
                return fail();
            }
            MakeTransient(table, id);
        }
    }
    return true;
}
} // namespace WrapperLib

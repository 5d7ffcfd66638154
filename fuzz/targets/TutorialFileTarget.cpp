// One tutorial file of the tutorials folder, read strictly with a fixed parameter lookup and a
// few constants. A reader's own error is an expected outcome; a record that breaks what the
// reader promises (an unknown style or condition number, a zone from a skipped value) aborts.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace VexoFuzz
{
namespace
{
void CheckScreen(const JuceKelvoraLib::TutorialScreen& screen)
{
    for (const JuceKelvoraLib::TutorialTextItem& item : screen.content.texts)
        if (item.style >= JuceKelvoraLib::kTutorialTextStyles.size())
            std::abort();
    if (!JuceKelvoraLib::TutorialConditionName(screen.content.condition))
        std::abort();
}
} // namespace

int TutorialFile(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    const std::string path =
        WriteScratchFile("tutorials/Fuzzed.xml", std::string(reinterpret_cast<const char*>(data), size));
    // Fresh for every input: reading a "multi-param" range changes the constants.
    JuceKelvoraLib::DeclarativeUI::SShared shared;
    shared.mGetParamId = [](const std::string&, const std::string& name, bool&) -> uint32_t {
        if (name == "Cutoff")
            return 3;
        if (name == "Volume")
            return 7;
        return 0xFFFFFFFFu;
    };
    shared.mStrictParamIds = true;
    shared.mStringConstants = {{"GREETING", "Hello"}, {"KNOB", "Knob_Cutoff"}, {"PARAM_IDX", "0"}};
    shared.mConstants["ON"] = 1.0;
    shared.mConstants["MARGIN"] = 5.0;

    std::vector<JuceKelvoraLib::TutorialAction::tutorial> tutorials;
    std::vector<uint32_t> params;
    try
    {
        JuceKelvoraLib::TutorialAction::GetTutosAndParams({{"Fuzzed", path}}, tutorials, params, shared,
                                                          JuceKelvoraLib::TutorialAction::ReadMode::kStrict);
    }
    catch (const std::exception&)
    {
        return 0;
    }
    for (const auto& tutorial : tutorials)
    {
        for (const auto& screen : tutorial.screens)
            CheckScreen(screen);
        CheckScreen(tutorial.onClose);
    }
    return 0;
}
} // namespace VexoFuzz

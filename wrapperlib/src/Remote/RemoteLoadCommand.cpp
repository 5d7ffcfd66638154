// load, load1 and load2: a preset of the database by name, with a bank and an instrument to
// choose among presets of the same name.

#include "wrapperlib/src/Remote/IConsoleHost.h"
#include "wrapperlib/src/Remote/RemoteConsoleTexts.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"

namespace WrapperLib
{
namespace
{
// Presets of the preset-host kind load only into the main slot.
constexpr int32_t kPresetHostInstrumentKey = 60;
constexpr const char* kLoadFailed = "Error: failed to load preset";
} // namespace

std::string RemoteController::ExecuteLoad(uint32_t slot, const Words& words, int complete)
{
    if (mHost == nullptr)
        return ConsoleTexts::kNoController;
    if (complete != kExecute)
        return Complete(words, complete);
    const std::string& command = words[0];
    if (words.size() < 2 || words.size() > 4)
        return ConsoleTexts::ArgumentCountError(command) + command + " preset [bank] [instrument]";
    JuceKelvoraLib::IRemoteConsoleLookups* browser = mHost->GetConsolePresetBrowser();
    if (browser == nullptr)
        return ConsoleTexts::kNoBrowser;
    const std::string& preset = words[1];
    const std::string bank = words.size() > 2 ? words[2] : std::string();
    const std::string instrument = words.size() > 3 ? words[3] : std::string();

    int32_t instrumentId = 0;
    if (!instrument.empty())
    {
        instrumentId = static_cast<int32_t>(JuceKelvoraLib::FindInstrumentIdByName(instrument));
        if (instrumentId == 0)
            return "Error: unknown instrument " + instrument;
    }
    if (!bank.empty() && !browser->PackNameExists(bank))
        return "Error: unknown bank " + bank;
    const int32_t target = static_cast<int32_t>(slot);
    // An empty request resets a part; the loader decides what that gives, and may refuse it.
    if (slot != 0 && preset.empty() && bank.empty() && instrumentId == 0)
        return browser->LoadPresetFile(target, std::string(), true) ? std::string() : kLoadFailed;
    std::vector<JuceKelvoraLib::RemotePresetMatch> matches;
    browser->FindPresetForRemoteLoad(matches, preset, bank, instrumentId);
    if (matches.empty())
        return "Error: preset not found.";
    if (matches.size() > 1)
    {
        std::string reply = "Error: ambiguous preset. Could be:\n";
        for (size_t i = 0; i < matches.size(); ++i)
            reply += (i == 0 ? "" : "\n") + matches[i].filePath;
        return reply;
    }
    if (slot != 0 && matches[0].instrumentKey == kPresetHostInstrumentKey)
        return "Error: can't load an Quodeck preset in a part.";
    return browser->LoadPresetFile(target, matches[0].filePath, true) ? std::string() : kLoadFailed;
}
} // namespace WrapperLib

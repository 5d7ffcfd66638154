// Word completion: a line with "--complete N" asks for the candidates of its word N instead of
// running. Command names, parameter names of a slot, a parameter's range, preset, bank and
// instrument names, note actions and channels.

#include "wrapperlib/src/Remote/IConsoleHost.h"
#include "wrapperlib/src/Remote/RemoteConsoleTexts.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"

#include <algorithm>
#include <cstdio>

namespace WrapperLib
{
namespace
{
const char* const kCreatingNames = "Creating param names set.";

// Folds ASCII letters only, whatever the locale, and leaves other bytes as they are. Sorting and
// prefix matching must both use this folding, or the search in the sorted names would miss
// matches.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithAnyCase(const std::string& text, const std::string& prefix)
{
    // Besides ruling out a match, this keeps the loop's index inside the text.
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != Lower(prefix[i]))
            return false;
    return true;
}

bool LessAnyCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

// No line end follows the last name, and an empty list gives an empty reply.
std::string Join(const std::vector<std::string>& names)
{
    std::string reply;
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (i != 0)
            reply += '\n';
        reply += names[i];
    }
    return reply;
}

const std::vector<std::string>& CommandNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, info] : RemoteController::GetCommands())
            all.push_back(name);
        return all;
    }();
    return names;
}

const std::vector<std::string>& ChannelWords()
{
    static const std::vector<std::string> channels = [] {
        std::vector<std::string> all;
        for (int channel = 0; channel < 16; ++channel)
            all.push_back(std::to_string(channel));
        return all;
    }();
    return channels;
}

const std::vector<std::string> kNoteActions = {"on", "off"};

// The slot of a command of a numbered family ("set2" 2, "get" 0).
uint32_t SlotOfCommand(const std::string& command)
{
    const char last = command.empty() ? '\0' : command.back();
    return last == '1' || last == '2' ? static_cast<uint32_t>(last - '0') : 0;
}

std::string WordAt(const std::vector<std::string>& words, size_t index)
{
    // An index one past the last word is a word not yet begun; it reads as empty, which the
    // filters take as a request for every candidate.
    return index < words.size() ? words[index] : std::string();
}
} // namespace

std::string RemoteController::FilterCompletions(const std::string& word, const std::vector<std::string>& candidates,
                                                bool fallBack)
{
    // Example with the channels: "1" keeps 1 and 10 to 15. "x" matches nothing, so the reply is
    // all sixteen when falling back is allowed and empty otherwise.
    if (word.empty())
        return Join(candidates);
    std::vector<std::string> kept;
    for (const std::string& candidate : candidates)
        if (StartsWithAnyCase(candidate, word))
            kept.push_back(candidate);
    if (kept.empty() && fallBack)
        return Join(candidates);
    return Join(kept);
}

std::string RemoteController::CompleteParameterName(int slot, const std::string& word)
{
    if (slot < 0 || slot >= static_cast<int>(mParameterNames.size()))
        return std::string();
    // The sorted names are kept per slot after the first request. ClearParameterNames must be
    // called when a slot's parameters change, or the old names are still offered.
    SNameList& list = mParameterNames[static_cast<size_t>(slot)];
    if (!list.mBuilt)
    {
        if (mHost == nullptr)
            return std::string();
        std::fputs(kCreatingNames, stdout);
        std::fflush(stdout);
        // Throws for an empty slot; the list stays unbuilt and the command answers the error.
        const InstrumentParamDesc& table = mHost->GetInstrumentParamDesc(static_cast<uint32_t>(slot));
        // The names are gathered in a local vector and moved in at the end, so an exception on the
        // way leaves no half-filled list marked as built.
        std::vector<std::string> names;
        names.reserve(table.GetVstParamCount() + table.GetInternalParamCount());
        for (uint32_t index = 0; index < table.GetVstParamCount(); ++index)
            names.push_back(table.GetDescriptor(index).mName);
        // Internal parameters are counted from 0 as well; the flag in the id tells them from the
        // host parameters of the same index.
        for (uint32_t index = 0; index < table.GetInternalParamCount(); ++index)
            names.push_back(table.GetDescriptor(index | kInternalParamIdFlag).mName);
        // Names that differ only in case keep their table order, and duplicates stay in the list.
        std::stable_sort(names.begin(), names.end(), LessAnyCase);
        list.mNames = std::move(names);
        list.mBuilt = true;
    }
    if (word.empty())
        return Join(list.mNames);
    // Sorted without regard to case: the matches are one run, found by two searches.
    const auto first = std::lower_bound(list.mNames.begin(), list.mNames.end(), word, LessAnyCase);
    std::string reply;
    // With Attack, cutoff, Cutoff2 and Decay, the word "cut" starts at cutoff and the loop ends at
    // Decay.
    for (auto name = first; name != list.mNames.end() && StartsWithAnyCase(*name, word); ++name)
    {
        if (!reply.empty() || name != first)
            reply += '\n';
        reply += *name;
    }
    return reply;
}

std::string RemoteController::Complete(const Words& words, int complete)
{
    const size_t index = static_cast<size_t>(complete);
    const std::string word = WordAt(words, index);
    // This has to come before words[0] is read, because the word list may be empty here.
    if (complete == 0)
        return FilterCompletions(word, CommandNames(), false);
    const std::string& command = words[0];
    if (command == "help")
        return index == 1 ? FilterCompletions(word, CommandNames(), false) : std::string();
    const uint32_t slot = SlotOfCommand(command);
    // Tests only how the word begins, so set, set1 and set2 all come here; the slot was read from
    // the last character.
    if (command.rfind("set", 0) == 0)
        return index % 2 == 1 ? CompleteParameterName(static_cast<int>(slot), word)
                              : CompleteSetValue(slot, words, index);
    if (command.rfind("get", 0) == 0)
        return CompleteParameterName(static_cast<int>(slot), word);
    if (command.rfind("load", 0) == 0)
        return CompleteLoad(words, index);
    if (command == "note")
    {
        if (index == 1)
            return FilterCompletions(word, kNoteActions, true);
        return index == 2 ? FilterCompletions(word, ChannelWords(), true) : std::string();
    }
    if (command == "cc")
        return index == 1 ? FilterCompletions(word, ChannelWords(), true) : std::string();
    return std::string();
}

std::string RemoteController::CompleteLoad(const Words& words, size_t index) const
{
    // The positions are 1 for the preset, 2 for the bank and 3 for the instrument.
    if (index < 1 || index > 3)
        return std::string();
    JuceKelvoraLib::IRemoteConsoleLookups* browser = mHost->GetConsolePresetBrowser();
    if (browser == nullptr)
        return ConsoleTexts::kNoBrowser;
    const std::string preset = WordAt(words, 1);
    const std::string bank = WordAt(words, 2);
    const std::string instrument = WordAt(words, 3);
    const int32_t instrumentId =
        instrument.empty() ? 0 : static_cast<int32_t>(JuceKelvoraLib::FindInstrumentIdByName(instrument));
    // The other words narrow the list only when they name something that exists; otherwise they
    // are passed as empty. The word being completed is left out, as it may be half typed: in "load
    // Saw Fac" with N = 2, Saw can narrow the banks while Fac is the text to complete.
    const std::string knownPreset = index != 1 && browser->PresetNameExists(preset) ? preset : std::string();
    const std::string knownBank = index != 2 && browser->PackNameExists(bank) ? bank : std::string();
    std::vector<std::string> names;
    if (index == 1)
        browser->ListPresetNames(names, preset, knownBank, instrumentId);
    else if (index == 2)
        browser->ListPackNames(names, bank, knownPreset, instrumentId);
    else
        browser->ListInstrumentNames(names, instrument, knownPreset, knownBank);
    return Join(names);
}
} // namespace WrapperLib

// The command language: a line is trimmed, cut into words, checked for a completion request
// and dispatched on its first word; `help` and the command table live here.

#include "wrapperlib/src/Remote/RemoteConsoleTexts.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include <boost/tokenizer.hpp>

#include <charconv>
#include <exception>
#include <string>

namespace WrapperLib
{
namespace
{
const char* const kEmptyCommand = "Error: empty command";
const char* const kCompletionError = "Error: internal autocompletion error.";
// Ends with the indent of the first entry, so the list loop writes its own indent only from the
// second entry on.
const char* const kListHead = "Available commands: (type 'help <command>' for more info)\n    ";
const char* const kCompleteMarker = "--complete";

// Shared by Dispatch, for an unknown first word, and by ExecuteHelp, for an unknown topic.
std::string NotFound(const std::string& name)
{
    return "Error: command '" + name + "' not found. Type 'help' for a list of commands.";
}

// The help lines of the set, get and load families, with the command's own name in the
// examples.
std::string SetHelp(const std::string& name)
{
    return "    By default, sets the mapped value.\n"
           "    If the values ends with a 'n', set the normalized value instead.\n"
           "    This command accepts as many pairs name/value as you want.\n"
           "    Ex: " + name + " Cutoff 1234.5\n"
           "    Ex: " + name + " Cutoff 0.5n\n"
           "    Ex: " + name + " Cutoff 0.5n \"Master Volume\" -6\n";
}

std::string GetHelp(const std::string& name)
{
    return "    This command accepts as many parameter names as you want.\n"
           "    Returns for each parameter on a separated line:\n"
           "    name: mapped_value (normalized_value)\n"
           "    Ex: " + name + " Cutoff \n"
           "    > Cutoff: 441.00 (0.4321)\n"
           "    Ex: " + name + " Cutoff \"Master Volume\"\n"
           "    > Cutoff: 441.00 (0.4321)\n"
           "    > Master Volume: -6 (0.0000)\n";
}

std::string LoadHelp(const std::string& name)
{
    return "    Usually you can give only the preset name,\n"
           "    but for presets that have the same name,\n"
           "    you will need to specify the instrument and/or bank.\n"
           "    Ex: " + name + " \"Mystic Pluck\" // instrument and bank are deduced\n"
           "    Ex: " + name + " Saw Factory Alpha // Saw exists also in Beta and Gamma\n"
           "    Ex: " + name + " Saw \"\" Alpha // the bank is deduced\n";
}

const char* const kCcHelp = "    channel: 0..15, number: 0..127, value: 0..127\n"
                            "    This command accepts as many pairs number/value as you want.\n"
                            "    Ex: cc 0 64 127 // activate Sustain\n"
                            "    Ex: cc 0 74 64 71 0 // sets cc 74 to 64 and cc 71 to 0.\n"
                            "    Ex: cc 1 74 64 71 0 // same thing on channel 1\n";
const char* const kNoteHelp = "    channel: 0..15, note: 0..127 or A0..C8, velo: 0..127\n"
                              "    Ex: note on 0 C3 100\n"
                              "    Ex: note on 0 60 100 // same as above\n"
                              "    Ex: note on 0 C3 127 E3 127 G3 127\n"
                              "    Ex: note off 0 C3 0 E3 0 G3 0\n"
                              "    Ex: note off 0 all // All Notes Off\n";
const char* const kMidiHelp = "    message : any list of hex digits. spaces are removed.\n"
                              "    See also the 'note' and 'cc' commands for simpler midi messages.\n"
                              "    Ex: midi 90 3c 40 // note on C3 velo 64\n"
                              "    Ex: midi b0007f // CC 0 (mod wheel) to 127\n"
                              "    Ex: midi f0 ... f7 // sysex \n";

RemoteController::CommandTable MakeCommands()
{
    // The table feeds help and the completion of command names, while Dispatch compares words by
    // itself. A new command therefore needs both an entry here and a branch there.
    RemoteController::CommandTable table;
    table["cc"] = {"cc channel number value [number value ...] :", "send one or more MIDI CCs on a channel.", kCcHelp};
    table["help"] = {"help [command] :",
                     "this help. Type 'help <command>' for more info on a specific commmand.", ""};
    table["midi"] = {"midi message :", "Send any kind of MIDI message.", kMidiHelp};
    table["note"] = {"note on|off channel note velo [note velo ...] :\nnote off channel all :",
                     "Press or release MIDI notes on a channel.", kNoteHelp};
    const char* const slotWords[] = {"the main slot", "Part 1", "Part 2"};
    const char* const digits[] = {"", "1", "2"};
    // Slot 0 has no digit, which gives set, set1 and set2, and likewise for get and load. These
    // are the endings SlotOf accepts, so the two must change together.
    for (int slot = 0; slot < 3; ++slot)
    {
        const std::string where = slotWords[slot];
        const std::string set = std::string("set") + digits[slot];
        const std::string get = std::string("get") + digits[slot];
        const std::string load = std::string("load") + digits[slot];
        table[set] = {set + " param value [param value ...] :", "set a parameter's value in " + where + ".",
                      SetHelp(set)};
        table[get] = {get + " param [param ...] :", "get a parameter's value in " + where + ".", GetHelp(get)};
        table[load] = {load + " preset [bank] [instrument] :", "load a preset in " + where + ".", LoadHelp(load)};
    }
    return table;
}

// Blanks (code 32 only) off both ends.
std::string_view TrimBlanks(std::string_view line)
{
    // For "  get Cutoff " the first kept index is 2 and the last is 11, so 11 - 2 + 1 = 10
    // characters remain. The result is a view into the caller's text and lives no longer than that
    // text.
    const size_t first = line.find_first_not_of(' ');
    // A line of blanks alone must stop here, because substr throws when its start is npos.
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// The tokenizer's own errors (an unknown escape, a final backslash) leave as its exception.
std::vector<std::string> CutIntoWords(std::string_view line)
{
    using Separator = boost::escaped_list_separator<char>;
    // The tokenizer keeps iterators into the string it is given, so this copy has to outlive the
    // tokens and cannot be a temporary.
    const std::string text(line);
    // Backslash escapes, a blank separates and double quotes group: set "Master Volume" -6 gives
    // three words. Two blanks in a row give an empty word between them, which counts as an
    // argument and shifts the positions of those after it.
    boost::tokenizer<Separator> tokens(text, Separator("\\", " ", "\""));
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

// The slot of a numbered command: "" 0, "1" 1, "2" 2; false for any other ending.
bool SlotOf(const std::string& word, const char* stem, uint32_t& slot)
{
    const std::string_view view(word);
    const std::string_view prefix(stem);
    // substr shortens its length to fit, so a word shorter than the stem simply compares unequal.
    // Once the stem has matched, taking the rest is always in range, and empty for the bare
    // command.
    if (view.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view rest = view.substr(prefix.size());
    if (rest.empty() || rest == "1" || rest == "2")
    {
        // The slot is written only on success, so a failed try leaves the caller's value alone.
        // "load2" leaves "2", and '2' - '0' is 2; "set12" leaves "12" and is refused.
        slot = rest.empty() ? 0 : static_cast<uint32_t>(rest[0] - '0');
        return true;
    }
    return false;
}
} // namespace

const RemoteController::CommandTable& RemoteController::GetCommands()
{
    // Built on the first call and kept for the life of the process, so references and iterators
    // into it stay valid.
    static const CommandTable table = MakeCommands();
    return table;
}

std::string RemoteController::ExecuteCommand(std::string_view line)
{
    // The console runs inside the message thread's callbacks: nothing may leave it.
    try
    {
        return Execute(line);
    }
    catch (const std::exception& error)
    {
        // Tokenizer errors end here as reply text, and so does the std::out_of_range the host
        // throws for a missing or empty slot.
        return std::string("Error: ") + error.what();
    }
    catch (...)
    {
        return "Error: internal error";
    }
}

std::string RemoteController::Execute(std::string_view line)
{
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty())
        return kEmptyCommand;
    Words words = CutIntoWords(trimmed);
    if (words.empty())
        return kEmptyCommand;

    // Stays kExecute unless a marker is found; every later step uses this value to tell running a
    // command from listing candidates.
    int complete = kExecute;
    for (auto marker = words.begin(); marker != words.end(); ++marker)
    {
        if (*marker != kCompleteMarker)
            continue;
        // The marker and its number are both taken out, so N counts the words that remain:
        // "--complete 1 get Cut" becomes get, Cut, and word 1 is Cut. A marker at the end of the
        // line has no number and is an error.
        marker = words.erase(marker);
        if (marker == words.end())
            return kCompletionError;
        try
        {
            complete = std::stoi(*marker);
        }
        catch (const std::logic_error&)
        {
            // std::stoi throws invalid_argument for a word that is no number and out_of_range for
            // one too large; both are logic errors.
            return kCompletionError;
        }
        // This erase invalidates the loop's iterator, so the loop must be left before the iterator
        // is used again. Any second marker therefore stays in the line as an ordinary word.
        words.erase(marker);
        // N may equal the number of words, which means a word not yet begun: "get --complete 1"
        // leaves one word and asks for every name. The sign is tested first because a negative
        // number would turn huge in the cast.
        if (complete < 0 || static_cast<size_t>(complete) > words.size())
            return kCompletionError;
        break;
    }
    // Word 0 can be requested with no words left, as in "--complete 0", and Dispatch reads
    // words[0]. A larger N has passed the check above, so at least one word exists for it.
    if (complete == 0)
        return Complete(words, complete);
    return Dispatch(words, complete);
}

std::string RemoteController::Dispatch(const Words& words, int complete)
{
    const std::string& command = words[0];
    uint32_t slot = 0;
    if (command == "help")
        return ExecuteHelp(words, complete);
    // The tries share one slot variable, which works because SlotOf leaves it at 0 when it fails.
    if (SlotOf(command, "set", slot))
        return ExecuteSet(slot, words, complete);
    if (SlotOf(command, "get", slot))
        return ExecuteGet(slot, words, complete);
    if (SlotOf(command, "load", slot))
        return ExecuteLoad(slot, words, complete);
    if (command == "midi")
        return ExecuteMidi(words, complete);
    if (command == "note")
        return ExecuteNote(words, complete);
    if (command == "cc")
        return ExecuteCc(words, complete);
    // A completion request for an unknown command gets an empty reply, since an error text would
    // be read as a candidate.
    return complete == kExecute ? NotFound(command) : std::string();
}

std::string RemoteController::ExecuteHelp(const Words& words, int complete)
{
    // Only the topic, word 1, has candidates.
    if (complete != kExecute)
        return complete == 1 ? Complete(words, complete) : std::string();
    // A missing topic and an explicit "" both lead to the full list.
    const std::string topic = words.size() > 1 ? words[1] : std::string();
    const CommandTable& commands = GetCommands();
    if (topic.empty())
    {
        // The longest reply: sized once.
        static const size_t kEntryFrame = std::string_view("\n    \n        ").size();
        // Each entry is counted with 5 + 9 = 14 characters of line breaks and indents. The first
        // entry's leading 5 are already part of the list head, so the sum is slightly more than
        // needed and the string does not grow again.
        size_t length = std::string_view(kListHead).size();
        for (const auto& [name, info] : commands)
            length += info.syntax.size() + info.description.size() + kEntryFrame;
        std::string reply;
        reply.reserve(length);
        reply += kListHead;
        bool first = true;
        for (const auto& [name, info] : commands)
        {
            if (!first)
                reply += "\n    ";
            first = false;
            reply += info.syntax;
            reply += "\n        ";
            reply += info.description;
        }
        return reply;
    }
    const auto found = commands.find(topic);
    if (found == commands.end())
        return NotFound(topic);
    // The help text brings its own indents and line ends, so nothing is added after it.
    return found->second.syntax + "\n    " + found->second.description + "\n" + found->second.help;
}

namespace ConsoleTexts
{
std::string Fixed6(double value)
{
    // Room for the largest double's 309 digits, the sign, the point and the decimals.
    char buffer[330];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    // std::to_chars writes no terminating zero, so the end comes from the returned pointer: 0.5
    // gives the eight characters "0.500000".
    return std::string(buffer, result.ptr);
}

std::string ArgumentCountError(const std::string& command)
{
    // The text ends open, ready for the command's syntax to be appended.
    return "Error: incorrect number of arguments in command '" + command + "'.\nusage: ";
}
} // namespace ConsoleTexts
} // namespace WrapperLib

// How a console line becomes words and a command, and what help answers.

#include "ConsoleFixture.h"

using ConsoleTest::ConsoleFixture;

namespace
{
const std::string kHelpList =
    "Available commands: (type 'help <command>' for more info)\n"
    "    cc channel number value [number value ...] :\n        send one or more MIDI CCs on a channel.\n"
    "    get param [param ...] :\n        get a parameter's value in the main slot.\n"
    "    get1 param [param ...] :\n        get a parameter's value in Part 1.\n"
    "    get2 param [param ...] :\n        get a parameter's value in Part 2.\n"
    "    help [command] :\n        this help. Type 'help <command>' for more info on a specific commmand.\n"
    "    load preset [bank] [instrument] :\n        load a preset in the main slot.\n"
    "    load1 preset [bank] [instrument] :\n        load a preset in Part 1.\n"
    "    load2 preset [bank] [instrument] :\n        load a preset in Part 2.\n"
    "    midi message :\n        Send any kind of MIDI message.\n"
    "    note on|off channel note velo [note velo ...] :\nnote off channel all :\n"
    "        Press or release MIDI notes on a channel.\n"
    "    set param value [param value ...] :\n        set a parameter's value in the main slot.\n"
    "    set1 param value [param value ...] :\n        set a parameter's value in Part 1.\n"
    "    set2 param value [param value ...] :\n        set a parameter's value in Part 2.";

std::string NotFound(const std::string& name)
{
    return "Error: command '" + name + "' not found. Type 'help' for a list of commands.";
}

TEST_F(ConsoleFixture, WordsAreCutAtBlanksWithQuotesAndEscapes)
{
    const std::string usage =
        "Error: incorrect number of arguments in command 'set'.\nusage: set param value [param value ...] :";
    ExpectReplies({
        {"  help  ", kHelpList},
        // A tab is no blank: it stays in the word.
        {"help\t", NotFound("help\t")},
        {"\thelp", NotFound("\thelp")},
        // Two blanks hold an empty word between them: four words.
        {"set  Cutoff 240", usage},
        {"get \"Master Volume\"", "Error: invalid parameter name: Master Volume\n"},
        {"get a\\nb", "Error: invalid parameter name: a\nb\n"},
        {"get a\\ b", "Error: invalid parameter name: a b\n"},
        {"get a\\\"b\\\\", "Error: invalid parameter name: a\"b\\\n"},
        {"", "Error: empty command"},
        {"   ", "Error: empty command"},
        {"get a\\q", "Error: unknown escape sequence"},
        {"get a\\", "Error: cannot end with escape"},
        {"Help", NotFound("Help")},
        {"sets Cutoff 1", NotFound("sets")},
        {"set3 Cutoff 1", NotFound("set3")},
    });
    EXPECT_TRUE(mHost.mSets.empty());
}

TEST_F(ConsoleFixture, HelpListsEveryCommandInNameOrder)
{
    EXPECT_EQ(Run("help"), kHelpList);
    EXPECT_EQ(Run("help \"\""), kHelpList);
    EXPECT_EQ(Run("help \"\" ignored words"), kHelpList);
}

TEST_F(ConsoleFixture, HelpOfACommandGivesItsSyntaxDescriptionAndLines)
{
    EXPECT_EQ(Run("help cc"), "cc channel number value [number value ...] :\n"
                              "    send one or more MIDI CCs on a channel.\n"
                              "    channel: 0..15, number: 0..127, value: 0..127\n"
                              "    This command accepts as many pairs number/value as you want.\n"
                              "    Ex: cc 0 64 127 // activate Sustain\n"
                              "    Ex: cc 0 74 64 71 0 // sets cc 74 to 64 and cc 71 to 0.\n"
                              "    Ex: cc 1 74 64 71 0 // same thing on channel 1\n");
    EXPECT_EQ(Run("help help"),
              "help [command] :\n    this help. Type 'help <command>' for more info on a specific commmand.\n");
    // Lines that end in a blank keep it; numbered commands name themselves in their examples.
    EXPECT_NE(Run("help get").find("\n    Ex: get Cutoff \n"), std::string::npos);
    EXPECT_NE(Run("help midi").find("\n    Ex: midi f0 ... f7 // sysex \n"), std::string::npos);
    EXPECT_NE(Run("help get2").find("\n    Ex: get2 Cutoff \"Master Volume\"\n"), std::string::npos);
    EXPECT_NE(Run("help set1").find("\n    Ex: set1 Cutoff 0.5n \"Master Volume\" -6\n"), std::string::npos);
    EXPECT_NE(Run("help load2").find("\n    Ex: load2 Saw \"\" Alpha // the bank is deduced\n"), std::string::npos);
    EXPECT_EQ(Run("help HELP"), NotFound("HELP"));
}

TEST_F(ConsoleFixture, TheCommandTableIsBuiltOnce)
{
    EXPECT_EQ(&WrapperLib::RemoteController::GetCommands(), &WrapperLib::RemoteController::GetCommands());
    EXPECT_EQ(WrapperLib::RemoteController::GetCommands().at("note").syntax,
              "note on|off channel note velo [note velo ...] :\nnote off channel all :");
}

TEST_F(ConsoleFixture, ACompletionRequestExecutesNothing)
{
    // What each completion answers is the completion tests' business; here only that nothing ran.
    for (const char* line : {"set Cutoff 240 --complete 2", "--complete 0", "set Cut --complete 1",
                             "note on 0 60 100 --complete 1", "midi 90 3c 40 --complete 1"})
        EXPECT_EQ(Run(line).rfind("Error", 0), std::string::npos) << line;
    ExpectReplies({
        {"unknown --complete 1", ""},
        {"set Cutoff --complete", "Error: internal autocompletion error."},
        {"set --complete 5", "Error: internal autocompletion error."},
        {"get --complete x", "Error: internal autocompletion error."},
        {"get --complete -1", "Error: internal autocompletion error."},
    });
    EXPECT_TRUE(mHost.mSets.empty());
    EXPECT_TRUE(mHost.mStandalone.mMessages.empty());
}
} // namespace

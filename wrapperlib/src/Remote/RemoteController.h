#pragma once

// The remote text console of one plug-in instance; the controller creates it when the
// stand-alone host asks for it. It executes command lines (help, parameters, MIDI, preset
// loads) against its console host and answers each with one reply text. It serves its
// channel with the messaging library's socket transport, whose per-user private folder and peer
// checks keep other users of the machine out; each message runs as a command on the message
// thread.

#include "basictools/ipc/IPCServer.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace WrapperLib
{
class IConsoleHost;
class IMessageThreadRunner;
struct SConsoleLife;

struct CommandInfo
{
    std::string syntax;
    std::string description;
    std::string help;
};

class RemoteController
{
public:
    using CommandTable = std::map<std::string, CommandInfo>;

    static constexpr const char* kDefaultChannel = "Vexo V.control";
    // The answer to a command the message thread did not run within kCommandTimeLimit; the
    // command is dropped and the session goes on. It starts as every other failure does, so a
    // client that checks for "Error:" never takes a dropped command for done.
    static constexpr const char* kBusyReply = "Error: busy";
    static constexpr std::chrono::milliseconds kCommandTimeLimit{5000};

    // The host may be null: every command that needs it then says so, and messages go
    // unanswered. The server starts at once on the channel; an empty channel serves nothing
    // (commands only). The runner posts commands to the message thread; null: JUCE's.
    RemoteController(IConsoleHost* host, std::string channel, IMessageThreadRunner* runner = nullptr);
    explicit RemoteController(IConsoleHost* host);
    // A command still waiting for the message thread is abandoned: it will do nothing when it
    // runs, and its client sees the connection close.
    virtual ~RemoteController();
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    // Forgets the parameter names of slot 0, 1 or 2 (its content was reloaded).
    void ClearParameterNames(int slot);
    void ClearSlot(uint32_t slot) { ClearParameterNames(static_cast<int>(slot)); }

    bool IsRunning() const { return mServer != nullptr && mServer->IsRunning(); }
    const std::string& GetChannel() const { return mChannel; }

    // One command line in, one reply out; never throws (an error is a reply beginning "Error:").
    std::string ExecuteCommand(std::string_view line);

    // The commands by name, built once.
    static const CommandTable& GetCommands();

    // A decimal in 0..min(limit, 127); false with the failure's text otherwise.
    static bool ParseBoundedValue(const std::string& word, unsigned limit, uint8_t& out, std::string& failure);
    // Forwards the bytes to the stand-alone host message by message; an empty reply when all
    // went, else the error (what went before it stays sent).
    std::string SendMidiMessages(const std::vector<uint8_t>& bytes);

    // The candidates that begin with the word in any case (all for an empty word, and all
    // when none does and fallBack is set), joined with line feeds.
    static std::string FilterCompletions(const std::string& word, const std::vector<std::string>& candidates,
                                         bool fallBack);
    // The slot's parameter names that begin with the word in any case; the list is built at
    // the first call after each reload. Throws for a slot without an instrument.
    std::string CompleteParameterName(int slot, const std::string& word);

private:
    using Words = std::vector<std::string>;
    // The index of the word to complete, or kExecute for a line to execute.
    static constexpr int kExecute = -1;

    std::string Execute(std::string_view line);
    std::string Dispatch(const Words& words, int complete);
    std::string Complete(const Words& words, int complete);
    std::string CompleteSetValue(uint32_t slot, const Words& words, size_t index) const;
    std::string CompleteLoad(const Words& words, size_t index) const;
    void OnMessage(const std::shared_ptr<Kelvora::IPC::IMessageServer::Session>& session, const std::string& text,
                   bool replyExpected);

    std::string ExecuteHelp(const Words& words, int complete);
    std::string ExecuteSet(uint32_t slot, const Words& words, int complete);
    std::string ExecuteGet(uint32_t slot, const Words& words, int complete);
    std::string ExecuteNote(const Words& words, int complete);
    std::string ExecuteCc(const Words& words, int complete);
    std::string ExecuteMidi(const Words& words, int complete);
    std::string ExecuteLoad(uint32_t slot, const Words& words, int complete);

    // The parameter's full id for the slot, or the item's error line in `error`.
    bool FindFloatParam(uint32_t slot, const std::string& name, uint32_t& id, std::string& error) const;
    std::string SetOne(uint32_t slot, const std::string& name, const std::string& value);
    std::string GetOne(uint32_t slot, const std::string& name) const;
    void FillNoteNumbers();

    // A slot's names, and whether they were gathered (an instrument may have none).
    struct SNameList
    {
        std::vector<std::string> mNames;
        bool mBuilt = false;
    };

    IConsoleHost* mHost;
    std::string mChannel;
    IMessageThreadRunner* mRunner;
    std::shared_ptr<SConsoleLife> mLife;
    std::unique_ptr<Kelvora::IPC::IPCServer> mServer;
    std::array<SNameList, 3> mParameterNames;
    std::unordered_map<std::string, uint8_t> mNoteNumbers;
};
} // namespace WrapperLib

#pragma once

// The remote text console of one plug-in instance; the controller creates it when the
// stand-alone host asks for it. It executes command lines (help, parameters, MIDI, preset
// loads) against its console host and answers each with one reply text. Its server is still a
// stand-in: it keeps the channel name and whether it runs, and logs its start and stop. The
// console's socket is the console's own business (a per-user folder of mode 0700, the socket
// of mode 0600, the peer's user id checked on every connection); nothing here opens one.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace WrapperLib
{
class IConsoleHost;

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

    // The host may be null: every command that needs it then says so.
    RemoteController(IConsoleHost* host, std::string channel);
    // Stops the server first when it still runs.
    virtual ~RemoteController();
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    // Starts the message server on the channel; false when it is already running.
    virtual bool Start();
    virtual void Stop();
    // Forgets what the console kept for a part that was prepared again.
    virtual void ClearSlot(uint32_t /*slot*/) {}

    bool IsRunning() const { return mRunning; }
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

private:
    using Words = std::vector<std::string>;
    // The index of the word to complete, or kExecute for a line to execute.
    static constexpr int kExecute = -1;

    std::string Execute(std::string_view line);
    std::string Dispatch(const Words& words, int complete);
    // Every completion source answers nothing until completion is built.
    std::string Complete(const Words& words, int complete) const;

    std::string ExecuteHelp(const Words& words, int complete) const;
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

    IConsoleHost* mHost;
    std::string mChannel;
    bool mRunning = false;
    std::unordered_map<std::string, uint8_t> mNoteNumbers;
};
} // namespace WrapperLib

/*
 * Lists the sequencer's ports, giving for each the name and card number of the client that owns
 * it. The two queries differ only in the capability they ask for; the shared walk opens its own
 * sequencer handle, steps through clients and ports, and closes the handle again. If the sequencer
 * does not open, the list is empty.
 */
#include "basictools/mididevices/SystemSequencer.h"
#include "basictools/mididevices/UsbMidiPortFinder.h"

#include <alsa/asoundlib.h>

namespace
{
// Walks the sequencer as JUCE's MIDI listings do (clients, then their ports, in the same
// order and with the same capability tests), so that the indexes are those of JUCE's lists.
class AlsaPortWalk : public IAlsaPortWalk
{
public:
    std::vector<SAlsaPort> GetSources() override { return Walk(SND_SEQ_PORT_CAP_SUBS_READ); }
    std::vector<SAlsaPort> GetDestinations() override { return Walk(SND_SEQ_PORT_CAP_SUBS_WRITE); }

private:
    static std::vector<SAlsaPort> Walk(unsigned capability)
    {
        std::vector<SAlsaPort> ports;
        snd_seq_t* sequencer = nullptr;
        // Both failures return before there is a handle to close.
        if (!SystemSequencerOpens() || snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
            return ports;
        snd_seq_system_info_t* system = nullptr;
        snd_seq_client_info_t* client = nullptr;
        snd_seq_port_info_t* port = nullptr;
        // These records live on the stack until the function returns, so they are allocated once,
        // outside the loops, and need no free.
        snd_seq_system_info_alloca(&system);
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        if (snd_seq_system_info(sequencer, system) == 0)
        {
            for (int clients = snd_seq_system_info_get_cur_clients(system); --clients >= 0;)
            {
                // The query looks above the client number in the record, which starts zeroed, so
                // client 0 is passed over. A failed query just uses up one turn.
                if (snd_seq_query_next_client(sequencer, client) != 0)
                    continue;
                const int id = snd_seq_client_info_get_client(client);
                const std::string name = snd_seq_client_info_get_name(client);
                const int card = snd_seq_client_info_get_card(client);
                snd_seq_port_info_set_client(port, id);
                // The port query also looks above the stored number, so -1 lets port 0 be found.
                snd_seq_port_info_set_port(port, -1);
                // A client with two matching ports gives two equal entries; merging them would
                // shift the later indexes.
                for (int count = snd_seq_client_info_get_num_ports(client); --count >= 0;)
                    if (snd_seq_query_next_port(sequencer, port) == 0 &&
                        (snd_seq_port_info_get_capability(port) & capability) != 0)
                        ports.push_back({name, card});
            }
        }
        snd_seq_close(sequencer);
        return ports;
    }
};
} // namespace

std::unique_ptr<IAlsaPortWalk> CreateAlsaPortWalk()
{
    return std::make_unique<AlsaPortWalk>();
}

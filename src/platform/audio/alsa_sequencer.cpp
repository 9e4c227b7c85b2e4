// MIDI output through the ALSA sequencer: the port list, and an open device
// that is a client of our own with one port connected to the chosen port.

#include "platform/audio/alsa_sequencer.h"

#include <alsa/asoundlib.h>

namespace plat {
namespace {

constexpr const char* kClientName = "Tintorel 5";

void QuietError(const char*, int, const char*, int, const char*, ...) {}

// A machine without a sequencer is an ordinary case here, not worth the
// library's message on stderr.
int OpenSequencer(snd_seq_t** seq) {
    // Null puts the library's own handler back afterwards, so only the open itself is silenced.
    snd_lib_error_set_handler(QuietError);
    int result = snd_seq_open(seq, "default", SND_SEQ_OPEN_OUTPUT, 0);
    snd_lib_error_set_handler(nullptr);
    return result;
}

// Owns the sequencer handle and the encoder it is built with. Closing the handle also removes our
// port and its connection.
class AlsaPort final : public MidiOutPort {
public:
    AlsaPort(snd_seq_t* seq, int port, snd_midi_event_t* encoder) : seq_(seq), port_(port), encoder_(encoder) {}
    ~AlsaPort() override {
        snd_midi_event_free(encoder_);
        snd_seq_close(seq_);
    }
    AlsaPort(const AlsaPort&) = delete;
    AlsaPort& operator=(const AlsaPort&) = delete;

    void ShortMsg(uint32_t message) override {
        // The status sits in the low byte: 0x7F3C90 becomes 90 3C 7F, a note-on for channel 0, key
        // 60, velocity 127.
        unsigned char bytes[3] = {static_cast<unsigned char>(message), static_cast<unsigned char>(message >> 8),
                                  static_cast<unsigned char>(message >> 16)};
        // There is no running status: a message that starts with a data byte is dropped.
        if (bytes[0] < 0x80) return;
        // The mask lets 0xC0 and 0xD0, which carry one data byte, share a test: 0xD5 gives 0xC0,
        // so 2 bytes; 0x90 gives 0x80, so 3.
        long length = (bytes[0] & 0xE0) == 0xC0 ? 2 : 3;
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        // Each call carries a whole message, so no state from an earlier one may leak into it.
        snd_midi_event_reset_encode(encoder_);
        if (snd_midi_event_encode(encoder_, bytes, length, &ev) != length || ev.type == SND_SEQ_EVENT_NONE) return;
        snd_seq_ev_set_source(&ev, port_);
        // The event goes to whatever is subscribed to our port, which is the connection
        // OpenSequencerPort made. It is sent unqueued and unbuffered, so nothing needs draining.
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        snd_seq_event_output_direct(seq_, &ev);
    }

    void Reset() override {
        for (uint32_t channel = 0; channel < 16; ++channel) {
            // The controller number is the second byte and its value stays 0: channel 3 gives
            // 0x78B3, sent as B3 78 00.
            ShortMsg(0xB0 | channel | 120u << 8);  // all sound off
            ShortMsg(0xB0 | channel | 123u << 8);  // all notes off
            ShortMsg(0xB0 | channel | 121u << 8);  // reset all controllers
        }
    }

private:
    snd_seq_t* seq_;
    int port_;
    snd_midi_event_t* encoder_;
};

}  // namespace

// When the open fails, ownClient is left as the caller set it.
std::vector<SequencerPort> ListSequencerPorts(int& ownClient) {
    std::vector<SequencerPort> ports;
    snd_seq_t* seq = nullptr;
    if (OpenSequencer(&seq) < 0) return ports;
    ownClient = snd_seq_client_id(seq);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The query returns the next number above the one set, so -1 starts before client 0. The port
    // is set back to -1 for each client likewise.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        int clientId = snd_seq_client_info_get_client(client);
        snd_seq_port_info_set_client(port, clientId);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            unsigned caps = snd_seq_port_info_get_capability(port);
            SequencerPort entry;
            entry.client = clientId;
            entry.port = snd_seq_port_info_get_port(port);
            entry.clientName = snd_seq_client_info_get_name(client);
            entry.portName = snd_seq_port_info_get_name(port);
            // OpenSequencerPort reaches a port by subscribing to it, so plain write access is not
            // enough.
            entry.writable = (caps & SND_SEQ_PORT_CAP_WRITE) && (caps & SND_SEQ_PORT_CAP_SUBS_WRITE) &&
                             !(caps & SND_SEQ_PORT_CAP_NO_EXPORT);
            ports.push_back(std::move(entry));
        }
    }
    snd_seq_close(seq);
    return ports;
}

std::unique_ptr<MidiOutPort> OpenSequencerPort(int client, int port) {
    snd_seq_t* seq = nullptr;
    if (OpenSequencer(&seq) < 0) return nullptr;
    snd_seq_set_client_name(seq, kClientName);
    // The capabilities are seen from the other side: the chosen port reads from ours.
    int own = snd_seq_create_simple_port(seq, kClientName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                         SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    snd_midi_event_t* encoder = nullptr;
    // The encoder is made last, so on any failure here only the sequencer needs closing.
    if (own < 0 || snd_seq_connect_to(seq, own, client, port) < 0 || snd_midi_event_new(16, &encoder) < 0) {
        snd_seq_close(seq);
        return nullptr;
    }
    return std::make_unique<AlsaPort>(seq, own, encoder);
}

}  // namespace plat

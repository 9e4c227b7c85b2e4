/*
 * Reads a line-based score into a Song and turns a Song into the bytes of a MIDI file. Parse first
 * gathers pattern and track bodies as tokens, then lets a fresh Reader play each track, expanding
 * patterns while one tick counter runs on. WriteMidi puts tempo and signature in a conductor track
 * and adds a track for each voice of the song. Chunk sorts the events of a track and stores the
 * gaps between them.
 */
#include "music/score.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace score {

namespace {

struct Token {
    std::string text;
    int line;
};

[[noreturn]] void Fail(int line, const std::string& what) {
    throw std::runtime_error("score line " + std::to_string(line) + ": " + what);
}

// Accepts a key number after n, as in n60, or a letter with its octave. C4 is 0 + 12 * (4 + 1) =
// 60 and Bb3 is 11 - 1 + 12 * 4 = 58. The caller checks the range.
int KeyOf(const std::string& name, int line) {
    if (name.size() > 1 && name[0] == 'n') return std::stoi(name.substr(1));
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') Fail(line, "bad note " + name);
    int key = steps[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') ++key, ++i;
    else if (i < name.size() && name[i] == 'b') --key, ++i;
    if (i >= name.size()) Fail(line, "note without octave " + name);
    return key + 12 * (std::stoi(name.substr(i)) + 1);
}

// Plays one track. The tick and the start of the bar carry on through nested patterns, so a
// pattern starts wherever the track has got to. Song and patterns are held by reference and must
// outlive the reader.
class Reader {
public:
    Reader(Song& song, const std::map<std::string, std::vector<Token>>& patterns) : song_(song), patterns_(patterns) {}

    void Play(const std::vector<Token>& tokens, Track& track, int depth = 0) {
        // A pattern that names itself, directly or through others, ends here instead of recursing
        // without limit.
        if (depth > 16) Fail(tokens.empty() ? 0 : tokens[0].line, "patterns nest too deep");
        for (const Token& t : tokens) {
            if (t.text == "|") {
                // A bar line adds no time; it checks that the notes since the last one fill a bar.
                // At division 480 in 3/4 that is 480 * 4 * 3 / 4 = 1440 ticks.
                uint32_t bar = song_.division * 4 * song_.beatsPerBar / song_.beatUnit;
                if ((tick_ - barStart_) != bar)
                    Fail(t.line, "bar of " + std::to_string(tick_ - barStart_) + " ticks in " + track.name);
                barStart_ = tick_;
            } else if (t.text[0] == '@') {
                auto p = patterns_.find(t.text.substr(1));
                if (p == patterns_.end()) Fail(t.line, "unknown pattern " + t.text);
                Play(p->second, track, depth + 1);
                // A pattern ends on a bar line whether or not it shows one.
                barStart_ = tick_ - (tick_ - barStart_) % (song_.division * song_.beatsPerBar);
            } else {
                PlayNote(t, track);
            }
        }
    }

    uint32_t Tick() const { return tick_; }

private:
    // A token is a pitch, a slash and a length; the pitch is r for a rest, one note, or a chord
    // such as [C4,E4]. At division 480, /4 lasts 480 ticks, /8 lasts 240 and /4. lasts 720.
    void PlayNote(const Token& t, Track& track) {
        size_t slash = t.text.rfind('/');
        if (slash == std::string::npos) Fail(t.line, "note without length " + t.text);
        std::string what = t.text.substr(0, slash), len = t.text.substr(slash + 1);
        bool dotted = !len.empty() && len.back() == '.';
        if (dotted) len.pop_back();
        int value = std::stoi(len);
        // The length must divide the whole note exactly, as a rounded one would shift what
        // follows: at division 480, 1920 ticks cannot be split into sevenths.
        if (value <= 0 || (song_.division * 4) % value != 0) Fail(t.line, "bad length " + t.text);
        uint32_t ticks = song_.division * 4 / value;
        if (dotted) ticks += ticks / 2;
        if (what != "r") {
            std::vector<std::string> keys;
            if (what.front() == '[' && what.back() == ']') {
                std::stringstream list(what.substr(1, what.size() - 2));
                std::string k;
                while (std::getline(list, k, ',')) keys.push_back(k);
            } else {
                keys.push_back(what);
            }
            for (const std::string& k : keys) {
                int key = KeyOf(k, t.line);
                if (key < 0 || key > 127) Fail(t.line, "note out of range " + k);
                // Notes of a chord share this tick, since the counter moves on only after the
                // loop.
                track.notes.push_back({tick_, ticks, key});
            }
        }
        tick_ += ticks;
    }

    Song& song_;
    const std::map<std::string, std::vector<Token>>& patterns_;
    uint32_t tick_ = 0;
    uint32_t barStart_ = 0;
};

// Seven bits to a byte, the highest group first, with the top bit set on all but the last: 200
// becomes 81 48 in hex. The groups are found lowest first, hence the buffer; five bytes hold any
// 32-bit value.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7F;
    while (v >>= 7) bytes[n++] = 0x80 | (v & 0x7F);
    while (n) out.push_back(bytes[--n]);
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((v >> s) & 0xFF);
}

struct Event {
    uint32_t tick;
    int order;  // at the same tick: settings, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Chunk(std::vector<Event> events, uint32_t endTick) {
    // Offs sort before ons at the same tick, or the end of one note would silence a repeat of the
    // same key starting there. The stable sort leaves settings in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<uint8_t> data;
    uint32_t now = 0;
    for (const Event& e : events) {
        // MIDI stores the time since the previous event, so the events have to be in order by now.
        PutVarLen(data, e.tick - now);
        data.insert(data.end(), e.bytes.begin(), e.bytes.end());
        now = e.tick;
    }
    // The end mark sits at the song's end, not at the last event, so that closing rests are kept.
    PutVarLen(data, endTick - now);
    data.insert(data.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    // The length counts the data alone, without the tag and the length itself, and is known only
    // once the events are written.
    PutBe32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

Event Meta(uint32_t tick, uint8_t type, const std::vector<uint8_t>& payload) {
    // Every meta length here is below 128, so it reads the same as one byte or
    // as a variable-length number.
    Event e{tick, 0, {0xFF, type, static_cast<uint8_t>(payload.size())}};
    e.bytes.insert(e.bytes.end(), payload.begin(), payload.end());
    return e;
}

Event Name(const std::string& name) { return Meta(0, 0x03, std::vector<uint8_t>(name.begin(), name.end())); }

}  // namespace

// Bodies stay tokens until the last line is read, so a track may use a pattern defined below it,
// and division and time may follow the tempos they affect.
Song Parse(const std::string& text) {
    Song song;
    std::map<std::string, std::vector<Token>> patterns;
    struct Pending {
        Track track;
        std::vector<Token> tokens;
        int line;
    };
    std::vector<Pending> tracks;
    std::vector<std::pair<std::vector<int>, int>> tempos;
    // Points at the token list being filled, or is null between bodies. tracks grows only while it
    // is null, so the pointer is not left dangling; map entries do not move.
    std::vector<Token>* body = nullptr;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (body) {
            // Inside a body only a leading end is special; words such as tempo or track are taken
            // as tokens there.
            if (word == "end") {
                body = nullptr;
                continue;
            }
            do body->push_back({word, number});
            while (words >> word);
            continue;
        }
        if (word == "division") {
            words >> song.division;
        } else if (word == "time") {
            words >> song.beatsPerBar >> song.beatUnit;
        } else if (word == "tempo") {
            int bar = 0, beat = 0, bpm = 0;
            if (!(words >> bar >> beat >> bpm) || bpm <= 0) Fail(number, "bad tempo");
            tempos.push_back({{bar, beat, bpm}, number});
        } else if (word == "pattern") {
            std::string name;
            if (!(words >> name) || patterns.count(name)) Fail(number, "bad or repeated pattern");
            body = &patterns[name];
        } else if (word == "track") {
            // The line is kept so that a wrong track length can be reported against the track's
            // heading.
            Pending p{{}, {}, number};
            if (!(words >> p.track.name >> p.track.channel >> p.track.program >> p.track.velocity >> p.track.pan))
                Fail(number, "bad track line");
            if (p.track.channel < 0 || p.track.channel > 15 || p.track.program < 0 || p.track.program > 127)
                Fail(number, "bad channel or program");
            tracks.push_back(std::move(p));
            body = &tracks.back().tokens;
        } else {
            Fail(number, "unknown word " + word);
        }
    }
    if (body) Fail(0, "missing end");
    // The MIDI header has 16 bits for this, and a set top bit would mean time-code units instead
    // of ticks per quarter note.
    if (song.division <= 0 || song.division > 0x7FFF) Fail(0, "bad division");
    uint32_t beat = song.division * 4 / song.beatUnit;
    // Bars and beats count from 0: in 3/4 at division 480, bar 2 beat 1 is (2 * 3 + 1) * 480 =
    // 3360 ticks.
    for (const auto& [t, number] : tempos)
        song.tempos.push_back({static_cast<uint32_t>(t[0] * song.beatsPerBar + t[1]) * beat, t[2]});
    // Sorted so that the first entry is the earliest, which the next check relies on.
    std::sort(song.tempos.begin(), song.tempos.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    if (song.tempos.empty() || song.tempos[0].tick != 0) Fail(0, "the song needs a tempo at its start");
    for (Pending& p : tracks) {
        Reader reader(song, patterns);
        reader.Play(p.tokens, p.track);
        // The first track sets the length of the song and the others have to match it.
        if (song.tracks.empty()) song.endTick = reader.Tick();
        else if (reader.Tick() != song.endTick) Fail(p.line, "track " + p.track.name + " has a different length");
        song.tracks.push_back(std::move(p.track));
    }
    return song;
}

std::vector<uint8_t> WriteMidi(const Song& song) {
    // The header holds 6 bytes of data: format 1, meaning tracks played together, then the track
    // count and the division, high byte first.
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    // One more for the conductor track.
    uint16_t count = static_cast<uint16_t>(song.tracks.size() + 1);
    out.push_back(count >> 8);
    out.push_back(count & 0xFF);
    out.push_back(song.division >> 8);
    out.push_back(song.division & 0xFF);

    std::vector<Event> conductor = {Name("Tintorel 5"),
                                    Meta(0, 0x58, {static_cast<uint8_t>(song.beatsPerBar), 2, 24, 8}),
                                    Meta(0, 0x59, {0, 0})};
    for (const Tempo& t : song.tempos) {
        // Microseconds per quarter note, stored in three bytes with the highest first: 120 beats a
        // minute give 500000, or 07 A1 20 in hex. Parse has refused a bpm of 0.
        uint32_t us = 60000000u / t.bpm;
        conductor.push_back(Meta(t.tick, 0x51, {static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                                               static_cast<uint8_t>(us)}));
    }
    std::vector<uint8_t> chunk = Chunk(conductor, song.endTick);
    out.insert(out.end(), chunk.begin(), chunk.end());

    for (const Track& track : song.tracks) {
        uint8_t ch = static_cast<uint8_t>(track.channel);
        std::vector<Event> events = {Name(track.name)};
        // Channel 9, counted from 0, is the percussion channel of General MIDI, where keys choose
        // the instruments, so no program is sent.
        if (ch != 9) events.push_back({0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(track.program)}});
        events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, 100}});
        events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(track.pan)}});
        events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 91, 40}});
        for (const Note& n : track.notes) {
            // Percussion sounds on its own; a short note keeps the channel tidy.
            uint32_t length = ch == 9 ? std::min<uint32_t>(n.length, song.division / 4) : n.length;
            // Accent the first beat of each bar a little.
            int accent = (n.tick % (song.division * song.beatsPerBar)) == 0 ? 8 : 0;
            // The floor is 1 because a note-on with velocity 0 means note-off; at the top, 120 + 8
            // is held to 127.
            uint8_t velocity = static_cast<uint8_t>(std::clamp(track.velocity + accent, 1, 127));
            events.push_back({n.tick, 2, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(n.key), velocity}});
            // Pushed right after its note-on although it belongs later; Chunk puts it in its
            // place.
            events.push_back({n.tick + length, 1, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(n.key), 64}});
        }
        chunk = Chunk(events, song.endTick);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

}  // namespace score

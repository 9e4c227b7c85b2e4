/*
 * Builds each sound by adding notes into a buffer of doubles whose length the caller has already
 * fixed, so overlapping notes mix and whatever runs past the end is cut off. A voice picks one of
 * three generators: decaying sine partials, a noise-filled ring or a gliding sine. Sums may leave
 * -1..1 while notes are added, so Finish is meant to run after the last note and before a writer,
 * which clamps whatever is still out of range.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/little_endian.h"

namespace synth {

using resgen::PutLe16;
using resgen::PutLe32;

namespace {

struct Partial {
    double ratio;
    double amp;
    double decay;  // seconds to fall to 1/e
};

void AddPartials(Buffer& out, double start, double hz, double amp, const Partial* partials, int count,
                 double attack, double tremolo = 0) {
    int first = static_cast<int>(std::lround(start * kRate));
    for (int p = 0; p < count; ++p) {
        double f = hz * partials[p].ratio;
        // Partials near half the sample rate would alias, so those above 9922.5 Hz are dropped: a
        // 9.2 ratio on 1318.5 Hz gives about 12130 Hz and is skipped.
        if (f > kRate * 0.45) continue;
        for (int n = first; n < static_cast<int>(out.size()); ++n) {
            double t = (n - first) / static_cast<double>(kRate);
            double env = std::exp(-t / partials[p].decay) * std::min(1.0, t / attack);
            // The envelope is also 0 at the very start, so the attack must be over before a tiny
            // value can end the partial.
            if (env < 1e-5 && t > attack) break;
            double trem = tremolo > 0 ? 1 - 0.25 * (1 - std::cos(2 * M_PI * tremolo * t)) : 1;
            out[n] += amp * partials[p].amp * env * trem * std::sin(2 * M_PI * f * t);
        }
    }
}

// Karplus-Strong string, softened by a two-point average.
void AddPluck(Buffer& out, double start, double hz, double amp, uint32_t seed) {
    int first = static_cast<int>(std::lround(start * kRate));
    // The ring holds one cycle in whole samples, so pitch moves in steps: 880 Hz gives 25.06,
    // rounded to 25.
    int period = std::max(2, static_cast<int>(std::lround(kRate / hz)));
    std::vector<double> ring(period);
    // The noise depends on the seed alone, so the same seed gives the same samples on every run.
    uint32_t state = seed * 2654435761u + 1;
    for (double& v : ring) {
        state = state * 1664525u + 1013904223u;
        v = ((state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
    // A softer start: smooth the initial noise twice.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < period; ++i) ring[i] = 0.5 * (ring[i] + ring[(i + 1) % period]);
    int i = 0;
    for (int n = first; n < static_cast<int>(out.size()); ++n) {
        double v = ring[i];
        int j = (i + 1) % period;
        // Averaging neighbours on each trip round the ring dulls high frequencies fastest, and
        // 0.996 makes the rest die away too.
        ring[i] = 0.996 * 0.5 * (ring[i] + ring[j]);
        i = j;
        out[n] += amp * v;
    }
}

// A bubble: a sine whose pitch rises quickly as it fades.
void AddBubble(Buffer& out, double start, double hz, double amp) {
    int first = static_cast<int>(std::lround(start * kRate));
    double phase = 0;
    for (int n = first; n < static_cast<int>(out.size()); ++n) {
        double t = (n - first) / static_cast<double>(kRate);
        double env = std::exp(-t / 0.05) * std::min(1.0, t / 0.004);
        if (t > 0.3) break;
        double f = hz * (1 + 1.6 * t / 0.1);
        // Phase is summed step by step because f keeps changing; it reaches 2.6 times hz after 0.1
        // s.
        phase += 2 * M_PI * f / kRate;
        out[n] += amp * env * std::sin(phase);
    }
}

void WriteWave(const std::string& path, const std::vector<uint8_t>& data, int bits) {
    std::vector<uint8_t> out;
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    int block = bits / 8;
    tag("RIFF");
    // The RIFF size counts the pad byte but the data size does not: 3 data bytes give 40 here and
    // 3 below.
    PutLe32(out, 4 + 8 + 16 + 8 + static_cast<uint32_t>(data.size()) + (data.size() & 1));
    tag("WAVE");
    tag("fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1);  // PCM
    PutLe16(out, 1);  // mono
    PutLe32(out, kRate);
    PutLe32(out, kRate * block);
    PutLe16(out, block);
    PutLe16(out, bits);
    tag("data");
    PutLe32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path);
    size_t written = std::fwrite(out.data(), 1, out.size(), f);
    // Closing comes first in the test so the file is closed even after a short write, and errors
    // in the final flush are caught.
    if (std::fclose(f) != 0 || written != out.size()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void AddNote(Buffer& out, Voice voice, double start, double hz, double amp, uint32_t seed) {
    switch (voice) {
        case Voice::kMarimba: {
            static const Partial p[] = {{1, 1, 0.22}, {3.93, 0.25, 0.05}, {9.2, 0.04, 0.02}};
            AddPartials(out, start, hz, amp, p, 3, 0.002);
            break;
        }
        case Voice::kBell: {
            static const Partial p[] = {{1, 1, 0.5}, {2.76, 0.35, 0.18}, {5.4, 0.15, 0.08}, {8.93, 0.06, 0.04}};
            AddPartials(out, start, hz, amp, p, 4, 0.002);
            break;
        }
        case Voice::kKalimba: {
            static const Partial p[] = {{1, 1, 0.3}, {2.0, 0.12, 0.1}, {5.9, 0.25, 0.02}};
            AddPartials(out, start, hz, amp, p, 3, 0.003);
            break;
        }
        case Voice::kVibraphone: {
            static const Partial p[] = {{1, 1, 0.6}, {4.0, 0.2, 0.1}, {10.0, 0.05, 0.03}};
            AddPartials(out, start, hz, amp, p, 3, 0.004, 7.0);
            break;
        }
        case Voice::kPluck:
            AddPluck(out, start, hz, amp, seed);
            break;
        case Voice::kBubble:
            AddBubble(out, start, hz, amp);
            break;
    }
}

void Finish(Buffer& out, double peak, double fadeIn, double fadeOut) {
    double top = 0;
    for (double v : out) top = std::max(top, std::fabs(v));
    // A silent buffer has no peak to divide by and stays as it is.
    if (top > 0)
        for (double& v : out) v *= peak / top;
    int in = static_cast<int>(fadeIn * kRate), tail = static_cast<int>(fadeOut * kRate);
    int n = static_cast<int>(out.size());
    // The fades follow the scaling and take the outermost samples to exactly 0. A fade of 0
    // seconds skips its loop, which keeps a repeating sound's ends intact.
    for (int i = 0; i < std::min(in, n); ++i) out[i] *= i / static_cast<double>(in);
    for (int i = 0; i < std::min(tail, n); ++i) out[n - 1 - i] *= i / static_cast<double>(tail);
}

void WriteWave16(const std::string& path, const Buffer& samples) {
    std::vector<uint8_t> data;
    for (double v : samples) {
        long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767);
        PutLe16(data, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    WriteWave(path, data, 16);
}

void WriteWave8(const std::string& path, const Buffer& samples) {
    std::vector<uint8_t> data;
    // 8-bit PCM is unsigned around 128, so -1, 0 and 1 become 1, 128 and 255.
    for (double v : samples) data.push_back(static_cast<uint8_t>(128 + std::lround(std::clamp(v, -1.0, 1.0) * 127)));
    WriteWave(path, data, 8);
}

}  // namespace synth

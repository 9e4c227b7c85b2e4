// Synthesises the 38 sound effects into the folder given and writes the list
// the resource packer reads: 34 short fill tunes (1-4 16-bit, 5-34 8-bit), the
// fill and clear loops (35, 36), the clear start (37) and the click (38).

#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "sound/synth.h"

namespace {

using synth::Buffer;
using synth::Voice;

// C major pentatonic over two octaves: every figure stays consonant.
const int kScale[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * synth::kRate + 1e-6), 0.0); }

// Fill sound id: a little tune whose voice, figure and key note come from the id.
Buffer FillSound(int id, double seconds) {
    Buffer out = Silence(seconds);
    const Voice voices[] = {Voice::kMarimba, Voice::kBell, Voice::kKalimba, Voice::kVibraphone, Voice::kPluck};
    // No two ids share voice, figure and key note.
    int k = id - 1;
    Voice voice = voices[k % 5];
    int figure = (k / 5) % 6;
    int root = (k / 5 + k) % 5;
    auto note = [&](int step, double at, double amp) {
        synth::AddNote(out, voice, at, synth::NoteHz(kScale[root + step]), amp, id * 7 + step);
    };
    switch (figure) {
        case 0:  // rising
            note(0, 0, 1);
            note(2, 0.07, 0.9);
            note(4, 0.14, 0.85);
            break;
        case 1:  // falling
            note(4, 0, 1);
            note(2, 0.07, 0.9);
            note(0, 0.14, 0.9);
            break;
        case 2:  // chime and its octave
            note(0, 0, 1);
            note(5, 0.1, 0.7);
            break;
        case 3:  // a sweet fifth, struck together
            note(0, 0, 0.8);
            note(3, 0.012, 0.6);
            break;
        case 4:  // up and back
            note(1, 0, 0.9);
            note(3, 0.08, 1);
            note(1, 0.16, 0.8);
            break;
        default:  // bubbles rising through the colour
            for (int b = 0; b < 4; ++b)
                synth::AddNote(out, Voice::kBubble, 0.07 * b, synth::NoteHz(kScale[root + b] - 12), 1 - 0.12 * b);
            break;
    }
    synth::Finish(out, 0.7, 0.002, 0.08);
    return out;
}

// A steady chord whose every partial completes whole cycles in the loop's
// length, so the loop repeats without a seam; flutter gives a swell of that
// many whole cycles per loop (0 for a still chord).
Buffer LoopSound(const int* harmonics, int count, int flutter) {
    const int length = 1102;  // 0.05 s; 22050 / 1102 Hz is the loop's own frequency
    Buffer out(length, 0.0);
    for (int n = 0; n < length; ++n) {
        double t = n / static_cast<double>(length);
        double v = 0;
        for (int h = 0; h < count; ++h) v += std::sin(2 * M_PI * harmonics[h] * t + h) / (h + 1.5);
        double tremolo = 0.8 + 0.2 * std::cos(2 * M_PI * flutter * t);
        out[n] = v * tremolo;
    }
    synth::Finish(out, 0.3, 0, 0);
    return out;
}

Buffer ClearStart() {
    Buffer out = Silence(0.41);
    // A quick sparkle falling down the scale, like a wipe across the page.
    for (int i = 0; i < 6; ++i)
        synth::AddNote(out, Voice::kBell, 0.045 * i, synth::NoteHz(kScale[10 - i]), 1 - 0.1 * i);
    synth::Finish(out, 0.65, 0.002, 0.06);
    return out;
}

Buffer Click() {
    Buffer out = Silence(0.105);
    // A soft wooden tock.
    synth::AddNote(out, Voice::kMarimba, 0, 1318.5, 1.0);
    synth::AddNote(out, Voice::kMarimba, 0, 659.3, 0.5);
    for (size_t n = 0; n < out.size(); ++n) out[n] *= std::exp(-static_cast<double>(n) / (0.025 * synth::kRate));
    synth::Finish(out, 0.6, 0.0015, 0.02);
    return out;
}

void Run(const std::string& dir) {
    std::ofstream list(dir + "/waves.list");
    auto add = [&](int id, const Buffer& b, bool sixteen) {
        std::string file = "wave" + std::to_string(id) + ".wav";
        if (sixteen) synth::WriteWave16(dir + "/" + file, b);
        else synth::WriteWave8(dir + "/" + file, b);
        list << "WAVE " << id << " " << file << "\n";
    };
    for (int id = 1; id <= 34; ++id) {
        double seconds = id <= 4 ? 0.45 : 0.42 + 0.01 * ((id * 7) % 6);
        add(id, FillSound(id, seconds), id <= 4);
    }
    const int fillChord[] = {20, 25, 30, 40};   // about 400, 500, 600, 800 Hz: a major chord
    const int clearChord[] = {18, 27, 36, 54};  // an open fifth, lower and airier
    add(35, LoopSound(fillChord, 4, 0), true);
    add(36, LoopSound(clearChord, 4, 1), true);
    add(37, ClearStart(), true);
    add(38, Click(), true);
    list.close();
    if (!list) throw std::runtime_error("cannot write the wave list");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        Run(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

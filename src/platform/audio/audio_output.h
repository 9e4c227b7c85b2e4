#pragma once
// The program's one audio output device. The sound effects and the built-in
// synthesizer are its two sources; each adds its samples into the device's
// buffer, the music first and the effects over it. Opened on first need; a
// machine without sound keeps it closed and everything stays silent.

#include <cstdint>

namespace plat {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Adds frames frames of interleaved samples, channels per frame, into out.
    // Runs on the audio thread: no allocation, no locks that the main thread
    // holds for long.
    virtual void Render(float* out, int frames, int channels) = 0;
};

// True once the device is open. A failed open is not retried.
bool OpenAudioOutput();
// Closes the device; a later OpenAudioOutput opens it afresh.
void CloseAudioOutput();

int AudioOutputRate();
int AudioOutputChannels();
int AudioOutputBufferFrames();
// Counts the opens, so that what was made for an earlier device can be told apart.
unsigned AudioOutputGeneration();
// Frames the device has taken from the program since it was opened.
uint64_t AudioFramesRendered();

enum class AudioSlot { Music, Effects };
// Attaches or (with null) detaches a source; returns once the audio thread no
// longer uses the previous one.
void SetAudioSource(AudioSlot slot, AudioSource* source);

}  // namespace plat

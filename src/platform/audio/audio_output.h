#pragma once
// The program's one audio output device. The sound effects and the built-in
// synthesizer are its two sources; each adds its samples into the device's
// buffer, the music first and the effects over it. Opened on first need (from
// any thread); a machine without sound keeps it closed and everything stays
// silent.

#include <cstdint>

#include "platform/audio/multimedia_timer.h"

namespace plat {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Adds frames frames of interleaved samples, channels per frame, into out;
    // false when it added nothing. Runs on the audio thread: no allocation, no
    // locks that another thread holds for long.
    virtual bool Render(float* out, int frames, int channels) = 0;
};

// True once the device is open. A failed open is not retried.
bool OpenAudioOutput();
// Closes the device; a later OpenAudioOutput opens it afresh.
void CloseAudioOutput();
// After a while with nothing to play, the open device lets the sound system
// go (its thread and the sound server's stream end) while it stays open for
// the program, with its rate, channels, generation and frame count (not on
// SDL's disk driver, whose file would start afresh). A source
// calls this before anything that may sound; it returns once the device runs
// again.
void WakeAudioOutput();
// False while the open device rests for the quiet (and while it is closed).
bool AudioOutputRunning();

// The latency the stream asks of a sound server, in milliseconds: the user's
// PULSE_LATENCY_MSEC, else the program's own choice.
int AudioServerLatencyMs();
int AudioOutputRate();
int AudioOutputChannels();
int AudioOutputBufferFrames();
// Counts the opens, so that what was made for an earlier device can be told apart.
unsigned AudioOutputGeneration();
// Frames the device has taken from the program since it was opened. Inside a
// source's Render: the number of the first frame it renders.
uint64_t AudioFramesRendered();

enum class AudioSlot { Music, Effects };
// Attaches or (with null) detaches a source; returns once the audio thread no
// longer uses the previous one.
void SetAudioSource(AudioSlot slot, AudioSource* source);
// The level a source is heard at, 0 to 100 percent of its samples (100 at
// first), applied in this output's mix and never to the system's volume.
void SetAudioLevel(AudioSlot slot, int percent);

// A timer clock that runs with the sound: its time is that of the frame a
// little way ahead of the one the device is rendering, so a timer on it wakes
// once per buffer and what it sends is due a fixed lookahead later. When the
// device is closed or stalls it goes on with the monotonic clock's pace.
TimerClock* AudioOutputClock();
// The frame of the open device that a time of AudioOutputClock() names.
uint64_t AudioClockFrame(uint64_t nanos);

}  // namespace plat

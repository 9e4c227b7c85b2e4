#pragma once
// The wave player behind PlaySound: RIFF/WAVE images played from memory, one
// at a time. A new request ends the sound still playing; a loop repeats without
// a gap; a null image plays nothing and ends the current sound. Images are
// decoded to the output's format once (PrepareWave at load time), so that a
// play request only swaps a pointer.

#include <cstddef>
#include <cstdint>

namespace plat {

inline constexpr unsigned SND_SYNC = 0x0000;
inline constexpr unsigned SND_ASYNC = 0x0001;
inline constexpr unsigned SND_NODEFAULT = 0x0002;
inline constexpr unsigned SND_MEMORY = 0x0004;
inline constexpr unsigned SND_LOOP = 0x0008;

// Decodes image (size bytes) for later play; opens the audio output if need
// be. Returns 1 when the image can be played, 0 without audio or when the image
// is not a PCM wave. The image must stay in memory while it can be played.
int PrepareWave(const void* image, size_t size);
// The same on the player's own thread: returns at once; the image is decoded
// (and the output opened) in the background, before any later request of the
// same thread to play it is carried out.
void PrepareWaveLater(const void* image, size_t size);

// Plays image (a RIFF/WAVE image in memory; SND_MEMORY is assumed), or with a
// null image stops the current sound. An image that was not prepared is decoded
// here, once. Returns 1 when a sound was started.
int PlaySound(const void* image, void* module, unsigned flags);

// The image now sounding (null when silent) and whether it loops.
const void* PlayingWave(bool* looping);

// Counts the sounds whose first samples have left the audio callback, so a
// caller can see when a requested sound has really started.
uint64_t WavesStarted();

}  // namespace plat

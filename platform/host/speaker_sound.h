// The PC speaker heard through the sound card: the square wave that timer
// channel 2 and port 61h make, played through SDL2's audio. Each change is
// placed in the sample stream by the time it happened, so note lengths are
// sample-exact and the wave's phase runs on across a change of pitch: no gap
// or click between notes that the PC did not make.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// True when this build can sound the speaker (it has SDL2).
bool speaker_sound_supported();

class SpeakerSound {
public:
    // Opens the audio output (SDL_AUDIODRIVER chooses the driver, as SDL
    // does). Returns null when this build has no sound or no device opens;
    // when SDL2 itself is missing, `problem` (if given) gets a one-line
    // reason naming the package.
    static std::unique_ptr<SpeakerSound> open(std::string* problem = nullptr);
    virtual ~SpeakerSound() = default;

    // The speaker turned on at hz or off, at `at_us` microseconds of the
    // monotonic clock (the time it happened; may lie a little ahead).
    // Callable from any thread.
    virtual void set(bool on, double hz, int64_t at_us) = 0;
};

// Microseconds of the monotonic clock, the time base of SpeakerSound::set.
int64_t speaker_clock_us();

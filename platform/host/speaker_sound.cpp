// The speaker's square wave through SDL2's audio.
#include "speaker_sound.h"

#include <ctime>

int64_t speaker_clock_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

#if QUORVEX_HAVE_SDL

#include <SDL.h>
#include "sdl_library.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace {

constexpr int sample_rate = 48000;
// 480 samples are 10 ms: the block SDL asks for at a time.
constexpr int block_samples = 480;
// A change is placed this far behind the samples made so far when the
// stream's time is anchored anew, so it still lies ahead of the callback.
constexpr int64_t lead_samples = 3 * block_samples;
// The stream's time is anchored anew when a change would lie further ahead
// than this (the sound card's clock runs slower than the host's).
constexpr int64_t max_lead_samples = sample_rate / 2;
constexpr int16_t amplitude = 6000;

struct Change {
    int64_t at;  // sample number
    bool on;
    double hz;
};

class SdlSpeakerSound final : public SpeakerSound {
public:
    // Opens the device; `problem` says why not when SDL2 is missing.
    bool start(std::string& problem) {
        if (!sdl_library_load(problem)) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = sample_rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = block_samples;
        want.callback = [](void* self, Uint8* out, int bytes) {
            static_cast<SdlSpeakerSound*>(self)->fill(reinterpret_cast<int16_t*>(out), bytes / 2);
        };
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    ~SdlSpeakerSound() override {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The last part of SDL in use: all of it goes, so nothing is left behind.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    void set(bool on, double hz, int64_t at_us) override {
        std::lock_guard<std::mutex> lock(mutex_);
        int64_t at = anchor_sample_ + (at_us - anchor_us_) * sample_rate / 1000000;
        // The stream's time is anchored to the host's clock once, and anew
        // only when the two have drifted apart: a change that would already
        // be past, or lie too far ahead. Silence between changes keeps its
        // length, to the sample.
        if (!anchored_ || at < made_ || at > made_ + max_lead_samples) {
            anchored_ = true;
            anchor_us_ = at_us;
            anchor_sample_ = made_ + lead_samples;
            at = anchor_sample_;
        }
        if (!changes_.empty()) at = std::max(at, changes_.back().at);
        changes_.push_back(Change{at, on, hz});
    }

private:
    // The audio thread: the next samples of the wave.
    void fill(int16_t* out, int count) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int i = 0; i < count; ++i) {
            const int64_t n = made_ + i;
            while (!changes_.empty() && changes_.front().at <= n) {
                on_ = changes_.front().on;
                step_ = changes_.front().hz / sample_rate;
                changes_.pop_front();
            }
            if (!on_) {
                out[i] = 0;
                continue;
            }
            out[i] = phase_ < 0.5 ? amplitude : int16_t(-amplitude);
            phase_ += step_;
            if (phase_ >= 1.0) phase_ -= 1.0;
            if (phase_ >= 1.0) phase_ = 0;  // above the sample rate: no wave to make
        }
        made_ += count;
    }

    SDL_AudioDeviceID device_ = 0;
    std::mutex mutex_;
    std::deque<Change> changes_;
    bool anchored_ = false;
    int64_t anchor_us_ = 0;
    int64_t anchor_sample_ = 0;
    int64_t made_ = 0;  // samples handed to the device so far
    bool on_ = false;
    double step_ = 0;   // the wave's advance per sample, in periods
    double phase_ = 0;  // where in its period the wave is, 0-1
};

}  // namespace

bool speaker_sound_supported() { return true; }

std::unique_ptr<SpeakerSound> SpeakerSound::open(std::string* problem) {
    auto sound = std::make_unique<SdlSpeakerSound>();
    std::string why;
    if (!sound->start(why)) {
        if (problem) *problem = why;
        return nullptr;
    }
    return sound;
}

#else

bool speaker_sound_supported() { return false; }

std::unique_ptr<SpeakerSound> SpeakerSound::open(std::string*) { return nullptr; }

#endif

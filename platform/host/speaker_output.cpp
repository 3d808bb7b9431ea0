// The speaker's way out of a host: sound card, bell or nothing.
#include "speaker_output.h"

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "pc_report.h"

namespace {

bool exists(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

// A sound server's socket or a sound card's playback device is there, or
// SDL_AUDIODRIVER names the driver: opening the audio is worth trying (an
// attempt without one would have the sound library complain on the
// terminal).
bool audio_present() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::string dir = run;
        if (exists(dir + "/pulse/native") || exists(dir + "/pipewire-0")) return true;
    }
    bool playback = false;
    if (DIR* snd = opendir("/dev/snd")) {
        while (dirent* e = readdir(snd)) {
            const std::string name = e->d_name;
            if (name.compare(0, 3, "pcm") == 0 && name.back() == 'p') playback = true;
        }
        closedir(snd);
    }
    return playback;
}

}  // namespace

bool local_desktop_session() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return !set("SSH_CONNECTION") && (set("DISPLAY") || set("WAYLAND_DISPLAY")) && audio_present();
}

SpeakerOutput::SpeakerOutput(SoundKind sound, bool desktop, std::function<void()> bell)
    : bell_(std::move(bell)) {
    if (sound == SoundKind::off) {
        bell_ = nullptr;
        return;
    }
    if (sound == SoundKind::speaker || (sound == SoundKind::automatic && desktop && audio_present())) {
        std::string problem;
        sound_ = SpeakerSound::open(&problem);
        if (!sound_ && sound == SoundKind::speaker)
            pc_report("quorvex: QUORVEX_SOUND=speaker: %s; the speaker sounds as the bell\n",
                      problem.empty() ? "no sound device opens" : problem.c_str());
    }
}

void SpeakerOutput::speaker(bool on, double hz) {
    const int64_t now = speaker_clock_us();
    if (sound_) {
        sound_->set(on, hz, now);
    } else if (on && !on_ && bell_ && limit_.allow(now)) {
        bell_();  // the bell rings once as a tone starts
    }
    on_ = on;
}

// Where a host sends the PC's speaker: the sound card (the square wave),
// the bell (a few a second at most), or nowhere, as QUORVEX_SOUND chooses.
#pragma once

#include <functional>
#include <memory>

#include "settings.h"
#include "speaker_sound.h"
#include "bell_limit.h"

// True when the program runs on this machine's own desktop session: a
// display is there (DISPLAY or WAYLAND_DISPLAY), it did not come in over
// SSH (SSH_CONNECTION unset), and a sound server or card is there (or
// SDL_AUDIODRIVER names a driver), so a sound card here is heard by its user.
bool local_desktop_session();

class SpeakerOutput {
public:
    // sound: the setting. desktop: the sound card here is the user's (see
    // local_desktop_session); `auto` takes it only then and when audio is
    // there at all, else the bell.
    // `speaker` with no device that opens is reported on standard error
    // and sounds as the bell. bell rings the host's bell (may be empty).
    SpeakerOutput(SoundKind sound, bool desktop, std::function<void()> bell);

    // The speaker turned on at hz, or off, now. Called with the PC lock held.
    void speaker(bool on, double hz);

    // True when the speaker is heard through the sound card.
    bool through_sound_card() const { return sound_ != nullptr; }

    // The program has ended: the sound card is let go (and SDL with it when
    // nothing else uses it). The speaker is silent from here on.
    void close() {
        sound_.reset();
        bell_ = nullptr;
    }

private:
    std::unique_ptr<SpeakerSound> sound_;
    std::function<void()> bell_;
    BellLimit limit_;
    bool on_ = false;
};

#!/usr/bin/env bash
# The speaker heard: a program's tones (440 Hz for 500 ms, then a melody of
# three notes straight after each other) through SDL's disk audio driver,
# measured from the samples it wrote: each frequency within 1 %, each length
# within 10 ms, silence after nosound. Through the window host and through
# the terminal host on this machine's own desktop; over SSH the terminal
# host rings the bell instead, and a program clicking the speaker 100,000
# times rings it only a few times a second.
name=sound
set -uo pipefail
here="${BASH_SOURCE[0]%/*}"
source "$here/x_session.sh" || exit 1
# What SDL keeps for the life of the process is not the program's leak.
export LSAN_OPTIONS="suppressions=$(cd "$here" && pwd)/sdl.lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
tones="$build/tests/tones"
clicks="$build/tests/clicks"
tone_lengths="$build/tests/tone_lengths"
[ -x "$tones" ] || skip "this build has no sound (SDL2 was missing)"
need tmux

# Lengths within 10 ms; under ThreadSanitizer, whose program thread runs
# many times slower between the speaker's changes, within 25 ms (the
# frequencies and their order are checked as ever).
within=10
if ldd "$tones" 2>/dev/null | grep -q libtsan; then within=25; fi

# Checks the tones measured in the samples file $1 (48000 a second).
check_tones() {
    local samples=$1 what=$2 measured
    [ -s "$samples" ] || fail "$what: no samples were written"
    measured=$("$tone_lengths" "$samples" 48000)
    echo "$what: as measured from the samples"
    sed 's/^/    /' <<< "$measured"
    awk -v what="$what" -v within="$within" '
        function near(got, want, within) { return got >= want - within && got <= want + within }
        $1 == "tone" { hz[++n] = $2; ms[n] = $3; last = "tone" }
        $1 == "silence" { if (n == 1 && !gap) gap = $2; last = "silence" }
        END {
            split("440 523 659 784", want_hz, " ")
            split("500 200 200 200", want_ms, " ")
            if (n != 4) { print what ": " n " tones, want 4"; exit 1 }
            for (i = 1; i <= 4; ++i) {
                if (!near(hz[i], want_hz[i], want_hz[i] / 100)) { print what ": tone " i " at " hz[i] " Hz, want " want_hz[i] " within 1 %"; exit 1 }
                if (!near(ms[i], want_ms[i], within)) { print what ": tone " i " lasts " ms[i] " ms, want " want_ms[i] " within " within; exit 1 }
            }
            if (!near(gap, 300, within)) { print what ": the silence after the first tone lasts " gap " ms, want 300 within " within; exit 1 }
            if (last != "silence") { print what ": no silence after nosound"; exit 1 }
        }' <<< "$measured" || fail "$what: the tones are not the program's"
}

start_display
export SDL_AUDIODRIVER=disk QUORVEX_SOUND=speaker

# The window host.
SDL_DISKAUDIOFILE="$work/window.raw" QUORVEX_HOST=window "$tones" 2>"$work/terminal.log" ||
    fail "tones in the window ended with status $?"
check_tones "$work/window.raw" "window host"

# The terminal host, on this machine's desktop (DISPLAY set, no SSH) with
# the sound left to choose itself.
unset QUORVEX_SOUND
socket="quorvex-sound-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup_tmux() { tm kill-server 2>/dev/null; }
trap 'cleanup_tmux; cleanup' EXIT
run_in_tmux() {  # run_in_tmux BYTES_FILE COMMAND...: the pane's output bytes go to BYTES_FILE
    local bytes=$1
    shift
    : > "$bytes"
    tm kill-server 2>/dev/null
    # A server just killed may still be on its way out: try again for a moment.
    for _ in $(seq 50); do
        tm new-session -d -x 80 -y 25 "sleep 0.5; $(printf '%q ' "$@"); echo \$? > $work/status; sleep 60" \
            2>/dev/null && break
        sleep 0.1
    done
    tm pipe-pane -o -t 0 "cat >> $(printf '%q' "$bytes")"
    rm -f "$work/status"
    for _ in $(seq 300); do [ -s "$work/status" ] && break; sleep 0.05; done
    [ -s "$work/status" ] || fail "$* did not end in the terminal"
    [ "$(cat "$work/status")" == 0 ] || fail "$* ended with status $(cat "$work/status") in the terminal"
    sleep 0.2
}
run_in_tmux "$work/pane" env SDL_DISKAUDIOFILE="$work/terminal.raw" "$tones"
check_tones "$work/terminal.raw" "terminal host"
bells=$(tr -cd '\a' < "$work/pane" | wc -c)
[ "$bells" -eq 0 ] || fail "the terminal host rang $bells bells while the sound card sounded"

# Over SSH the sound card here is not the user's: the bell rings as each
# tone starts (twice), and no samples are written.
run_in_tmux "$work/pane" env SSH_CONNECTION="192.0.2.1 50000 192.0.2.2 22" \
    SDL_DISKAUDIOFILE="$work/ssh.raw" "$tones"
[ -e "$work/ssh.raw" ] && fail "over SSH the terminal host wrote samples"
bells=$(tr -cd '\a' < "$work/pane" | wc -c)
[ "$bells" -eq 2 ] || fail "over SSH the tones rang $bells bells, want 2 (one as each tone starts)"
echo "terminal host over SSH: 2 bells, no samples"

# 100,000 clicks: the bell at most four times a second.
start_ms=$(date +%s%3N)
run_in_tmux "$work/pane" env QUORVEX_SOUND=bell "$clicks"
took_ms=$(($(date +%s%3N) - start_ms))
bells=$(tr -cd '\a' < "$work/pane" | wc -c)
allowed=$((took_ms / 250 + 1))
[ "$bells" -ge 1 ] && [ "$bells" -le "$allowed" ] ||
    fail "100,000 clicks rang $bells bells in $took_ms ms, want 1 to $allowed"
echo "100,000 clicks: $bells bells (at most $allowed in $took_ms ms)"
echo "$name: ok"

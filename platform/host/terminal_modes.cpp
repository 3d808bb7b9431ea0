#include "terminal_modes.h"

#include <algorithm>

namespace {

// The DEC private modes asked about, in the order of the queries: Alt
// sends Esc, the keypad's application mode (DECNKM, set with Esc =),
// bracketed paste, the mouse reports, autowrap, the cursor shown, and
// Backspace's code (DECBKM: only read, never changed).
constexpr int modes[] = {1036, 66, 2004, 1000, 1002, 1003, 1006, 7, 25, 67};
constexpr int decbkm = 67;

int index_of(int mode) {
    const int* at = std::find(std::begin(modes), std::end(modes), mode);
    return at == std::end(modes) ? -1 : int(at - std::begin(modes));
}

void append_number(std::string& s, int n) { s += std::to_string(n); }

}  // namespace

std::string TerminalModes::queries_before_setup() {
    std::string q;
    for (int mode : modes) {
        q += "\x1b[?";
        append_number(q, mode);
        q += "$p";
    }
    q += "\x1b[?4m";
    return q;
}

namespace {
constexpr const char* alt_sends_esc = "\x1b[?1036h";
// modifyOtherKeys level 2 (Ctrl, Alt and Shift with every key), and the
// level then in force asked, which tells whether Ctrl+H has a form of its
// own; the device attributes after it mark the end of the answers.
constexpr const char* modify_other_keys = "\x1b[>4;2m\x1b[?4m\x1b[c";
}  // namespace

std::string TerminalModes::later_setup() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string s;
    if (!alt_set_ && state(1036) == 2) {
        alt_set_ = true;
        s += alt_sends_esc;
    }
    if (!modify_set_ && modify_other_keys_before_ >= 0) {
        modify_set_ = true;
        ++attributes_asked_;
        s += modify_other_keys;
    }
    return s;
}

std::string TerminalModes::later_setup_done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string s;
    if (alt_set_) s += alt_sends_esc;
    if (modify_set_) s += "\x1b[>4;2m";
    return s;
}

void TerminalModes::take(const TerminalAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (answer.kind) {
    case TerminalAnswer::Kind::dec_mode:
        if (int i = index_of(answer.mode); i >= 0 && answer.value >= 0 && answer.value <= 4) states_[i] = answer.value;
        break;
    case TerminalAnswer::Kind::modify_other_keys:
        // The first answer is the level as found, the second the level after the setup.
        if (modify_other_keys_before_ < 0) {
            modify_other_keys_before_ = answer.value;
        } else {
            modify_other_keys_now_ = answer.value;
        }
        break;
    case TerminalAnswer::Kind::device_attributes:
        ++attributes_seen_;
        break;
    }
}

bool TerminalModes::all_answered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return attributes_seen_ >= attributes_asked_;
}

int TerminalModes::state(int mode) const { return states_[index_of(mode)]; }

void TerminalModes::put_back(std::string& out, int mode, char unanswered) const {
    const int s = state(mode);
    const char c = s == 1 ? 'h' : s == 2 ? 'l' : s < 0 ? unanswered : 0;
    if (c == 0) return;  // unknown to the terminal, or fixed: the setup changed nothing
    out += "\x1b[?";
    append_number(out, mode);
    out += c;
}

std::string TerminalModes::keyboard_restore() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string s;
    // The keypad: every terminal starts with its numeric codes.
    const int keypad = state(66);
    s += keypad == 1 ? "\x1b=" : keypad == 0 || keypad >= 3 ? "" : "\x1b>";
    put_back(s, 2004, 'l');
    if (modify_set_) {
        s += "\x1b[>4;";
        append_number(s, modify_other_keys_before_);
        s += 'm';
    }
    // Alt sends Esc: terminals start either way (xterm with the eighth
    // bit, VTE and zutty with Esc); only a change of it is undone.
    if (alt_set_) s += "\x1b[?1036l";
    return s;
}

std::string TerminalModes::mouse_restore() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string s;
    for (int mode : {1006, 1003, 1002, 1000}) put_back(s, mode, 'l');
    put_back(s, 7, 'h');
    return s;
}

std::string TerminalModes::cursor_restore() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string s;
    put_back(s, 25, 'h');
    return s;
}

bool TerminalModes::bs_is_ctrl_backspace() const {
    std::lock_guard<std::mutex> lock(mutex_);
    const int bkm = state(decbkm);
    return (bkm == 2 || bkm == 4) && modify_other_keys_now_ >= 2;
}

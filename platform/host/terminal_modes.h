// The terminal's modes that the host changes, learned from the terminal
// before they are changed and given back exactly as they were.
//
// Before its setup the host asks the terminal for the state of each DEC
// private mode it sets or resets (DECRQM, "CSI ? mode $ p") and for the
// modifyOtherKeys level (XTQMODKEYS, "CSI ? 4 m"), and at the end of its
// queries for the primary device attributes, which every terminal answers
// last. The restore bytes put each mode back as the answers say; a mode the
// terminal named unknown or permanent is left alone, and one it did not
// answer about is given the state every terminal starts in. Alt sends Esc
// and modifyOtherKeys, which terminals start with differently, are only
// changed once the terminal has told their state (see later_setup).
#pragma once

#include <mutex>
#include <string>

#include "terminal_input.h"

class TerminalModes {
public:
    // The queries to write before the setup bytes: the answers tell the
    // modes as the terminal has them before the program.
    static std::string queries_before_setup();
    // Takes one answer (any thread).
    void take(const TerminalAnswer& answer);

    // True once the device attributes have come after every batch of
    // queries (the start's and the later setup's): no answer is on its way.
    bool all_answered() const;

    // The setup that waits for the answers, once for each answer that
    // allows it: Alt sends Esc where the terminal has it reset,
    // modifyOtherKeys level 2 (and a query of the level then in force)
    // where it told its level. Empty when there is nothing new.
    std::string later_setup();
    // All of the later setup written so far, for the return from a suspension.
    std::string later_setup_done() const;

    // The bytes that give back the keyboard modes (keypad, bracketed paste,
    // modifyOtherKeys, Alt sends Esc), then the mouse modes and autowrap;
    // the cursor's visibility apart, for the end of the restore bytes.
    std::string keyboard_restore() const;
    std::string mouse_restore() const;
    std::string cursor_restore() const;

    // True when BS (08h) can only be Ctrl+Backspace: the terminal says its
    // Backspace sends DEL (DECBKM reset) and modifyOtherKeys level 2 or
    // more is in force, so Ctrl+H comes as a report of its own.
    bool bs_is_ctrl_backspace() const;

private:
    // States from DECRPM: -1 not answered, else the answer (0 not
    // recognised, 1 set, 2 reset, 3 permanently set, 4 permanently reset).
    int state(int mode) const;
    // "CSI ? mode h/l" as the mode's answer says, or by the default for no answer:
    // 'h', 'l', or 0 for leaving it alone.
    void put_back(std::string& out, int mode, char unanswered) const;

    static constexpr int tracked = 10;
    mutable std::mutex mutex_;
    int states_[tracked] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int modify_other_keys_before_ = -1;
    int modify_other_keys_now_ = -1;
    int attributes_asked_ = 1;  // the start's queries end with a request
    int attributes_seen_ = 0;
    bool alt_set_ = false;       // the later setup of Alt sends Esc is written
    bool modify_set_ = false;    // and of modifyOtherKeys
};

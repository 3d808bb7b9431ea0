// The window host's keyboard: what the BIOS stores for a key by its place,
// with the shifts, for the keys a terminal cannot tell apart and the keys
// whose code depends on Num Lock, Caps Lock and the modifiers.
#include <gtest/gtest.h>

#if __has_include(<SDL_scancode.h>)
#include <SDL_scancode.h>

#include <cstdio>
#include <string>

#include "window_host.h"
#include "window_keys.h"

namespace {

std::string code(std::optional<PcKey> k) {
    if (!k) return "none";
    char text[8];
    std::snprintf(text, sizeof text, "%02X/%02X", k->scan, k->ch);
    return text;
}

TEST(WindowKeys, CodesByPlaceAndShift) {
    if (!window_host_supported()) GTEST_SKIP() << "this build has no window host";
    enum Mod { none = 0, shift = 1, ctrl = 2, alt = 4, caps = 8, num = 16 };
    struct Case {
        int scancode;
        int mods;
        const char* want;
    } cases[] = {
        {SDL_SCANCODE_TAB, ctrl, "94/00"},         {SDL_SCANCODE_TAB, shift, "0F/00"},
        {SDL_SCANCODE_RETURN, ctrl, "1C/0A"},      {SDL_SCANCODE_RETURN, alt, "1C/F0"},
        {SDL_SCANCODE_KP_ENTER, none, "E0/0D"},    {SDL_SCANCODE_KP_ENTER, alt, "A6/00"},
        {SDL_SCANCODE_KP_DIVIDE, none, "E0/2F"},   {SDL_SCANCODE_KP_PLUS, alt, "4E/F0"},
        {SDL_SCANCODE_BACKSPACE, ctrl, "0E/7F"},   {SDL_SCANCODE_PRINTSCREEN, ctrl, "72/00"},
        {SDL_SCANCODE_PRINTSCREEN, none, "none"},  {SDL_SCANCODE_PAUSE, ctrl, "00/00"},
        {SDL_SCANCODE_LEFT, none, "4B/E0"},        {SDL_SCANCODE_LEFT, ctrl, "73/E0"},
        {SDL_SCANCODE_LEFT, alt, "9B/00"},         {SDL_SCANCODE_KP_4, none, "4B/00"},
        {SDL_SCANCODE_KP_4, num, "4B/34"},         {SDL_SCANCODE_KP_4, num | shift, "4B/00"},
        {SDL_SCANCODE_KP_4, shift, "4B/34"},       {SDL_SCANCODE_KP_4, ctrl, "73/00"},
        {SDL_SCANCODE_KP_4, alt, "none"},          {SDL_SCANCODE_KP_5, none, "4C/F0"},
        {SDL_SCANCODE_A, none, "1E/61"},           {SDL_SCANCODE_A, caps, "1E/41"},
        {SDL_SCANCODE_A, caps | shift, "1E/61"},   {SDL_SCANCODE_A, ctrl, "1E/01"},
        {SDL_SCANCODE_A, alt, "1E/00"},            {SDL_SCANCODE_1, caps, "02/31"},
        {SDL_SCANCODE_2, ctrl, "03/00"},           {SDL_SCANCODE_1, ctrl, "none"},
        {SDL_SCANCODE_F11, shift, "87/00"},        {SDL_SCANCODE_F10, alt, "71/00"},
        {SDL_SCANCODE_ESCAPE, alt, "01/F0"},       {SDL_SCANCODE_LSHIFT, none, "none"},
    };
    for (const Case& c : cases) {
        KeyShifts s;
        s.shift = c.mods & shift;
        s.ctrl = c.mods & ctrl;
        s.alt = c.mods & alt;
        s.caps = c.mods & caps;
        s.num = c.mods & num;
        EXPECT_EQ(code(pc_key_for(c.scancode, s)), c.want) << "scancode " << c.scancode << " mods " << c.mods;
    }
}

}  // namespace

#endif

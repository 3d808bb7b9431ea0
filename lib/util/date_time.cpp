// Date and time of day as short display strings, from the PC's clock.
#include <cstdio>
#include <ctime>

#include "pc.h"
#include "util.h"

namespace {

// "DD.MM.YY" and "HH:MM" with their terminating NULs.
char date_buffer[9];
char time_buffer[6];

// The PC's clock broken down into local calendar time. A time the C library
// cannot convert gives all fields 0.
std::tm local_now() {
    const std::time_t seconds = static_cast<std::time_t>(pc_clock().seconds);
    std::tm broken_down{};
    if (localtime_r(&seconds, &broken_down) == nullptr) broken_down = std::tm{};
    return broken_down;
}

// The last two decimal digits of a field, 0-99. The fields of a converted
// time already lie in that range (the year apart); this also tells the
// compiler that each takes two characters.
int two_digits(int field) { return ((field % 100) + 100) % 100; }

}  // namespace

char* date_string() {
    const std::tm now = local_now();
    // The year as its last two digits: from 2000 on the years since 1900
    // have three digits and would not fit the eight characters.
    std::snprintf(date_buffer, sizeof date_buffer, "%02d.%02d.%02d", two_digits(now.tm_mday),
                  two_digits(now.tm_mon + 1), two_digits(now.tm_year));
    return date_buffer;
}

char* time_string() {
    const std::tm now = local_now();
    std::snprintf(time_buffer, sizeof time_buffer, "%02d:%02d", two_digits(now.tm_hour), two_digits(now.tm_min));
    return time_buffer;
}

// What Turbo C's <string.h> added: comparisons blind to the case of A-Z,
// and strings changed in place.
#include <cstddef>

#include "weak.h"

#include "string.h"

namespace {

int fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

}  // namespace

QUORVEX_DOS_WEAK int strnicmp(const char* s1, const char* s2, size_t maxlen) {
    for (size_t i = 0; i < maxlen; ++i) {
        const int a = fold((unsigned char)(s1[i])), b = fold((unsigned char)(s2[i]));
        if (a != b) return a - b;
        if (!a) break;
    }
    return 0;
}

QUORVEX_DOS_WEAK int stricmp(const char* s1, const char* s2) { return strnicmp(s1, s2, size_t(-1)); }

QUORVEX_DOS_WEAK int strcmpi(const char* s1, const char* s2) { return strnicmp(s1, s2, size_t(-1)); }

QUORVEX_DOS_WEAK int memicmp(const void* s1, const void* s2, size_t n) {
    const unsigned char* a = static_cast<const unsigned char*>(s1);
    const unsigned char* b = static_cast<const unsigned char*>(s2);
    for (size_t i = 0; i < n; ++i) {
        const int x = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
        const int y = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
        if (x != y) return x - y;
    }
    return 0;
}

QUORVEX_DOS_WEAK int strncmpi(const char* s1, const char* s2, size_t maxlen) { return strnicmp(s1, s2, maxlen); }

QUORVEX_DOS_WEAK char* strupr(char* s) {
    for (char* p = s; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    return s;
}

QUORVEX_DOS_WEAK char* strlwr(char* s) {
    for (char* p = s; *p; ++p) *p = char(fold((unsigned char)(*p)));
    return s;
}

QUORVEX_DOS_WEAK char* strrev(char* s) {
    size_t n = strlen(s);
    for (size_t i = 0; i < n / 2; ++i) {
        const char c = s[i];
        s[i] = s[n - 1 - i];
        s[n - 1 - i] = c;
    }
    return s;
}

QUORVEX_DOS_WEAK char* strset(char* s, int ch) { return strnset(s, ch, size_t(-1)); }

QUORVEX_DOS_WEAK char* strnset(char* s, int ch, size_t n) {
    for (size_t i = 0; i < n && s[i]; ++i) s[i] = char(ch);
    return s;
}

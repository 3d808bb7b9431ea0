// libFuzzer target for the console input routines of the DOS kit: cgets,
// cscanf, getch, getche, ungetch and kbhit, reading keys a script types on
// a freshly booted headless PC. The first byte splits the input: the keys
// (pairs of scan code and character), then the calls (a byte for each, and
// one more for what it takes). cgets gets a heap buffer of exactly str[0] + 2
// bytes, so a byte written past it is seen; every call's result is checked
// against what the routine promises. A run ends when the keys run out.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "conio.h"
#include "headless.h"
#include "pc.h"

namespace {

struct RunEnded {};

void check(bool holds) {
    if (!holds) std::abort();
}

void run_calls(const uint8_t* op, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t arg = i + 1 < n ? op[i + 1] : 0;
        switch (op[i] % 6) {
        case 0: {
            int ch = getch();
            check(ch >= 0 && ch <= 0xFF);
            break;
        }
        case 1: {
            int ch = getche();
            check(ch >= 0 && ch <= 0xFF);
            break;
        }
        case 2: {
            int got = ungetch(arg);
            check(got == -1 || got == arg);
            ++i;
            break;
        }
        case 3:
            check(kbhit() == 0 || kbhit() == 1);
            break;
        case 4: {
            std::vector<char> buf(size_t(arg) + 2);  // as the DOS compilers document it
            buf[0] = char(arg);
            char* text = cgets(buf.data());
            check(text == buf.data() + 2);
            const int count = uint8_t(buf[1]);
            check(count <= (arg > 0 ? arg - 1 : 0));
            if (arg > 0) check(text[count] == 0);  // room 0: 2 bytes, no room for a NUL
            ++i;
            break;
        }
        default: {
            int number = 0;
            unsigned hex = 0;
            char word[8] = "";
            char letters[6] = "";
            char ch = 0;
            int fields;
            switch (arg % 5) {
            case 0: fields = cscanf("%d", &number); check(fields <= 1); break;
            case 1: fields = cscanf("%7s", word); check(fields <= 1 && std::strlen(word) <= 7); break;
            case 2: fields = cscanf("%x %c", &hex, &ch); check(fields <= 2); break;
            case 3: fields = cscanf("%5[a-z]", letters); check(fields <= 1 && std::strlen(letters) <= 5); break;
            default: fields = cscanf(" %d,%d", &number, &number); check(fields <= 2); break;
            }
            ++i;
            break;
        }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t keys_end = 1 + std::min<size_t>(data[0], size - 1) / 2 * 2;
    HeadlessHost& host = pc_boot_headless();
    host.set_stop_handler([](int status, const std::string&) {
        if (status != 3) std::abort();  // only a script that ran out ends the run
        throw RunEnded{};
    });
    for (size_t i = 1; i + 1 < keys_end; i += 2) host.key(data[i], data[i + 1]);
    try {
        run_calls(data + keys_end, size - keys_end);
        // The calls ran out first: what is left of the keys is read out.
        for (;;) getch();
    } catch (const RunEnded&) {
    }
    return 0;
}

// libFuzzer target for the compiler driver's reading of a source: DOS text,
// the tokens, the structure and every dialect pass, in C and in C++, on any
// bytes. The copy must keep the source's lines (the driver's diagnostics
// name the user's line) and the passes must end without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialect.h"
#include "dos_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qcc::dos_text(std::string(reinterpret_cast<const char*>(data), size));
    size_t want = 0;
    for (char c : text) want += c == '\n';
    for (qcc::Lang lang : {qcc::Lang::c, qcc::Lang::cxx}) {
        for (bool word_align : {false, true}) {
            qcc::TuState tu;
            std::vector<std::string> warnings;
            const std::string copy = qcc::dialect_text(text, lang, word_align, tu, warnings);
            size_t got = 0;
            for (char c : copy) got += c == '\n';
            if (got != want) std::abort();  // a change added or removed a line
        }
    }
    return 0;
}

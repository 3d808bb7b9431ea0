// libFuzzer target for quorvex-cc's inline assembly: the input is the text
// of a source file. Whatever it holds, the translation either refuses a
// statement with its line or gives code; each block it assembles has a
// header that fits it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "asm8086.h"
#include "inline_asm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const InlineAsmResult r = inline_asm_translate("int f(int x) {\n" + text + "\n}\n", "fuzz.c");
    if (!r.preamble.empty() && r.text.empty()) std::abort();
    // The statements alone, as one block.
    std::vector<AsmStatement> s;
    size_t at = 0;
    int line = 1;
    while (at <= text.size()) {
        const size_t end = text.find('\n', at);
        s.push_back({line++, text.substr(at, end == std::string::npos ? std::string::npos : end - at)});
        if (end == std::string::npos) break;
        at = end + 1;
    }
    AsmContext c;
    c.function_labels = {"done"};
    std::vector<AsmError> errors;
    const AsmAssembled a = asm_assemble(s, c, errors);
    if (!errors.empty()) return 0;
    for (const auto& v : a.variants) {
        if (v.empty()) continue;  // a refused variant
        if (v.size() < 14) std::abort();
        const size_t code = v[0] | (v[1] << 8), entries = v[2] | (v[3] << 8), patches = v[4] | (v[5] << 8);
        if (6 + 2 * entries + 6 * patches + code + 8 != v.size()) std::abort();
    }
    return 0;
}
